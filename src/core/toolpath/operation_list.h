#pragma once
// A toolpath file as the arrange tool works on it: its operations in file
// order, each the records from one header (10 or 14) up to the next, with the
// values the arrange panel edits. Splitting and writing back take the text in
// memory; reordering and deleting are plain vector work on `operations`.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolpath/toolpath_records.h"

namespace zk {

struct ToolpathOperation {
  std::vector<ToolpathRecord> records;  // its header first
  int number = 0;                       // its place in the file it came from, from 1
  int kind = 0;                         // header field 7
  bool shown = true;                    // drawn by the backplot
  bool electrolyte = false;             // header field 10 not 0
  double offsetNumber = 1;              // field 4
  double generatorRegister = 0;         // field 8
  double feed = 0;                      // field 9
  double homeX = 0, homeY = 0, homeZ = 0;  // fields 14 to 16
  std::string comment;                  // its record 15
};

struct ArrangedToolpath {
  // Records in front of the first header (none in a file this program
  // wrote): written back first, untouched.
  std::vector<ToolpathRecord> leading;
  std::vector<ToolpathOperation> operations;
  double programNumber = 0;       // the first header's field 1
  std::string versionStamp;       // field 19 of the last record 12 met
  bool commasRepaired = false;    // the text held "," where "." belongs
};

// More operations than the arrange window lists; such a file goes to the
// grid editor instead.
inline constexpr size_t kMostArrangedOperations = 169;

enum class SplitProblem { Empty, NotARecord };
struct SplitResult {
  std::optional<ArrangedToolpath> toolpath;
  std::optional<SplitProblem> problem;
};

// Splits the text; decimal commas are read as points (commasRepaired says the
// file needs writing back). An empty text, or one whose first line is not a
// record code, is a problem.
SplitResult SplitToolpath(std::string_view text);

// "WI-3": two letters for the operation's kind, then "-" and `number`.
std::string OperationLabel(int kind, int number);

// The file text for the operations in their present order: each header
// becomes 10 for the first operation and for one whose offset number differs
// from the one before, else 14; the edited values go into the headers, the
// end records, record 5, the comment and the feeds. Empty when no operation
// is left (the file is then deleted).
std::string WriteArrangedToolpath(const ArrangedToolpath& t);

// Moves operation `index` one place up (towards the start) or down; false
// when it is already at that end.
bool MoveOperation(ArrangedToolpath& t, size_t index, bool up);

}  // namespace zk
