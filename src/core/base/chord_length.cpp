/*
 * Chord length of an arc from its radius and sagitta, 0 when no real chord exists.
 */
#include "base/chord_length.h"

#include <cmath>

namespace zk {

double ChordLength(double r, double e) {
  const double d = r - e;
  const double h2 = r * r - d * d;
  if (!(h2 >= 0.0) || !std::isfinite(h2)) return 0.0;
  return 2.0 * std::sqrt(h2);
}

}  // namespace zk
