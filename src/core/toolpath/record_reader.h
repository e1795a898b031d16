#pragma once
// Reading a toolpath file's records from its text, for the backplot, arrange
// and layout and for checks of a written path. The text is taken in memory so
// it can be fuzzed. A fault stops the reading at the line it is found on; the
// records before it are kept.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/point.h"
#include "toolpath/toolpath_records.h"

namespace zk {

class MessageTable;

enum class ToolpathReadProblem {
  CodeExpected,    // a code line that is not a record code
  DataLineMissing, // the text ends after a code line
};

struct ToolpathReadError {
  int line = 0;  // from 1
  ToolpathReadProblem problem = ToolpathReadProblem::CodeExpected;
  std::string found;  // the offending line, cut to a readable length
};

struct ToolpathReadResult {
  std::vector<ToolpathRecord> records;
  std::optional<ToolpathReadError> error;
};

// Lines may end with CR LF, LF or CR. Blank lines after the last record are
// allowed. A code line holds a whole number from 0 to kMaxRecordCode,
// blanks around it allowed.
inline constexpr int kMaxRecordCode = 99999;
ToolpathReadResult ReadToolpathRecords(std::string_view text);

// The error as the user reads it: "Line 7: a record code was expected [abc]".
std::string ToolpathReadErrorText(const MessageTable& texts, const ToolpathReadError& error);

// A move record (codes 0 to 3) with its fields read.
struct MoveRecord {
  int code = 0;
  int compensation = 0;
  Point3 to;
  Point2 centre;  // arcs only
  double feed = 0;
};
std::optional<MoveRecord> ReadMove(const ToolpathRecord& r);

// The header fields of a record 10, 14 or 12.
OperationHeader ReadHeader(const ToolpathRecord& r);

}  // namespace zk
