#pragma once
// The geometry of the circle constructions: every circle of a given radius
// that touches two references (points, lines, circles), the arc through
// three points, and the ordering that turns a solution into the arc offered
// to the user. Pure functions of plain values; the commands read the picks
// and append the results.

#include <vector>

#include "base/geometry_error.h"
#include "geom/intersect.h"
#include "base/point.h"
#include "base/tolerances.h"

namespace zk {

// A line as a construction reference: its ends in stored order.
struct LineRef {
  Point2 a;
  Point2 b;
};

// A circle as a construction reference; a point is a circle of radius 0.
struct CircleRef {
  Point2 c;
  double r = 0;
};

// One solution: the circle and the points where it touches the first and the
// second reference, with the angles (degrees) of those points seen from the
// centre, before any ordering.
struct CircleSolution {
  Point2 centre;
  double r = 0;
  double s = 0;  // towards the touching point on the first reference
  double e = 0;  // towards the touching point on the second reference
  Point2 touch1;
  Point2 touch2;
};

struct CircleSolutions {
  std::vector<CircleSolution> list;
  GeoError lastError = GeoError::None;  // the last failure met on the way
};

// The angles of the arc offered for a solution: the minor arc from s to e,
// or the major one when `major` (the 180-degrees toggle) is on. Not normalised.
void OrderArcAngles(double& s, double& e, bool major);

// Two Points, R > 0: the circles of radius R through both points. When R is
// half their distance the one centre gives both half circles.
CircleSolutions CirclesThroughTwoPoints(Point2 p1, Point2 p2, double R, const KernelTolerances& tol);

// Point Arc and Arc Arc, R > 0: circles touching two circles (a point is a
// circle of radius 0). `pointFirst` limits the sign combinations to the two
// a point has.
CircleSolutions CirclesTouchingTwoCircles(CircleRef first, CircleRef second, double R, bool pointFirst,
                                          const KernelTolerances& tol);

// Line Line, R > 0: circles touching two lines.
CircleSolutions CirclesTouchingTwoLines(const LineRef& l1, const LineRef& l2, double R,
                                        const KernelTolerances& tol);

// Line Arc and Line Point, R > 0: circles touching a line and a circle
// (radius 0: passing through the point). `withPoint` limits the radius
// changes to the two a point has.
CircleSolutions CirclesTouchingLineAndCircle(const LineRef& line, CircleRef circle, double R, bool withPoint,
                                             const KernelTolerances& tol);

// The radius-0 variants: one full circle, appended directly.
// Point Arc: about the point, reaching the arc's circle.
CircleRef CircleAboutPointToCircle(Point2 p, CircleRef arc);
// Arc Arc: filling the gap between the two circles along their centre line.
CircleRef CircleInGap(CircleRef a1, CircleRef a2);
// Line Arc and Line Point: about the centre (or point), touching the line.
CircleRef CircleAboutCentreToLine(const LineRef& line, Point2 c);

// Three Points: the arc from p1 through p2 to p3. PointsMakeLine when they
// lie on one line (or two coincide).
struct ThreePointArc {
  GeoError error = GeoError::None;
  Point2 centre;
  double r = 0;
  double start = 0;  // degrees, counter-clockwise from start to end
  double end = 0;
};
ThreePointArc ArcThroughThreePoints(Point2 p1, Point2 p2, Point2 p3, const KernelTolerances& tol);

}  // namespace zk
