// libFuzzer target for the backplot: any bytes replay to the end, stepping
// through every mode, without a crash; the analysis is always given; the
// conversion makes only lines and arcs.
//
// Built by `cmake -DZK_BUILD_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++` (target
// backplot_fuzz), then:  ./backplot_fuzz -max_len=4096 corpus/toolpath_reader

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/message_table.h"
#include "base/recording_host.h"
#include "exchange/backplot.h"
#include "exchange/backplot_convert.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  static const zk::MessageTable texts;
  zk::RecordingHost host;
  zk::BackplotOptions options;
  options.roundFields = size % 2 == 1;
  options.hiddenOffsets = {2};
  zk::Backplot plot(zk::ReadToolpathRecords(text), "fuzz.pst", options, host, texts);
  // Step through the modes as a user might: a step, automatic, the next operation, then to the end.
  const zk::BackplotKey keys[] = {zk::BackplotKey::Step, zk::BackplotKey::Automatic, zk::BackplotKey::NextOperation,
                                  zk::BackplotKey::PlotToEnd};
  size_t turn = 0;
  while (!plot.finished()) {
    if (!plot.ready()) plot.press(keys[turn++ % 4]);
    plot.next();
  }
  if (plot.analysis().empty()) std::abort();
  const zk::ImportResult r = zk::ConvertToolpathToElements(text);
  for (const zk::ImportedElement& e : r.elements)
    if (e.el.type != zk::et::Line && e.el.type != zk::et::Arc) std::abort();
  return 0;
}
