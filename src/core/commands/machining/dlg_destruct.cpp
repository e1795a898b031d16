/*
 * Builds and reads the destruct dialog. model lays out the direction, corner and compensation-mode
 * options and the stepover, angle and edge boxes, with their values from the store. toggled only
 * follows the Index tick. accept turns the options and boxes into a DestructSetup, and Store
 * writes the boxes back. The compensation mode is read from the store once per dialog object, so
 * later openings show the mode set last in the session. Refusal judges the setup that accept
 * filled.
 */
#include "commands/machining/dlg_destruct.h"

#include <cmath>
#include <vector>

#include "base/message_table.h"
#include "base/msg_ids.h"
#include "base/number_text.h"
#include "base/registry_values.h"
#include "commands/dlg_fields.h"
#include "commands/machining/dlg_operation.h"
#include "workspace/machining_work.h"

namespace zk {

namespace {

constexpr const char* kClimb = "optComp(1)";
constexpr const char* kConventional = "optComp(2)";
constexpr const char* kAuto = "chkAuto";
constexpr const char* kRoll = "optCorner(0)";
constexpr const char* kSharp = "optCorner(1)";
constexpr int kCommentBox = 4, kEdgeBox = 6, kStepoverBox = 9, kAngleBox = 10;
// Appended to each box number to form its stored key in the ToolPathWire section, so the stepover
// box is kept under 9Rough.
const std::string kSuffix = "Rough";
// A stepover never stored is the wire's whole diameter.
constexpr const char* kDefaultStepover = "100";
// The exit length a destruct leaves: no lead-out, but not a zero either.
constexpr double kDestructExitLength = 0.000001;

}  // namespace

DialogModel DestructDialog::model(const MessageTable& t, const RegistryStore* store, const std::string& caption,
                                  bool okEnabled) {
  // Only the first opening reads the stored mode; after that compMode holds whatever accept last
  // set.
  if (!loaded_) {
    loaded_ = true;
    compMode = StoredCompMode(store, kSuffix);
  }
  DialogModel m;
  m.form = "frmRough";
  m.caption = caption.empty() ? t(msg::DestructCaption) : caption;
  const std::string direction = t(msg::DirectionFrame), corners = t(msg::CornerStyleFrame);
  // Radio group 0 holds the direction pair and group 1 the corner pair, while Auto Select is a
  // tick box with group -1; the compensation modes take group 2 below.
  m.options = {
      {kClimb, t(msg::ClimbCut), climb, 0, true, true, direction},
      {kConventional, t(msg::ConventionalCut), !climb, 0, true, true, direction},
      {kAuto, t(msg::AutoSelectCheck), autoSelect, -1, true, true, direction},
      {kRoll, t(msg::RollWord), corner == kCornerRoll, 1, true, true, corners},
      {kSharp, t(msg::SharpWord), corner != kCornerRoll, 1, true, true, corners},
  };
  AddCompModeOptions(m, t, compMode, 2);
  // A stepover never stored opens at 100 percent, which accept turns into a fraction of 1.
  m.fields.push_back({DataBox(kStepoverBox), t(msg::StepoverLabel) + " " + t(msg::PercentSuffix),
                      StoredBox(store, kStepoverBox, kSuffix, kDefaultStepover), true, ""});
  m.fields.push_back({DataBox(kAngleBox), t(msg::PocketingAngleLabel), StoredBox(store, kAngleBox, kSuffix), true, ""});
  m.fields.push_back({DataBox(kEdgeBox), t(msg::EdgeAllowanceLabel), StoredBox(store, kEdgeBox, kSuffix), true, ""});
  AddCommonControls(m, t, store, kCommentBox, okEnabled);
  // AddCommonControls gives the index and comment boxes fixed starting text; these two lines
  // replace it with what the store kept for this dialog.
  if (DialogField* f = m.field(opdlg::kIndexValue)) f->text = StoredBox(store, opdlg::kIndexBox, kSuffix);
  if (DialogField* c = m.field(DataBox(kCommentBox))) c->text = StoredBox(store, kCommentBox, kSuffix, "");
  m.focus = DataBox(kStepoverBox);
  return m;
}

void DestructDialog::toggled(DialogModel& m, const std::string& name) { CommonToggled(m, name); }

bool DestructDialog::accept(DialogModel& m, const MachiningWork& panel, const RegistryValues& reg, DestructSetup& out,
                            const std::function<void(int)>& onError) {
  // The options go into the members before any box is read, so they survive an OK refused for a
  // bad number; with neither direction ticked, the cut reads as climb.
  climb = !OptionChecked(m, kConventional);
  autoSelect = OptionChecked(m, kAuto);
  corner = OptionChecked(m, kSharp) ? kCornerSharp : kCornerRoll;
  compMode = CheckedCompMode(m);
  std::vector<double> v;
  // v holds stepover, angle and edge allowance in that order, which fixes the meaning of v[0],
  // v[1] and v[2] below.
  if (!ReadDialogNumbers(m, {DataBox(kStepoverBox), DataBox(kAngleBox), DataBox(kEdgeBox)}, v, onError)) return false;
  CommonValues common;
  if (!ReadCommonValues(m, kCommentBox, common, onError)) return false;

  out = DestructSetup{};
  OperationParams& p = out.params;
  FillFromPanel(p, panel, reg, common);
  p.landHeight = 0;
  p.entry = 0;
  // The same tiny value also becomes the run's exit length below.
  p.exitRadius = kDestructExitLength;
  p.edgeAllowance = v[2];
  p.operationKind = kOperationWire;
  // Climb maps to left compensation and conventional to right.
  p.compensation = climb ? kCompensationLeft : kCompensationRight;
  p.cornerStyle = corner;
  RunValues& r = out.run;
  r.comment = common.comment;
  r.kindText = "10";
  r.leadLineLength = 0;
  // The box is in percent of the wire: 50 becomes 0.5, and the default 100 becomes 1.
  r.stepoverFraction = v[0] / 100;
  r.pocketingAngle = v[1];
  r.destruct = true;
  r.profileDialog = false;
  r.exitLength = p.exitRadius;
  r.indexSet = common.indexSet;
  r.index = common.index;
  r.compMode = compMode;
  out.autoSelect = autoSelect;
  out.climb = climb;
  return true;
}

void DestructDialog::Store(RegistryStore& store, const DialogModel& m) {
  // Each box goes under its number plus Rough, the same keys that model reads through StoredBox.
  StoreBoxes(store, m, {kCommentBox, opdlg::kIndexBox, kEdgeBox, kStepoverBox, kAngleBox}, kSuffix);
  StoreCompMode(store, m, kSuffix);
  StoreHome(store, m);
}

int DestructDialog::Refusal(const DestructSetup& setup) {
  return setup.run.compMode == CompMode::Control ? msg::DestructControlComp : 0;
}

}  // namespace zk
