/*
 * Builds the normal form of a line and intersects lines and circles through it. Each routine
 * reports failure as an error code in its result. LineNormal fixes the unit direction (B, A) and
 * normal (A, −B) that IntersectLines and IntersectLineCircle read. The circle routines pick one of
 * two crossings by side and mark near-touching cases as tangent. Tests written as !(x >=
 * tolerance) also fail on NaN.
 */
#include "geom/intersect.h"

#include <cmath>

#include "base/support.h"

namespace zk {

LineNormalForm LineNormal(double x1, double y1, double x2, double y2) {
  LineNormalForm f;
  f.dx = x2 - x1;
  f.dy = y2 - y1;
  f.len2 = f.dx * f.dx + f.dy * f.dy;
  // This keeps the square root non-zero, so A and B never divide by zero.
  if (f.len2 == 0.0) f.len2 = kCoincidentLineLength2;  // exact: only coincident points have no direction
  const double len = std::sqrt(f.len2);
  f.A = f.dy / len;
  f.B = f.dx / len;
  // C makes (x1, y1) satisfy A·x − B·y = C. For (0,0) to (2,0): A = 0, B = 1, C = 0, the line −y =
  // 0.
  f.C = x1 * f.A - y1 * f.B;
  return f;
}

Intersection IntersectLines(const LineNormalForm& l1, const LineNormalForm& l2, double tolerance) {
  Intersection r;
  const double det = l1.A * l2.B - l1.B * l2.A;  // sine of the angle between them
  if (!(std::fabs(det) >= tolerance)) {
    r.error = GeoError::ParallelLines;
    return r;
  }
  // Cramer's rule on the two equations A·x − B·y = C.
  r.p.x = (l2.B * l1.C - l1.B * l2.C) / det;
  r.p.y = (l2.A * l1.C - l1.A * l2.C) / det;
  return r;
}

Intersection IntersectLineCircle(const LineNormalForm& line, Point2 centre, double r, int side,
                                 double tolerance) {
  Intersection res;
  // Signed distance from the centre to the line along the normal (A, −B).
  const double a = line.C - line.A * centre.x + line.B * centre.y;
  // The foot is the centre moved a along the normal, so it satisfies the line's equation.
  const Point2 foot{centre.x + a * line.A, centre.y - a * line.B};
  const double margin = std::fabs(r) - std::fabs(a);
  // Any margin from −tolerance up to kTangencyMargin gives the touching point at the foot.
  if (!(margin >= -tolerance)) {
    res.error = GeoError::LineCircleMiss;
    return res;
  }
  double h = 0;
  if (margin > kTangencyMargin) {
    h = side * std::sqrt(r * r - a * a);
  } else {
    res.tangent = true;
  }
  // Subtracting h·(B, A) moves against the direction, so side +1 gives the crossing reached first.
  res.p = {foot.x - h * line.B, foot.y - h * line.A};
  return res;
}

Intersection IntersectCircles(Point2 c1, double r1, Point2 c2, double r2, double d, int side,
                              double tolerance) {
  Intersection res;
  if (!(d >= tolerance)) {
    res.error = GeoError::ConcentricCircles;
    return res;
  }
  const double ar1 = std::fabs(r1), ar2 = std::fabs(r2);
  // The circles are apart by more than the tolerance, or one lies inside the other.
  if (d - ar1 - ar2 > tolerance || d - std::fabs(ar1 - ar2) < -tolerance) {
    res.error = GeoError::CirclesMiss;
    return res;
  }
  const double ux = (c2.x - c1.x) / d, uy = (c2.y - c1.y) / d;
  // Distance from centre 1 along u to the common chord.
  const double t = (d * d + r1 * r1 - r2 * r2) / (2.0 * d);
  const double margin = ar1 - std::fabs(t);
  if (margin < -tolerance) {
    res.error = GeoError::TangencyNotPossible;
    return res;
  }
  double h = 0;
  if (margin > kTangencyMargin) {
    h = side * std::sqrt(r1 * r1 - t * t);
  } else {
    res.tangent = true;
  }
  res.p = {c1.x + t * ux - h * uy, c1.y + t * uy + h * ux};
  return res;
}

Intersection IntersectCircles(Point2 c1, double r1, Point2 c2, double r2, int side,
                              double tolerance) {
  return IntersectCircles(c1, r1, c2, r2, QZRAD(c2.x - c1.x, c2.y - c1.y), side, tolerance);
}

}  // namespace zk
