/*
 * Finds where straight pass lines cross a region's line and arc entries, and how far the region
 * reaches across them. ExtentsOf gives the box whose diagonal FillReference uses to step back from
 * a start point. MakePassLine and SideReach both measure offsets from that reference along the
 * same left or right normal. PassCrossings walks the entries in order and stops at the limit;
 * SortAlongPass then orders the crossings by distance.
 */
#include "geom/fill_scan.h"

#include <algorithm>
#include <cmath>

#include "base/support.h"
#include "base/tolerances.h"

namespace zk {

namespace {

double Cross(Point2 a, Point2 b) { return a.x * b.y - a.y * b.x; }
Point2 Sub(Point2 a, Point2 b) { return {a.x - b.x, a.y - b.y}; }
double Dist(Point2 a, Point2 b) { return QZRAD(a.x - b.x, a.y - b.y); }
double DirectionDegrees(Point2 from, Point2 to) { return QZRADTODEG(QZANG(to.x - from.x, to.y - from.y)); }
Point2 Unit(double degrees) {
  const double a = QZDEGTORAD(degrees);
  return {std::cos(a), std::sin(a)};
}

// The line entry from its start inclusive to its end exclusive.
bool CrossLine(const PassLine& line, const PathEntry& e, Point2& at) {
  const Point2 a = e.from.xy(), b = e.to.xy();
  const Point2 along = Sub(b, a);
  // The entry's direction crossed with the pass direction; zero means the two are parallel.
  const double denom = Cross(along, line.dir);
  if (denom == 0.0) return false;  // exact: only truly parallel lines never meet
  // v is the entry's parameter at the crossing: 0 at its start and 1 at its end.
  const double v = Cross(Sub(line.through, a), line.dir) / denom;
  at = {a.x + v * along.x, a.y + v * along.y};
  const double toEnd = Dist(at, b);
  // Points at the end are excluded, so a vertex shared by two lines is counted once, by the next
  // entry's start.
  if (AtEntryEnd(toEnd)) return false;
  // Rejects points before the start, whose distance to the end exceeds the entry's length.
  if (!WithinEntryLength(QZRAD(along.x, along.y), toEnd)) return false;
  // Rejects points beyond the end: from there the direction to b is reversed.
  return FillAngle(DirectionDegrees(at, b)) == FillAngle(DirectionDegrees(a, b));
}

// The arc's span counter-clockwise, its start in [0, 360).
struct Span {
  double from = 0, to = 0;
};
Span CounterClockwiseSpan(const PathEntry& arc) {
  // A negative radius stores the arc clockwise, so its counter-clockwise span starts at a2.
  const double start = arc.radius < 0 ? arc.a2 : arc.a1;
  Span s;
  s.from = std::fmod(start, 360.0);
  if (s.from < 0) s.from += 360.0;
  // to may pass 360, for example 300 to 400.
  s.to = s.from + ArcSweep(arc);
  return s;
}

bool InSpan(double angle, const Span& s) {
  const double lo = RoundAngle(s.from), hi = RoundAngle(s.to);
  // The second test wraps the angle by one turn: in the span 300 to 400, an angle of 30 matches as
  // 390.
  return (angle >= lo && angle <= hi) || (angle + 360.0 >= lo && angle + 360.0 <= hi);
}

void CrossArc(const PassLine& line, const PathEntry& e, int index, int chain, std::vector<PassCrossing>& out,
              int limit) {
  const double r = std::fabs(e.radius);
  const Point2 c = e.centre;
  // The centre's distance along the unit direction gives the foot of the perpendicular.
  const double along = (c.x - line.through.x) * line.dir.x + (c.y - line.through.y) * line.dir.y;
  const Point2 foot{line.through.x + along * line.dir.x, line.through.y + along * line.dir.y};
  const double h = Dist(foot, c);
  // A line outside the circle by no more than the margin is still handled, as a touching line.
  if (h > r + kTangencyMargin) return;
  // Clamped to zero for such near-tangents, so both sides give the foot and the same point is
  // added twice.
  const double half = std::sqrt(std::max(0.0, r * r - h * h));
  const Span span = CounterClockwiseSpan(e);
  // Side +1 is ahead along the pass direction and is taken first.
  for (int side : {1, -1}) {
    // Checked before each side, so an arc cannot push the list past the limit.
    if (static_cast<int>(out.size()) >= limit) return;
    const Point2 p{foot.x + side * half * line.dir.x, foot.y + side * half * line.dir.y};
    if (!OnCircleRadius(Dist(p, c), r)) continue;
    if (InSpan(FillAngle(DirectionDegrees(c, p)), span)) out.push_back({p, index, chain});
  }
}

void Widen(FillExtents& ext, Point2 p) {
  if (ext.empty) {
    ext.min = ext.max = p;
    ext.empty = false;
    return;
  }
  ext.min = {std::min(ext.min.x, p.x), std::min(ext.min.y, p.y)};
  ext.max = {std::max(ext.max.x, p.x), std::max(ext.max.y, p.y)};
}

}  // namespace

Point2 FillReference(Point2 s, double angle, double diagonal) {
  const Point2 d = Unit(angle);
  return {s.x - diagonal * d.x, s.y - diagonal * d.y};
}

PassLine MakePassLine(Point2 reference, double angle, double offset, int side) {
  const Point2 n = Unit(angle + side * 90.0);
  PassLine line;
  line.angle = angle;
  line.dir = Unit(angle);
  line.through = {reference.x + offset * n.x, reference.y + offset * n.y};
  return line;
}

std::vector<PassCrossing> PassCrossings(const PassLine& line, const std::vector<PathEntry>& entries,
                                        const std::vector<int>& chainOf, int limit) {
  std::vector<PassCrossing> out;
  for (size_t i = 0; i < entries.size() && static_cast<int>(out.size()) < limit; ++i) {
    const PathEntry& e = entries[i];
    // A chainOf shorter than the entries gives chain 0; Point entries give no crossings.
    const int chain = i < chainOf.size() ? chainOf[i] : 0;
    if (e.kind == PathKind::Line) {
      Point2 at;
      if (CrossLine(line, e, at)) out.push_back({at, static_cast<int>(i), chain});
    } else if (e.kind == PathKind::Arc) {
      CrossArc(line, e, static_cast<int>(i), chain, out, limit);
    }
  }
  return out;
}

void SortAlongPass(std::vector<PassCrossing>& crossings, Point2 from) {
  // The stable sort keeps entry order for equal distances, such as a tangent's doubled point.
  std::stable_sort(crossings.begin(), crossings.end(), [from](const PassCrossing& a, const PassCrossing& b) {
    return Dist(a.at, from) < Dist(b.at, from);
  });
}

double FillExtents::diagonal() const { return empty ? 0.0 : Dist(min, max); }

FillExtents ExtentsOf(const std::vector<PathEntry>& entries) {
  FillExtents ext;
  for (const PathEntry& e : entries) {
    if (e.kind == PathKind::Arc) {
      Widen(ext, EntryStart(e).xy());
      Widen(ext, EntryEnd(e).xy());
      const Span span = CounterClockwiseSpan(e);
      // Quadrant angles up to 720 cover spans that run past 360; span 300 to 400 takes q = 360,
      // the circle's +x extreme.
      for (double q = 0; q < 720.0; q += 90.0)
        if (q > span.from && q < span.to) Widen(ext, ArcPoint(e.centre, std::fabs(e.radius), q));
    } else if (e.kind == PathKind::Line || e.kind == PathKind::Point) {
      Widen(ext, e.from.xy());
      Widen(ext, e.to.xy());
    }
  }
  return ext;
}

double SideReach(const FillExtents& ext, Point2 reference, double angle, int side) {
  const Point2 n = Unit(angle + side * 90.0);
  double reach = 0;
  for (Point2 c : {ext.min, ext.max, Point2{ext.min.x, ext.max.y}, Point2{ext.max.x, ext.min.y}})
    reach = std::max(reach, (c.x - reference.x) * n.x + (c.y - reference.y) * n.y);
  return reach;
}

}  // namespace zk
