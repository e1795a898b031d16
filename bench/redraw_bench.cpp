// Full redraw of a large drawing into a raster window.
//   bench_redraw: 65,000 lines and arcs into 1600 x 1000 pixels.

#include <benchmark/benchmark.h>

#include <random>

#include "base/message_table.h"
#include "base/recording_host.h"
#include "store/element_store.h"
#include "view/raster_canvas.h"
#include "view/view.h"

namespace {

using namespace zk;

struct Scene {
  RecordingHost host;
  MessageTable texts;
  ElementStore store{host, texts};
  RasterCanvas canvas{1600, 1000};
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

void BM_FullRedraw(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    scene.canvas.clear(scene.display.palette.special.background);
    scene.display.renderer.fullRedraw();
    benchmark::DoNotOptimize(scene.canvas.pixels().data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FullRedraw)->Arg(65000)->Unit(benchmark::kMillisecond);

}  // namespace
