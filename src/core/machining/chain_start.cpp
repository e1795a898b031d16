/*
 * Walks a closed chain from another start point without changing its shape. StartMovable decides
 * whether a chain may be walked that way. StartAtMiddleOf and StartAtPointOf find where to split
 * one entry: an angle on an arc, or an interpolated Z on a line. SplitAndWalk then builds the
 * rotated entry list, with the two halves of the split entry at its ends.
 * StartAtMiddleOfLongestLine picks the entry to split.
 */
#include "machining/chain_start.h"

#include <algorithm>
#include <cmath>

#include "base/support.h"

namespace zk {

bool StartMovable(const PathList& chain) {
  if (chain.entries.empty() || !IsClosedPath(chain)) return false;
  // An empty or open chain is refused first; after that, one entry of another kind or of a marked
  // colour refuses the whole chain.
  return std::all_of(chain.entries.begin(), chain.entries.end(), [](const PathEntry& e) {
    const bool marked = e.colour == kStopColour || e.colour == kTaperColour || e.colour == kEliminatedPointColour;
    return (e.kind == PathKind::Line || e.kind == PathKind::Arc) && !marked;
  });
}

namespace {

// The walk begins with the second half of entry `index`, split at `mid` (at
// `angle` on an arc), and ends with its first half.
PathList SplitAndWalk(const PathList& closed, size_t index, Point3 mid, double angle) {
  const PathEntry& split = closed.entries[index];
  // Both halves keep every field of the split entry, its colour included; only the ends change,
  // and on an arc the angles too.
  PathEntry firstHalf = split, secondHalf = split;
  if (split.kind == PathKind::Arc) {
    firstHalf.a2 = angle;
    secondHalf.a1 = angle;
  }
  firstHalf.to = mid;
  secondHalf.from = mid;
  std::vector<PathEntry> walk;
  walk.reserve(closed.entries.size() + 1);
  // For entries A B C D split at index 1, the walk is B2 C D A B1, one entry longer than before.
  walk.push_back(secondHalf);
  walk.insert(walk.end(), closed.entries.begin() + static_cast<std::ptrdiff_t>(index) + 1, closed.entries.end());
  walk.insert(walk.end(), closed.entries.begin(), closed.entries.begin() + static_cast<std::ptrdiff_t>(index));
  walk.push_back(firstHalf);
  PathList out = closed;
  out.entries = std::move(walk);
  // The start entry becomes a zero-length entry at the split point, in the split entry's colour.
  out.start.from = mid;
  out.start.to = mid;
  out.start.colour = split.colour;
  return out;
}

PathList StartAtAngleOf(const PathList& closed, size_t index, double angle) {
  const PathEntry& split = closed.entries[index];
  const Point2 p = ArcPoint(split.centre, split.radius, angle);
  return SplitAndWalk(closed, index, {p.x, p.y, split.z}, angle);
}

}  // namespace

PathList StartAtMiddleOf(const PathList& closed, size_t index) {
  const PathEntry& split = closed.entries[index];
  if (split.kind == PathKind::Arc) {
    // For a1 = 10 and a sweep of 80, the middle is 50 counter-clockwise (radius > 0) and -30
    // clockwise.
    const double m = split.a1 + (split.radius > 0 ? 1 : -1) * ArcSweep(split) / 2;
    return StartAtAngleOf(closed, index, m);
  }
  return StartAtPointOf(closed, index, {(split.from.x + split.to.x) / 2, (split.from.y + split.to.y) / 2});
}

PathList StartAtPointOf(const PathList& closed, size_t index, Point2 at) {
  const PathEntry& split = closed.entries[index];
  if (split.kind == PathKind::Arc) {
    // The angle as far along from the start as the point lies, in the arc's sense.
    const double sense = split.radius > 0 ? 1 : -1;
    // The angle is measured from a1 in the arc's sense and brought into 0..360. For example, a1 =
    // 350 with the point at 20 counter-clockwise gives -330, then 30, so the split angle is 380.
    double along = std::fmod(sense * (QZRADTODEG(QZANG(at.x - split.centre.x, at.y - split.centre.y)) - split.a1), 360.0);
    if (along < 0) along += 360.0;
    return StartAtAngleOf(closed, index, split.a1 + sense * along);
  }
  // Z along the line as far as the point lies.
  const double len = std::hypot(split.to.x - split.from.x, split.to.y - split.from.y);
  // A zero-length line takes its start Z (t = 0).
  const double t = len > 0 ? std::hypot(at.x - split.from.x, at.y - split.from.y) / len : 0;
  return SplitAndWalk(closed, index, {at.x, at.y, split.from.z + t * (split.to.z - split.from.z)}, 0);
}


PathList StartAtMiddleOfLongestLine(const PathList& chain) {
  if (!StartMovable(chain)) return chain;
  // An index equal to the entry count marks that no line was found. A strictly longer line
  // replaces the best, so the first of equal lengths wins, and lines of zero length are never
  // chosen.
  size_t longest = chain.entries.size();
  double best = 0;
  for (size_t i = 0; i < chain.entries.size(); ++i) {
    const PathEntry& e = chain.entries[i];
    if (e.kind != PathKind::Line) continue;
    const double length = EntryLength(e);
    if (length > best) {
      best = length;
      longest = i;
    }
  }
  if (longest == chain.entries.size()) return chain;
  return StartAtMiddleOf(chain, longest);
}

}  // namespace zk
