#pragma once
// Which closed contours lie inside which: a part's holes lie inside its
// outline, an island inside its hole. Arcs are followed closely enough that
// the answer only differs for points practically on a contour.

#include <vector>

#include "base/point.h"
#include "geom/path_list.h"

namespace zk {

// A closed path as a polygon, each arc divided so that its chords stray
// little from it.
std::vector<Point2> ContourPolygon(const PathList& closed);
// Even-odd: a point on an edge counts either way.
bool PolygonContains(const std::vector<Point2>& polygon, Point2 p);

// For every contour, how many of the other closed ones hold it (by the
// majority of three points along it); -1 for one that is not closed.
std::vector<int> NestingDepths(const std::vector<PathList>& contours);

}  // namespace zk
