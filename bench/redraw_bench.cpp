// Full redraw of a large drawing into a window of 1600 x 1000 pixels:
// 65,000 lines and arcs. BM_FullRedraw<RasterCanvas> is the core's own
// buffer, as the command-line tool renders; BM_FullRedraw<ImageCanvas> is
// the desktop window's image (built when the Qt program is), which should
// cost no more than 1.3 times the raster canvas.
//   build/bench/redraw_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only

#include <benchmark/benchmark.h>

#include <random>

#include "base/message_table.h"
#include "base/recording_host.h"
#include "store/element_store.h"
#include "view/raster_canvas.h"
#include "view/view.h"
#ifdef ZK_BENCH_IMAGE_CANVAS
#include "image_canvas.h"
#endif

namespace {

using namespace zk;

template <class Surface>
struct Scene {
  RecordingHost host;
  MessageTable texts;
  ElementStore store{host, texts};
  Surface canvas{1600, 1000};
  Display display{store, host, texts};

  explicit Scene(int elements) {
    // A sheet of 1000 x 625 units: short outline pieces with every third
    // element an arc, in a few colours, some of them chained.
    std::mt19937 rng(12345);
    std::uniform_real_distribution<double> px(0, 1000), py(0, 625), len(0.5, 25), ang(0, 360), rad(0.3, 12);
    std::uniform_int_distribution<int> colour(1, 14);
    for (int i = 0; i < elements; ++i) {
      store.el = {};
      store.el.colour = static_cast<int16_t>(colour(rng));
      store.el.link = static_cast<int16_t>(i % 10 == 0 ? 1 + i % 50 : 0);
      const double x = px(rng), y = py(rng);
      if (i % 3 == 2) {
        double a0 = ang(rng), a1 = i % 9 == 8 ? a0 + 360 : a0 + ang(rng);
        NormaliseArc(a0, a1);
        store.el.type = et::Arc;
        store.el.x = {0, x, y, 0, rad(rng), a0, a1};
      } else {
        const double a = ang(rng) * 3.14159265358979 / 180, l = len(rng);
        store.el.type = et::Line;
        store.el.x = {0, x, y, 0, x + l * std::cos(a), y + l * std::sin(a), 0};
      }
      store.append();
      store.countElement(store.el.type, +1);
    }
    display.bind(kMainWindow, &canvas);
    display.view.axesVisible = false;
    display.commands.zoomFit();
  }
};

template <class Surface>
void BM_FullRedraw(benchmark::State& state) {
  Scene<Surface> scene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    scene.canvas.clear(scene.display.palette.special.background);
    scene.display.renderer.fullRedraw();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FullRedraw<RasterCanvas>)->Arg(65000)->Unit(benchmark::kMillisecond);
#ifdef ZK_BENCH_IMAGE_CANVAS
BENCHMARK(BM_FullRedraw<zkapp::ImageCanvas>)->Arg(65000)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
