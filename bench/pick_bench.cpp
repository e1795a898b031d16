// A click in a large drawing: PickPoint over 65,000 elements, where nothing
// snaps and every slot is examined by both passes of the element pick.

#include <benchmark/benchmark.h>

#include <cmath>

#include "commands/pick.h"
#include "base/message_table.h"
#include "base/recording_host.h"
#include "store/element_store.h"

namespace {

struct BigDrawing {
  zk::RecordingHost host;
  zk::MessageTable texts;
  zk::ElementStore store{host, texts};
  zk::PickView view;

  explicit BigDrawing(int elements) {
    // A 260 x 250 grid of cells, each holding a short line, an arc that runs
    // past 360 degrees (so the second pass has work) or a point.
    for (int i = 0; i < elements; ++i) {
      const double x = (i % 260) * 10.0, y = (i / 260) * 10.0;
      store.el = {};
      switch (i % 3) {
        case 0:
          store.el.type = zk::et::Line;
          store.el.x = {0, x, y, 0, x + 6, y + 3, 0};
          break;
        case 1:
          store.el.type = zk::et::Arc;
          store.el.x = {0, x + 5, y + 5, 0, 3, 300, 400};
          break;
        default:
          store.el.type = zk::et::Point;
          store.el.x = {0, x + 2, y + 8, 0, 0, 0, 0};
          break;
      }
      store.append();
    }
    zk::ViewState v;
    v.windows[zk::kMainWindow].now = {4.0f, 0, 0};
    v.windows[zk::kMainWindow].aperture = 2.0f;
    view = zk::PickView::For(v, zk::DisplaySettings{}, zk::kMainWindow);
  }
};

void BM_ClickOnLargeDrawing(benchmark::State& state) {
  BigDrawing d(static_cast<int>(state.range(0)));
  zk::PickState st;
  zk::PickFilter filter;
  for (auto _ : state) {
    // On the middle of a line far from any point, end or origin.
    st.mouse = {1303.0, 1251.5};
    const bool found = zk::PickPoint(st, d.store, d.view, filter, 0);
    benchmark::DoNotOptimize(found);
    benchmark::DoNotOptimize(st.record);
  }
  state.counters["elements"] = static_cast<double>(d.store.count - 10);
}
BENCHMARK(BM_ClickOnLargeDrawing)->Arg(65000)->Unit(benchmark::kMillisecond);

void BM_ClickCtrlReversed(benchmark::State& state) {
  BigDrawing d(static_cast<int>(state.range(0)));
  zk::PickState st;
  st.reverse = true;
  zk::PickFilter filter;
  for (auto _ : state) {
    st.mouse = {1303.0, 1251.5};
    benchmark::DoNotOptimize(zk::PickPoint(st, d.store, d.view, filter, 0));
  }
}
BENCHMARK(BM_ClickCtrlReversed)->Arg(65000)->Unit(benchmark::kMillisecond);

}  // namespace
