/*
 * Offsets a path list in stages. It validates the input, builds a source list with the entries
 * numbered (and rolled corner arcs inserted when due), shifts each element, then joins and
 * validates the survivors. An OffsetRun carries d, the options, the abort flag and the failed
 * joins from one stage to the next. When joins fail, RepairFailedCorners may insert corner arcs,
 * and the whole pass reruns from the source list. WriteBack turns the work entries back into a
 * list, and Finish picks the status. OffsetState lives across calls, so the corner pass runs once
 * per side.
 */
#include "geom/path_offset.h"

#include <algorithm>
#include <cmath>

#include "base/support.h"
#include "geom/path_crossings.h"
#include "geom/path_offset_work.h"

namespace zk {

using namespace offset_detail;

namespace {

double Sign(double v) { return v < 0 ? -1.0 : 1.0; }

bool FiniteEntry(const PathEntry& e) {
  // Every numeric field is checked whatever the kind, so unused fields must be finite too; their
  // defaults are zero.
  for (double v : {e.from.x, e.from.y, e.from.z, e.to.x, e.to.y, e.to.z, e.centre.x, e.centre.y, e.z,
                   e.radius, e.a1, e.a2})
    if (!std::isfinite(v)) return false;
  return true;
}

bool ValidInput(const PathList& input, double d, const OffsetOptions& o) {
  // Written as !(x > 0) so that NaN tolerances are rejected as well.
  if (!std::isfinite(d) || !(o.intersectionTolerance > 0) || !(o.chainingTolerance > 0)) return false;
  for (const PathEntry& e : input.entries)
    if (!FiniteEntry(e) || e.kind == PathKind::Start) return false;
  return true;
}

// The corner pass runs once per loaded chain and side.
bool CornerPassDue(OffsetState& state, double d, const OffsetOptions& o) {
  // A d of zero counts as side +1.
  const int side = d < 0 ? -1 : 1;
  // Changing side clears the flag so the corners get rolled again for the new side. Two offsets on
  // the same side, such as d = 0.1 and then 0.2, roll only the first time.
  if (state.lastSide != side) state.cornersRolled = false;
  state.lastSide = side;
  if (o.corners != CornerStyle::Roll || !(std::fabs(d) > kRollThreshold) || state.cornersRolled) return false;
  state.cornersRolled = true;
  return true;
}

bool SameDirection(double a, double b) {
  // Both arguments are in radians. The difference is brought into [-π, π], so directions on either
  // side of 0, such as 359° and 1°, compare by their true gap.
  double diff = std::fmod(a - b, 2.0 * kPi);
  if (diff > kPi) diff -= 2.0 * kPi;
  if (diff < -kPi) diff += 2.0 * kPi;
  return QZROUND(diff, 4) == 0.0;
}

// Shifts a line by d, first taking over the previous line when the two run in
// one direction and the previous one marks no stop or taper change.
void OffsetLine(std::vector<WorkEntry>& work, int i, OffsetRun& run) {
  WorkEntry& w = work[i];
  PathEntry& e = w.e;
  const double dx = e.to.x - e.from.x, dy = e.to.y - e.from.y;
  const double len = std::hypot(dx, dy);
  if (len < kZeroLength) {
    Eliminate(w, run);
    return;
  }
  const double dir = QZANG(dx, dy);
  // This is the left normal scaled to d: a line along +x with d = 2 moves by (0, 2).
  const Point2 shift{-dy / len * run.d, dx / len * run.d};
  e.from.x += shift.x;
  e.from.y += shift.y;
  e.to.x += shift.x;
  e.to.y += shift.y;
  if (i > 0) {
    WorkEntry& p = work[i - 1];
    // Collinear lines merge: the current line takes over the previous line's start and the
    // previous line is dropped. Lines with the stop or taper colour are never absorbed, so those
    // markers survive.
    if (p.alive && !p.point && p.e.kind == PathKind::Line && p.e.colour != kStopColour &&
        p.e.colour != kTaperColour && SameDirection(QZDEGTORAD(p.dir0), dir)) {
      e.from = p.e.from;
      Eliminate(p, run);
    }
  }
  // The offset direction is saved here; TurnedOver later compares the joined line against it.
  w.dir0 = QZRADTODEG(QZANG(e.to.x - e.from.x, e.to.y - e.from.y));
}

void OffsetArc(std::vector<WorkEntry>& work, int i, OffsetRun& run) {
  WorkEntry& w = work[i];
  PathEntry& e = w.e;
  // With a positive radius, a positive d moves toward the centre: r = 5, d = 2 gives 3, while r =
  // -5 gives -7.
  const double r = e.radius, rNew = r - run.d;
  if (std::fabs(r) < kZeroLength) {
    Eliminate(w, run);
    return;
  }
  // A radius that changes sign or rounds to zero has been swallowed, for example r = 1 with d = 3
  // gives -2.
  const bool swallowed = Sign(rNew) != Sign(r) || QZROUND(rNew, 6) == 0.0;
  if (swallowed) {
    if (run.options.corners == CornerStyle::Sharp && std::fabs(run.d) > std::fabs(r)) {
      // A sharp corner keeps the arc's chord, which then offsets like any line.
      const int source = e.source;
      // MakeLine resets `source`, so it is saved and restored.
      e = MakeLine(EntryStart(e), EntryEnd(e), e.colour);
      e.source = source;
      OffsetLine(work, i, run);
    } else {
      Eliminate(w, run);
    }
    return;
  }
  const double sweep = ArcSweep(e);
  // Only arcs smaller than the intersection tolerance are tested; if their grown chord is still
  // under twice the chaining tolerance, they are dropped.
  if (std::fabs(r) < run.options.intersectionTolerance) {
    const double chord = 2.0 * std::fabs(rNew) * std::sin(QZDEGTORAD(sweep) / 2.0);
    if (chord < 2.0 * run.options.chainingTolerance) {  // a negligible turn
      Eliminate(w, run);
      return;
    }
  }
  e.radius = rNew;
  NormaliseArc(e);
  // These keep the sweep from before any join, for TurnedOver and WriteBack.
  w.sweep0 = sweep;
  w.full0 = sweep == 360.0;  // exact: ArcSweep reports whole circles as 360
}

OffsetResult Finish(const PathList& input, bool closed, const std::vector<WorkEntry>& work,
                    const OffsetRun& run) {
  OffsetResult result;
  result.closed = closed;
  if (run.aborted) {
    // Nothing is lost: the caller keeps the list it had.
    result.status = OffsetStatus::Aborted;
    result.escapeCode = kOffsetEscapeCode;
    result.list = input;
    return result;
  }
  result.list = WriteBack(work, input.start);
  if (!run.failures.empty()) {
    // Only the last recorded failure is reported.
    result.intersectionFailure = run.failures.back().code;
    result.failureAt = run.failures.back().at;
  }
  // The crossing check runs even when a join failed. The status priority is: empty result, then
  // failure 1, then failure 2, then crossing.
  result.crossingAt = FindSelfCrossing(result.list, closed, run.options.chainingTolerance);
  if (result.list.entries.empty())
    result.status = OffsetStatus::Swallowed;
  else if (result.intersectionFailure == 1)
    result.status = OffsetStatus::ArcArcJoinFailed;
  else if (result.intersectionFailure == 2)
    result.status = OffsetStatus::LineArcJoinFailed;
  else if (result.crossingAt)
    result.status = OffsetStatus::SelfIntersecting;
  return result;
}

}  // namespace

namespace offset_detail {

std::vector<SourceEntry> SourceList(const PathList& input) {
  std::vector<SourceEntry> src;
  src.reserve(input.entries.size());
  for (int i = 0; i < static_cast<int>(input.entries.size()); ++i) {
    src.push_back({input.entries[i], false});
    // The input index lets each offset result be traced back to its chain entry.
    src.back().e.source = i;
  }
  return src;
}

void Eliminate(WorkEntry& w, OffsetRun& run) {
  // A second call does nothing, so only the first elimination of an entry can abort the run or
  // mark a point.
  if (!w.alive) return;
  w.alive = false;
  if (run.options.cornerConstruction) run.aborted = true;
  // A rolled corner was never an entry of the chain, so it leaves no point.
  if (run.options.fourAxis && !w.cornerArc) w.point = true;
}

std::vector<WorkEntry> OffsetElements(const std::vector<SourceEntry>& src, OffsetRun& run) {
  std::vector<WorkEntry> work(src.size());
  for (int i = 0; i < static_cast<int>(src.size()) && !run.aborted; ++i) {
    WorkEntry& w = work[i];
    w.e = src[i].e;
    w.src = i;
    w.cornerArc = src[i].cornerArc;
    switch (w.e.kind) {
      // Points are never alive, so the join passes skip them.
      case PathKind::Point:  // set aside; comes back at the write-back
        w.alive = false;
        w.point = true;
        break;
      case PathKind::Line:
        OffsetLine(work, i, run);
        break;
      case PathKind::Arc:
        OffsetArc(work, i, run);
        break;
      case PathKind::Start:
        w.alive = false;
        break;
    }
  }
  return work;
}

PathList WriteBack(const std::vector<WorkEntry>& work, const PathEntry& start) {
  PathList out;
  out.start = start;
  out.entries.reserve(work.size());
  // The position of these points is unknown until the first survivor's start is known.
  std::vector<PathEntry> early;  // points before the first survivor
  for (const WorkEntry& w : work) {
    if (w.alive) {
      PathEntry e = w.e;
      if (e.kind == PathKind::Arc) {
        e.a2 = e.a1 + Sign(e.radius) * WorkSweep(e, w.full0);
        NormaliseArc(e);
      }
      out.entries.push_back(e);
    } else if (w.point) {
      const bool setAside = w.e.kind == PathKind::Point;
      // Set-aside points take the colour of the entry before them; eliminated entries keep
      // kEliminatedPointColour. Each point sits where that entry ends.
      PathEntry p = MakePoint({}, setAside ? 0 : kEliminatedPointColour);
      p.source = w.e.source;
      if (out.entries.empty()) {
        early.push_back(p);
        continue;
      }
      const PathEntry& before = out.entries.back();
      p.from = p.to = EntryEnd(before);
      if (setAside) p.colour = before.colour;
      out.entries.push_back(p);
    }
  }
  const auto first = std::find_if(out.entries.begin(), out.entries.end(),
                                  [](const PathEntry& e) { return e.kind != PathKind::Point; });
  // When only points remain, the list is emptied, even in four-axis mode, and Finish reports it as
  // Swallowed.
  if (first == out.entries.end()) {
    out.entries.clear();
    return out;
  }
  const Point3 s = EntryStart(*first);
  for (PathEntry& p : early) {
    p.from = p.to = s;
    if (p.colour != kEliminatedPointColour) p.colour = first->colour;
  }
  out.entries.insert(out.entries.begin(), early.begin(), early.end());
  out.start.from = out.start.to = s;
  return out;
}

}  // namespace offset_detail

OffsetResult Offset(const PathList& input, double d, const OffsetOptions& options, OffsetState& state) {
  // Worked out before validation so that even an invalid result reports whether the input was
  // closed.
  const bool closed = IsClosedPath(input);
  if (!ValidInput(input, d, options)) {
    OffsetResult bad;
    bad.status = OffsetStatus::InvalidInput;
    bad.closed = closed;
    bad.list = input;
    return bad;
  }
  std::vector<SourceEntry> src =
      CornerPassDue(state, d, options) ? SourceWithRolledCorners(input, d, closed) : SourceList(input);

  OffsetRun run(d, options);
  std::vector<WorkEntry> work;
  for (;;) {  // once more for every corner the repair rolls
    // Each pass rebuilds the work entries from src, so shifts from an earlier pass are discarded.
    // The loop stops when a pass aborts, joins cleanly, or the repair inserts no arc.
    work = OffsetElements(src, run);
    run.failures.clear();
    if (!run.aborted) JoinAndValidate(work, closed, run);
    if (run.aborted || run.failures.empty() || !RepairFailedCorners(src, run.failures, d, closed)) break;
  }
  return Finish(input, closed, work, run);
}

}  // namespace zk
