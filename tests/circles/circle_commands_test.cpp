// The Circles menu through the controller: picks, the radius dialog, the
// candidates, the choice, automatic trimming, On Corner and the values dialog.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "command_fixture.h"
#include "view/screen_map.h"
#include "commands/command_table.h"

namespace zk {
namespace {

// Tolerance for coordinates and angles that should come out exact.
constexpr double kEps = 1e-9;

// Each test drives the controller with picks, typed values and dialog results, then inspects the
// arcs in the drawing.
class CircleCommands : public test::CommandFixture {};

TEST_F(CircleCommands, TwoPointsOfRadiusFiveOffersTheHalfCircles) {
  addPoint(0, 0);
  addPoint(10, 0);
  ASSERT_TRUE(ctl->activate("mnuCTwoPoints"));
  click(0, 0);
  EXPECT_EQ(ctl->stage(), zk::Stage::LaterPick);
  click(10, 0);
  // Types the radius into the dialog and confirms it.
  ok("5");
  EXPECT_EQ(ctl->stage(), zk::Stage::ChooseCandidate);
  // Both points are 5 from (5, 0), so there is one circle, offered as its upper and lower halves.
  EXPECT_EQ(ctl->candidateCount(), 2);
  EXPECT_EQ(ctl->prompt(), "Pick Arc Required");
  // (5, -5) lies on the lower half, which runs from 180 to 360 degrees.
  click(5, -5);  // the lower half
  EXPECT_EQ(ctl->stage(), zk::Stage::FirstPick);
  EXPECT_EQ(ctl->prompt(), "Pick First Point");
  const auto made = arcs();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_NEAR(made[0].x[1], 5, kEps);
  EXPECT_NEAR(made[0].x[2], 0, kEps);
  EXPECT_NEAR(made[0].x[4], 5, kEps);
  EXPECT_NEAR(made[0].x[5], 180, kEps);
  EXPECT_NEAR(made[0].x[6], 360, kEps);
  EXPECT_EQ(made[0].layer, app->drawing.currentLayer) << "the chosen arc is a real element";
  // The candidates are gone from the counters: one arc counted.
  EXPECT_EQ(app->store.counters.arcs, 1);
}

TEST_F(CircleCommands, TwoPointsOfRadiusThreeIsTooSmall) {
  addPoint(0, 0);
  addPoint(10, 0);
  ctl->activate("mnuCTwoPoints");
  click(0, 0);
  click(10, 0);
  // A radius of 3 is less than half the distance of 10, so no centre exists.
  ok("3");
  EXPECT_TRUE(messageShown("Circles not intersecting"));
  EXPECT_EQ(ctl->stage(), zk::Stage::FirstPick);
  EXPECT_EQ(ctl->prompt(), "Pick First Point");
  EXPECT_EQ(ctl->candidateCount(), 0);
  EXPECT_TRUE(arcs().empty());
}

TEST_F(CircleCommands, TwoPointsOfRadiusZeroIsTheDiameterCircle) {
  addPoint(0, 0);
  addPoint(6, 8);
  ctl->activate("mnuCTwoPoints");
  click(0, 0);
  click(6, 8);
  // Radius 0 makes the circle whose diameter joins the points: the centre is (3, 4) and the radius
  // is half of 10.
  ok("0");
  const auto made = arcs();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_NEAR(made[0].x[1], 3, kEps);
  EXPECT_NEAR(made[0].x[2], 4, kEps);
  EXPECT_NEAR(made[0].x[4], 5, kEps);
  EXPECT_NEAR(Span(made[0]), 360, kEps);
}

TEST_F(CircleCommands, CentrePointMakesAFullCircleAndRefusesZero) {
  addPoint(20, 30);
  ASSERT_TRUE(ctl->activate("mnuCCentrePoint"));
  click(20, 30);
  ok("4");
  auto made = arcs();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_NEAR(made[0].x[1], 20, kEps);
  EXPECT_NEAR(made[0].x[2], 30, kEps);
  EXPECT_NEAR(made[0].x[4], 4, kEps);
  EXPECT_NEAR(Span(made[0]), 360, kEps);
  EXPECT_EQ(ctl->prompt(), "Pick Centre Point");
  click(20, 30);
  // After a circle is made the command waits at the centre pick again; a zero radius there is
  // refused and adds nothing.
  ok("0");
  EXPECT_TRUE(messageShown("Zero Radius not allowed"));
  EXPECT_EQ(arcs().size(), 1u);
}

class LineLine : public CircleCommands {
 protected:
  // Slots of the horizontal and the vertical line.
  int32_t h = 0, v = 0;
  void SetUp() override {
    CircleCommands::SetUp();
    h = addLine(-10, 0, 10, 0);
    v = addLine(0, -10, 0, 10);
  }
  void construct(double r) {
    ASSERT_TRUE(ctl->activate("mnuCLineLine"));
    // The horizontal line is picked at (6, 0) and the vertical one at (0, 6).
    click(6, 0);
    EXPECT_EQ(ctl->prompt(), "Pick Second Line");
    click(0, 6);
    ok(std::to_string(r));
  }
};

TEST_F(LineLine, FourQuarterCandidatesAroundTheCrossing) {
  construct(2);
  ASSERT_EQ(ctl->candidateCount(), 4);
  int quadrants = 0;
  // The test expects the candidates in slots 2 to 5 on the internal layer.
  for (int32_t n = 2; n <= 5; ++n) {
    const WorkElem c = at(n);
    EXPECT_EQ(c.type, et::Arc);
    EXPECT_EQ(c.layer, kInternalLayer);
    EXPECT_NEAR(std::fabs(c.x[1]), 2, kEps);
    EXPECT_NEAR(std::fabs(c.x[2]), 2, kEps);
    EXPECT_NEAR(Span(c), 90, kEps);
    // One bit per quadrant: x > 0 gives 1 and x < 0 gives 2, shifted by 0 above the x axis and by
    // 2 below. The four quadrants give 1, 2, 4 and 8, so 15 means each quadrant appears once.
    quadrants |= (c.x[1] > 0 ? 1 : 2) << (c.x[2] > 0 ? 0 : 2);
  }
  EXPECT_EQ(quadrants, 15);
  // The arc in the first quadrant faces the crossing: it touches both lines.
  click(2 - std::sqrt(2.0), 2 - std::sqrt(2.0));
  const auto made = arcs();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_NEAR(made[0].x[1], 2, kEps);
  EXPECT_NEAR(made[0].x[2], 2, kEps);
  const Point2 a = ArcEnd(made[0], false), b = ArcEnd(made[0], true);
  // Each end of the chosen arc must be a touching point, either (2, 0) or (0, 2).
  EXPECT_NEAR(std::min(std::hypot(a.x - 2, a.y), std::hypot(a.x, a.y - 2)), 0, 1e-9);
  EXPECT_NEAR(std::min(std::hypot(b.x - 2, b.y), std::hypot(b.x, b.y - 2)), 0, 1e-9);
  // No automatic trimming: the lines are untouched.
  EXPECT_NEAR(at(h).x[1], -10, kEps);
  EXPECT_NEAR(at(v).x[5], 10, kEps);
}

TEST_F(LineLine, MajorArcsWithTheToggle) {
  // Toggle 1 is activated and then switched on; with it on, every candidate spans 270 degrees.
  ctl->activate("barToggle", 1);
  ASSERT_TRUE(ctl->toggle(1));
  construct(2);
  ASSERT_EQ(ctl->candidateCount(), 4);
  for (int32_t n = 2; n <= 5; ++n) EXPECT_NEAR(Span(at(n)), 270, kEps);
}

TEST_F(LineLine, AutomaticTrimmingEndsBothLinesAtTheArc) {
  // Toggle 4 turns on automatic trimming.
  ctl->activate("barToggle", 4);
  ASSERT_TRUE(ctl->toggle(4));
  construct(2);
  click(2 - std::sqrt(2.0), 2 - std::sqrt(2.0));
  ASSERT_EQ(arcs().size(), 1u);
  // Each line keeps the part it was picked on and ends where the arc touches it.
  const WorkElem a = at(h), b = at(v);
  const auto ends = [](const WorkElem& e) { return std::make_pair(Point2{e.x[1], e.x[2]}, Point2{e.x[4], e.x[5]}); };
  auto [a1, a2] = ends(a);
  auto [b1, b2] = ends(b);
  const auto has = [](Point2 p, Point2 q, Point2 want) {
    return std::hypot(p.x - want.x, p.y - want.y) < 1e-9 || std::hypot(q.x - want.x, q.y - want.y) < 1e-9;
  };
  // The horizontal line was picked at (6, 0), so it keeps (2, 0) to (10, 0); the vertical line
  // keeps (0, 2) to (0, 10).
  EXPECT_TRUE(has(a1, a2, {2, 0})) << a1.x << "," << a1.y << " " << a2.x << "," << a2.y;
  EXPECT_TRUE(has(a1, a2, {10, 0}));
  EXPECT_TRUE(has(b1, b2, {0, 2}));
  EXPECT_TRUE(has(b1, b2, {0, 10}));
  EXPECT_EQ(ctl->stage(), zk::Stage::FirstPick);
}

// What the window shows after a choice is what a redraw would show: the
// candidates not chosen are gone and the trimmed lines show trimmed.
TEST_F(LineLine, TheScreenAfterAChoiceIsTheDrawing) {
  // The window is drawn first so the canvas holds a complete picture before the command runs.
  app->redraw();
  ctl->activate("barToggle", 4);
  construct(2);
  click(2 - std::sqrt(2.0), 2 - std::sqrt(2.0));
  ASSERT_EQ(arcs().size(), 1u);
  const std::vector<uint32_t> shown(canvas.pixels().begin(), canvas.pixels().end());
  // A fresh redraw after the choice gives the reference picture to compare the window against,
  // pixel by pixel.
  app->redraw();
  const std::vector<uint32_t> drawing(canvas.pixels().begin(), canvas.pixels().end());
  size_t differ = 0;
  for (size_t i = 0; i < shown.size(); ++i) differ += shown[i] != drawing[i];
  EXPECT_EQ(differ, 0u) << "pixels left over from the candidates or the untrimmed lines";
}

TEST_F(LineLine, EscapeTakesTheCandidatesOffTheScreen) {
  app->redraw();
  const std::vector<uint32_t> before(canvas.pixels().begin(), canvas.pixels().end());
  construct(2);
  ASSERT_EQ(ctl->candidateCount(), 4);
  // Escape must leave every pixel as it was before the candidates appeared.
  ctl->key(KeyEvent{"Esc"});
  const std::vector<uint32_t> after(canvas.pixels().begin(), canvas.pixels().end());
  size_t differ = 0;
  for (size_t i = 0; i < before.size(); ++i) differ += before[i] != after[i];
  EXPECT_EQ(differ, 0u);
}

TEST_F(LineLine, RadiusZeroOnlyBeeps) {
  const int beeps = host.beeps;
  // A zero radius only beeps: no arc is made and the command goes back to its first pick.
  construct(0);
  EXPECT_GT(host.beeps, beeps);
  EXPECT_TRUE(arcs().empty());
  EXPECT_EQ(ctl->stage(), zk::Stage::FirstPick);
}

TEST_F(CircleCommands, ParallelLinesAreReported) {
  addLine(0, 0, 10, 0);
  addLine(0, 5, 10, 5);
  ctl->activate("mnuCLineLine");
  click(5, 0);
  click(5, 5);
  ok("1");
  EXPECT_TRUE(messageShown("Parallel Lines"));
  EXPECT_EQ(ctl->stage(), zk::Stage::FirstPick);
}

TEST_F(CircleCommands, ThreeCollinearPointsMakeALine) {
  addPoint(0, 0);
  addPoint(5, 0);
  addPoint(10, 0);
  ASSERT_TRUE(ctl->activate("mnuCThreePoints"));
  click(0, 0);
  click(5, 0);
  EXPECT_EQ(ctl->prompt(), "Pick Last Point");
  // Three points on one line have no circle through them.
  click(10, 0);
  EXPECT_TRUE(messageShown("Points make a Line"));
  EXPECT_TRUE(arcs().empty());
  EXPECT_EQ(ctl->stage(), zk::Stage::FirstPick);
  EXPECT_EQ(ctl->prompt(), "Pick First Point");
}

TEST_F(CircleCommands, ThreePointsMakeTheArcThroughThem) {
  addPoint(0, 0);
  addPoint(5, 5);
  addPoint(10, 0);
  ctl->activate("mnuCThreePoints");
  click(0, 0);
  click(5, 5);
  // The arc through (0, 0), (5, 5) and (10, 0) has centre (5, 0) and radius 5, and runs from 0 to
  // 180 degrees.
  click(10, 0);
  const auto made = arcs();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_NEAR(made[0].x[1], 5, kEps);
  EXPECT_NEAR(made[0].x[2], 0, kEps);
  EXPECT_NEAR(made[0].x[4], 5, kEps);
  EXPECT_NEAR(made[0].x[5], 0, kEps);
  EXPECT_NEAR(made[0].x[6], 180, kEps);
  EXPECT_EQ(ctl->stage(), zk::Stage::FirstPick);
}

TEST_F(CircleCommands, ArcArcCandidatesTouchBothArcs) {
  // Full circles about (0, 0) with radius 5 and about (14, 0) with radius 3. The picks at (5, 0)
  // and (11, 0) lie on them.
  addArc(0, 0, 5, 0, 360);
  addArc(14, 0, 3, 0, 360);
  ASSERT_TRUE(ctl->activate("mnuCArcArc"));
  click(5, 0);
  EXPECT_EQ(ctl->prompt(), "Pick Second Arc");
  click(11, 0);
  ok("4");
  ASSERT_EQ(ctl->candidateCount(), 2);
  for (int32_t n = 2; n <= 1 + ctl->candidateCount(); ++n) {
    const WorkElem c = at(n);
    // Outside both: 5 + 4 from the first centre, 3 + 4 from the second.
    EXPECT_NEAR(std::hypot(c.x[1], c.x[2]), 9, 1e-9);
    EXPECT_NEAR(std::hypot(c.x[1] - 14, c.x[2]), 7, 1e-9);
  }
  // The two candidates are mirror images about the x axis.
  EXPECT_NEAR(at(2).x[2], -at(3).x[2], 1e-9);
}

TEST_F(CircleCommands, LinePointCandidatesPassThroughThePoint) {
  addLine(-10, 0, 10, 0);
  addPoint(3, 2);
  ASSERT_TRUE(ctl->activate("mnuCLinePoint"));
  click(-6, 0);
  EXPECT_EQ(ctl->prompt(), "Pick Point");
  click(3, 2);
  // With radius 2, a centre must be 2 from the line y = 0 and 2 from (3, 2). That gives centres
  // (1, 2) and (5, 2); no centre below the line can reach the point.
  ok("2");
  ASSERT_GE(ctl->candidateCount(), 2);
  for (int32_t n = 2; n <= 1 + ctl->candidateCount(); ++n) {
    const WorkElem c = at(n);
    EXPECT_NEAR(std::hypot(c.x[1] - 3, c.x[2] - 2), 2, 1e-9);
    EXPECT_NEAR(std::fabs(c.x[2]), 2, 1e-9);
  }
}

TEST_F(CircleCommands, CircleByValuesStaysOpenForTheNext) {
  addPoint(0, 0);
  ASSERT_TRUE(ctl->activate("mnuCValues"));
  DialogModel& d = ctl->dialog();
  ASSERT_TRUE(d.open);
  EXPECT_EQ(d.form, "frmCircleValues");
  EXPECT_EQ(d.caption, "Circle by Values");
  ASSERT_EQ(d.fields.size(), 5u);
  EXPECT_EQ(d.fields[0].label, "Centre X ");
  EXPECT_EQ(d.fields[1].label, "Centre Y ");
  // Centre (1, 2) and radius 3. The last two fields set the angles the test later finds in x[5]
  // and x[6], and 0 with 0 gives a full circle.
  const std::string values[] = {"1", "2", "3", "0", "0"};
  for (size_t i = 0; i < 5; ++i) d.fields[i].text = values[i];
  ctl->dialogResult(true);
  auto made = arcs();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_NEAR(Span(made[0]), 360, kEps);
  EXPECT_NEAR(made[0].x[4], 3, kEps);
  ASSERT_TRUE(ctl->dialog().open) << "the dialog stays for the next circle";
  // The typed values stay in the dialog after each circle.
  EXPECT_EQ(ctl->dialog().fields[2].text, "3");
  ctl->dialog().fields[2].text = "0";
  ctl->dialogResult(true);
  EXPECT_EQ(arcs().size(), 1u) << "radius 0 appends nothing";
  ctl->dialog().fields[2].text = "2";
  ctl->dialog().fields[3].text = "30";
  ctl->dialog().fields[4].text = "60";
  ctl->dialogResult(true);
  made = arcs();
  ASSERT_EQ(made.size(), 2u);
  EXPECT_NEAR(made[1].x[5], 30, kEps);
  EXPECT_NEAR(made[1].x[6], 60, kEps);
  // Cancelling closes the dialog.
  ctl->dialogResult(false);
  EXPECT_FALSE(ctl->dialog().open);
}

// Centre Point shows the circle of the radius being typed while its dialog is up.
TEST_F(CircleCommands, CentrePointShowsTheCircleBeingTyped) {
  addPoint(3, 4);  // the entry needs an end point in the drawing
  ASSERT_TRUE(ctl->activate("mnuCCentrePoint"));
  EXPECT_FALSE(ctl->preview().shown);
  click(3, 4);
  ASSERT_TRUE(ctl->dialog().open);
  const std::string field = ctl->dialog().fields.front().name;
  // The field is read as an expression, so "2*2.5" is a radius of 5. Every preview point must lie
  // that far from the centre in screen pixels, measured with the same map as the view, using the
  // point 5 east of the centre.
  ctl->dialogFieldEdited(field, "2*2.5");
  const PreviewLine p = ctl->preview();
  ASSERT_TRUE(p.shown);
  ASSERT_GT(p.path.size(), 8u);
  const ScreenMap map = ScreenMap::For(app->view, app->view.current, app->display);
  const PixelD centre = map.toScreenD(3, 4, 0), east = map.toScreenD(8, 4, 0);
  const double rPixels = east.x - centre.x;
  for (const auto& [x, y] : p.path) EXPECT_NEAR(std::hypot(x - centre.x, y - centre.y), std::fabs(rPixels), 1e-6);
  // Text that cannot be read hides the preview instead of showing an old circle.
  ctl->dialogFieldEdited(field, "oops");
  EXPECT_FALSE(ctl->preview().shown) << "no circle for a value that cannot be read";
  ctl->dialogFieldEdited(field, "5");
  ok("5");
  EXPECT_FALSE(ctl->preview().shown) << "the circle is made; the dialog is gone";
  ASSERT_EQ(arcs().size(), 1u);
}

class OnCorner : public CircleCommands {};

TEST_F(OnCorner, ThreeElementsAtTheCornerAreRefused) {
  addLine(0, 0, 10, 0);
  addLine(0, 0, 0, 10);
  // Three lines meeting at the origin leave no single corner to round.
  addLine(0, 0, -10, 0);
  ASSERT_TRUE(ctl->activate("mnuCCorner"));
  EXPECT_EQ(ctl->prompt(), "Pick Corner");
  const int beeps = host.beeps;
  click(0.05, 0.05);
  EXPECT_EQ(ctl->prompt(), "Mulltiple choice corner, remove excess Geometry and try again");
  EXPECT_GT(host.beeps, beeps);
  EXPECT_FALSE(ctl->dialog().open);
  // The refused pick keeps no selection.
  EXPECT_EQ(ctl->firstSelection(), 0);
}

// A smooth joint is no corner: rounding it would add a whole circle. Each
// case is refused at the pick with the parallel-lines message and the
// drawing stays as it was.
TEST_F(OnCorner, SmoothJointsAreRefusedLikeParallelLines) {
  struct Case {
    const char* name;
    std::function<void()> draw;
  } cases[] = {
      {"collinear lines", [&] { addLine(-10, 0, 0, 0); addLine(0, 0, 10, 0); }},
      // The arc about (0, 5) runs from the origin tangentially to the line.
      {"line into a tangent arc", [&] { addLine(0, 0, 10, 0); addArc(0, 5, 5, 180, 270); }},
      // Arcs about (0, 5) and (0, -5) meeting at the origin: an S-joint.
      {"arc-arc S-joint", [&] { addArc(0, 5, 5, 180, 270); addArc(0, -5, 5, 0, 90); }},
  };
  for (const Case& c : cases) {
    // Rebuilds the controller and the app, clears the messages and reruns SetUp, so each case
    // starts on an empty drawing.
    ctl.reset();
    app.reset();
    host.messages.clear();
    SetUp();
    c.draw();
    const int before = ctl->workspace().store.count;
    ASSERT_TRUE(ctl->activate("mnuCCorner")) << c.name;
    click(0.02, 0.02);
    EXPECT_FALSE(ctl->dialog().open) << c.name;
    EXPECT_TRUE(messageShown("Parallel Lines")) << c.name;
    EXPECT_EQ(ctl->workspace().store.count, before) << c.name << ": nothing appended";
    // At most the two arcs that the case drew itself.
    EXPECT_TRUE(arcs().size() <= 2u) << c.name;
    EXPECT_EQ(ctl->stage(), zk::Stage::FirstPick) << c.name;
  }
}

TEST_F(OnCorner, TwoLinesAreRoundedAndTrimmed) {
  // Two lines meeting at a right angle at the origin. A radius of 2 gives a quarter arc about (2,
  // 2), and each line is trimmed to start 2 from the corner.
  const int32_t a = addLine(0, 0, 10, 0);
  const int32_t b = addLine(0, 10, 0, 0);
  ctl->activate("mnuCCorner");
  click(0.05, 0.05);
  ASSERT_TRUE(ctl->dialog().open);
  EXPECT_EQ(ctl->dialog().caption, "Corner");
  ok("2");
  const auto made = arcs();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_NEAR(made[0].x[1], 2, kEps);
  EXPECT_NEAR(made[0].x[2], 2, kEps);
  EXPECT_NEAR(made[0].x[4], 2, kEps);
  EXPECT_NEAR(Span(made[0]), 90, kEps);
  const WorkElem la = at(a), lb = at(b);
  EXPECT_NEAR(std::min(la.x[1], la.x[4]), 2, kEps);
  EXPECT_NEAR(std::max(la.x[1], la.x[4]), 10, kEps);
  EXPECT_NEAR(std::min(lb.x[2], lb.x[5]), 2, kEps);
  EXPECT_NEAR(std::max(lb.x[2], lb.x[5]), 10, kEps);
  EXPECT_EQ(ctl->stage(), zk::Stage::FirstPick);
  EXPECT_EQ(ctl->prompt(), "Pick Corner");
}

TEST_F(OnCorner, ALineAndAnArcAreRounded) {
  // An arc of radius 10 about (-6, 8) ending at the origin, where a line leaves
  // at an angle to it.
  const double endAngle = 360 - std::atan2(8.0, 6.0) * 180 / 3.14159265358979323846;
  const int32_t arc = addArc(-6, 8, 10, 200, endAngle);
  const int32_t line = addLine(0, 0, 10, 0);
  ctl->activate("mnuCCorner");
  click(0.05, 0.05);
  ASSERT_TRUE(ctl->dialog().open);
  ok("1");
  auto made = arcs();
  ASSERT_EQ(made.size(), 2u);
  // made[0] is the original arc and made[1] is the new fillet.
  const WorkElem fillet = made[1];
  // The arc climbs to the origin from below: the corner opens downwards, and
  // the fillet touches the line from below and the arc from outside.
  EXPECT_NEAR(fillet.x[2], -1, kEps);
  // A fillet of radius 1 touching the radius-10 arc from outside has its centre 10 + 1 = 11 from
  // the arc's centre.
  const double d = std::hypot(fillet.x[1] + 6, fillet.x[2] - 8);
  EXPECT_NEAR(d, 11, 1e-9);  // the corner lies outside the arc's circle
  const WorkElem l = at(line);
  // The line now starts at the fillet's touching point, directly above its centre.
  EXPECT_NEAR(std::min(l.x[1], l.x[4]), fillet.x[1], 1e-9);
  EXPECT_NEAR(std::max(l.x[1], l.x[4]), 10, kEps);
  const WorkElem a = at(arc);
  // The original arc's end is trimmed back to where it touches the fillet.
  const Point2 end = ArcEnd(a, true);
  EXPECT_NEAR(std::hypot(end.x - fillet.x[1], end.y - fillet.x[2]), 1, 1e-9) << "the arc ends on the fillet";
}

}  // namespace
}  // namespace zk
