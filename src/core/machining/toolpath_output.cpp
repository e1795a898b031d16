/*
 * Chooses the toolpath file, asks whether a run is accepted, and writes accepted records into the
 * file. ChooseToolpathFile fills the ToolpathTarget. WriteAcceptedRecords reads the existing
 * contents when appending, adds the records and writes everything back, then marks the target as
 * appending, so later acceptances add to the same file. RefreshAppendTarget re-reads the last
 * offset number after the file has been changed elsewhere.
 */
#include "machining/toolpath_output.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "base/app_name.h"
#include "base/host.h"
#include "base/message_table.h"
#include "base/msg_ids.h"
#include "files/file_system.h"
#include "toolpath/record_reader.h"

namespace zk {

namespace {

// Returns the offset number, sign dropped, of the last header in file order. It gives none when
// the file cannot be read or holds no header.
std::optional<double> LastOffsetNumber(const std::string& path) {
  std::string bytes;
  if (ReadWholeFile(path, bytes)) return std::nullopt;
  std::optional<double> last;
  for (const ToolpathRecord& r : ReadToolpathRecords(bytes).records)
    if (r.code == rec::Header || r.code == rec::HeaderSameOffset) last = std::fabs(ReadHeader(r).offsetNumber);
  return last;
}

void ShowWriteFailure(Host& host, const MessageTable& texts, const FsError& e) {
  host.messageBox(texts(msg::Error) + std::to_string(e.number) + texts(msg::FileNotSaved), texts(msg::MachiningError),
                  mb::Ok + mb::Critical);
}

}  // namespace

std::string WithToolpathExtension(const std::string& path) {
  // Only the file-name part is checked for a dot, so "jobs.v2/part" still becomes
  // "jobs.v2/part.pst".
  return FileNameOf(path).find('.') == std::string::npos ? path + std::string(kToolpathExtension) : path;
}

bool ChooseToolpathFile(const std::string& chosen, ToolpathTarget& target, Host& host, const MessageTable& texts) {
  const std::string path = WithToolpathExtension(chosen);
  // A new file is simply created at the first acceptance, with no previous offset number.
  if (!FileExists(path)) {
    target = ToolpathTarget{path, false, std::nullopt};
    return true;
  }
  const std::string title = texts(msg::Machining) + " [" + path + "]";
  const int answer = host.messageBox(texts(msg::DestroyExistingFile), title, mb::YesNoCancel + mb::Question);
  if (answer == mb::AnsYes) {
    target = ToolpathTarget{path, false, std::nullopt};
    return true;
  }
  if (answer == mb::AnsNo) {
    target = ToolpathTarget{path, true, LastOffsetNumber(path)};
    return true;
  }
  // Cancel returns false and leaves the target as it was.
  return false;
}

void RefreshAppendTarget(ToolpathTarget& target) {
  // A target that creates the file afresh has nothing to refresh.
  if (!target.appending) return;
  if (!FileExists(target.path)) {
    target.appending = false;
    target.previousOffsetNumber.reset();
    return;
  }
  target.previousOffsetNumber = LastOffsetNumber(target.path);
}

bool AskAcceptance(const AcceptQuestion& q, const ToolpathTarget& target, Host& host, const MessageTable& texts) {
  if (q.intersectionFailure != 0) {
    std::string text = texts(msg::LineArcNotFound);
    // Code 1 drops the message up to and including its first blank; code 2 uses the whole message.
    if (q.intersectionFailure == 1) {  // arc-arc: the same text without its first word
      const size_t blank = text.find(' ');
      if (blank != std::string::npos) text.erase(0, blank + 1);
    }
    return host.messageBox(text, texts(msg::MachiningError), mb::YesNo + mb::Exclamation) == mb::AnsYes;
  }
  std::string text = (q.dissolved ? texts(msg::PathDissolved) : std::string()) + texts(msg::AcceptToolpath);
  if (!q.notes.empty()) text = q.notes + "\n\n" + text;
  // A warning comes before the notes and the question, and turns the caption into a machining
  // error.
  if (!q.warning.empty())
    return host.messageBox(q.warning + "\n\n" + text, texts(msg::MachiningError), mb::YesNo + mb::Exclamation) ==
           mb::AnsYes;
  // The caption tells whether the run continues an existing file or starts one.
  const int caption = target.appending ? msg::MachiningContinued : msg::MachiningStart;
  return host.messageBox(text, texts(caption), mb::YesNo + mb::Question) == mb::AnsYes;
}

OutputResult WriteAcceptedRecords(const std::string& records, ToolpathTarget& target, Host& host,
                                  const MessageTable& texts) {
  const std::string& path = target.path;
  FsError existErr;
  const bool exists = FileExists(path, &existErr);
  if (exists && IsReadOnly(path)) {
    const std::string question = std::string(kAppName) + texts(msg::DeniedWriteAccess) + path + texts(msg::AllowWriteAccess);
    const std::string title = texts(msg::FileOpenBracket) + path + texts(msg::MarkedReadOnly);
    // Refusing write access stops before anything is read or written.
    if (host.messageBox(question, title, mb::YesNo + mb::Critical) != mb::AnsYes) return OutputResult::ReadOnlyRefused;
    MakeWritable(path);
  }
  std::string bytes;
  // The old contents are kept only when appending to an existing file; otherwise the file is
  // replaced by these records alone.
  if (exists && target.appending) {
    if (FsError e = ReadWholeFile(path, bytes)) {
      ShowWriteFailure(host, texts, e);
      return OutputResult::Failed;
    }
  }
  bytes += records;
  if (FsError e = WriteFileAtomically(path, bytes)) {
    ShowWriteFailure(host, texts, e);
    return OutputResult::Failed;
  }
  // Set only after a successful write, so even a freshly created file is appended to by the next
  // acceptance.
  target.appending = true;
  // The path as written: upper-cased it names another file on a disk that
  // tells case apart.
  host.setStatus(texts(msg::CompletedOutput) + path + "]");
  return OutputResult::Written;
}

}  // namespace zk
