// Commands whose work comes with later parts of the program: dimensions, annotation and analysis. Each already starts
// from its control with its prompts and takes its picks; where its work
// would be done, the status line says it is not available yet.

#include "commands/command_list.h"
#include "commands/controller.h"
#include "base/msg_ids.h"
#include "workspace/workspace.h"

namespace zk {

namespace {

using P = PickKind;

class NotYetCommand final : public Command {
 public:
  NotYetCommand(CommandInfo info, std::vector<CommandStep> later = {}, DialogPurpose dialog = DialogPurpose::Hatch,
                bool hasDialog = false, PickRules rules = {})
      : Command(info, std::move(later)), dialog_(dialog), hasDialog_(hasDialog) {
    pickRules_ = rules;
  }
  bool available() const override { return false; }
  void begin(Controller& c) override {
    if (hasDialog_) c.openValueDialog(dialog_);
  }
  // A group's window: nothing is selected yet.
  void onPicks(Controller& c) override {
    if (!info().group) c.restartCommand();
  }

 private:
  DialogPurpose dialog_;
  bool hasDialog_;
};

std::unique_ptr<Command> NotYet(int number, const char* control, int prompt, PickKind pick,
                                std::vector<CommandStep> later = {}, PickRules rules = {}) {
  return std::make_unique<NotYetCommand>(Command::Info(number, control, prompt, pick), std::move(later),
                                         DialogPurpose::Hatch, false, rules);
}

// Analyse reads a point element or the real ends of what it picks.
PickRules AnalyseRules() {
  PickRules r;
  r.needsEnds = true;
  r.pointsOnly = true;
  return r;
}

std::unique_ptr<Command> Dimension(int number, const char* control, int prompt, PickKind pick,
                                   std::vector<CommandStep> later = {}) {
  CommandInfo info = Command::Info(number, control, prompt, pick);
  info.needsXYView = true;  // refused in a rotated view
  return std::make_unique<NotYetCommand>(info, std::move(later));
}

std::unique_ptr<Command> WithDialog(int number, const char* control, DialogPurpose dialog) {
  return std::make_unique<NotYetCommand>(Command::Info(number, control, 0, P::None), std::vector<CommandStep>{},
                                         dialog, true);
}

}  // namespace

std::unique_ptr<Command> DimensionPointsCommand() {
  return Dimension(cmd::DimPoints, "mnuDPoints", msg::PickFirstDimensionPoint, P::Point,
                   {{P::Point, msg::PickSecondDimensionPoint}, {P::Free, msg::PickDimensionLocation}});
}
std::unique_ptr<Command> DimensionElementCommand() {
  return Dimension(cmd::DimElement, "mnuDElement", msg::PickElementToDimension, P::Element);
}
std::unique_ptr<Command> DimensionAngleCommand() {
  return Dimension(cmd::DimAngle, "mnuDAngle", msg::PickFirstLine, P::Line, {{P::Line, msg::PickSecondLine}});
}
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

}  // namespace zk
