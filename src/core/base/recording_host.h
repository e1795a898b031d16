#pragma once
// A host with no window: answers questions from a queue and records every
// message, title and status text in order. The command-line tool and the
// tests use it; a script's transcript is its record.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "base/host.h"

namespace zk {

class RecordingHost : public Host {
 public:
  struct Message {
    std::string title;
    std::string text;
    int style = 0;
    int answer = 0;
    bool defaulted = false;  // no queued answer: the default button was taken
  };

  // Queues the answer to the next question (mb::AnsYes ...).
  void queueAnswer(int answer) { answers_.push_back(answer); }
  // Queues the answer to the next file chooser; one not accepted cancels it.
  void queueFile(FileAnswer a) { files_.push_back(std::move(a)); }
  size_t queuedFiles() const { return files_.size(); }
  // Queues the answer to the next colour chooser; nothing cancels it.
  void queueColour(std::optional<int32_t> c) { colours_.push_back(c); }
  size_t queuedColours() const { return colours_.size(); }
  // Queues the entry chosen from the next pop-up menu, by name; "" dismisses it.
  void queuePopup(std::string entry) { popups_.push_back(std::move(entry)); }
  size_t queuedPopups() const { return popups_.size(); }

  int messageBox(const std::string& text, const std::string& title, int style) override;
  void setStatus(const std::string& text) override;
  void setCoordinates(const std::string& text) override { coordinates = text; }
  void progressShow(int maximum) override { progressMax = maximum; progressVisible = true; }
  void progressValue(int value) override { progress = value; }
  void progressHide() override { progressVisible = false; }
  void beep() override { ++beeps; }
  void setWaitCursor(bool on) override { waitCursor = on; }
  bool pumpEvents() override;
  double nowMs() override;
  FileAnswer chooseFile(const FileRequest& req) override;
  // "colour chooser TITLE: R G B" (or "cancelled", "no colour chosen").
  std::optional<int32_t> chooseColour(int32_t initial, const std::string& title) override;
  // "pop-up NAME: &Sort (ticked), &Open ... -> ENTRY" (or "dismissed"); an
  // entry queued that the menu has not, or has disabled, dismisses it.
  std::string popupMenu(const PopupMenu& menu) override;
  // Companions: a slot once started is "running" and is brought forward
  // after; with companionsFound false nothing starts.
  CompanionStart startCompanion(const CompanionLaunch& launch) override;
  void sendToCompanion(ChannelEnd to, const std::string& text) override;
  void closeCompanions() override;
  void releaseCompanion(int slot, bool close) override;

  // Every message, status text and file choice as transcript lines:
  // "message TITLE: TEXT", "status TEXT", "file chooser TITLE: PATH".
  std::vector<std::string> transcript;
  std::vector<Message> messages;
  std::vector<std::string> statuses;
  std::vector<FileRequest> fileRequests;
  std::string status;
  std::string coordinates;
  int progressMax = 0;
  int progress = 0;
  bool progressVisible = false;
  int beeps = 0;
  bool waitCursor = false;
  int pumps = 0;
  bool companionsFound = true;
  std::vector<CompanionLaunch> launches;   // every start (not the bringing forward)
  std::vector<int> runningSlots;
  std::vector<std::pair<ChannelEnd, std::string>> sent;
  // Set to make the next pumpEvents report an abort.
  bool abortRequested = false;
  // Optional: the path the chooser returns for a queued one, which the
  // transcript shows as queued (a script's relative names start in folders
  // of its own).
  std::function<std::string(const FileRequest&, const std::string&)> resolveFile;
  // Optional: called with each transcript line as it happens.
  std::function<void(const std::string&)> echo;
  // Scripted clock: when set, nowMs returns it and advances by clockStep.
  bool scriptedClock = false;
  double clock = 0;
  double clockStep = 0;

  // The default answer of a message box style (its first button).
  static int DefaultAnswer(int style);
  // The answer that changes nothing: Cancel, else No, else Abort.
  static int SafeAnswer(int style);
  static constexpr int kMaxRepeatedDefaults = 10;

 private:
  void record(std::string line);
  std::deque<int> answers_;
  std::deque<FileAnswer> files_;
  std::deque<std::optional<int32_t>> colours_;
  std::deque<std::string> popups_;
  std::string lastDefaulted_;
  int repeatedDefaults_ = 0;
};

}  // namespace zk
