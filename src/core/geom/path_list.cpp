/*
 * Builds and reads path entries as plain values. The constructors fill only the fields each kind
 * uses, and an arc's end points are computed from its centre, radius and angles, so they match
 * what EntryStart and EntryEnd return. The direction, sweep and length helpers read an arc through
 * its signed radius, whose sign sets the turning sense. MakePathList and ReversedPath keep the
 * start entry on the first entry's start point.
 */
#include "geom/path_list.h"

#include <algorithm>

#include <cmath>

#include "base/support.h"

namespace zk {

namespace {

// fmod keeps the sign of its argument, so -90 gives -90 and becomes 270. The last check catches a
// tiny negative whose sum with 360 rounds to exactly 360.0.
double Wrap360(double degrees) {
  double a = std::fmod(degrees, 360.0);
  if (a < 0) a += 360.0;
  if (a >= 360.0) a -= 360.0;
  return a;
}

// Zero counts as positive, so an arc with zero radius is read as counter-clockwise.
double Sign(double v) { return v < 0 ? -1.0 : 1.0; }

}  // namespace

PathEntry MakeLine(Point3 from, Point3 to, int colour) {
  PathEntry e;
  e.kind = PathKind::Line;
  e.colour = colour;
  e.from = from;
  e.to = to;
  return e;
}

PathEntry MakeArc(Point2 centre, double z, double radius, double a1, double a2, int colour) {
  PathEntry e;
  e.kind = PathKind::Arc;
  e.colour = colour;
  e.centre = centre;
  e.z = z;
  e.radius = radius;
  e.a1 = a1;
  e.a2 = a2;
  const Point2 s = ArcPoint(centre, radius, a1), t = ArcPoint(centre, radius, a2);
  e.from = {s.x, s.y, z};
  e.to = {t.x, t.y, z};
  return e;
}

PathEntry MakePoint(Point3 at, int colour) {
  PathEntry e;
  e.kind = PathKind::Point;
  e.colour = colour;
  e.from = at;
  e.to = at;
  return e;
}

PathList MakePathList(std::vector<PathEntry> entries) {
  PathList list;
  list.entries = std::move(entries);
  if (!list.entries.empty()) {
    const Point3 s = EntryStart(list.entries.front());
    list.start.from = s;
    list.start.to = s;
  }
  return list;
}

bool HasLineOrArc(const PathList& list) {
  return std::any_of(list.entries.begin(), list.entries.end(), IsLineOrArc);
}

// The radius sign is dropped, so the point depends on the angle alone and never on the turning
// sense.
Point2 ArcPoint(Point2 centre, double radius, double degrees) {
  const double a = QZDEGTORAD(degrees), r = std::fabs(radius);
  return {centre.x + r * std::cos(a), centre.y + r * std::sin(a)};
}

Point3 EntryStart(const PathEntry& e) {
  if (e.kind != PathKind::Arc) return e.from;
  const Point2 p = ArcPoint(e.centre, e.radius, e.a1);
  return {p.x, p.y, e.z};
}

Point3 EntryEnd(const PathEntry& e) {
  if (e.kind != PathKind::Arc) return e.to;
  const Point2 p = ArcPoint(e.centre, e.radius, e.a2);
  return {p.x, p.y, e.z};
}

double ExitDirection(const PathEntry& e) {
  // The tangent runs 90° ahead of the radial angle for a counter-clockwise arc and 90° behind for
  // a clockwise one; for example, a2 = 0 exits at 90 with radius 5 and at 270 with radius -5.
  if (e.kind == PathKind::Arc) return Wrap360(e.a2 + 90.0 * Sign(e.radius));
  return QZRADTODEG(QZANG(e.to.x - e.from.x, e.to.y - e.from.y));
}

double EntryDirection(const PathEntry& e) {
  if (e.kind == PathKind::Arc) return Wrap360(e.a1 + 90.0 * Sign(e.radius));
  // A line enters in the same direction it leaves.
  return ExitDirection(e);
}

double ArcSweep(const PathEntry& arc) {
  // Counter-clockwise with a1 = 350 and a2 = 10 gives -340, which wraps to 20; clockwise with a1 =
  // 10 and a2 = 350 also gives 20.
  const double turned = arc.radius >= 0 ? arc.a2 - arc.a1 : arc.a1 - arc.a2;
  // Checked before wrapping, because wrapping would turn 720 into 0 (and then 360) but would turn
  // 400 into 40.
  if (std::fabs(turned) >= 360.0) return 360.0;
  const double s = Wrap360(turned);
  return s == 0.0 ? 360.0 : s;  // exact: only coinciding angles describe the whole circle
}

double EntryLength(const PathEntry& e) {
  if (e.kind == PathKind::Arc) return QZDEGTORAD(ArcSweep(e)) * std::fabs(e.radius);
  return std::hypot(e.to.x - e.from.x, e.to.y - e.from.y);
}

void NormaliseArc(PathEntry& arc) {
  // The sweep is read before a1 moves. a2 can then end outside [0, 360): a clockwise arc with a1 =
  // 10 and sweep 30 gets a2 = -20.
  const double sweep = ArcSweep(arc);
  arc.a1 = Wrap360(arc.a1);
  arc.a2 = arc.a1 + Sign(arc.radius) * sweep;
  const Point2 s = ArcPoint(arc.centre, arc.radius, arc.a1), t = ArcPoint(arc.centre, arc.radius, arc.a2);
  arc.from = {s.x, s.y, arc.z};
  arc.to = {t.x, t.y, arc.z};
}

bool IsClosedPath(const PathList& list) {
  if (list.entries.empty()) return false;
  const Point3 s = EntryStart(list.entries.front()), t = EntryEnd(list.entries.back());
  // Only X and Y are compared, so a chain that ends at its start point but at a different Z still
  // counts as closed.
  return QZROUND(s.x, 3) == QZROUND(t.x, 3) && QZROUND(s.y, 3) == QZROUND(t.y, 3);
}

PathList ReversedPath(const PathList& list) {
  PathList out;
  out.start = list.start;
  for (auto it = list.entries.rbegin(); it != list.entries.rend(); ++it) {
    PathEntry e = *it;
    // Negating the radius flips the sense, and swapping the angles keeps the same two points, so
    // the sweep is unchanged: counter-clockwise 0→90 becomes clockwise 90→0, still 90.
    if (e.kind == PathKind::Arc) {
      e.radius = -e.radius;
      std::swap(e.a1, e.a2);
      std::swap(e.from, e.to);
    } else {
      std::swap(e.from, e.to);
    }
    out.entries.push_back(e);
  }
  if (!out.entries.empty()) {
    out.start.from = EntryStart(out.entries.front());
    out.start.to = out.start.from;
    // The input's last entry is the new first entry, so the start takes its colour.
    out.start.colour = list.entries.back().colour;
  }
  return out;
}

}  // namespace zk
