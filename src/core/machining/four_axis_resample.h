#pragma once
// The point pairs of a four-axis run, handed out one at a time: element by
// element when both chains have as many entries (synchronised), or along the
// whole chains. Nothing but the pair being handed out is held.

#include "base/point.h"
#include "machining/four_axis.h"

namespace zk {

// More points than this on one entry (or one chain) would only come from a
// chordal deviation typed far too small; the count stops there.
inline constexpr double kMaxPointsPerStretch = 1000000;

class FourAxisPairSink {
 public:
  virtual ~FourAxisPairSink() = default;
  // Around the pairs of entry j (from 0, the start entries) in synchronised
  // mode; false stops the walk.
  virtual bool beforeEntry(int /*j*/) { return true; }
  virtual bool afterEntry(int /*j*/) { return true; }
  // a on the UV chain, b on the XY chain; false stops the walk.
  virtual bool pair(const Point3& a, const Point3& b) = 0;
};

// The point `a` along an entry from its start.
Point3 PointAlong(const PathEntry& e, double a);

// How many points a stretch of `length` gets for `step`: rounded to the
// nearest (halves to even), at least 1; a step that is not above 0 gives 1.
int PointCount(double length, double step);

// Entry j of one chain with entry j of the other. `step` is the analysis
// step; a pair of arcs takes the smaller chord, one arc its chord, two
// straight entries the step of the pair before. With `skipLine`, two
// straight entries give one pair. Returns false when the sink stopped it.
bool SynchronisedPairs(const FourAxisChain& xy, const FourAxisChain& uv, double step, double chordalDeviation,
                       bool skipLine, FourAxisPairSink& sink);

// N points on each chain, N the longer chain's length ÷ step, each chain
// spaced evenly from its start; the end point is not among them.
bool WholeChainPairs(const FourAxisChain& xy, const FourAxisChain& uv, double step, FourAxisPairSink& sink);

}  // namespace zk
