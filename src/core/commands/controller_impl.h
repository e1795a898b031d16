#pragma once
// The controller's state, shared by its source files (state machine, menus,
// keyboard, dialogs). Not for use outside src/core/commands.

#include <array>
#include <map>
#include <string>
#include <vector>

#include "commands/backplot_session.h"
#include "commands/command_table.h"
#include "commands/controller.h"
#include "commands/pick.h"
#include "base/msg_ids.h"
#include "view/view_state.h"

namespace zk {

class Workspace;

// Finds what a click hits, for the kind of pick a command wants, through the
// pick services.
struct LocateOptions {
  PickRules rules;              // the running command's: what the pick may find
  bool midpoint = false;        // toggle 2: element picks give the midpoint
  bool reverse = false;         // Ctrl held: highest slot first
  bool candidatesOnly = false;  // stage 3: only the candidates
  int32_t candidateCount = 0;
  int32_t firstSelection = 0, secondSelection = 0;
  double level = 0;             // z of a snap to the origin
};
bool LocateHit(Workspace& app, Point2 mouse, PickKind kind, const LocateOptions& opt, CommandPick& out);

// Whether a control's counters allow it (RefreshMenus); true for controls
// the counters do not govern.
bool CounterAllows(const Workspace& app, const std::string& control);

// The machining panel's buttons: shown, ticked and captioned from the
// machining state (machining/cmd_machining.cpp).
void MachiningControlState(const Workspace& app, const std::string& control, int index, ControlState& s);

struct Controller::Impl {
  Impl(Controller& c, Workspace& a) : self(c), app(a) {}

  Controller& self;
  Workspace& app;

  // Every command, and the one running.
  CommandRegistry commands;
  Command* active = nullptr;
  // The command whose hook runs now: a dialog it opens answers to it.
  Command* running = nullptr;
  Command* dialogOwner = nullptr;
  Command* borrower = nullptr;  // gets the last pick of `lender`
  Command* lender = nullptr;

  // Command state.
  Stage stage = Stage::Idle;
  std::string prompt;
  // The prompt at the last first pick: shown again when the command repeats.
  std::string firstPrompt;
  int32_t sel1 = 0, sel2 = 0;
  std::vector<CommandPick> picks;
  int candidateCount = 0;
  bool candidateMode = false;
  PickKind candidateKind = PickKind::Element;

  // The pointer's last position in drawing units, for the command's preview.
  Point2 pointer;
  bool previewShown = false;

  // Window selection.
  WindowMode windowMode = WindowMode::None;
  int windowOwner = kMainWindow;
  bool windowForGroup = false;
  double cx1 = 0, cy1 = 0, cx2 = 0, cy2 = 0;  // corners, pixels
  std::string statusBeforeWindow;
  double panX = 0, panY = 0;

  // Interrupts and the keyboard.
  int interrupt = 0;
  bool polling = false;
  double bounceUntil = -1;
  bool reverseKey = false, altKey = false;
  bool pressCtrl = false, pressAlt = false;  // held at the press being resolved
  int answer = 0;
  bool analyseOpen = false;
  mutable bool selectFontSeen = false;  // Select Font stays enabled once seen
  bool quit = false;

  // Side tool bar: tags 1..6; Copy/Move (5) starts on.
  // Copy/Move starts on copy, and chaining asks at every branch.
  std::array<bool, 7> toggles{{false, false, false, false, false, true, true}};

  // Value dialogs.
  DialogModel dialog;
  DialogPurpose valuePurpose = DialogPurpose::GridSpacing;  // of the value dialog shown last
  std::map<std::string, std::pair<int, DialogPurpose>> lastShown;  // form -> (command, purpose)
  std::map<std::string, std::string> marked;            // form -> field marked with "?"
  std::map<DialogPurpose, std::string> singleValues;     // last text
  std::map<DialogPurpose, std::array<std::string, 2>> doubleValues;

  // Plug-ins.
  std::map<std::string, Action> actions;
  std::map<std::string, bool> enabledOverride;
  InputRecorder* recorder = nullptr;
  std::vector<std::function<void()>> escapeHooks;
  // The backplot of the main toolbar's button and its control window.
  BackplotSession backplot{app};

  // --- state machine (controller.cpp) ---------------------------------------------
  int commandNumber() const { return active ? active->number() : 0; }
  // Runs a hook of a command with it marked as the one running.
  template <class F>
  void dispatch(Command& c, F&& hook) {
    Command* before = running;
    running = &c;
    hook();
    running = before;
  }
  // `control` is what started it, when not its own first control.
  void startCommand(Command& c, const std::string& control = {});
  std::string startControl;  // the control that started the running command
  void setStage(Stage s, const std::string& p);
  void clearSelections();
  void clearCandidates();
  bool dropCandidates();  // true when candidates were on the screen
  // The running command's preview where one may show (no window band, no
  // candidate choice), in drawing units.
  Preview activePreview() const;
  void endCommand();
  void escape();
  void press(const MouseEvent& e);
  void release(const MouseEvent& e);
  void move(const MouseEvent& e);
  void runStage(Point2 mouse);
  // After a command's work: one that is not there yet says so.
  void showNotAvailable(const Command& c);
  void chooseCandidate(Point2 mouse);
  bool nearestCandidatePoint(Point2 mouse, CommandPick& hit) const;
  void finishCommand();
  void highlight(int32_t slot);
  Point2 drawingPoint(const MouseEvent& e) const;
  void pixelPoint(const MouseEvent& e, double& px, double& py) const;
  LocateOptions locateOptions() const;
  void beginWindow(bool forGroup);
  void completeWindow(bool abandon);
  void showGeometryError(int code, const std::string& detail = {});
  void beep();
  int iconStyle() const;

  // Menus (controller_menus.cpp).
  bool activate(const std::string& control, int index);
  ControlState controlState(const std::string& control, int index) const;
  bool zoomEntry(int index);
  bool selectBar(int tag);
  void setToggle(int tag);
  void undelete(int type);
  void undeleteLast();
  void oops();

  // Keyboard (controller_keys.cpp).
  void key(const KeyEvent& e);
  bool ctrlKey(char c);
  void letterKey(char c);

  // Dialogs (controller_dialogs.cpp).
  void openValueDialog(DialogPurpose purpose);
  void dialogResult(bool accepted);
  bool dialogKey(const std::string& field, const KeyEvent& e);
  void closeDialog();
};

}  // namespace zk
