#pragma once
// The records of one chain of a profile (or destruct) run, in the file's
// order: comment, preamble, tool record, header, index, then per Z pass the
// approach, lead-in, contour start, the path's moves with their stop, taper,
// compensation-off and last-feed markers, lead-out, contour end, retract and
// operation end.

#include <optional>

#include "geom/path_list.h"
#include "toolpath/operation_params.h"
#include "toolpath/record_writer.h"

namespace zk {

// Colour of an entry the writer turns into a rapid when ForceRapids is set.
inline constexpr int kRapidColour = 20;
// A taper entry's zero Z is written as this, so the taper is not read as none.
inline constexpr double kZeroTaperZ = 0.00001;
// Z passes beyond this are refused: a step that tiny is a typing slip, and the
// path would be written that many times.
inline constexpr int kMaxZPasses = 100;

// Pass k (from 1) runs at level base + k * step.
struct ZPassPlan {
  int passes = 1;
  double step = 0;
  double base = 0;
  double level(int k) const { return base + k * step; }
};
// The span is parameter 12 less (parameter 11 less the reference Z), cut in
// passes of parameter 13; one pass when parameter 13 is 0.
ZPassPlan PlanZPasses(const OperationParams& p, double referenceZ);

// The lead at one end of the contour: an arc of the given radius or a line
// of the given length, on the compensation side.
struct Lead {
  enum class Shape { None, Arc, Line };
  Shape shape = Shape::None;
  double size = 0;  // positive
  int side = 0;     // +1 left of travel, -1 right
};
// Leads from parameters 10 and 11: none without compensation or on an open
// contour (whose ends lead in and out themselves), a line for a negative value.
Lead EntryLead(const OperationParams& p, bool openContour);
Lead ExitLead(const OperationParams& p, bool openContour);

// A lead as the wire moves it: an arc turning a quarter circle about a
// centre one radius to the lead's side, tangent to the contour where it
// meets it, or a line square to the contour.
struct LeadMove {
  bool arc = false;
  Point2 from, to, centre;
  double signedRadius = 0;
  // As a path entry at level z, for measuring.
  PathEntry entry(double z = 0) const;
};
// The lead-in arriving at the contour start `s`, where the contour leaves in
// `directionDegrees`; the lead-out leaving the contour end `e`, which the
// contour reaches in `directionDegrees`.
LeadMove LeadIn(const Lead& lead, Point2 s, double directionDegrees);
LeadMove LeadOut(const Lead& lead, Point2 e, double directionDegrees);

struct ChainWriteInput {
  OperationParams params;
  PathList path;              // the compensated path
  bool openContour = true;
  int headerCode = 10;        // 10 new offset number, 14 the same as the previous operation
  double referenceZ = 0;
  double feedFactor = 1;
  int stopBeforeMove = 0;     // setting StopBeforeMove
  int forceRapids = 0;        // setting ForceRapids
  bool continueFromLast = false;  // approach at feed from where the last chain ended
  // Leads chosen for this contour in place of parameters 10 and 11 (a clear
  // entry found by the entry plan).
  std::optional<Lead> entryLead, exitLead;
  // The wire is threaded here: the approach rapids to it and cuts from it to
  // the lead-in.
  std::optional<Point2> threadPoint;
  // Wire radius plus edge allowance: the register value the tool record
  // names when the control offsets the path.
  double compValue = 0;
  // A tab follows: the wire stops where the contour ends (a pass leaving the
  // tab) or before it approaches (the tab's own cut).
  bool stopAfterContour = false;
  bool stopBeforeApproach = false;
};

// Writes the chain's records. The comment and the index are written once and
// then cleared in `run`.
void WriteProfileChain(RecordWriter& w, const ChainWriteInput& in, RunValues& run);

}  // namespace zk
