#pragma once
// The core's way out to the desktop: message boxes, the status panels, the
// progress bar, the pointer, event pumping, file choice and the drawing
// surfaces, all on the Qt user-interface thread.

#include <QElapsedTimer>
#include <QString>
#include <deque>
#include <functional>

#include "base/host.h"

class QWidget;

namespace zk {
class ScriptRecorder;
}

namespace zkapp {

// What the host needs from the main window. The window implements it; the
// host works (quietly) before a window is attached.
class HostWindow {
 public:
  virtual ~HostWindow() = default;
  virtual void showStatus(const QString& text) = 0;
  virtual void showCoordinates(const QString& text) = 0;
  virtual void showProgress(int maximum) = 0;
  virtual void setProgress(int value) = 0;
  virtual void hideProgress() = 0;
  virtual zk::Canvas* canvasOf(int window) = 0;
  virtual void applicationStateChanged() = 0;
  virtual void showDialog(zk::DialogModel& dialog) = 0;
  virtual QWidget* dialogParent() = 0;
  // The widget whose mouse input may still reach the core while it pumps
  // events (the drawing window); other user input waits.
  virtual QWidget* inputDuringPump() = 0;
};

// Text from the core: UTF-8 where it is valid, else the classic 8-bit set.
QString ToQ(const std::string& s);
// A file path for the core.
std::string PathFromQ(const QString& path);
// "Text *.x|*.x|All Files (*.*)|*.*" as a Qt name filter list.
QStringList QtNameFilters(const std::string& filter);

// Where a file dialog opens: `initialDir`, or its nearest folder that exists
// (a folder that is missing is never taken for a file name), and the name to
// select there.
struct FileDialogStart {
  QString directory;
  QString name;
};
FileDialogStart StartOfFileDialog(const std::string& initialDir, const std::string& initialName);

class QtHost : public zk::Host {
 public:
  QtHost();
  ~QtHost() override;

  void attach(HostWindow* window) { window_ = window; }

  int messageBox(const std::string& text, const std::string& title, int style) override;
  // Answers to questions and file choices are written into the recorded
  // script, if any.
  zk::ScriptRecorder* recorder = nullptr;
  void setStatus(const std::string& text) override;
  void setCoordinates(const std::string& text) override;
  void progressShow(int maximum) override;
  void progressValue(int value) override;
  void progressHide() override;
  void beep() override;
  void setWaitCursor(bool on) override;
  bool pumpEvents() override;
  double nowMs() override;
  zk::Canvas* canvas(int window) override;
  zk::FileAnswer chooseFile(const zk::FileRequest& req) override;
  std::optional<int32_t> chooseColour(int32_t initial, const std::string& title) override;
  // The menu at the pointer, its toggles ticked; the entry's name or "".
  std::string popupMenu(const zk::PopupMenu& menu) override;
  void stateChanged() override;
  void dialogChanged(zk::DialogModel& dialog) override;
  zk::CompanionStart startCompanion(const zk::CompanionLaunch& launch) override;
  void sendToCompanion(zk::ChannelEnd to, const std::string& text) override;
  void closeCompanions() override;
  void releaseCompanion(int slot, bool close) override;
  // Starts and reaches the companion programs; none before the window sets it.
  class CompanionLink* companions = nullptr;

  // True while the core is letting events run from inside one of its loops.
  bool pumping() const { return pumpDepth_ > 0; }
  // True while a question or file dialog of the core waits for the user.
  bool asking() const { return askDepth_ > 0; }

  // Scripted answers: taken before any box or file dialog is shown (tests
  // and automated runs). A hook, when set, answers questions the queue
  // does not.
  void queueAnswer(int answer) { answers_.push_back(answer); }
  void queueFile(zk::FileAnswer a) { files_.push_back(std::move(a)); }
  std::function<int(const std::string& text, const std::string& title, int style)> answerHook;
  std::function<zk::FileAnswer(const zk::FileRequest&)> fileHook;
  std::function<std::optional<int32_t>(int32_t initial)> colourHook;
  std::function<std::string(const zk::PopupMenu&)> popupHook;
  // Every message shown, "TITLE: TEXT", most recent last (bounded).
  std::deque<QString> messages;

 private:
  int ask(const std::string& text, const std::string& title, int style);
  zk::FileAnswer choose(const zk::FileRequest& req);
  class PumpFilter;

  HostWindow* window_ = nullptr;
  std::deque<int> answers_;
  std::deque<zk::FileAnswer> files_;
  QElapsedTimer clock_;
  int waitDepth_ = 0;
  int pumpDepth_ = 0;
  int askDepth_ = 0;
  bool abortRequested_ = false;
};

}  // namespace zkapp
