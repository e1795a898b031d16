#pragma once
// The profile generator: each chain of a run is offset to the compensation
// side by the wire radius plus the edge allowance, its records are written
// with lead-in and lead-out, and after the last chain the user accepts the run
// into the toolpath file (machining/toolpath_output.h).
//
// A run is a short recipe:
//   TurnForSide          closed contours turned so the wire cuts on the side
//                        their nesting asks for (contour_side.h)
// and per chain:
//   ProfileCompensation  the signed offset distance from the parameter set
//   CompensatePath       the offset of the chain (geom Offset), or the chain as drawn
//   PlanEntry            where the wire enters so that its entry is clear (entry_plan.h)
//   WriteProfileChain    the records in the file's order (profile_records.h)
//   CheckWrittenPath     the written records read back and checked against
//                        every contour of the run

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/tolerances.h"
#include "geom/path_list.h"
#include "geom/path_offset.h"
#include "machining/chain_start.h"
#include "machining/contour_side.h"
#include "machining/entry_plan.h"
#include "machining/gouge_check.h"
#include "machining/profile_passes.h"
#include "machining/profile_tabs.h"
#include "machining/toolpath_output.h"
#include "toolpath/operation_params.h"

namespace zk {

class Host;
class MessageTable;
struct ToolpathTarget;
struct AcceptQuestion;

// Added to every profile offset so that the side of a zero offset is known.
inline constexpr double kSideBias = 3.17e-12;
// A zero wire radius with an edge allowance counts as this.
inline constexpr double kTinyWireRadius = 0.00000001;

// What a run without anyone to ask refuses to offer for acceptance; nothing is
// written then (RunOutcome::Refused). The interactive run refuses nothing: the
// user sees the check and answers the question.
struct RunRefusal {
  bool failedCheck = false;  // a written path fails its check (gouge_check.h)
  bool nothingCut = false;   // the offset swallowed every chain
  bool failedJoin = false;   // an offset join found no intersection
};

struct ProfileSettings {
  int stopBeforeMove = 0;  // ToolPathWire/StopBeforeMove
  int forceRapids = 0;     // ToolPathWire/ForceRapids
  double chainingTolerance = kDefaultChainingTolerance;
  double feedFactor = 1;
  // Read the records back and check them against the chain (gouge_check.h).
  bool checkWrittenPath = true;
  RunRefusal refuse;
  // Where each closed contour starts its cut, and which side the wire cuts.
  ChainStart start = ChainStart::Auto;
  ContourSide side = ContourSide::Part;
  // Open chains are cut as chained; a run over a whole drawing leaves them
  // out, since it cannot know their side.
  bool cutOpenChains = true;
  // A chain whose written path fails its check, or whose offset join found
  // no intersection, is left out (and named) and the others are written.
  bool leaveOutFailing = false;
};

// One chain of a run as the loader hands it over.
struct ChainToCut {
  PathList path;
  std::optional<Point2> threadPoint;  // the chain starts at a thread point
  bool startPicked = false;           // the user picked where it starts
  // A chain split at its tab (profile_tabs.h): the part of it cut, and where
  // the wire stops: after the contour when a pass leaves the tab, before the
  // approach when the tab itself is cut.
  TabCut tab = TabCut::Whole;
  double tabLength = 0;
  bool stopAfterContour = false;
  bool stopBeforeApproach = false;
};

struct ProfileInput {
  OperationParams params;
  RunValues run;
  ProfileSettings settings;
  double referenceZ = 0;
  PathPreview preview;  // the window draws the path before the question
  // The rough pass first, then the skims (profile_passes.h). Empty: one
  // pass with `params` as they stand.
  std::vector<WirePass> passes;
  // Left uncut by every pass and cut last at the last pass's values.
  TabRequest tab;
};

// The signed distance the chain is offset by: wire radius plus edge
// allowance, positive to the left. None with compensation off.
struct Compensation {
  bool on = false;
  double d = 0;
  double clearance = 0;  // wire radius plus edge allowance
};
Compensation ProfileCompensation(const OperationParams& p);

struct CompensatedPath {
  PathList path;
  bool open = true;
  OffsetStatus status = OffsetStatus::Ok;
  int intersectionFailure = 0;
  std::optional<Point2> crossingAt;
  bool aborted = false;
  // The chain holds a value that is not a number: nothing of it is written.
  bool invalid = false;
};
// `progress` is called every 20 joined pairs; false abandons the offset.
CompensatedPath CompensatePath(const PathList& chain, const OperationParams& p, const Compensation& c,
                               const ProfileSettings& s, const std::function<bool(int)>& progress = {});

// What became of a chain in a run.
enum class ChainVerdict {
  Cut,
  NothingToCut,           // a chain of points
  SmallerThanWire,        // the offset swallowed it
  Invalid,                // it holds a value that is not a number
  OpenLeftOut,            // an open chain in a run that cuts contours only
  NoRoomForEntry,         // no clear entry anywhere on it
  ThreadPointWrongSide,   // its thread point lies where the wire does not cut
  ThreadApproachCrosses,  // the cut from its thread point crosses a contour
  NoRoomForTab,           // no line of it is long enough for the tab asked for
  FailedCheck,            // left out: its written path fails the check
  FailedJoin,             // left out: an offset join found no intersection
};

struct ChainProfile {
  CompensatedPath compensated;
  std::string records;     // the chain's records as file text
  bool dissolved = false;  // nothing of it is cut: no line or arc, or nothing survived the offset
  PathCheckReport check;   // with compensation on
  EntryPlan entry;         // where it starts and the leads used (closed contours, compensation on)
  bool planned = false;    // the entry plan ran
  bool turned = false;     // reversed for its side
  bool wireInside = false; // closed contours: the wire cuts inside
  ChainVerdict verdict = ChainVerdict::Cut;
  bool leftOut() const { return verdict != ChainVerdict::Cut; }
};
// One chain: the records and the check. `headerCode` is 10 or 14;
// `contours` holds every contour of the run (a reach of at least the wire
// radius plus the edge allowance) and `wireInside` the side the wire cuts.
ChainProfile ProfileChain(const ChainToCut& chain, bool wireInside, const CurveGrid& contours, const ProfileInput& in,
                          int headerCode, RunValues& run, const std::function<bool(int)>& progress = {});
// The same for one chain alone, cut on the side its direction gives.
ChainProfile ProfileChain(const PathList& chain, const ProfileInput& in, int headerCode, RunValues& run,
                          const std::function<bool(int)>& progress = {});

enum class RunOutcome { NoChains, Aborted, Rejected, Refused, Accepted, ReadOnlyRefused, WriteFailed };

// The end every operation's run shares: the acceptance question, then the
// records into the toolpath file. An accepted run leaves its offset number
// in the target for the next header. Accepted, Rejected (the status line
// says the toolpath was not saved), ReadOnlyRefused or WriteFailed.
RunOutcome AcceptRun(const AcceptQuestion& question, const std::string& records, double offsetNumber,
                     ToolpathTarget& target, Host& host, const MessageTable& texts, const PathPreview& preview = {});

struct ProfileRunResult {
  RunOutcome outcome = RunOutcome::NoChains;
  std::vector<ChainProfile> chains;
  // Per chain, in order: where it starts and why, the leads when they were
  // shrunk, its side when it was turned, why it was left out.
  std::vector<std::string> notes;
  int intersectionFailure = 0;
  bool dissolved = false;
  // A chain's written path failed its check.
  bool checkFailed() const;
  // No chain has anything written: there is nothing to cut.
  bool nothingCut() const;
  // Set on acceptance: the value of PostProcessor/ToolFileUsed.
  std::string toolFileUsed;
  // Set on acceptance: every record written, in the file's order.
  std::string records;
};

// The whole run: every chain, the acceptance question and the copy into the
// toolpath file. Nothing reaches the file unless the user accepts; an escape
// (Host::pumpEvents) ends the run without a question.
ProfileRunResult RunProfile(std::vector<ChainToCut> chains, ProfileInput in, ToolpathTarget& target, Host& host,
                            const MessageTable& texts);
ProfileRunResult RunProfile(const std::vector<PathList>& chains, ProfileInput in, ToolpathTarget& target, Host& host,
                            const MessageTable& texts);

// What the user learns of one chain of a run (numbered from 1); empty when
// it was cut as chained with the leads asked for.
std::string ChainNote(const MessageTable& texts, const ChainProfile& chain, int number);

}  // namespace zk
