#pragma once
// Independent geometry used to check the kernel's results: distances computed
// from first principles, not through the routines under test.

#include <cmath>

#include "base/point.h"

namespace zk::test {

inline constexpr double kTight = 1e-9;

inline double Dist(Point2 a, Point2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Distance from p to the infinite line through a and b.
inline double DistToLine(Point2 p, Point2 a, Point2 b) {
  const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
  return std::fabs(cross) / std::hypot(b.x - a.x, b.y - a.y);
}

// Distance from p to the circle about c with radius r.
inline double DistToCircle(Point2 p, Point2 c, double r) { return std::fabs(Dist(p, c) - r); }

inline Point2 OnCircle(Point2 c, double r, double degrees) {
  const double a = degrees * 3.14159265358979323846 / 180.0;
  return {c.x + r * std::cos(a), c.y + r * std::sin(a)};
}

}  // namespace zk::test
