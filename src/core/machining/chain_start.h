#pragma once
// Where a closed chain starts its cut. Group to Chain starts a contour at an
// end of its first element, which for a polygon is a corner; cut from the
// inside of that corner (a hole, a die) no lead-in fits there: it begins
// beside the first side and so crosses the side before it. The automatic
// choice (entry_plan.h) keeps the chained start when its entry is clear and
// otherwise moves it; the user may also keep the chained start, or ask for
// the middle of the longest line.

#include <cstddef>

#include "geom/path_list.h"

namespace zk {

enum class ChainStart {
  Auto,                 // the chained start when its entry is clear, else a clear one
  AsChained,            // the start the chain file holds
  MiddleOfLongestLine,  // closed chains: the middle of the longest line
};

// Whether a closed chain may be walked from another start: it has lines or
// arcs only, and no stop, taper change or point whose place in the walk
// carries meaning.
bool StartMovable(const PathList& chain);

// The same closed path walked from the middle of entry `index`: that entry
// split in two (a line at its midpoint, an arc at its middle angle), the walk
// beginning with its second half and ending with its first.
PathList StartAtMiddleOf(const PathList& closed, size_t index);
// The same walked from the point `at` of entry `index` (on a line, or on an
// arc at the angle where it lies).
PathList StartAtPointOf(const PathList& closed, size_t index, Point2 at);

// The same closed contour walked from the middle of its longest line. A
// chain that is open, has no line, or is not movable comes back as it is.
PathList StartAtMiddleOfLongestLine(const PathList& chain);

}  // namespace zk
