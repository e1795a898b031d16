#include "machining/gouge_check.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>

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
Point2 Sub(Point2 a, Point2 b) { return {a.x - b.x, a.y - b.y}; }
double Cross(Point2 a, Point2 b) { return a.x * b.y - a.y * b.x; }

bool IsCurve(const PathEntry& e) { return e.kind == PathKind::Line || e.kind == PathKind::Arc; }

// Whether the direction of p from the arc's centre lies within its sweep.
bool WithinSweep(const PathEntry& arc, Point2 p) {
  const double t = QZRADTODEG(QZANG(p.x - arc.centre.x, p.y - arc.centre.y));
  const double from = arc.radius > 0 ? t - arc.a1 : arc.a1 - t;
  double off = std::fmod(from, 360.0);
  if (off < 0) off += 360.0;
  const double sweep = ArcSweep(arc);
  return off <= sweep || off >= 360.0 - 1e-12 || sweep >= 360.0;
}

double PointLineDistance(Point2 p, Point2 a, Point2 b) {
  const Point2 ab = Sub(b, a);
  const double len2 = ab.x * ab.x + ab.y * ab.y;
  if (len2 == 0) return Dist(p, a);  // exact: a zero-length move is a point
  const double t = std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2, 0.0, 1.0);
  return Dist(p, {a.x + t * ab.x, a.y + t * ab.y});
}

Point2 OnCircle(const PathEntry& arc, Point2 dir) {
  const double n = std::hypot(dir.x, dir.y), r = std::fabs(arc.radius);
  return {arc.centre.x + r * dir.x / n, arc.centre.y + r * dir.y / n};
}

// Points where two curves meet, tested against both.
bool LinesMeet(Point2 a, Point2 b, Point2 c, Point2 d) {
  const double d1 = Cross(Sub(b, a), Sub(c, a)), d2 = Cross(Sub(b, a), Sub(d, a));
  const double d3 = Cross(Sub(d, c), Sub(a, c)), d4 = Cross(Sub(d, c), Sub(b, c));
  return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0;
}

bool LineMeetsArc(Point2 a, Point2 b, const PathEntry& arc) {
  const Point2 d = Sub(b, a), f = Sub(a, arc.centre);
  const double A = d.x * d.x + d.y * d.y, B = 2 * (f.x * d.x + f.y * d.y);
  const double C = f.x * f.x + f.y * f.y - arc.radius * arc.radius;
  const double disc = B * B - 4 * A * C;
  if (A == 0 || disc < 0) return false;  // exact: a point move, or no crossing
  const double s = std::sqrt(disc);
  for (const double t : {(-B - s) / (2 * A), (-B + s) / (2 * A)})
    if (t >= 0 && t <= 1 && WithinSweep(arc, {a.x + t * d.x, a.y + t * d.y})) return true;
  return false;
}

bool ArcsMeet(const PathEntry& p, const PathEntry& q) {
  const double r1 = std::fabs(p.radius), r2 = std::fabs(q.radius), d = Dist(p.centre, q.centre);
  if (d == 0 || d > r1 + r2 || d < std::fabs(r1 - r2)) return false;  // exact: concentric circles meet nowhere or everywhere; endpoints decide
  const double a = (r1 * r1 - r2 * r2 + d * d) / (2 * d), h = std::sqrt(std::max(0.0, r1 * r1 - a * a));
  const Point2 u{(q.centre.x - p.centre.x) / d, (q.centre.y - p.centre.y) / d};
  const Point2 m{p.centre.x + a * u.x, p.centre.y + a * u.y};
  for (const double s : {1.0, -1.0}) {
    const Point2 x{m.x - s * h * u.y, m.y + s * h * u.x};
    if (WithinSweep(p, x) && WithinSweep(q, x)) return true;
  }
  return false;
}

double LineArcDistance(Point2 a, Point2 b, const PathEntry& arc) {
  if (LineMeetsArc(a, b, arc)) return 0;
  double best = std::min(PointEntryDistance(a, arc), PointEntryDistance(b, arc));
  for (const Point2 end : {EntryStart(arc).xy(), EntryEnd(arc).xy()}) best = std::min(best, PointLineDistance(end, a, b));
  // The arc's points square to the line, towards it and away.
  const Point2 n{-(b.y - a.y), b.x - a.x};
  if (n.x != 0 || n.y != 0) {
    for (const double s : {1.0, -1.0}) {
      const Point2 p = OnCircle(arc, {s * n.x, s * n.y});
      if (WithinSweep(arc, p)) best = std::min(best, PointLineDistance(p, a, b));
    }
  }
  return best;
}

double ArcArcDistance(const PathEntry& p, const PathEntry& q) {
  if (ArcsMeet(p, q)) return 0;
  double best = std::numeric_limits<double>::infinity();
  for (const Point2 e : {EntryStart(p).xy(), EntryEnd(p).xy()}) best = std::min(best, PointEntryDistance(e, q));
  for (const Point2 e : {EntryStart(q).xy(), EntryEnd(q).xy()}) best = std::min(best, PointEntryDistance(e, p));
  const Point2 u = Sub(q.centre, p.centre);
  if (u.x != 0 || u.y != 0) {  // exact: concentric arcs are settled by their ends
    for (const double s : {1.0, -1.0}) {
      const Point2 onP = OnCircle(p, {s * u.x, s * u.y}), onQ = OnCircle(q, {s * u.x, s * u.y});
      if (WithinSweep(p, onP)) best = std::min(best, PointEntryDistance(onP, q));
      if (WithinSweep(q, onQ)) best = std::min(best, PointEntryDistance(onQ, p));
    }
  }
  return best;
}

// A written move as a path entry, from where the wire stood.
PathEntry MoveEntry(const MoveRecord& m, Point3 from) {
  if (IsStraightMoveCode(m.code)) return MakeLine(from, m.to);
  const double r = Dist(m.to.xy(), m.centre);
  const double a1 = QZRADTODEG(QZANG(from.x - m.centre.x, from.y - m.centre.y));
  const double a2 = QZRADTODEG(QZANG(m.to.x - m.centre.x, m.to.y - m.centre.y));
  return MakeArc(m.centre, m.to.z, m.code == rec::ArcCcw ? r : -r, a1, a2);
}

struct Box {
  double x0, y0, x1, y1;
};
Box BoxOf(const PathEntry& e) {
  if (e.kind == PathKind::Arc) {
    const double r = std::fabs(e.radius);  // the whole circle: cheap and never too small
    return {e.centre.x - r, e.centre.y - r, e.centre.x + r, e.centre.y + r};
  }
  return {std::min(e.from.x, e.to.x), std::min(e.from.y, e.to.y), std::max(e.from.x, e.to.x), std::max(e.from.y, e.to.y)};
}

// The source's curves in a uniform grid, so a move is measured only against
// those near it.
class SourceGrid {
 public:
  SourceGrid(const PathList& source, double reach) : reach_(reach) {
    for (const PathEntry& e : source.entries)
      if (IsCurve(e)) curves_.push_back(e);
    double extent = 0;
    for (const PathEntry& e : curves_) {
      const Box b = BoxOf(e);
      extent += std::max(b.x1 - b.x0, b.y1 - b.y0);
    }
    cell_ = std::max({curves_.empty() ? 1.0 : extent / curves_.size(), reach_, 1e-6});
    for (size_t i = 0; i < curves_.size(); ++i) forCells(BoxOf(curves_[i]), [&](int64_t key) { cells_[key].push_back(i); });
  }

  // The nearest distance of the move to the source, looked for only within
  // the reach (beyond it, infinity).
  double nearest(const PathEntry& move) {
    double best = std::numeric_limits<double>::infinity();
    ++stamp_;
    seen_.resize(curves_.size(), 0);
    Box b = BoxOf(move);
    b = {b.x0 - reach_, b.y0 - reach_, b.x1 + reach_, b.y1 + reach_};
    forCells(b, [&](int64_t key) {
      const auto it = cells_.find(key);
      if (it == cells_.end()) return;
      for (size_t i : it->second) {
        if (seen_[i] == stamp_) continue;
        seen_[i] = stamp_;
        best = std::min(best, EntryDistance(move, curves_[i]));
      }
    });
    return best;
  }

 private:
  template <typename F>
  void forCells(const Box& b, F f) {
    const int64_t x0 = cellOf(b.x0), x1 = cellOf(b.x1), y0 = cellOf(b.y0), y1 = cellOf(b.y1);
    // A move far larger than the cells (a rapid across the table) is rare:
    // walk its cells anyway, bounded by the cells that hold anything.
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > static_cast<int64_t>(cells_.size()) * 4 + 64) {
      for (const auto& [key, list] : cells_) {
        const int64_t cx = key >> 32, cy = static_cast<int32_t>(key & 0xffffffff);
        if (cx >= x0 && cx <= x1 && cy >= y0 && cy <= y1) f(key);
      }
      return;
    }
    for (int64_t x = x0; x <= x1; ++x)
      for (int64_t y = y0; y <= y1; ++y) f(keyOf(x, y));
  }
  int64_t cellOf(double v) const {
    if (std::isnan(v)) return 0;  // a move read from a damaged file
    return static_cast<int64_t>(std::clamp(std::floor(v / cell_), -1e9, 1e9));
  }
  static int64_t keyOf(int64_t x, int64_t y) { return (x << 32) | static_cast<uint32_t>(static_cast<int32_t>(y)); }

  std::vector<PathEntry> curves_;
  std::unordered_map<int64_t, std::vector<size_t>> cells_;
  std::vector<unsigned> seen_;
  unsigned stamp_ = 0;
  double reach_ = 0;
  double cell_ = 1;
};

// A closed contour followed by its lead-out: the lead-out leaves from the
// joint where the contour closes, which is no crossing. The contour is taken
// up to the last move that returns to its start.
std::optional<Point2> ContourCrossing(PathList contour) {
  const Point2 s = contour.start.to.xy();
  for (size_t k = contour.entries.size(); k-- > 0;) {
    const Point2 e = EntryEnd(contour.entries[k]).xy();
    if (SamePoint(e, s)) {
      contour.entries.resize(k + 1);
      break;
    }
  }
  return FindSelfCrossing(contour, IsClosedPath(contour), kGougeSlack);
}

std::string PointText(Point2 p) { return NumberText(QZROUND(p.x, 4)) + " " + NumberText(QZROUND(p.y, 4)); }

}  // namespace

double PointEntryDistance(Point2 p, const PathEntry& e) {
  if (e.kind == PathKind::Line) return PointLineDistance(p, e.from.xy(), e.to.xy());
  if (e.kind != PathKind::Arc) return Dist(p, e.to.xy());
  if (WithinSweep(e, p) && (p.x != e.centre.x || p.y != e.centre.y)) return std::fabs(Dist(p, e.centre) - std::fabs(e.radius));
  return std::min(Dist(p, EntryStart(e).xy()), Dist(p, EntryEnd(e).xy()));
}

double EntryDistance(const PathEntry& a, const PathEntry& b) {
  if (a.kind == PathKind::Line && b.kind == PathKind::Line) {
    const Point2 p = a.from.xy(), q = a.to.xy(), r = b.from.xy(), s = b.to.xy();
    if (LinesMeet(p, q, r, s)) return 0;
    return std::min({PointLineDistance(p, r, s), PointLineDistance(q, r, s), PointLineDistance(r, p, q),
                     PointLineDistance(s, p, q)});
  }
  if (a.kind == PathKind::Line) return LineArcDistance(a.from.xy(), a.to.xy(), b);
  if (b.kind == PathKind::Line) return LineArcDistance(b.from.xy(), b.to.xy(), a);
  return ArcArcDistance(a, b);
}

PathCheckReport CheckWrittenPath(const std::vector<ToolpathRecord>& records, const PathList& source, double clearance) {
  PathCheckReport report;
  SourceGrid grid(source, clearance);
  std::optional<Point3> at;
  PathList contour;
  bool inContour = false;
  std::optional<PathCheckProblem> closest;
  for (const ToolpathRecord& r : records) {
    if (r.code == rec::Contour) inContour = SplitFields(r.data).size() == 1 && r.data == kContourStartKeyword;
    if (r.code == rec::Contour && !inContour && !contour.entries.empty()) {
      if (const auto x = ContourCrossing(contour); x && report.problems.empty())
        report.problems.push_back({PathCheckProblem::Kind::SelfCrossing, *x, 0, r.line});
      contour.entries.clear();
    }
    const std::optional<MoveRecord> m = ReadMove(r);
    if (!m) continue;
    if (at && m->code != rec::Rapid) {
      const PathEntry e = MoveEntry(*m, *at);
      const double d = grid.nearest(e);
      if (d < clearance - kGougeSlack && (!closest || d < closest->distance))
        closest = PathCheckProblem{PathCheckProblem::Kind::TooClose, m->to.xy(), d, r.line};
      if (inContour) {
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
