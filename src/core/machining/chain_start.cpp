#include "machining/chain_start.h"

#include <algorithm>

namespace zk {

bool StartMovable(const PathList& chain) {
  if (chain.entries.empty() || !IsClosedPath(chain)) return false;
  return std::all_of(chain.entries.begin(), chain.entries.end(), [](const PathEntry& e) {
    const bool marked = e.colour == kStopColour || e.colour == kTaperColour || e.colour == kEliminatedPointColour;
    return (e.kind == PathKind::Line || e.kind == PathKind::Arc) && !marked;
  });
}

PathList StartAtMiddleOf(const PathList& closed, size_t index) {
  const PathEntry& split = closed.entries[index];
  PathEntry firstHalf = split, secondHalf = split;
  Point3 mid;
  if (split.kind == PathKind::Arc) {
    const double m = split.a1 + (split.radius > 0 ? 1 : -1) * ArcSweep(split) / 2;
    const Point2 p = ArcPoint(split.centre, split.radius, m);
    mid = {p.x, p.y, split.z};
    firstHalf.a2 = m;
    firstHalf.to = mid;
    secondHalf.a1 = m;
    secondHalf.from = mid;
  } else {
    mid = {(split.from.x + split.to.x) / 2, (split.from.y + split.to.y) / 2, (split.from.z + split.to.z) / 2};
    firstHalf.to = mid;
    secondHalf.from = mid;
  }

  std::vector<PathEntry> walk;
  walk.reserve(closed.entries.size() + 1);
  walk.push_back(secondHalf);
  walk.insert(walk.end(), closed.entries.begin() + static_cast<std::ptrdiff_t>(index) + 1, closed.entries.end());
  walk.insert(walk.end(), closed.entries.begin(), closed.entries.begin() + static_cast<std::ptrdiff_t>(index));
  walk.push_back(firstHalf);

  PathList out = closed;
  out.entries = std::move(walk);
  out.start.from = mid;
  out.start.to = mid;
  out.start.colour = split.colour;
  return out;
}

PathList StartAtMiddleOfLongestLine(const PathList& chain) {
  if (!StartMovable(chain)) return chain;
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
