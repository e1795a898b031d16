#pragma once
// The geometry of a parallel-pass fill: the pass lines laid across a region
// bounded by closed paths, and where each one crosses the region's lines and
// arcs. Used by the destruct clearing and by hatching; plain values only.
//
// Crossing rules that keep the count even where a pass line runs through a
// joint: a straight entry counts from its start inclusive to its end
// exclusive, so a line-to-line vertex is one crossing; an arc counts both its
// ends, so an arc-to-line vertex gives two (the pass line is then skipped by
// the caller as odd) and a tangent pass line gives the same point twice.

#include <vector>

#include "base/point.h"
#include "geom/path_list.h"

namespace zk {

// Crossings beyond this many on one pass line are not kept.
inline constexpr int kMaxPassCrossings = 100;

// An unbounded line through `through` in direction `angle` (degrees).
struct PassLine {
  Point2 through;
  double angle = 0;
  Point2 dir{1, 0};
};

// The point every pass line is measured from: `diagonal` back from `s`
// against the pass direction, so that it lies beyond the region.
Point2 FillReference(Point2 s, double angle, double diagonal);
// The pass line `offset` away from the reference line, on the left of the
// pass direction for side +1 and on the right for side -1.
PassLine MakePassLine(Point2 reference, double angle, double offset, int side);

struct PassCrossing {
  Point2 at;
  int entry = -1;  // index into the entries handed in
  int chain = 0;   // that entry's chain ordinal
};

// The crossings of `line` with the line and arc entries of `entries`, in
// entry order, at most `limit`. `chainOf[i]` is entry i's chain ordinal.
std::vector<PassCrossing> PassCrossings(const PassLine& line, const std::vector<PathEntry>& entries,
                                        const std::vector<int>& chainOf, int limit = kMaxPassCrossings);

// Nearest to `from` first; of equal distances the earlier stays first.
void SortAlongPass(std::vector<PassCrossing>& crossings, Point2 from);

// Largest and smallest X and Y over the entries (arcs by their extreme points).
struct FillExtents {
  Point2 min, max;
  bool empty = true;
  double diagonal() const;
};
FillExtents ExtentsOf(const std::vector<PathEntry>& entries);

// How far from the reference line, on `side`, the extents reach: pass lines
// beyond it cross nothing.
double SideReach(const FillExtents& ext, Point2 reference, double angle, int side);

}  // namespace zk
