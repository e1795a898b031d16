/*
 * Builds, updates and reads the profile dialog. model turns the kept option states and the store's
 * box values into a DialogModel; toggled keeps the entry style in step with compensation; accept
 * reads options and boxes back into the members and a ProfileBoxes, stopping at the first
 * unreadable number; Store writes the boxes, choices, home point and pass table after an accepted
 * toolpath. ApplyEnabling ends both model and toggled, so the enabled states always follow the
 * checked ones.
 */
#include "commands/machining/dlg_profile.h"

#include <cmath>
#include <vector>

#include "base/message_table.h"
#include "base/msg_ids.h"
#include "base/number_text.h"
#include "base/registry_values.h"
#include "commands/dlg_fields.h"
#include "commands/machining/dlg_operation.h"
#include "commands/machining/pass_table.h"
#include "workspace/machining_work.h"

namespace zk {

namespace {

// Option names. model gives them groups 0 (compensation), 1 (corner), 2 (entry), 3 (start) and 4
// (side), and Check clears the other options by that group.
constexpr const char* kCompOff = "optComp(0)";
constexpr const char* kCompLeft = "optComp(1)";
constexpr const char* kCompRight = "optComp(2)";
constexpr const char* kRoll = "optCorner(0)";
constexpr const char* kSharp = "optCorner(1)";
constexpr const char* kEntryNone = "optEntry(0)";
constexpr const char* kEntryRadius = "optEntry(1)";
constexpr const char* kEntryLine = "optEntry(2)";
constexpr const char* kStartAuto = "optStart(0)";
constexpr const char* kStartChained = "optStart(1)";
constexpr const char* kSidePart = "optSide(0)";
constexpr const char* kSideDie = "optSide(1)";
constexpr const char* kSideChained = "optSide(2)";
// Stored as "0" or "1" for the start, and "0", "1" or "2" for the side; model reads them back and
// Store writes them.
constexpr const char* kStartKey = "StartWire";
constexpr const char* kSideKey = "SideWire";
// Box numbers for DataBox, so kEntryBox 8 names "txtData(8)". With kSuffix they also form the
// store keys.
constexpr int kTaperBox = 0, kLandBox = 1, kExitBox = 2, kCommentBox = 4, kEdgeBox = 6, kLineBox = 7, kEntryBox = 8;
const std::string kSuffix = "Wire";

// Any style other than None and Line maps to the Radius option.
const char* EntryOption(EntryStyle e) {
  return e == EntryStyle::None ? kEntryNone : e == EntryStyle::Line ? kEntryLine : kEntryRadius;
}

// A name may be a field or an option; a name that is neither changes nothing.
void Enable(DialogModel& m, const std::string& name, bool on) {
  if (DialogField* f = m.field(name)) f->enabled = on;
  if (DialogOption* o = m.option(name)) o->enabled = on;
}

// Works like a radio button: every option sharing the group is unchecked before this one is
// checked. An unknown name leaves all options as they are.
void Check(DialogModel& m, const char* name) {
  DialogOption* o = m.option(name);
  if (!o) return;
  for (DialogOption& other : m.options)
    if (other.group == o->group) other.checked = false;
  o->checked = true;
}

// Radius also results when neither None nor Line is checked.
EntryStyle CheckedEntry(const DialogModel& m) {
  if (OptionChecked(m, kEntryNone)) return EntryStyle::None;
  if (OptionChecked(m, kEntryLine)) return EntryStyle::Line;
  return EntryStyle::Radius;
}

// What the options allow, from their checked state.
void ApplyEnabling(DialogModel& m) {
  // With compensation Off, the entry Radius and Line options, corner, start, side, comp mode and
  // edge box are disabled, and only entry None is enabled; with Left or Right it is the reverse.
  const bool compOn = !OptionChecked(m, kCompOff);
  for (const char* o : {kEntryRadius, kEntryLine, kRoll, kSharp, kStartAuto, kStartChained, kSidePart, kSideDie, kSideChained})
    Enable(m, o, compOn);
  EnableCompMode(m, compOn);
  Enable(m, kEntryNone, !compOn);
  Enable(m, DataBox(kEdgeBox), compOn);
  // The entry and exit radius boxes need Radius; the line box takes Radius or Line.
  const EntryStyle e = CheckedEntry(m);
  Enable(m, DataBox(kEntryBox), e == EntryStyle::Radius);
  Enable(m, DataBox(kExitBox), e == EntryStyle::Radius);
  Enable(m, DataBox(kLineBox), e != EntryStyle::None);
}

}  // namespace

DialogModel ProfileDialog::model(const MessageTable& t, const RegistryStore* store, const std::string& caption,
                                 bool okEnabled) {
  // The store is read only on the first call, so later calls show the values accept last set
  // rather than the stored ones.
  if (!loaded_) {
    loaded_ = true;
    // Only "1" means AsChained; any other text, including the "0" fallback, gives Auto. For the
    // side, "1" is Die, "2" is AsChained, and anything else is Part.
    start = StoredValue(store, kStartKey, "0") == "1" ? ChainStart::AsChained : ChainStart::Auto;
    const std::string sideText = StoredValue(store, kSideKey, "0");
    side = sideText == "1" ? ContourSide::Die : sideText == "2" ? ContourSide::AsChained : ContourSide::Part;
    compMode = StoredCompMode(store, kSuffix);
  }
  DialogModel m;
  m.form = "frmWire";
  // An empty caption falls back to the dialog's own title.
  m.caption = caption.empty() ? t(msg::WireCaption) : caption;
  const std::string comp = t(msg::CompensationFrame), cornerFrame = t(msg::CornerStyleFrame),
                    entryFrame = t(msg::EntryStyleFrame);
  // Checked states come from the kept members; any corner other than kCornerRoll checks Sharp.
  m.options = {
      {kCompLeft, t(msg::LeftWord), compensation == kCompensationLeft, 0, true, true, comp},
      {kCompOff, t(msg::OffWord), compensation == kCompensationOff, 0, true, true, comp},
      {kCompRight, t(msg::RightWord), compensation == kCompensationRight, 0, true, true, comp},
      {kRoll, t(msg::RollWord), corner == kCornerRoll, 1, true, true, cornerFrame},
      {kSharp, t(msg::SharpWord), corner != kCornerRoll, 1, true, true, cornerFrame},
      {kEntryRadius, t(msg::RadiusWord), entry == EntryStyle::Radius, 2, true, true, entryFrame},
      {kEntryLine, t(msg::LineCaption), entry == EntryStyle::Line, 2, true, true, entryFrame},
      {kEntryNone, t(msg::NoneWord), entry == EntryStyle::None, 2, true, true, entryFrame},
      {kStartAuto, t(msg::AutomaticWord), start != ChainStart::AsChained, 3, true, true, t(msg::StartFrame)},
      {kStartChained, t(msg::AsChainedWord), start == ChainStart::AsChained, 3, true, true, t(msg::StartFrame)},
      {kSidePart, t(msg::PartWord), side == ContourSide::Part, 4, true, true, t(msg::SideFrame)},
      {kSideDie, t(msg::DieWord), side == ContourSide::Die, 4, true, true, t(msg::SideFrame)},
      {kSideChained, t(msg::AsChainedWord), side == ContourSide::AsChained, 4, true, true, t(msg::SideFrame)},
  };
  // Comp mode options take group 5, after the five groups above.
  AddCompModeOptions(m, t, compMode, 5);
  const std::pair<int, int> boxes[] = {{kEntryBox, msg::EntryRadiusLabel}, {kExitBox, msg::ExitRadiusLabel},
                                       {kLineBox, msg::LineCaption},       {kTaperBox, msg::InitialTaperLabel},
                                       {kLandBox, msg::LandHeightLabel},   {kEdgeBox, msg::EdgeAllowanceLabel}};
  // Each box shows its value stored under box number plus "Wire", or "0" when none is stored.
  for (const auto& [box, label] : boxes)
    m.fields.push_back({DataBox(box), t(label), StoredBox(store, box, kSuffix), true, ""});
  AddPassTable(m, t, store);
  AddCommonControls(m, t, store, kCommentBox, okEnabled);
  // Replaces the texts AddCommonControls gave the comment and index boxes with this dialog's
  // stored values; the comment falls back to empty, the index to "0".
  if (DialogField* c = m.field(DataBox(kCommentBox))) c->text = StoredBox(store, kCommentBox, kSuffix, "");
  if (DialogField* f = m.field(opdlg::kIndexValue)) f->text = StoredBox(store, opdlg::kIndexBox, kSuffix);
  // Runs last, so the enabling sees every control and its final checked state.
  ApplyEnabling(m);
  m.focus = DataBox(kEntryBox);
  return m;
}

void ProfileDialog::toggled(DialogModel& m, const std::string& name) {
  CommonToggled(m, name);
  // Off remembers the current entry unless it is None, then forces None. Example: Line checked,
  // then Off sets entryBeforeOff to Line and checks None; Right then checks Line again.
  if (name == kCompOff && OptionChecked(m, kCompOff)) {
    const EntryStyle before = CheckedEntry(m);
    if (before != EntryStyle::None) entryBeforeOff = before;
    Check(m, kEntryNone);
  } else if ((name == kCompLeft || name == kCompRight) && OptionChecked(m, name)) {
    // The style is restored only while None is checked, so a style already in force is not
    // replaced.
    if (CheckedEntry(m) == EntryStyle::None) Check(m, EntryOption(entryBeforeOff));
  }
  ApplyEnabling(m);
}

bool ProfileDialog::accept(DialogModel& m, const MachiningWork& panel, const RegistryValues& reg, ProfileBoxes& out,
                           const std::function<void(int)>& onError) {
  // When neither Off nor Right is checked, Left is the result.
  compensation = OptionChecked(m, kCompOff)     ? kCompensationOff
                 : OptionChecked(m, kCompRight) ? kCompensationRight
                                                : kCompensationLeft;
  corner = OptionChecked(m, kSharp) ? kCornerSharp : kCornerRoll;
  entry = CheckedEntry(m);
  start = OptionChecked(m, kStartChained) ? ChainStart::AsChained : ChainStart::Auto;
  side = OptionChecked(m, kSideDie) ? ContourSide::Die : OptionChecked(m, kSideChained) ? ContourSide::AsChained
                                                                                        : ContourSide::Part;
  compMode = CheckedCompMode(m);
  // v follows the order of names: v[0] entry radius, v[1] exit radius, v[2] line, v[3] taper, v[4]
  // land, v[5] edge allowance.
  std::vector<double> v;
  const std::vector<std::string> names = {DataBox(kEntryBox), DataBox(kExitBox), DataBox(kLineBox),
                                          DataBox(kTaperBox), DataBox(kLandBox), DataBox(kEdgeBox)};
  // The option members above are already updated when a box read fails here.
  if (!ReadDialogNumbers(m, names, v, onError)) return false;
  CommonValues common;
  if (!ReadCommonValues(m, kCommentBox, common, onError)) return false;
  const double offsetNumber = Val(panel.toolNumber);
  // Offset number 0 becomes 1 only as the pass default; out.offsetNumber keeps the raw value.
  // Example: toolNumber "0" gives a pass default of 1 and out.offsetNumber 0.
  passDefaults = {offsetNumber == 0 ? 1 : offsetNumber, Val(reg.spindle), Val(reg.feedrate)};
  if (!ReadPassTable(m, passDefaults, passes, tab, onError))
    return false;

  // Reset so that no value from an earlier call survives.
  out = ProfileBoxes{};
  out.offsetNumber = Val(panel.toolNumber);
  out.generatorRegister = Val(reg.spindle);
  out.wireDiameter = Val(reg.diameter);
  out.feed = Val(reg.feedrate);
  out.electrolyteOn = panel.electrolyte;
  out.programNumber = panel.programNumber;
  out.compensation = compensation;
  out.cornerStyle = corner;
  out.entryStyle = entry;
  out.entryRadius = v[0];
  out.exitRadius = v[1];
  out.line = v[2];
  out.initialTaper = v[3];
  out.landHeight = v[4];
  out.edgeAllowance = v[5];
  out.homeX = common.homeX;
  out.homeY = common.homeY;
  out.comment = common.comment;
  out.indexSet = common.indexSet;
  out.index = common.index;
  out.compMode = compMode;
  return true;
}

// Stores every box, the comment and index boxes included, as the model shows them, in the
// encodings model reads back.
void ProfileDialog::Store(RegistryStore& store, const DialogModel& m) {
  StoreBoxes(store, m, {kTaperBox, kLandBox, kExitBox, kCommentBox, opdlg::kIndexBox, kEdgeBox, kLineBox, kEntryBox},
             kSuffix);
  StoreValue(store, kStartKey, OptionChecked(m, kStartChained) ? "1" : "0");
  StoreValue(store, kSideKey, OptionChecked(m, kSideDie) ? "1" : OptionChecked(m, kSideChained) ? "2" : "0");
  StoreCompMode(store, m, kSuffix);
  StoreHome(store, m);
  StorePassTable(store, m);
}

}  // namespace zk
