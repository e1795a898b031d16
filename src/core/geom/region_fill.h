#pragma once
// The parallel-pass fill of a region: the outer chain and its islands, all in
// one list, swept by pass lines a step apart, cut alternately in opposite
// directions (zig-zag). Consecutive cuts are linked without ever leaving the
// region: along the chain both ends lie on, else inside the region round
// whatever stands between (geom/region_route.h); a wire cannot be lifted
// over an island. Where the next cut lies in a part of the region the wire
// cannot reach, the wire is cut and threaded again there. The result is the
// clearing path of a destruct run, or, for hatching, just the cut segments.
//
//   FillRegion   the recipe: reference line, first-pass search, both sides
//                swept, each pass line's crossings paired into segments
//   (links)      boundary walk along a chain, a route inside the region, or
//                a new start

#include <functional>
#include <optional>
#include <vector>

#include "base/point.h"
#include "geom/fill_scan.h"
#include "geom/path_list.h"

namespace zk {

// Every chain of a fill, one after another: each chain's start entry followed
// by its entries. Chain ordinals count from 1; the first chain is the outer
// boundary, every further one an island.
struct RegionList {
  struct Range {
    int first = 0;  // first entry after the start entry
    int last = -1;  // last entry
  };
  std::vector<PathEntry> entries;
  std::vector<int> chainOf;  // the ordinal of every entry, start entries included
  std::vector<Range> ranges; // by ordinal - 1
  int chains() const { return static_cast<int>(ranges.size()); }
};
void AppendChain(RegionList& region, const PathList& chain);

// One move of a clearing path. A start after the first stands for the wire
// cut where it is and threaded again at the start's point.
enum class FillMoveKind { Rapid = 0, Feed = 1, Arc = 2, Start = 9 };
struct FillMove {
  FillMoveKind kind = FillMoveKind::Feed;
  Point3 from;  // rapids only: where the move starts
  Point3 to;    // where the move ends (every kind)
  Point2 centre;
  double radius = 0;  // arcs: positive counter-clockwise
  double a1 = 0, a2 = 0;
};

struct FillSegment {
  Point2 from, to;
};

struct FillInput {
  // Degrees; already decided by the caller (see FillAngle below).
  double angle = 0;
  double step = 0;
  // Hatching keeps only the segments: no start, links or closing move.
  bool segmentsOnly = false;
  double cutZ = 0;
  double rapidZ = 0;
  // Where the path starts instead of at the first cut.
  std::optional<Point2> threadPoint;
  // Asked before every pass line; true abandons the fill.
  std::function<bool()> abort;
};

enum class FillStatus {
  Done,
  Empty,         // no line or arc to fill between
  ZeroStep,      // the step (stepover or spacing) is 0, or too small to sweep the region
  SearchFailed,  // the first pass line found no two crossings in its retries
  Escaped,       // abandoned by the user; what was made so far is kept
};

struct FillResult {
  FillStatus status = FillStatus::Done;
  double angle = 0;
  std::vector<FillMove> moves;
  std::vector<FillSegment> segments;  // every cut, in the order cut
  int passLines = 0;                  // pass lines examined
  int starts = 0;                     // the first start and every threading again
};

// The pass direction of a destruct fill: the typed pocketing angle, or along
// the first line or arc of the list when it is 0; a direction that rounds to
// 0 or 360 is nudged off so that no pass runs exactly along a boundary.
double DestructFillAngle(const RegionList& region, double pocketingAngle);

FillResult FillRegion(const RegionList& region, const FillInput& in);

// The area a closed path encloses, positive when it runs counter-clockwise.
double SignedArea(const PathList& path);

}  // namespace zk
