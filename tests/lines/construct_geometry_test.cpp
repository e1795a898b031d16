// The geometry of the point and line constructions, checked against what the
// result must touch or pass through rather than against the formulas.

#include <gtest/gtest.h>

#include <cmath>

#include "geom/construct_lines.h"
#include "geom/construct_points.h"

namespace zk {
namespace {

// Absolute tolerance for computed coordinates and distances. TouchesAtAnEnd scales it for its dot
// product, and the few angle checks use their own 1e-9.
constexpr double kEps = 1e-9;
// The construction functions take angles in degrees, so the tests convert with this constant
// before calling cos, sin or atan2.
constexpr double kPi = 3.14159265358979323846;

double Dist(Point2 a, Point2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Distance from p to the unbounded line through a and b.
double DistToLine(Point2 p, Point2 a, Point2 b) {
  // The cross product of (b - a) and (p - a) is twice the area of triangle a b p, so dividing by
  // the base |ab| gives the height. For example, p (0, 5), a (0, 0), b (10, 0) gives |10 × 5 - 0|
  // / 10 = 5. a and b must differ, or the division is by zero.
  return std::fabs((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / Dist(a, b);
}

// A segment touches a circle at one of its ends: that end is on the circle
// and the segment runs square to the radius there (so the whole line stays
// outside it).
bool TouchesAtAnEnd(const Segment& s, const Circle& c) {
  // Each end is tried in turn, with the other end giving the segment's direction, so the touch may
  // be at either a or b.
  for (const auto& [end, other] : {std::pair{s.a, s.b}, std::pair{s.b, s.a}}) {
    // The radius is taken by its size, so a circle given with a negative r is checked like a
    // positive one. Zero means the end lies on the circle.
    const double onCircle = Dist(end, c.centre) - std::fabs(c.r);
    // This is the dot product of the segment's direction with the radius at that end. Zero means
    // the segment is square to the radius there, which is what a tangent needs.
    const double dot = (other.x - end.x) * (end.x - c.centre.x) + (other.y - end.y) * (end.y - c.centre.y);
    // The dot product grows with both the segment length and the radius, so its tolerance is
    // scaled by both. max(1, |r|) keeps a tiny radius from shrinking the tolerance below kEps
    // times the length.
    if (std::fabs(onCircle) < kEps && std::fabs(dot) < kEps * Dist(s.a, s.b) * std::max(1.0, std::fabs(c.r)))
      return true;
  }
  return false;
}

// --- intersection points ------------------------------------------------------------

TEST(PointSolutions, LineTangentToArcGivesOneTouchingPoint) {
  // The horizontal line y = 10 grazes the radius-10 circle about the origin, so the only shared
  // point is (0, 10).
  const PointSolutions s = LineArcPoints({{-20, 10}, {20, 10}}, {0, 0}, 10);
  ASSERT_EQ(s.error, GeoError::None);
  ASSERT_EQ(s.points.size(), 1u);
  EXPECT_NEAR(Dist(s.points[0], {0, 0}), 10, kEps);
  EXPECT_NEAR(DistToLine(s.points[0], {-20, 10}, {20, 10}), 0, kEps);
}

TEST(PointSolutions, LineCrossingArcGivesBothCrossingsSideMinusFirst) {
  // (1, 2) is about 2.86 from this line, well inside the radius 10, so the line crosses the circle
  // twice.
  const Point2 a{-20, 3}, b{25, 7};
  const PointSolutions s = LineArcPoints({a, b}, {1, 2}, 10);
  ASSERT_EQ(s.points.size(), 2u);
  for (const Point2& p : s.points) {
    EXPECT_NEAR(Dist(p, {1, 2}), 10, kEps);
    EXPECT_NEAR(DistToLine(p, a, b), 0, kEps);
  }
  // Side +1 is met first travelling from the line's first point: it is second.
  EXPECT_GT(Dist(s.points[0], a), Dist(s.points[1], a));
}

TEST(PointSolutions, FailuresCarryTheirCodes) {
  // y = 11 clears the radius-10 circle by 1.
  EXPECT_EQ(LineArcPoints({{-20, 11}, {20, 11}}, {0, 0}, 10).error, GeoError::LineCircleMiss);
  // Two identical circles still report ConcentricCircles rather than giving points.
  EXPECT_EQ(ArcArcPoints({0, 0}, 5, {0, 0}, 5).error, GeoError::ConcentricCircles);
  // Centres 20 apart exceed the radius sum 5 + 5 = 10.
  EXPECT_EQ(ArcArcPoints({0, 0}, 5, {20, 0}, 5).error, GeoError::CirclesMiss);
}

TEST(PointSolutions, CrossingArcsGiveTwoPointsOnBoth) {
  // The centres are sqrt(37) ≈ 6.08 apart, between |5 - 4| = 1 and 5 + 4 = 9, so the circles cross
  // twice.
  const PointSolutions s = ArcArcPoints({0, 0}, 5, {6, 1}, 4);
  ASSERT_EQ(s.points.size(), 2u);
  for (const Point2& p : s.points) {
    EXPECT_NEAR(Dist(p, {0, 0}), 5, kEps);
    EXPECT_NEAR(Dist(p, {6, 1}), 4, kEps);
  }
  // Centres 10 apart equal the radius sum, so the circles touch once, at (5, 0). Only x is
  // checked.
  const PointSolutions touching = ArcArcPoints({0, 0}, 5, {10, 0}, 5);
  ASSERT_EQ(touching.points.size(), 1u);
  EXPECT_NEAR(touching.points[0].x, 5, kEps);
}

// --- points of elements -----------------------------------------------------------

TEST(ElementPoints, ArcEndsAndMiddle) {
  // Centre (2, 3), radius 4, from 30° to 150°. The middle angle is 90°, which puts the midpoint
  // straight above the centre at (2, 7).
  const ArcGeom arc{{2, 3}, 4, 30, 150};
  EXPECT_NEAR(ArcMidPoint(arc).x, 2, kEps);
  EXPECT_NEAR(ArcMidPoint(arc).y, 7, kEps);
  const Point2 s = ArcStartPoint(arc), e = ArcEndPoint(arc);
  EXPECT_NEAR(Dist(s, {2, 3}), 4, kEps);
  // 30° and 150° mirror each other across the vertical through the centre. So the ends share y,
  // and the start (x ≈ 5.46) lies right of the end (x ≈ -1.46).
  EXPECT_NEAR(s.y, e.y, kEps);
  EXPECT_GT(s.x, e.x);
  // An arc across 0°: the middle of 300° .. 420° is at 0°.
  EXPECT_NEAR(ArcMidPoint({{0, 0}, 1, 300, 420}).x, 1, kEps);
  // The end returned is (10, 0), about 3.16 from (7, 1), against 7.07 for (0, 0). It is compared
  // exactly because it is one of the given ends.
  EXPECT_EQ(NearerEnd({0, 0}, {10, 0}, {7, 1}).x, 10);
}

TEST(ElementPoints, SketchRoundsToTheGrid) {
  // A grid of 0 leaves the point as given.
  EXPECT_EQ(SketchPoint({3.3, -3.6}, 0).x, 3.3);
  // Each coordinate goes to the nearest multiple of 2.5. 3.3 is 1.32 steps, which rounds to 1,
  // giving 2.5. -3.6 is -1.44 steps, which rounds to -1, giving -2.5.
  const Point2 p = SketchPoint({3.3, -3.6}, 2.5);
  EXPECT_DOUBLE_EQ(p.x, 2.5);
  EXPECT_DOUBLE_EQ(p.y, -2.5);
  // -3.8 is -1.52 steps, which rounds to -2, giving -5.
  EXPECT_DOUBLE_EQ(SketchPoint({3.8, -3.8}, 2.5).y, -5);
}

// --- pitch circle and points on a line --------------------------------------------

TEST(PitchCircle, EvenSpacingWhenTheIncrementIsZero) {
  const Point2 c{5, -2};
  // Radius 20 and six points. With the last argument 0 the points fall 360 / 6 = 60° apart, the
  // first at 0°.
  const auto pts = PitchCirclePoints(c, 20, 6, 0, 0);
  ASSERT_EQ(pts.size(), 6u);
  for (size_t k = 0; k < pts.size(); ++k) {
    EXPECT_NEAR(Dist(pts[k], c), 20, kEps);
    // The k-th point is expected at 60k degrees. For k = 1 that is (5 + 20 cos 60°, -2 + 20 sin
    // 60°) = (15, 15.32).
    const double want = 60.0 * static_cast<double>(k) * kPi / 180;
    EXPECT_NEAR(pts[k].x, c.x + 20 * std::cos(want), kEps);
    EXPECT_NEAR(pts[k].y, c.y + 20 * std::sin(want), kEps);
  }
  // Neighbours are one chord of 60° apart: the radius.
  for (size_t k = 0; k < pts.size(); ++k) EXPECT_NEAR(Dist(pts[k], pts[(k + 1) % 6]), 20, kEps);
}

TEST(PitchCircle, GivenIncrementAndNothingForZeroRadiusOrCount) {
  // An increment of 10 spaces the six points 10° apart rather than evenly, so they run from 0° to
  // 50°.
  const auto pts = PitchCirclePoints({0, 0}, 10, 6, 0, 10);
  ASSERT_EQ(pts.size(), 6u);
  EXPECT_NEAR(std::atan2(pts[5].y, pts[5].x) * 180 / kPi, 50, 1e-9);
  EXPECT_NEAR(std::atan2(pts[1].y, pts[1].x) * 180 / kPi, 10, 1e-9);
  // A radius of 0 and a count of 0 each give an empty list.
  EXPECT_TRUE(PitchCirclePoints({0, 0}, 0, 6, 0, 0).empty());
  EXPECT_TRUE(PitchCirclePoints({0, 0}, 10, 0, 0, 0).empty());
}

TEST(PointsOnLine, FiveOnEightAreTwoApartWithBothEnds) {
  // b lies 8 from a along the unit direction (0.6, 0.8). Five points that include both ends are
  // therefore 8 / 4 = 2 apart.
  const Point2 a{1, 1}, b{1 + 8 * 0.6, 1 + 8 * 0.8};
  const auto pts = PointsAlongLine(a, b, 5);
  ASSERT_EQ(pts.size(), 5u);
  // The ends are compared exactly: the first and last points must equal a and b, not
  // approximations of them.
  EXPECT_EQ(pts.front().x, a.x);
  EXPECT_EQ(pts.back().x, b.x);
  EXPECT_EQ(pts.back().y, b.y);
  for (size_t k = 0; k + 1 < pts.size(); ++k) {
    EXPECT_NEAR(Dist(pts[k], pts[k + 1]), 2, kEps);
    EXPECT_NEAR(DistToLine(pts[k], a, b), 0, kEps);
  }
  // A single point cannot hold both ends, so a count of 1 gives nothing.
  EXPECT_TRUE(PointsAlongLine(a, b, 1).empty());
}

// --- tangent lines ------------------------------------------------------------------

TEST(Tangents, TheWorkedExample) {
  // Two unit circles with centres 10 apart on the x-axis. The tangent returned runs along y = -1,
  // from under the first centre to under the second.
  const TangentLine t = CommonTangent({{0, 0}, 1}, {{10, 0}, 1});
  ASSERT_EQ(t.error, GeoError::None);
  EXPECT_NEAR(t.line.a.x, 0, kEps);
  EXPECT_NEAR(t.line.a.y, -1, kEps);
  EXPECT_NEAR(t.line.b.x, 10, kEps);
  EXPECT_NEAR(t.line.b.y, -1, kEps);
}

TEST(Tangents, EqualCrossingArcsHaveOnlyTheTwoOuterTangents) {
  // Equal radii 5 with centres sqrt(40) ≈ 6.32 apart make the circles cross, so no crossing
  // tangent exists. The two outer tangents are still returned, together with TangencyNotPossible.
  const Circle a{{0, 0}, 5}, b{{6, 2}, 5};
  const TangentLines t = TangentsBetween(a, b, true);
  ASSERT_EQ(t.lines.size(), 2u);
  EXPECT_EQ(t.error, GeoError::TangencyNotPossible);
  for (const Segment& s : t.lines) {
    EXPECT_TRUE(TouchesAtAnEnd(s, a));
    EXPECT_TRUE(TouchesAtAnEnd(s, b));
    // A tangent lies exactly r from the centre of each circle it touches.
    EXPECT_NEAR(DistToLine(a.centre, s.a, s.b), 5, kEps);
    EXPECT_NEAR(DistToLine(b.centre, s.a, s.b), 5, kEps);
  }
  // One on each side of the centre line.
  EXPECT_GT(Dist(t.lines[0].a, t.lines[1].a), 9);
}

TEST(Tangents, SeparateArcsHaveFourTwoOfThemCrossing) {
  // The centres are sqrt(425) ≈ 20.6 apart, more than 3 + 2 = 5, so all four tangents exist.
  const Circle a{{0, 0}, 3}, b{{20, 5}, 2};
  const TangentLines t = TangentsBetween(a, b, true);
  ASSERT_EQ(t.lines.size(), 4u);
  int crossing = 0;
  for (const Segment& s : t.lines) {
    EXPECT_TRUE(TouchesAtAnEnd(s, a));
    EXPECT_TRUE(TouchesAtAnEnd(s, b));
    // A crossing tangent has the centres on opposite sides.
    const auto side = [&](Point2 p) { return (s.b.x - s.a.x) * (p.y - s.a.y) - (s.b.y - s.a.y) * (p.x - s.a.x); };
    // side() is the signed cross product, and a negative product puts the centres on opposite
    // sides. The bool adds to the count as 0 or 1.
    crossing += side(a.centre) * side(b.centre) < 0;
  }
  EXPECT_EQ(crossing, 2);
}

TEST(Tangents, FromAPointThroughThePointAndTouchingTheArc) {
  const Point2 p{12, 4};
  // p is sqrt(121 + 25) ≈ 12.08 from the centre (1, -1), outside the radius 4, so two tangents
  // exist.
  const Circle arc{{1, -1}, 4};
  // The point goes in as a circle of radius 0 centred on p.
  const TangentLines t = TangentsBetween({p, 0}, arc, false);
  ASSERT_EQ(t.lines.size(), 2u);
  for (const Segment& s : t.lines) {
    // Either end of the tangent may be the point.
    EXPECT_TRUE(Dist(s.a, p) < kEps || Dist(s.b, p) < kEps);
    EXPECT_TRUE(TouchesAtAnEnd(s, arc));
  }
  // Two different tangents: the first runs from the point, the second to it.
  EXPECT_GT(Dist(t.lines[0].b, t.lines[1].a), 1);

  // (2, -1) is 1 from the centre, inside the radius 4, so there is no tangent and the list is
  // empty.
  const TangentLines inside = TangentsBetween({{2, -1}, 0}, arc, false);
  EXPECT_TRUE(inside.lines.empty());
  EXPECT_EQ(inside.error, GeoError::TangencyNotPossible);
}

TEST(Tangents, ArcAngleLinesRunInTheDirectionAndTouch) {
  const Circle arc{{3, 4}, 5};
  // Length 12 in the 30° direction. Lines in one direction touch a circle only at the two ends of
  // the diameter square to it.
  const auto lines = ArcAngleLines(arc, 12, 30);
  ASSERT_EQ(lines.size(), 2u);
  for (const Segment& s : lines) {
    EXPECT_NEAR(Dist(s.a, s.b), 12, kEps);
    // atan2 of b - a gives the direction from a to b, so both lines must point along +30°, not
    // -150°.
    EXPECT_NEAR(std::atan2(s.b.y - s.a.y, s.b.x - s.a.x) * 180 / kPi, 30, 1e-9);
    EXPECT_TRUE(TouchesAtAnEnd(s, arc));
  }
  // The two touch points are a diameter apart, 2 × 5 = 10.
  EXPECT_NEAR(Dist(lines[0].a, lines[1].a), 10, kEps);  // opposite sides
}

TEST(Perpendicular, EndsSquareOnTheLine) {
  const LineGeom l{{0, 0}, {10, 5}};
  // The line runs through (0, 0) and (10, 5), and the perpendicular starts at the given point (2,
  // 9).
  const Segment s = PerpendicularFrom(l, {2, 9});
  // The foot works out at (5.2, 2.6): projecting (2, 9) onto the direction (10, 5) gives t = 65 /
  // 125 = 0.52.
  EXPECT_NEAR(DistToLine(s.b, l.a, l.b), 0, kEps);
  // The dot product with the line's direction (10, 5) must vanish for the two to be square.
  EXPECT_NEAR((s.b.x - s.a.x) * 10 + (s.b.y - s.a.y) * 5, 0, kEps);
  EXPECT_EQ(s.a.x, 2);
}

// --- rectangles ------------------------------------------------------------------------

Point2 PieceStart(const RectPiece& p) {
  // A line piece uses its segment as it stands. An arc's start is computed from its centre, its
  // radius and its start angle in degrees.
  if (!p.arc) return p.line.a;
  const double a = p.start * kPi / 180;
  return {p.centre.x + p.r * std::cos(a), p.centre.y + p.r * std::sin(a)};
}
Point2 PieceEnd(const RectPiece& p) {
  if (!p.arc) return p.line.b;
  const double a = p.end * kPi / 180;
  return {p.centre.x + p.r * std::cos(a), p.centre.y + p.r * std::sin(a)};
}
// The pieces close up counter-clockwise: each ends where the next starts.
void ExpectClosedLoop(const RectangleShape& s) {
  ASSERT_FALSE(s.pieces.empty());
  for (size_t k = 0; k < s.pieces.size(); ++k) {
    // The modulo wraps the last piece back to the first, so the loop must also close there.
    const Point2 end = PieceEnd(s.pieces[k]), next = PieceStart(s.pieces[(k + 1) % s.pieces.size()]);
    EXPECT_NEAR(Dist(end, next), 0, kEps) << "after piece " << k;
  }
}

TEST(Rectangle, SharpCornersAboutTheCentre) {
  // 150 by 100 about the origin with radius 0 gives four plain lines. The first is the bottom
  // side, from (-75, -50) to (75, -50).
  const RectangleShape s = RectangleFromValues({0, 0}, RectDatum::Centre, 150, 100, 0);
  ASSERT_TRUE(s.ok);
  ASSERT_EQ(s.pieces.size(), 4u);
  for (const RectPiece& p : s.pieces) EXPECT_FALSE(p.arc);
  EXPECT_EQ(s.pieces[0].line.a.x, -75);
  EXPECT_EQ(s.pieces[0].line.a.y, -50);
  EXPECT_EQ(s.pieces[0].line.b.x, 75);
  EXPECT_EQ(s.pieces[0].line.b.y, -50);
  ExpectClosedLoop(s);
  EXPECT_EQ(s.upperRight.x, 75);
  EXPECT_EQ(s.upperRight.y, 50);
}

TEST(Rectangle, RadiusHalfTheHeightMakesTwoHalfCircles) {
  // A radius of 50 is half the height 100, so the left and right sides shrink to nothing. That
  // leaves two lines of 150 - 2 × 50 = 50, on the top and bottom, plus four quarter arcs.
  const RectangleShape s = RectangleFromValues({0, 0}, RectDatum::Centre, 150, 100, 50);
  ASSERT_TRUE(s.ok);
  ASSERT_EQ(s.pieces.size(), 6u);
  int lines = 0, arcs = 0;
  for (const RectPiece& p : s.pieces) {
    if (p.arc) {
      ++arcs;
      EXPECT_EQ(p.r, 50);
      EXPECT_NEAR(p.end - p.start, 90, kEps);
      EXPECT_NEAR(std::fabs(p.centre.x), 25, kEps);  // both quarter arcs of a side share a centre
      EXPECT_NEAR(p.centre.y, 0, kEps);
    } else {
      ++lines;
      EXPECT_NEAR(Dist(p.line.a, p.line.b), 50, kEps);
      EXPECT_NEAR(std::fabs(p.line.a.y), 50, kEps);  // top and bottom only
    }
  }
  EXPECT_EQ(lines, 2);
  EXPECT_EQ(arcs, 4);
  ExpectClosedLoop(s);
}

TEST(Rectangle, RadiusBeyondHalfASideIsRefused) {
  // 60 exceeds half the shorter side, which is 50.
  EXPECT_FALSE(RectangleFromValues({0, 0}, RectDatum::Centre, 150, 100, 60).ok);
  // The sides are swapped and the radius is negative, but its size 60 still exceeds half of 100.
  EXPECT_FALSE(RectangleFromValues({0, 0}, RectDatum::Centre, 100, 150, -60).ok);
  // Negative lengths count by their size.
  const RectangleShape s = RectangleFromValues({0, 0}, RectDatum::LowerLeft, -150, -100, -10);
  ASSERT_TRUE(s.ok);
  // A radius of size 10 gives four shortened sides plus four corner arcs: eight pieces.
  EXPECT_EQ(s.pieces.size(), 8u);
  ExpectClosedLoop(s);
}

TEST(Rectangle, EveryDatumOption) {
  const struct {
    RectDatum where;
    Point2 lowerLeft;
  } cases[] = {{RectDatum::LowerLeft, {10, 20}},
               {RectDatum::UpperLeft, {10, 20 - 100}},
               {RectDatum::UpperRight, {10 - 150, 20 - 100}},
               {RectDatum::LowerRight, {10 - 150, 20}},
               {RectDatum::Centre, {10 - 75, 20 - 50}}};
  // Starting from (10, 20), the lower-left corner is found by subtracting the full width 150 for a
  // right datum, the full height 100 for an upper datum, and half of each for the centre.
  for (const auto& c : cases) {
    const RectangleShape s = RectangleFromValues({10, 20}, c.where, 150, 100, 5);
    ASSERT_TRUE(s.ok);
    // The enum is printed as an int so that a failure shows which case broke.
    EXPECT_NEAR(s.lowerLeft.x, c.lowerLeft.x, kEps) << static_cast<int>(c.where);
    EXPECT_NEAR(s.lowerLeft.y, c.lowerLeft.y, kEps) << static_cast<int>(c.where);
    EXPECT_NEAR(s.upperRight.x - s.lowerLeft.x, 150, kEps);
    // The bottom line is shortened by the radius at both corners.
    EXPECT_NEAR(s.pieces[0].line.a.x, c.lowerLeft.x + 5, kEps);
    ExpectClosedLoop(s);
  }
}

TEST(Rectangle, FromTwoCornersInAnyOrder) {
  // The lower-left corner takes the smaller x (-10) and the smaller y (5) of the two corners,
  // whichever corner supplies them.
  const RectangleShape s = RectangleFromCorners({30, 5}, {-10, 25});
  ASSERT_TRUE(s.ok);
  ASSERT_EQ(s.pieces.size(), 4u);
  EXPECT_EQ(s.lowerLeft.x, -10);
  EXPECT_EQ(s.lowerLeft.y, 5);
  EXPECT_EQ(s.upperRight.x, 30);
  EXPECT_EQ(s.upperRight.y, 25);
  ExpectClosedLoop(s);
}

}  // namespace
}  // namespace zk
