/*
 * Builds the pitch-circle and points-on-line dialogs from their remembered texts and reads their
 * OK. Both accept methods read the numeric fields with ReadDialogNumbers, then remember the typed
 * texts whether or not reading succeeded, so the dialog reopens with what was typed. Only on
 * success are the numbers, the rounded count and the Chain choice written to the output.
 */
#include "commands/draw/dlg_pcd.h"

#include <cmath>
#include <vector>

#include "commands/dlg_fields.h"
#include "base/message_table.h"
#include "base/msg_ids.h"

namespace zk {

namespace {

// The options both dialogs share: the points form a chain, or stay points.
void AddChainOptions(DialogModel& m, const MessageTable& t, bool chain) {
  // Exactly one of the two options starts checked, as chain says.
  m.options.push_back({"optChain", t(msg::ChainOption), chain, 0, true});
  m.options.push_back({"optPoints", t(msg::PointsOption), !chain, 0, true});
}

}  // namespace

int WholeCount(double v) {
  // NaN and infinities count as zero; values beyond ±1e9 are clamped first, so lround never leaves
  // the int range.
  if (!std::isfinite(v)) return 0;
  if (v > 1e9) return 1000000000;
  if (v < -1e9) return -1000000000;
  // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
  return static_cast<int>(std::lround(v));
}

DialogModel PitchCircleDialog::model(const MessageTable& t, bool chain) const {
  DialogModel m;
  m.form = "frmPCD";
  m.caption = t(msg::PitchCircleCaption);
  m.fields = {{"txtRadius", t(msg::RadiusLabel) + " ", radius, true},
              {"txtNumber", t(msg::NumberOfPointsLabel) + " ", count, true},
              {"txtStart", t(msg::StartAngleLabel) + " ", start, true},
              {"txtIncrement", t(msg::AngularIncrementLabel) + " ", increment, true}};
  AddChainOptions(m, t, chain);
  m.focus = "txtRadius";
  return m;
}

bool PitchCircleDialog::accept(DialogModel& m, PitchCircleInput& out, const std::function<void(int)>& onError) {
  std::vector<double> v;
  const bool ok = ReadDialogNumbers(m, {"txtRadius", "txtNumber", "txtStart", "txtIncrement"}, v, onError);
  radius = FieldText(m, "txtRadius");
  count = FieldText(m, "txtNumber");
  start = FieldText(m, "txtStart");
  increment = FieldText(m, "txtIncrement");
  if (!ok) return false;
  out.radius = v[0];
  // A typed 3.6 becomes 4 points; negative counts stay negative.
  out.count = WholeCount(v[1]);
  out.startDeg = v[2];
  out.incrementDeg = v[3];
  out.chain = OptionChecked(m, "optChain");
  return true;
}

DialogModel PointsOnLineDialog::model(const MessageTable& t, bool chain) const {
  DialogModel m;
  m.form = "frmPOL";
  m.caption = t(msg::PointsOnLineCaption);
  m.fields = {{"txtNumber", t(msg::NumberOfPointsLabel) + " ", count, true}};
  AddChainOptions(m, t, chain);
  m.focus = "txtNumber";
  return m;
}

bool PointsOnLineDialog::accept(DialogModel& m, PointsOnLineInput& out, const std::function<void(int)>& onError) {
  std::vector<double> v;
  const bool ok = ReadDialogNumbers(m, {"txtNumber"}, v, onError);
  count = FieldText(m, "txtNumber");
  if (!ok) return false;
  out.count = WholeCount(v[0]);
  out.chain = OptionChecked(m, "optChain");
  return true;
}

}  // namespace zk
