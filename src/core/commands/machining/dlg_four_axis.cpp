/*
 * Builds and reads the four-axis dialog for a wire path given by an XY chain and a UV chain. model
 * shows the chain counts, the two levels and the chordal deviation taken fresh from the caller,
 * the thread point from the store, and the compensation options. Their mode is loaded once through
 * byCncOnOpening. toggled keeps By CNC, the mode options and compMode in step as the user clicks,
 * and accept reads the options through readOptions and then the boxes into FourAxisBoxes. Refusal
 * checks the filled boxes for a mode that contradicts By CNC, and Store saves the thread point,
 * the mode and the home point.
 */
#include "commands/machining/dlg_four_axis.h"

#include <vector>

#include "base/message_table.h"
#include "base/msg_ids.h"
#include "base/number_text.h"
#include "base/registry_store.h"
#include "base/registry_values.h"
#include "base/value_text.h"
#include "commands/dlg_fields.h"
#include "commands/machining/dlg_operation.h"
#include "files/drawing_state.h"
#include "workspace/machining_work.h"

namespace zk {

namespace {

constexpr const char* kCompOff = "optComp(0)";
constexpr const char* kCompLeft = "optComp(1)";
constexpr const char* kCompRight = "optComp(2)";
constexpr const char* kByCnc = "chkOffset";
constexpr const char* kSync = "chkSync";
constexpr const char* kLevelXY = "txtXY";
constexpr const char* kLevelUV = "txtUV";
constexpr const char* kChord = "txtChord";
constexpr int kCommentBox = 9;
constexpr const char* kSection = "ToolPathWire";
// Appended to CompMode to form this dialog's stored mode key, CompModePoints.
const std::string kSuffix = "Points";

}  // namespace

DialogModel FourAxisDialog::model(const MessageTable& t, const RegistryStore* store, const RegistryValues& reg,
                                  const DrawingState& drawing, const std::string& caption, bool okEnabled,
                                  const FourAxisChainsShown& chains, double chordalDeviation) {
  // Called for its side effect: the first opening loads compMode from the store, and the By CNC
  // and mode options below depend on it.
  byCncOnOpening(store);
  DialogModel m;
  m.form = "frmPoints";
  m.caption = caption.empty() ? t(msg::FourAxesCaption) : caption;
  const std::string sync = t(msg::SynchronisationFrame), comp = t(msg::CompensationFrame),
                    thread = t(msg::WireThreadPosition), guides = t(msg::WireGuideExtensionFrame);
  // The counts come from the caller's chain analysis; ShowCounts rewrites the same two fields
  // after a new analysis.
  DialogField xyCount{"lblChain1(0)", t(msg::PathXYLabel), std::to_string(chains.xyEntries), true, sync, true};
  DialogField uvCount{"lblChain1(1)", t(msg::PathUVLabel), std::to_string(chains.uvEntries), true, sync, true};
  m.fields = {xyCount,
              {kLevelXY, t(msg::ZWord), drawing.levelXY, true, sync},
              uvCount,
              {kLevelUV, t(msg::WWord), drawing.levelUV, true, sync},
              {kChord, t(msg::ChordalDeviationLabel), DialogNumber(chordalDeviation > 0 ? chordalDeviation : 0.01),
               true, sync},
              {kThreadX, "X", store ? store->get(kSection, kThreadX, "0") : "0", true, thread},
              {kThreadY, "Y", store ? store->get(kSection, kThreadY, "0") : "0", true, thread},
              {"lblExtraZ", "Z", DialogNumber(reg.extraZ), true, guides, true},
              {"lblExtraW", "W", DialogNumber(reg.extraW), true, guides, true}};
  // chains.syncEnabled is passed twice, so chains that cannot be paired open with the option
  // unticked as well.
  m.options = {
      {kSync, sync, chains.syncEnabled, -1, chains.syncEnabled, true, sync},
      {kCompLeft, t(msg::LeftWord), compensation == kCompensationLeft, 0, true, true, comp},
      {kCompOff, t(msg::OffWord), compensation == kCompensationOff, 0, true, true, comp},
      {kCompRight, t(msg::RightWord), compensation == kCompensationRight, 0, true, true, comp},
      {kByCnc, t(msg::ByCnc), compMode != CompMode::Computer, -1, true, true, comp},
  };
  // The compensation radios use group 0, so the mode options take group 1; they are greyed while
  // compensation is off.
  AddCompModeOptions(m, t, compMode, 1);
  EnableCompMode(m, compensation != kCompensationOff);
  m.buttons.push_back({kSelectThread, t(msg::SelectPointTip), true, true, thread});
  AddCommonControls(m, t, store, kCommentBox, okEnabled);
  m.focus = kLevelXY;
  return m;
}

bool FourAxisDialog::TakenAfreshOnOpening(const std::string& name) {
  // These are the boxes and ticks that model fills from its arguments or from the loaded mode,
  // rather than from the last showing.
  return name == kLevelXY || name == kLevelUV || name == kChord || name == kSync || name == kByCnc;
}

bool FourAxisDialog::byCncOnOpening(const RegistryStore* store) {
  // Only the first call reads the store; later calls answer from the kept compMode.
  if (!loaded_) {
    loaded_ = true;
    compMode = StoredCompMode(store, kSuffix);
  }
  return compMode != CompMode::Computer;
}

void FourAxisDialog::toggled(DialogModel& m, const std::string& name) {
  CommonToggled(m, name);
  DialogOption* cnc = m.option(kByCnc);
  // Picking Computer unticks By CNC and picking Control ticks it; Wear leaves it as the user set
  // it.
  if (cnc && name == opdlg::kCompModeComputer && OptionChecked(m, name)) cnc->checked = false;
  if (cnc && name == opdlg::kCompModeControl && OptionChecked(m, name)) cnc->checked = true;
  // Run on every toggle, so choosing Off greys the mode options and leaving Off enables them
  // again.
  EnableCompMode(m, !OptionChecked(m, kCompOff));
  // The next opening ticks By CNC by the mode chosen last, so that the two
  // it shows agree even when this showing is cancelled.
  compMode = CheckedCompMode(m);
}

void FourAxisDialog::readOptions(const DialogModel& m) {
  // Off and Right are tested directly; any other state, including none ticked, reads as Left.
  compensation = OptionChecked(m, kCompOff)     ? kCompensationOff
                 : OptionChecked(m, kCompRight) ? kCompensationRight
                                                : kCompensationLeft;
  byCnc = OptionChecked(m, kByCnc);
  compMode = CheckedCompMode(m);
}

bool FourAxisDialog::accept(DialogModel& m, const MachiningWork& panel, const RegistryValues& reg, FourAxisBoxes& out,
                            const std::function<void(int)>& onError) {
  // Options are read first, so compensation, byCnc and compMode hold the dialog's state even when
  // a box below fails.
  readOptions(m);
  const bool synchronise = OptionChecked(m, kSync);
  std::vector<double> v;
  // v holds levelXY, levelUV, chord, thread X and thread Y in that order, matching v[0] to v[4]
  // below.
  if (!ReadDialogNumbers(m, {kLevelXY, kLevelUV, kChord, kThreadX, kThreadY}, v, onError)) return false;
  CommonValues common;
  if (!ReadCommonValues(m, kCommentBox, common, onError)) return false;
  out = FourAxisBoxes{};
  OperationParams& p = out.params;
  FillFromPanel(p, panel, reg, common);
  p.compensation = compensation;
  out.run.comment = common.comment;
  out.run.kindText = " 44 ";
  out.run.profileDialog = false;
  out.run.indexSet = common.indexSet;
  out.run.index = common.index;
  // With compensation off the mode is forced to Wear, which Refusal always accepts.
  out.run.compMode = compensation == kCompensationOff ? CompMode::Wear : compMode;
  out.levelXY = v[0];
  out.levelUV = v[1];
  out.chordalDeviation = v[2];
  out.threadX = v[3];
  out.threadY = v[4];
  out.synchronise = synchronise;
  out.byCnc = byCnc;
  return true;
}

void FourAxisDialog::ShowCounts(DialogModel& m, const FourAxisChainsShown& chains) {
  if (DialogField* xy = m.field("lblChain1(0)")) xy->text = std::to_string(chains.xyEntries);
  if (DialogField* uv = m.field("lblChain1(1)")) uv->text = std::to_string(chains.uvEntries);
}

bool FourAxisDialog::IsLevelBox(const std::string& name) { return name == kLevelXY || name == kLevelUV; }
bool FourAxisDialog::IsXYLevelBox(const std::string& name) { return name == kLevelXY; }
bool FourAxisDialog::IsChordBox(const std::string& name) { return name == kChord; }

std::optional<double> FourAxisDialog::BoxValue(const DialogModel& m, const std::string& name) {
  const DialogField* f = m.field(name);
  if (!f) return std::nullopt;
  std::string text = f->text;
  bool failed = false;
  // The error callback only sets failed; the message id it is given is dropped.
  const double v = ParseValue(text, DefaultValueVariables(), [&failed](int) { failed = true; });
  if (failed) return std::nullopt;
  return v;
}

void FourAxisDialog::Store(RegistryStore& store, const DialogModel& m) {
  // Levels, chord and the two toggles are not stored, since model takes them afresh on each
  // opening.
  store.set(kSection, kThreadX, FieldText(m, kThreadX));
  store.set(kSection, kThreadY, FieldText(m, kThreadY));
  StoreCompMode(store, m, kSuffix);
  StoreHome(store, m);
}

int FourAxisDialog::Refusal(const FourAxisBoxes& b) {
  // Computer with By CNC ticked, or Control with it unticked, returns a message id; Wear passes
  // either way.
  if (b.run.compMode == CompMode::Computer && b.byCnc) return msg::CompModeNeedsProgramOffset;
  if (b.run.compMode == CompMode::Control && !b.byCnc) return msg::CompModeNeedsCnc;
  return 0;
}

}  // namespace zk
