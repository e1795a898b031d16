#pragma once
// Moving inside a fill region (geom/region_fill.h). A wire cannot be lifted
// over an island: every move between two cuts must stay between the outer
// chain and the islands, or it cuts through what is to be left standing.
//
//   InsideRegion     a point lies in the region (on a boundary counts)
//   RouteInside      a way from one point of the region to another that
//                    never leaves it: straight where nothing stands between,
//                    round the boundary of whatever does; none when the two
//                    lie in parts of the region that do not meet
//   FindMoveOutside  the first place where a move of a clearing path leaves
//                    the region, rapids included
//
// The region is read by the even-odd rule, as the pass lines pair their
// crossings: a point inside an odd number of chains is in it.

#include <optional>
#include <vector>

#include "base/point.h"
#include "geom/path_list.h"

namespace zk {

struct RegionList;
struct FillMove;

// A point of the region, and the boundary entry it lies on (-1: none).
struct RegionPlace {
  Point2 at;
  int entry = -1;
  int chain = 0;
};

bool InsideRegion(const RegionList& region, Point2 p);

// One piece of a route, from where the previous one ended: straight, or an
// arc about `centre` (radius positive counter-clockwise).
struct RouteStep {
  bool arc = false;
  Point2 to;
  Point2 centre;
  double radius = 0;
};
using Route = std::vector<RouteStep>;

std::optional<Route> RouteInside(const RegionList& region, const RegionPlace& from, const RegionPlace& to);

// Along chain `chain` from one of its places to another, whichever way round
// is shorter.
Route WalkAlongChain(const RegionList& region, const RegionPlace& from, const RegionPlace& to);

std::optional<Point2> FindMoveOutside(const RegionList& region, const std::vector<FillMove>& moves);

}  // namespace zk
