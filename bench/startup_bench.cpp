// Start-up with a 65,000-element drawing on the command line: settings, store,
// reading the file and the first fitted redraw into a 1600 x 1000 picture
// (target: under one second).
//   build/bench/startup_bench

#include <benchmark/benchmark.h>

#include <filesystem>

#include "files/geometry_file.h"
#include "program/application.h"
#include "bench_drawing.h"
#include "view/raster_canvas.h"

namespace zk {
namespace {

using bench::CanvasHost;

std::string MakeDrawing(const std::filesystem::path& dir) {
  RecordingHost host;
  MessageTable texts;
  ElementStore store(host, texts);
  bench::FillRandomDrawing(store, 65000);
  const std::string path = (dir / "big.geo").string();
  DrawingState state;
  GeometryFileFlags flags;
  GeometryWriteOptions opts;
  opts.quiet = true;
  WriteGeometryFile(store, state, flags, path, opts);
  return path;
}

void BM_StartUpWithLargeDrawing(benchmark::State& st) {
  const auto dir = std::filesystem::temp_directory_path() / "zk-startup-bench";
  std::filesystem::create_directories(dir);
  const std::string path = MakeDrawing(dir);
  Environment env;
  env.zelkoraHome = dir.string();
  env.executableFolder = dir.string();
  env.currentFolder = dir.string();
  env.machineIni = (dir / "none.ini").string();
  for (auto _ : st) {
    CanvasHost host;
    Application app(host, env);
    app.startUp(path);
    benchmark::DoNotOptimize(app.store.count);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartUpWithLargeDrawing)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zk
