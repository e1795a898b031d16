// libFuzzer target for the IGES reader: any bytes must read without a crash
// or a hang and give finite elements.
//
// Built by `cmake -DZK_BUILD_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++` (target
// iges_reader_fuzz), then:  ./iges_reader_fuzz -max_len=8192

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "exchange/iges_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const zk::ImportResult r = zk::ReadIges(std::string_view(reinterpret_cast<const char*>(data), size), {});
  for (const zk::ImportedElement& e : r.elements)
    for (double v : e.el.x)
      if (!std::isfinite(v)) std::abort();
  return 0;
}
