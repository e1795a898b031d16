#pragma once
// How near a move comes to the contours around it: the nearest distance
// between lines and arcs, and a uniform grid over the curves of several paths
// so that a move is measured only against the curves near it. The written
// path check and the choice of a clear wire entry both measure with it.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "base/point.h"
#include "geom/path_list.h"

namespace zk {

namespace path_distance_detail {
// A line or arc made ready for measuring: its ends, and for an arc the
// directions of its ends from the centre, so that whether a direction lies
// within its sweep is a matter of cross products rather than angles.
struct Curve {
  bool arc = false;
  Point2 a, b;            // where travel begins and ends
  Point2 c;               // arc: centre
  double r = 0;           // arc: radius
  bool full = false;      // arc: the whole circle
  bool wide = false;      // arc: more than half a turn
  Point2 ccwFrom, ccwTo;  // arc: end directions, in counter-clockwise order
};
}  // namespace path_distance_detail

// The nearest distance between two lines or arcs (0 when they meet).
double EntryDistance(const PathEntry& a, const PathEntry& b);
double PointEntryDistance(Point2 p, const PathEntry& e);

class CurveGrid {
 public:
  // Measuring looks `reach` around a move: nearer curves are found exactly,
  // farther ones are not looked for.
  explicit CurveGrid(double reach);
  // Adds the lines and arcs of `path` (points and starts have no extent),
  // under the number `owner`.
  void add(const PathList& path, int owner);

  struct Nearest {
    double distance = std::numeric_limits<double>::infinity();
    int owner = -1;
  };
  // The nearest curve within the reach, or infinity when none is.
  Nearest nearest(const PathEntry& move) const;
  // The same, looking only for curves nearer than `limit` (at most the
  // reach): a move that keeps its distance costs little.
  Nearest nearestWithin(const PathEntry& move, double limit) const;

  bool empty() const { return prepared_.empty(); }

 private:
  struct Box {
    double x0, y0, x1, y1;
  };
  static Box BoxOf(const PathEntry& e);
  static Box TightBoxOf(const path_distance_detail::Curve& k);
  // The squared gap between two boxes: a floor under the distance of what they hold.
  static double Gap2(const Box& a, const Box& b);
  void rebuild() const;
  void nextStamp() const;
  Nearest nearestInOrder(const PathEntry& move, const path_distance_detail::Curve& k, double limit) const;
  // The slot of an occupied cell, or kNoSlot.
  uint32_t slotOf(int64_t x, int64_t y) const;
  template <typename F>
  void forCells(const Box& b, F f) const;
  int64_t cellOf(double v) const;
  static int64_t keyOf(int64_t x, int64_t y);
  static constexpr uint32_t kNoSlot = 0xffffffffu;

  double reach_;
  // The cells are laid out at the first measurement after curves were added.
  mutable bool built_ = false;
  mutable double cell_ = 1;
  double extentSum_ = 0;
  std::vector<path_distance_detail::Curve> prepared_;
  std::vector<int> owners_;
  std::vector<Box> boxes_;       // the order of measuring, an arc by its whole circle
  std::vector<Box> tightBoxes_;  // an arc by its own extent: whether to measure at all
  // The occupied cells, slot by slot, each with its curves in the order they
  // were added: slot s holds members_[begin_[s]] up to members_[begin_[s + 1]].
  mutable std::vector<int64_t> keys_;
  mutable std::vector<uint32_t> begin_;
  mutable std::vector<uint32_t> members_;
  // Open addressing from a cell's key to its slot; kEmptyKey marks a free
  // place (no cell lies that far out, cellOf clamps short of it).
  struct Place {
    int64_t key;
    uint32_t slot;
  };
  static constexpr int64_t kEmptyKey = std::numeric_limits<int64_t>::min();
  mutable std::vector<Place> places_;
  mutable size_t mask_ = 0;
  size_t placeOf(int64_t key) const;
  // Curves that would fill too many cells (an arc of a huge radius among
  // small elements): measured against every move.
  mutable std::vector<uint32_t> large_;
  struct Candidate {
    double floor2;  // the squared gap between the boxes
    uint32_t index;
  };
  mutable std::vector<Candidate> candidates_;
  mutable std::vector<unsigned> seen_;
  mutable unsigned stamp_ = 0;
};

}  // namespace zk
