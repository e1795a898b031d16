#pragma once
// The geometry of the Lines menu: tangent lines between circles, lines at an
// angle to an arc, perpendiculars and rectangles. Plain functions on plain
// values; commands/draw/cmd_lines.cpp appends what they return.

#include <vector>

#include "geom/construct_points.h"
#include "base/geometry_error.h"
#include "base/point.h"

namespace zk {

struct Segment {
  Point2 a, b;
};

// A circle with a signed radius; a point is a circle of radius 0.
struct Circle {
  Point2 centre;
  double r = 0;
};

// The line that touches both circles, running from circle 1 to circle 2; the
// signs of the radii choose which of the tangents. TangencyNotPossible when
// the centres coincide or this tangent does not exist.
struct TangentLine {
  GeoError error = GeoError::None;
  Segment line;
};
TangentLine CommonTangent(const Circle& c1, const Circle& c2);

// Every tangent line the two picks allow, in the order they are offered: a
// point and an arc (or an arc and a point) give the two tangents from the
// point; two arcs also try the two crossing tangents. `error` is the code of
// the last combination that failed.
struct TangentLines {
  GeoError error = GeoError::None;
  std::vector<Segment> lines;
};
TangentLines TangentsBetween(const Circle& first, const Circle& second, bool twoArcs);

// The two lines `length` long in direction `angleDeg` that touch the circle:
// from the tangent points at angleDeg + 90° and angleDeg + 270°.
std::vector<Segment> ArcAngleLines(const Circle& arc, double length, double angleDeg);

// From p to the foot of the perpendicular on the (unbounded) line.
Segment PerpendicularFrom(const LineGeom& line, Point2 p);

// A rectangle with optional corner arcs, counter-clockwise from the bottom
// line. The datum is the lower left (0), upper left (1), upper right (2),
// lower right (3) corner or the centre (4).
enum class RectDatum { LowerLeft = 0, UpperLeft = 1, UpperRight = 2, LowerRight = 3, Centre = 4 };

struct RectPiece {
  bool arc = false;
  Segment line;       // when not an arc
  Point2 centre;      // an arc: centre, radius, start and end in degrees
  double r = 0;
  double start = 0;
  double end = 0;
};

struct RectangleShape {
  bool ok = false;  // false: the radius does not fit the sides
  std::vector<RectPiece> pieces;
  Point2 lowerLeft, upperRight;
};

// Lengths and radius are taken as magnitudes.
RectangleShape RectangleFromValues(Point2 datum, RectDatum where, double lengthX, double lengthY,
                                   double radius);
// The rectangle with two opposite corners, as four lines.
RectangleShape RectangleFromCorners(Point2 c1, Point2 c2);

}  // namespace zk
