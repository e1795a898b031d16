#pragma once
// One toolpath file posted for the companion window: its operations, the
// program and what to tell the user, from the file's path and a dialect.

#include <string>
#include <vector>

#include "post/operation_summary.h"
#include "post/post_dialect.h"

namespace zk {

class MessageTable;

struct PostJob {
  std::string toolpathPath;
  std::vector<OperationSummary> operations;
  std::string program;  // empty when the file could not be posted
  std::string message;  // the fault, or the records written as comments; empty when all went well
  bool posted = false;
};

PostJob RunPostJob(const std::string& toolpathPath, const PostDialect& dialect, const MessageTable& texts);

}  // namespace zk
