// libFuzzer target for the geometry file reader: any bytes must load without a
// crash, keep the store within its ceiling and leave the abort flag clear.
// One store serves every input and is cleared in between, as File New does,
// so the clear is fuzzed too and each run costs only what its input stores.
//
// Built by `cmake -DZK_BUILD_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++` (target
// geometry_reader_fuzz), then:  ./geometry_reader_fuzz -max_len=4096

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "files/geometry_file.h"
#include "base/message_table.h"
#include "base/recording_host.h"
#include "store/element_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static zk::MessageTable texts;
  static zk::RecordingHost host;
  static zk::ElementStore store(host, texts);
  store.clear();
  const zk::Slot& first = store.slot(11);  // what the last input stored there is gone
  if (store.count != 10 || store.modified || first.code != 0 || first.x[1] != 0 || !first.text.empty())
    std::abort();
  host.transcript.clear();
  host.messages.clear();
  host.statuses.clear();
  zk::DrawingState state;
  zk::GeometryReadOptions opts;
  opts.quiet = true;
  zk::ReadGeometryText(store, state, std::string_view(reinterpret_cast<const char*>(data), size), opts);
  if (store.count > 65502 || store.count < 10 || store.abort) std::abort();
  for (int32_t j = 11; j <= store.count; ++j) {
    const int layer = store.layerAt(j);
    if (layer < 0 || layer > 10) std::abort();
  }
  return 0;
}
