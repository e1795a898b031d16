#pragma once
// What the controller tells a recorder of the session about each event it is
// handed, just before handling it. The script language's recorder is one; the
// controller knows only this face of it, so the shared room does not reach
// into the script room.

#include <string>

#include "commands/input_events.h"
#include "base/dialog_model.h"

namespace zk {

class InputRecorder {
 public:
  virtual ~InputRecorder() = default;
  virtual void activate(const std::string& control, int index) = 0;
  virtual void mouse(const MouseEvent& e) = 0;
  virtual void key(const KeyEvent& e) = 0;
  // The dialog as the user leaves it, accepted or cancelled.
  virtual void dialog(const DialogModel& d, bool accepted) = 0;
  virtual void dialogButton(const DialogModel& d, const std::string& name, ButtonClick click) = 0;
  virtual void dialogChoice(const DialogModel& d, const std::string& name, const std::string& text) = 0;
  // A field left with what it holds.
  virtual void dialogFieldLeft(const DialogModel& d, const std::string& name) = 0;
};

}  // namespace zk
