#pragma once
// What the pick routines share: slot order, layer visibility and the points
// of an element as the hit tests see them.

#include <cmath>
#include <cstdint>

#include "base/support.h"
#include "store/element.h"
#include "store/element_store.h"

namespace zk::pick_detail {

inline bool LayerShown(const ElementStore& store, int layer) {
  // A layer number outside the table cannot be hidden by the user.
  if (layer < 0 || layer >= kLayerCount) return true;
  return store.layerVisible[static_cast<size_t>(layer)];
}

// Calls f(slot) for lo..hi, or hi..lo when reversed; stops when f returns false.
template <typename F>
void ForEachSlot(int32_t lo, int32_t hi, bool reverse, F&& f) {
  if (!reverse) {
    for (int32_t n = lo; n <= hi; ++n)
      if (!f(n)) return;
  } else {
    for (int32_t n = hi; n >= lo; --n)
      if (!f(n)) return;
  }
}

struct P3 {
  double x = 0, y = 0, z = 0;
};

// A point of an arc at an angle in degrees.
inline P3 ArcPoint(double cx, double cy, double cz, double r, double deg) {
  const double a = QZDEGTORAD(deg);
  return {cx + r * std::cos(a), cy + r * std::sin(a), cz};
}

// The two ends of a line-like element in drawing coordinates: lines and hatch
// lines, thick lines (one z for both ends) and the defining line of a
// dimension (its two defining points, which the transforms move as points).
inline void LineEnds(int type, const Slot& s, P3& a, P3& b) {
  const auto& x = s.x;
  switch (type) {
    case et::ThickLine:
      a = {x[1], x[2], x[3]};
      b = {x[4], x[5], x[3]};
      break;
    case et::Dimension:
    case et::Dimension2:
      a = {x[1], x[2], 0};
      b = {x[3], x[4], 0};
      break;
    default:
      a = {x[1], x[2], x[3]};
      b = {x[4], x[5], x[6]};
      break;
  }
}

// A dimension of the second kind without the line flag is read as an arc:
// centre at its first defining point, through its second, over X(5)..X(6).
inline bool DimensionIsArc(const Slot& s, int type) {
  return type == et::Dimension2 && s.colour < cc::DimensionFlag;
}

struct ArcShape {
  double cx = 0, cy = 0, cz = 0, r = 0, start = 0, end = 0;
};

inline ArcShape ArcOf(int type, const Slot& s) {
  const auto& x = s.x;
  if (type == et::Arc) return {x[1], x[2], x[3], x[4], x[5], x[6]};
  return {x[1], x[2], 0, QZRAD(x[3] - x[1], x[4] - x[2]), x[5], x[6]};
}

}  // namespace zk::pick_detail
