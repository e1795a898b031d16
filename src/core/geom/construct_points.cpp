/*
 * Computes construction points: intersections of a line or arc with an arc, the ends and middle of
 * an arc, grid snapping, and points spread round a pitch circle or along a line. The intersection
 * routines hand BothSides a lambda taking a side, and it asks for side −1 and then +1. Everything
 * here is a plain function of its arguments.
 */
#include "geom/construct_points.h"

#include <cmath>

#include "geom/intersect.h"
#include "base/support.h"

namespace zk {

namespace {

// Both sides of an intersection: one point when they coincide exactly (the
// routines return the same foot point for a tangent), else side −1 and +1.
template <typename F>
PointSolutions BothSides(F side) {
  PointSolutions out;
  const Intersection minus = side(-1);
  // If either side fails, no points are returned, even when the other side succeeded.
  if (!minus) {
    out.error = minus.error;
    return out;
  }
  const Intersection plus = side(+1);
  if (!plus) {
    out.error = plus.error;
    return out;
  }
  out.points.push_back(minus.p);
  if (plus.p.x != minus.p.x || plus.p.y != minus.p.y) out.points.push_back(plus.p);
  return out;
}

}  // namespace

PointSolutions LineArcPoints(const LineGeom& line, Point2 centre, double r, double tolerance) {
  const LineNormalForm n = LineNormal(line.a, line.b);
  return BothSides([&](int s) { return IntersectLineCircle(n, centre, r, s, tolerance); });
}

PointSolutions ArcArcPoints(Point2 c1, double r1, Point2 c2, double r2, double tolerance) {
  const double d = QZRAD(c2.x - c1.x, c2.y - c1.y);
  // Centres closer than the tolerance give ConcentricCircles before any intersection is tried.
  if (d < tolerance) return {GeoError::ConcentricCircles, {}};
  return BothSides([&](int s) { return IntersectCircles(c1, r1, c2, r2, d, s, tolerance); });
}

Point2 NearerEnd(Point2 start, Point2 end, Point2 mouse) {
  const double ds = std::hypot(mouse.x - start.x, mouse.y - start.y);
  const double de = std::hypot(mouse.x - end.x, mouse.y - end.y);
  // On a tie the start is chosen.
  return ds <= de ? start : end;
}

Point2 ArcStartPoint(const ArcGeom& arc) { return PolarOffset(arc.centre, arc.r, arc.start); }
Point2 ArcEndPoint(const ArcGeom& arc) { return PolarOffset(arc.centre, arc.r, arc.end); }
Point2 ArcMidPoint(const ArcGeom& arc) { return PolarOffset(arc.centre, arc.r, (arc.start + arc.end) / 2); }

Point2 SketchPoint(Point2 mouse, double grid) {
  // A grid that is zero, negative or NaN leaves the mouse point unchanged.
  if (!(grid > 0)) return mouse;
  // Rounds to the nearest grid line, halves upwards: with grid 10, 15 snaps to 20 and −15 to −10.
  const auto snap = [grid](double v) { return std::floor((v + grid / 2) / grid) * grid; };
  return {snap(mouse.x), snap(mouse.y)};
}

Point2 PolarOffset(Point2 p, double length, double angleDeg) {
  const double a = QZDEGTORAD(angleDeg);
  return {p.x + length * std::cos(a), p.y + length * std::sin(a)};
}

std::vector<Point2> PitchCirclePoints(Point2 centre, double radius, int n, double startDeg,
                                      double incrementDeg) {
  std::vector<Point2> out;
  // No points for a zero radius or a count below one.
  if (radius == 0.0 || n < 1) return out;  // exact: a typed zero
  // An increment of 0 spreads the points evenly: n=4 gives steps of 90 degrees from startDeg.
  const double step = incrementDeg == 0.0 ? 360.0 / n : incrementDeg;
  out.reserve(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) out.push_back(PolarOffset(centre, radius, startDeg + k * step));
  return out;
}

std::vector<Point2> PointsAlongLine(Point2 from, Point2 to, int n) {
  std::vector<Point2> out;
  // Fewer than two points cannot hold both ends, so the result is empty.
  if (n < 2) return out;
  out.reserve(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) {
    // Both ends are included: n=3 gives t=0, 0.5 and 1.
    const double t = static_cast<double>(k) / (n - 1);
    out.push_back({from.x + t * (to.x - from.x), from.y + t * (to.y - from.y)});
  }
  // The last point is the far end itself, not a sum that rounds near it.
  out.back() = to;
  return out;
}

}  // namespace zk
