#pragma once
// End points of the stored elements in a grid of tolerance-sized cells, so a
// step of the chain walk looks at the few elements near the current end
// instead of scanning the whole store. A query returns every slot with an end
// point within the chaining box of the point (and possibly a few more); the
// walk applies its exact tests to them in storage order, so the result is the
// same as a scan's.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "base/point.h"

namespace zk {

class ElementStore;

// Where travel along a stored element begins and ends (points: both at the
// point). False for kinds that never join a chain.
bool ChainEnds(const ElementStore& store, int32_t slot, Point3& start, Point3& end);

class EndPointIndex {
 public:
  void build(const ElementStore& store, double tolerance);
  void clear() { cells_.clear(); builtCount_ = -1; }
  int32_t builtCount() const { return builtCount_; }
  // Slots at or after `from` with an end point near p, ascending.
  void near(Point3 p, int32_t from, std::vector<int32_t>& out) const;

 private:
  uint64_t key(int64_t ix, int64_t iy) const;
  int64_t cellOf(double v) const;
  void add(Point3 p, int32_t slot);

  double cell_ = 0.001;
  int32_t builtCount_ = -1;
  std::unordered_map<uint64_t, std::vector<int32_t>> cells_;
};

}  // namespace zk
