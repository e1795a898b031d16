#pragma once
// Shapes and checks shared by the offset tests. The checks are properties of
// any correct offset (distance from the source, closure, lengths), not values
// read back from the routine's own output.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "base/support.h"
#include "geom/path_list.h"
#include "geom/path_offset.h"

namespace zk::offset_test {

inline PathList Polygon(const std::vector<Point2>& pts, bool close = true) {
  std::vector<PathEntry> es;
  const size_t n = pts.size();
  for (size_t i = 0; i + 1 < n + (close ? 1 : 0); ++i) {
    const Point2 a = pts[i], b = pts[(i + 1) % n];
    es.push_back(MakeLine({a.x, a.y, 0}, {b.x, b.y, 0}));
  }
  return MakePathList(es);
}

// A square from (x, y) with the given side, walked counter-clockwise or clockwise.
inline PathList Square(double side, bool ccw, double x = 0, double y = 0) {
  std::vector<Point2> p{{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
  if (!ccw) p = {{x, y}, {x, y + side}, {x + side, y + side}, {x + side, y}};
  return Polygon(p);
}

// A counter-clockwise 10 x 10 square whose corners are arcs of radius r.
inline PathList RoundedSquare(double side, double r) {
  const double s = side;
  std::vector<PathEntry> es{
      MakeLine({r, 0, 0}, {s - r, 0, 0}),         MakeArc({s - r, r}, 0, r, 270, 360),
      MakeLine({s, r, 0}, {s, s - r, 0}),         MakeArc({s - r, s - r}, 0, r, 0, 90),
      MakeLine({s - r, s, 0}, {r, s, 0}),         MakeArc({r, s - r}, 0, r, 90, 180),
      MakeLine({0, s - r, 0}, {0, r, 0}),         MakeArc({r, r}, 0, r, 180, 270),
  };
  return MakePathList(es);
}

inline PathList Circle(Point2 c, double r, bool ccw = true) {
  return MakePathList({ccw ? MakeArc(c, 0, r, 0, 360) : MakeArc(c, 0, -r, 360, 0)});
}

inline double PathLength(const PathList& p) {
  double sum = 0;
  for (const PathEntry& e : p.entries) sum += e.kind == PathKind::Point ? 0 : EntryLength(e);
  return sum;
}

inline int Count(const PathList& p, PathKind k) {
  int n = 0;
  for (const PathEntry& e : p.entries) n += e.kind == k;
  return n;
}

// The list as code that builds it again, to paste a failing case into a test.
inline std::string Describe(const PathList& p) {
  std::ostringstream s;
  s.precision(17);
  s << "MakePathList({\n";
  for (const PathEntry& e : p.entries) {
    if (e.kind == PathKind::Arc) {
      s << "  MakeArc({" << e.centre.x << ", " << e.centre.y << "}, " << e.z << ", " << e.radius << ", " << e.a1
        << ", " << e.a2 << ", " << e.colour << "),\n";
    } else if (e.kind == PathKind::Point) {
      s << "  MakePoint({" << e.from.x << ", " << e.from.y << ", " << e.from.z << "}, " << e.colour << "),\n";
    } else {
      s << "  MakeLine({" << e.from.x << ", " << e.from.y << ", " << e.from.z << "}, {" << e.to.x << ", " << e.to.y
        << ", " << e.to.z << "}, " << e.colour << "),\n";
    }
  }
  s << "})";
  return s.str();
}

inline bool Near(Point2 a, Point2 b, double tol) { return std::hypot(a.x - b.x, a.y - b.y) <= tol; }

// Signed distance of p from the line through a and b, positive to the left.
inline double LeftOf(Point2 a, Point2 b, Point2 p) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  return (dx * (p.y - a.y) - dy * (p.x - a.x)) / std::hypot(dx, dy);
}

// Every offset element lies at d (signed, left positive) from the element it
// came from: a line on the parallel line, an arc on the concentric circle of
// radius R - d, a sharp corner's chord parallel to the chord. A rolled corner
// is an arc about a vertex of the source of radius |d| (plus the 1e-7 seed
// radius it grew from). Returns the first complaint, empty when all hold.
inline std::string CheckAtDistance(const PathList& source, const PathList& result, double d) {
  constexpr double kTol = 1e-9, kCornerSeed = 1e-7;
  std::ostringstream why;
  for (size_t k = 0; k < result.entries.size(); ++k) {
    const PathEntry& e = result.entries[k];
    if (e.kind == PathKind::Point) continue;
    if (e.source < 0) {
      bool atVertex = false;
      for (const PathEntry& s : source.entries) atVertex = atVertex || Near(EntryEnd(s).xy(), e.centre, kTol);
      if (e.kind != PathKind::Arc || !atVertex || std::fabs(std::fabs(e.radius) - std::fabs(d)) > 2 * kCornerSeed)
        why << "entry " << k << ": a rolled corner not of radius |d| about a source vertex";
      if (!why.str().empty()) return why.str();
      continue;
    }
    if (e.source >= static_cast<int>(source.entries.size())) return "source index out of range";
    const PathEntry& s = source.entries[e.source];
    if (e.kind == PathKind::Line) {
      const Point2 a = EntryStart(s).xy(), b = EntryEnd(s).xy();  // a chord for a swallowed arc
      for (const Point2 p : {e.from.xy(), e.to.xy()})
        if (std::fabs(LeftOf(a, b, p) - d) > kTol) why << "entry " << k << ": line point off by " << LeftOf(a, b, p) - d;
    } else if (s.kind != PathKind::Arc || !Near(s.centre, e.centre, kTol) ||
               std::fabs(e.radius - (s.radius - d)) > kTol) {
      why << "entry " << k << ": arc not concentric at R - d";
    }
    if (!why.str().empty()) return why.str();
  }
  return {};
}

// Elements as an unordered set that ignores the direction of travel.
inline bool SameElementSet(const PathList& a, const PathList& b, double tol) {
  if (a.entries.size() != b.entries.size()) return false;
  std::vector<bool> used(b.entries.size(), false);
  for (const PathEntry& x : a.entries) {
    bool found = false;
    for (size_t j = 0; j < b.entries.size() && !found; ++j) {
      const PathEntry& y = b.entries[j];
      if (used[j] || x.kind != y.kind) continue;
      const Point2 xs = EntryStart(x).xy(), xe = EntryEnd(x).xy(), ys = EntryStart(y).xy(), ye = EntryEnd(y).xy();
      bool same = Near(xs, ye, tol) && Near(xe, ys, tol);
      if (x.kind == PathKind::Arc)
        same = same && Near(x.centre, y.centre, tol) && std::fabs(x.radius + y.radius) <= tol;
      if (same) used[j] = found = true;
    }
    if (!found) return false;
  }
  return true;
}

}  // namespace zk::offset_test
