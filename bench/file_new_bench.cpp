// File New on a drawing of 65,000 elements, as the user waits for it: the two
// questions answered, the store cleared, the empty window redrawn and fitted
// (1600 x 1000). Beside it the store's clear alone after such a drawing, and
// building a fresh store instead, which is what a clear used to cost.
//   build/bench/file_new_bench

#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench_drawing.h"
#include "program/application.h"
#include "view/raster_canvas.h"

namespace zk {
namespace {

constexpr int kElements = 65000;

using bench::CanvasHost;

void Fill(ElementStore& store) { bench::FillRandomDrawing(store, kElements, 20); }

void BM_FileNewOnLargeDrawing(benchmark::State& st) {
  const auto dir = std::filesystem::temp_directory_path() / "zk-file-new-bench";
  std::filesystem::create_directories(dir);
  Environment env;
  env.zelkoraHome = dir.string();
  env.executableFolder = dir.string();
  env.currentFolder = dir.string();
  env.machineIni = (dir / "none.ini").string();
  CanvasHost host;
  Application app(host, env);
  app.startUp();
  for (auto _ : st) {
    st.PauseTiming();
    Fill(app.store);
    host.queueAnswer(mb::AnsNo);  // Save Changes: no
    host.queueAnswer(mb::AnsOk);  // Delete all Geometry: OK
    host.messages.clear();
    host.statuses.clear();
    host.transcript.clear();
    st.ResumeTiming();
    if (!app.fileNew()) st.SkipWithError("File New was refused");
    benchmark::DoNotOptimize(app.store.count);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FileNewOnLargeDrawing)->Unit(benchmark::kMillisecond);

void BM_StoreClearAfterLargeDrawing(benchmark::State& st) {
  RecordingHost host;
  MessageTable texts;
  ElementStore store(host, texts);
  for (auto _ : st) {
    st.PauseTiming();
    Fill(store);
    st.ResumeTiming();
    store.clear();
    benchmark::DoNotOptimize(store.count);
  }
}
BENCHMARK(BM_StoreClearAfterLargeDrawing)->Unit(benchmark::kMicrosecond);

void BM_FreshStore(benchmark::State& st) {
  RecordingHost host;
  MessageTable texts;
  for (auto _ : st) {
    ElementStore store(host, texts);
    benchmark::DoNotOptimize(store.count);
  }
}
BENCHMARK(BM_FreshStore)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zk
