/*
 * Builds and reads the Auto Layout dialog. The texts of the seven grid boxes are kept in boxes
 * across openings: model shows them, and accept copies the typed texts back and reads them into a
 * LayoutRequest. AngleLeft relabels the Y-repeat box whenever the angle box holds a nonzero
 * number. ShowPreview fills the preview picture and its width and height boxes from the caller's
 * moves, and Store keeps only the Horizontal tick.
 */
#include "commands/machining/dlg_layout.h"

#include <cmath>
#include <vector>

#include "base/ini_text.h"
#include "base/message_table.h"
#include "base/number_format.h"
#include "base/msg_ids.h"
#include "base/registry_store.h"
#include "commands/dlg_fields.h"
#include "exchange/backplot_picture.h"

namespace zk {

namespace {

constexpr const char* kSection = "ToolPathWire";
constexpr const char* kDirectionKey = "LayoutDirection";
// The largest count of copies that accept takes in either repeat box.
constexpr int kMostRepeats = 1000;

// Box(1) to Box(7) are the grid boxes Text1(1) to Text1(7), matching boxes[0] to boxes[6].
std::string Box(int i) { return "Text1(" + std::to_string(i) + ")"; }

}  // namespace

DialogModel LayoutDialog::model(const MessageTable& t, const RegistryStore* store, const std::string& input,
                                const std::string& output) const {
  using namespace layoutdlg;
  DialogModel m;
  m.form = "frmLayout";
  m.caption = t(msg::AutoLayoutCaption);
  const std::string details = t(msg::TransformationDetails), info = t(msg::Information);
  const int labels[7] = {msg::XIncrementalLength, msg::YIncrementalLength, msg::XOffsetLabel, msg::YOffsetLabel,
                         msg::RepetitionsInX,     msg::RepetitionsInY,     msg::RotationAngle};
  for (int i = 0; i < 7; ++i) m.fields.push_back({Box(i + 1), t(labels[i]), boxes[i], true, details});
  // Each file in a frame of its own with its "Change", so the two buttons
  // cannot be taken for each other.
  const std::string to = t(msg::AddLayoutTo), from = t(msg::FileToLayout);
  m.fields.push_back({kOutput, "", output, true, to});
  m.fields.push_back({kInput, "", input, true, from});
  m.fields.push_back({kInputCount, t(msg::InputFileOperations), "", true, info, true});
  m.fields.push_back({kOutputCount, t(msg::OutputFileOperations), "", true, info, true});
  m.fields.push_back({kWidth, t(msg::XLLabel), "", true, info, true});
  m.fields.push_back({kHeight, t(msg::YLLabel), "", true, info, true});
  m.pictures.push_back({kPreview, "", t(msg::LayoutFilenames), {}});
  // Horizontal unless the stored direction is "0"; with no store, or nothing stored, the box opens
  // ticked.
  const bool horizontal = !store || store->get(kSection, kDirectionKey, "1") != "0";
  m.options.push_back({kHorizontal, t(msg::HorizontalCheck), horizontal, -1, true, true, details});
  m.buttons.push_back({kChangeOutput, t(msg::ChangeWord), true, true, to});
  m.buttons.push_back({kChangeInput, t(msg::ChangeWord), true, true, from});
  // Called after the fields exist, so box 6's label already fits the angle shown in box 7.
  AngleLeft(m, t);
  m.focus = Box(1);
  return m;
}

void LayoutDialog::ShowPreview(DialogModel& m, const std::vector<BackplotMove>& moves) {
  using namespace layoutdlg;
  PictureBox box;
  // With no moves, PictureOfMoves is skipped and box keeps its constructed state, so the width and
  // height boxes are cleared whenever it reports empty.
  const DialogImage picture = moves.empty() ? DialogImage{} : PictureOfMoves(moves, kPreviewWidth, kPreviewHeight, {}, &box);
  for (DialogPicture& p : m.pictures)
    if (p.name == kPreview) p.pixels = picture;
  const auto size = [&box](double extent) {
    return box.empty() ? std::string() : std::string(ini::Trim(FormatValue("#####.0##", extent)));
  };
  if (DialogField* f = m.field(kWidth)) f->text = size(box.maxX - box.minX);
  if (DialogField* f = m.field(kHeight)) f->text = size(box.maxY - box.minY);
}

void LayoutDialog::AngleLeft(DialogModel& m, const MessageTable& t) {
  DialogField* repeats = m.field(layoutdlg::kRepeatsY);
  if (!repeats) return;
  std::vector<double> v;
  // An angle box that is no number, or that holds 0, counts as unturned; the empty callback
  // swallows its error.
  const bool turned = ReadDialogNumbers(m, {layoutdlg::kAngle}, v, [](int) {}) && v[0] != 0;
  repeats->label = t(turned ? msg::RotationalRepeats : msg::RepetitionsInY);
}

bool LayoutDialog::accept(DialogModel& m, LayoutRequest& out, const std::function<void(int)>& onError) {
  repeatsRefused = false;
  std::vector<double> v;
  const bool ok = ReadDialogNumbers(m, {Box(1), Box(2), Box(3), Box(4), Box(5), Box(6), Box(7)}, v, onError);
  // The texts are saved before the failure return, so the next opening shows what was typed even
  // when OK was refused.
  for (int i = 0; i < 7; ++i) boxes[i] = FieldText(m, Box(i + 1));
  if (!ok) return false;
  out.grid.dx = v[0];
  out.grid.dy = v[1];
  out.grid.ox = v[2];
  out.grid.oy = v[3];
  // Each count must be a whole number from 1 to 1000: 0, 2.5 and 1001 are refused, while 1000
  // passes. The focus moves to the failing box, box 5 when both counts are equal, and
  // repeatsRefused tells the caller which kind of failure this was.
  for (double n : {v[4], v[5]})
    if (n < 1 || n > kMostRepeats || n != std::floor(n)) {
      m.focus = Box(n == v[4] ? 5 : 6);
      repeatsRefused = true;
      return false;
    }
  out.grid.nx = static_cast<int>(v[4]);
  out.grid.ny = static_cast<int>(v[5]);
  out.grid.angle = v[6];
  out.grid.horizontal = OptionChecked(m, layoutdlg::kHorizontal);
  out.input = FieldText(m, layoutdlg::kInput);
  out.output = FieldText(m, layoutdlg::kOutput);
  return true;
}

void LayoutDialog::Store(RegistryStore& store, const DialogModel& m) {
  // Only the direction goes to the store; the seven boxes live in the object for the session.
  store.set(kSection, kDirectionKey, OptionChecked(m, layoutdlg::kHorizontal) ? "1" : "0");
}

}  // namespace zk
