#pragma once
// How two elements meet at a shared end point. A fillet needs a corner: where
// one element carries straight on into the other (collinear lines, a line
// running tangentially into an arc, an S-joint of two arcs) every circle that
// touches both touches them at the joint itself, and "rounding" it would add
// a full circle.

#include "base/point.h"

namespace zk {

// One side of a joint: a line by its two ends, or an arc by its centre (its
// direction at a point of the arc is across the radius there).
struct JointSide {
  bool arc = false;
  Point2 a, b;    // a line's ends
  Point2 centre;  // an arc's centre
};

// Whether the two sides' directions at `at` are parallel (either sense)
// within kSmoothJointSine. A side without a direction there (a line of no
// length, `at` on an arc's centre) never makes a smooth joint.
bool IsSmoothJoint(const JointSide& first, const JointSide& second, Point2 at);

}  // namespace zk
