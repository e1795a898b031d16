// libFuzzer target for the post-processor: any toolpath text posts without a
// crash in absolute, incremental and radius forms; a program it hands out
// reads back with the NC reader, block for block, without a fault.
//
// Built by `cmake -DZK_BUILD_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++` (target
// post_fuzz), then:  ./post_fuzz -max_len=4096 corpus/toolpath_reader

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "post/nc_reader.h"
#include "post/post_dialect.h"
#include "post/toolpath_post.h"

namespace {
std::vector<zk::PostDialect> Dialects() {
  zk::PostDialect absolute;
  zk::PostDialect incremental = absolute;
  incremental.incremental = true;
  incremental.uvRelative = true;
  incremental.pointCycleBlocks = true;
  incremental.taperForm = zk::PostDialect::TaperForm::TWord;
  incremental.maxLineLength = 60;
  zk::PostDialect radius = absolute;
  radius.arcForm = zk::PostDialect::ArcForm::Radius;
  radius.splitFullCircles = true;
  radius.semicolonComments = true;
  radius.numbers = {6, true, false};
  return {absolute, incremental, radius};
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<zk::PostDialect> dialects = Dialects();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const zk::PostDialect& d : dialects) {
    const zk::PostResult r = zk::PostToolpath(text, d);
    if (r.error && !r.program.empty()) std::abort();
    if (r.error) continue;
    const zk::NcReadResult back = zk::ReadNcProgram(r.program, zk::NcReadOptionsFor(d));
    if (back.error) std::abort();
    if (back.program.moves.size() != static_cast<size_t>(r.report.motionBlocks)) std::abort();
  }
  return 0;
}
