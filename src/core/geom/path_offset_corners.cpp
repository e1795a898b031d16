// Rolled corners: a tiny arc put into an outside corner before offsetting
// grows into an arc of radius |d| about the corner point, so the offset
// elements on either side meet it tangentially instead of far out at the
// intersection of their extensions.

#include <algorithm>
#include <cmath>

#include "base/support.h"
#include "geom/path_offset_work.h"

namespace zk::offset_detail {

namespace {

double Sign(double v) { return v < 0 ? -1.0 : 1.0; }

double Wrap360(double a) {
  a = std::fmod(a, 360.0);
  return a < 0 ? a + 360.0 : a;
}

// Which way the corner arc turns: +1 for a left turn. A reversal (180°) is
// decided by the arc taking part, or by the side for two arcs.
double CornerSense(const PathEntry& a, const PathEntry& b, double turn, double d) {
  if (QZROUND(turn, 3) != 180.0) return QZROUND(turn, 3) < 180.0 ? 1.0 : -1.0;
  const bool arcA = a.kind == PathKind::Arc, arcB = b.kind == PathKind::Arc;
  if (arcA && arcB) return -Sign(d);
  if (arcA) return -Sign(a.radius);
  if (arcB) return -Sign(b.radius);
  return 1.0;
}

}  // namespace

std::optional<PathEntry> OutsideCornerArc(const PathEntry& a, const PathEntry& b, double d) {
  const double exit = ExitDirection(a), entry = EntryDirection(b);
  const double turn = Wrap360(entry - exit);
  const double turnRounded = QZROUND(turn, 1);
  if (turnRounded == 0.0 || turnRounded == 360.0) return std::nullopt;  // tangent joint
  const double sense = CornerSense(a, b, turn, d);
  if (sense == Sign(d)) return std::nullopt;  // inside corner: the offsets cross there anyway

  const Point3 corner = EntryEnd(a);
  double start = exit + 90.0 * Sign(d);
  double end = entry + 90.0 * Sign(d);
  if (sense > 0 && end < start) end += 360.0;
  if (sense < 0 && end > start) end -= 360.0;
  while (start >= 360.0 || end >= 360.0) {
    start -= 360.0;
    end -= 360.0;
  }
  while (start < 0.0 && end < 0.0) {
    start += 360.0;
    end += 360.0;
  }
  PathEntry arc;
  arc.kind = PathKind::Arc;
  arc.colour = b.colour;
  arc.centre = corner.xy();
  arc.z = corner.z;
  arc.radius = sense * kCornerArcRadius + kSideBias;
  arc.a1 = start;
  arc.a2 = end;
  arc.from = corner;
  arc.to = corner;
  arc.source = -1;
  return arc;
}

std::vector<SourceEntry> SourceWithRolledCorners(const PathList& input, double d, bool closed) {
  const std::vector<PathEntry>& in = input.entries;
  std::vector<SourceEntry> out;
  out.reserve(in.size() * 2 + 1);
  int prev = -1;  // last entry that is not a point
  int first = -1;
  for (int i = 0; i < static_cast<int>(in.size()); ++i) {
    if (in[i].kind != PathKind::Point) {
      if (prev >= 0) {
        if (auto arc = OutsideCornerArc(in[prev], in[i], d)) out.push_back({*arc, true});
      }
      if (first < 0) first = i;
      prev = i;
    }
    out.push_back({in[i], false});
    out.back().e.source = i;
  }
  // The joint between the last and the first entry is a corner like any other.
  if (closed && first >= 0 && prev != first) {
    if (auto arc = OutsideCornerArc(in[prev], in[first], d)) out.push_back({*arc, true});
  }
  return out;
}

bool RepairFailedCorners(std::vector<SourceEntry>& src, const std::vector<FailedJoin>& failures,
                         double d, bool closed) {
  // Insert from the back so the indices of the earlier corners stay valid.
  std::vector<FailedJoin> todo;
  for (const FailedJoin& f : failures) {
    const int n = static_cast<int>(src.size());
    const bool neighbours = f.nextSrc == f.prevSrc + 1 || (closed && f.prevSrc == n - 1 && f.nextSrc == 0);
    if (!neighbours || src[f.prevSrc].cornerArc || src[f.nextSrc].cornerArc) continue;
    todo.push_back(f);
  }
  std::sort(todo.begin(), todo.end(),
            [](const FailedJoin& a, const FailedJoin& b) { return a.prevSrc < b.prevSrc; });
  bool inserted = false;
  for (auto it = todo.rbegin(); it != todo.rend(); ++it) {
    auto arc = OutsideCornerArc(src[it->prevSrc].e, src[it->nextSrc].e, d);
    if (!arc) continue;
    src.insert(src.begin() + it->prevSrc + 1, SourceEntry{*arc, true});
    inserted = true;
  }
  return inserted;
}

}  // namespace zk::offset_detail
