#pragma once
// The normal form of a line and the three intersection routines every
// construction, trim and toolpath offset is built on. The routines report
// failure by a geometry error code in the result and never raise.

#include "base/geometry_error.h"
#include "base/point.h"
#include "base/tolerances.h"

namespace zk {

// The line through (x1, y1) and (x2, y2) as A·x − B·y = C: (B, A) is its unit
// direction and (A, −B) its unit normal.
struct LineNormalForm {
  double A = 0;
  double B = 0;
  double C = 0;
  double dx = 0;    // x2 − x1
  double dy = 0;    // y2 − y1
  double len2 = 0;  // dx² + dy², 0.0000001 for coincident points
};

LineNormalForm LineNormal(double x1, double y1, double x2, double y2);
inline LineNormalForm LineNormal(Point2 a, Point2 b) { return LineNormal(a.x, a.y, b.x, b.y); }

// A point where two elements meet, or the code of the failure.
struct Intersection {
  GeoError error = GeoError::None;
  Point2 p;
  bool tangent = false;  // one touching point: both sides give the same p
  explicit operator bool() const { return error == GeoError::None; }
};

// ParallelLines when the sine of the angle between the lines is below the tolerance.
Intersection IntersectLines(const LineNormalForm& l1, const LineNormalForm& l2,
                            double tolerance = kDefaultIntersectionTolerance);

// side +1: the crossing met first travelling along the line from its first
// point; −1 the other. A line passing outside the circle by less than the
// tolerance touches it at the foot of the perpendicular. LineCircleMiss otherwise.
Intersection IntersectLineCircle(const LineNormalForm& line, Point2 centre, double r, int side,
                                 double tolerance = kDefaultIntersectionTolerance);

// d is the distance between the centres. side +1: the crossing to the left of
// the direction from centre 1 to centre 2; −1 the one to the right.
// CirclesMiss when the circles are apart or one lies inside the other,
// TangencyNotPossible when the common chord misses circle 1, ConcentricCircles
// when d is below the tolerance (callers normally reject that first).
Intersection IntersectCircles(Point2 c1, double r1, Point2 c2, double r2, double d, int side,
                              double tolerance = kDefaultIntersectionTolerance);
// The same with d computed from the centres.
Intersection IntersectCircles(Point2 c1, double r1, Point2 c2, double r2, int side,
                              double tolerance = kDefaultIntersectionTolerance);

}  // namespace zk
