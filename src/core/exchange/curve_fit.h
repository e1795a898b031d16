#pragma once
// Curves the store cannot hold (ellipses, NURBS, circles seen through a
// non-uniform scale) become arcs and lines that stay within a chordal
// deviation of the true curve. Biarcs keep the count low and the path
// tangent-continuous, which the wire follows far better than a polygon.

#include <string>
#include <vector>

#include "base/point.h"

namespace zk {

// A placement in space: p' = M p + t, applied to whole entities (block
// inserts, object coordinate systems, unit scaling).
struct Placement {
  double m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};

  Point3 apply(Point3 p) const;
  Point3 applyVector(Point3 v) const;
  // This placement after `inner`: (this ∘ inner)(p) = this(inner(p)).
  Placement after(const Placement& inner) const;
  bool finite() const;
  // No rotation, scale or mirror: at most a shift.
  bool onlyShifts() const;

  static Placement translation(double x, double y, double z);
  static Placement rotationZ(double degrees);
  static Placement scale(double sx, double sy, double sz);
  // The arbitrary-axis frame of an extrusion direction: object coordinates
  // to world coordinates. Identity for +Z.
  static Placement objectFrame(Point3 normal);
};

// One piece of output in world coordinates.
struct CurvePiece {
  bool arc = false;
  Point3 a, b;             // line: ends
  Point3 centre;           // arc: centre (z of the arc)
  double radius = 0;
  double start = 0, end = 0;  // arc: degrees, counter-clockwise from start to end
};

// P(t) = centre + u cos t + v sin t for t from t0 to t1 (degrees, t0 < t1):
// circles and ellipses, before or after any placement.
// The arc of `radius` about `centre` from `start` degrees on through
// `sweep` (> 0) counter-clockwise, as FitEllipticArc makes it for a
// circle; its ends a and b are left unset, for a caller that needs only
// the arc.
CurvePiece CircularPiece(Point3 centre, double radius, double start, double sweep);

struct EllipticArc {
  Point3 centre;
  Point3 u, v;
  double t0 = 0, t1 = 360;

  EllipticArc placed(const Placement& p) const;
};

inline constexpr int kMaxNurbsDegree = 25;

// A NURBS curve: 1 <= degree <= kMaxNurbsDegree, knots.size() == ctrl.size() + degree + 1,
// weights empty (all 1) or one per control point.
struct Nurbs {
  int degree = 3;
  std::vector<double> knots;
  std::vector<Point3> ctrl;
  std::vector<double> weights;
};

// The reason the curve cannot be evaluated, empty when it can.
std::string CheckNurbs(const Nurbs& c);
// Clamped uniform knots for `count` control points of `degree`.
std::vector<double> ClampedUniformKnots(int count, int degree);
Point3 NurbsPoint(const Nurbs& c, double u);

// Appends the pieces for a curve, projected on XY (each piece keeps the z of
// its first point), within `tolerance` of the curve. An elliptic arc that
// is circular in XY gives one exact arc; a NURBS span that lies on a circle
// (conic sections written as rational splines) gives its exact arc.
void FitEllipticArc(const EllipticArc& e, double tolerance, std::vector<CurvePiece>& out);
void FitNurbs(const Nurbs& c, double tolerance, std::vector<CurvePiece>& out);

}  // namespace zk
