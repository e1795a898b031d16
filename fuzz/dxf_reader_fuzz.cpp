// libFuzzer target for the DXF reader: any bytes must read without a crash
// or a hang, every element must be finite with a user layer, and the store
// adder must keep the store within its ceiling.
//
// Built by `cmake -DZK_BUILD_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++` (target
// dxf_reader_fuzz), then:  ./dxf_reader_fuzz -max_len=8192

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/message_table.h"
#include "base/recording_host.h"
#include "exchange/dxf_reader.h"
#include "exchange/import_store.h"
#include "store/element_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static zk::MessageTable texts;
  zk::DxfOptions opts;
  opts.text = true;
  const zk::ImportResult r = zk::ReadDxf(std::string_view(reinterpret_cast<const char*>(data), size), opts);
  for (const zk::ImportedElement& e : r.elements) {
    if (e.el.layer < 0 || e.el.layer > 9) std::abort();
    for (double v : e.el.x)
      if (!std::isfinite(v)) std::abort();
  }
  zk::RecordingHost host;
  zk::ElementStore store(host, texts);
  zk::AppendContext ctx;
  zk::AddImportedElements(store, ctx, r);
  if (store.count > 65502 || store.count < 10) std::abort();
  return 0;
}
