/*
 * ChainEnds gives the travel end points of each stored kind. EndPointIndex hashes those end points
 * into square cells as wide as the chaining tolerance. build fills the index from the whole store
 * and records the slot count it saw. near then gathers candidate slots from the 3x3 cells around a
 * point, for the caller to test exactly.
 */
#include "chains/end_point_index.h"

#include <algorithm>
#include <cmath>

#include "base/support.h"
#include "store/element_store.h"

namespace zk {

// Points, lines and thick lines read their ends straight from x. An arc's ends are computed from
// its centre x[1], x[2], its radius x[4] and its angles x[5], x[6] in degrees, all at height x[3].
bool ChainEnds(const ElementStore& store, int32_t slot, Point3& start, Point3& end) {
  const Slot& s = store.slot(slot);
  const auto& x = s.x;
  switch (TypeOfCode(s.code)) {
    case et::Point:
      start = end = {x[1], x[2], x[3]};
      return true;
    case et::Line:
      start = {x[1], x[2], x[3]};
      end = {x[4], x[5], x[6]};
      return true;
    case et::ThickLine:  // x[6] is the half-width: the line runs level
      start = {x[1], x[2], x[3]};
      end = {x[4], x[5], x[3]};
      return true;
    case et::Arc: {
      const double a = QZDEGTORAD(x[5]), b = QZDEGTORAD(x[6]);
      start = {x[1] + x[4] * std::cos(a), x[2] + x[4] * std::sin(a), x[3]};
      // Example: centre (0,0), radius 2, angles 0 and 90 give start (2,0) and end (0,2).
      end = {x[1] + x[4] * std::cos(b), x[2] + x[4] * std::sin(b), x[3]};
      return true;
    }
    default:
      return false;
  }
}

int64_t EndPointIndex::cellOf(double v) const {
  // floor sends negative values to the lower cell: with a cell of 0.001, -0.0005 falls in cell -1,
  // not 0.
  const double c = std::floor(v / cell_);
  // Clamping keeps the value inside the int64_t range before the cast.
  return static_cast<int64_t>(std::clamp(c, -4e18, 4e18));
}

uint64_t EndPointIndex::key(int64_t ix, int64_t iy) const {
  // Different cells can give the same key. Their slots then share a vector, which only adds
  // candidates.
  return static_cast<uint64_t>(ix) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(iy);
}

void EndPointIndex::add(Point3 p, int32_t slot) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
  std::vector<int32_t>& v = cells_[key(cellOf(p.x), cellOf(p.y))];
  // Only an immediate repeat is dropped, such as a point whose two ends fall in the same cell.
  // near removes any other duplicates.
  if (v.empty() || v.back() != slot) v.push_back(slot);
}

void EndPointIndex::build(const ElementStore& store, double tolerance) {
  cells_.clear();
  // A non-positive tolerance falls back to a cell width of 0.001.
  cell_ = tolerance > 0 ? tolerance : 0.001;
  cells_.reserve(static_cast<size_t>(std::max(0, store.count)) * 2);
  // Scratch slots are never indexed.
  for (int32_t j = kScratchSlots + 1; j <= store.count; ++j) {
    Point3 s, e;
    if (!ChainEnds(store, j, s, e)) continue;
    add(s, j);
    add(e, j);
  }
  // Callers can compare this with store.count to see whether the store has grown since the build.
  builtCount_ = store.count;
}

void EndPointIndex::near(Point3 p, int32_t from, std::vector<int32_t>& out) const {
  out.clear();
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
  // The box test is strict and a cell is as wide as the tolerance, so every
  // match lies in the point's cell or a neighbour.
  const int64_t cx = cellOf(p.x), cy = cellOf(p.y);
  for (int64_t dx = -1; dx <= 1; ++dx) {
    for (int64_t dy = -1; dy <= 1; ++dy) {
      const auto it = cells_.find(key(cx + dx, cy + dy));
      if (it == cells_.end()) continue;
      for (int32_t slot : it->second) {
        // Slots before `from` are filtered out here, not at build time.
        if (slot >= from) out.push_back(slot);
      }
    }
  }
  // Neighbouring cells and both ends of one element can list the same slot, so the result is
  // sorted and deduplicated.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

}  // namespace zk
