// The Points menu driven through the controller: picks, candidates and the
// value dialogs, each result checked against the elements it must lie on.
// The fixture's pick box is 8 drawing units, so the drawings are large.

#include "construct_fixture.h"

namespace zk {
namespace {

constexpr double kEps = 1e-9;
constexpr double kPi = 3.14159265358979323846;

// This suite adds nothing to the fixture. The picks and dialog helpers all come from
// ConstructFixture.
class PointCommands : public test::ConstructFixture {};

TEST_F(PointCommands, LineTangentToArcAppendsTheOnePointWithoutAsking) {
  addLine(-400, 100, 400, 100);
  addArc(0, 0, 100, 180, 360 + 180);  // a full circle touching the line at (0, 100)
  const int32_t before = app->store.count;
  ASSERT_TRUE(ctl->activate("mnuPLineArc"));
  click(-300, 100);
  EXPECT_EQ(ctl->prompt(), "Pick Arc");
  // (0, -100) picks the circle on its lower side. The one point it shares with the line is at the
  // top, (0, 100).
  click(0, -100);
  const auto made = added(before);
  // A single intersection is appended at once, with no candidate step.
  ASSERT_EQ(made.size(), 1u);
  ASSERT_EQ(made[0].type, et::Point);
  EXPECT_NEAR(test::Dist(made[0].x[1], made[0].x[2], 0, 0), 100, kEps);  // on the circle
  EXPECT_NEAR(made[0].x[2], 100, kEps);                                  // on the line
  EXPECT_EQ(ctl->stage(), zk::Stage::FirstPick);
  EXPECT_EQ(ctl->prompt(), "Pick Line");
  EXPECT_EQ(ctl->candidateCount(), 0);
}

TEST_F(PointCommands, LineCrossingArcOffersTwoCandidatesOnBoth) {
  addLine(-300, 30, 300, 30);
  // y = 30 crosses the radius-100 circle at x = ±sqrt(100² - 30²) ≈ ±95.39.
  addArc(0, 0, 100, 0, 360);
  ASSERT_TRUE(ctl->activate("mnuPLineArc"));
  click(-250, 30);
  click(0, -100);
  ASSERT_EQ(ctl->stage(), zk::Stage::ChooseCandidate);
  EXPECT_EQ(ctl->candidateCount(), 2);
  EXPECT_EQ(ctl->prompt(), "Pick Point Required");
  // The two candidates occupy slots 2 and 3.
  for (int32_t n = 2; n <= 3; ++n) {
    WorkElem e;
    ReadSlot(app->store, n, e);
    ASSERT_EQ(e.type, et::Point);
    EXPECT_EQ(e.layer, kInternalLayer);
    EXPECT_NEAR(e.x[2], 30, kEps);
    EXPECT_NEAR(test::Dist(e.x[1], e.x[2], 0, 0), 100, kEps);
  }
  WorkElem first, second;
  ReadSlot(app->store, 2, first);
  ReadSlot(app->store, 3, second);
  // The two crossings mirror each other about the y-axis.
  EXPECT_NEAR(first.x[1], -second.x[1], kEps);

  // Esc drops them and puts the count back.
  const int points = app->store.counters.points;
  typeKey("Esc");
  // Both candidates were counted as points while they were shown, and Esc subtracts both.
  EXPECT_EQ(app->store.counters.points, points - 2);
  EXPECT_GT(app->store.count, kScratchSlots);
}

// Choosing a point candidate needs the candidate pick to see point elements.
TEST_F(PointCommands, PickedCandidateIsTheOneAppended) {
  addLine(-300, 30, 300, 30);
  addArc(0, 0, 100, 0, 360);
  const int32_t before = app->store.count;
  const int points = app->store.counters.points;
  ASSERT_TRUE(ctl->activate("mnuPLineArc"));
  click(-250, 30);
  click(0, -100);
  ASSERT_EQ(ctl->stage(), zk::Stage::ChooseCandidate);
  // The right-hand crossing, x ≈ 95.39.
  const double want = std::sqrt(100 * 100 - 30 * 30);
  // The pick lands one unit from that crossing, inside the pick box, so it chooses that candidate
  // rather than the one at -95.39.
  click(want - 1, 31);
  const auto made = added(before);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_NEAR(made[0].x[1], want, kEps);
  EXPECT_NEAR(made[0].x[2], 30, kEps);
  EXPECT_EQ(made[0].layer, app->drawing.currentLayer);
  // Only the chosen point stays on the counter.
  EXPECT_EQ(app->store.counters.points, points + 1);
  EXPECT_EQ(ctl->stage(), zk::Stage::FirstPick);
  EXPECT_EQ(ctl->prompt(), "Pick Line");
}

TEST_F(PointCommands, IntersectionFailuresShowTheirMessageAndRestart) {
  addArc(0, 0, 100, 0, 180);
  // Two halves of one circle share both centre and radius.
  addArc(0, 0, 100, 180, 360);
  addLine(-400, 200, 400, 200);
  // The slopes differ by 0.01 over 800, yet the pair is still expected to report Parallel Lines.
  addLine(-400, 300, 400, 300.01);
  ASSERT_TRUE(ctl->activate("mnuPArcArc"));
  click(0, 100);
  click(0, -100);
  EXPECT_EQ(lastMessage(), "Concentric circles");
  EXPECT_EQ(host.messages.back().title, "Geometry Error");
  EXPECT_EQ(ctl->stage(), zk::Stage::FirstPick);
  EXPECT_EQ(ctl->prompt(), "Pick First Arc");

  ASSERT_TRUE(ctl->activate("mnuPLineLine"));
  click(0, 200);
  click(0, 300);
  EXPECT_EQ(lastMessage(), "Parallel Lines");
  ASSERT_TRUE(ctl->activate("mnuPLineArc"));
  click(-300, 200);
  // (0, 100) lies on the upper half arc. The line y = 200 is 200 from the arc's centre, beyond the
  // radius 100.
  click(0, 100);
  EXPECT_EQ(lastMessage(), "Line and Circle not intersecting");
  EXPECT_EQ(ctl->prompt(), "Pick Line");
  // The first selection is cleared after a failure.
  EXPECT_EQ(ctl->firstSelection(), 0);
}

TEST_F(PointCommands, LineLineAndArcArcPoints) {
  addLine(0, 0, 300, 100);
  // y = x / 3 and y = 200 - x cross at (150, 50).
  addLine(0, 200, 300, -100);
  addArc(0, -500, 50, 0, 360);
  // The centres are sqrt(3700) ≈ 60.8 apart, between 50 - 40 = 10 and 90, so the arcs cross twice.
  addArc(60, -490, 40, 0, 360);
  const int32_t before = app->store.count;
  ASSERT_TRUE(ctl->activate("mnuPLineLine"));
  // (60, 20) is on the first line, and (30, 170) is on the second.
  click(60, 20);
  click(30, 170);
  const auto made = added(before);
  ASSERT_EQ(made.size(), 1u);
  // On both lines: y = x/3 and y = 200 - x.
  EXPECT_NEAR(made[0].x[2], made[0].x[1] / 3, kEps);
  EXPECT_NEAR(made[0].x[2], 200 - made[0].x[1], kEps);

  ASSERT_TRUE(ctl->activate("mnuPArcArc"));
  // (-50, -500) is on the first circle, and (100, -490) is on the second.
  click(-50, -500);
  click(100, -490);
  ASSERT_EQ(ctl->stage(), zk::Stage::ChooseCandidate);
  ASSERT_EQ(ctl->candidateCount(), 2);
  for (int32_t n = 2; n <= 3; ++n) {
    WorkElem e;
    ReadSlot(app->store, n, e);
    EXPECT_NEAR(test::Dist(e.x[1], e.x[2], 0, -500), 50, kEps);
    EXPECT_NEAR(test::Dist(e.x[1], e.x[2], 60, -490), 40, kEps);
  }
}

TEST_F(PointCommands, EndMidCentreAndOnCentres) {
  addArc(0, 0, 100, 0, 90);
  addArc(400, 0, 100, 90, 180);
  // A radius of 100.5 is not exactly 100, so On Centres leaves this arc out.
  addArc(800, 0, 100.5, 0, 90);
  addLine(0, -300, 200, -300);
  const int32_t before = app->store.count;
  // The pick is at 70° on the first arc.
  const double a = 70 * kPi / 180;
  const double ax = 100 * std::cos(a), ay = 100 * std::sin(a);
  ASSERT_TRUE(ctl->activate("mnuPEndPoint"));
  click(ax, ay);  // nearer the end at 90°
  ASSERT_TRUE(ctl->activate("mnuPMidPoint"));
  // The midpoint of the 0°..90° arc is at 45°.
  click(ax, ay);
  // The line's midpoint is (100, -300).
  click(150, -300);
  ASSERT_TRUE(ctl->activate("mnuPCentre"));
  // The arc's centre is the origin.
  click(ax, ay);
  auto made = added(before);
  ASSERT_EQ(made.size(), 4u);
  EXPECT_NEAR(made[0].x[1], 0, kEps);
  EXPECT_NEAR(made[0].x[2], 100, kEps);
  EXPECT_NEAR(made[1].x[1], 100 * std::cos(kPi / 4), kEps);
  EXPECT_NEAR(made[1].x[2], 100 * std::sin(kPi / 4), kEps);
  EXPECT_NEAR(made[2].x[1], 100, kEps);
  EXPECT_NEAR(made[2].x[2], -300, kEps);
  EXPECT_EQ(made[3].x[1], 0);
  EXPECT_EQ(made[3].x[2], 0);

  // The midpoint toggle does not move End Point off the end.
  ASSERT_TRUE(ctl->activate("barToggle", 2));
  ASSERT_TRUE(ctl->activate("mnuPEndPoint"));
  // (30, -300) is nearer the line's start at (0, -300).
  click(30, -300);
  made = added(before);
  EXPECT_EQ(made.back().x[1], 0);
  EXPECT_EQ(made.back().x[2], -300);
  ASSERT_TRUE(ctl->activate("barToggle", 2));

  // On Centres: the arcs of exactly the picked radius, in slot order.
  const int32_t second = app->store.count;
  ASSERT_TRUE(ctl->activate("mnuPOnCentres"));
  click(ax, ay);
  // Both radius-100 arcs, centred at (0, 0) and (400, 0), come in the order they were added.
  made = added(second);
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[0].x[1], 0);
  EXPECT_EQ(made[1].x[1], 400);
}

TEST_F(PointCommands, SketchRoundsToTheGrid) {
  // A grid of 5 drawing units.
  app->view.grid = 5;
  const int32_t before = app->store.count;
  ASSERT_TRUE(ctl->activate("mnuPSketch"));
  click(112.4, -107.6);
  const auto made = added(before);
  ASSERT_EQ(made.size(), 1u);
  // 112.4 is 22.48 steps, which rounds to 22, giving 110. -107.6 is -21.52 steps, which rounds to
  // -22, giving -110.
  EXPECT_EQ(made[0].x[1], 110);
  EXPECT_EQ(made[0].x[2], -110);
  // The prompt stays for the next sketch point.
  EXPECT_EQ(ctl->prompt(), "Sketch Point");
}

TEST_F(PointCommands, OnLineFivePointsOnALineOfEightFromThePickedEnd) {
  // Length 8 along (0.6, 0.8), far from the origin's snap box.
  const double x0 = 100, y0 = 100;
  app->view.windows[0].aperture = 1;  // zoomed in far enough to pick so short a line anywhere
  addLine(x0, y0, x0 + 8 * 0.6, y0 + 8 * 0.8);
  int32_t before = app->store.count;
  ASSERT_TRUE(ctl->activate("mnuPOnLine"));
  click(x0 + 7 * 0.6, y0 + 7 * 0.8);  // nearer the far end: the points start there
  ASSERT_TRUE(dialog().open);
  EXPECT_EQ(dialog().form, "frmPOL");
  EXPECT_EQ(dialog().caption, "Points on Line");
  EXPECT_TRUE(dialog().option("optChain")->checked);
  // Five points on a length of 8 gives a spacing of 2.
  ok({"5"});
  auto made = added(before);
  ASSERT_EQ(made.size(), 5u);
  // The points start at the picked far end (104.8, 106.4) and end at (100, 100).
  EXPECT_NEAR(made.front().x[1], x0 + 8 * 0.6, kEps);
  EXPECT_NEAR(made.front().x[2], y0 + 8 * 0.8, kEps);
  EXPECT_NEAR(made.back().x[1], x0, kEps);
  EXPECT_NEAR(made.back().x[2], y0, kEps);
  for (size_t k = 0; k + 1 < made.size(); ++k) {
    EXPECT_NEAR(test::Dist(made[k].x[1], made[k].x[2], made[k + 1].x[1], made[k + 1].x[2]), 2, kEps);
    // On the line: 0.8 x - 0.6 y is the same all along it.
    EXPECT_NEAR(0.8 * made[k].x[1] - 0.6 * made[k].x[2], 0.8 * x0 - 0.6 * y0, kEps);
  }
  EXPECT_EQ(ctl->prompt(), "Pick Line");
  EXPECT_EQ(ctl->firstSelection(), 0);

  // The last number is offered again; fewer than 2 beeps and makes nothing.
  before = app->store.count;
  // This pick is nearer the line's start.
  click(x0 + 3 * 0.6, y0 + 3 * 0.8);
  ASSERT_TRUE(dialog().open);
  EXPECT_EQ(dialog().fields[0].text, "5");
  const int beeps = host.beeps;
  ok({"1"});
  EXPECT_EQ(host.beeps, beeps + 1);
  EXPECT_TRUE(added(before).empty());
  EXPECT_EQ(ctl->stage(), zk::Stage::FirstPick);
}

TEST_F(PointCommands, PitchCircleEverySixtyDegreesAboutThePickedCentre) {
  addPoint(50, 50);
  int32_t before = app->store.count;
  ASSERT_TRUE(ctl->activate("mnuPOnPCD"));
  click(52, 51);
  ASSERT_TRUE(dialog().open);
  EXPECT_EQ(dialog().caption, "Pitch Circle Diameter");
  // The six points land 200 from the picked centre, 60° apart when the increment is 0.
  ok({"200", "6", "0", "0"});
  auto made = added(before);
  ASSERT_EQ(made.size(), 6u);
  for (size_t k = 0; k < made.size(); ++k) {
    EXPECT_NEAR(test::Dist(made[k].x[1], made[k].x[2], 50, 50), 200, kEps);
    const double deg = std::atan2(made[k].x[2] - 50, made[k].x[1] - 50) * 180 / kPi;
    // remainder brings the angle difference into [-180, 180]. So -120 from atan2 matches 240 for k
    // = 4.
    EXPECT_NEAR(std::remainder(deg - 60.0 * static_cast<double>(k), 360), 0, 1e-9);
  }
  EXPECT_EQ(ctl->prompt(), "Pick Centre Point");

  // With an increment of 10: 0° to 50°; the fields come back as typed.
  before = app->store.count;
  click(52, 51);
  EXPECT_EQ(dialog().fields[0].text, "200");
  // The expression 2*50 is evaluated to 100.
  ok({"2*50", "6", "0", "10"});
  made = added(before);
  ASSERT_EQ(made.size(), 6u);
  EXPECT_NEAR(std::atan2(made[5].x[2] - 50, made[5].x[1] - 50) * 180 / kPi, 50, 1e-9);
  EXPECT_NEAR(test::Dist(made[5].x[1], made[5].x[2], 50, 50), 100, kEps);
  click(52, 51);
  EXPECT_EQ(dialog().fields[0].text, "100");  // kept in its evaluated form

  // Radius 0 or no points: a beep and nothing; a huge count or bad text is refused.
  before = app->store.count;
  const int beeps = host.beeps;
  // A radius of 0 beeps and adds nothing.
  ok({"0", "6", "0", "0"});
  EXPECT_EQ(host.beeps, beeps + 1);
  click(52, 51);
  // A count of 1e9 points is outside the allowed range.
  ok({"10", "1e9", "0", "0"});
  EXPECT_EQ(lastMessage(), "Number outside Range");
  click(52, 51);
  // Text that does not evaluate is refused with its own message.
  ok({"abc", "6", "0", "0"});
  EXPECT_EQ(lastMessage(), "Text box structure incorrect!");
  EXPECT_TRUE(added(before).empty());
  EXPECT_EQ(ctl->stage(), zk::Stage::FirstPick);
}

TEST_F(PointCommands, PolarPointFromTheReferencePoint) {
  addPoint(100, 0);
  const int32_t before = app->store.count;
  ASSERT_TRUE(ctl->activate("mnuPPolarPoint"));
  // The pick lands one unit off the point, within the pick box.
  click(101, 1);
  ASSERT_TRUE(dialog().open);
  EXPECT_EQ(dialog().caption, "Polar Point");
  // Distance 50 at 90° from (100, 0) lands at (100, 50).
  ok({"50", "90"});
  auto made = added(before);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_NEAR(made[0].x[1], 100, kEps);
  EXPECT_NEAR(made[0].x[2], 50, kEps);
  EXPECT_EQ(ctl->prompt(), "Pick Point");

  click(101, 1);
  const int beeps = host.beeps;
  // A zero distance is refused with a beep.
  ok({"0", "45"});
  EXPECT_EQ(lastMessage(), "Zero Radius not allowed");
  EXPECT_EQ(host.messages.back().title, "Geometry Error");
  EXPECT_EQ(host.beeps, beeps + 1);
  EXPECT_EQ(added(before).size(), 1u);
  EXPECT_EQ(ctl->stage(), zk::Stage::FirstPick);
}

TEST_F(PointCommands, PointByValuesStaysOpenForTheNextPoint) {
  ASSERT_TRUE(ctl->activate("mnuPValues"));
  ASSERT_TRUE(dialog().open);
  EXPECT_EQ(dialog().form, "frmPointValues");
  EXPECT_EQ(dialog().caption, "Point by Values");
  ASSERT_EQ(dialog().fields.size(), 3u);
  EXPECT_EQ(dialog().fields[0].label, "X Position ");
  EXPECT_FALSE(dialog().fields[2].enabled);  // points are made at the current level
  const int32_t before = app->store.count;
  // The dialog stays open and keeps the last typed values for the next point.
  ok({"3", "4"});
  ASSERT_TRUE(dialog().open);
  EXPECT_EQ(dialog().fields[0].text, "3");
  // 10/4 is evaluated to 2.5.
  ok({"-1.5", "10/4"});
  const auto made = added(before);
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[0].x[1], 3);
  EXPECT_EQ(made[0].x[2], 4);
  EXPECT_EQ(made[1].x[1], -1.5);
  EXPECT_EQ(made[1].x[2], 2.5);
  ctl->dialogResult(false);
  EXPECT_FALSE(dialog().open);
  // Cancel ends the command.
  EXPECT_EQ(ctl->command(), 0);
}

}  // namespace
}  // namespace zk
