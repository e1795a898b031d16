/*
 * Tests the view layer against an 800x600 recording canvas: the ScreenMap between drawing and
 * pixel coordinates, the extents a fit frames, each zoom command's scale, centre, limits and undo,
 * the spin control's steps and presets, and the grid and axes drawing. Most tests run a command
 * through display.commands, then rebuild a ScreenMap from the resulting view with ScreenMap::For
 * and check pixels. A busy store turns every zoom into a no-op returning false.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "base/support.h"
#include "ops/append.h"
#include "view_fixture.h"

namespace zk {
namespace {

using test::ViewFixture;

// Joins the gtest base with ViewFixture, so each TEST_F gets a fresh store, display and canvas.
class View : public ::testing::Test, public ViewFixture {};

// For each mix of rotation, tilt and y direction, a point on the z = 0 plane taken to screen and
// back must return within 1e-9.
TEST(ScreenMapTest, ToDrawingInvertsToScreenOnThePlaneInEveryView) {
  struct Case { double rotDeg, tiltDeg; int ySign; };
  const Case cases[] = {{0, 0, 1}, {0, 0, -1}, {315, 60, 1}, {315, 60, -1}, {30, 20, 1}, {270, 45, -1}};
  for (const Case& c : cases) {
    ViewState v;
    v.windows[0].now = {3.5f, 412, 288};
    v.rotation = QZDEGTORAD(c.rotDeg);
    v.tilt = QZDEGTORAD(c.tiltDeg);
    v.ySign = c.ySign;
    const ScreenMap m = ScreenMap::For(v, 0, DisplaySettings{});
    for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, -4.0}, {-73.25, 19.5}, {0.001, 1000.0}}) {
      const PixelD p = m.toScreenD(x, y, 0);
      const DrawingPoint d = m.toDrawing(p.x, p.y);
      EXPECT_NEAR(d.x, x, 1e-9) << c.rotDeg << "/" << c.tiltDeg << " s" << c.ySign;
      EXPECT_NEAR(d.y, y, 1e-9) << c.rotDeg << "/" << c.tiltDeg << " s" << c.ySign;
    }
  }
}

// Screen x adds x times the scale to originX, but screen y subtracts: with scale 2 and origin
// (100, 50), a rotated y of 1 lands at pixel y 48.
TEST(ScreenMapTest, IsoProjectionMatchesTheSupportRoutine) {
  ViewState v;
  v.windows[0].now = {2, 100, 50};
  v.rotation = QZDEGTORAD(315);
  v.tilt = QZDEGTORAD(60);
  const ScreenMap m = ScreenMap::For(v, 0, DisplaySettings{});
  double x = 3, y = 7, z = 2;
  const PixelD p = m.toScreenD(x, y, z);
  // QZDOROTATE rewrites x, y and z in place, which is why they are mutable copies.
  QZDOROTATE(x, y, z, v.rotation, v.tilt);
  EXPECT_NEAR(p.x, 100 + x * 2, 1e-12);
  EXPECT_NEAR(p.y, 50 - y * 2, 1e-12);
}

// At a tilt of 90 degrees the cosine is nearly zero; the map leaves y unstretched, so with scale 1
// and origin 0, pixel y -40 becomes drawing y 40 by the sign change alone.
TEST(ScreenMapTest, EdgeOnTiltSkipsTheStretchAndStaysFinite) {
  ViewState v;
  v.windows[0].now = {1, 0, 0};
  v.tilt = QZDEGTORAD(90);  // ZX view
  const ScreenMap m = ScreenMap::For(v, 0, DisplaySettings{});
  const DrawingPoint d = m.toDrawing(25, -40);
  EXPECT_NEAR(d.x, 25, 1e-9);
  EXPECT_NEAR(d.y, 40, 1e-9);  // taken as it stands, not divided by cos 90
}

TEST(ScreenMapTest, WindowThreeMirrorsXOnInput) {
  ViewState v;
  v.windows[3].now = {1, 0, 0};
  const ScreenMap m = ScreenMap::For(v, 3, DisplaySettings{});
  EXPECT_NEAR(m.toDrawing(12, 0).x, -12, 1e-12);
}

// The cases show ties going to the even integer (2.5 to 2, 3.5 to 4, -2.5 to -2), clamping to plus
// or minus 32767 and NaN becoming 32767; wide turns the clamp off.
TEST(ScreenMapTest, PixelValuesClampToSixteenBitsUnlessWide) {
  struct Case { double v; bool wide; int32_t want; };
  for (const Case c : {Case{40000, false, 32767}, Case{-1e12, false, -32767}, Case{40000, true, 40000},
                       Case{2.5, false, 2}, Case{3.5, false, 4}, Case{-2.5, false, -2},
                       Case{std::nan(""), false, 32767}}) {
    EXPECT_EQ(PixelToInt(c.v, c.wide), c.want) << c.v;
  }
  ViewState v;
  v.windows[0].now = {1000, 0, 0};
  DisplaySettings big;
  big.bigScreen = true;
  // Scale 1000 times x 100 is 100000 pixels: clamped normally, kept with bigScreen.
  EXPECT_EQ(ScreenMap::For(v, 0, DisplaySettings{}).toScreen(100, 0, 0).x, 32767);
  EXPECT_EQ(ScreenMap::For(v, 0, big).toScreen(100, 0, 0).x, 100000);
}

TEST(ScreenMapTest, CoordinateTextSnapsToThePositiveGrid) {
  MessageTable texts;
  // With grid 5, 12.4 snaps to 10 and -7.6 to -10; grid 0 leaves values unsnapped.
  EXPECT_EQ(CoordinateText({12.4, -7.6}, 5, texts), "X 10.0000  Y -10.0000");
  EXPECT_EQ(CoordinateText({1.25, 2}, 0, texts), "X 1.2500  Y 2.0000");
  // The long value keeps only two decimals, cut rather than rounded.
  EXPECT_EQ(CoordinateText({-1234.56789, 0}, 0, texts), "X -1234.56  Y 0.0000");
}

TEST_F(View, FitOfAnEmptyDrawingFramesTheDefaultBoxOfTheScaleSetting) {
  ASSERT_TRUE(display.commands.zoomFit());
  // Scale 2: a box of w/2 by h/2 units about the origin, scaled by 0.95.
  EXPECT_FLOAT_EQ(main().now.scale, 1.9f);
  // An origin of (400, 300) puts the drawing origin at the window's middle.
  EXPECT_NEAR(main().now.originX, 400, 1e-3);
  EXPECT_NEAR(main().now.originY, 300, 1e-3);
  EXPECT_NEAR(main().aperture, 8 / 1.9, 1e-5);
  EXPECT_TRUE(host.messages.empty());
}

// A single point has zero-size extents, so the fit clamps to the maximum scale of 95400, posts one
// message and puts the point at the window's middle pixel.
TEST_F(View, SinglePointClampsToTheMaximumScaleWithAMessage) {
  addPoint(5, 5);
  display.commands.zoomFit();
  EXPECT_FLOAT_EQ(main().now.scale, 95400.0f);
  EXPECT_EQ(messagesWith("Zoom is at Maximum"), 1);
  const Pixel p = ScreenMap::For(display.view, 0, display.settings).toScreen(5, 5, 0);
  EXPECT_EQ(p, (Pixel{400, 300}));

  // The thumbnail picture is neither limited nor reported.
  FitView(display.view, display.settings, {kThumbnailWindow, display.commands.computeExtents(), true, {64, 48}},
          &host, &texts);
  // The thumbnail's 48-pixel height over a 0.00001 box gives a scale far above 95400, with no
  // clamp and no second message.
  EXPECT_FLOAT_EQ(display.view.windows[kThumbnailWindow].now.scale, 48 / 0.00001f * 0.95f);
  EXPECT_EQ(messagesWith("Zoom is at Maximum"), 1);
}

TEST_F(View, FitCentresTheDrawingInEveryViewAndYDirection) {
  addLine(-20, 5, 60, 45);
  addArc(100, 0, 10, 0, 360);
  for (int ySign : {1, -1}) {
    for (bool iso : {false, true}) {
      display.view.ySign = ySign;
      iso ? display.commands.viewISO() : display.commands.viewXY();
      // Extents are recomputed after each view change, since the rotation changes the projected
      // box.
      const Extents box = display.commands.computeExtents();
      const ScreenMap m = ScreenMap::For(display.view, 0, display.settings);
      // The box corners land inside the window and the box centre in its middle.
      const double cx = (box.xMin + box.xMax) / 2, cy = (box.yMin + box.yMax) / 2;
      EXPECT_NEAR(m.originX + cx * m.scale, 400, 1e-6) << ySign << iso;
      // y subtracts cy times ySign because the screen's y direction flips with ySign.
      EXPECT_NEAR(m.originY - cy * ySign * m.scale, 300, 1e-6) << ySign << iso;
      // The line's start and the arc's rightmost point at x = 110 are the extreme corners.
      const PixelD a = m.toScreenD(-20, 5, 0), b = m.toScreenD(110, 0, 0);
      for (const PixelD& p : {a, b}) {
        EXPECT_GE(p.x, 0);
        EXPECT_LE(p.x, 800);
        EXPECT_GE(p.y, 0);
        EXPECT_LE(p.y, 600);
      }
    }
  }
}

TEST_F(View, ExtentsTakeArcAxisCrossingsAndSkipHiddenLayers) {
  // The arc runs from 350 through 0 and 90 to 100, so xMax comes from the 0-degree crossing, yMax
  // from 90, xMin from the end at 100 and yMin from the start at 350.
  addArc(0, 0, 1, 350, 100);  // crosses 0 and 90 degrees
  addLine(500, 500, 600, 600, 4);
  // Were layer 4 counted, xMax would be 600.
  store.layerVisible[4] = false;
  const Extents e = display.commands.computeExtents();
  EXPECT_NEAR(e.xMax, 1, 1e-12);
  EXPECT_NEAR(e.yMax, 1, 1e-12);
  EXPECT_NEAR(e.xMin, std::cos(QZDEGTORAD(100)), 1e-12);
  EXPECT_NEAR(e.yMin, std::sin(QZDEGTORAD(350)), 1e-12);
}

// A dimension is framed by the two points it measures, (x1, x2) and
// (x3, x4); its offset and kind are not points.
TEST_F(View, ExtentsTakeBothPointsADimensionMeasures) {
  WorkElem d;
  d.type = et::Dimension;
  d.x = {0, 0, 0, 10, 5, 3, 0};
  d.colour = 7;
  AppendWorkElem(store, d);
  const Extents e = display.commands.computeExtents();
  EXPECT_EQ(e.xMin, 0);
  EXPECT_EQ(e.yMin, 0);
  EXPECT_EQ(e.xMax, 10);
  EXPECT_EQ(e.yMax, 5);
}

// What a fit frames must be what the redraw then draws: every segment inside
// the window, and the drawing filling it up to the fit's margin. A plate with
// rounded corners shows it, since in a rotated view the far side of a corner
// arc lies between its axis crossings; arcs of negative radius run clockwise.
TEST_F(View, FitFramesEverythingTheRedrawDrawsInEveryView) {
  // Four 90-degree corner arcs of radius 10 round a 100 by 60 plate whose straight sides follow.
  for (const auto& [cx, cy, a0, a1] : {std::array<double, 4>{90, 10, 270, 360}, {90, 50, 0, 90},
                                       {10, 50, 90, 180}, {10, 10, 180, 270}})
    addArc(cx, cy, 10, a0, a1);
  addLine(10, 0, 90, 0);
  addLine(100, 10, 100, 50);
  addLine(90, 60, 10, 60);
  addLine(0, 50, 0, 10);
  // Centre (0, 150), radius -12, from 135 to 45 degrees.
  add(et::Arc, {0, 150, 30, 0, -12, 135, 45});  // clockwise over the top
  // With the axes hidden, only drawing geometry reaches the recorded extremes.
  display.view.axesVisible = false;
  struct Case { double rotDeg, tiltDeg; int ySign; };
  for (const Case c : {Case{0, 0, 1}, {0, 0, -1}, {315, 60, 1}, {315, 60, -1}, {30, 20, 1}, {200, 75, -1},
                       {45, 0, 1}}) {
    display.view.ySign = c.ySign;
    canvas.reset();
    // applyRotation sets the angles and redraws into the just-cleared canvas; only Line and
    // Polyline points are measured.
    display.commands.applyRotation(QZDEGTORAD(c.rotDeg), QZDEGTORAD(c.tiltDeg));
    double xMin = 1e9, xMax = -1e9, yMin = 1e9, yMax = -1e9;
    for (const RecordingCanvas::Call& call : canvas.calls) {
      if (call.kind != RecordingCanvas::Kind::Line && call.kind != RecordingCanvas::Kind::Polyline) continue;
      for (const Pixel& p : call.pts) {
        xMin = std::min<double>(xMin, p.x), xMax = std::max<double>(xMax, p.x);
        yMin = std::min<double>(yMin, p.y), yMax = std::max<double>(yMax, p.y);
      }
    }
    const std::string at = std::to_string(c.rotDeg) + "/" + std::to_string(c.tiltDeg) + " s" +
                           std::to_string(c.ySign);
    EXPECT_GE(xMin, 0) << at;
    EXPECT_LE(xMax, 800) << at;
    EXPECT_GE(yMin, 0) << at;
    EXPECT_LE(yMax, 600) << at;
    // The 5% margin, split evenly, on the side that limits the scale.
    const double fillX = (xMax - xMin) / 800, fillY = (yMax - yMin) / 600;
    EXPECT_NEAR(std::max(fillX, fillY), 0.95, 0.005) << at;
    // xMin + xMax near 800 means the drawing is centred; 3 pixels allows for rounding to whole
    // pixels.
    EXPECT_NEAR(xMin + xMax, 800, 3) << at;
    EXPECT_NEAR(yMin + yMax, 600, 3) << at;
  }
}

TEST_F(View, TextOnlyDrawingFitsTwiceWithTheRegenPrompt) {
  // A text's extents depend on the scale, so the fit runs twice: the status first shows the regen
  // prompt, then is cleared.
  add(et::Text, {0, 10, 20, 0, 0, 0, 2.5}, 7, 0, 0, 0, "NOTE");
  display.commands.zoomFit();
  const std::vector<std::string> want{"Change in display units Requires Regen", ""};
  EXPECT_EQ(host.statuses, want);
  EXPECT_TRUE(display.view.extents.dependsOnScale);
  const Extents e = display.commands.computeExtents();
  EXPECT_GT(e.xMax, 10);  // the text's width counts
}

TEST_F(View, HalfThenDoubleLeavesTheScaleSlightlyBelowWhereItWas) {
  setView(10, 400, 300);
  // The shown window is centred on the drawing origin, which the zooms keep at pixel (400, 300).
  display.view.shown = {20, -20, 15, -15};
  display.commands.zoomHalf();
  // Half multiplies by 0.7071, turning 10 into 7.071; Double then multiplies by about 1.412,
  // giving 9.984, which is why 10 is not restored.
  EXPECT_FLOAT_EQ(main().now.scale, 7.071f);
  display.commands.zoomDouble();
  EXPECT_NEAR(main().now.scale / 10.0, 0.9984, 5e-5);
  EXPECT_NE(main().now.scale, 10.0f);
  // The shown window's centre stays in the middle.
  EXPECT_NEAR(main().now.originX, 400, 1e-3);
  EXPECT_NEAR(main().now.originY, 300, 1e-3);
}

TEST_F(View, ZoomLimitsShowTheirMessages) {
  // Doubling 95000 passes the 95400 maximum and halving 0.00012 passes the 0.0001 minimum; each
  // clamps and posts one message with an empty title.
  setView(95000, 400, 300);
  display.commands.zoomDouble();
  EXPECT_FLOAT_EQ(main().now.scale, 95400.0f);
  setView(0.00012f, 400, 300);
  display.commands.zoomHalf();
  EXPECT_FLOAT_EQ(main().now.scale, 0.0001f);
  EXPECT_EQ(messagesWith("Zoom is at Maximum"), 1);
  EXPECT_EQ(messagesWith("Zoom is at Minimum"), 1);
  EXPECT_EQ(host.messages[0].title, "");
}

TEST_F(View, ZoomLastTwiceReturnsAndTurnsAutoFitOff) {
  addLine(0, 0, 10, 10);
  display.commands.zoomFit();
  // zoomLast swaps the current and last transforms, so a second call returns to where the first
  // started.
  const ViewTransform fitted = main().now;
  display.commands.zoomDouble();
  const ViewTransform doubled = main().now;
  // Any manual zoom turns automatic fitting off; zoomFit turns it back on.
  EXPECT_FALSE(display.view.autoFit);
  EXPECT_FALSE(display.view.autoFitEnabled);
  display.commands.zoomLast();
  EXPECT_EQ(main().now.scale, fitted.scale);
  display.commands.zoomLast();
  EXPECT_EQ(main().now.scale, doubled.scale);
  EXPECT_EQ(main().now.originX, doubled.originX);
  display.commands.zoomFit();
  EXPECT_TRUE(display.view.autoFit);  // the user's choice comes back
  EXPECT_TRUE(display.view.autoFitEnabled);
}

// The wheel: whatever lies under the pointer stays under it, in any view.
TEST_F(View, ZoomAboutKeepsTheDrawingUnderThePointerInEveryView) {
  struct Case { double rotDeg, tiltDeg; int ySign; double aspect; };
  // The last case uses a pixel aspect of 1.25, so the mapping is not square.
  for (const Case c : {Case{0, 0, 1, 1}, {0, 0, -1, 1}, {315, 60, 1, 1}, {30, 20, -1, 1}, {0, 0, 1, 1.25}}) {
    display.view.rotation = QZDEGTORAD(c.rotDeg);
    display.view.tilt = QZDEGTORAD(c.tiltDeg);
    display.view.ySign = c.ySign;
    display.settings.aspect = c.aspect;
    for (auto [px, py] : {std::pair{400.0, 300.0}, {17.0, 583.0}, {790.5, 4.25}}) {
      for (double factor : {WheelZoomFactor(1), WheelZoomFactor(-1), WheelZoomFactor(0.25), 3.0}) {
        // Reset each time, so every factor starts from scale 2.5 and origin (123, 456).
        setView(2.5f, 123, 456);
        const DrawingPoint before = ScreenMap::For(display.view, 0, display.settings).toDrawing(px, py);
        ASSERT_TRUE(display.commands.zoomAbout(px, py, factor));
        EXPECT_FLOAT_EQ(main().now.scale, static_cast<float>(2.5f * factor));
        EXPECT_NEAR(main().aperture, 8 / main().now.scale, 1e-6);
        const DrawingPoint after = ScreenMap::For(display.view, 0, display.settings).toDrawing(px, py);
        const std::string at = std::to_string(c.rotDeg) + " s" + std::to_string(c.ySign) + " a" +
                               std::to_string(c.aspect) + " at " + std::to_string(px) + "," + std::to_string(py);
        EXPECT_NEAR(after.x, before.x, 1e-9) << at;
        EXPECT_NEAR(after.y, before.y, 1e-9) << at;
      }
    }
  }
  // Two notches in are one Zoom Double, two out one Zoom Half, near enough.
  EXPECT_NEAR(WheelZoomFactor(2), 1.412, 0.003);
  EXPECT_NEAR(WheelZoomFactor(-2), 0.7071, 0.001);
}

TEST_F(View, WheelStepsStopQuietlyAtTheLimitsAndUndoAsOneZoom) {
  addLine(0, 0, 100, 50);
  display.commands.zoomFit();
  const ViewTransform fitted = main().now;
  // A run of wheel steps saves only the view before the run, so one zoomLast undoes them all.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(display.commands.zoomAbout(100 + i, 200, WheelZoomFactor(1)));
  EXPECT_FALSE(display.view.autoFit);
  // Half keeps the centre the wheel left, not the one the fit framed.
  const ShownWindow& sw = display.view.shown;
  const PixelD mid = ScreenMap::For(display.view, 0, display.settings)
                         .toScreenD((sw.xMin + sw.xMax) / 2, (sw.top + sw.bottom) / 2, 0);
  // The shown window's centre, moved by the wheel, maps to the window's middle.
  EXPECT_NEAR(mid.x, 400, 1e-6);
  EXPECT_NEAR(mid.y, 300, 1e-6);
  ASSERT_TRUE(display.commands.zoomLast());  // back to before the run of steps
  EXPECT_EQ(main().now.scale, fitted.scale);
  EXPECT_EQ(main().now.originX, fitted.originX);

  setView(90000, 400, 300);
  // 90000 times 2 passes kMaxScale, so the scale clamps and true is returned; a repeat changes
  // nothing and returns false.
  EXPECT_TRUE(display.commands.zoomAbout(10, 10, 2));
  EXPECT_FLOAT_EQ(main().now.scale, kMaxScale);
  EXPECT_FALSE(display.commands.zoomAbout(10, 10, 2));  // nothing left to zoom
  setView(0.00011f, 400, 300);
  EXPECT_TRUE(display.commands.zoomAbout(10, 10, 0.5));
  EXPECT_FLOAT_EQ(main().now.scale, kMinScale);
  // A factor of 0 at the minimum leaves nothing to change; the wheel never posts a limit message,
  // and a busy store refuses it.
  EXPECT_FALSE(display.commands.zoomAbout(10, 10, 0));
  EXPECT_TRUE(host.messages.empty());
  store.busy = true;
  EXPECT_FALSE(display.commands.zoomAbout(10, 10, 2));
  store.busy = false;
}

TEST_F(View, EveryZoomIsIgnoredWhileBusy) {
  setView(4, 10, 20);
  store.busy = true;
  EXPECT_FALSE(display.commands.zoomFit());
  EXPECT_FALSE(display.commands.zoomHalf());
  EXPECT_FALSE(display.commands.zoomDouble());
  EXPECT_FALSE(display.commands.zoomLast());
  EXPECT_FALSE(display.commands.zoomSize());
  EXPECT_FALSE(display.commands.zoomWindow(0, 0, 100, 100));
  EXPECT_FALSE(display.commands.screenCentre(5, 5));
  EXPECT_EQ(main().now.scale, 4.0f);
  EXPECT_EQ(main().now.originX, 10);
  // Nothing is redrawn while busy.
  EXPECT_TRUE(canvas.calls.empty());
}

TEST_F(View, ZoomWindowFramesTheRectangleAndRejectsSlivers) {
  // With scale 1 and origin (0, 600), drawing y is 600 minus pixel y.
  setView(1, 0, 600);  // drawing origin at the bottom left
  // A rectangle 1.94 pixels wide is rejected as a sliver.
  EXPECT_FALSE(display.commands.zoomWindow(100, 100, 101.94, 300));
  ASSERT_TRUE(display.commands.zoomWindow(100, 500, 300, 400));  // x 100..300, y 100..200
  const ScreenMap m = ScreenMap::For(display.view, 0, display.settings);
  // The width limits the scale: 200 units give 3.8, while the 100-unit height would allow 5.7.
  EXPECT_FLOAT_EQ(main().now.scale, 3.8f);  // 800 / 200 * 0.95
  const PixelD c = m.toScreenD(200, 150, 0);
  EXPECT_NEAR(c.x, 400, 1e-3);
  EXPECT_NEAR(c.y, 300, 1e-3);
  // The transform before the zoom is kept for zoomLast.
  EXPECT_EQ(main().last.scale, 1.0f);
}

TEST_F(View, ZoomSizeShowsTheModifiersWidthAndKeepsTheMiddle) {
  setView(1, 0, 600);
  const DrawingPoint mid = ScreenMap::For(display.view, 0, display.settings).toDrawing(400, 300);
  display.commands.zoomSize();
  // The scale fits 205 drawing units across the 800-pixel width, while the point at the middle
  // pixel stays put.
  EXPECT_FLOAT_EQ(main().now.scale, 800.0f / 205);
  const DrawingPoint after = ScreenMap::For(display.view, 0, display.settings).toDrawing(400, 300);
  EXPECT_NEAR(after.x, mid.x, 1e-3);
  EXPECT_NEAR(after.y, mid.y, 1e-3);
}

TEST_F(View, ScreenCentreMovesThePickedPixelToTheMiddle) {
  setView(2, 100, 100);
  const DrawingPoint picked = ScreenMap::For(display.view, 0, display.settings).toDrawing(650, 120);
  // The command waits for a pick; the prompt is cleared once the pick arrives.
  display.commands.beginScreenCentre();
  EXPECT_EQ(host.status, "Pick New Screen Centre");
  display.commands.screenCentre(650, 120);
  const PixelD p = ScreenMap::For(display.view, 0, display.settings).toScreenD(picked.x, picked.y, 0);
  EXPECT_NEAR(p.x, 400, 1e-9);
  EXPECT_NEAR(p.y, 300, 1e-9);
  EXPECT_EQ(host.status, "");
  // A following Half keeps that centre.
  display.commands.zoomHalf();
  const PixelD q = ScreenMap::For(display.view, 0, display.settings).toScreenD(picked.x, picked.y, 0);
  EXPECT_NEAR(q.x, 400, 1e-3);
  EXPECT_NEAR(q.y, 300, 1e-3);
}

TEST_F(View, PanIsFoldedIntoTheNextZoom) {
  setView(2, 400, 300);
  display.view.shown = {100, -100, 75, -75};
  // The pan is held in pendingPanX and pendingPanY until the next zoom folds it into the centre,
  // then reset to kNoPan.
  display.commands.pan(40, -20);
  const DrawingPoint centre = ScreenMap::For(display.view, 0, display.settings).toDrawing(400, 300);
  display.commands.zoomDouble();
  const PixelD p = ScreenMap::For(display.view, 0, display.settings).toScreenD(centre.x, centre.y, 0);
  EXPECT_NEAR(p.x, 400, 1e-3);
  EXPECT_NEAR(p.y, 300, 1e-3);
  EXPECT_EQ(display.view.pendingPanX, kNoPan);
}

TEST_F(View, IsoAndXyViewsSetTheAnglesTicksAndDimensionCommands) {
  // ISO sets rotation 315 and tilt 60 and hides the dimension commands; XY sets rotation 0 and
  // shows them.
  display.commands.viewISO();
  EXPECT_NEAR(QZRADTODEG(display.view.rotation), 315, 1e-12);
  EXPECT_NEAR(QZRADTODEG(display.view.tilt), 60, 1e-12);
  EXPECT_TRUE(display.view.viewISOTicked);
  EXPECT_FALSE(display.view.dimensionCommandsShown);
  display.commands.viewXY();
  EXPECT_EQ(display.view.rotation, 0);
  EXPECT_TRUE(display.view.viewXYTicked);
  EXPECT_TRUE(display.view.dimensionCommandsShown);
}

TEST_F(View, SpinControlStepsWrapAndPresetsActAsSetWhenRepeated) {
  SpinControl spin;
  spin.load(display.view);
  // Steps are 5 degrees and wrap within 0 to 359: rotateXPlus from 0 gives 355.
  spin.rotateXPlus();
  EXPECT_EQ(spin.rotationDegrees(), 355);
  spin.rotateXMinus();
  EXPECT_EQ(spin.rotationDegrees(), 0);
  spin.rotateYMinus();
  EXPECT_EQ(spin.tiltDegrees(), 355);
  spin.rotateYPlus();
  EXPECT_EQ(spin.tiltDegrees(), 0);
  EXPECT_EQ(spin.rotationText(), "0");

  // A preset first loads its angles and returns false; a second call with the angles already
  // matching returns true.
  EXPECT_FALSE(spin.setZY());
  EXPECT_EQ(spin.rotationText(), "270");
  EXPECT_EQ(spin.tiltText(), "90");
  EXPECT_TRUE(spin.setZY());
  spin.apply(display.commands);
  // A ZY view matches neither preset tick.
  EXPECT_FALSE(display.view.viewXYTicked);
  EXPECT_FALSE(display.view.viewISOTicked);
  EXPECT_FALSE(display.view.dimensionCommandsShown);

  spin.setISO();
  spin.apply(display.commands);
  EXPECT_TRUE(display.view.viewISOTicked);
  SpinControl again;
  again.load(display.view);
  EXPECT_TRUE(again.setISO());  // the loaded angles are exact
}

TEST_F(View, GridNeedsFivePixelsBetweenDots) {
  display.view.grid = 10;
  // Grid 10 at scale 0.4 spaces dots 4 pixels apart and is hidden; at 0.5 they are 5 apart and
  // shown.
  for (auto [scale, shown] : {std::pair{0.4f, false}, {0.5f, true}}) {
    setView(scale, 3, 597);
    canvas.reset();
    const long dots = DrawGrid(display.renderer, display.view);
    EXPECT_EQ(GridShown(10, scale), shown);
    EXPECT_EQ(dots > 0, shown) << scale;
    if (shown) {
      // Every 5th pixel across 800 x 600, all black and in not-XOR mode.
      EXPECT_EQ(dots, 160L * 120L);
      EXPECT_EQ(canvas.of(RecordingCanvas::Kind::Point).size(), static_cast<size_t>(dots));
      EXPECT_EQ(canvas.calls.back().mode, DrawMode::NotXorPen);
    }
  }
}

TEST_F(View, AxesStopShortOfTheOriginAndTheEdges) {
  // The drawing origin sits at pixel (200, 100).
  setView(1, 200, 100);
  display.settings.axesDotted = true;
  DrawAxes(display.renderer, display.view, display.settings);
  const auto lines = canvas.of(RecordingCanvas::Kind::Line);
  ASSERT_EQ(lines.size(), 4u);
  // Each axis starts 4 pixels from the origin and ends 4 pixels from the window's edge: 796, 4, 4
  // and 596.
  EXPECT_EQ(lines[0]->pts[0], (Pixel{204, 100}));
  EXPECT_EQ(lines[0]->pts[1], (Pixel{796, 100}));
  EXPECT_EQ(lines[1]->pts[1], (Pixel{4, 100}));
  EXPECT_EQ(lines[2]->pts[1], (Pixel{200, 4}));
  EXPECT_EQ(lines[3]->pts[1], (Pixel{200, 596}));
  for (const auto* l : lines) {
    EXPECT_EQ(l->style, PenStyle::DashDot);
    EXPECT_EQ(l->mode, DrawMode::NotXorPen);
  }
}

}  // namespace
}  // namespace zk
