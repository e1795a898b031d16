#pragma once
// The geometry of the Points menu: where each construction puts its points.
// Plain functions on plain values; the commands in commands/draw/cmd_points.cpp feed them
// the picked elements and append what they return.

#include <vector>

#include "base/geometry_error.h"
#include "base/point.h"
#include "base/tolerances.h"

namespace zk {

// An element's plain geometry as the constructions read it.
struct LineGeom {
  Point2 a, b;
};
struct ArcGeom {
  Point2 centre;
  double r = 0;
  double start = 0;  // degrees, counter-clockwise to end
  double end = 0;
};

// The answer of a construction with one or two solutions: one point when the
// elements touch, two candidates otherwise (side −1 first, then side +1), or
// the error code.
struct PointSolutions {
  GeoError error = GeoError::None;
  std::vector<Point2> points;
};

// Where a line meets a circle (the arc's full circle).
PointSolutions LineArcPoints(const LineGeom& line, Point2 centre, double r,
                             double tolerance = kDefaultIntersectionTolerance);
// Where two circles meet; ConcentricCircles when the centres are closer than
// the tolerance.
PointSolutions ArcArcPoints(Point2 c1, double r1, Point2 c2, double r2,
                            double tolerance = kDefaultIntersectionTolerance);

// The end of a line or arc nearer to `mouse`.
Point2 NearerEnd(Point2 start, Point2 end, Point2 mouse);
Point2 ArcStartPoint(const ArcGeom& arc);
Point2 ArcEndPoint(const ArcGeom& arc);
// The arc's point at the mean of its start and end angles.
Point2 ArcMidPoint(const ArcGeom& arc);

// The mouse position rounded to the nearest multiple of the grid in x and y;
// unchanged when no grid is set.
Point2 SketchPoint(Point2 mouse, double grid);

// From p at distance `length` in the direction `angleDeg` (degrees
// counter-clockwise from +X).
Point2 PolarOffset(Point2 p, double length, double angleDeg);

// n points on the circle about `centre`: angle k·step from `startDeg`, step
// `incrementDeg`, or 360/n when that is 0. Empty when the radius is 0 or n < 1.
std::vector<Point2> PitchCirclePoints(Point2 centre, double radius, int n, double startDeg,
                                      double incrementDeg);

// n points from `from` to `to` at equal spacing, both ends included. Empty
// when n < 2.
std::vector<Point2> PointsAlongLine(Point2 from, Point2 to, int n);

}  // namespace zk
