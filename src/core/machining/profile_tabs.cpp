/*
 * Places a tab on a line of a closed chain, reorders the chain so the tab comes last, and trims a
 * compensated path to the part a pass cuts. PlaceTab picks the line and the stretch. SplitAtTab
 * rebuilds the chain from that TabPlace. TabPart expects a path whose last line ends with the tab,
 * in the order SplitAtTab gives. The helpers work in the XY plane only; Z stays as stored on each
 * entry.
 */
#include "machining/profile_tabs.h"

#include <algorithm>
#include <cmath>

#include "base/support.h"
#include "base/tolerances.h"

namespace zk {

namespace {

double Length(Point2 a, Point2 b) { return std::hypot(b.x - a.x, b.y - a.y); }

Point2 Along(Point2 a, Point2 b, double t) { return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}; }

// The tab centred at `centre` (a fraction along the line) and moved inwards
// until it keeps `margin` from both ends; none when the line is too short.
TabPlace Centred(const PathEntry& line, size_t index, double centre, double length, double margin) {
  // A default TabPlace has found false; callers treat it as no tab.
  TabPlace place;
  const Point2 a = line.from.xy(), b = line.to.xy();
  const double len = Length(a, b);
  // For example, a 10-long line with a 2-long tab and margin 1 needs 2 + 2 = 4, which fits; a
  // 3-long line would give no tab.
  if (len <= 0 || length + 2 * margin > len) return place;
  const double half = length / 2 / len, edge = margin / len;
  // With that 10-long line, half is 0.1 and edge is 0.1, so mid is held within 0.2..0.8. A centre
  // of 0.95 becomes 0.8, and the tab runs from 7 to 9, keeping 1 clear of the end.
  const double mid = std::clamp(centre, edge + half, 1 - edge - half);
  place.found = true;
  place.element = index;
  place.from = Along(a, b, mid - half);
  place.to = Along(a, b, mid + half);
  return place;
}

// Gives the parameter of the foot of the perpendicular from p, clamped to the segment, so points
// past an end measure to that end. A zero-length line gives 0, its start.
double FootFraction(const PathEntry& line, Point2 p) {
  const Point2 a = line.from.xy(), b = line.to.xy();
  const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  if (len2 <= 0) return 0;
  return std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0);
}

PathEntry Piece(const PathEntry& line, Point2 from, Point2 to) {
  // A stop on the line stays on the part of it the passes cut.
  PathEntry e = line;
  e.from = {from.x, from.y, line.from.z};
  e.to = {to.x, to.y, line.to.z};
  return e;
}

}  // namespace

double DistanceToLines(const PathList& chain, Point2 at) {
  // Only Line entries count; with none, the result stays infinite.
  double best = INFINITY;
  for (const PathEntry& e : chain.entries)
    if (e.kind == PathKind::Line) best = std::min(best, Length(at, Along(e.from.xy(), e.to.xy(), FootFraction(e, at))));
  return best;
}

TabPlace PlaceTab(const PathList& chain, const TabRequest& tab, double margin) {
  const auto& es = chain.entries;
  // For a picked point, the line whose nearest point is closest wins. Because the test is strict,
  // a tie keeps the earlier line.
  if (tab.at) {
    size_t nearest = es.size();
    double best = INFINITY;
    for (size_t i = 0; i < es.size(); ++i) {
      if (es[i].kind != PathKind::Line) continue;
      const double d = Length(*tab.at, Along(es[i].from.xy(), es[i].to.xy(), FootFraction(es[i], *tab.at)));
      if (d < best) best = d, nearest = i;
    }
    // Without any line there is nothing to place on, so no tab is found.
    if (nearest == es.size()) return {};
    return Centred(es[nearest], nearest, FootFraction(es[nearest], *tab.at), tab.length, margin);
  }
  // The longest line; of lines equal as stored, the first.
  size_t longest = es.size();
  // Lengths are compared after rounding to the stored decimals, so lines that differ only below
  // that precision count as equal, and the first one is kept.
  const auto stored = [&](size_t i) { return QZROUND(EntryLength(es[i]), kCoordinateDecimals); };
  for (size_t i = 0; i < es.size(); ++i)
    if (es[i].kind == PathKind::Line && (longest == es.size() || stored(i) > stored(longest))) longest = i;
  if (longest == es.size()) return {};
  return Centred(es[longest], longest, 0.5, tab.length, margin);
}

PathList SplitAtTab(const PathList& chain, const TabPlace& place, bool reverse) {
  const auto& es = chain.entries;
  const PathEntry& line = es[place.element];
  std::vector<PathEntry> body;
  // The body starts at the tab's far end and wraps round through the chain's start. A zero-length
  // remnant at either end of the tab's line is left out.
  if (!SamePathPoint(place.to, line.to.xy())) body.push_back(Piece(line, place.to, line.to.xy()));
  for (size_t i = place.element + 1; i < es.size(); ++i) body.push_back(es[i]);
  for (size_t i = 0; i < place.element; ++i) body.push_back(es[i]);
  if (!SamePathPoint(line.from.xy(), place.from)) body.push_back(Piece(line, line.from.xy(), place.from));
  PathEntry tab = Piece(line, place.from, place.to);
  // The tab piece copies the line's colour, but a stop colour is not carried into the tab.
  if (tab.colour == kStopColour) tab.colour = 0;
  if (!reverse) {
    body.push_back(tab);
    return MakePathList(std::move(body));
  }
  // Reversing the body alone and then appending the reversed tab keeps the tab last in either
  // direction.
  PathList back = ReversedPath(MakePathList(std::move(body)));
  back.entries.push_back(ReversedPath(MakePathList({tab})).entries.front());
  return MakePathList(std::move(back.entries));
}

void TabPart(PathList& path, TabCut cut, double tabLength) {
  auto& es = path.entries;
  // A whole cut leaves the path as compensated. Trailing entries that are neither line nor arc are
  // dropped first.
  if (cut == TabCut::Whole) return;
  while (!es.empty() && !IsLineOrArc(es.back())) es.pop_back();
  // The offset joins lines that run on in line, so the tab's offset may be
  // one line with the piece before it: the tab is its last stretch.
  if (es.empty() || es.back().kind != PathKind::Line) return;
  PathEntry& last = es.back();
  const double len = EntryLength(last);
  // The split lies tabLength before the line's end. For example, a line of length 8 with a 2-long
  // tab splits at 0.75, which is 6 along. When the line is no longer than the tab, the fraction is
  // 0 and the whole line is the tab.
  const Point2 split = Along(last.from.xy(), last.to.xy(), len > tabLength ? 1 - tabLength / len : 0);
  const bool wholeLine = SamePathPoint(split, last.from.xy());
  if (cut == TabCut::LeaveTab) {
    // Leaving the tab out removes the line when it is all tab; otherwise the line is cut short at
    // the split.
    if (wholeLine) es.pop_back();
    else last.to = {split.x, split.y, last.to.z};
  } else {
    // For the tab alone, the path becomes only the stretch from the split to the end. The start
    // move is aimed at the split so the approach arrives at the tab.
    last.from = {split.x, split.y, last.from.z};
    es = {last};
    path.start.to = last.from;
  }
}

}  // namespace zk
