#pragma once
// An application on a scratch settings folder with a controller and a raster
// drawing window, plus helpers that draw elements and click in drawing units.

#include <gtest/gtest.h>

#include <memory>

#include "commands/controller.h"
#include "ops/append.h"
#include "program/application.h"
#include "test_env.h"
#include "view/raster_canvas.h"

namespace zk::test {

class EditFixture : public ::testing::Test {
 protected:
  TempDir home;
  RecordingHost host;
  RasterCanvas canvas{800, 600};
  std::unique_ptr<Application> app;
  std::unique_ptr<Controller> ctl;
  int popups = 0;

  void SetUp() override {
    Environment env = test::IsolatedEnvironment(home);
    app = std::make_unique<Application>(host, env);
    app->view.canvases[kMainWindow] = &canvas;
    app->startUp();
    // No AutoFit: a zoom per element would move the picks' pixels.
    app->view.autoFit = false;
    ctl = std::make_unique<Controller>(*app);
    host.scriptedClock = true;  // the bounce guard runs on this clock
    host.clock = 0;
    ctl->onPopup = [this](double, double) { ++popups; };
  }

  int32_t addLine(double x1, double y1, double x2, double y2) {
    AppendContext c = ctl->appendContext();
    return AddLine(app->store, c, x1, y1, x2, y2).slot;
  }
  int32_t addArc(double cx, double cy, double r, double a0, double a1) {
    AppendContext c = ctl->appendContext();
    return AddArc(app->store, c, cx, cy, r, a0, a1).slot;
  }
  int32_t addPoint(double x, double y) {
    AppendContext c = ctl->appendContext();
    return AddPoint(app->store, c, x, y).slot;
  }

  static MouseEvent At(MouseEvent::Kind kind, double x, double y, MouseButton b = MouseButton::Left,
                       bool drawing = true) {
    MouseEvent e;
    e.kind = kind;
    e.button = b;
    e.x = x;
    e.y = y;
    e.drawing = drawing;
    return e;
  }
  // A left click at a drawing position.
  void click(double x, double y, MouseButton b = MouseButton::Left) {
    ctl->mouse(At(MouseEvent::Kind::Press, x, y, b));
    ctl->mouse(At(MouseEvent::Kind::Release, x, y, b));
  }
  void pixelPress(double px, double py, MouseButton b = MouseButton::Left) {
    ctl->mouse(At(MouseEvent::Kind::Press, px, py, b, false));
  }
  void pixelRelease(double px, double py, MouseButton b = MouseButton::Left) {
    ctl->mouse(At(MouseEvent::Kind::Release, px, py, b, false));
  }
  void pixelMove(double px, double py) { ctl->mouse(At(MouseEvent::Kind::Move, px, py, MouseButton::None, false)); }
  void typeKey(const std::string& k, bool ctrl = false) {
    KeyEvent e;
    e.key = k;
    e.ctrl = ctrl;
    ctl->key(e);
  }
  // Lets the bounce guard run out.
  void wait(double ms) { host.clock += ms; }
  int liveOfType(int type) const {
    int n = 0;
    for (int32_t s = 11; s <= app->store.count; ++s) n += app->store.typeAt(s) == type;
    return n;
  }
};

}  // namespace zk::test
