#pragma once
// Whether a path crosses or touches itself. Offsetting joins each element
// only with its neighbours, so parts of a contour that lie far apart along it
// (the two walls of a slot narrower than the offset) can run into each other
// unseen; this check finds that.

#include <optional>

#include "base/point.h"
#include "geom/path_list.h"

namespace zk {

// A point where two entries of the path meet other than at the joint of two
// consecutive entries (the last and the first count as consecutive when the
// path is closed); nullopt when there is none. Crossings of consecutive
// entries closer to their joint than `jointTolerance` are taken as the joint
// itself. Point entries are ignored. Sorting by extent keeps it near n log n
// for contours whose entries are small against the whole.
std::optional<Point2> FindSelfCrossing(const PathList& path, bool closed, double jointTolerance);

}  // namespace zk
