/*
 * Builds the offset dialog's model from the texts and side remembered on the object, keeps the
 * fillet box and side buttons consistent as options toggle, and turns an accepted dialog into a
 * signed distance and clamped repetition count.
 */
#include "commands/chain/dlg_offset.h"

#include <cmath>
#include <vector>

#include "commands/dlg_fields.h"
#include "base/message_table.h"
#include "base/msg_ids.h"
#include "base/support.h"

namespace zk {

namespace {

constexpr const char* kLeft = "Option3D1(1)";
constexpr const char* kRight = "Option3D1(2)";
constexpr const char* kRoll = "chkRoll";
constexpr const char* kFillet = "chkFillet";

void ShowSides(DialogModel& m, bool shown) {
  for (const char* side : {kLeft, kRight})
    if (DialogOption* o = m.option(side)) o->visible = shown;
}

}  // namespace

DialogModel OffsetChainDialog::model(const MessageTable& t) const {
  DialogModel m;
  m.form = "frmOffset";
  m.caption = t(msg::OffsetChainCaption);
  m.fields = {{"Text1", t(msg::DistanceLabel), distance, true}, {"Text2", t(msg::RepetitionsLabel), repetitions, true}};
  m.options = {{kLeft, t(msg::LeftOption), !right, 0, true, true},
               {kRight, t(msg::RightOption), right, 0, true, true},
               {kRoll, t(msg::RollCornersCheck), false, -1, true, true},
               {kFillet, t(msg::FilletChainCheck), false, -1, true, false}};
  m.focus = "Text1";
  return m;
}

void OffsetChainDialog::Toggled(DialogModel& m, const std::string& name) {
  DialogOption* roll = m.option(kRoll);
  DialogOption* fillet = m.option(kFillet);
  if (!roll || !fillet) return;
  if (name == kRoll) {
    // Fillet Chain shows only while Roll Corners is checked; clearing Roll also clears Fillet, so
    // the side buttons return.
    fillet->visible = roll->checked;
    if (!roll->checked) fillet->checked = false;
  }
  ShowSides(m, !fillet->checked);
}

bool OffsetChainDialog::accept(DialogModel& m, ChainOffsetInput& out, const std::function<void(int)>& onError) {
  std::vector<double> v;
  const bool ok = ReadDialogNumbers(m, {"Text1", "Text2"}, v, onError);
  // The typed texts and side are kept even when a number fails, so the next model() shows them
  // again.
  distance = FieldText(m, "Text1");
  repetitions = FieldText(m, "Text2");
  right = OptionChecked(m, kRight);
  if (!ok) return false;
  // The right side negates the distance: 2.5 typed with Right checked gives -2.5.
  out.distance = std::fabs(v[0]) * (right ? -1 : 1);
  out.roll = OptionChecked(m, kRoll);
  out.fillet = out.roll && OptionChecked(m, kFillet);
  const double reps = std::round(std::fabs(v[1]));
  // Rounded, then held to 1 through 32767: -3.6 gives 4, 0 gives 1, 40000 gives 32767.
  out.repetitions = reps < 1 ? 1 : reps > 32767 ? 32767 : static_cast<int>(reps);
  return true;
}

}  // namespace zk
