/*
 * Replays the moves of written toolpath records to rebuild the wire's path and checks it in two
 * ways. Each feed move is measured against a CurveGrid of contours for coming closer than the
 * clearance less kWrittenPathMargin. The moves between contour start and end records are gathered
 * into a PathList and searched for a self-crossing. Only the closest approach and the first
 * crossing are kept, and the closest approach goes first in the report.
 */
#include "machining/gouge_check.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <utility>

#include "base/message_table.h"
#include "base/msg_ids.h"
#include "base/number_text.h"
#include "base/support.h"
#include "base/tolerances.h"
#include "geom/path_crossings.h"
#include "toolpath/record_reader.h"

namespace zk {

namespace {

double Dist(Point2 a, Point2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// A written move as a path entry, from where the wire stood.
PathEntry MoveEntry(const MoveRecord& m, Point3 from) {
  if (IsStraightMoveCode(m.code)) return MakeLine(from, m.to);
  // The radius is taken from the end point to the centre. Any arc code other than ArcCcw gets a
  // negative radius.
  const double r = Dist(m.to.xy(), m.centre);
  const double a1 = QZRADTODEG(QZANG(from.x - m.centre.x, from.y - m.centre.y));
  const double a2 = QZRADTODEG(QZANG(m.to.x - m.centre.x, m.to.y - m.centre.y));
  return MakeArc(m.centre, m.to.z, m.code == rec::ArcCcw ? r : -r, a1, a2);
}

// A closed contour followed by its lead-out: the lead-out leaves from the
// joint where the contour closes, which is no crossing. The contour is taken
// up to the last move that returns to its start.
std::optional<Point2> ContourCrossing(PathList contour) {
  const Point2 s = contour.start.to.xy();
  // Searches backwards, so the last return to the start wins; if no move returns to the start, the
  // contour is kept whole.
  for (size_t k = contour.entries.size(); k-- > 0;) {
    const Point2 e = EntryEnd(contour.entries[k]).xy();
    if (SamePoint(e, s)) {
      contour.entries.resize(k + 1);
      break;
    }
  }
  return FindSelfCrossing(contour, IsClosedPath(contour), kCrossingJointSlack);
}

std::string PointText(Point2 p) { return NumberText(QZROUND(p.x, 4)) + " " + NumberText(QZROUND(p.y, 4)); }

}  // namespace

PathCheckReport CheckWrittenPath(const std::vector<ToolpathRecord>& records, const PathList& source, double clearance) {
  CurveGrid grid(clearance);
  grid.add(source, 0);
  return CheckWrittenPath(records, grid, clearance);
}

PathCheckReport CheckWrittenPath(const std::vector<ToolpathRecord>& records, const CurveGrid& grid, double clearance) {
  PathCheckReport report;
  std::optional<Point3> at;
  PathList contour;
  bool inContour = false;
  std::optional<PathCheckProblem> closest;
  for (const ToolpathRecord& r : records) {
    // Every contour record decides the state afresh: only one whose data is exactly the start
    // keyword opens a contour, and any other contour record closes it.
    if (r.code == rec::Contour) inContour = SplitFields(r.data).size() == 1 && r.data == kContourStartKeyword;
    if (r.code == rec::Contour && !inContour && !contour.entries.empty()) {
      // A crossing is added only while the report is still empty. The TooClose problem is held in
      // `closest` until the end, so this keeps just the first crossing.
      if (const auto x = ContourCrossing(std::move(contour)); x && report.problems.empty())
        report.problems.push_back({PathCheckProblem::Kind::SelfCrossing, *x, 0, r.line});
      contour.entries.clear();
    }
    const std::optional<MoveRecord> m = ReadMove(r);
    if (!m) continue;
    // The first move only sets the position. Rapids move the wire without being checked or joined
    // into the contour.
    if (at && m->code != rec::Rapid) {
      const PathEntry e = MoveEntry(*m, *at);
      // The same reduced clearance serves both as the search reach and as the limit a move must
      // stay above.
      const CurveGrid::Nearest n = grid.nearestWithin(e, clearance - kWrittenPathMargin);
      if (n.distance < clearance - kWrittenPathMargin && (!closest || n.distance < closest->distance))
        closest = PathCheckProblem{PathCheckProblem::Kind::TooClose, m->to.xy(), n.distance, r.line, n.owner};
      if (inContour) {
        // The contour starts where its first feed move left from.
        if (contour.entries.empty()) contour.start.to = e.from;
        contour.entries.push_back(e);
      }
    }
    at = m->to;
  }
  if (closest) report.problems.insert(report.problems.begin(), *closest);
  return report;
}

std::string PathCheckText(const MessageTable& texts, const PathCheckProblem& problem) {
  const int id = problem.kind == PathCheckProblem::Kind::TooClose ? msg::PathTooClose : msg::PathCrossesItself;
  return texts(id) + PointText(problem.at);
}

}  // namespace zk
