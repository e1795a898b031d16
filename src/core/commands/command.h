#pragma once
// A command of the drawing window is one class: what starts it, what each of
// its picks must hit and the prompt that asks for it, what it makes once its
// picks are in, the dialog it opens and what that dialog's OK computes, what
// it does with a chosen candidate, on Escape and when it repeats.
//
// Adding a command: its class in its family's room (edit/cmd_edits.cpp ...),
//
//   class BreakElementAtMiddle final : public Command {
//    public:
//     BreakElementAtMiddle()
//         : Command(Info(cmd::BreakAtMiddle, "mnuMBreakAtMiddle", msg::PickBreakAtMiddle, PickKind::Element)) {}
//     void onPicks(Controller& c) override { ...; c.restartCommand(); }
//   };
//   std::unique_ptr<Command> BreakAtMiddleCommand() { return std::make_unique<BreakElementAtMiddle>(); }
//
// the maker declared in command_list.h, and one line in RegisterCommands
// (command_registry.cpp):
//
//   r.add(BreakAtMiddleCommand());
//
// The controller runs the stages: it finds what each click hits, keeps the
// picks and the highlighted selections, and calls the command's hooks.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/dialog_model.h"
#include "base/point.h"
#include "commands/command_table.h"
#include "commands/pick.h"

namespace zk {

class Controller;
class MessageTable;
struct CommandPick;

// Where a command stands.
enum class Stage {
  Idle = 0,             // no command, or one whose dialog is up
  FirstPick = 1,
  LaterPick = 2,        // every pick after the first
  ChooseCandidate = 3,  // the user picks one of the offered solutions
};

// The rubber-band window, the screen-centre pick and the middle-button pan.
enum class WindowMode {
  None = 0,
  FirstCorner = 1,             // waiting for the first corner
  SecondCorner = 2,            // first corner fixed
  SecondCornerAfterRelease = -2,  // first corner fixed, waiting for the button to come up
  Dragging = 3,                // the pointer moved with the corner fixed
  ScreenCentre = 10,           // waiting for a new screen centre
  Pan = 99,                    // middle button down
};

// What a single-value (frmSingle) or two-value (frmDouble) dialog asks for.
// Each remembers its own last values; the numbers are those the dialogs
// were always known by within their form.
enum class DialogPurpose {
  // frmSingle
  GridSpacing = 1,
  BreakCount = 2,
  LineOffset = 3,
  ArcOffset = 4,
  Radius = 5,
  HorizontalLine = 6,
  VerticalLine = 7,
  HandRough = 8,
  Taper = 9,
  FilletRadius = 15,
  CornerRadius = 115,
  // frmDouble
  PolarPoint = 1001,
  LinePointAngle = 1002,
  LineArcAngle = 1003,
  Chamfer = 1004,
  OffsetChain = 1005,
  Hatch = 1007,
  EndpointValues = 1010,
  Annotate = 1012,
};

inline bool IsTwoValueDialog(DialogPurpose p) { return static_cast<int>(p) > 1000; }
inline const char* DialogForm(DialogPurpose p) { return IsTwoValueDialog(p) ? "frmDouble" : "frmSingle"; }

// One pick after the first: what it must hit and the prompt that asks for it.
struct CommandStep {
  PickKind kind = PickKind::None;
  int promptMsg = 0;
};

// What a command shows between picks: a rubber-band line from its last
// point to the pointer, or the circle its dialog would make (drawing units). Drawn in the inverting pen, so it
// never changes the drawing.
struct Preview {
  bool shown = false;
  Point2 from, to;     // a line, or a circle's centre and a point on it
  bool circle = false;
};

class Command {
 public:
  explicit Command(CommandInfo info, std::vector<CommandStep> laterSteps = {})
      : info_(info), later_(std::move(laterSteps)) {}
  virtual ~Command() = default;
  Command(const Command&) = delete;
  Command& operator=(const Command&) = delete;

  const CommandInfo& info() const { return info_; }
  // 0 for a control that only opens a dialog and keeps no stage.
  int number() const { return info_.number; }
  // The picks after the first, in order.
  const std::vector<CommandStep>& laterSteps() const { return later_; }

  // The prompt of the first pick.
  virtual std::string startPrompt(const Controller& c) const;
  // The command was started from its control (its first prompt is showing,
  // or for a command without picks, the status is blank).
  virtual void begin(Controller&) {}
  // A numberless command: what its control does.
  virtual bool run(Controller&) { return false; }
  // The last pick is in (Controller::picks() holds them all). The default
  // repeats the command.
  virtual void onPicks(Controller& c);
  // OK of the dialog this command opened. `values` are the parsed fields of
  // a value dialog; a command's own dialog reads Controller::dialog().
  virtual void onDialog(Controller&, const std::vector<double>& values) { (void)values; }
  // One of the offered candidates was chosen and appended as `chosen`;
  // `index` is its place among those offered, 0 first.
  virtual void onCandidateChosen(Controller&, int32_t chosen, int index) {
    (void)chosen;
    (void)index;
  }
  // A pick this command asked another command to make for it
  // (Controller::borrowPick) is in.
  virtual void onBorrowedPick(Controller&, const CommandPick&) {}
  // Escape reaches every command, running or not: what a command left on
  // the screen or pending goes.
  virtual void onEscape(Controller&) {}
  // A side tool bar toggle changed while this command runs.
  virtual void onToggle(Controller&, int tag) { (void)tag; }
  // Whether the command starts again at its first pick when it is done; a
  // command that is only its dialog ends instead.
  // The info of a command started by a menu entry.
  static CommandInfo Info(int number, const char* control, int promptMsg, PickKind firstPick);

  virtual bool repeats() const { return info_.firstPick != PickKind::None; }
  // False for a command whose work comes with a later part of the program:
  // the status line says so where the work would be done.
  virtual bool available() const { return true; }
  // The rubber band for the pointer at `mouse` while the command waits for
  // a pick or its dialog is up; none by default.
  virtual Preview preview(const Controller&, Point2 mouse) const {
    (void)mouse;
    return {};
  }
  // What this command's picks may find beyond the kind of each pick.
  const PickRules& pickRules() const { return pickRules_; }
  // An option button or check box of this command's dialog changed (the
  // model already holds its new state): what it shows or hides follows here.
  virtual void onDialogOption(Controller&, DialogModel& model, const std::string& name) {
    (void)model;
    (void)name;
  }
  // A push button of this command's dialog was pressed; the model holds the
  // fields as typed. The command changes the model (Controller::reshowDialog)
  // or closes it.
  virtual void onDialogButton(Controller&, DialogModel& model, const std::string& name) {
    (void)model;
    (void)name;
  }
  // The same with how it was clicked; a plain click goes to onDialogButton,
  // a double click or the right button to commands that give them a meaning.
  virtual void onDialogButtonClick(Controller& c, DialogModel& model, const std::string& name, ButtonClick click) {
    if (click == ButtonClick::Single) onDialogButton(c, model, name);
  }
  // Cancel of this command's own dialog: true when the command handled it
  // (it shows another dialog again); false lets it end the command.
  virtual bool onDialogCancel(Controller&) { return false; }
  // A list of this command's dialog took another item or typed text.
  virtual void onDialogChoice(Controller&, DialogModel& model, const std::string& name) {
    (void)model;
    (void)name;
  }
  // The user left a field of this command's dialog (the focus went on, or
  // Enter); the model holds the fields as typed.
  virtual void onDialogFieldLeft(Controller&, DialogModel& model, const std::string& name) {
    (void)model;
    (void)name;
  }
  // One small step of the work this command's dialog does while it waits for
  // the user (DialogModel::idleWork: a browser page's next missing picture);
  // true while more is left.
  virtual bool onIdle(Controller&) { return false; }
  // Esc in this command's dialog: true when the command used it and the
  // dialog stays up (a page being filled stops filling); false hides it.
  virtual bool onDialogEscape(Controller&) { return false; }
  // A Ctrl shortcut typed while the command runs; true when it used it.
  virtual bool onCtrlKey(Controller&, char key) {
    (void)key;
    return false;
  }

 protected:
  PickRules pickRules_;

 private:
  CommandInfo info_;
  std::vector<CommandStep> later_;
};

// Every command, once. A second command with a number or a control already
// taken is refused: the program would otherwise run only one of the two.
class CommandRegistry {
 public:
  // Throws std::logic_error naming the clash.
  void add(std::unique_ptr<Command> command);
  Command* find(int number) const;
  // The command a control starts (a tool bar button by its tag); null for
  // controls that start none.
  Command* findByControl(const std::string& control, int index = -1) const;
  const std::vector<std::unique_ptr<Command>>& all() const { return commands_; }

 private:
  std::vector<std::unique_ptr<Command>> commands_;
};

// What follows "Pick ... position for Window" in a group command's prompts.
std::string GroupPromptSuffix(const MessageTable& texts, const CommandInfo& info);

// Fills the registry with every command of the program, in menu order.
void RegisterCommands(CommandRegistry& r);

}  // namespace zk
