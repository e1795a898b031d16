#pragma once
// The interactive side of the program in one object: the command state
// machine, picking, the value dialogs, the tool bars and the keyboard of the
// drawing window. The Qt window and the script runner drive it with the same
// calls; it never waits for the user.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commands/command.h"
#include "commands/command_table.h"
#include "commands/input_events.h"
#include "commands/menu_model.h"
#include "ops/edit_ops.h"
#include "base/geometry_error.h"
#include "base/point.h"
#include "base/dialog_model.h"

namespace zk {

class Workspace;
class InputRecorder;
class BackplotSession;

// One accepted pick of a command.
struct CommandPick {
  int32_t slot = -1;     // picked slot; -1 none (a free point); count + 1 the origin
  int type = -1;         // its element type
  Point3 point;          // the point the command uses (snapped point, nearer end, midpoint, mouse)
  Point3 farEnd;         // the other end of a picked line or arc
  Point2 on;             // the point of the element where it was clicked
  Point2 mouse;          // the raw mouse position in drawing units
  bool ctrl = false, alt = false;  // held when it was picked
  ElementPick element() const { return {point, farEnd, on}; }
};

// Where a window selection stands, for the window to draw its rubber band.
struct RubberBand {
  WindowMode mode = WindowMode::None;
  double x1 = 0, y1 = 0; // first corner, pixels
  double x2 = 0, y2 = 0; // the pointer, pixels
};

// The running command's rubber band in pixels of the current window, for the
// window to draw over the picture.
struct PreviewLine {
  bool shown = false;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // a line: its two ends
  std::vector<std::pair<double, double>> path;  // a circle: a closed polyline
};

class Controller {
 public:
  explicit Controller(Workspace& app);
  ~Controller();
  Controller(const Controller&) = delete;
  Controller& operator=(const Controller&) = delete;

  // A menu entry, tool bar button or other control, by name, exactly as
  // clicking it: "mnuLPointPoint", "mnuFRecentFile" with index 2,
  // "barSelect" with index 5, "barToggle" with index 3, "btnChain".
  // Returns false for a control that is unknown, hidden or disabled.
  bool activate(const std::string& control, int index = -1);
  ControlState controlState(const std::string& control, int index = -1) const;
  // Whether separator `child` of `menu` shows: it follows its control, and
  // with HideMenus a separator right after a hidden entry hides too.
  bool separatorVisible(const MenuItem& menu, size_t child) const;

  void mouse(const MouseEvent& e);
  void key(const KeyEvent& e);
  // A double click on the mouse-coordinate panel: escape.
  void coordinatesDoubleClick();

  // The dialog the core has open (its `open` flag false when none). The
  // window shows it when it opens and hands the result back here.
  DialogModel& dialog();
  const DialogModel& dialog() const;
  void dialogResult(bool accepted);

  // Every control, mouse, key and dialog event that reaches the controller is
  // also written as a script line (the window's --record); null stops it.
  void setRecorder(InputRecorder* recorder);
  // A key typed in a field of the open dialog; true when the dialog used it
  // (Enter moves on, Esc hides, "?" and "`" mark the field for next time).
  bool dialogKey(const std::string& field, const KeyEvent& e);

  // The control that started the running command: of two controls sharing
  // one command ("Colour" and "Not Colour"), the one chosen.
  const std::string& startingControl() const;
  // The running command's number, 0 none.
  int command() const;
  Stage stage() const;
  const std::string& prompt() const;
  int32_t firstSelection() const;
  int32_t secondSelection() const;
  WindowMode windowMode() const;
  RubberBand rubberBand() const;
  PreviewLine preview() const;
  // A field of the open dialog was edited: the model follows as the user
  // types, so a preview can show what OK would make.
  void dialogFieldEdited(const std::string& field, const std::string& text);
  // An option button or check box of the open dialog was set or cleared by
  // the user; false when the dialog shows no such control.
  bool dialogOptionToggled(const std::string& option, bool checked);
  // A push button of the open dialog; false when it shows no such button or
  // it is disabled.
  bool dialogButton(const std::string& name, ButtonClick click = ButtonClick::Single);
  // A list of the open dialog took the item `index` (-1: the typed `text`).
  bool dialogChoice(const std::string& name, int index, const std::string& text);
  // The user left a field of the open dialog, with the text it holds now;
  // false when the dialog has no such field open to typing.
  bool dialogFieldLeft(const std::string& field, const std::string& text);
  // One step of the open dialog's idle work (DialogModel::idleWork), which
  // the window runs while no event waits; true while more is left.
  bool idle();
  // A command changed the open dialog's model: the window shows it again.
  void reshowDialog();
  // A command's dialog goes without OK or Cancel (it hides to let the user
  // pick, or its work is done).
  void hideDialog();
  // Read by long operations: 0 go on, 1 left button, 2 escape.
  int interruptState() const;
  void setInterruptState(int state);
  // A long operation polls the interrupt state: presses only set it.
  void setPolling(bool on);
  // The yes/no answer typed as a key: 6 yes, 7 no, 0 none.
  int answer() const;
  void clearAnswer();
  // Side tool bar toggles by tag 1..6.
  bool toggle(int tag) const;
  bool reverseSearch() const;  // Ctrl held in the drawing window
  bool quitRequested() const;  // File > Exit was accepted
  int candidateCount() const;
  const std::vector<CommandPick>& picks() const;

  // --- services for the command implementations -------------------------------
  void escape();
  void showPrompt(const std::string& text);
  // Recomputes the enabling from the counters and tells the host.
  void refreshMenus();
  // A rejected pick: the beep of the ErrorSound setting.
  void beep();
  // Reports a geometry error code (its message-table text) and restarts the command at its
  // first pick. Kernel code reports through geometryErrors().
  void showGeometryError(int code);
  // The same for a dialog box that holds no number: the text names the box.
  void showBoxError(int code, const std::string& boxLabel);
  GeometryErrorSink geometryErrors();
  // Back to the first pick with the prompt of the last first pick,
  // selections cleared: the command repeats (or ends, when it is only its
  // dialog).
  void restartCommand();
  // The prompt restartCommand shows (a toggle that changes a command's
  // first prompt sets it).
  void setFirstPrompt(const std::string& text);
  // The highlighted picks go (before the elements they show change).
  void clearSelections();
  // The command ends without an escape: no prompt, nothing selected.
  void endCommand();
  // Opens frmSingle or frmDouble for a purpose with the last values used.
  // Its OK goes to the command that opened it.
  void openValueDialog(DialogPurpose purpose);
  // Opens a dialog a command lays out itself (frmCircleValues, frmXform,
  // frmMirror). Its OK goes to the command that opened it with no values:
  // the command reads the fields and options from dialog() and keeps the
  // dialog up by opening it again. Its Cancel escapes.
  void openDialog(const DialogModel& model);
  // The same for a dialog that belongs to no running command (the Settings
  // and login dialogs of the Help and User menus): its events go to `owner`,
  // and the command waiting for a pick, if any, keeps waiting.
  void openDialog(const DialogModel& model, Command& owner);
  // The same, except that while a dialog of the model's form is up it
  // changes in place instead of closing and opening again (a page of
  // pictures filling, a list re-sorted).
  void showDialog(const DialogModel& model, Command& owner);
  // Starts the command of `control` to make one pick for `by`: its last pick
  // goes to by.onBorrowedPick instead of finishing it. False when the
  // control would not start.
  bool borrowPick(Command& by, const std::string& control);
  // The drawing the commands work on: store, view, settings, host.
  Workspace& workspace();
  const Workspace& workspace() const;
  // Candidates: a construction parks the count (beginCandidates), appends
  // its solutions to the scratch slots and then offers them.
  void beginCandidates();
  void offerCandidates(PickKind kind);
  // The append and edit contexts of the current drawing state.
  AppendContext appendContext();
  EditContext editContext();

  // --- plugging in -------------------------------------------------------------
  // A control carried out elsewhere (a dialog of the window, a later module):
  // the entry becomes enabled (as far as the counters allow) and activating
  // it runs the action.
  using Action = std::function<bool(int index)>;
  void setAction(const std::string& control, Action action);
  // Enabling decided by another module (chain menus, Hatch to Lines ...).
  void setEnabled(const std::string& control, bool enabled);
  // Runs on every escape, after the commands' own reactions and before the
  // command ends (a module outside the commands switching its modes off).
  void addEscapeHook(std::function<void()> hook);
  // The backplot the main toolbar's "Backplot" button runs; the window paces
  // it and shows its control window.
  BackplotSession& backplot();
  // The window shows the pop-up menu (PopupMenuTree) at a pixel position.
  std::function<void(double px, double py)> onPopup;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace zk
