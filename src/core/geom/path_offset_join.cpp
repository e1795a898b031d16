// Joining the offset elements: each pair of survivors meets at the
// intersection of their lines and circles, and the validation drops whatever
// the joins turned inside out, until a pass leaves nothing to drop.

#include <cmath>

#include "base/support.h"
#include "geom/intersect.h"
#include "geom/path_offset_work.h"

namespace zk::offset_detail {

namespace {

double Sign(double v) { return v < 0 ? -1.0 : 1.0; }

double Dist(Point2 a, Point2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

double DirectionDeg(const PathEntry& line) {
  return QZRADTODEG(QZANG(line.to.x - line.from.x, line.to.y - line.from.y));
}

double AngleOf(Point2 centre, Point2 p) { return QZRADTODEG(QZANG(p.x - centre.x, p.y - centre.y)); }

void SetArcStart(PathEntry& arc, Point2 p) {
  arc.a1 = AngleOf(arc.centre, p);
  const Point2 q = ArcPoint(arc.centre, arc.radius, arc.a1);
  arc.from = {q.x, q.y, arc.z};
}

void SetArcEnd(PathEntry& arc, Point2 p) {
  arc.a2 = AngleOf(arc.centre, p);
  const Point2 q = ArcPoint(arc.centre, arc.radius, arc.a2);
  arc.to = {q.x, q.y, arc.z};
}

bool IsStop(const PathEntry& e) { return e.colour == kStopColour; }
bool IsTaper(const PathEntry& e) { return e.colour == kTaperColour; }

// Of the crossings found, the one nearer `ref`; nullopt when none was found.
std::optional<Point2> Nearer(const Intersection& a, const Intersection& b, Point2 ref) {
  if (a && b) return Dist(a.p, ref) <= Dist(b.p, ref) ? a.p : b.p;
  if (a) return a.p;
  if (b) return b.p;
  return std::nullopt;
}

void JoinLines(WorkEntry& prev, WorkEntry& next, const OffsetRun& run) {
  PathEntry& a = prev.e;
  const Intersection x = IntersectLines(LineNormal(a.from.xy(), a.to.xy()),
                                        LineNormal(next.e.from.xy(), next.e.to.xy()),
                                        run.options.intersectionTolerance);
  const Point2 p = x ? x.p : a.to.xy();  // parallel: the previous line's end holds the joint
  double z = a.to.z;
  if (!run.options.keepJointZ) {
    const double dx = a.to.x - a.from.x, dy = a.to.y - a.from.y, len2 = dx * dx + dy * dy;
    if (len2 > 0) z = a.from.z + (a.to.z - a.from.z) * ((p.x - a.from.x) * dx + (p.y - a.from.y) * dy) / len2;
  }
  a.to = {p.x, p.y, z};
  next.e.from = {p.x, p.y, z};
}

bool JoinLineArc(PathEntry& line, PathEntry& arc, bool lineFirst, const OffsetRun& run) {
  const LineNormalForm ln = LineNormal(line.from.xy(), line.to.xy());
  const double r = std::fabs(arc.radius), tol = run.options.intersectionTolerance;
  const Point2 ref = lineFirst ? line.to.xy() : line.from.xy();
  const auto p = Nearer(IntersectLineCircle(ln, arc.centre, r, 1, tol),
                        IntersectLineCircle(ln, arc.centre, r, -1, tol), ref);
  if (!p) return false;
  if (lineFirst) {
    line.to = {p->x, p->y, line.to.z};
    SetArcStart(arc, *p);
  } else {
    line.from = {p->x, p->y, line.from.z};
    SetArcEnd(arc, *p);
  }
  return true;
}

// Both crossings of the two circles, nudging the smaller radius when the
// common chord just misses (a near-tangent joint).
std::optional<Point2> CircleCrossing(const PathEntry& a, const PathEntry& b, double dist, double tol) {
  double r1 = std::fabs(a.radius), r2 = std::fabs(b.radius);
  const Point2 ref = EntryEnd(a).xy();
  for (const double nudge : {0.0, kTangencyNudge, -kTangencyNudge}) {
    const double n1 = r1 <= r2 ? r1 + nudge : r1, n2 = r1 <= r2 ? r2 : r2 + nudge;
    const Intersection s1 = IntersectCircles(a.centre, n1, b.centre, n2, dist, 1, tol);
    const Intersection s2 = IntersectCircles(a.centre, n1, b.centre, n2, dist, -1, tol);
    if (s1.error != GeoError::TangencyNotPossible && s2.error != GeoError::TangencyNotPossible)
      return Nearer(s1, s2, ref);
    if (auto p = Nearer(s1, s2, ref)) return p;
  }
  return std::nullopt;
}

enum class ArcJoin { Joined, Merged, Failed };

ArcJoin JoinArcs(WorkEntry& prev, WorkEntry& next, bool closing, OffsetRun& run) {
  PathEntry& a = prev.e;
  PathEntry& b = next.e;
  const double tol = run.options.intersectionTolerance;
  const double dist = Dist(a.centre, b.centre);
  if (dist < tol) {
    const bool sameCircle = Sign(a.radius) == Sign(b.radius) && std::fabs(a.radius - b.radius) < tol;
    if (!sameCircle) return ArcJoin::Failed;  // concentric but apart: nothing joins them
    const bool mergeable = !closing && &prev != &next && !IsStop(a) && !IsStop(b) && !IsTaper(b);
    if (!mergeable) {
      SetArcStart(b, EntryEnd(a).xy());
      return ArcJoin::Joined;
    }
    a.a2 = b.a2;
    a.to = b.to;
    a.colour = b.colour;
    prev.sweep0 += next.sweep0;
    prev.full0 = prev.sweep0 >= 360.0 - 1e-9;
    Eliminate(next, run);
    return ArcJoin::Merged;
  }
  const auto p = CircleCrossing(a, b, dist, tol);
  if (!p) return ArcJoin::Failed;
  SetArcEnd(a, *p);
  SetArcStart(b, *p);
  return ArcJoin::Joined;
}

// Joins one pair; false when the two elements do not meet.
bool JoinPair(WorkEntry& prev, WorkEntry& next, bool closing, OffsetRun& run) {
  const bool lineA = prev.e.kind == PathKind::Line, lineB = next.e.kind == PathKind::Line;
  bool joined = true;
  if (lineA && lineB) {
    JoinLines(prev, next, run);
  } else if (lineA || lineB) {
    joined = lineA ? JoinLineArc(prev.e, next.e, true, run) : JoinLineArc(next.e, prev.e, false, run);
    if (!joined) run.failures.push_back({prev.src, next.src, 2, EntryEnd(prev.e).xy()});
  } else {
    joined = JoinArcs(prev, next, closing, run) != ArcJoin::Failed;
    if (!joined) run.failures.push_back({prev.src, next.src, 1, EntryEnd(prev.e).xy()});
  }
  return joined;
}

bool CountPair(OffsetRun& run) {
  ++run.pairs;
  if (run.pairs % kProgressEvery == 0 && run.options.progress && !run.options.progress(run.pairs))
    run.aborted = true;
  return !run.aborted;
}

bool Joinable(const WorkEntry& w) { return w.alive && !w.point; }

struct Survivors {
  int first = -1;
  int last = -1;
};

// Moves the common end of each pair of consecutive survivors to their meeting point.
Survivors JoinConsecutive(std::vector<WorkEntry>& work, OffsetRun& run) {
  Survivors s;
  for (int i = 0; i < static_cast<int>(work.size()); ++i) {
    if (!Joinable(work[i])) continue;
    if (s.first < 0) s.first = i;
    if (s.last >= 0) {
      JoinPair(work[s.last], work[i], false, run);
      if (!CountPair(run)) return s;
      if (!work[i].alive) continue;  // merged into the previous arc
    }
    s.last = i;
  }
  return s;
}

// The closing join makes a closed chain's offset end where it starts.
void CloseContour(std::vector<WorkEntry>& work, Survivors s, OffsetRun& run) {
  if (s.first < 0 || s.last == s.first) return;
  JoinPair(work[s.last], work[s.first], true, run);
  CountPair(run);
}

void JoinPass(std::vector<WorkEntry>& work, bool closed, OffsetRun& run) {
  run.failures.clear();
  const Survivors s = JoinConsecutive(work, run);
  if (closed && !run.aborted) CloseContour(work, s, run);
}

double LengthDeg(double sweepDeg, double radius) { return QZDEGTORAD(sweepDeg) * std::fabs(radius); }

bool Finite(const PathEntry& e) {
  return std::isfinite(e.from.x) && std::isfinite(e.from.y) && std::isfinite(e.to.x) &&
         std::isfinite(e.to.y) && std::isfinite(e.a1) && std::isfinite(e.a2);
}

// Whether the joins turned this element inside out (or down to nothing).
bool TurnedOver(const WorkEntry& w) {
  if (!Finite(w.e)) return true;
  if (w.e.kind == PathKind::Line) {
    if (Dist(w.e.from.xy(), w.e.to.xy()) < kZeroLength) return true;
    double turn = std::fmod(DirectionDeg(w.e) - w.dir0, 360.0);
    if (turn > 180.0) turn -= 360.0;
    if (turn < -180.0) turn += 360.0;
    return std::fabs(turn) > kDirectionToleranceDeg;
  }
  const double sweep = WorkSweep(w.e, w.full0);
  if (std::fabs(sweep - w.sweep0) > 180.0) return true;
  if (sweep == 0.0 && w.sweep0 != 0.0) return true;  // exact: the two angles coincide
  return QZROUND(LengthDeg(sweep, w.e.radius), 2) == 0.0 && QZROUND(LengthDeg(w.sweep0, w.e.radius), 2) != 0.0;
}

// A closed contour reduced to one element that is not a whole circle has
// dissolved: nothing is left to close it.
bool LoneSurvivorDissolved(std::vector<WorkEntry>& work, bool closed, OffsetRun& run) {
  if (!closed) return false;
  WorkEntry* lone = nullptr;
  for (WorkEntry& w : work) {
    if (!Joinable(w)) continue;
    if (lone) return false;
    lone = &w;
  }
  if (!lone || (lone->e.kind == PathKind::Arc && lone->full0)) return false;
  Eliminate(*lone, run);
  return true;
}

bool EliminateTurnedOver(std::vector<WorkEntry>& work, bool closed, OffsetRun& run) {
  bool any = false;
  for (WorkEntry& w : work) {
    if (Joinable(w) && TurnedOver(w)) {
      Eliminate(w, run);
      any = true;
    }
  }
  return LoneSurvivorDissolved(work, closed, run) || any;
}

}  // namespace

double WorkSweep(const PathEntry& arc, bool full) {
  double s = std::fmod(arc.radius >= 0 ? arc.a2 - arc.a1 : arc.a1 - arc.a2, 360.0);
  if (s < 0) s += 360.0;
  if (s >= 360.0) s -= 360.0;
  if (s == 0.0 && full) return 360.0;  // exact: coinciding angles
  return s;
}

void JoinAndValidate(std::vector<WorkEntry>& work, bool closed, OffsetRun& run) {
  do {
    JoinPass(work, closed, run);
  } while (!run.aborted && EliminateTurnedOver(work, closed, run) && !run.aborted);
}

}  // namespace zk::offset_detail
