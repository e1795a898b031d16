#include "machining/entry_plan.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/support.h"
#include "base/tolerances.h"
#include "geom/contour_nesting.h"

namespace zk {

namespace {

// Element middles tried at full size before the leads are shrunk, and
// positions tried while shrinking them: the longest elements hold the room.
constexpr size_t kMovedStartsTried = 256;
constexpr size_t kShrinkPositionsTried = 32;
// Each step of the search for a lead that fits keeps this much of the last.
constexpr double kShrinkStep = 0.8;
constexpr int kShrinkRefinements = 8;

double Wrapped(double degrees) {
  const double a = std::fmod(degrees, 360.0);
  return a < 0 ? a + 360.0 : a;
}

// Where a cut could begin: a point of the compensated path and the
// directions it is entered and left there.
struct Position {
  Point2 at;
  double inDirection = 0;
  double outDirection = 0;
  std::optional<size_t> middleOf;  // the compensated entry split there; none for the chained start
};

// The lead a fraction t of the size asked for, rounded to the shrunk lead's
// decimals (to the nearest, or down).
Lead Scaled(Lead lead, double t, Lead::Shape shape, bool down = true) {
  if (lead.shape == Lead::Shape::None) return lead;
  lead.shape = shape;
  const double unit = std::pow(10.0, kShrunkLeadDecimals), v = lead.size * t * unit;
  lead.size = (down ? std::floor(v) : std::round(v)) / unit;
  if (lead.size < kMinimumLead) lead.shape = Lead::Shape::None;
  return lead;
}

Point2 NearestOn(const PathEntry& e, Point2 p) {
  if (e.kind == PathKind::Arc) {
    const double dx = p.x - e.centre.x, dy = p.y - e.centre.y, n = std::hypot(dx, dy);
    if (n == 0) return EntryStart(e).xy();  // exact: the centre has no direction
    const double r = std::fabs(e.radius);
    return {e.centre.x + r * dx / n, e.centre.y + r * dy / n};
  }
  const Point2 a = e.from.xy(), b = e.to.xy();
  const double len2 = (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
  if (len2 == 0) return a;  // exact: a line of no length is its point
  const double t = std::clamp(((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y)) / len2, 0.0, 1.0);
  return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
}

class Planner {
 public:
  Planner(const PathList& chain, const PathList& path, const CurveGrid& contours, const EntryRequest& r)
      : chain_(chain), path_(path), contours_(contours), r_(r) {}

  EntryPlan plan(bool wireInside) {
    EntryPlan out;
    out.entry = r_.entry;
    out.exit = r_.exit;
    out.contourStart = chain_.start.to.xy();
    out.threadPoint = r_.threadPoint;
    const Position chained = chainedStart();
    if (r_.threadPoint && PolygonContains(ContourPolygon(chain_), *r_.threadPoint) != wireInside) {
      out.refusal = EntryRefusal::ThreadPointWrongSide;
      return out;
    }
    if (r_.mode != ChainStart::Auto) return out;  // the user's own start: the written path's check decides
    if (r_.entry.shape == Lead::Shape::None && r_.exit.shape == Lead::Shape::None && !r_.threadPoint) return out;
    if (clear(chained, r_.entry, r_.exit)) return out;

    std::vector<Position> positions{chained};
    const bool movable = !r_.startPicked && !r_.threadPoint && StartMovable(chain_);
    if (movable) {
      const std::vector<Position> middles = middlePositions();
      for (size_t k = 0; k < middles.size() && k < kMovedStartsTried; ++k) {
        if (!clear(middles[k], r_.entry, r_.exit)) continue;
        take(out, middles[k], r_.entry, r_.exit);
        return out;
      }
      for (size_t k = 0; k < middles.size() && k < kShrinkPositionsTried; ++k) positions.push_back(middles[k]);
    }
    // The leads shrink, as arcs and then as lines square to the contour.
    for (const Lead::Shape shape : {Lead::Shape::Arc, Lead::Shape::Line}) {
      if (shape == Lead::Shape::Arc && r_.entry.shape != Lead::Shape::Arc && r_.exit.shape != Lead::Shape::Arc) continue;
      double best = 0;
      size_t at = 0;
      for (size_t k = 0; k < positions.size(); ++k) {
        const double t = largestClear(positions[k], shape);
        if (t > best) best = t, at = k;
      }
      if (best > 0) {
        // The search comes at the limit from below: the round size at the
        // limit itself (a lead arc just touching the far side) fits too.
        Lead in = Scaled(r_.entry, best, shape, false), exit = Scaled(r_.exit, best, shape, false);
        if (!clear(positions[at], in, exit)) in = Scaled(r_.entry, best, shape), exit = Scaled(r_.exit, best, shape);
        take(out, positions[at], in, exit);
        out.shrunk = true;
        return out;
      }
    }
    // From a thread point the wire may cut straight to the contour.
    if (r_.threadPoint) {
      const Lead none;
      if (clear(chained, none, none)) {
        take(out, chained, none, none);
        out.shrunk = true;
        return out;
      }
      out.refusal = EntryRefusal::ThreadApproachCrosses;
      return out;
    }
    out.refusal = EntryRefusal::NoRoom;
    return out;
  }

 private:
  Position chainedStart() const {
    Position p;
    p.at = path_.start.to.xy();
    for (const PathEntry& e : path_.entries)
      if (IsLineOrArc(e)) {
        p.inDirection = EntryDirection(e);
        break;
      }
    for (auto it = path_.entries.rbegin(); it != path_.entries.rend(); ++it)
      if (IsLineOrArc(*it)) {
        p.outDirection = ExitDirection(*it);
        break;
      }
    return p;
  }

  // The middles of the compensated elements made from the chain's own
  // (rolled corners are no element of the drawing), the lines first, each
  // kind the longest first.
  // Only as many as are ever tried are placed, out of a contour of
  // thousands; of elements alike the earlier comes first.
  std::vector<Position> middlePositions() const {
    struct Ranked {
      std::pair<int, double> key;
      size_t index;
    };
    std::vector<Ranked> order;
    const double shortest = 4 * kWrittenPathMargin;
    for (size_t i = 0; i < path_.entries.size(); ++i) {
      const PathEntry& e = path_.entries[i];
      if (IsLineOrArc(e) && e.source >= 0 && static_cast<size_t>(e.source) < chain_.entries.size() &&
          EntryLength(e) > shortest)
        order.push_back({{e.kind == PathKind::Line ? 0 : 1, -EntryLength(chain_.entries[static_cast<size_t>(e.source)])}, i});
    }
    const size_t wanted = std::min(order.size(), std::max(kMovedStartsTried, kShrinkPositionsTried));
    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(wanted), order.end(),
                      [](const Ranked& a, const Ranked& b) { return a.key < b.key || (!(b.key < a.key) && a.index < b.index); });
    order.resize(wanted);
    std::vector<Position> out;
    out.reserve(order.size());
    for (const Ranked& r : order) {
      const size_t i = r.index;
      const PathEntry& e = path_.entries[i];
      Position p;
      p.middleOf = i;
      if (e.kind == PathKind::Arc) {
        const double m = e.a1 + (e.radius > 0 ? 1 : -1) * ArcSweep(e) / 2;
        p.at = ArcPoint(e.centre, e.radius, m);
        p.inDirection = p.outDirection = Wrapped(m + 90.0 * (e.radius > 0 ? 1 : -1));
      } else {
        p.at = {(e.from.x + e.to.x) / 2, (e.from.y + e.to.y) / 2};
        p.inDirection = p.outDirection = EntryDirection(e);
      }
      out.push_back(p);
    }
    return out;
  }

  bool clearMove(const PathEntry& move) const {
    const double limit = r_.clearance - kWrittenPathMargin;
    return contours_.nearestWithin(move, limit).distance >= limit;
  }

  bool clear(const Position& p, const Lead& in, const Lead& out) const {
    const LeadMove li = LeadIn(in, p.at, p.inDirection);
    if (in.shape != Lead::Shape::None && !clearMove(li.entry())) return false;
    // The lead-out leaves the contour's end, which for a closed contour is its start.
    const LeadMove lo = LeadOut(out, p.at, p.outDirection);
    if (out.shape != Lead::Shape::None && !clearMove(lo.entry())) return false;
    if (r_.threadPoint) {
      const Point2 to = in.shape != Lead::Shape::None ? li.from : p.at;
      if (!clearMove(MakeLine({r_.threadPoint->x, r_.threadPoint->y, 0}, {to.x, to.y, 0}))) return false;
    }
    return true;
  }

  // The largest fraction of the asked-for leads that is clear at `p` as the
  // given shape, 0 when not even the shortest lead is.
  double largestClear(const Position& p, Lead::Shape shape) const {
    const double biggest = std::max(r_.entry.size, r_.exit.size);
    const auto fits = [&](double t) { return clear(p, Scaled(r_.entry, t, shape), Scaled(r_.exit, t, shape)); };
    double lo = 0, hi = 1;
    if (shape == Lead::Shape::Line && fits(1)) return 1;
    for (double t = kShrinkStep; t * biggest >= kMinimumLead; t *= kShrinkStep) {
      if (fits(t)) {
        lo = t;
        break;
      }
      hi = t;
    }
    if (lo == 0) return 0;  // exact: nothing fitted
    for (int k = 0; k < kShrinkRefinements; ++k) {
      const double mid = (lo + hi) / 2;
      (fits(mid) ? lo : hi) = mid;
    }
    return lo;
  }

  void take(EntryPlan& out, const Position& p, const Lead& in, const Lead& exit) const {
    out.entry = in;
    out.exit = exit;
    if (!p.middleOf) return;
    out.moved = true;
    out.path = StartAtMiddleOf(path_, *p.middleOf);
    const PathEntry& e = path_.entries[*p.middleOf];
    out.contourStart = NearestOn(chain_.entries[static_cast<size_t>(e.source)], p.at);
  }

  const PathList& chain_;
  const PathList& path_;
  const CurveGrid& contours_;
  const EntryRequest& r_;
};

}  // namespace

EntryPlan PlanEntry(const PathList& chain, const PathList& compensated, bool wireInside, const CurveGrid& contours,
                    const EntryRequest& request) {
  return Planner(chain, compensated, contours, request).plan(wireInside);
}

}  // namespace zk
