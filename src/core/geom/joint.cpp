#include "geom/joint.h"

#include <cmath>

#include "base/tolerances.h"

namespace zk {

namespace {

// The unit direction of a side at `at`; false when it has none.
bool DirectionAt(const JointSide& s, Point2 at, Point2& dir) {
  double dx = 0, dy = 0;
  if (s.arc) {
    dx = -(at.y - s.centre.y);
    dy = at.x - s.centre.x;
  } else {
    dx = s.b.x - s.a.x;
    dy = s.b.y - s.a.y;
  }
  const double len = std::hypot(dx, dy);
  if (!(len > 0)) return false;  // exact: no length gives no direction at all
  dir = {dx / len, dy / len};
  return true;
}

}  // namespace

bool IsSmoothJoint(const JointSide& first, const JointSide& second, Point2 at) {
  Point2 u, v;
  if (!DirectionAt(first, at, u) || !DirectionAt(second, at, v)) return false;
  return std::fabs(u.x * v.y - u.y * v.x) < kSmoothJointSine;
}

}  // namespace zk
