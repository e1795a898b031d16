#pragma once
// The working list of one offset and the stages that share it. Only the
// offset's own sources include this header.

#include <optional>
#include <vector>

#include "geom/path_list.h"
#include "geom/path_offset.h"

namespace zk::offset_detail {

// Corners are rolled only above this distance.
inline constexpr double kRollThreshold = 0.0001;
// Radius of the arc put into an outside corner before offsetting, and the
// bias that keeps its sign away from zero.
inline constexpr double kCornerArcRadius = 1e-7;
inline constexpr double kSideBias = 3.17e-12;
// A trimmed line turned further than this from its offset direction has reversed.
inline constexpr double kDirectionToleranceDeg = 0.1;
// Radius retries of an arc-arc joint whose common chord misses.
inline constexpr double kTangencyNudge = 0.00001;
// Shorter lines carry no direction and are dropped.
inline constexpr double kZeroLength = 1e-9;
// Pairs joined between two progress reports.
inline constexpr int kProgressEvery = 20;

// A source entry: the input's, or a corner arc put in before offsetting.
struct SourceEntry {
  PathEntry e;
  bool cornerArc = false;
};

// One entry of the working list. Eliminated entries stay in place until the
// write-back; `point` entries come back there as points.
struct WorkEntry {
  PathEntry e;
  int src = -1;            // index into the source list
  bool alive = true;
  bool point = false;      // a set-aside point, or a four-axis elimination
  bool cornerArc = false;
  double dir0 = 0;         // line: direction (degrees) as offset, before the joins
  double sweep0 = 0;       // arc: sweep as offset, before the joins
  bool full0 = false;      // arc: a whole circle before the joins
};

// A corner that found no intersection: between source entries prev and next.
struct FailedJoin {
  int prevSrc = -1;
  int nextSrc = -1;
  int code = 0;            // 1 arc-arc, 2 line-arc
  Point2 at;
};

struct OffsetRun {
  OffsetRun(double distance, const OffsetOptions& opts) : d(distance), options(opts) {}
  double d = 0;
  const OffsetOptions& options;
  bool aborted = false;
  int pairs = 0;
  std::vector<FailedJoin> failures;  // of the latest joining pass
};

// Stages of Offset(d), in the order they run.
std::vector<SourceEntry> SourceList(const PathList& input);
// The same with the corner pass: an arc in every outside corner.
std::vector<SourceEntry> SourceWithRolledCorners(const PathList& input, double d, bool closed);
std::vector<WorkEntry> OffsetElements(const std::vector<SourceEntry>& src, OffsetRun& run);
void JoinAndValidate(std::vector<WorkEntry>& work, bool closed, OffsetRun& run);
bool RepairFailedCorners(std::vector<SourceEntry>& src, const std::vector<FailedJoin>& failures,
                         double d, bool closed);
PathList WriteBack(const std::vector<WorkEntry>& work, const PathEntry& start);

// The arc that rolls the corner between a and b (a left before b) for an
// offset by d, when that corner is an outside corner for d.
std::optional<PathEntry> OutsideCornerArc(const PathEntry& a, const PathEntry& b, double d);

// Marks an entry eliminated: a point in four-axis mode, an abort in corner
// construction mode.
void Eliminate(WorkEntry& w, OffsetRun& run);

// Sweep of a working arc: angles that coincide mean a whole circle only when
// the arc was one before the joins.
double WorkSweep(const PathEntry& arc, bool full);

}  // namespace zk::offset_detail
