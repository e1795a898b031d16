#pragma once
// Geometric checks of a clearing path against the chains it was made from,
// computed independently of the generator: distances to the drawn lines and
// arcs, inside tests by winding, and the written moves sampled along.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "geom/path_list.h"
#include "toolpath/record_reader.h"

namespace zk::region_test {

inline double Dist(Point2 a, Point2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

inline double DistToSegment(Point2 p, Point2 a, Point2 b) {
  const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
  const double t = l2 == 0 ? 0 : std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0);
  return Dist(p, {a.x + t * dx, a.y + t * dy});
}

// A closed chain as a dense polygon (arcs every degree).
inline std::vector<Point2> Outline(const PathList& c) {
  std::vector<Point2> pts;
  for (const PathEntry& e : c.entries) {
    if (e.kind == PathKind::Arc) {
      const double sweep = ArcSweep(e), sense = e.radius < 0 ? -1 : 1;
      const int n = std::max(2, static_cast<int>(sweep));
      for (int k = 0; k < n; ++k) pts.push_back(ArcPoint(e.centre, e.radius, e.a1 + sense * sweep * k / n));
    } else if (e.kind == PathKind::Line) {
      pts.push_back(e.from.xy());
    }
  }
  return pts;
}

// Exact distance to the chain's lines and arcs.
inline double DistToChain(Point2 p, const PathList& c) {
  double best = std::numeric_limits<double>::infinity();
  for (const PathEntry& e : c.entries) {
    if (e.kind == PathKind::Line) best = std::min(best, DistToSegment(p, e.from.xy(), e.to.xy()));
    if (e.kind != PathKind::Arc) continue;
    const double r = std::fabs(e.radius);
    double a = std::atan2(p.y - e.centre.y, p.x - e.centre.x) * 180 / M_PI;
    // On the arc's span: the radial distance; otherwise the nearer end.
    const double from = e.radius > 0 ? e.a1 : e.a2;
    double off = std::fmod(a - from + 720.0, 360.0);
    if (off <= ArcSweep(e) + 1e-9) best = std::min(best, std::fabs(Dist(p, e.centre) - r));
    best = std::min({best, Dist(p, EntryStart(e).xy()), Dist(p, EntryEnd(e).xy())});
  }
  return best;
}

inline bool Inside(Point2 p, const std::vector<Point2>& poly) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Point2 a = poly[i], b = poly[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

// The area the wire centre may reach: inside the outer chain and outside
// every island, at least `clearance` from each. Positive inside.
struct Region {
  std::vector<PathList> chains;  // the outer first
  double clearance = 0;
  std::vector<std::vector<Point2>> outlines;
  Region(std::vector<PathList> cs, double c) : chains(std::move(cs)), clearance(c) {
    for (const PathList& ch : chains) outlines.push_back(Outline(ch));
  }
  // Signed distance from the region's boundary (negative outside).
  double depth(Point2 p) const {
    double d = std::numeric_limits<double>::infinity();
    for (size_t k = 0; k < chains.size(); ++k) {
      const bool wanted = k == 0 ? Inside(p, outlines[k]) : !Inside(p, outlines[k]);
      const double dk = DistToChain(p, chains[k]);
      d = std::min(d, (wanted ? dk : -dk) - clearance);
    }
    return d;
  }
};

// A written move from where the wire was.
struct Piece {
  MoveRecord m;
  Point3 from;
};
inline std::vector<Piece> Moves(const std::vector<ToolpathRecord>& rs) {
  std::vector<Piece> out;
  Point3 at;
  for (const ToolpathRecord& r : rs)
    if (const auto m = ReadMove(r)) {
      out.push_back({*m, at});
      at = m->to;
    }
  return out;
}

// Points along a written move, every `step` or closer.
inline std::vector<Point2> Samples(const Piece& p, double step) {
  std::vector<Point2> out;
  const Point2 a = p.from.xy(), b = p.m.to.xy();
  if (p.m.code <= 1) {
    const int n = std::max(1, static_cast<int>(Dist(a, b) / step));
    for (int k = 0; k <= n; ++k) out.push_back({a.x + (b.x - a.x) * k / n, a.y + (b.y - a.y) * k / n});
    return out;
  }
  const Point2 c = p.m.centre;
  const double r = Dist(a, c), a1 = std::atan2(a.y - c.y, a.x - c.x), a2 = std::atan2(b.y - c.y, b.x - c.x);
  double sweep = p.m.code == 3 ? a2 - a1 : a1 - a2;
  while (sweep <= 0) sweep += 2 * M_PI;
  const double sense = p.m.code == 3 ? 1 : -1;
  const int n = std::max(2, static_cast<int>(sweep * r / step));
  for (int k = 0; k <= n; ++k) {
    const double t = a1 + sense * sweep * k / n;
    out.push_back({c.x + r * std::cos(t), c.y + r * std::sin(t)});
  }
  return out;
}

// Feed moves (codes 1 to 3) that leave the region by more than `tol`.
inline int FeedPointsOutside(const std::vector<Piece>& ms, const Region& region, double tol = 1e-6) {
  int bad = 0;
  for (size_t i = 1; i < ms.size(); ++i) {
    if (ms[i].m.code == 0) continue;
    for (Point2 q : Samples(ms[i], 0.05))
      if (region.depth(q) < -tol) {
        if (bad < 3) ADD_FAILURE() << "feed move " << i << " at " << q.x << ", " << q.y << " is "
                                   << -region.depth(q) << " outside";
        ++bad;
      }
  }
  return bad;
}

// The feed moves (codes 1 to 3) as short straight pieces.
inline std::vector<std::pair<Point2, Point2>> FeedPieces(const std::vector<Piece>& ms) {
  std::vector<std::pair<Point2, Point2>> out;
  for (size_t i = 1; i < ms.size(); ++i) {
    if (ms[i].m.code == 0) continue;
    if (ms[i].m.code == 1) {
      out.push_back({ms[i].from.xy(), ms[i].m.to.xy()});
      continue;
    }
    const std::vector<Point2> s = Samples(ms[i], 0.02);
    for (size_t k = 1; k < s.size(); ++k) out.push_back({s[k - 1], s[k]});
  }
  return out;
}

// Grid points of the region further than `allowed` from every feed move;
// `margin` keeps the grid off the region's edge by that much.
inline int UncutPoints(const std::vector<Piece>& ms, const Region& region, Point2 lo, Point2 hi, double grid,
                       double allowed, double margin = 0) {
  const std::vector<std::pair<Point2, Point2>> pieces = FeedPieces(ms);
  int bad = 0;
  for (double x = lo.x; x <= hi.x; x += grid)
    for (double y = lo.y; y <= hi.y; y += grid) {
      if (region.depth({x, y}) < margin) continue;
      double d = std::numeric_limits<double>::infinity();
      for (const auto& [a, b] : pieces) d = std::min(d, DistToSegment({x, y}, a, b));
      if (d > allowed) {
        if (bad < 3) ADD_FAILURE() << "uncut at " << x << ", " << y << ": " << d << " from the path";
        ++bad;
      }
    }
  return bad;
}

}  // namespace zk::region_test
