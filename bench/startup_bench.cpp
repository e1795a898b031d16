// Start-up with a 65,000-element drawing on the command line: settings, store,
// reading the file and the first fitted redraw into a 1600 x 1000 picture
// (target: under one second).
//   build/bench/startup_bench

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "files/geometry_file.h"
#include "program/application.h"
#include "base/recording_host.h"
#include "view/raster_canvas.h"

namespace zk {
namespace {

class CanvasHost : public RecordingHost {
 public:
  RasterCanvas picture{1600, 1000};
  Canvas* canvas(int window) override { return window == kMainWindow ? &picture : nullptr; }
};

std::string MakeDrawing(const std::filesystem::path& dir) {
  RecordingHost host;
  MessageTable texts;
  ElementStore store(host, texts);
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> c(-500.0, 500.0);
  for (int i = 0; i < 65000; ++i) {
    store.el = {};
    store.el.colour = static_cast<int16_t>(1 + i % 15);
    if (i % 3 == 0) {
      store.el.type = et::Arc;
      double a0 = c(rng), a1 = c(rng);
      NormaliseArc(a0, a1);
      store.el.x = {0, c(rng), c(rng), 0, 1 + std::abs(c(rng)) / 20, a0, a1};
    } else {
      store.el.type = et::Line;
      store.el.x = {0, c(rng), c(rng), 0, c(rng), c(rng), 0};
    }
    store.append();
  }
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
