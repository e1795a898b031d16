/*
 * Walks the toolpath records once and starts a summary at each header. Every move or four-axis
 * record after that header counts toward it, and the last comment record before the header becomes
 * its comment. OperationSummaryText formats one summary as a line.
 */
#include "post/operation_summary.h"

#include "base/number_text.h"
#include "toolpath/record_reader.h"

namespace zk {

std::vector<OperationSummary> SummariseOperations(const std::vector<ToolpathRecord>& records) {
  std::vector<OperationSummary> out;
  std::string comment;
  for (const ToolpathRecord& r : records) {
    if (r.code == rec::Comment) {
      comment = r.data;
    } else if (r.code == rec::Header || r.code == rec::HeaderSameOffset) {
      OperationSummary s;
      s.line = r.line;
      // The moved-from string is cleared so that each comment goes to one header only. Moves
      // before the first header belong to no summary and are not counted.
      s.comment = std::move(comment);
      comment.clear();
      s.header = ReadHeader(r);
      out.push_back(std::move(s));
    } else if (!out.empty() && (IsMoveCode(r.code) || (r.code >= rec::FourAxisFirst && r.code <= rec::FourAxisLast))) {
      ++out.back().moves;
    }
  }
  return out;
}

std::string OperationSummaryText(int ordinal, const OperationSummary& s) {
  std::string t = std::to_string(ordinal);
  if (!s.comment.empty()) t += "  " + s.comment;
  // The caller supplies the ordinal, and two spaces separate the parts.
  t += "  kind " + NumberText(s.header.kind) + "  offset " + NumberText(s.header.offsetNumber) + "  feed " +
       NumberText(s.header.feed) + "  moves " + std::to_string(s.moves);
  return t;
}

}  // namespace zk
