// libFuzzer target for the chain file reader and loader: any bytes must parse
// without a crash; a failed parse names a line and keeps no records, and the
// records of a good parse load into a list whose entries match them.
//
// Built by `cmake -DZK_BUILD_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++` (target
// chain_reader_fuzz), then:  ./chain_reader_fuzz -max_len=4096 corpus/chain_reader

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "chains/chain_load.h"
#include "chains/chain_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const zk::ChainReadResult r = zk::ParseChainText(text);
  if (!r.ok()) {
    if (!r.records.empty() || r.error->line < 0) std::abort();
    return 0;
  }
  if (r.records.empty() || r.records.front().kind != zk::RecordKind::Start) std::abort();
  for (bool split : {false, true}) {
    zk::ChainLoadOptions o;
    o.splitArcs = split;
    o.threadPointStart = split;
    o.initialCapacity = 3;
    const zk::LoadedChain c = zk::RecordsToPath(r.records, o);
    if (!split && c.list.entries.size() + 1 != r.records.size()) std::abort();
    if (c.count() > c.capacity) std::abort();
    // What the writer makes of a loaded list reads back.
    const std::string again = zk::PathToChainText(c.list, c.layers, {}, 0.0002);
    if (!zk::ParseChainText(again).ok()) std::abort();
  }
  return 0;
}
