// The drawing window's mouse: picks through the stages, escape, the pop-up
// menu, the bounce guard, window selection, pan and the candidate choice.

#include <gtest/gtest.h>

#include "edit_fixture.h"

namespace zk {
namespace {

// The fixture draws a line along the x axis and one along the y axis, both from the origin, plus
// an arc. Clicks at (50, 0.5) pick base and clicks at (0.5, 60) pick upright.
class Mouse : public test::EditFixture {
 protected:
  int32_t base = 0, upright = 0, arc = 0;
  void SetUp() override {
    EditFixture::SetUp();
    base = addLine(0, 0, 100, 0);
    upright = addLine(0, 0, 0, 100);
    arc = addArc(50, 50, 20, 0, 90);
  }
  // This is the scale of window 0's current view, which grows when the view zooms in.
  double scale() const { return app->view.windows[0].now.scale; }
};

TEST_F(Mouse, TwoPickCommandWalksItsStagesAndRepeats) {
  ASSERT_TRUE(ctl->activate("mnuPLineLine"));
  click(50, 0.5);
  EXPECT_EQ(ctl->stage(), zk::Stage::LaterPick);
  EXPECT_EQ(ctl->prompt(), "Pick Second Line");
  EXPECT_EQ(ctl->firstSelection(), base);
  EXPECT_EQ(app->renderer.highlighted[0], base);

  const int beeps = host.beeps;
  // Picking the same line twice beeps and leaves the stage as it was.
  click(50, 0.5);  // the same line again
  EXPECT_EQ(host.beeps, beeps + 1);
  EXPECT_EQ(ctl->stage(), zk::Stage::LaterPick);
  // 20 × 0.7071 ≈ 14.14, so the click falls near (64.14, 64.14), on the arc rather than on either
  // line.
  click(50 + 20 * 0.7071, 50 + 20 * 0.7071);  // an arc is no line
  EXPECT_EQ(host.beeps, beeps + 2);

  click(0.5, 60);
  // The construction is not built here: the command repeats from its first pick.
  EXPECT_EQ(ctl->command(), 5106);
  EXPECT_EQ(ctl->stage(), zk::Stage::FirstPick);
  EXPECT_EQ(ctl->prompt(), "Pick First Line");
  EXPECT_EQ(ctl->firstSelection(), 0);
  EXPECT_EQ(ctl->secondSelection(), 0);
}

TEST_F(Mouse, ThirdPickStaysAtStageTwo) {
  ASSERT_TRUE(ctl->activate("mnuCThreePoints"));
  click(10, 10);
  EXPECT_EQ(ctl->prompt(), "Pick Second Point");
  // The second and third picks both happen at LaterPick; only the prompt moves on.
  click(20, 30);
  EXPECT_EQ(ctl->stage(), zk::Stage::LaterPick);
  EXPECT_EQ(ctl->prompt(), "Pick Last Point");
  click(100, 0.5);  // snaps to the end of the base line
  EXPECT_EQ(ctl->stage(), zk::Stage::FirstPick);
}

TEST_F(Mouse, MissedPickBeepsAndKeepsTheStage) {
  ASSERT_TRUE(ctl->activate("mnuLOffset"));
  const int beeps = host.beeps;
  // (300, 300) is far from every fixture element, so the pick misses.
  click(300, 300);
  EXPECT_EQ(host.beeps, beeps + 1);
  EXPECT_EQ(ctl->stage(), zk::Stage::FirstPick);
  // ErrorSound 0 means no beep at all.
  app->settings.errorSound = 0;
  click(300, 300);
  EXPECT_EQ(host.beeps, beeps + 1);
}

TEST_F(Mouse, EscapeClearsCommandSelectionsAndPanel) {
  ASSERT_TRUE(ctl->activate("mnuLPointPoint"));
  typeKey("Esc");
  EXPECT_EQ(ctl->command(), 0);
  EXPECT_EQ(ctl->stage(), zk::Stage::Idle);
  EXPECT_EQ(host.status, "");

  ASSERT_TRUE(ctl->activate("mnuLChamfer"));
  click(50, 0.5);
  ASSERT_EQ(ctl->firstSelection(), base);
  // A double click on the coordinates escapes just as Esc does, and also clears the highlight.
  ctl->coordinatesDoubleClick();
  EXPECT_EQ(ctl->command(), 0);
  EXPECT_EQ(ctl->firstSelection(), 0);
  EXPECT_EQ(app->renderer.highlighted[0], 0);
  EXPECT_EQ(ctl->interruptState(), 2);
}

TEST_F(Mouse, RightButtonOpensThePopupOrEscapes) {
  ASSERT_TRUE(ctl->activate("mnuLPointPoint"));
  // A right click while a command runs opens the pop-up menu, counted in popups, and keeps the
  // command.
  click(10, 10, MouseButton::Right);
  EXPECT_EQ(popups, 1);
  EXPECT_EQ(ctl->command(), 5201);
  ASSERT_TRUE(ctl->activate("mnuPopEscape"));
  EXPECT_EQ(ctl->command(), 0);

  // With noEscMenu set to 1, a right click escapes directly. popups stays at 1 from the first half
  // of the test.
  app->settings.noEscMenu = 1;
  ASSERT_TRUE(ctl->activate("mnuLPointPoint"));
  click(10, 10, MouseButton::Right);
  EXPECT_EQ(popups, 1);
  EXPECT_EQ(ctl->command(), 0);
}

TEST_F(Mouse, ZoomWindowByTwoClicks) {
  const double before = scale();
  ASSERT_TRUE(ctl->activate("mnuZoomZoom", kZoomWindow));
  EXPECT_EQ(ctl->windowMode(), zk::WindowMode::FirstCorner);
  EXPECT_EQ(host.status, "Pick first position for Window ");
  pixelPress(100, 100);
  pixelRelease(100, 100);
  EXPECT_EQ(ctl->windowMode(), zk::WindowMode::SecondCorner);
  EXPECT_EQ(host.status, "Pick second position for Window ");
  // The 200 ms wait is longer than the bounce guard, which by the guard test ignores moves 50 ms
  // after a press but not 101 ms after, so the move is processed.
  wait(200);
  pixelMove(300, 250);
  EXPECT_EQ(ctl->windowMode(), zk::WindowMode::Dragging);
  pixelPress(300, 250);
  pixelRelease(300, 250);
  EXPECT_EQ(ctl->windowMode(), zk::WindowMode::None);
  EXPECT_GT(scale(), before);
  EXPECT_FALSE(app->view.autoFit);
}

TEST_F(Mouse, ZoomWindowByDragKeepsTheCommandAndItsPrompt) {
  ASSERT_TRUE(ctl->activate("mnuLPointPoint"));
  const double before = scale();
  // The select bar's button 3 starts a drag window on top of the running command. Once the zoom is
  // done, the command and its prompt are back.
  ASSERT_TRUE(ctl->activate("barSelect", 3));
  pixelPress(100, 100);
  wait(200);
  pixelMove(200, 180);
  pixelRelease(200, 180);
  EXPECT_EQ(ctl->windowMode(), zk::WindowMode::None);
  EXPECT_GT(scale(), before);
  EXPECT_EQ(ctl->command(), 5201);
  EXPECT_EQ(host.status, "Pick First Point ");
}

TEST_F(Mouse, ThinOrAbandonedWindowsDoNotZoom) {
  const double before = scale();
  ASSERT_TRUE(ctl->activate("mnuZoomZoom", kZoomWindow));
  pixelPress(100, 100);
  wait(200);
  // A window only 1 pixel wide is not taken as a zoom, so the mode keeps waiting for a real second
  // corner.
  pixelMove(101, 300);
  pixelRelease(101, 300);
  EXPECT_EQ(ctl->windowMode(), zk::WindowMode::Dragging);  // 1 pixel wide: still waiting
  EXPECT_EQ(scale(), before);
  pixelMove(300, 300);
  // Releasing with the right button abandons the window, and the scale is left unchanged.
  pixelRelease(300, 300, MouseButton::Right);
  EXPECT_EQ(ctl->windowMode(), zk::WindowMode::None);
  EXPECT_EQ(scale(), before);

  // The right button at the first corner cancels too.
  ASSERT_TRUE(ctl->activate("mnuZoomZoom", kZoomWindow));
  pixelPress(100, 100, MouseButton::Right);
  EXPECT_EQ(ctl->windowMode(), zk::WindowMode::None);
  EXPECT_EQ(popups, 0);
}

TEST_F(Mouse, WaitMouseUpNeedsASecondClick) {
  app->settings.waitMouseUp = true;
  const double before = scale();
  ASSERT_TRUE(ctl->activate("mnuZoomZoom", kZoomWindow));
  pixelPress(100, 100);
  // With waitMouseUp set, the press does not fix the first corner until it is released. Moving
  // before that release leaves the mode unchanged.
  EXPECT_EQ(ctl->windowMode(), zk::WindowMode::SecondCornerAfterRelease);
  wait(200);
  pixelMove(300, 250);
  EXPECT_EQ(ctl->windowMode(), zk::WindowMode::SecondCornerAfterRelease);
  pixelRelease(300, 250);
  EXPECT_EQ(ctl->windowMode(), zk::WindowMode::SecondCorner);
  EXPECT_EQ(scale(), before);
  pixelMove(310, 260);
  // A separate press and release at the second corner then finishes the zoom.
  pixelPress(310, 260);
  pixelRelease(310, 260);
  EXPECT_EQ(ctl->windowMode(), zk::WindowMode::None);
  EXPECT_GT(scale(), before);
}

TEST_F(Mouse, BounceGuardIgnoresMovesRightAfterAPress) {
  // With scriptedClock set, host.clock supplies the time: 50 ms after the press the move is
  // dropped, and 101 ms after it the move updates the coordinates.
  host.scriptedClock = true;
  host.clock = 1000;
  pixelPress(400, 300);  // idle: the press does nothing but start the guard
  host.coordinates.clear();
  host.clock = 1050;
  pixelMove(410, 300);
  EXPECT_EQ(host.coordinates, "");
  host.clock = 1101;
  pixelMove(410, 300);
  EXPECT_NE(host.coordinates, "");

  // A second press inside the guard is still processed.
  ASSERT_TRUE(ctl->activate("mnuLOffset"));
  host.clock = 2000;
  // The guard filters moves only, so this press at clock 2000 still picks base.
  click(50, 0.5);
  EXPECT_EQ(ctl->stage(), zk::Stage::LaterPick);
}

TEST_F(Mouse, MiddleButtonPansAndScreenCentreMoves) {
  const double x0 = app->view.windows[0].now.originX, y0 = app->view.windows[0].now.originY;
  pixelPress(100, 100, MouseButton::Middle);
  EXPECT_EQ(ctl->windowMode(), zk::WindowMode::Pan);
  // Dragging from (100, 100) to (150, 120) moves the origin by exactly (50, 20).
  pixelRelease(150, 120, MouseButton::Middle);
  EXPECT_EQ(ctl->windowMode(), zk::WindowMode::None);
  const double x1 = app->view.windows[0].now.originX, y1 = app->view.windows[0].now.originY;
  EXPECT_DOUBLE_EQ(x1 - x0, 50);
  EXPECT_DOUBLE_EQ(y1 - y0, 20);

  ASSERT_TRUE(ctl->activate("mnuWScreenCentre"));
  EXPECT_EQ(ctl->windowMode(), zk::WindowMode::ScreenCentre);
  // In ScreenCentre mode, one press recentres the view on that pixel and ends the mode.
  pixelPress(500, 400);
  EXPECT_EQ(ctl->windowMode(), zk::WindowMode::None);
  EXPECT_NE(app->view.windows[0].now.originX, x1);
}

TEST_F(Mouse, MiddleButtonShowsItsRubberLine) {
  pixelPress(100, 100, MouseButton::Middle);
  wait(200);
  pixelMove(140, 130);
  // The band runs from the press pixel to the latest move, (100, 100) to (140, 130), and is
  // dropped on release.
  const RubberBand band = ctl->rubberBand();
  EXPECT_EQ(band.mode, zk::WindowMode::Pan);
  EXPECT_DOUBLE_EQ(band.x1, 100);
  EXPECT_DOUBLE_EQ(band.y1, 100);
  EXPECT_DOUBLE_EQ(band.x2, 140);
  EXPECT_DOUBLE_EQ(band.y2, 130);
  pixelRelease(140, 130, MouseButton::Middle);
  EXPECT_EQ(ctl->rubberBand().mode, zk::WindowMode::None);
}

TEST_F(Mouse, AutoFitRefitsForAnElementOutsideTheView) {
  app->view.autoFit = true;
  ASSERT_TRUE(ctl->activate("mnuZoomZoom", kZoomFit));
  const double fitted = scale();
  // Growing the drawing past the fitted view forces a refit at a smaller scale; a line that lies
  // within the view leaves the scale alone.
  addLine(0, 0, 50, 50);  // inside: no refit
  EXPECT_DOUBLE_EQ(scale(), fitted);
  addLine(0, 0, 5000, 0);
  EXPECT_LT(scale(), fitted);
}

TEST_F(Mouse, EscapeRunsTheHooks) {
  int hooks = 0;
  // The hook runs on both ways of escaping, Esc and the coordinates double click, so it is counted
  // twice.
  ctl->addEscapeHook([&] { ++hooks; });
  typeKey("Esc");
  ctl->coordinatesDoubleClick();
  EXPECT_EQ(hooks, 2);
}

TEST_F(Mouse, LongOperationPollsPresses) {
  ctl->setPolling(true);
  ASSERT_TRUE(ctl->activate("mnuLOffset"));
  // While polling, the press is recorded as an interrupt instead of a pick. Continue clears it,
  // and Esc sets the store's abort flag.
  click(50, 0.5);
  EXPECT_EQ(ctl->interruptState(), 1);
  EXPECT_EQ(ctl->stage(), zk::Stage::FirstPick);  // the press did not pick
  ASSERT_TRUE(ctl->activate("mnuPopContinue"));
  EXPECT_EQ(ctl->interruptState(), 0);
  typeKey("Esc");
  EXPECT_EQ(ctl->interruptState(), 2);
  EXPECT_TRUE(app->store.abort);
  ctl->setPolling(false);
}

TEST_F(Mouse, CandidateChoiceKeepsOnlyThePickedSolution) {
  ASSERT_TRUE(ctl->activate("mnuCLineLine"));
  const int32_t count = app->store.count;
  const int lines = app->store.counters.lines;
  // Lines added after beginCandidates become candidates. offerCandidates then asks the user to
  // pick one line of that kind.
  ctl->beginCandidates();
  addLine(200, 200, 300, 200);
  addLine(200, 260, 300, 260);
  ctl->offerCandidates(PickKind::Line);
  EXPECT_EQ(ctl->stage(), zk::Stage::ChooseCandidate);
  EXPECT_EQ(ctl->candidateCount(), 2);
  EXPECT_EQ(ctl->prompt(), "Pick Line Required");

  click(50, 0.5);  // a real line is no candidate
  EXPECT_EQ(ctl->stage(), zk::Stage::ChooseCandidate);
  // Picking the candidate at y = 260 keeps only that one, so the count and the line counter each
  // rise by exactly one.
  click(250, 260.5);
  EXPECT_EQ(ctl->stage(), zk::Stage::FirstPick);
  EXPECT_EQ(ctl->prompt(), "Pick First Line");
  ASSERT_EQ(app->store.count, count + 1);
  EXPECT_EQ(app->store.counters.lines, lines + 1);
  app->store.LoadElem(count + 1);
  // The kept element holds 260, the value of the picked candidate.
  EXPECT_DOUBLE_EQ(app->store.el.x[2], 260);
  EXPECT_LT(app->store.typeAt(2), 0);
  EXPECT_LT(app->store.typeAt(3), 0);
}

TEST_F(Mouse, EscapeDropsCandidatesAndRestoresTheCount) {
  ASSERT_TRUE(ctl->activate("mnuCLineLine"));
  const int32_t count = app->store.count;
  const int lines = app->store.counters.lines;
  ctl->beginCandidates();
  addLine(200, 200, 300, 200);
  ctl->offerCandidates(PickKind::Line);
  // Esc removes every candidate and puts the count and the line counter back to their values
  // before beginCandidates.
  typeKey("Esc");
  EXPECT_EQ(app->store.count, count);
  EXPECT_EQ(app->store.counters.lines, lines);
  EXPECT_EQ(ctl->candidateCount(), 0);
}

TEST_F(Mouse, GeometryErrorRestartsAtTheFirstPick) {
  ASSERT_TRUE(ctl->activate("mnuPLineLine"));
  click(50, 0.5);
  ASSERT_EQ(ctl->stage(), zk::Stage::LaterPick);
  // geometryErrors() returns a callable, and calling it reports the error as the geometry code
  // would.
  ctl->geometryErrors()(GeoError::ParallelLines);
  ASSERT_FALSE(host.messages.empty());
  EXPECT_EQ(host.messages.back().text, "Parallel Lines");
  EXPECT_EQ(host.messages.back().title, "Geometry Error");
  // Only the icon bits are compared, masked out of the message style.
  EXPECT_EQ(host.messages.back().style & mb::IconMask, mb::Question);  // the ErrorSound icon
  EXPECT_EQ(ctl->command(), 5106);
  EXPECT_EQ(ctl->stage(), zk::Stage::FirstPick);
  EXPECT_EQ(ctl->prompt(), "Pick First Line");
  EXPECT_EQ(ctl->firstSelection(), 0);
}

}  // namespace
}  // namespace zk
