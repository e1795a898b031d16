#pragma once
// The destruct generator: clears the whole area inside the outer chain and
// outside its islands with parallel passes, as one continuous path.
//
//   OrientForCut     "Auto Select": the outer chain and the islands turned so
//                    that the offset to the left (Climb) goes into the area
//   BuildRegion      every chain checked closed and offset into the area by
//                    wire radius plus edge allowance (geom Offset)
//   FillRegion       the passes and the links that never leave the region
//                    (geom/region_fill.h)
//   DestructToPaths  the fill's moves as the paths the writer takes, one per
//                    part the wire reaches without being threaded again
//   RunDestruct      the records (kind "8"), the check that no move leaves
//                    the region, the acceptance question and the copy into
//                    the toolpath file

#include <optional>
#include <string>
#include <vector>

#include "base/point.h"
#include "base/tolerances.h"
#include "chains/chain_load.h"
#include "geom/path_list.h"
#include "geom/path_offset.h"
#include "geom/region_fill.h"
#include "machining/profile.h"
#include "toolpath/operation_params.h"

namespace zk {

class Host;
class MessageTable;
struct ToolpathTarget;

enum class CutDirection { Climb, Conventional };

struct DestructInput {
  PathPreview preview;  // the window draws the path before the question
  // Read: 1 to 5 (program, offset number, register, wire diameter, feed),
  // 6, 11 and 12 (rapid and cut levels), 7 and 8 (home), 9, 14 (edge
  // allowance), 17 and 18 (the corners of the offset chains). Parameter 16
  // is set from `cut`.
  OperationParams params;
  RunValues run;                 // the comment and the index; the kind is set here
  double stepoverFraction = 0.7; // the "Stepover" box / 100, of the wire diameter
  double pocketingAngle = 0;     // degrees; 0 runs the passes along the first element
  bool autoSelect = true;
  CutDirection cut = CutDirection::Climb;
  // A thread point the wire starts from, when the last chain starts at one.
  std::optional<Point2> threadPoint;
  double referenceZ = 0;
  double chainingTolerance = kDefaultChainingTolerance;
  // Entries the combined list may hold (Options/MaximumElements); 0 for no limit.
  int maximumEntries = 0;
};

// The loader's switches for a destruct run: arcs of more than 180 degrees
// become two entries for the offset's joins, and a chain starting at a point
// element starts at a thread point.
ChainLoadOptions DestructLoadOptions(int maximumElements);
// Where the path starts when it does not start at its first cut: the thread
// point of the last chain loaded that has one.
std::optional<Point2> DestructPathStart(const std::vector<std::optional<Point2>>& threadPoints);

// Auto Select: with Climb the outer chain ends counter-clockwise (its inside
// on its left) and the islands clockwise; Conventional the other way.
// Returns, per chain, whether it was reversed (its chain file should be
// rewritten reversed).
std::vector<bool> OrientForCut(std::vector<PathList>& chains, CutDirection cut);

enum class DestructStatus {
  Ok,
  NoChains,
  NotClosed,           // `chain` (from 1) does not close to 4 decimals
  TooManyEntries,
  OffsetFailed,        // an offset crossed itself or swallowed the outer chain
  ZeroStep,
  SearchFailed,
  Escaped,
};

struct DestructRegion {
  RegionList list;
  DestructStatus status = DestructStatus::Ok;
  int chain = 0;                    // the chain a failure concerns
  int intersectionFailure = 0;      // an offset join failed (as the profile's)
  std::optional<Point2> crossingAt; // where an offset crossed itself
};
// The signed offset distance of the fill: wire radius plus edge allowance
// (plus the side bias), to the left for Climb; 0 when the wire diameter and
// the allowance are both 0.
double DestructOffset(const OperationParams& p, CutDirection cut);
DestructRegion BuildRegion(const std::vector<PathList>& chains, const DestructInput& in);

// Cut level parameter 12; rapid level parameter 11, or 6 when higher.
double DestructCutZ(const OperationParams& p);
double DestructRapidZ(const OperationParams& p);

// The fill's moves as the writer's paths, one for each start: rapids are
// straight moves of the rapid colour, arcs keep their sense, and each path
// ends with a move that stays where its last cut ended (the closing move).
std::vector<PathList> DestructToPaths(const std::vector<FillMove>& moves);

struct DestructRunResult {
  RunOutcome outcome = RunOutcome::NoChains;
  DestructStatus status = DestructStatus::NoChains;
  std::vector<bool> reversed;  // chains Auto Select reversed
  DestructRegion region;
  FillResult fill;
  std::string records;
  std::string toolFileUsed;    // set on acceptance
};

DestructRunResult RunDestruct(const std::vector<PathList>& chains, DestructInput in, ToolpathTarget& target,
                              Host& host, const MessageTable& texts);

}  // namespace zk
