/*
 * Posts one toolpath file with a dialect: reads the file, summarises its operations, posts it, and
 * turns the outcome into the program and one message for the user.
 */
#include "post/post_job.h"

#include "files/file_system.h"
#include "post/toolpath_post.h"
#include "toolpath/record_reader.h"

namespace zk {

PostJob RunPostJob(const std::string& toolpathPath, const PostDialect& dialect, const MessageTable& texts) {
  PostJob job;
  job.toolpathPath = toolpathPath;
  std::string text;
  // An unreadable file returns with no operations and posted false.
  if (const FsError e = ReadWholeFile(toolpathPath, text)) {
    job.message = toolpathPath + ": " + e.description;
    return job;
  }
  // The operations read up to a fault are still worth showing beside it.
  job.operations = SummariseOperations(ReadToolpathRecords(text).records);
  // PostToolpath reads the text again and reports any read fault itself.
  const PostResult r = PostToolpath(text, dialect);
  if (r.error) {
    job.message = PostErrorText(texts, *r.error);
    return job;
  }
  job.program = r.program;
  job.message = PostReportText(texts, r.report);
  job.posted = true;
  return job;
}

}  // namespace zk
