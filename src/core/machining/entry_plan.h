#pragma once
// Where the wire enters a closed contour, chosen so that the entry is clear:
// the lead-in, the lead-out and the cut from a thread point come no nearer
// to any contour of the run than the wire radius plus the edge allowance,
// except where they meet the contour itself. The automatic choice keeps the
// chained start when its entry is clear; else it moves the start to the
// middle of the longest element whose entry is clear (lines first, then
// arcs); else it shrinks the entry and exit to the largest that is clear,
// down to a short line square to the contour; else there is no room.
//
// The plan works on the compensated path: a closed offset walked from
// another start is the same path, so it is rotated rather than offset again.

#include <optional>

#include "base/point.h"
#include "geom/path_distance.h"
#include "geom/path_list.h"
#include "machining/chain_start.h"
#include "machining/profile_records.h"

namespace zk {

struct EntryRequest {
  ChainStart mode = ChainStart::Auto;
  // The user picked this start (Ctrl+Alt while chaining): it is kept, only
  // the leads may shrink.
  bool startPicked = false;
  // The chain starts at a thread point: the wire is threaded there.
  std::optional<Point2> threadPoint;
  Lead entry, exit;        // as the dialog asks for them
  double clearance = 0;    // wire radius plus edge allowance
};

enum class EntryRefusal {
  None,
  NoRoom,                  // no clear entry anywhere on the contour
  ThreadPointWrongSide,    // the thread point lies where the wire does not cut
  ThreadApproachCrosses,   // the cut from the thread point crosses a contour
};

struct EntryPlan {
  EntryRefusal refusal = EntryRefusal::None;
  PathList path;                 // moved: the compensated path from the start chosen
  Lead entry, exit;              // the leads used
  bool moved = false;            // the start is not where the chain starts
  bool shrunk = false;           // the leads are smaller than asked for (or lines)
  Point2 contourStart;           // where the cut meets the drawn contour
  std::optional<Point2> threadPoint;
  bool ok() const { return refusal == EntryRefusal::None; }
};

// `chain` is the contour as chained, `compensated` its closed offset (or the
// chain itself with compensation off), `contours` every contour of the run
// (reach at least the clearance). A path with no lead to place comes back as
// it is. `wireInside` says on which side of the chain the wire cuts, for the
// thread point's test.
EntryPlan PlanEntry(const PathList& chain, const PathList& compensated, bool wireInside, const CurveGrid& contours,
                    const EntryRequest& request);

}  // namespace zk
