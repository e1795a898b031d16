#pragma once
// The post-processor: a toolpath file's records turned into the NC program
// of one dialect. The text is taken in memory so that it can be fuzzed.
//
// Each operation's tool record says who offsets the wire (toolpath_records.h):
// with the program alone no G41/G42 is written; with the control the start
// of the program lists the value each register it names must hold.
//
// A fault that would make the machine move where the path does not (an arc
// whose centre is not equally far from its ends, a value no machine has, a
// move before any operation header, a damaged record) stops the post with
// the line it was found on and no program: half a program is never handed
// out. A record code the post does not know is carried into the program as
// a comment and counted, and the post goes on.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "post/post_dialect.h"
#include "toolpath/record_reader.h"

namespace zk {

class MessageTable;

struct PostReport {
  int operations = 0;
  int motionBlocks = 0;                 // G00/G01/G02/G03 blocks written
  std::map<int, int> commentedRecords;  // record code -> times carried as a comment
};

struct PostError {
  enum class Problem {
    Unreadable, NoOperation, MoveBeforeHeader, ArcNotOnCircle, ValueTooLarge, BlockTooLong,
    RegisterConflict,  // two operations the control offsets ask one register for two values
  };
  Problem problem = Problem::Unreadable;
  int line = 0;  // toolpath file line (from 1) of the record
  std::optional<ToolpathReadError> read;  // for Unreadable
};

struct PostResult {
  std::string program;  // empty when `error` is set
  PostReport report;
  std::optional<PostError> error;
};

PostResult PostToolpath(std::string_view toolpathText, const PostDialect& dialect);

// "Line 12: the arc's centre is not equally far from its two ends".
std::string PostErrorText(const MessageTable& texts, const PostError& e);
// "Records written as comments (code: count): 77: 2, 90: 1"; empty when none.
std::string PostReportText(const MessageTable& texts, const PostReport& r);

}  // namespace zk
