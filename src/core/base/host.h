#pragma once
// The core's only way to the outside world. The Qt program, the command-line
// tool and the tests each provide one Host; the core never talks to a window
// system, a terminal or a clock-driven event loop on its own.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/companion_channel.h"
#include "base/companions.h"

namespace zk {

class Canvas;  // view/canvas.h
struct DialogModel;  // base/dialog_model.h
struct PopupMenu;    // base/dialog_model.h

// Message box style: buttons + icon, added together as the classic message
// box constants are, so that a setting such as ErrorSound can carry an icon.
namespace mb {
inline constexpr int Ok = 0;
inline constexpr int OkCancel = 1;
inline constexpr int AbortRetryIgnore = 2;
inline constexpr int YesNoCancel = 3;
inline constexpr int YesNo = 4;
inline constexpr int RetryCancel = 5;
inline constexpr int ButtonMask = 15;

inline constexpr int Critical = 16;     // error icon
inline constexpr int Question = 32;
inline constexpr int Exclamation = 48;  // warning icon
inline constexpr int Information = 64;
inline constexpr int IconMask = 112;

// Answers.
inline constexpr int AnsOk = 1;
inline constexpr int AnsCancel = 2;
inline constexpr int AnsAbort = 3;
inline constexpr int AnsRetry = 4;
inline constexpr int AnsIgnore = 5;
inline constexpr int AnsYes = 6;
inline constexpr int AnsNo = 7;
}  // namespace mb

// File chooser request (Open / Save As and friends).
struct FileRequest {
  bool save = false;
  std::string title;
  std::string filter;        // "Text *.x|*.x|All Files (*.*)|*.*"
  int filterIndex = 1;       // 1-based, as the filter string counts
  std::string initialDir;
  std::string initialName;
  std::string defaultExt;    // without dot
  bool folder = false;       // a folder is chosen, not a file (initialDir is where it starts)
};
struct FileAnswer {
  bool accepted = false;
  std::string path;
  int filterIndex = 1;
};

class Host {
 public:
  virtual ~Host() = default;

  // Shows a message and returns the answer code (mb::AnsYes = 6 ...).
  virtual int messageBox(const std::string& text, const std::string& title, int style) = 0;
  // The status line (the MessageBox panel of the main window).
  virtual void setStatus(const std::string& text) = 0;
  // The pointer coordinates panel.
  virtual void setCoordinates(const std::string& /*text*/) {}

  virtual void progressShow(int maximum) = 0;
  virtual void progressValue(int value) = 0;
  virtual void progressHide() = 0;

  virtual void beep() = 0;
  virtual void setWaitCursor(bool on) = 0;

  // Lets pending window events run. Returns true when the user asked to
  // abort (Esc or a Cancel button) since the last call.
  virtual bool pumpEvents() = 0;

  // Milliseconds from an arbitrary start; tests may script it.
  virtual double nowMs() = 0;

  // The drawing surface of a window: 0 main, 4 thumbnail picture. May be null
  // when the host draws nothing (command-line tool).
  virtual Canvas* canvas(int /*window*/) { return nullptr; }

  virtual FileAnswer chooseFile(const FileRequest& /*req*/) { return {}; }

  // The colour dialog of the platform, opened on `initial` (red + 256 green
  // + 65536 blue); nothing when the user cancelled.
  virtual std::optional<int32_t> chooseColour(int32_t /*initial*/, const std::string& /*title*/) { return {}; }

  // Shows a pop-up menu at the pointer and waits for the choice: the name
  // of the entry chosen, "" when the menu was dismissed.
  virtual std::string popupMenu(const PopupMenu& /*menu*/) { return {}; }

  // The application's state changed (menus, caption, recent files): windows
  // read it again.
  virtual void stateChanged() {}

  // The core opened (or closed, when `open` is false) a dialog: the window
  // shows it and reports OK or Cancel to the controller.
  virtual void dialogChanged(DialogModel& /*dialog*/) {}

  // Starts a companion program, or brings its running copy forward.
  virtual CompanionStart startCompanion(const CompanionLaunch& /*launch*/) { return CompanionStart::NotFound; }
  // Sends a text to a companion listening on its channel; nothing happens
  // when none listens.
  virtual void sendToCompanion(ChannelEnd /*to*/, const std::string& /*text*/) {}
  // Shutdown: every companion started from the program is asked to close.
  virtual void closeCompanions() {}
  // Forgets the running copy of one slot, so its next press starts a fresh
  // one; with `close` that copy is asked to close first.
  virtual void releaseCompanion(int /*slot*/, bool /*close*/) {}
};

}  // namespace zk
