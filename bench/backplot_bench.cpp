// The backplot on a long toolpath file made here: reading the records,
// replaying them to the analysis, and replaying while drawing every move
// onto a 1600 x 1000 picture, as `zelkora-cli backplot --png` does; and
// Modify/Arrange splitting it into operations and writing it back.
//   build/bench/backplot_bench

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "base/message_table.h"
#include "base/recording_host.h"
#include "exchange/backplot.h"
#include "exchange/backplot_draw.h"
#include "store/element_store.h"
#include "toolpath/operation_list.h"
#include "view/raster_canvas.h"
#include "view/view.h"

namespace {

// `operations` operations of 100 moves each: a header, the tool record, then
// lines and arcs round a small square, as the profile writer lays them out.
std::string Job(int operations) {
  std::string s;
  for (int op = 0; op < operations; ++op) {
    const double x0 = (op % 100) * 12.0, y0 = (op / 100) * 12.0;
    const std::string start = std::to_string(x0) + " " + std::to_string(y0);
    s += "10\r\n1 -1 0 " + std::to_string(op % 5 + 1) + " 1 0 4 0 2 0 " + start + " 0 0 0 0 0 2\r\n";
    s += "11\r\n41 .25 0 0 3 0\r\n";
    for (int k = 0; k < 50; ++k) {
      const double a = k * 2 * M_PI / 50, b = (k + 1) * 2 * M_PI / 50;
      s += "1\r\n0 " + std::to_string(x0 + 5 + 5 * std::cos(a)) + " " + std::to_string(y0 + 5 + 5 * std::sin(a)) +
           " 0 2\r\n";
      s += "3\r\n0 0 " + std::to_string(x0 + 5 + 5 * std::cos(b)) + " " + std::to_string(y0 + 5 + 5 * std::sin(b)) +
           " " + std::to_string(x0 + 5) + " " + std::to_string(y0 + 5) + " 0 2\r\n";
    }
    s += "12\r\n1 -1 0 1 1 0 4 0 2 0 " + start + " 0 0 0 0 0 2 5.165\r\n";
  }
  return s;
}

const std::string& BigJob() {
  static const std::string text = Job(1000);  // 100,000 moves
  return text;
}

void BM_ReadRecords(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(zk::ReadToolpathRecords(BigJob()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * BigJob().size()));
}
BENCHMARK(BM_ReadRecords)->Unit(benchmark::kMillisecond);

void BM_ReplayToAnalysis(benchmark::State& state) {
  const zk::ToolpathReadResult read = zk::ReadToolpathRecords(BigJob());
  zk::MessageTable texts;
  for (auto _ : state) {
    zk::RecordingHost host;
    zk::Backplot plot(read, "job.pst", {}, host, texts);
    zk::RunBackplotToEnd(plot, [](const zk::BackplotMove&) {});
    benchmark::DoNotOptimize(plot.analysis());
  }
}
BENCHMARK(BM_ReplayToAnalysis)->Unit(benchmark::kMillisecond);

void BM_ReplayDrawn(benchmark::State& state) {
  const zk::ToolpathReadResult read = zk::ReadToolpathRecords(BigJob());
  zk::MessageTable texts;
  zk::RecordingHost host;
  zk::ElementStore store(host, texts);
  zk::RasterCanvas canvas(1600, 1000);
  zk::Display display(store, host, texts);
  display.bind(zk::kMainWindow, &canvas);
  display.view.toolpathDisplayed = true;
  zk::Extents box;
  box.xMin = -1, box.xMax = 1200, box.yMin = -1, box.yMax = 130;
  zk::FitView(display.view, display.settings, {zk::kMainWindow, box, true, {1600, 1000}}, nullptr, nullptr);
  for (auto _ : state) {
    zk::Backplot plot(read, "job.pst", {}, host, texts);
    zk::RunBackplotToEnd(plot, [&](const zk::BackplotMove& m) { zk::DrawBackplotMove(display.renderer, m); });
    benchmark::DoNotOptimize(canvas.pixel(800, 500));
  }
}
BENCHMARK(BM_ReplayDrawn)->Unit(benchmark::kMillisecond);

// Modify/Arrange on the same file: split into its operations and written
// back, beside the reading above.
void BM_ArrangeSplitAndWrite(benchmark::State& state) {
  for (auto _ : state) {
    const zk::SplitResult split = zk::SplitToolpath(BigJob());
    benchmark::DoNotOptimize(zk::WriteArrangedToolpath(*split.toolpath));
  }
}
BENCHMARK(BM_ArrangeSplitAndWrite)->Unit(benchmark::kMillisecond);

}  // namespace
