#include "machining/chain_start.h"

#include <algorithm>

namespace zk {

namespace {

bool Movable(const PathList& chain) {
  if (chain.entries.empty() || !IsClosedPath(chain)) return false;
  return std::all_of(chain.entries.begin(), chain.entries.end(), [](const PathEntry& e) {
    const bool marked = e.colour == kStopColour || e.colour == kTaperColour || e.colour == kEliminatedPointColour;
    return (e.kind == PathKind::Line || e.kind == PathKind::Arc) && !marked;
  });
}

Point3 Middle(Point3 a, Point3 b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2}; }

}  // namespace

PathList StartAtMiddleOfLongestLine(const PathList& chain) {
  if (!Movable(chain)) return chain;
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

  const PathEntry& line = chain.entries[longest];
  const Point3 mid = Middle(line.from, line.to);
  PathEntry firstHalf = line, secondHalf = line;
  firstHalf.to = mid;
  secondHalf.from = mid;

  std::vector<PathEntry> walk;
  walk.reserve(chain.entries.size() + 1);
  walk.push_back(secondHalf);
  walk.insert(walk.end(), chain.entries.begin() + static_cast<std::ptrdiff_t>(longest) + 1, chain.entries.end());
  walk.insert(walk.end(), chain.entries.begin(), chain.entries.begin() + static_cast<std::ptrdiff_t>(longest));
  walk.push_back(firstHalf);

  PathList out = chain;
  out.entries = std::move(walk);
  out.start.from = mid;
  out.start.to = mid;
  out.start.colour = line.colour;
  return out;
}

}  // namespace zk
