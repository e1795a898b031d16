/*
 * Tests TrimElements, which cuts or extends a first picked element to meet a second one and, in
 * double mode, trims the second as well. Each pick names an element and a point on it; the side of
 * the pick is the side kept, and where two crossings exist the one nearer the other element's pick
 * is used. A trimmed line is stored with its new end as start and its kept end as end. Concentric
 * arcs of one radius are joined into the first, the second being marked with type -12. Failures
 * report a code and one "Geometry Error" message and leave the store unchanged, refusals only
 * beep, and a successful trim records state that oops() uses to put both elements back.
 */
#include <gtest/gtest.h>

#include "edit_fixture.h"

namespace zk {
namespace {

using test::DistToCircle;
using test::DistToLine;
using test::kTight;

class Trim : public ::testing::Test, public test::EditFixture {};

// With the wall at 5 a click at 2 keeps the (0, 0) end and a click at 8 the (10, 0) end; a wall at
// 15 lies past the line, which is extended to it. Either way the new end is written as the start,
// so the click at 2 leaves the line reversed as (5, 0)-(0, 0).
TEST_F(Trim, LineKeepsThePickedSideAndEndsOnTheTrimmingLine) {
  struct Case { double wall; Point2 click; Point2 keptEnd; };
  // Trim from either side, and extend beyond the far end.
  for (const Case& c : {Case{5, {2, 0}, {0, 0}}, Case{5, {8, 0}, {10, 0}}, Case{15, {2, 0}, {0, 0}}}) {
    store.clear();
    addLine(0, 0, 10, 0);     // 11
    addLine(c.wall, -5, c.wall, 5);  // 12
    const EditResult r = TrimElements(store, ctx, 11, pick(11, c.click), 12, pick(12, {c.wall, 1}),
                                      TrimMode::Single);
    ASSERT_TRUE(r.done()) << c.wall;
    EXPECT_LT(DistToLine(start(11), {c.wall, -5}, {c.wall, 5}), kTight);
    EXPECT_NEAR(start(11).x, c.wall, kTight);
    EXPECT_NEAR(start(11).y, 0, kTight);
    EXPECT_EQ(end(11).x, c.keptEnd.x);
    EXPECT_EQ(end(11).y, c.keptEnd.y);
    // The trimming line is untouched in single mode.
    EXPECT_EQ(start(12).y, -5);
    EXPECT_EQ(end(12).y, 5);
  }
}

// Both lines cross at (2, 2): the first rises 5 over 10, so at x 2 it is at y -1 + 3. The picks at
// (5, 3.5) and (3, 0) keep the (6, 4) and (4, -2) sides.
TEST_F(Trim, DoubleModeTrimsBothToTheirCrossing) {
  addLine(-4, -1, 6, 4);  // 11, through (2, 2)
  addLine(0, 6, 4, -2);   // 12, through (2, 2)
  TrimElements(store, ctx, 11, pick(11, {5, 3.5}), 12, pick(12, {3, 0}), TrimMode::Double);
  // Each keeps the side it was picked on and starts at the crossing.
  EXPECT_NEAR(start(11).x, 2, kTight);
  EXPECT_NEAR(start(11).y, 2, kTight);
  EXPECT_EQ(end(11).x, 6);
  EXPECT_NEAR(start(12).x, 2, kTight);
  EXPECT_NEAR(start(12).y, 2, kTight);
  EXPECT_EQ(end(12).x, 4);
  EXPECT_EQ(end(12).y, -2);
}

// The new start takes its z from the wall pick's nearEnd, 7 here, while the kept end keeps z 0 in
// x[6].
TEST_F(Trim, NewLineEndTakesTheLastPicksZ) {
  addLine(0, 0, 10, 0);
  addLine(5, -5, 5, 5);
  ElementPick wall = pick(12, {5, 1});
  wall.nearEnd.z = 7;
  TrimElements(store, ctx, 11, pick(11, {2, 0}), 12, wall, TrimMode::Single);
  EXPECT_EQ(store.slot(11).x[3], 7);
  EXPECT_EQ(store.slot(11).x[6], 0);
}

// The line y = 0 meets the circle about (10, 0) of radius 3 at x 7 and x 13; the pick at 180
// degrees on the left half chooses x 7.
TEST_F(Trim, LineAgainstArcEndsOnTheCircleNearestTheArcPick) {
  addLine(0, 0, 20, 0);        // 11
  addArc(10, 0, 3, 90, 270);   // 12: left half of a circle about (10, 0)
  TrimElements(store, ctx, 11, pick(11, {2, 0}), 12, pick(12, arcPoint(12, 180)), TrimMode::Single);
  EXPECT_LT(DistToCircle(start(11), {10, 0}, 3), kTight);
  EXPECT_NEAR(start(11).x, 7, kTight);
  EXPECT_EQ(end(11).x, 0);
}

// The line x = 3 crosses the circle of radius 5 at (3, 4) and (3, -4); the pick at 30 degrees
// leaves the start at 0 and moves the end, and the line's pick at (3, 3) chooses the crossing with
// positive y.
TEST_F(Trim, ArcAgainstLineMovesTheEndBeyondThePick) {
  addArc(0, 0, 5, 0, 180);  // 11
  addLine(3, -6, 3, 6);     // 12
  TrimElements(store, ctx, 11, pick(11, arcPoint(11, 30)), 12, pick(12, {3, 3}), TrimMode::Single);
  EXPECT_EQ(angle(11, 5), 0);
  EXPECT_LT(DistToLine(arcPoint(11, angle(11, 6)), {3, -6}, {3, 6}), kTight);
  EXPECT_GT(arcPoint(11, angle(11, 6)).y, 0);  // the crossing nearer the line's pick
}

// Extending 10..90 back to -20 degrees does not store a negative start: the start becomes 340 and
// the end is raised by 360 to 450, keeping start below end.
TEST_F(Trim, ExtendingAnArcBackAcrossZeroMovesItsStart) {
  addArc(0, 0, 5, 10, 90);  // 11
  const Point2 target = test::OnCircle({0, 0}, 5, -20);
  addLine(0, 0, target.x * 2, target.y * 2);  // 12: a ray through -20 degrees
  TrimElements(store, ctx, 11, pick(11, arcPoint(11, 45)), 12, pick(12, target), TrimMode::Single);
  EXPECT_NEAR(angle(11, 5), 340, 1e-9);
  EXPECT_NEAR(angle(11, 6), 450, 1e-9);
}

// Both circles of radius 5, about (0, 0) and (6, 0), cross at (3, ±4); the picks on the upper
// parts of both arcs select (3, 4), so the end of arc 11 moves there and its start stays at 0.
TEST_F(Trim, ArcAgainstArcEndsOnBothCircles) {
  addArc(0, 0, 5, 0, 180);  // 11
  addArc(6, 0, 5, 90, 270); // 12
  TrimElements(store, ctx, 11, pick(11, arcPoint(11, 20)), 12, pick(12, arcPoint(12, 120)),
               TrimMode::Single);
  const Point2 e = arcPoint(11, angle(11, 6));
  EXPECT_LT(DistToCircle(e, {6, 0}, 5), kTight);
  EXPECT_NEAR(e.x, 3, kTight);
  EXPECT_NEAR(e.y, 4, kTight);
  EXPECT_EQ(angle(11, 5), 0);
}

// Arcs 11 and 12 share a centre and a radius, so the trim joins them into 11 and removes 12.
// Cases: neighbours in either order give 0..180; 270..360 followed by 0..90 gives 270..450 across
// zero; and the gap from 90 to 180 is spanned in double mode, giving 0..270.
TEST_F(Trim, ConcentricArcsOfOneRadiusJoin) {
  struct Case { double a0, a1, b0, b1, s, e; };
  for (const Case& c : {Case{0, 90, 90, 180, 0, 180}, Case{90, 180, 0, 90, 0, 180},
                        Case{270, 360, 0, 90, 270, 450}, Case{0, 90, 180, 270, 0, 270}}) {
    store.clear();
    addArc(1, 1, 5, c.a0, c.a1);
    addArc(1, 1, 5, c.b0, c.b1);
    const EditResult r = TrimElements(store, ctx, 11, pick(11, arcPoint(11, c.a0 + 1)), 12,
                                      pick(12, arcPoint(12, c.b0 + 1)), TrimMode::Double);
    ASSERT_TRUE(r.done());
    EXPECT_DOUBLE_EQ(angle(11, 5), c.s) << c.a0 << " " << c.b0;
    EXPECT_DOUBLE_EQ(angle(11, 6), c.e) << c.a0 << " " << c.b0;
    EXPECT_EQ(store.typeAt(12), -12);
    EXPECT_EQ(store.counters.arcs, 1);
    EXPECT_EQ(store.counters.endPoints, 2);
  }
}

// Concentric arcs join only when their radii agree at four decimals.
TEST_F(Trim, ConcentricArcsJoinOnlyWhenTheRadiiAgree) {
  // 5.00004 and 4.99996 lie 0.00004 from 5 and join, while 5.00006 already fails. On failure arc
  // 11 keeps its end at 90, arc 12 stays an arc, and one message is shown.
  struct Case { double r2; bool join; };
  for (const Case& c : {Case{5.00004, true}, Case{4.99996, true}, Case{5.00006, false},
                        Case{5.001, false}, Case{5.04, false}, Case{4.96, false}, Case{5.5, false}}) {
    store.clear();
    host.messages.clear();
    addArc(1, 1, 5, 0, 90);       // 11
    addArc(1, 1, c.r2, 90, 180);  // 12
    const EditResult r = TrimElements(store, ctx, 11, pick(11, arcPoint(11, 1)), 12,
                                      pick(12, arcPoint(12, 91)), TrimMode::Single);
    if (c.join) {
      EXPECT_TRUE(r.done()) << c.r2;
      EXPECT_EQ(store.typeAt(12), -12) << c.r2;
      EXPECT_DOUBLE_EQ(angle(11, 6), 180) << c.r2;
    } else {
      EXPECT_EQ(r.error, GeoError::ConcentricCircles) << c.r2;
      EXPECT_EQ(store.typeAt(12), et::Arc) << c.r2;
      EXPECT_DOUBLE_EQ(angle(11, 6), 90) << c.r2;
      ASSERT_EQ(host.messages.size(), 1u) << c.r2;
      EXPECT_EQ(host.messages[0].text, "Concentric circles");
    }
  }
}

// Ends closer than half a thousandth of a degree meet; a visible gap stays a
// gap, whether it closes the circle at a's end or across its start.
TEST_F(Trim, ArcJoinBridgesOnlyGapsBelowTheAngleTolerance) {
  // Cases with b ending near 360: a gap of 0.0003 degrees is bridged, so a 0..180 closes to
  // 0..360, while gaps of 0.001 and more leave a ending where b ends. With a 0..90, a b that ends
  // 0.0003 short of 360 leads into a's start across zero, giving 180..450. A b starting after 90
  // continues a to 180, whether the gap is 0.0003 or 0.3.
  struct Case { double a0, a1, b0, b1, s, e; };
  const Case cases[] = {
      {0, 180, 180, 359.9997, 0, 360},      // closes the circle
      {0, 180, 180, 359.999, 0, 359.999},
      {0, 180, 180, 359.99, 0, 359.99},
      {0, 180, 180, 359.7, 0, 359.7},
      {0, 90, 180, 359.9997, 180, 450},     // b leads into a across 0
      {0, 90, 180, 359.99, 0, 359.99},      // apart: a takes b's end
      {0, 90, 180, 359.7, 0, 359.7},
      {0, 90, 90.0003, 180, 0, 180},        // b continues a
      {0, 90, 90.3, 180, 0, 180},
  };
  for (const Case& c : cases) {
    store.clear();
    addArc(1, 1, 5, c.a0, c.a1);
    addArc(1, 1, 5, c.b0, c.b1);
    const EditResult r = TrimElements(store, ctx, 11, pick(11, arcPoint(11, c.a0 + 1)), 12,
                                      pick(12, arcPoint(12, c.b0 + 1)), TrimMode::Single);
    ASSERT_TRUE(r.done()) << c.b1;
    EXPECT_NEAR(angle(11, 5), c.s, 1e-9) << c.a1 << " " << c.b0 << " " << c.b1;
    EXPECT_NEAR(angle(11, 6), c.e, 1e-9) << c.a1 << " " << c.b0 << " " << c.b1;
    EXPECT_EQ(store.typeAt(12), -12);
  }
}

// The pairs fail in three ways: concentric arcs of radii 5 and 3, the parallel lines y = 0 and y =
// 1, and the arc of radius 5 about the origin against the line y = 20, which it never reaches.
// Picks sit at each element's start. After all three the elements keep their ends and no trim
// state is recorded.
TEST_F(Trim, FailuresReportTheirCodeAndChangeNothing) {
  addArc(0, 0, 5, 0, 90);   // 11
  addArc(0, 0, 3, 0, 90);   // 12
  addLine(0, 0, 10, 0);     // 13
  addLine(0, 1, 10, 1);     // 14
  addLine(0, 20, 10, 20);   // 15
  struct Case { int32_t a, b; GeoError code; const char* text; };
  for (const Case& c : {Case{11, 12, GeoError::ConcentricCircles, "Concentric circles"},
                        Case{13, 14, GeoError::ParallelLines, "Parallel Lines"},
                        Case{11, 15, GeoError::LineCircleMiss, "Line and Circle not intersecting"}}) {
    host.messages.clear();
    const EditResult r = TrimElements(store, ctx, c.a, pick(c.a, start(c.a)), c.b,
                                      pick(c.b, start(c.b)), TrimMode::Single);
    EXPECT_EQ(r.status, EditStatus::Failed);
    EXPECT_EQ(r.error, c.code);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, c.text);
    EXPECT_EQ(host.messages[0].title, "Geometry Error");
  }
  EXPECT_EQ(angle(11, 6), 90);
  EXPECT_EQ(end(13).x, 10);
  EXPECT_FALSE(store.trim.active);
}

// Picking one element twice, or a point with an empty pick, is refused with a beep and no message;
// two refusals, two beeps.
TEST_F(Trim, SameElementTwiceOrAPointOnlyBeeps) {
  addLine(0, 0, 10, 0);
  addPoint(5, 5);
  EXPECT_EQ(TrimElements(store, ctx, 11, pick(11, {1, 0}), 11, pick(11, {2, 0}), TrimMode::Single).status,
            EditStatus::Refused);
  EXPECT_EQ(TrimElements(store, ctx, 11, pick(11, {1, 0}), 12, {}, TrimMode::Single).status,
            EditStatus::Refused);
  EXPECT_EQ(host.beeps, 2);
  EXPECT_TRUE(host.messages.empty());
}

// A double trim records trim state with created 0; oops() then restores both lines to their
// original ends.
TEST_F(Trim, OopsPutsBothElementsBack) {
  addLine(-4, -1, 6, 4);
  addLine(0, 6, 4, -2);
  TrimElements(store, ctx, 11, pick(11, {5, 3.5}), 12, pick(12, {3, 0}), TrimMode::Double);
  ASSERT_TRUE(store.trim.active);
  EXPECT_EQ(store.trim.created, 0);
  store.oops();
  EXPECT_EQ(start(11).x, -4);
  EXPECT_EQ(end(11).x, 6);
  EXPECT_EQ(start(12).y, 6);
  EXPECT_EQ(end(12).y, -2);
}

// The pick at (8, 0) keeps the (10, 0) side, so the line is cut at (3, 0) into (3, 0)-(10, 0), and
// this call leaves no trim state for oops().
TEST_F(Trim, AutomaticTrimToAPoint) {
  addLine(0, 0, 10, 0);
  EXPECT_TRUE(TrimElementToPoint(store, ctx, 11, pick(11, {8, 0}), {3, 0}, 0).done());
  EXPECT_EQ(start(11).x, 3);
  EXPECT_EQ(end(11).x, 10);
  EXPECT_FALSE(store.trim.active);
}

}  // namespace
}  // namespace zk
