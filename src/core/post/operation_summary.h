#pragma once
// A toolpath file's operations as a list the post window shows beside the
// program: one line per operation header.

#include <string>
#include <vector>

#include "toolpath/toolpath_records.h"

namespace zk {

struct OperationSummary {
  int line = 0;            // the header's toolpath file line
  std::string comment;     // the record 15 before it, if any
  OperationHeader header;
  int moves = 0;           // move records up to the next header
};

std::vector<OperationSummary> SummariseOperations(const std::vector<ToolpathRecord>& records);
// "1  Die plate, first cut  kind 4  offset 1  feed 2  moves 6".
std::string OperationSummaryText(int ordinal, const OperationSummary& s);

}  // namespace zk
