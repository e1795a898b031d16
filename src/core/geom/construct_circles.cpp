/*
 * Solves the circle constructions with plain arithmetic on centres, radii and line normal forms.
 * Each touching-circle routine moves the two references by the wanted radius, intersects the moved
 * loci for every sign combination and side, and keeps each intersection that exists as a solution
 * with its two touching angles and points. A failed combination does not stop the search: its
 * error is kept in lastError, so a result can hold solutions and an error at once. OrderArcAngles
 * later turns a solution's s and e into the arc that is offered.
 */
#include "geom/construct_circles.h"

#include <cmath>

#include "base/support.h"

namespace zk {

namespace {

double DirDeg(Point2 from, Point2 to) { return QZRADTODEG(QZANG(to.x - from.x, to.y - from.y)); }
double Dist(Point2 a, Point2 b) { return QZRAD(b.x - a.x, b.y - a.y); }
Point2 At(Point2 c, double r, double deg) {
  const double a = QZDEGTORAD(deg);
  return {c.x + r * std::cos(a), c.y + r * std::sin(a)};
}
// Zero counts as positive.
double Sign(double v) { return v < 0 ? -1.0 : 1.0; }
// Adds a single turn, so only angles above −360 come out non-negative.
double RaiseNegative(double deg) { return deg < 0 ? deg + 360 : deg; }

// Direction (degrees) of a line's stored direction.
double LineDirDeg(const LineNormalForm& l) { return QZRADTODEG(QZANG(l.B, l.A)); }

// The line moved by d along its normal (A, −B).
LineNormalForm Offset(LineNormalForm l, double d) {
  l.C += d;
  return l;
}

// The angle from the centre towards where a circle of radius R about `centre`
// touches the circle (c, r): the direction from c to the centre, turned half
// a turn when the point that direction gives is not on that circle.
double TouchAngle(Point2 c, double r, Point2 centre, double R, double tolerance) {
  double a = DirDeg(c, centre);
  const Point2 p = At(centre, R, a);
  if (std::fabs(Dist(c, p) - std::fabs(r)) > tolerance) a += 180;
  return a;
}

// The touching point on a line for a centre offset by d from it.
Point2 LineTouch(const LineNormalForm& l, Point2 centre, double d) { return {centre.x - d * l.A, centre.y + d * l.B}; }

}  // namespace

// Example: s=10, e=300 spans 290, so e becomes −60 and the swap gives s=−60, e=10, the 70-degree
// minor arc; with major set they swap back to s=10, e=−60.
void OrderArcAngles(double& s, double& e, bool major) {
  if (e < s) std::swap(s, e);
  if (e - s > 180) {
    e -= 360;
    if (e < s) std::swap(s, e);
  }
  if (major) std::swap(s, e);
}

CircleSolutions CirclesThroughTwoPoints(Point2 p1, Point2 p2, double R, const KernelTolerances& tol) {
  CircleSolutions out;
  const double d = Dist(p1, p2);
  // Coincident points give no centre line, so the result is empty with ConcentricCircles.
  if (d < tol.intersection) {
    out.lastError = GeoError::ConcentricCircles;
    return out;
  }
  R = std::fabs(R);
  // A circle through both points that is exactly half their distance in radius has its centre at
  // the midpoint.
  if (SameLengthRounded(R, d / 2)) {
    // One centre, the midpoint: the two half circles.
    const Point2 m{(p1.x + p2.x) / 2, (p1.y + p2.y) / 2};
    const double s = DirDeg(m, p1), e = DirDeg(m, p2);
    out.list.push_back({m, R, s, e, p1, p2});
    out.list.push_back({m, R, s + 180, e + 180, p1, p2});
    return out;
  }
  // Each centre lies R from both points, so it is an intersection of the circles of radius R about
  // them; side picks one of the two intersections.
  for (int side : {1, -1}) {
    const Intersection c = IntersectCircles(p1, R, p2, R, d, side, tol.intersection);
    if (!c) {
      out.lastError = c.error;
      continue;
    }
    out.list.push_back({c.p, R, DirDeg(c.p, p1), DirDeg(c.p, p2), p1, p2});
  }
  return out;
}

CircleSolutions CirclesTouchingTwoCircles(CircleRef first, CircleRef second, double R, bool pointFirst,
                                          const KernelTolerances& tol) {
  CircleSolutions out;
  R = std::fabs(R);
  const double r1 = std::fabs(first.r), r2 = std::fabs(second.r);
  const double d = Dist(first.c, second.c);
  // Each row chooses outer (+r) or inner (−r) touching for each reference: the centre lies R + r
  // or R − r from that reference's centre. The first two rows keep +r1 and differ only in the
  // second sign, which is all a point (radius 0) needs.
  const double signs[4][2] = {{r1, r2}, {r1, -r2}, {-r1, -r2}, {-r1, r2}};
  const int combinations = pointFirst ? 2 : 4;
  // Up to eight solutions: four sign rows times two sides, or four with pointFirst.
  for (int k = 0; k < combinations; ++k) {
    for (int side : {1, -1}) {
      // Concentric circles give no direction to intersect along, so every attempt records
      // OperationNotPossible and nothing is added.
      if (d < tol.intersection) {
        out.lastError = GeoError::OperationNotPossible;
        continue;
      }
      const Intersection c =
          IntersectCircles(first.c, signs[k][0] + R, second.c, signs[k][1] + R, d, side, tol.intersection);
      if (!c) {
        out.lastError = c.error;
        continue;
      }
      // The angles are measured from the new centre, turned half a turn when needed so that they
      // point at the touching point.
      const double s = TouchAngle(first.c, r1, c.p, R, tol.intersection);
      const double e = TouchAngle(second.c, r2, c.p, R, tol.intersection);
      out.list.push_back({c.p, R, s, e, At(c.p, R, s), At(c.p, R, e)});
    }
  }
  return out;
}

CircleSolutions CirclesTouchingTwoLines(const LineRef& l1, const LineRef& l2, double R,
                                        const KernelTolerances& tol) {
  CircleSolutions out;
  R = std::fabs(R);
  const LineNormalForm n1 = LineNormal(l1.a, l1.b), n2 = LineNormal(l2.a, l2.b);
  const double t1 = LineDirDeg(n1), t2 = LineDirDeg(n2);
  // The four sign pairs put the centre on either side of each line, one circle per corner between
  // them; pairs whose moved lines do not meet are skipped with their error.
  const double offsets[4][2] = {{R, R}, {-R, R}, {-R, -R}, {R, -R}};
  for (const auto& o : offsets) {
    const Intersection c = IntersectLines(Offset(n1, o[0]), Offset(n2, o[1]), tol.intersection);
    if (!c) {
      out.lastError = c.error;
      continue;
    }
    // The touching point lies a quarter turn from the line's direction, on the side the offset's
    // sign gives.
    const double s = RaiseNegative(t1 + 90 * Sign(o[0]));
    const double e = RaiseNegative(t2 + 90 * Sign(o[1]));
    out.list.push_back({c.p, R, s, e, LineTouch(n1, c.p, o[0]), LineTouch(n2, c.p, o[1])});
  }
  return out;
}

CircleSolutions CirclesTouchingLineAndCircle(const LineRef& line, CircleRef circle, double R, bool withPoint,
                                             const KernelTolerances& tol) {
  CircleSolutions out;
  R = std::fabs(R);
  const double r2 = std::fabs(circle.r);
  const LineNormalForm n1 = LineNormal(line.a, line.b);
  const double t1 = LineDirDeg(n1);
  const double changes[4][2] = {{R, R}, {-R, R}, {-R, -R}, {R, -R}};
  // With a point only the first two rows run, both growing the circle by R, since a point cannot
  // be touched from inside.
  const int combinations = withPoint ? 2 : 4;
  for (int side : {1, -1}) {
    for (int k = 0; k < combinations; ++k) {
      const double d1 = changes[k][0], d2 = changes[k][1];
      const Intersection c = IntersectLineCircle(Offset(n1, d1), circle.c, r2 + d2, side, tol.intersection);
      if (!c) {
        out.lastError = c.error;
        continue;
      }
      const double s = RaiseNegative(t1 + 90 * Sign(d1));
      const double e = TouchAngle(circle.c, r2, c.p, R, tol.intersection);
      out.list.push_back({c.p, R, s, e, LineTouch(n1, c.p, d1), At(c.p, R, e)});
    }
  }
  return out;
}

// The radius is negative when p lies inside the arc's circle.
CircleRef CircleAboutPointToCircle(Point2 p, CircleRef arc) { return {p, Dist(p, arc.c) - std::fabs(arc.r)}; }

CircleRef CircleInGap(CircleRef a1, CircleRef a2) {
  const double d = Dist(a1.c, a2.c);
  const double r1 = std::fabs(a1.r), r2 = std::fabs(a2.r);
  // Example: centres (0,0) and (10,0), radii 1 and 3: d=10, g=6, along=4, so the centre is (4,0)
  // and the radius 3, touching at x=1 and x=7.
  const double g = d - r2 - r1;
  const double along = r1 + g / 2;
  // With coincident centres the direction falls back to the x axis.
  const double ux = d > 0 ? (a2.c.x - a1.c.x) / d : 1, uy = d > 0 ? (a2.c.y - a1.c.y) / d : 0;
  return {{a1.c.x + along * ux, a1.c.y + along * uy}, g / 2};
}

CircleRef CircleAboutCentreToLine(const LineRef& line, Point2 c) {
  const LineNormalForm n = LineNormal(line.a, line.b);
  // Taken as a magnitude, so the radius is the same whichever side of the line c lies on.
  return {c, std::fabs(n.C - n.A * c.x + n.B * c.y)};
}

ThreePointArc ArcThroughThreePoints(Point2 p1, Point2 p2, Point2 p3, const KernelTolerances& tol) {
  ThreePointArc out;
  if (Dist(p1, p2) < tol.intersection || Dist(p2, p3) < tol.intersection || Dist(p1, p3) < tol.intersection) {
    out.error = GeoError::PointsMakeLine;
    return out;
  }
  // The perpendicular bisectors of p1p2 and p2p3 meet at the centre.
  const auto bisector = [](Point2 a, Point2 b) {
    const Point2 m{(a.x + b.x) / 2, (a.y + b.y) / 2};
    // The second point is the midpoint moved by b − a turned a quarter turn, which gives the
    // bisector's direction.
    return LineNormal(m, {m.x - (b.y - a.y), m.y + (b.x - a.x)});
  };
  // Bisectors that do not meet mean the three points lie on one line.
  const Intersection c = IntersectLines(bisector(p1, p2), bisector(p2, p3), tol.intersection);
  if (!c) {
    out.error = GeoError::PointsMakeLine;
    return out;
  }
  out.centre = c.p;
  out.r = Dist(c.p, p1);
  const double a1 = DirDeg(c.p, p1), a2 = DirDeg(c.p, p2), a3 = DirDeg(c.p, p3);
  // Counter-clockwise from p1: does p2 come before p3?
  const auto ccw = [](double from, double to) {
    double d = to - from;
    while (d < 0) d += 360;
    return d;
  };
  // Example: angles 0, 90, 180 give start 0, end 180; with p2 at 270 the sweep to p2 is longer, so
  // start is 180 and end 0, and that arc passes 270.
  if (ccw(a1, a2) <= ccw(a1, a3)) {
    out.start = a1;
    out.end = a3;
  } else {
    out.start = a3;
    out.end = a1;
  }
  return out;
}

}  // namespace zk
