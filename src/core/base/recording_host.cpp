/*
 * Implements Host with no window. Each prompt takes the next entry from its own queue, falls back
 * to a default when that queue is empty, and writes one transcript line through record, which also
 * feeds echo. Messages, statuses, file requests, launches and channel text are kept in public
 * vectors for the caller to inspect afterwards.
 */
#include "base/recording_host.h"

#include <algorithm>
#include <chrono>

#include "base/dialog_model.h"

namespace zk {

int RecordingHost::DefaultAnswer(int style) {
  // Masking with ButtonMask means icon and other style bits never change the choice. Unknown
  // button sets give Ok.
  switch (style & mb::ButtonMask) {
    case mb::Ok:
    case mb::OkCancel: return mb::AnsOk;
    case mb::AbortRetryIgnore: return mb::AnsAbort;
    case mb::YesNoCancel:
    case mb::YesNo: return mb::AnsYes;
    case mb::RetryCancel: return mb::AnsRetry;
    default: return mb::AnsOk;
  }
}

int RecordingHost::SafeAnswer(int style) {
  switch (style & mb::ButtonMask) {
    case mb::OkCancel:
    case mb::YesNoCancel:
    case mb::RetryCancel: return mb::AnsCancel;
    case mb::YesNo: return mb::AnsNo;
    case mb::AbortRetryIgnore: return mb::AnsAbort;
    default: return mb::AnsOk;
  }
}

void RecordingHost::record(std::string line) {
  if (echo) echo(line);
  transcript.push_back(std::move(line));
}

int RecordingHost::messageBox(const std::string& text, const std::string& title, int style) {
  Message m{title, text, style, 0, false};
  const int buttons = style & mb::ButtonMask;
  // Ok-only boxes never take a queued answer, so queued answers line up with real questions only.
  if (buttons == mb::Ok) {
    m.answer = mb::AnsOk;
  } else if (!answers_.empty()) {
    m.answer = answers_.front();
    answers_.pop_front();
  } else {
    m.answer = DefaultAnswer(style);
    m.defaulted = true;
    // A question that keeps coming back unanswered (Save Changes whose Save
    // As nobody can answer) would loop for ever: give it the safe answer.
    const std::string key = title + "\n" + text;
    // The key joins title and text. The counter grows only while the same question is defaulted in
    // a row, and a different defaulted question resets it to 1. With kMaxRepeatedDefaults at 10,
    // the eleventh repeat in a row gets SafeAnswer.
    repeatedDefaults_ = key == lastDefaulted_ ? repeatedDefaults_ + 1 : 1;
    lastDefaulted_ = key;
    if (repeatedDefaults_ > kMaxRepeatedDefaults) m.answer = SafeAnswer(style);
  }
  std::string line = "message " + title + ": " + text;
  // The second tag appears only when the safe answer differs from the default, so an
  // AbortRetryIgnore box (Abort both ways) always shows the first tag.
  if (m.defaulted) line += m.answer == DefaultAnswer(style) ? " [no answer queued]" : " [no answer queued, asked again: cancelled]";
  messages.push_back(m);
  record(std::move(line));
  return m.answer;
}

void RecordingHost::setStatus(const std::string& text) {
  status = text;
  statuses.push_back(text);
  record("status " + text);
}

bool RecordingHost::pumpEvents() {
  ++pumps;
  // The flag is cleared as it is reported, so one request aborts exactly one wait.
  const bool a = abortRequested;
  abortRequested = false;
  return a;
}

double RecordingHost::nowMs() {
  // Each call returns the current value and then advances it, so successive calls give 0, step, 2
  // × step, and so on from a clock of 0.
  if (scriptedClock) {
    const double t = clock;
    clock += clockStep;
    return t;
  }
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

FileAnswer RecordingHost::chooseFile(const FileRequest& req) {
  fileRequests.push_back(req);
  const std::string line = std::string(req.folder ? "folder chooser " : "file chooser ") + req.title + ": ";
  // An empty queue records "no file chosen" and returns a default FileAnswer.
  if (files_.empty()) {
    record(line + "no file chosen");
    return {};
  }
  FileAnswer a = std::move(files_.front());
  files_.pop_front();
  if (!a.accepted) {
    record(line + "cancelled");
    return {};
  }
  record(line + a.path);
  // The transcript has already shown the queued path, before resolveFile rewrites what the caller
  // gets.
  if (resolveFile) a.path = resolveFile(req, a.path);
  return a;
}

std::optional<int32_t> RecordingHost::chooseColour(int32_t /*initial*/, const std::string& title) {
  const std::string line = "colour chooser " + title + ": ";
  if (colours_.empty()) {
    record(line + "no colour chosen");
    return {};
  }
  const std::optional<int32_t> c = colours_.front();
  colours_.pop_front();
  if (!c) {
    record(line + "cancelled");
    return {};
  }
  // The low byte is red, then green, then blue, the same layout as RgbValue.
  record(line + std::to_string(*c & 255) + " " + std::to_string((*c >> 8) & 255) + " " +
         std::to_string((*c >> 16) & 255));
  return c;
}

std::string RecordingHost::popupMenu(const PopupMenu& menu) {
  std::string line = "pop-up " + menu.name + ":";
  for (size_t i = 0; i < menu.entries.size(); ++i) {
    const PopupEntry& e = menu.entries[i];
    line += (i ? ", " : " ") + e.caption;
    if (e.checkable && e.checked) line += " (ticked)";
    if (!e.enabled) line += " (disabled)";
  }
  std::string chosen;
  if (!popups_.empty()) {
    chosen = popups_.front();
    popups_.pop_front();
  }
  // An empty, unknown or disabled choice returns empty and is shown as dismissed.
  const PopupEntry* e = menu.entry(chosen);
  if (!e || !e->enabled) chosen.clear();
  record(line + " -> " + (chosen.empty() ? std::string("dismissed") : chosen));
  return chosen;
}

CompanionStart RecordingHost::startCompanion(const CompanionLaunch& launch) {
  // A slot already running is brought forward even when companionsFound is false, because this
  // check comes first.
  for (int slot : runningSlots)
    if (slot == launch.slot) {
      record("companion forward " + launch.program);
      return CompanionStart::BroughtForward;
    }
  if (!companionsFound) return CompanionStart::NotFound;
  record("companion start " + launch.program);
  launches.push_back(launch);
  runningSlots.push_back(launch.slot);
  return CompanionStart::Started;
}

void RecordingHost::sendToCompanion(ChannelEnd to, const std::string& text) {
  sent.emplace_back(to, text);
  record(std::string("channel ") + (to == ChannelEnd::Post ? "post" : "main") + ": " + text);
}

void RecordingHost::releaseCompanion(int slot, bool close) {
  const auto running = std::find(runningSlots.begin(), runningSlots.end(), slot);
  // An unknown slot is ignored and nothing is recorded.
  if (running == runningSlots.end()) return;
  runningSlots.erase(running);
  record(std::string(close ? "companion closed " : "companion released ") + std::to_string(slot));
}

void RecordingHost::closeCompanions() {
  // Nothing is recorded when no companion is running.
  if (runningSlots.empty()) return;
  record("companions closed");
  runningSlots.clear();
}

}  // namespace zk
