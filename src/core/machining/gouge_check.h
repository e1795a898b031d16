#pragma once
// A check of a written wire path against the contours of its run, made on
// the records as they stand in the file: with compensation on, no feed move
// may come closer to any contour than the wire radius plus the edge
// allowance, less half a unit of the last posted decimal (the wire would cut
// into the part there), and the contour part of the path must not cross
// itself. The generator keeps cutting either way; the report is for the
// caller to show.

#include <optional>
#include <string>
#include <vector>

#include "base/point.h"
#include "geom/path_distance.h"
#include "geom/path_list.h"
#include "toolpath/toolpath_records.h"

namespace zk {

class MessageTable;

// Two consecutive moves that cross this close to their joint meet there.
inline constexpr double kCrossingJointSlack = 1e-6;

struct PathCheckProblem {
  enum class Kind { TooClose, SelfCrossing };
  Kind kind = Kind::TooClose;
  Point2 at;            // a point of the path where it happens
  double distance = 0;  // TooClose: how near the move comes to the contour
  int recordLine = 0;   // file line of the move's code (TooClose)
  int nearContour = -1; // TooClose: the owner of the contour it comes near (CurveGrid)
};

struct PathCheckReport {
  // At most one problem of each kind: the closest approach, the first crossing.
  std::vector<PathCheckProblem> problems;
  bool clean() const { return problems.empty(); }
};

// `records` holds one operation's records (or several); feed moves (codes 1
// to 3) are checked against every curve of `contours` (built with a reach of
// at least `clearance`); the moves between a contour start and end record
// are checked for crossings.
PathCheckReport CheckWrittenPath(const std::vector<ToolpathRecord>& records, const CurveGrid& contours,
                                 double clearance);
// The same against one chain alone.
PathCheckReport CheckWrittenPath(const std::vector<ToolpathRecord>& records, const PathList& source, double clearance);

std::string PathCheckText(const MessageTable& texts, const PathCheckProblem& problem);

}  // namespace zk
