/*
 * Tests whether points and moves lie inside a fill region and finds ways between two places that
 * never leave it. InsideRegion counts, by winding number, how many chains enclose a point, and
 * calls the point inside on an odd count or when it lies within the boundary slack of any line or
 * arc. RouteInside splits the straight move at its boundary crossings and keeps each piece whose
 * midpoint is inside. It replaces each outside piece by the shorter walk along the one chain both
 * its ends lie on. FindMoveOutside replays a move list against the same test, sampling arcs, and
 * returns the first point found outside.
 */
#include "geom/region_route.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/support.h"
#include "base/tolerances.h"
#include "geom/region_fill.h"

namespace zk {

namespace {

// Points along an arc move looked at by the check, at least this many, and
// one every this many degrees.
constexpr int kArcSamplesAtLeast = 4;
constexpr double kArcSampleDegrees = 15.0;

double Cross(Point2 a, Point2 b) { return a.x * b.y - a.y * b.x; }
double Dot(Point2 a, Point2 b) { return a.x * b.x + a.y * b.y; }
Point2 Sub(Point2 a, Point2 b) { return {a.x - b.x, a.y - b.y}; }
double Length(Point2 a) { return std::hypot(a.x, a.y); }
double Dist(Point2 a, Point2 b) { return Length(Sub(a, b)); }
double Degrees(Point2 centre, Point2 p) { return QZRADTODEG(QZANG(p.x - centre.x, p.y - centre.y)); }
double Wrap360(double a) {
  a = std::fmod(a, 360.0);
  return a < 0 ? a + 360.0 : a;
}

bool IsBoundary(const PathEntry& e) { return e.kind == PathKind::Line || e.kind == PathKind::Arc; }

// A box round an entry (an arc's whole circle), for the cheap tests first.
struct Box {
  // The extreme starting corners make the first add set both corners; a box never added to holds
  // and meets nothing.
  Point2 min{1e300, 1e300}, max{-1e300, -1e300};
  void add(Point2 p, double r = 0) {
    min = {std::min(min.x, p.x - r), std::min(min.y, p.y - r)};
    max = {std::max(max.x, p.x + r), std::max(max.y, p.y + r)};
  }
  bool holds(Point2 p, double slack) const {
    return p.x >= min.x - slack && p.x <= max.x + slack && p.y >= min.y - slack && p.y <= max.y + slack;
  }
  bool meets(const Box& o, double slack) const {
    return o.min.x <= max.x + slack && o.max.x >= min.x - slack && o.min.y <= max.y + slack && o.max.y >= min.y - slack;
  }
};
Box BoxOf(const PathEntry& e) {
  Box b;
  if (e.kind == PathKind::Arc) {
    // An arc's box is its whole circle: larger than the arc, but never too small for it.
    b.add(e.centre, std::fabs(e.radius));
  } else {
    b.add(e.from.xy());
    b.add(e.to.xy());
  }
  return b;
}

// Degrees from the arc's start to the angle `a`, in the arc's own sense.
double IntoArc(const PathEntry& arc, double a) { return Wrap360(arc.radius >= 0 ? a - arc.a1 : arc.a1 - a); }
// On the arc, or beyond an end by no more than the boundary slack.
bool OnArcSpan(const PathEntry& arc, double a) {
  // The boundary slack as an angle on this arc, slack / radius radians; flooring the radius at the
  // slack keeps the margin at most one radian.
  const double slack = QZRADTODEG(kRegionBoundarySlack / std::max(std::fabs(arc.radius), kRegionBoundarySlack));
  const double into = IntoArc(arc, a);
  // Angles just before the arc's start wrap to near 360, hence the second test.
  return into <= ArcSweep(arc) + slack || into >= 360.0 - slack;
}

double DistToSegment(Point2 p, Point2 a, Point2 b) {
  const Point2 d = Sub(b, a);
  const double l2 = Dot(d, d);
  // A zero-length segment measures to its one point.
  const double t = l2 == 0.0 ? 0.0 : std::clamp(Dot(Sub(p, a), d) / l2, 0.0, 1.0);  // exact: a point entry
  return Dist(p, {a.x + t * d.x, a.y + t * d.y});
}

double DistToEntry(Point2 p, const PathEntry& e) {
  if (e.kind == PathKind::Line) return DistToSegment(p, e.from.xy(), e.to.xy());
  // An arc's distance is the nearer end, or the radial distance when the point's angle falls
  // within the arc's span.
  double best = std::min(Dist(p, EntryStart(e).xy()), Dist(p, EntryEnd(e).xy()));
  if (OnArcSpan(e, Degrees(e.centre, p))) best = std::min(best, std::fabs(Dist(p, e.centre) - std::fabs(e.radius)));
  return best;
}

bool OnBoundary(const RegionList& r, Point2 p) {
  for (const PathEntry& e : r.entries)
    if (IsBoundary(e) && BoxOf(e).holds(p, kRegionBoundarySlack) && DistToEntry(p, e) <= kRegionBoundarySlack)
      return true;
  return false;
}

// The angle subtended at p by the straight way from a to b, in (-pi, pi].
double Subtended(Point2 p, Point2 a, Point2 b) {
  const Point2 u = Sub(a, p), v = Sub(b, p);
  // The signed angle from u to v, positive counter-clockwise.
  return std::atan2(Cross(u, v), Dot(u, v));
}

// How far round p an arc turns: its chord's angle, plus a whole turn when p
// lies between the chord and the arc.
double ArcTurn(Point2 p, const PathEntry& e) {
  const Point2 a = EntryStart(e).xy(), b = EntryEnd(e).xy();
  const double r = std::fabs(e.radius), sweep = ArcSweep(e);
  double turn = Subtended(p, a, b);
  // On or outside the circle, the chord and the arc subtend the same angle at p.
  if (Dist(p, e.centre) >= r) return turn;
  const double sense = e.radius >= 0 ? 1.0 : -1.0;
  bool between = true;
  if (sweep < 360.0) {
    // The arc lies on the side of its chord that holds its midpoint; a whole circle has no chord,
    // so any point inside it counts as between.
    const Point2 mid = ArcPoint(e.centre, r, e.a1 + sense * sweep / 2);
    const Point2 chord = Sub(b, a);
    between = Cross(chord, Sub(mid, a)) * Cross(chord, Sub(p, a)) > 0;
  }
  // Example: unit circle at the origin, counter-clockwise half from (1,0) through (0,1) to (-1,0),
  // p = (0,0.5): the chord subtends about -2.214, and adding 2 pi gives about 4.069, the angle the
  // arc really turns round p.
  if (between) turn += sense * 2 * std::numbers::pi;
  return turn;
}

bool InsideChain(const RegionList& r, int chain, Point2 p) {
  const RegionList::Range range = r.ranges[static_cast<size_t>(chain - 1)];
  Box box;
  for (int i = range.first; i <= range.last; ++i) {
    const Box b = BoxOf(r.entries[static_cast<size_t>(i)]);
    box.add(b.min);
    box.add(b.max);
  }
  if (!box.holds(p, 0)) return false;  // a closed chain winds round nothing outside its box
  double turned = 0;
  for (int i = range.first; i <= range.last; ++i) {
    const PathEntry& e = r.entries[static_cast<size_t>(i)];
    if (e.kind == PathKind::Line) turned += Subtended(p, e.from.xy(), e.to.xy());
    if (e.kind == PathKind::Arc) turned += ArcTurn(p, e);
  }
  // The total is a whole number of turns: about 2 pi or -2 pi rounds to a nonzero count whichever
  // way the chain runs, about 0 to none.
  return std::lround(turned / (2 * std::numbers::pi)) != 0;
}

// Where the open straight move from a to b crosses a boundary entry, in
// order along it; crossings within the boundary slack of either end are the
// ends themselves.
struct Hit {
  double t = 0;
  RegionPlace place;
};

void LineHits(Point2 a, Point2 b, const PathEntry& e, int index, int chain, std::vector<Hit>& out) {
  const Point2 d = Sub(b, a), p = e.from.xy(), q = Sub(e.to.xy(), p);
  const double denom = Cross(d, q);
  // Parallel means the sine of the angle between move and entry is at most kParallelMoveSine.
  if (std::fabs(denom) <= kParallelMoveSine * Length(d) * Length(q)) return;  // running along it: no crossing
  // t runs along the move and u along the entry, each 0 at its start and 1 at its end.
  const double t = Cross(Sub(p, a), q) / denom, u = Cross(Sub(p, a), d) / denom;
  // The slack as a fraction of the entry's length, so u may overshoot either end by the boundary
  // slack.
  const double slack = kRegionBoundarySlack / std::max(Length(q), kRegionBoundarySlack);
  if (u < -slack || u > 1 + slack) return;
  // t is not limited here; Crossings drops hits that lie beyond the move's ends.
  out.push_back({t, {{a.x + t * d.x, a.y + t * d.y}, index, chain}});
}

void ArcHits(Point2 a, Point2 b, const PathEntry& e, int index, int chain, std::vector<Hit>& out) {
  const Point2 d = Sub(b, a), f = Sub(a, e.centre);
  const double r = std::fabs(e.radius);
  // Solves |f + t d|^2 = r^2, a quadratic in t.
  const double qa = Dot(d, d), qb = 2 * Dot(f, d), qc = Dot(f, f) - r * r;
  const double disc = qb * qb - 4 * qa * qc;
  if (qa == 0.0 || disc <= 0) return;  // exact: no move, or a touch that crosses nothing
  const double root = std::sqrt(disc);
  for (double t : {(-qb - root) / (2 * qa), (-qb + root) / (2 * qa)}) {
    const Point2 at{a.x + t * d.x, a.y + t * d.y};
    // Each root counts only when its point lies within the arc's span.
    if (OnArcSpan(e, Degrees(e.centre, at))) out.push_back({t, {at, index, chain}});
  }
}

std::vector<Hit> Crossings(const RegionList& r, Point2 a, Point2 b) {
  std::vector<Hit> hits;
  Box move;
  move.add(a);
  move.add(b);
  for (size_t i = 0; i < r.entries.size(); ++i) {
    const PathEntry& e = r.entries[i];
    if (!IsBoundary(e) || !BoxOf(e).meets(move, kRegionBoundarySlack)) continue;
    // Entries without a chain ordinal get chain 0, which OnChain rejects.
    const int chain = i < r.chainOf.size() ? r.chainOf[i] : 0;
    if (e.kind == PathKind::Line) LineHits(a, b, e, static_cast<int>(i), chain, hits);
    if (e.kind == PathKind::Arc) ArcHits(a, b, e, static_cast<int>(i), chain, hits);
  }
  const double length = Dist(a, b);
  // A t below 0 or above 1 makes one of these products negative, so this also drops hits before a
  // or beyond b, not only those at the ends.
  std::erase_if(hits, [&](const Hit& h) {
    return h.t * length <= kRegionBoundarySlack || (1 - h.t) * length <= kRegionBoundarySlack;
  });
  std::sort(hits.begin(), hits.end(), [](const Hit& x, const Hit& y) { return x.t < y.t; });
  // A crossing through a joint is found on both entries: once is enough.
  std::vector<Hit> once;
  for (const Hit& h : hits)
    if (once.empty() || (h.t - once.back().t) * length > kRegionBoundarySlack) once.push_back(h);
  return once;
}

Point2 Between(Point2 a, Point2 b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// --- walking along a chain -------------------------------------------------------------

struct Walk {
  Route steps;
  double length = 0;
};

// How far along the entry, in its travel sense, the point lies.
double Along(const PathEntry& e, Point2 p) {
  // For a line this is the projection scaled by the entry's squared length, enough to compare two
  // points on the same entry.
  if (e.kind == PathKind::Arc) return IntoArc(e, Degrees(e.centre, p));
  return Dot(Sub(p, e.from.xy()), Sub(e.to.xy(), e.from.xy()));
}

void Piece(Walk& w, Point2& at, const PathEntry& e, int dir, Point2 to) {
  const double chord = Dist(at, to);
  // A piece shorter than a hundredth of the slack adds no step and leaves the position as it is.
  if (chord <= kRegionBoundarySlack / 100) return;
  // A short arc piece becomes a straight step, whose chord stays within the slack of the arc.
  if (e.kind == PathKind::Arc && chord > kRegionBoundarySlack) {
    // Walking backward runs the arc in the opposite sense, so the radius sign flips.
    const double radius = dir > 0 ? e.radius : -e.radius;
    const double a0 = Degrees(e.centre, at), a1 = Degrees(e.centre, to);
    const double sweep = Wrap360(radius >= 0 ? a1 - a0 : a0 - a1);
    w.steps.push_back({true, to, e.centre, radius});
    w.length += QZDEGTORAD(sweep) * std::fabs(radius);
  } else {
    w.steps.push_back({false, to, {}, 0});
    w.length += chord;
  }
  at = to;
}

Walk WalkOneWay(const RegionList& r, const RegionPlace& from, const RegionPlace& to, int dir) {
  const RegionList::Range range = r.ranges[static_cast<size_t>(from.chain - 1)];
  const auto next = [&](int k) {
    // The chain closes on itself: stepping past one end of its range goes to the other, never onto
    // the start entry before range.first.
    if (dir > 0) return k >= range.last ? range.first : k + 1;
    return k <= range.first ? range.last : k - 1;
  };
  const auto entry = [&](int k) -> const PathEntry& { return r.entries[static_cast<size_t>(k)]; };
  Walk w;
  Point2 at = from.at;
  const PathEntry& first = entry(from.entry);
  const double here = Along(first, from.at), there = Along(first, to.at);
  // When the target lies ahead on the same entry, one piece reaches it; otherwise, even on the
  // same entry, the walk goes round the whole chain back to it.
  if (from.entry == to.entry && (dir > 0 ? there >= here : there <= here)) {
    Piece(w, at, first, dir, to.at);
    return w;
  }
  Piece(w, at, first, dir, (dir > 0 ? EntryEnd(first) : EntryStart(first)).xy());
  int k = next(from.entry);
  // The guard allows at most one pass through the chain's entries should to.entry never come up.
  for (int guard = range.last - range.first + 1; k != to.entry && guard > 0; --guard, k = next(k)) {
    const PathEntry& e = entry(k);
    // Entries that are neither lines nor arcs add no step.
    if (IsBoundary(e)) Piece(w, at, e, dir, (dir > 0 ? EntryEnd(e) : EntryStart(e)).xy());
  }
  Piece(w, at, entry(to.entry), dir, to.at);
  return w;
}

bool OnChain(const RegionList& r, const RegionPlace& p) {
  // A place on no chain, such as a thread point with entry -1 and chain 0, fails this.
  return p.entry >= 0 && p.chain >= 1 && p.chain <= r.chains() && static_cast<size_t>(p.entry) < r.entries.size() &&
         IsBoundary(r.entries[static_cast<size_t>(p.entry)]);
}

std::optional<Point2> StraightOutside(const RegionList& r, Point2 a, Point2 b) {
  std::vector<Point2> marks{a};
  for (const Hit& h : Crossings(r, a, b)) marks.push_back(h.place.at);
  marks.push_back(b);
  // The crossings split the move into pieces that each lie wholly inside or outside, so each
  // piece's midpoint decides for it.
  for (size_t i = 0; i + 1 < marks.size(); ++i) {
    const Point2 mid = Between(marks[i], marks[i + 1]);
    if (!InsideRegion(r, mid)) return mid;
  }
  return std::nullopt;
}

std::optional<Point2> ArcOutside(const RegionList& r, const FillMove& m) {
  const double a0 = Degrees(m.centre, m.from.xy()), a1 = Degrees(m.centre, m.to.xy());
  double sweep = Wrap360(m.radius >= 0 ? a1 - a0 : a0 - a1);
  if (sweep == 0.0) sweep = 360.0;  // exact: ends that meet go all the way round
  // Example: a 90-degree arc gives n = 6 and checks five points 15 degrees apart; a 30-degree arc
  // gives n = 4. The move's ends are not sampled.
  const int n = std::max(kArcSamplesAtLeast, static_cast<int>(sweep / kArcSampleDegrees));
  const double sense = m.radius >= 0 ? 1.0 : -1.0;
  for (int k = 1; k < n; ++k) {
    const Point2 p = ArcPoint(m.centre, m.radius, a0 + sense * sweep * k / n);
    if (!InsideRegion(r, p)) return p;
  }
  return std::nullopt;
}

}  // namespace

bool InsideRegion(const RegionList& region, Point2 p) {
  // A point on the boundary counts as inside, so moves along a chain or ending on it pass.
  if (OnBoundary(region, p)) return true;
  int around = 0;
  for (int k = 1; k <= region.chains(); ++k) around += InsideChain(region, k, p);
  // An inside point is enclosed by the outer chain once; an island round it makes the count two,
  // even, so the point is outside.
  return around % 2 == 1;
}

Route WalkAlongChain(const RegionList& region, const RegionPlace& from, const RegionPlace& to) {
  Walk ahead = WalkOneWay(region, from, to, 1), back = WalkOneWay(region, from, to, -1);
  // On equal lengths the forward walk is taken.
  return ahead.length <= back.length ? std::move(ahead.steps) : std::move(back.steps);
}

std::optional<Route> RouteInside(const RegionList& region, const RegionPlace& from, const RegionPlace& to) {
  std::vector<RegionPlace> marks{from};
  for (const Hit& h : Crossings(region, from.at, to.at)) marks.push_back(h.place);
  marks.push_back(to);
  Route route;
  for (size_t i = 0; i + 1 < marks.size(); ++i) {
    const RegionPlace& a = marks[i];
    const RegionPlace& b = marks[i + 1];
    // Pieces no longer than the slack add nothing.
    if (Dist(a.at, b.at) <= kRegionBoundarySlack) continue;
    if (InsideRegion(region, Between(a.at, b.at))) {
      route.push_back({false, b.at, {}, 0});
      continue;
    }
    // Outside between two crossings: round the one chain both lie on. Two
    // chains there would mean parts of the region that do not meet.
    if (!OnChain(region, a) || !OnChain(region, b) || a.chain != b.chain) return std::nullopt;
    // The shorter of the two ways round the chain from a to b.
    const Route walk = WalkAlongChain(region, a, b);
    route.insert(route.end(), walk.begin(), walk.end());
  }
  return route;
}

std::optional<Point2> FindMoveOutside(const RegionList& region, const std::vector<FillMove>& moves) {
  // The position follows each move's end, so a Start sets it where the wire is threaded, and each
  // Feed and Arc is checked from there.
  Point2 at;
  for (const FillMove& m : moves) {
    std::optional<Point2> out;
    switch (m.kind) {
      case FillMoveKind::Start: break;
      case FillMoveKind::Feed: out = StraightOutside(region, at, m.to.xy()); break;
      case FillMoveKind::Rapid: out = StraightOutside(region, m.from.xy(), m.to.xy()); break;
      case FillMoveKind::Arc: out = ArcOutside(region, m); break;
    }
    if (out) return out;
    at = m.to.xy();
  }
  return std::nullopt;
}

}  // namespace zk
