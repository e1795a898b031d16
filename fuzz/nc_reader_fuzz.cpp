// libFuzzer target for the NC program reader: any bytes replay without a
// crash; a fault and every move it keeps name a line of the input.
//
// Built by `cmake -DZK_BUILD_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++` (target
// nc_reader_fuzz), then:  ./nc_reader_fuzz -max_len=4096 corpus/nc_reader

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "post/nc_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const bool absoluteCentre : {false, true}) {
    zk::NcReadOptions o;
    o.absoluteCentre = absoluteCentre;
    o.uvRelative = !absoluteCentre;
    const zk::NcReadResult r = zk::ReadNcProgram(text, o);
    if (r.error && (r.error->line < 1 || static_cast<size_t>(r.error->line) > size + 1)) std::abort();
    for (const zk::NcMove& m : r.program.moves)
      if (m.line < 1 || static_cast<size_t>(m.line) > size) std::abort();
  }
  return 0;
}
