/*
 * Gives each test an element store from StoreFixture and a Display whose main window draws into an
 * 800x600 RecordingCanvas, bound in the constructor before any test runs, so tests can read back
 * every draw call.
 */
#pragma once
// A store with a display whose main window draws into a recording canvas.

#include <gtest/gtest.h>

#include "test_env.h"
#include "view/recording_canvas.h"
#include "view/view.h"

namespace zk::test {

struct ViewFixture : StoreFixture {
  // Declared before display, so the canvas exists when display is built.
  RecordingCanvas canvas{800, 600};
  Display display{store, host, texts};

  ViewFixture() { display.bind(kMainWindow, &canvas); }

  WindowView& main() { return display.view.windows[kMainWindow]; }
  void setView(float scale, double originX, double originY) {
    main().now = {scale, originX, originY};
    // The aperture stays 8 pixels wide in drawing units: a scale of 2 gives 4.
    main().aperture = static_cast<float>(8 / scale);
  }
  // Appends any element through the working element.
  void add(int type, std::array<double, 7> x, int colour = 7, int layer = 0, int link = 0, double value = 0,
           const std::string& text = "") {
    // Clearing the working element first stops fields from an earlier add from carrying over.
    store.el = {};
    store.el.type = static_cast<int16_t>(type);
    store.el.x = x;
    store.el.colour = static_cast<int16_t>(colour);
    store.el.layer = static_cast<int16_t>(layer);
    store.el.link = static_cast<int16_t>(link);
    store.el.value = value;
    store.el.text = text;
    store.append();
    // Only points, lines and arcs update the element counts.
    if (type == et::Point || type == et::Line || type == et::Arc) store.countElement(type, +1);
  }
  int messagesWith(const std::string& text) const {
    int n = 0;
    for (const auto& m : host.messages) n += m.text == text;
    return n;
  }
};

}  // namespace zk::test
