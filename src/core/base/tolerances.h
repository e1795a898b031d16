#pragma once
// The kernel's named tolerances. All lengths are drawing units; the inputs are
// expected to be part-sized drawings (up to a few thousand units), where a
// tenth of a micron-scale chaining tolerance is well above rounding noise.

#include <algorithm>

#include "base/support.h"

namespace zk {

// Default ChainingTolerance (section ToolPathWire).
inline constexpr double kDefaultChainingTolerance = 0.001;
// Smallest intersection tolerance accepted from a setting.
inline constexpr double kMinimumIntersectionTolerance = 0.00002;
// One fifth of the default chaining tolerance.
inline constexpr double kDefaultIntersectionTolerance = 0.0002;
// A circle whose chord half-length margin is not above this touches the other
// element in one point instead of cutting it in two.
inline constexpr double kTangencyMargin = 0.00001;
// Two elements whose directions at a shared end differ by a sine below this
// continue each other smoothly: the joint is no corner to round.
inline constexpr double kSmoothJointSine = 0.00001;

struct KernelTolerances {
  // Decides "parallel", "not intersecting" and "concentric".
  double intersection = kDefaultIntersectionTolerance;

  // The tolerance the program runs with for a ChainingTolerance setting.
  static KernelTolerances FromChainingTolerance(double chaining) {
    KernelTolerances t;
    t.intersection = QZSLIP(std::max(chaining / 5.0, kMinimumIntersectionTolerance));
    return t;
  }
};

}  // namespace zk
