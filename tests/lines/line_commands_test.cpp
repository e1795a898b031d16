// The Lines menu driven through the controller: point chains, tangent
// candidates, rectangles, axis lines, perpendiculars and lines by values.
// Results are checked against what they must touch or pass through.

#include "construct_fixture.h"
#include "view/screen_map.h"

namespace zk {
namespace {

// Absolute tolerance for coordinates read back from stored elements.
constexpr double kEps = 1e-9;

class LineCommands : public test::ConstructFixture {
 protected:
  // The candidate lines in the scratch slots.
  std::vector<WorkElem> candidates() const {
    std::vector<WorkElem> out;
    // Candidates sit in slots 2 to 1 + candidateCount, so the scan starts at slot 2.
    for (int32_t n = 2; n <= 1 + ctl->candidateCount(); ++n) {
      WorkElem e;
      ReadSlot(app->store, n, e);
      out.push_back(e);
    }
    return out;
  }
  // A line element touches the circle at one of its ends, square to the radius.
  static bool Touches(const WorkElem& l, double cx, double cy, double r) {
    // Each row holds one end (x[1], x[2] or x[4], x[5]) followed by the other end, which gives the
    // line's direction from that end.
    const double ends[2][4] = {{l.x[1], l.x[2], l.x[4], l.x[5]}, {l.x[4], l.x[5], l.x[1], l.x[2]}};
    for (const auto& e : ends) {
      const double on = test::Dist(e[0], e[1], cx, cy) - r;
      const double dot = (e[2] - e[0]) * (e[0] - cx) + (e[3] - e[1]) * (e[1] - cy);
      // Unlike the geometry test's check, the dot tolerance here is a fixed 1e-7, not scaled by
      // length or radius.
      if (std::fabs(on) < kEps && std::fabs(dot) < 1e-7) return true;
    }
    return false;
  }
  static bool HasEnd(const WorkElem& l, double x, double y) {
    // Either end may match, so a line stored in reverse still passes.
    return test::Dist(l.x[1], l.x[2], x, y) < kEps || test::Dist(l.x[4], l.x[5], x, y) < kEps;
  }
};

// The next line follows the pointer from the last point picked; it goes with Esc.
TEST_F(LineCommands, PointPointShowsTheNextLineFollowingThePointer) {
  const auto moveTo = [&](double x, double y) {
    host.clock += 1000;  // past the bounce guard of the last press
    ctl->mouse(At(MouseEvent::Kind::Move, x, y, MouseButton::None));
  };
  const auto expectLine = [&](Point2 from, Point2 to) {
    const PreviewLine p = ctl->preview();
    ASSERT_TRUE(p.shown);
    // The preview is in screen pixels, so the expected ends are drawing points mapped through the
    // current window's ScreenMap.
    const ScreenMap map = ScreenMap::For(app->view, app->view.current, app->display);
    const PixelD a = map.toScreenD(from.x, from.y, 0), b = map.toScreenD(to.x, to.y, 0);
    EXPECT_NEAR(p.x1, a.x, 1e-9);
    EXPECT_NEAR(p.y1, a.y, 1e-9);
    EXPECT_NEAR(p.x2, b.x, 1e-9);
    EXPECT_NEAR(p.y2, b.y, 1e-9);
  };
  ASSERT_TRUE(ctl->activate("mnuLPointPoint"));
  moveTo(150, 120);
  EXPECT_FALSE(ctl->preview().shown) << "no line before the first point";
  click(100, 100);
  moveTo(150, 120);
  // After the first pick at (100, 100), the preview runs from that pick to the pointer.
  expectLine({100, 100}, {150, 120});
  click(300, 100);
  moveTo(310, 200);
  // After the second pick, the preview starts from the latest point, (300, 100).
  expectLine({300, 100}, {310, 200});
  typeKey("Esc");
  EXPECT_FALSE(ctl->preview().shown);
  // Other commands show none.
  ASSERT_TRUE(ctl->activate("mnuLHorizontal"));
  click(0, 0);
  moveTo(50, 50);
  EXPECT_FALSE(ctl->preview().shown);
}

TEST_F(LineCommands, PointPointDrawsAChainOfLinesUntilEsc) {
  const int32_t before = app->store.count;
  ASSERT_TRUE(ctl->activate("mnuLPointPoint"));
  click(100, 100);
  EXPECT_EQ(ctl->prompt(), "Pick Second Point");
  // One point is not yet a line, so nothing is stored after the first pick.
  EXPECT_TRUE(added(before).empty());
  click(300, 100);
  EXPECT_EQ(ctl->prompt(), "Pick Next Point, press ESC when finished");
  click(300, 250);
  // The third pick adds the chain's second line, and the first line stays.
  auto made = added(before);
  ASSERT_EQ(made.size(), 2u);
  EXPECT_TRUE(HasEnd(made[0], 100, 100) && HasEnd(made[0], 300, 100));
  EXPECT_EQ(made[1].x[1], made[0].x[4]);  // each line starts where the last ended
  EXPECT_EQ(made[1].x[2], made[0].x[5]);
  // The second line ends at the third pick, y = 250.
  EXPECT_EQ(made[1].x[5], 250);

  // Esc ends the chain; the command started again begins a new one.
  typeKey("Esc");
  // Restarting asks for a first point again, so the new chain does not join on at (300, 250).
  ASSERT_TRUE(ctl->activate("mnuLPointPoint"));
  EXPECT_EQ(ctl->prompt(), "Pick First Point");
  click(-200, -200);
  click(-200, -400);
  made = added(before);
  // The two new picks make one line, three in all since before.
  ASSERT_EQ(made.size(), 3u);
  // The new line runs from (-200, -200) down to (-200, -400).
  EXPECT_EQ(made[2].x[2], -200);
  EXPECT_EQ(made[2].x[5], -400);
}

TEST_F(LineCommands, ArcArcWithEqualCrossingArcsOffersTheTwoOuterTangents) {
  addArc(0, 0, 100, 0, 360);
  // Equal radii 100 with centres sqrt(16000) ≈ 126.5 apart make the circles cross. Only the two
  // outer tangents can then be offered.
  addArc(120, 40, 100, 0, 360);
  ASSERT_TRUE(ctl->activate("mnuLArcArc"));
  // Each pick is on a circle's outer side: (-100, 0) on the first circle, (220, 40) on the second.
  click(-100, 0);
  click(220, 40);
  ASSERT_EQ(ctl->stage(), zk::Stage::ChooseCandidate);
  EXPECT_EQ(ctl->prompt(), "Pick Line Required");
  const auto c = candidates();
  ASSERT_EQ(c.size(), 2u);
  for (const WorkElem& l : c) {
    EXPECT_EQ(l.type, et::Line);
    // Candidates are shown on the internal layer until one is chosen.
    EXPECT_EQ(l.layer, kInternalLayer);
    EXPECT_TRUE(Touches(l, 0, 0, 100));
    EXPECT_TRUE(Touches(l, 120, 40, 100));
  }
}

TEST_F(LineCommands, ArcArcWithSeparateArcsOffersFourAndAppendsThePickedOne) {
  addArc(0, 0, 60, 0, 360);
  // The centres are about 412 apart, more than 60 + 40, so all four tangents exist.
  addArc(400, 100, 40, 0, 360);
  const int32_t before = app->store.count;
  const int lines = app->store.counters.lines;
  ASSERT_TRUE(ctl->activate("mnuLArcArc"));
  click(-60, 0);
  // (440, 100) is the second circle's rightmost point.
  click(440, 100);
  const auto c = candidates();
  ASSERT_EQ(c.size(), 4u);
  for (const WorkElem& l : c) {
    EXPECT_TRUE(Touches(l, 0, 0, 60));
    EXPECT_TRUE(Touches(l, 400, 100, 40));
  }
  // The middle of the first candidate picks it.
  const WorkElem want = c[0];
  click((want.x[1] + want.x[4]) / 2, (want.x[2] + want.x[5]) / 2);
  const auto made = added(before);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].type, et::Line);
  // The chosen line is appended on the drawing's current layer, not on the internal layer its
  // candidate used.
  EXPECT_EQ(made[0].layer, app->drawing.currentLayer);
  EXPECT_TRUE(HasEnd(made[0], want.x[1], want.x[2]) && HasEnd(made[0], want.x[4], want.x[5]));
  EXPECT_EQ(app->store.counters.lines, lines + 1);  // the other three are off the counters
  EXPECT_EQ(ctl->stage(), zk::Stage::FirstPick);
  EXPECT_EQ(ctl->prompt(), "Pick First Arc");
  // Both selections are cleared, ready for the next pair of arcs.
  EXPECT_EQ(ctl->firstSelection(), 0);
  EXPECT_EQ(ctl->secondSelection(), 0);
}

TEST_F(LineCommands, PointArcTangentsPassThroughThePoint) {
  addArc(0, 0, 100, 0, 360);
  // (300, 50) lies outside the radius-100 circle, so tangents from it exist.
  addPoint(300, 50);
  // (20, 10) is about 22.4 from the centre, inside the circle, and is used below for the failing
  // case.
  addPoint(20, 10);
  ASSERT_TRUE(ctl->activate("mnuLPointArc"));
  // The pick lands one unit off the point, inside the pick box.
  click(301, 51);
  EXPECT_EQ(ctl->prompt(), "Pick Arc");
  // (0, -100) is on the circle.
  click(0, -100);
  const auto c = candidates();
  ASSERT_EQ(c.size(), 2u);
  for (const WorkElem& l : c) {
    EXPECT_TRUE(HasEnd(l, 300, 50));
    EXPECT_TRUE(Touches(l, 0, 0, 100));
  }
  typeKey("Esc");

  // From inside the circle there is no tangent.
  ASSERT_TRUE(ctl->activate("mnuLPointArc"));
  click(21, 11);
  click(0, -100);
  // No candidate is made, and the command returns to asking for a point.
  EXPECT_EQ(lastMessage(), "Tangency not possible");
  EXPECT_EQ(ctl->stage(), zk::Stage::FirstPick);
  EXPECT_EQ(ctl->prompt(), "Pick Point");
}

TEST_F(LineCommands, ArcAngleOffersTwoLinesInTheDirection) {
  // The upper half-circle of radius 100 is picked at its top, (0, 100).
  addArc(0, 0, 100, 0, 180);
  ASSERT_TRUE(ctl->activate("mnuLArcAngle"));
  click(0, 100);
  ASSERT_TRUE(dialog().open);
  EXPECT_EQ(dialog().caption, "Line Arc Angle");
  // Length 50 at 0°: each candidate moves 50 in x and 0 in y from its first end.
  ok({"50", "0"});
  const auto c = candidates();
  ASSERT_EQ(c.size(), 2u);
  for (const WorkElem& l : c) {
    EXPECT_NEAR(l.x[5] - l.x[2], 0, kEps);
    EXPECT_NEAR(l.x[4] - l.x[1], 50, kEps);
    EXPECT_TRUE(Touches(l, 0, 0, 100));
  }
  typeKey("Esc");

  ASSERT_TRUE(ctl->activate("mnuLArcAngle"));
  click(0, 100);
  // A zero length is refused before any candidate is made.
  ok({"0", "30"});
  EXPECT_EQ(lastMessage(), "Zero Length not allowed");
  EXPECT_EQ(ctl->candidateCount(), 0);
  EXPECT_EQ(ctl->prompt(), "Pick Arc");
}

TEST_F(LineCommands, PointAngleFromThePoint) {
  addPoint(100, 100);
  const int32_t before = app->store.count;
  ASSERT_TRUE(ctl->activate("mnuLPointAngle"));
  click(101, 101);
  // Length 100 at -90° runs straight down from (100, 100) to (100, 0).
  ok({"100", "-90"});
  auto made = added(before);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_NEAR(made[0].x[1], 100, kEps);
  EXPECT_NEAR(made[0].x[2], 100, kEps);
  EXPECT_NEAR(made[0].x[4], 100, kEps);
  EXPECT_NEAR(made[0].x[5], 0, kEps);
  // The prompt returns, ready for another point.
  EXPECT_EQ(ctl->prompt(), "Pick Point");
  click(101, 101);
  // A negative length fails with the same zero-length message, and nothing is added.
  ok({"-5", "0"});
  EXPECT_EQ(lastMessage(), "Zero Length not allowed");
  EXPECT_EQ(added(before).size(), 1u);
}

// --- rectangles -------------------------------------------------------------------------

TEST_F(LineCommands, RectangleByValuesSharpAndRoundedAndRefused) {
  ASSERT_TRUE(ctl->activate("mnuLRectValues"));
  ASSERT_TRUE(dialog().open);
  EXPECT_EQ(dialog().caption, "Rectangle by Values");
  // The dialog opens with the sides 150 and 100 already filled in.
  EXPECT_EQ(dialog().fields[2].text, "150");
  EXPECT_EQ(dialog().fields[3].text, "100");
  EXPECT_TRUE(dialog().option("optDatum4")->checked);  // the centre

  int32_t before = app->store.count;
  // The fields hold the datum point's x and y, the two sides and the corner radius. A centre datum
  // at the origin with radius 0 gives four plain lines.
  ok({"0", "0", "150", "100", "0"});
  auto made = added(before);
  ASSERT_EQ(made.size(), 4u);
  for (const WorkElem& e : made) EXPECT_EQ(e.type, et::Line);
  // The bottom side runs from (-75, -50) to (75, -50).
  EXPECT_EQ(made[0].x[1], -75);
  EXPECT_EQ(made[0].x[2], -50);
  EXPECT_EQ(made[0].x[4], 75);
  EXPECT_EQ(made[0].x[5], -50);
  // Closed, counter-clockwise: each line starts where the one before ended.
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(made[(k + 1) % 4].x[1], made[k].x[4]);
    EXPECT_EQ(made[(k + 1) % 4].x[2], made[k].x[5]);
  }
  ASSERT_TRUE(dialog().open);  // back for the next one

  before = app->store.count;
  // A radius of 50 is half the height, so the short sides become half circles.
  ok({"0", "0", "150", "100", "50"});
  made = added(before);
  ASSERT_EQ(made.size(), 6u);
  int arcs = 0;
  for (const WorkElem& e : made) {
    if (e.type == et::Arc) {
      ++arcs;
      // x[4] holds 50, the corner radius.
      EXPECT_EQ(e.x[4], 50);
      // Both ends of each quarter arc lie on the rectangle's outline.
      EXPECT_NEAR(std::fabs(e.x[1]), 25, kEps);
      EXPECT_NEAR(e.x[2], 0, kEps);
    } else {
      // The top and bottom lines are 150 - 2 × 50 = 50 long.
      EXPECT_NEAR(test::Dist(e.x[1], e.x[2], e.x[4], e.x[5]), 50, kEps);
      EXPECT_NEAR(std::fabs(e.x[2]), 50, kEps);
    }
  }
  EXPECT_EQ(arcs, 4);

  before = app->store.count;
  const int beeps = host.beeps;
  // 60 is more than half the height 100. It is refused with a beep, and the dialog stays open with
  // the typed radius kept.
  ok({"0", "0", "150", "100", "60"});
  EXPECT_EQ(lastMessage(), "Radius must be less than Length");
  EXPECT_EQ(host.messages.back().title, "Geometry Error");
  EXPECT_EQ(host.beeps, beeps + 1);
  EXPECT_TRUE(added(before).empty());
  ASSERT_TRUE(dialog().open);
  EXPECT_EQ(dialog().fields[4].text, "60");
  ctl->dialogResult(false);
  EXPECT_FALSE(dialog().open);
}

TEST_F(LineCommands, RectangleDatumOptionLowerLeft) {
  ASSERT_TRUE(ctl->activate("mnuLRectValues"));
  // choose checks optDatum0 and clears any option sharing its group.
  choose("optDatum0");
  const int32_t before = app->store.count;
  // Datum (10, 20) with sides 30 and 40 spans x 10..40 and y 20..60, so (10, 20) is the lower-left
  // corner.
  ok({"10", "20", "30", "40", "0"});
  const auto made = added(before);
  ASSERT_EQ(made.size(), 4u);
  EXPECT_EQ(made[0].x[1], 10);
  EXPECT_EQ(made[0].x[2], 20);
  EXPECT_EQ(made[1].x[4], 40);  // the right side ends at the top right
  EXPECT_EQ(made[1].x[5], 60);
  EXPECT_TRUE(dialog().option("optDatum0")->checked);  // remembered
}

TEST_F(LineCommands, RectangleByPoints) {
  const int32_t before = app->store.count;
  ASSERT_TRUE(ctl->activate("mnuLRectPoints"));
  // The opposite corners are picked upper-right first. The rectangle must still span x 100..300
  // and y 100..250.
  click(300, 100);
  click(100, 250);
  auto made = added(before);
  ASSERT_EQ(made.size(), 4u);
  // Sentinels far outside the drawing start the extent search.
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  for (const WorkElem& e : made) {
    for (int k : {1, 4}) minX = std::min(minX, e.x[k]), maxX = std::max(maxX, e.x[k]);
    for (int k : {2, 5}) minY = std::min(minY, e.x[k]), maxY = std::max(maxY, e.x[k]);
    // Each side is horizontal or vertical.
    EXPECT_TRUE(e.x[1] == e.x[4] || e.x[2] == e.x[5]);
  }
  EXPECT_EQ(minX, 100);
  EXPECT_EQ(maxX, 300);
  EXPECT_EQ(minY, 100);
  EXPECT_EQ(maxY, 250);
  EXPECT_EQ(ctl->prompt(), "Pick First Point");

  // Two picks with the same x would make a rectangle of zero width, which is refused with no lines
  // added.
  click(100, -100);
  click(100, -300);
  EXPECT_EQ(lastMessage(), "Zero Length not allowed");
  EXPECT_EQ(added(before).size(), 4u);
}

// --- horizontal, vertical, perpendicular ---------------------------------------------------

TEST_F(LineCommands, HorizontalLineAtTheTypedHeight) {
  const int32_t before = app->store.count;
  ASSERT_TRUE(ctl->activate("mnuLHorizontal"));
  click(100, 50);
  click(300, 80);
  ASSERT_TRUE(dialog().open);
  EXPECT_EQ(dialog().caption, "Line Horizontal");
  EXPECT_EQ(dialog().fields[0].label, "Position Y ");
  EXPECT_EQ(dialog().fields[0].text, "50");  // the first point's own height
  // The typed height replaces both y values, and the x values stay those of the two picks.
  ok({"70"});
  auto made = added(before);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].x[1], 100);
  EXPECT_EQ(made[0].x[2], 70);
  EXPECT_EQ(made[0].x[4], 300);
  EXPECT_EQ(made[0].x[5], 70);
  EXPECT_EQ(ctl->prompt(), "Pick First Point");

  // Cancel makes nothing and escapes.
  ASSERT_TRUE(ctl->activate("mnuLVertical"));
  click(-100, 50);
  click(-150, 200);
  EXPECT_EQ(dialog().fields[0].label, "Position X ");
  // Cancelling leaves no command active.
  ctl->dialogResult(false);
  EXPECT_EQ(added(before).size(), 1u);
  EXPECT_EQ(ctl->command(), 0);

  ASSERT_TRUE(ctl->activate("mnuLVertical"));
  click(-100, 50);
  click(-150, 200);
  // -120 replaces both x values, and the y values are those of the picks, 50 and 200.
  ok({"-120"});
  made = added(before);
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[1].x[1], -120);
  EXPECT_EQ(made[1].x[2], 50);
  EXPECT_EQ(made[1].x[4], -120);
  EXPECT_EQ(made[1].x[5], 200);
}

TEST_F(LineCommands, PerpendicularFromThePointToTheLine) {
  // The line y = x / 2.
  addLine(0, 0, 400, 200);
  const int32_t before = app->store.count;
  ASSERT_TRUE(ctl->activate("mnuLPerpendicular"));
  // (200, 100) lies on the line and so picks it.
  click(200, 100);
  EXPECT_EQ(ctl->prompt(), "Pick Point");
  // The point picked second is where the perpendicular starts.
  click(100, 300);
  const auto made = added(before);
  ASSERT_EQ(made.size(), 1u);
  const WorkElem& l = made[0];
  EXPECT_EQ(l.x[1], 100);
  EXPECT_EQ(l.x[2], 300);
  // The far end is on the line (y = x / 2) and the line runs square to it.
  EXPECT_NEAR(l.x[5], l.x[4] / 2, kEps);
  // The foot works out at (200, 100): projecting (100, 300) onto the direction (2, 1) gives (200 +
  // 300) / 5 = 100 along it. The looser 1e-7 allows for products of numbers in the hundreds.
  EXPECT_NEAR((l.x[4] - l.x[1]) * 400 + (l.x[5] - l.x[2]) * 200, 0, 1e-7);
  EXPECT_EQ(ctl->stage(), zk::Stage::FirstPick);
}

// --- line by values ---------------------------------------------------------------------------

TEST_F(LineCommands, LineByValuesDrawsAPolylineFromTheCurrentPoint) {
  addPoint(100, 100);
  // The current point comes from the last point pick.
  ASSERT_TRUE(ctl->activate("mnuLPointPoint"));
  click(101, 101);
  // Esc after one pick makes no line, but the picked point stays as the current point.
  typeKey("Esc");

  const int32_t before = app->store.count;
  ASSERT_TRUE(ctl->activate("mnuLValues"));
  ASSERT_TRUE(dialog().open);
  EXPECT_EQ(dialog().caption, "Endpoint Values");
  EXPECT_EQ(dialog().fields[0].label, "Position X ");
  EXPECT_EQ(dialog().fields[0].text, "100");
  EXPECT_EQ(dialog().fields[1].text, "100");
  EXPECT_TRUE(dialog().option("optAbsolute")->checked);

  // Absolute with the current point unchanged: nothing.
  ok({"100", "100"});
  EXPECT_TRUE(added(before).empty());
  ASSERT_TRUE(dialog().open);

  // The absolute end (200, 100) draws the first line from the current point (100, 100).
  ok({"200", "100"});
  choose("optIncremental");
  // With incremental on, each (0, 50) adds a line that rises 50 from the last end: 100 to 150,
  // then 150 to 200.
  ok({"0", "50"});
  ok({"0", "50"});
  const auto made = added(before);
  ASSERT_EQ(made.size(), 3u);
  EXPECT_TRUE(HasEnd(made[0], 100, 100) && HasEnd(made[0], 200, 100));
  EXPECT_EQ(made[1].x[1], 200);
  EXPECT_EQ(made[1].x[5], 150);
  EXPECT_EQ(made[2].x[2], 150);
  EXPECT_EQ(made[2].x[5], 200);
  // Cancel closes the dialog, and the end (200, 200) stays current.
  ctl->dialogResult(false);

  // Opened again, the fields show where the polyline ended.
  ASSERT_TRUE(ctl->activate("mnuLValues"));
  EXPECT_EQ(dialog().fields[0].text, "200");
  EXPECT_EQ(dialog().fields[1].text, "200");
  EXPECT_TRUE(dialog().option("optIncremental")->checked);
}

TEST_F(LineCommands, LineByValuesUnchangedFieldsStandForTheExactCurrentPoint) {
  // The fields show the current point to four decimals.
  addPoint(123.456789, -98.7654321);
  ASSERT_TRUE(ctl->activate("mnuLPointPoint"));
  // The pick at (124, -99) falls within the pick box of the point.
  click(124, -99);
  typeKey("Esc");
  ASSERT_TRUE(ctl->activate("mnuLValues"));
  // 123.456789 is shown rounded to 123.4568.
  EXPECT_EQ(dialog().fields[0].text, "123.4568");
  const int32_t before = app->store.count;
  // OK with the fields untouched stands for the exact current point, so no line is drawn.
  ctl->dialogResult(true);
  EXPECT_TRUE(added(before).empty());
  // A typed end: the line starts at the exact current point.
  ok({"123.4568", "-200"});
  const auto made = added(before);
  ASSERT_EQ(made.size(), 1u);
  // The comparison is exact: the start keeps every digit of the current point, not the four shown.
  EXPECT_EQ(made[0].x[1], 123.456789);
  EXPECT_EQ(made[0].x[2], -98.7654321);
  EXPECT_EQ(made[0].x[4], 123.4568);  // after an OK the fields are taken as typed
  EXPECT_EQ(made[0].x[5], -200);
}

TEST_F(LineCommands, LineByValuesSelectPointPicksTheCurrentPoint) {
  addPoint(300, -100);
  ASSERT_TRUE(ctl->activate("mnuLValues"));
  // cmdSelect is set like an option. With it set, OK closes the dialog to pick a point instead of
  // drawing.
  choose("cmdSelect");
  ctl->dialogResult(true);
  EXPECT_FALSE(dialog().open);
  EXPECT_EQ(ctl->command(), 5111);
  EXPECT_EQ(ctl->prompt(), "Pick Point");
  click(301, -101);
  // The pick reopens the same form with the point's coordinates filled in and cmdSelect cleared.
  ASSERT_TRUE(dialog().open);
  EXPECT_EQ(dialog().form, "frmLVal");
  EXPECT_EQ(dialog().fields[0].text, "300");
  EXPECT_EQ(dialog().fields[1].text, "-100");
  EXPECT_FALSE(dialog().option("cmdSelect")->checked);
  const int32_t before = app->store.count;
  // (300, 0) is drawn from the picked point (300, -100).
  ok({"300", "0"});
  const auto made = added(before);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_TRUE(HasEnd(made[0], 300, -100) && HasEnd(made[0], 300, 0));
  ctl->dialogResult(false);

  // Esc during the selection: Polar Point later is Polar Point again.
  ASSERT_TRUE(ctl->activate("mnuLValues"));
  choose("cmdSelect");
  ctl->dialogResult(true);
  typeKey("Esc");
  ASSERT_TRUE(ctl->activate("mnuPPolarPoint"));
  click(301, -101);
  ASSERT_TRUE(dialog().open);
  // The form is frmDouble, not frmLVal, so the pick after Esc went to Polar Point.
  EXPECT_EQ(dialog().form, "frmDouble");
}

}  // namespace
}  // namespace zk
