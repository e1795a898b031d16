// The circle constructions' geometry, checked against what a tangent circle
// must satisfy rather than against the formulas: each solution has the radius
// asked for, passes through its touching points, and touches each reference
// there (a point: is it; a line: lies on it at distance R from the centre; a
// circle: lies on it with the centres and the touching point in line).

#include <gtest/gtest.h>

#include <cmath>

#include "geom/construct_circles.h"

namespace zk {
namespace {

// Tolerance for every geometric check; the cases use small coordinates, so results computed in
// double precision fall well inside it.
constexpr double kEps = 1e-9;

double Dist(Point2 a, Point2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Perpendicular distance from p to the infinite line through a and b: the cross product of (p − a)
// with the direction, divided by the direction's length. For the line (0,0)–(3,4) and p = (5,0)
// this is |5·4 − 0·3| / 5 = 4. The divisor is zero when a equals b, so a and b must differ.
double LineDistance(const LineRef& l, Point2 p) {
  const double dx = l.b.x - l.a.x, dy = l.b.y - l.a.y;
  return std::fabs((p.x - l.a.x) * dy - (p.y - l.a.y) * dx) / std::hypot(dx, dy);
}

// The point at deg degrees, counter-clockwise from +x, on the circle of centre c and radius r; for
// example, AtDeg({0,0}, 5, 90) is (0,5) up to rounding.
Point2 AtDeg(Point2 c, double r, double deg) {
  const double a = deg * 3.14159265358979323846 / 180;
  return {c.x + r * std::cos(a), c.y + r * std::sin(a)};
}

// The angles s and e point from the centre at the touching points.
void ExpectAnglesMatchTouches(const CircleSolution& s) {
  // The start angle s goes with touch1 and the end angle e with touch2.
  EXPECT_NEAR(Dist(AtDeg(s.centre, s.r, s.s), s.touch1), 0, kEps);
  EXPECT_NEAR(Dist(AtDeg(s.centre, s.r, s.e), s.touch2), 0, kEps);
}

// A touch point must lie on both circles. With a point reference (c.r = 0), this means the touch
// is the point itself and the centres are exactly r apart.
void ExpectTouchesCircle(const CircleSolution& s, CircleRef c, Point2 touch) {
  EXPECT_NEAR(Dist(s.centre, touch), s.r, kEps);
  EXPECT_NEAR(Dist(c.c, touch), c.r, kEps);
  // Tangent: the centres are r ± R apart.
  const double d = Dist(s.centre, c.c);
  // Outside and inside tangency are both accepted, because one solution list can hold both kinds.
  EXPECT_TRUE(std::fabs(d - (c.r + s.r)) < kEps || std::fabs(d - std::fabs(c.r - s.r)) < kEps)
      << "centre distance " << d << " for radii " << c.r << " and " << s.r;
}

// The touch point is on the line, the centre is r from the line and the touch is r from the
// centre, so the touch is the foot of the perpendicular from the centre.
void ExpectTouchesLine(const CircleSolution& s, const LineRef& l, Point2 touch) {
  EXPECT_NEAR(LineDistance(l, touch), 0, kEps);
  EXPECT_NEAR(LineDistance(l, s.centre), s.r, kEps);
  EXPECT_NEAR(Dist(s.centre, touch), s.r, kEps);
}

// After OrderArcAngles, the counter-clockwise sweep from s to e is the minor arc, or the major arc
// when asked. With minor, 10 and 350 become −10..10, a 20° sweep across zero. With major they stay
// 10..−10, the 340° way round, so e may end below s. An exact 180° pair keeps its order.
TEST(OrderArcAngles, MinorUnlessMajorWanted) {
  struct Case {
    double s, e;
    bool major;
    double wantS, wantE;
  } cases[] = {
      {90, 180, false, 90, 180},  {180, 90, false, 90, 180}, {10, 350, false, -10, 10},
      {350, 10, false, -10, 10},  {90, 180, true, 180, 90},  {10, 350, true, 10, -10},
      {0, 180, false, 0, 180},
  };
  for (const Case& c : cases) {
    // Copies are used because OrderArcAngles rewrites both angles in place.
    double s = c.s, e = c.e;
    OrderArcAngles(s, e, c.major);
    EXPECT_DOUBLE_EQ(s, c.wantS) << c.s << " " << c.e;
    EXPECT_DOUBLE_EQ(e, c.wantE) << c.s << " " << c.e;
  }
}

TEST(CirclesThroughTwoPoints, HalfDistanceGivesBothHalfCircles) {
  // A radius of half the 10-unit chord puts both centres at the midpoint (5,0), so the two
  // solutions are the two half circles.
  const CircleSolutions r = CirclesThroughTwoPoints({0, 0}, {10, 0}, 5, {});
  ASSERT_EQ(r.list.size(), 2u);
  for (const CircleSolution& s : r.list) {
    EXPECT_NEAR(s.centre.x, 5, kEps);
    EXPECT_NEAR(s.centre.y, 0, kEps);
    // The product is zero when the arc starts at either point, so the test does not fix which
    // point comes first.
    EXPECT_NEAR(Dist(AtDeg(s.centre, 5, s.s), {0, 0}) * Dist(AtDeg(s.centre, 5, s.s), {10, 0}), 0, kEps);
  }
  // Ordered, the two arcs are the upper and the lower half.
  double s0 = r.list[0].s, e0 = r.list[0].e, s1 = r.list[1].s, e1 = r.list[1].e;
  OrderArcAngles(s0, e0, false);
  OrderArcAngles(s1, e1, false);
  // Adding 720 before fmod brings negative starts into [0, 360). One half circle starts at 0 and
  // the other at 180, each sweeping 180.
  EXPECT_NEAR(std::fmod(s0 + 720, 360), 0, kEps);
  EXPECT_NEAR(e0 - s0, 180, kEps);
  EXPECT_NEAR(std::fmod(s1 + 720, 360), 180, kEps);
  EXPECT_NEAR(e1 - s1, 180, kEps);
}

TEST(CirclesThroughTwoPoints, LargerRadiusGivesTwoCentresSmallerNone) {
  // With a half-chord of 5 and radius 13, the centre is sqrt(169 − 25) = 12 off the chord, so the
  // centres are at (5, ±12).
  const CircleSolutions r = CirclesThroughTwoPoints({0, 0}, {10, 0}, 13, {});
  ASSERT_EQ(r.list.size(), 2u);
  EXPECT_NEAR(std::fabs(r.list[0].centre.y), 12, kEps);
  EXPECT_NEAR(r.list[0].centre.y, -r.list[1].centre.y, kEps);
  for (const CircleSolution& s : r.list) {
    EXPECT_NEAR(Dist(s.centre, {0, 0}), 13, kEps);
    EXPECT_NEAR(Dist(s.centre, {10, 0}), 13, kEps);
    ExpectAnglesMatchTouches(s);
  }
  // A radius of 3 is below the half-chord of 5, so there is no circle. Coincident points instead
  // report ConcentricCircles.
  const CircleSolutions none = CirclesThroughTwoPoints({0, 0}, {10, 0}, 3, {});
  EXPECT_TRUE(none.list.empty());
  EXPECT_EQ(none.lastError, GeoError::CirclesMiss);
  EXPECT_EQ(CirclesThroughTwoPoints({1, 1}, {1, 1}, 3, {}).lastError, GeoError::ConcentricCircles);
}

TEST(CirclesTouchingTwoLines, FourCornersOfCrossingLines) {
  const LineRef h{{-10, 0}, {10, 0}}, v{{0, -10}, {0, 10}};
  // The two axes cross at the origin; a radius of 2 puts one centre at (±2, ±2) in each quadrant.
  const CircleSolutions r = CirclesTouchingTwoLines(h, v, 2, {});
  ASSERT_EQ(r.list.size(), 4u);
  int quadrants = 0;
  for (const CircleSolution& s : r.list) {
    EXPECT_NEAR(std::fabs(s.centre.x), 2, kEps);
    EXPECT_NEAR(std::fabs(s.centre.y), 2, kEps);
    // x > 0 gives bit 1 and otherwise bit 2; this is shifted by 0 when y > 0 and by 2 otherwise.
    // The four quadrants map to 1, 2, 4 and 8, so the total 15 needs all four.
    quadrants |= (s.centre.x > 0 ? 1 : 2) << (s.centre.y > 0 ? 0 : 2);
    ExpectTouchesLine(s, h, s.touch1);
    ExpectTouchesLine(s, v, s.touch2);
    ExpectAnglesMatchTouches(s);
    double a = s.s, b = s.e;
    OrderArcAngles(a, b, false);
    // The touch points on perpendicular lines are a quarter turn apart: 90 for the minor arc, and
    // 270 for the major arc once a negative span is wrapped.
    EXPECT_NEAR(b - a, 90, kEps);
    a = s.s;
    b = s.e;
    OrderArcAngles(a, b, true);
    double span = b - a;
    while (span < 0) span += 360;
    EXPECT_NEAR(span, 270, kEps);
  }
  EXPECT_EQ(quadrants, 1 | 2 | 4 | 8);
}

TEST(CirclesTouchingTwoLines, ParallelLinesHaveNone) {
  // Parallel lines report ParallelLines and give no solutions.
  const CircleSolutions r = CirclesTouchingTwoLines({{0, 0}, {10, 0}}, {{0, 5}, {10, 5}}, 2, {});
  EXPECT_TRUE(r.list.empty());
  EXPECT_EQ(r.lastError, GeoError::ParallelLines);
}

TEST(CirclesTouchingTwoLines, SlantedLines) {
  const LineRef a{{0, 0}, {10, 3}}, b{{2, 8}, {7, -4}};
  const CircleSolutions r = CirclesTouchingTwoLines(a, b, 1.5, {});
  ASSERT_EQ(r.list.size(), 4u);
  for (const CircleSolution& s : r.list) {
    ExpectTouchesLine(s, a, s.touch1);
    ExpectTouchesLine(s, b, s.touch2);
    ExpectAnglesMatchTouches(s);
  }
}

// When point is set, the first reference is a point of radius 0. atLeast is a lower bound, so
// extra solutions pass as long as each one touches both references.
struct TwoCircleCase {
  CircleRef first, second;
  double R;
  bool point;
  size_t atLeast;
};

TEST(CirclesTouchingTwoCircles, EverySolutionTouchesBoth) {
  const TwoCircleCase cases[] = {
      {{{0, 0}, 5}, {{12, 0}, 3}, 10, false, 4},  // apart, a radius that reaches round both
      {{{0, 0}, 5}, {{4, 1}, 2}, 1, false, 2},    // overlapping
      {{{0, 0}, 0}, {{10, 0}, 4}, 3, true, 2},    // a point and a circle
      {{{-3, 2}, 0}, {{5, 5}, 6}, 1.5, true, 2},  // a point outside, small radius
      {{{0, 0}, 5}, {{20, 0}, 5}, 6, false, 2},   // far apart: only the outer pair meets
  };
  for (const TwoCircleCase& c : cases) {
    const CircleSolutions r = CirclesTouchingTwoCircles(c.first, c.second, c.R, c.point, {});
    EXPECT_GE(r.list.size(), c.atLeast);
    for (const CircleSolution& s : r.list) {
      EXPECT_NEAR(s.r, c.R, kEps);
      ExpectTouchesCircle(s, c.first, s.touch1);
      ExpectTouchesCircle(s, c.second, s.touch2);
      ExpectAnglesMatchTouches(s);
    }
  }
}

TEST(CirclesTouchingTwoCircles, ConcentricIsNotPossible) {
  // Concentric references give OperationNotPossible rather than a miss.
  const CircleSolutions r = CirclesTouchingTwoCircles({{1, 1}, 5}, {{1, 1}, 3}, 1, false, {});
  EXPECT_TRUE(r.list.empty());
  EXPECT_EQ(r.lastError, GeoError::OperationNotPossible);
}

TEST(CirclesTouchingLineAndCircle, EverySolutionTouchesBoth) {
  const LineRef line{{-10, 0}, {10, 0}};
  struct Case {
    CircleRef circle;
    bool point;
    size_t atLeast;
  } cases[] = {
      {{{0, 1}, 3}, false, 4},   // a circle crossing the line
      {{{2, 5}, 2}, false, 2},   // a circle above the line
      {{{3, 2}, 0}, true, 2},    // a point near the line
  };
  for (const Case& c : cases) {
    // Every case uses a radius of 2 against the x axis, so each centre has |y| = 2.
    const CircleSolutions r = CirclesTouchingLineAndCircle(line, c.circle, 2, c.point, {});
    EXPECT_GE(r.list.size(), c.atLeast);
    for (const CircleSolution& s : r.list) {
      ExpectTouchesLine(s, line, s.touch1);
      ExpectTouchesCircle(s, c.circle, s.touch2);
      ExpectAnglesMatchTouches(s);
    }
  }
  // A radius-2 circle touching the x axis has its centre at |y| = 2, at least 27 from (0,30),
  // which is too far to touch a circle of radius 1; the result is LineCircleMiss.
  const CircleSolutions far = CirclesTouchingLineAndCircle(line, {{0, 30}, 1}, 2, false, {});
  EXPECT_TRUE(far.list.empty());
  EXPECT_EQ(far.lastError, GeoError::LineCircleMiss);
}

TEST(RadiusZeroCircles, TouchTheirReferences) {
  // The distance 10 minus the radius 4 leaves a circle of radius 6 about the point.
  const CircleRef aboutPoint = CircleAboutPointToCircle({0, 0}, {{10, 0}, 4});
  EXPECT_NEAR(aboutPoint.r, 6, kEps);
  // The centres are 10 apart and the radii are 2 and 3, leaving a gap of 5; the gap circle has
  // radius 2.5 and is centred 4.5 from the first centre.
  const CircleRef gap = CircleInGap({{0, 0}, 2}, {{10, 0}, 3});
  EXPECT_NEAR(gap.r, 2.5, kEps);
  EXPECT_NEAR(Dist(gap.c, {0, 0}), 2 + 2.5, kEps);
  EXPECT_NEAR(Dist(gap.c, {10, 0}), 3 + 2.5, kEps);
  const LineRef slanted{{0, 0}, {3, 4}};
  const CircleRef toLine = CircleAboutCentreToLine(slanted, {5, 0});
  EXPECT_NEAR(toLine.r, LineDistance(slanted, {5, 0}), kEps);
  EXPECT_NEAR(toLine.r, 4, kEps);
}

TEST(ArcThroughThreePoints, RunsThroughTheMiddlePoint) {
  struct Case {
    Point2 a, b, c;
  } cases[] = {
      {{0, 0}, {5, 5}, {10, 0}},   // clockwise order: the arc runs from the last point
      {{10, 0}, {5, 5}, {0, 0}},   // counter-clockwise
      {{1, 2}, {-3, 7}, {4, 4}},
  };
  for (const Case& c : cases) {
    const ThreePointArc arc = ArcThroughThreePoints(c.a, c.b, c.c, {});
    ASSERT_EQ(arc.error, GeoError::None);
    for (Point2 p : {c.a, c.b, c.c}) EXPECT_NEAR(Dist(arc.centre, p), arc.r, kEps);
    // The middle point lies inside the sweep; the outer two are its ends.
    double mid = std::atan2(c.b.y - arc.centre.y, c.b.x - arc.centre.x) * 180 / 3.14159265358979323846;
    while (mid < arc.start) mid += 360;
    EXPECT_LE(mid, arc.end > arc.start ? arc.end : arc.end + 360);
    const Point2 s = AtDeg(arc.centre, arc.r, arc.start), e = AtDeg(arc.centre, arc.r, arc.end);
    EXPECT_NEAR(std::min(Dist(s, c.a), Dist(s, c.c)), 0, 1e-9);
    EXPECT_NEAR(std::min(Dist(e, c.a), Dist(e, c.c)), 0, 1e-9);
  }
  // (0,0), (5,5) and (10,0) lie on the circle of centre (5,0) and radius 5.
  const ThreePointArc half = ArcThroughThreePoints({0, 0}, {5, 5}, {10, 0}, {});
  EXPECT_NEAR(half.centre.x, 5, kEps);
  EXPECT_NEAR(half.centre.y, 0, kEps);
  EXPECT_NEAR(half.r, 5, kEps);
}

TEST(ArcThroughThreePoints, CollinearOrRepeatedPointsMakeALine) {
  // Collinear points, and a repeated point, both give PointsMakeLine.
  EXPECT_EQ(ArcThroughThreePoints({0, 0}, {5, 0}, {10, 0}, {}).error, GeoError::PointsMakeLine);
  EXPECT_EQ(ArcThroughThreePoints({0, 0}, {1, 1}, {3, 3}, {}).error, GeoError::PointsMakeLine);
  EXPECT_EQ(ArcThroughThreePoints({0, 0}, {0, 0}, {3, 1}, {}).error, GeoError::PointsMakeLine);
}

}  // namespace
}  // namespace zk
