// Commands whose work comes with later parts of the program: chains and
// groups, dimensions, hatching, annotation and analysis. Each already starts
// from its control with its prompts and takes its picks; where its work
// would be done, the status line says it is not available yet.

#include "commands/command_list.h"
#include "commands/controller.h"
#include "base/msg_ids.h"
#include "workspace/workspace.h"

namespace zk {

namespace {

using P = PickKind;

// Stands in for every command here whose work is not available yet. It starts like a real command,
// opening its value dialog if it has one and otherwise taking its picks, and never makes anything.
class NotYetCommand final : public Command {
 public:
  // The dialog purpose is read only when hasDialog is true, so for commands without a dialog the
  // Hatch default has no effect.
  NotYetCommand(CommandInfo info, std::vector<CommandStep> later = {}, DialogPurpose dialog = DialogPurpose::Hatch,
                bool hasDialog = false, PickRules rules = {})
      : Command(info, std::move(later)), dialog_(dialog), hasDialog_(hasDialog) {
    // pickRules_ belongs to the Command base, so it is set in the body; a derived constructor
    // cannot initialise a base member in its initializer list.
    pickRules_ = rules;
  }
  // Because this returns false, the controller can report the command as not available where its
  // work would be done.
  bool available() const override { return false; }
  void begin(Controller& c) override {
    // Only commands built by WithDialog set hasDialog_. Those built by NotYet and Dimension open
    // nothing here and go straight to their first pick.
    if (hasDialog_) c.openValueDialog(dialog_);
  }
  // A group's window: nothing is selected yet.
  void onPicks(Controller& c) override {
    // Any other command starts its pick sequence over once all its picks are in. Distance, for
    // example, returns to its first-position prompt after the second position.
    if (!info().group) c.restartCommand();
  }

 private:
  DialogPurpose dialog_;
  bool hasDialog_;
};

// The later steps list the picks that follow the first one as (kind, prompt) pairs, in order.
// Distance passes one more Point, so it takes two picks in total. Commands built here never open a
// dialog.
std::unique_ptr<Command> NotYet(int number, const char* control, int prompt, PickKind pick,
                                std::vector<CommandStep> later = {}, PickRules rules = {}) {
  return std::make_unique<NotYetCommand>(Command::Info(number, control, prompt, pick), std::move(later),
                                         DialogPurpose::Hatch, false, rules);
}

// The rules are taken by value, so only the returned copy has anyType set and the caller's rules
// are left as they were.
PickRules WithAnyType(PickRules r) {
  r.anyType = true;
  return r;
}

// Analyse reads a point element or the real ends of what it picks.
PickRules AnalyseRules() {
  PickRules r;
  r.needsEnds = true;
  r.pointsOnly = true;
  return r;
}

// A chain starts at a real end of a line or arc, or at a point; texts are
// never part of a chain.
PickRules ChainStartRules() {
  // This builds on AnalyseRules, so both the needs-ends and points-only rules still hold; only
  // picking of text is switched off.
  PickRules r = AnalyseRules();
  r.textPickable = false;
  return r;
}

// This works like NotYet but always uses default pick rules, and it marks the command as refused
// in a rotated view.
std::unique_ptr<Command> Dimension(int number, const char* control, int prompt, PickKind pick,
                                   std::vector<CommandStep> later = {}) {
  CommandInfo info = Command::Info(number, control, prompt, pick);
  info.needsXYView = true;  // refused in a rotated view
  return std::make_unique<NotYetCommand>(info, std::move(later));
}

// Group selection: a window; its prompts carry " Group" and the suffix.
class GroupCommand final : public Command {
 public:
  // Group by Colour is the caller here that passes a second control.
  GroupCommand(int number, const char* control, int suffixMsg, const char* otherControl = "")
      : Command(GroupInfo(number, control, suffixMsg, otherControl)) {}
  std::string startPrompt(const Controller& c) const override {
    const MessageTable& t = c.workspace().texts;
    // The suffix comes from info(), which carries the suffix message that GroupInfo stored.
    return t(msg::PickFirstWindow) + GroupPromptSuffix(t, info());
  }
  bool available() const override { return false; }
  // After the window pick the command does nothing and does not restart.
  void onPicks(Controller&) override {}

 private:
  // This is static because it runs in the base-class initializer, before the object exists.
  static CommandInfo GroupInfo(int number, const char* control, int suffixMsg, const char* otherControl) {
    // Every group command prompts for a window and takes a Window pick, whatever its number.
    CommandInfo info = Info(number, control, msg::PickFirstWindow, P::Window);
    info.otherControl = otherControl;
    info.group = true;
    info.groupSuffixMsg = suffixMsg;
    return info;
  }
};

// There is no prompt, no pick (P::None) and no later step. The command's whole start is the dialog
// that begin opens for this purpose.
std::unique_ptr<Command> WithDialog(int number, const char* control, DialogPurpose dialog) {
  return std::make_unique<NotYetCommand>(Command::Info(number, control, 0, P::None), std::vector<CommandStep>{},
                                         dialog, true);
}

}  // namespace

std::unique_ptr<Command> UndoChainCommand() {
  // Undo Chain and Delete Chain accept a chain member of any type. Offset, Reverse and Fillet
  // Chain keep the plain ChainMemberRules.
  return NotYet(cmd::UndoChain, "mnuMUndoChain", msg::PickChainGroupToUndo, P::ChainMember, {},
                WithAnyType(ChainMemberRules()));
}
std::unique_ptr<Command> DeleteChainCommand() {
  return NotYet(cmd::DeleteChain, "mnuMDeleteChain", msg::PickChainGroupToDelete, P::ChainMember, {},
                WithAnyType(ChainMemberRules()));
}
std::unique_ptr<Command> OffsetChainCommand() {
  return NotYet(cmd::OffsetChain, "mnuMOffsetChain", msg::PickChainToOffset, P::ChainMember, {}, ChainMemberRules());
}
std::unique_ptr<Command> ReverseChainCommand() {
  return NotYet(cmd::ReverseChain, "mnuMReverseChain", msg::PickChainToReverse, P::ChainMember, {}, ChainMemberRules());
}
std::unique_ptr<Command> FilletChainCommand() {
  return NotYet(cmd::FilletChain, "mnuMFilletChain", msg::PickChainToFillet, P::ChainMember, {}, ChainMemberRules());
}
std::unique_ptr<Command> GroupAllCommand() {
  return std::make_unique<GroupCommand>(cmd::GroupAll, "mnuMChainAllElements", 0);
}
std::unique_ptr<Command> GroupPointsCommand() {
  return std::make_unique<GroupCommand>(cmd::GroupPoints, "mnuMChainPointsOnly", msg::OfPointsSuffix);
}
std::unique_ptr<Command> GroupLinesCommand() {
  return std::make_unique<GroupCommand>(cmd::GroupLines, "mnuMChainLinesOnly", msg::OfLinesSuffix);
}
std::unique_ptr<Command> GroupArcsCommand() {
  return std::make_unique<GroupCommand>(cmd::GroupArcs, "mnuMChainArcsOnly", msg::OfArcsSuffix);
}
std::unique_ptr<Command> GroupColourCommand() {
  return std::make_unique<GroupCommand>(cmd::GroupColour, "mnuMChainByColour", msg::OfColourSuffix,
                                        "mnuMChainNotColour");
}
std::unique_ptr<Command> GroupLinesArcsCommand() {
  return std::make_unique<GroupCommand>(cmd::GroupLinesArcs, "mnuMChainLinesArcs", msg::OfLinesAndArcsSuffix);
}
std::unique_ptr<Command> ModifyGroupCommand() {
  return NotYet(cmd::ModifyGroup, "mnuMModifyWindowChain", msg::SelectElementToAddRemove, P::Element, {},
                AnyTypeRules());
}
std::unique_ptr<Command> DimensionPointsCommand() {
  // Three picks: two points, then a free location for the dimension.
  return Dimension(cmd::DimPoints, "mnuDPoints", msg::PickFirstDimensionPoint, P::Point,
                   {{P::Point, msg::PickSecondDimensionPoint}, {P::Free, msg::PickDimensionLocation}});
}
std::unique_ptr<Command> DimensionElementCommand() {
  return Dimension(cmd::DimElement, "mnuDElement", msg::PickElementToDimension, P::Element);
}
std::unique_ptr<Command> DimensionAngleCommand() {
  // Two picks, each a line.
  return Dimension(cmd::DimAngle, "mnuDAngle", msg::PickFirstLine, P::Line, {{P::Line, msg::PickSecondLine}});
}
std::unique_ptr<Command> HatchCommand() { return WithDialog(cmd::Hatch, "mnuDHatch", DialogPurpose::Hatch); }
std::unique_ptr<Command> AnalyseCommand() {
  return NotYet(cmd::Analyse, "mnuDAnalyse", msg::PickElementToAnalyse, P::Element, {}, AnalyseRules());
}
std::unique_ptr<Command> DistanceCommand() {
  return NotYet(cmd::Distance, "mnuDDistance", msg::PickFirstPosition, P::Point,
                {{P::Point, msg::PickSecondPosition}});
}
std::unique_ptr<Command> AnnotateCommand() {
  return WithDialog(cmd::Annotate, "mnuDAnnotate", DialogPurpose::Annotate);
}
std::unique_ptr<Command> HatchToLinesCommand() {
  // A hatch line is picked under rules that accept any element type.
  return NotYet(cmd::HatchToLines, "mnuDHatchToLines", msg::SelectElementToChange, P::HatchLine, {},
                AnyTypeRules());
}
std::unique_ptr<Command> ChainCommand() {
  // This command is started from a button rather than a menu control and starts its chain under
  // ChainStartRules.
  return NotYet(cmd::Chain, "btnChain", msg::PickStartOfChain, P::Element, {}, ChainStartRules());
}

}  // namespace zk
