#pragma once
// Distances measured by the tests alone, independent of the generator's and
// the check's own code: a written path read back from its records is sampled
// and each sample measured against the source contours.

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/support.h"
#include "profile_fixture.h"

namespace zk::profile_test {

inline double SegmentDistance(Point2 p, Point2 a, Point2 b) {
  const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
  t = std::max(0.0, std::min(1.0, t));
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Distance to an arc of the source, sampled finely enough to stand for the
// exact value away from its ends, and exact at its ends.
inline double ArcDistance(Point2 p, const PathEntry& arc) {
  const double r = std::fabs(arc.radius);
  double best = 1e300;
  const double sweep = ArcSweep(arc), sense = arc.radius > 0 ? 1 : -1;
  // The foot on the full circle, when it lies within the sweep.
  const double t = std::atan2(p.y - arc.centre.y, p.x - arc.centre.x) * 180 / kPi;
  double off = std::fmod(sense * (t - arc.a1), 360.0);
  if (off < 0) off += 360;
  if (off <= sweep) best = std::fabs(std::hypot(p.x - arc.centre.x, p.y - arc.centre.y) - r);
  for (const double a : {arc.a1, arc.a1 + sense * sweep}) {
    const double rad = a * kPi / 180;
    best = std::min(best, std::hypot(p.x - (arc.centre.x + r * std::cos(rad)), p.y - (arc.centre.y + r * std::sin(rad))));
  }
  return best;
}

inline double ContourDistance(Point2 p, const PathList& source) {
  double best = 1e300;
  for (const PathEntry& e : source.entries)
    best = std::min(best, e.kind == PathKind::Arc ? ArcDistance(p, e) : SegmentDistance(p, e.from.xy(), e.to.xy()));
  return best;
}

// Points along a written move, ends included.
inline std::vector<Point2> Samples(const Move& m, int n = 16) {
  std::vector<Point2> out;
  if (m.m.code == 0 || m.m.code == 1) {
    for (int k = 0; k <= n; ++k) {
      const double t = double(k) / n;
      out.push_back({m.from.x + t * (m.m.to.x - m.from.x), m.from.y + t * (m.m.to.y - m.from.y)});
    }
    return out;
  }
  const Point2 c = m.m.centre;
  const double r = std::hypot(m.m.to.x - c.x, m.m.to.y - c.y);
  const double a0 = std::atan2(m.from.y - c.y, m.from.x - c.x), a1 = std::atan2(m.m.to.y - c.y, m.m.to.x - c.x);
  double sweep = m.m.code == 3 ? a1 - a0 : a0 - a1;
  while (sweep <= 1e-12) sweep += 2 * kPi;  // a full circle ends where it starts
  for (int k = 0; k <= n; ++k) {
    const double a = a0 + (m.m.code == 3 ? 1 : -1) * sweep * k / n;
    out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return out;
}

inline std::vector<Move> FeedMoves(const std::vector<ToolpathRecord>& rs) {
  std::vector<Move> out;
  Point3 at;
  bool started = false;
  for (const ToolpathRecord& r : rs)
    if (const auto m = ReadMove(r)) {
      if (started && m->code != 0) out.push_back({*m, at});
      at = m->to;
      started = true;
    }
  return out;
}

}  // namespace zk::profile_test
