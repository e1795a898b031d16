// The editing commands: trim, the breaks, the offsets and chamfer. Their
// dialogs offer the values used last: one offset distance shared by Line
// Offset and Arc Offset, and the last break count (at least 2).

#include <cmath>
#include <memory>

#include "commands/command_list.h"
#include "commands/controller.h"
#include "ops/edit_ops.h"
#include "base/number_format.h"
#include "base/msg_ids.h"
#include "workspace/workspace.h"

namespace zk {

namespace {

// A value as the value dialogs show it: no trailing zeros or point.
std::string FieldText(double v) {
  // Trailing zeros are stripped only when the text has a decimal point, and then the point too if
  // it ends up last: "2.500" becomes "2.5" and "3.000" becomes "3". Text with no point, such as
  // "100", keeps its zeros.
  std::string s = FormatDialogValue(v);
  if (s.find('.') != std::string::npos) {
    size_t keep = s.find_last_not_of('0');
    if (keep != std::string::npos && s[keep] == '.') --keep;
    s.erase(keep == std::string::npos ? 0 : keep + 1);
  }
  // An empty result or a lone minus sign reads as zero, so the field shows "0".
  if (s.empty() || s == "-") return "0";
  return s;
}

// Opens the single-value dialog for a purpose with `value` in its field.
void OpenWith(Controller& c, DialogPurpose purpose, double value) {
  c.openValueDialog(purpose);
  DialogModel& d = c.dialog();
  // If the dialog did not open or has no field, nothing is filled in and the host is not told.
  if (!d.open || d.fields.empty()) return;
  // The first field takes the remembered value; dialogChanged then passes the updated model to the
  // host.
  d.fields.front().text = FieldText(value);
  c.workspace().host.dialogChanged(d);
}

// Read at the moment each offset is made, so flipping toggle 5 between the picks and OK changes
// the mode of that offset.
OffsetMode Mode(const Controller& c) { return c.toggle(5) ? OffsetMode::Copy : OffsetMode::Move; }

using P = PickKind;

// The single/double toggle decides whether the trimming element is trimmed too.
class TrimOrExtend final : public Command {
 public:
  // The first pick, under the trim prompt, takes the line or arc to trim; the second takes the
  // trimming element.
  TrimOrExtend()
      : Command(Info(cmd::TrimOrExtend, "mnuMTrimOrExtend", msg::TrimSingle, P::LineOrArc),
                {{P::LineOrArc, msg::PickTrimmingElement}}) {
    pickRules_.needsEnds = true;  // the end nearer the pick is the one trimmed
  }
  // Toggle 3 picks between the single and double trim messages, so the prompt always names the
  // mode the next trim will use.
  std::string startPrompt(const Controller& c) const override {
    return c.workspace().texts(c.toggle(3) ? msg::TrimDouble : msg::TrimSingle);
  }
  void onPicks(Controller& c) override {
    EditContext ctx = c.editContext();
    const CommandPick a = c.picks().at(0), b = c.picks().at(1);
    Workspace& app = c.workspace();
    // As in the other edits here, the highlight is cleared before the store changes.
    c.clearSelections();
    TrimElements(app.store, ctx, a.slot, a.element(), b.slot, b.element(),
                 c.toggle(3) ? TrimMode::Double : TrimMode::Single);
    app.refreshMenus();
    // Restarting returns to the first pick, so trims can follow one another without choosing the
    // command again.
    c.restartCommand();
  }
  // The prompt follows the toggle at once.
  void onToggle(Controller& c, int tag) override {
    // Only toggle 3 matters, and only while the first pick is awaited; after an element is picked,
    // the second prompt is left as it is.
    if (tag != 3 || c.stage() != Stage::FirstPick) return;
    const std::string p = startPrompt(c);
    // setFirstPrompt stores the text for later restarts; showPrompt displays it now.
    c.setFirstPrompt(p);
    c.showPrompt(p);
  }
};

// Two picks: any element, then a point on it; BreakAtPoint gets the first pick's slot and the
// second pick's point.
class BreakElementAtPoint final : public Command {
 public:
  BreakElementAtPoint()
      : Command(Info(cmd::BreakAtPoint, "mnuMBreakAtPoint", msg::PickBreakAtPoint, P::Element),
                {{P::PointOnElement, msg::PickBreakPoint}}) {}
  void onPicks(Controller& c) override {
    EditContext ctx = c.editContext();
    const CommandPick a = c.picks().at(0), p = c.picks().at(1);
    Workspace& app = c.workspace();
    c.clearSelections();
    zk::BreakAtPoint(app.store, ctx, a.slot, p.point);
    app.refreshMenus();
    c.restartCommand();
  }
};

// A single pick; BreakAtMiddle gets only its slot.
class BreakElementAtMiddle final : public Command {
 public:
  BreakElementAtMiddle() : Command(Info(cmd::BreakAtMiddle, "mnuMBreakAtMiddle", msg::PickBreakAtMiddle, P::Element)) {}
  void onPicks(Controller& c) override {
    EditContext ctx = c.editContext();
    const int32_t slot = c.picks().at(0).slot;
    Workspace& app = c.workspace();
    c.clearSelections();
    zk::BreakAtMiddle(app.store, ctx, slot);
    app.refreshMenus();
    c.restartCommand();
  }
};

// The pick opens the count dialog filled with the remembered count; the break itself happens only
// when the dialog returns.
class BreakIntoMany final : public Command {
 public:
  explicit BreakIntoMany(std::shared_ptr<EditDefaults> defaults)
      : Command(Info(cmd::BreakMultiple, "mnuMBreakMultiple", msg::PickBreakMultiple, P::Element)),
        defaults_(std::move(defaults)) {}
  void onPicks(Controller& c) override { OpenWith(c, DialogPurpose::BreakCount, defaults_->breakCount); }
  void onDialog(Controller& c, const std::vector<double>& v) override {
    if (c.picks().empty() || v.empty()) return;
    const double typed = v[0];
    // A value that is not finite, or whose size is a million or more, becomes 0; others round to
    // the nearest integer, so 3.6 gives 4 and -2.4 gives -2. That rounded count is both remembered
    // and passed on.
    const int n = std::isfinite(typed) && std::fabs(typed) < 1e6 ? static_cast<int>(std::lround(typed)) : 0;
    defaults_->rememberBreakCount(n);
    // The slot and edit context are taken before restartCommand, so the break acts on the element
    // picked before the restart.
    const int32_t slot = c.picks().front().slot;
    EditContext ctx = c.editContext();
    c.restartCommand();
    zk::BreakMultiple(c.workspace().store, ctx, slot, n);
    c.refreshMenus();
  }

 private:
  // Every command made from the same EditDefaults reads and updates the same remembered values.
  std::shared_ptr<EditDefaults> defaults_;
};

// Line Offset and Arc Offset: the element, then the side; the distance from
// the dialog.
class Offset final : public Command {
 public:
  Offset(bool line, std::shared_ptr<EditDefaults> defaults)
      : Command(line ? Info(cmd::LineOffset, "mnuLOffset", msg::PickLineToOffset, P::Line)
                     : Info(cmd::ArcOffset, "mnuCOffset", msg::PickArcToOffset, P::Arc),
                {{P::Free, msg::IndicateOffsetSide}}),
        line_(line),
        defaults_(std::move(defaults)) {
    // Only a line pick records its ends; LineOffset receives element.element(), while ArcOffset
    // gets the slot alone.
    pickRules_.needsEnds = line;
  }
  void onPicks(Controller& c) override {
    // Both kinds open with defaults_->offset, the one distance they share.
    OpenWith(c, line_ ? DialogPurpose::LineOffset : DialogPurpose::ArcOffset, defaults_->offset);
  }
  void onDialog(Controller& c, const std::vector<double>& v) override {
    // Without both picks or a typed value, nothing happens and the command stays in its current
    // stage.
    if (c.picks().size() < 2 || v.empty()) return;
    // The typed distance is remembered before the offset is made, whatever the offset then does.
    defaults_->rememberOffset(v[0]);
    const CommandPick element = c.picks()[0], side = c.picks()[1];
    EditContext ctx = c.editContext();
    c.restartCommand();  // the highlight goes before the element changes
    // side.mouse, the cursor position of the second pick, tells the side; Mode reads the Copy/Move
    // toggle at this moment.
    if (line_) LineOffset(c.workspace().store, ctx, element.slot, element.element(), side.mouse, v[0], Mode(c));
    else ArcOffset(c.workspace().store, ctx, element.slot, side.mouse, v[0], Mode(c));
    c.refreshMenus();
  }

 private:
  bool line_;
  std::shared_ptr<EditDefaults> defaults_;
};

// Two line picks, then the chamfer dialog; Chamfer gets each pick's slot and on value and the
// first two dialog values. Unlike the other edits here, it does not restart the command
// afterwards.
class ChamferLines final : public Command {
 public:
  ChamferLines()
      : Command(Info(cmd::Chamfer, "mnuLChamfer", msg::PickFirstLine, P::Line), {{P::Line, msg::PickSecondLine}}) {}
  void onPicks(Controller& c) override { c.openValueDialog(DialogPurpose::Chamfer); }
  void onDialog(Controller& c, const std::vector<double>& v) override {
    if (c.picks().size() < 2) return;
    EditContext ctx = c.editContext();
    const CommandPick a = c.picks()[0], b = c.picks()[1];
    Workspace& app = c.workspace();
    c.clearSelections();
    Chamfer(app.store, ctx, a.slot, a.on, b.slot, b.on, v.at(0), v.at(1));
    app.refreshMenus();
  }
};

}  // namespace

// The two offset factories differ only in the flag; given the same EditDefaults, they share one
// remembered distance.
std::unique_ptr<Command> LineOffsetCommand(std::shared_ptr<EditDefaults> defaults) {
  return std::make_unique<Offset>(true, std::move(defaults));
}
std::unique_ptr<Command> ArcOffsetCommand(std::shared_ptr<EditDefaults> defaults) {
  return std::make_unique<Offset>(false, std::move(defaults));
}
std::unique_ptr<Command> ChamferCommand() { return std::make_unique<ChamferLines>(); }
std::unique_ptr<Command> TrimCommand() { return std::make_unique<TrimOrExtend>(); }
std::unique_ptr<Command> BreakAtPointCommand() { return std::make_unique<BreakElementAtPoint>(); }
std::unique_ptr<Command> BreakAtMiddleCommand() { return std::make_unique<BreakElementAtMiddle>(); }
std::unique_ptr<Command> BreakMultipleCommand(std::shared_ptr<EditDefaults> defaults) {
  return std::make_unique<BreakIntoMany>(std::move(defaults));
}

}  // namespace zk
