/*
 * Computes the Lines menu's geometry from plain circles and lines. CommonTangent finds one
 * tangent, chosen by the signs of the radii, and TangentsBetween calls it for each ordering and
 * sign pair the picks allow, collecting the tangents that exist. The rectangle routines return
 * lines and corner arcs built from a datum point, and RectangleFromCorners reduces to
 * RectangleFromValues with radius 0.
 */
#include "geom/construct_lines.h"

#include <algorithm>
#include <cmath>

#include "base/support.h"

namespace zk {

TangentLine CommonTangent(const Circle& c1, const Circle& c2) {
  TangentLine out;
  const double dx = c2.centre.x - c1.centre.x, dy = c2.centre.y - c1.centre.y;
  const double d2 = dx * dx + dy * dy;
  const double k = c2.r - c1.r;
  // x is the squared length of the tangent between the touching points: d² minus the squared
  // difference of the signed radii, negative when no such tangent exists.
  const double x = d2 - k * k;
  if (d2 == 0.0 || x < 0) {  // exact: only coincident centres have no direction
    out.error = GeoError::TangencyNotPossible;
    return out;
  }
  // A difference exactly equal to the distance gives s=0, a tangent of zero length.
  const double s = x <= 0 ? 0.0 : std::sqrt(x);
  // (p, q) is a unit vector a quarter turn from the common normal n: the
  // normal's component along the centre line is −k / d.
  const double p = (dx * s + dy * k) / d2;
  const double q = (dy * s - dx * k) / d2;
  // Example: unit circles at (0,0) and (4,0) give k=0, s=4, (p,q)=(1,0), so phi is −90°, n=(0,−1)
  // and the tangent runs from (0,−1) to (4,−1).
  const double phi = QZANG(p, q) - QZDEGTORAD(90);
  const double nx = std::cos(phi), ny = std::sin(phi);
  // Each touching point is its centre plus the signed radius along n, so a negative radius puts it
  // on the other side.
  out.line.a = {c1.centre.x + c1.r * nx, c1.centre.y + c1.r * ny};
  out.line.b = {c2.centre.x + c2.r * nx, c2.centre.y + c2.r * ny};
  return out;
}

TangentLines TangentsBetween(const Circle& first, const Circle& second, bool twoArcs) {
  // The swapped order yields the tangent on the other side, running the other way.
  std::vector<std::pair<Circle, Circle>> tries = {{first, second}, {second, first}};
  if (twoArcs) {
    // Negating one radius gives the crossing tangents between two arcs.
    tries.push_back({second, {first.centre, -first.r}});
    tries.push_back({{second.centre, -second.r}, first});
  }
  TangentLines out;
  for (const auto& [c1, c2] : tries) {
    const TangentLine t = CommonTangent(c1, c2);
    // The error can be set while lines still holds the tangents that succeeded.
    if (t.error != GeoError::None) {
      out.error = t.error;
      continue;
    }
    out.lines.push_back(t.line);
  }
  return out;
}

std::vector<Segment> ArcAngleLines(const Circle& arc, double length, double angleDeg) {
  std::vector<Segment> out;
  for (double turn : {90.0, 270.0}) {
    const Point2 t = PolarOffset(arc.centre, arc.r, angleDeg + turn);
    // Each segment starts at the tangent point and runs `length` along angleDeg.
    out.push_back({t, PolarOffset(t, length, angleDeg)});
  }
  return out;
}

Segment PerpendicularFrom(const LineGeom& line, Point2 p) {
  const double dx = line.b.x - line.a.x, dy = line.b.y - line.a.y;
  const double len2 = dx * dx + dy * dy;
  // A line of zero length gives t=0, so the foot is its first end.
  const double t = len2 > 0 ? ((p.x - line.a.x) * dx + (p.y - line.a.y) * dy) / len2 : 0;
  return {p, {line.a.x + t * dx, line.a.y + t * dy}};
}

RectangleShape RectangleFromValues(Point2 datum, RectDatum where, double lengthX, double lengthY,
                                   double radius) {
  RectangleShape out;
  const double a = std::fabs(lengthX), b = std::fabs(lengthY), r = std::fabs(radius);
  // A radius larger than half a side leaves ok false and no pieces.
  if (a < 2 * r || b < 2 * r) return out;
  Point2 shift;
  switch (where) {
    case RectDatum::LowerLeft: shift = {0, 0}; break;
    case RectDatum::UpperLeft: shift = {0, b}; break;
    case RectDatum::UpperRight: shift = {a, b}; break;
    case RectDatum::LowerRight: shift = {a, 0}; break;
    case RectDatum::Centre: shift = {a / 2, b / 2}; break;
  }
  // Example: datum (10,10) as Centre with a=4, b=2 gives corners (8,9) and (12,11).
  const double x0 = datum.x - shift.x, y0 = datum.y - shift.y;
  const double x1 = x0 + a, y1 = y0 + b;
  const auto line = [&](Point2 p, Point2 q) {
    RectPiece piece;
    piece.line = {p, q};
    out.pieces.push_back(piece);
  };
  const auto arc = [&](Point2 c, double start, double end) {
    RectPiece piece;
    piece.arc = true;
    piece.centre = c;
    piece.r = r;
    piece.start = start;
    piece.end = end;
    out.pieces.push_back(piece);
  };
  // Exact tests: a side exactly twice the radius is all arc.
  if (a > 2 * r) line({x0 + r, y0}, {x1 - r, y0});
  if (r != 0.0) arc({x1 - r, y0 + r}, 270, 360);
  if (b > 2 * r) line({x1, y0 + r}, {x1, y1 - r});
  if (r != 0.0) arc({x1 - r, y1 - r}, 0, 90);
  if (a > 2 * r) line({x1 - r, y1}, {x0 + r, y1});
  if (r != 0.0) arc({x0 + r, y1 - r}, 90, 180);
  if (b > 2 * r) line({x0, y1 - r}, {x0, y0 + r});
  if (r != 0.0) arc({x0 + r, y0 + r}, 180, 270);
  out.ok = true;
  out.lowerLeft = {x0, y0};
  out.upperRight = {x1, y1};
  return out;
}

RectangleShape RectangleFromCorners(Point2 c1, Point2 c2) {
  const Point2 lowerLeft{std::min(c1.x, c2.x), std::min(c1.y, c2.y)};
  // The signed lengths are turned into magnitudes, so any two opposite corners work: (5,1) and
  // (2,4) give the square from (2,1) to (5,4).
  return RectangleFromValues(lowerLeft, RectDatum::LowerLeft, c2.x - c1.x, c2.y - c1.y, 0);
}

}  // namespace zk
