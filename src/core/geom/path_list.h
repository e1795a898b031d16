#pragma once
// The toolpath element list as plain values: one chain walked from its start
// entry, each entry a point, a straight move or an arc in travel order. The
// generators, the chain offset and the writer all hand this list around.

#include <vector>

#include "base/point.h"

namespace zk {

enum class PathKind { Start, Point, Line, Arc };

// Colour codes that carry a meaning for the path.
inline constexpr int kStopColour = 16;
inline constexpr int kTaperColour = 23;
// Colour of an entry the four-axis offset turned into a point.
inline constexpr int kEliminatedPointColour = 127;

// One entry. Start, point and line use `from` and `to` (for a taper change, Z
// carries the taper angle as on the chain record). An arc uses `centre`, `z`,
// the signed `radius` (positive counter-clockwise), the travel-order angles
// `a1` (start) and `a2` (end) in degrees, and `to` as its end point.
//
// Mapping to the chain list's reals: line D(1..6) = from, to; arc D(1), D(2) =
// to.x, to.y, D(3), D(4) = centre, D(5) = z, D(6) = radius, D(7), D(8) = a1, a2.
struct PathEntry {
  PathKind kind = PathKind::Line;
  int colour = 0;
  Point3 from;
  Point3 to;
  Point2 centre;
  double z = 0;
  double radius = 0;
  double a1 = 0;
  double a2 = 0;
  // The input entry an offset result was made from; -1 for a rolled corner.
  int source = -1;
};

struct PathList {
  PathEntry start = [] {
    PathEntry e;
    e.kind = PathKind::Start;
    return e;
  }();
  std::vector<PathEntry> entries;
};

PathEntry MakeLine(Point3 from, Point3 to, int colour = 0);
PathEntry MakeArc(Point2 centre, double z, double radius, double a1, double a2, int colour = 0);
PathEntry MakePoint(Point3 at, int colour = 0);
// A list whose start entry sits where the first entry begins.
PathList MakePathList(std::vector<PathEntry> entries);

// A line or an arc: an entry the wire travels along (not a start or a point).
inline bool IsLineOrArc(const PathEntry& e) { return e.kind == PathKind::Line || e.kind == PathKind::Arc; }
// The list holds something to travel along, not only points.
bool HasLineOrArc(const PathList& list);

// Where travel along the entry begins and ends (an arc's from its angles).
Point3 EntryStart(const PathEntry& e);
Point3 EntryEnd(const PathEntry& e);
Point2 ArcPoint(Point2 centre, double radius, double degrees);

// Travel direction in degrees [0, 360) where the entry is left and entered.
double ExitDirection(const PathEntry& e);
double EntryDirection(const PathEntry& e);

// Angle turned from a1 to a2 in the arc's own sense, in [0, 360]; an arc whose
// angles coincide counts as a full circle.
double ArcSweep(const PathEntry& arc);
double EntryLength(const PathEntry& e);

// Brings the start angle into [0, 360) and the end angle to start ± sweep,
// and recomputes the end point.
void NormaliseArc(PathEntry& arc);

// First start equals last end to 3 decimals.
bool IsClosedPath(const PathList& list);

// The same chain walked the other way: entries in reverse order, lines with
// their ends swapped, arcs with negated radius and swapped angles.
PathList ReversedPath(const PathList& list);

}  // namespace zk
