#pragma once
// What the whole-program benchmarks share: a host that draws into a
// 1600 x 1000 picture, and a large random drawing of lines and arcs.

#include <cmath>
#include <random>
#include <string>

#include "base/recording_host.h"
#include "base/support.h"
#include "store/element_store.h"
#include "view/raster_canvas.h"
#include "view/view_state.h"

namespace zk::bench {

class CanvasHost : public RecordingHost {
 public:
  RasterCanvas picture{1600, 1000};
  Canvas* canvas(int window) override { return window == kMainWindow ? &picture : nullptr; }
};

// `count` lines and arcs (every third an arc) over a 1000-unit square; with
// `textEvery` > 0 every such element is a text instead.
inline void FillRandomDrawing(ElementStore& store, int count, int textEvery = 0) {
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> c(-500.0, 500.0);
  for (int i = 0; i < count; ++i) {
    store.el = {};
    store.el.colour = static_cast<int16_t>(1 + i % 15);
    if (textEvery > 0 && i % textEvery == 0) {
      store.el.type = et::Text;
      store.el.x = {0, c(rng), c(rng), 0, 0, 0, 2.5};
      store.el.text = "Hole " + std::to_string(i) + " for the punch";
    } else if (i % 3 == 0) {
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
}

}  // namespace zk::bench
