#pragma once
// The interactive side of the program in one object: the command state
// machine, picking, the value dialogs, the tool bars and the keyboard of the
// drawing window. The Qt window and the script runner drive it with the same
// calls; it never waits for the user.

#include <memory>
#include <string>

#include "edit/input_events.h"
#include "edit/menu_model.h"
#include "shell/dialog_model.h"

namespace zk {

class Application;

class Controller {
 public:
  explicit Controller(Application& app);
  ~Controller();
  Controller(const Controller&) = delete;
  Controller& operator=(const Controller&) = delete;

  // A menu entry, tool bar button or other control, by name, exactly as
  // clicking it: "mnuLPointPoint", "mnuFRecentFile" with index 2,
  // "barSelect" with index 5, "barToggle" with index 3, "btnChain".
  // Returns false for a control that is unknown, hidden or disabled.
  bool activate(const std::string& control, int index = -1);
  ControlState controlState(const std::string& control, int index = -1) const;

  void mouse(const MouseEvent& e);
  void key(const KeyEvent& e);

  // The dialog the core has open (its `open` flag false when none). The
  // window shows it when it opens and hands the result back here.
  DialogModel& dialog();
  void dialogResult(bool accepted);

  int command() const;
  int stage() const;
  const std::string& prompt() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zk
