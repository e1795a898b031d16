// libFuzzer target for the toolpath record reader: any bytes must read
// without a crash; an error names a line of the input; records read without
// an error come back the same when written out and read again. The records
// are also handed to the check of a written path, which must cope with any
// numbers a damaged file holds, and split and written back as the arrange
// tool does: what it writes splits again into as many operations.
//
// Built by `cmake -DZK_BUILD_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++` (target
// toolpath_reader_fuzz), then:  ./toolpath_reader_fuzz -max_len=4096 corpus/toolpath_reader

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "geom/path_list.h"
#include "machining/gouge_check.h"
#include "toolpath/operation_list.h"
#include "toolpath/record_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const zk::ToolpathReadResult r = zk::ReadToolpathRecords(text);
  if (r.error && (r.error->line < 1 || static_cast<size_t>(r.error->line) > size + 1)) std::abort();
  std::string again;
  for (const zk::ToolpathRecord& rec : r.records) {
    if (rec.code < 0 || rec.code > zk::kMaxRecordCode) std::abort();
    zk::ReadMove(rec);
    zk::ReadHeader(rec);
    again += std::to_string(rec.code) + "\r\n" + rec.data + "\r\n";
  }
  if (!r.error) {
    const zk::ToolpathReadResult back = zk::ReadToolpathRecords(again);
    if (back.error || back.records.size() != r.records.size()) std::abort();
    for (size_t i = 0; i < back.records.size(); ++i)
      if (back.records[i].code != r.records[i].code || back.records[i].data != r.records[i].data) std::abort();
  }
  static const zk::PathList square = zk::MakePathList({zk::MakeLine({0, 0, 0}, {10, 0, 0}), zk::MakeLine({10, 0, 0}, {10, 10, 0}),
                                                       zk::MakeLine({10, 10, 0}, {0, 10, 0}), zk::MakeLine({0, 10, 0}, {0, 0, 0})});
  zk::CheckWrittenPath(r.records, square, 0.1);
  const zk::SplitResult split = zk::SplitToolpath(text);
  if (split.toolpath && !split.toolpath->operations.empty()) {
    const zk::SplitResult again2 = zk::SplitToolpath(zk::WriteArrangedToolpath(*split.toolpath));
    if (!again2.toolpath || again2.toolpath->operations.size() != split.toolpath->operations.size()) std::abort();
  }
  return 0;
}
