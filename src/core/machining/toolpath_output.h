#pragma once
// Where an accepted run goes: the toolpath file, created afresh or appended
// to. The file is always written whole under a temporary name and renamed,
// so an existing toolpath file is never left half-written.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zk {

class Host;
class MessageTable;

struct ToolpathTarget {
  std::string path;
  // An acceptance went into the file (or the user chose to append to it):
  // the next acceptance appends, otherwise it creates the file afresh.
  bool appending = false;
  // Offset number of the last accepted operation: the next header is a
  // record 14 when it is the same.
  std::optional<double> previousOffsetNumber;
};

inline constexpr std::string_view kToolpathExtension = ".pst";
// A name without an extension gets ".pst".
std::string WithToolpathExtension(const std::string& path);

// The user picked `path` as the toolpath file (".pst" added when it has no extension). An existing file brings the
// question "Destroy existing File": yes overwrites it at the next acceptance,
// no appends (and takes the last offset number written there), cancel keeps
// the previous choice. Returns false on cancel.
bool ChooseToolpathFile(const std::string& path, ToolpathTarget& target, Host& host, const MessageTable& texts);

// The file appended to was changed by hand (arranged, emptied): the next
// acceptance takes its last offset number again, or creates it afresh when
// it has gone.
void RefreshAppendTarget(ToolpathTarget& target);

// A run's path drawn for the user to see while the acceptance question is
// asked, and taken away again when it is not accepted.
struct PathPreview {
  std::function<void(const std::string& records)> show;
  std::function<void()> hide;
};

// The acceptance question of a run; true for yes.
struct AcceptQuestion {
  int intersectionFailure = 0;  // 2 line-arc, 1 arc-arc
  bool dissolved = false;
  // What the check of the written path found (gouge_check.h); the question
  // then opens with it and is asked as a machining error.
  std::string warning;
  // What the run did on its own: starts moved, leads shrunk, contours turned
  // or left out, one line each. The question opens with them.
  std::string notes;
};
bool AskAcceptance(const AcceptQuestion& q, const ToolpathTarget& target, Host& host, const MessageTable& texts);

enum class OutputResult { Written, ReadOnlyRefused, Failed };
// Adds the records to the toolpath file (or creates it with them), asking
// leave to write a read-only file first.
OutputResult WriteAcceptedRecords(const std::string& records, ToolpathTarget& target, Host& host,
                                  const MessageTable& texts);

}  // namespace zk
