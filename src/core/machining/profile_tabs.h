#pragma once
// A tab: a short stretch of a closed contour that the rough and skim passes
// leave uncut, so that the part (or a die's slug) stays in place until the
// operator has secured it; it is cut last, in an operation of its own.
//
// The contour is split at the tab and walked from the tab's far end round to
// its near end, the tab last: every pass enters beside the tab and leaves
// beside it, and leaving out the last entry leaves exactly the tab.
//
//   PlaceTab     where the tab lies: the middle of the longest line, or the
//                line nearest a picked point
//   SplitAtTab   the chain walked from the tab's far end, the tab last
//   TabPart      the compensated path without the tab, or the tab alone

#include <cstddef>
#include <optional>

#include "base/point.h"
#include "geom/path_list.h"

namespace zk {

struct TabRequest {
  double length = 0;          // 0: no tab
  std::optional<Point2> at;   // picked near the contour; none: automatic
};

struct TabPlace {
  bool found = false;
  size_t element = 0;  // the line it lies on
  Point2 from, to;     // its ends, in the chain's direction
};

// The tab keeps `margin` (the largest clearance of the passes) clear of the
// line's ends, where an inside corner's offset shortens the line.
TabPlace PlaceTab(const PathList& chain, const TabRequest& tab, double margin);

// How far `at` lies from the chain's lines; which chain a picked tab is on.
double DistanceToLines(const PathList& chain, Point2 at);

// The closed chain from the tab's far end round to its near end, then the
// tab; walked the other way when `reverse`, the tab still last.
PathList SplitAtTab(const PathList& chain, const TabPlace& place, bool reverse);

// Which part of a split chain a pass cuts.
enum class TabCut { Whole, LeaveTab, TabOnly };

// The compensated path of a split chain cut down to `cut`: the tab is the
// last `tabLength` of it.
void TabPart(PathList& compensated, TabCut cut, double tabLength);

}  // namespace zk
