/*
 * Turns an XY chain and a UV chain into matching point pairs for a four-axis run and hands each
 * pair to a FourAxisPairSink, stopping as soon as the sink returns false. SynchronisedPairs pairs
 * entry j of one chain with entry j of the other, and arcs can shorten the spacing to a chord.
 * WholeChainPairs spreads one count of points over each whole chain, with one ChainCursor per
 * chain that only moves forward. PointAlong and PointCount serve both walks.
 */
#include "machining/four_axis_resample.h"

#include <algorithm>
#include <cmath>

#include "base/support.h"

namespace zk {

namespace {

bool IsArc(const PathEntry& e) { return e.kind == PathKind::Arc; }

double ChainLength(const FourAxisChain& c) {
  double sum = 0;
  for (const PathEntry& e : c) sum += FourAxisEntryLength(e);
  return sum;
}

// Walks a chain by rising distance, one entry at a time.
class ChainCursor {
 public:
  explicit ChainCursor(const FourAxisChain& c) : c_(c) {}
  Point3 at(double distance) {
    // Distances must never fall between calls, because the index only moves forward. A distance
    // beyond the last entry stays on that entry and is measured past its end.
    while (i_ + 1 < c_.size() && start_ + FourAxisEntryLength(c_[i_]) <= distance) {
      start_ += FourAxisEntryLength(c_[i_]);
      ++i_;
    }
    return PointAlong(c_[i_], distance - start_);
  }

 private:
  const FourAxisChain& c_;
  size_t i_ = 0;
  double start_ = 0;
};

}  // namespace

Point3 PointAlong(const PathEntry& e, double a) {
  if (IsArc(e)) {
    const double r = std::fabs(e.radius);
    // Converts arc length to degrees: one full circumference gives 360, and a negative radius
    // turns the other way. For example, r=2 and a=π give π/(4π)·360 = 90 degrees.
    const double turn = a / (2 * M_PI * r) * 360.0 * (e.radius < 0 ? -1 : 1);
    const Point2 p = ArcPoint(e.centre, r, e.a1 + turn);
    return {p.x, p.y, e.z};
  }
  const double len = FourAxisEntryLength(e);
  // A line of zero or NaN length gives its start point, so there is no division by zero.
  if (!(len > 0)) return e.from;
  const double f = a / len;
  return {e.from.x + (e.to.x - e.from.x) * f, e.from.y + (e.to.y - e.from.y) * f, e.from.z + (e.to.z - e.from.z) * f};
}

int PointCount(double length, double step) {
  if (!(step > 0) || !std::isfinite(length)) return 1;
  // For example, length 2.5 with step 1 gives 2, and length 3.5 gives 4.
  const double n = std::nearbyint(length / step);  // the default rounding: halves to even
  return static_cast<int>(std::clamp(n, 1.0, kMaxPointsPerStretch));
}

bool SynchronisedPairs(const FourAxisChain& xy, const FourAxisChain& uv, double step, double chordalDeviation,
                       bool skipLine, FourAxisPairSink& sink) {
  // Entries beyond the shorter chain's length are never visited.
  const size_t count = std::min(xy.size(), uv.size());
  for (size_t j = 0; j < count; ++j) {
    const PathEntry &b = xy[j], &a = uv[j];
    // An arc too small to need dividing counts as straight here.
    const auto chord = [&](const PathEntry& e) {
      return IsArc(e) ? ChordForDeviation(std::fabs(e.radius), chordalDeviation) : std::nullopt;
    };
    const std::optional<double> ca = chord(a), cb = chord(b);
    // The step carries over from one entry to the next: once an arc has set it, later straight
    // pairs keep that chord, not the analysis step.
    if (ca && cb) step = std::min(*ca, *cb);
    else if (ca) step = *ca;
    else if (cb) step = *cb;
    const double la = FourAxisEntryLength(a), lb = FourAxisEntryLength(b);
    // Both entries get n points at the same fraction k/n of their own lengths, so the longer entry
    // sets the density. Because k never reaches n, an entry's end is left to the next entry's
    // start.
    const int n = skipLine && !IsArc(a) && !IsArc(b) ? 1 : PointCount(std::max(la, lb), step);
    if (!sink.beforeEntry(static_cast<int>(j))) return false;
    for (int k = 0; k < n; ++k)
      if (!sink.pair(PointAlong(a, la * k / n), PointAlong(b, lb * k / n))) return false;
    if (!sink.afterEntry(static_cast<int>(j))) return false;
  }
  return true;
}

bool WholeChainPairs(const FourAxisChain& xy, const FourAxisChain& uv, double step, FourAxisPairSink& sink) {
  if (xy.empty() || uv.empty()) return true;
  // Point k sits at fraction k/n of each chain's own length, so the two chains are spaced
  // independently.
  const double lb = ChainLength(xy), la = ChainLength(uv);
  const int n = PointCount(std::max(la, lb), step);
  ChainCursor cb(xy), ca(uv);
  for (int k = 0; k < n; ++k)
    if (!sink.pair(ca.at(la * k / n), cb.at(lb * k / n))) return false;
  return true;
}

}  // namespace zk
