#pragma once
// Where a closed chain starts its cut. Group to Chain starts a contour at an
// end of its first element, which for a polygon is a corner; cut from the
// inside of that corner (a hole, a die) no lead-in fits: it begins beside the
// first side and so crosses the side before it. Without a cursor to break the
// contour at (the Ctrl+Alt start of interactive chaining), a batch run can
// start each closed chain in the middle of its longest line instead.

#include "geom/path_list.h"

namespace zk {

enum class ChainStart {
  AsChained,            // the start the chain file holds
  MiddleOfLongestLine,  // closed chains: the middle of the longest line
};

// The same closed contour walked from the middle of its longest line: that
// line split in two, the walk beginning with its second half and ending with
// its first. A chain that is open, has no line, or holds points, stops or
// taper changes (whose place in the walk carries meaning) comes back as it is.
PathList StartAtMiddleOfLongestLine(const PathList& chain);

}  // namespace zk
