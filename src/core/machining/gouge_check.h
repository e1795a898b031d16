#pragma once
// A check of a written wire path against the chain it was cut from, made on
// the records as they stand in the file: with compensation on, no feed move
// may come closer to the source contour than the wire radius plus the edge
// allowance (the wire would cut into the part there), and the contour part
// of the path must not cross itself. The generator keeps cutting either way;
// the report is for the caller to show.

#include <optional>
#include <string>
#include <vector>

#include "base/point.h"
#include "geom/path_list.h"
#include "toolpath/toolpath_records.h"

namespace zk {

class MessageTable;

// What the check forgives of the clearance: rounding of the written numbers.
inline constexpr double kGougeSlack = 1e-6;

struct PathCheckProblem {
  enum class Kind { TooClose, SelfCrossing };
  Kind kind = Kind::TooClose;
  Point2 at;            // a point of the path where it happens
  double distance = 0;  // TooClose: how near the move comes to the contour
  int recordLine = 0;   // file line of the move's code (TooClose)
};

struct PathCheckReport {
  // At most one problem of each kind: the closest approach, the first crossing.
  std::vector<PathCheckProblem> problems;
  bool clean() const { return problems.empty(); }
};

// `records` holds one operation's records (or several); feed moves (codes 1
// to 3) are checked against every line and arc of `source`; the moves between
// a contour start and end record are checked for crossings.
PathCheckReport CheckWrittenPath(const std::vector<ToolpathRecord>& records, const PathList& source, double clearance);

// The nearest distance between two lines or arcs (0 when they meet).
double EntryDistance(const PathEntry& a, const PathEntry& b);
double PointEntryDistance(Point2 p, const PathEntry& e);

std::string PathCheckText(const MessageTable& texts, const PathCheckProblem& problem);

}  // namespace zk
