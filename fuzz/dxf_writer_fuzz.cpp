// libFuzzer target for the DXF writer: whatever the reader makes of any
// bytes is written without a crash, the file reads back without a warning
// about its structure, and never with more elements than were written.
//
// Built by `cmake -DZK_BUILD_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++` (target
// dxf_writer_fuzz), then:  ./dxf_writer_fuzz -max_len=8192 ../fuzz/corpus/dxf_writer

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "exchange/dxf_reader.h"
#include "exchange/dxf_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zk::DxfOptions in;
  in.text = true;
  in.dimensionScaling = true;
  const zk::ImportResult first = zk::ReadDxf(std::string_view(reinterpret_cast<const char*>(data), size), in);
  std::vector<zk::DxfElement> list;
  for (const zk::ImportedElement& e : first.elements) list.push_back({e.el, e.textRotation});
  zk::DxfWriteCount count;
  const std::string text = zk::DxfText(list, {}, &count);
  const zk::ImportResult again = zk::ReadDxf(text, in);
  // Rounding to nine decimals may make a tiny line zero-length; nothing else
  // is lost, and nothing is invented.
  if (again.elements.size() > static_cast<size_t>(count.entities)) std::abort();
  if (again.report.unexpectedEnd) std::abort();
  for (const zk::ImportedElement& e : again.elements)
    for (double v : e.el.x)
      if (!std::isfinite(v)) std::abort();
  return 0;
}
