#include "geom/path_distance.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/support.h"

namespace zk {

using path_distance_detail::Curve;

namespace {

// Drawing coordinates never come near overflow: a plain root, not hypot.
double Dist(Point2 a, Point2 b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y)); }
Point2 Sub(Point2 a, Point2 b) { return {a.x - b.x, a.y - b.y}; }
double Cross(Point2 a, Point2 b) { return a.x * b.y - a.y * b.x; }

double PointLineDistance(Point2 p, Point2 a, Point2 b) {
  const Point2 ab = Sub(b, a);
  const double len2 = ab.x * ab.x + ab.y * ab.y;
  if (len2 == 0) return Dist(p, a);  // exact: a zero-length move is a point
  const double t = std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2, 0.0, 1.0);
  return Dist(p, {a.x + t * ab.x, a.y + t * ab.y});
}

Curve Prepare(const PathEntry& e) {
  Curve k;
  if (e.kind != PathKind::Arc) {
    k.a = e.from.xy();
    k.b = e.to.xy();
    return k;
  }
  k.arc = true;
  k.c = e.centre;
  k.r = std::fabs(e.radius);
  const double sweep = ArcSweep(e);
  k.full = sweep >= 360.0;
  k.wide = sweep > 180.0;
  k.a = ArcPoint(e.centre, e.radius, e.a1);
  k.b = ArcPoint(e.centre, e.radius, e.a2);
  const Point2 u = Sub(k.a, k.c), v = Sub(k.b, k.c);
  // A clockwise arc from a to b covers what a counter-clockwise one from b to a does.
  k.ccwFrom = e.radius > 0 ? u : v;
  k.ccwTo = e.radius > 0 ? v : u;
  return k;
}

// Whether the direction of p from the arc's centre lies within its sweep,
// ends included.
bool WithinSweep(const Curve& k, Point2 p) {
  if (k.full) return true;
  const Point2 d = Sub(p, k.c);
  if (!k.wide) return Cross(k.ccwFrom, d) >= 0 && Cross(d, k.ccwTo) >= 0;
  // More than half a turn: everything but the gap from its end round to its start.
  return !(Cross(k.ccwTo, d) > 0 && Cross(d, k.ccwFrom) > 0);
}

Point2 OnCircle(const Curve& k, Point2 dir) {
  const double n = std::sqrt(dir.x * dir.x + dir.y * dir.y);
  return {k.c.x + k.r * dir.x / n, k.c.y + k.r * dir.y / n};
}

double PointCurveDistance(Point2 p, const Curve& k) {
  if (!k.arc) return PointLineDistance(p, k.a, k.b);
  if ((p.x != k.c.x || p.y != k.c.y) && WithinSweep(k, p)) return std::fabs(Dist(p, k.c) - k.r);
  return std::min(Dist(p, k.a), Dist(p, k.b));
}

// Points where two curves meet, tested against both.
bool LinesMeet(Point2 a, Point2 b, Point2 c, Point2 d) {
  const double d1 = Cross(Sub(b, a), Sub(c, a)), d2 = Cross(Sub(b, a), Sub(d, a));
  const double d3 = Cross(Sub(d, c), Sub(a, c)), d4 = Cross(Sub(d, c), Sub(b, c));
  return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0;
}

bool LineMeetsArc(Point2 a, Point2 b, const Curve& arc) {
  const Point2 d = Sub(b, a), f = Sub(a, arc.c);
  const double A = d.x * d.x + d.y * d.y, B = 2 * (f.x * d.x + f.y * d.y);
  const double C = f.x * f.x + f.y * f.y - arc.r * arc.r;
  const double disc = B * B - 4 * A * C;
  if (A == 0 || disc < 0) return false;  // exact: a point move, or no crossing
  const double s = std::sqrt(disc);
  for (const double t : {(-B - s) / (2 * A), (-B + s) / (2 * A)})
    if (t >= 0 && t <= 1 && WithinSweep(arc, {a.x + t * d.x, a.y + t * d.y})) return true;
  return false;
}

bool ArcsMeet(const Curve& p, const Curve& q) {
  const double r1 = p.r, r2 = q.r, d = Dist(p.c, q.c);
  if (d == 0 || d > r1 + r2 || d < std::fabs(r1 - r2)) return false;  // exact: concentric circles meet nowhere or everywhere; endpoints decide
  const double a = (r1 * r1 - r2 * r2 + d * d) / (2 * d), h = std::sqrt(std::max(0.0, r1 * r1 - a * a));
  const Point2 u{(q.c.x - p.c.x) / d, (q.c.y - p.c.y) / d};
  const Point2 m{p.c.x + a * u.x, p.c.y + a * u.y};
  for (const double s : {1.0, -1.0}) {
    const Point2 x{m.x - s * h * u.y, m.y + s * h * u.x};
    if (WithinSweep(p, x) && WithinSweep(q, x)) return true;
  }
  return false;
}

double LineArcDistance(Point2 a, Point2 b, const Curve& arc) {
  if (LineMeetsArc(a, b, arc)) return 0;
  double best = std::min(PointCurveDistance(a, arc), PointCurveDistance(b, arc));
  for (const Point2 end : {arc.a, arc.b}) best = std::min(best, PointLineDistance(end, a, b));
  // The arc's points square to the line, towards it and away.
  const Point2 n{-(b.y - a.y), b.x - a.x};
  if (n.x != 0 || n.y != 0) {
    for (const double s : {1.0, -1.0}) {
      const Point2 p = OnCircle(arc, {s * n.x, s * n.y});
      if (WithinSweep(arc, p)) best = std::min(best, PointLineDistance(p, a, b));
    }
  }
  return best;
}

double ArcArcDistance(const Curve& p, const Curve& q) {
  if (ArcsMeet(p, q)) return 0;
  double best = std::numeric_limits<double>::infinity();
  for (const Point2 e : {p.a, p.b}) best = std::min(best, PointCurveDistance(e, q));
  for (const Point2 e : {q.a, q.b}) best = std::min(best, PointCurveDistance(e, p));
  const Point2 u = Sub(q.c, p.c);
  if (u.x != 0 || u.y != 0) {  // exact: concentric arcs are settled by their ends
    for (const double s : {1.0, -1.0}) {
      const Point2 onP = OnCircle(p, {s * u.x, s * u.y}), onQ = OnCircle(q, {s * u.x, s * u.y});
      if (WithinSweep(p, onP)) best = std::min(best, PointCurveDistance(onP, q));
      if (WithinSweep(q, onQ)) best = std::min(best, PointCurveDistance(onQ, p));
    }
  }
  return best;
}

double CurveDistance(const Curve& a, const Curve& b) {
  if (!a.arc && !b.arc) {
    if (LinesMeet(a.a, a.b, b.a, b.b)) return 0;
    return std::min({PointLineDistance(a.a, b.a, b.b), PointLineDistance(a.b, b.a, b.b), PointLineDistance(b.a, a.a, a.b),
                     PointLineDistance(b.b, a.a, a.b)});
  }
  if (!a.arc) return LineArcDistance(a.a, a.b, b);
  if (!b.arc) return LineArcDistance(b.a, b.b, a);
  return ArcArcDistance(a, b);
}

// Whether two curves, one of them an arc, certainly lie `limit` or more
// apart, judged by the arc's whole circle: cheaper than measuring them, and
// most curves around a move that keeps its distance are that far. The slack
// keeps rounding from ever deciding it.
double Magnitude(Point2 p) { return std::max(std::fabs(p.x), std::fabs(p.y)); }

bool CirclesApart(const Curve& a, const Curve& b, double limit) {
  double gap = 0, size = 0;
  if (a.arc && b.arc) {
    const double dc = Dist(a.c, b.c);
    gap = std::max(dc - a.r - b.r, std::fabs(a.r - b.r) - dc);
    size = std::max({Magnitude(a.c), Magnitude(b.c), a.r, b.r});
  } else if (a.arc || b.arc) {
    const Curve& arc = a.arc ? a : b;
    const Curve& line = a.arc ? b : a;
    const double near = PointLineDistance(arc.c, line.a, line.b);
    const double far = std::max(Dist(arc.c, line.a), Dist(arc.c, line.b));
    gap = std::max(near - arc.r, arc.r - far);
    size = std::max({Magnitude(arc.c), Magnitude(line.a), Magnitude(line.b), arc.r});
  } else {
    return false;  // two lines are measured at once
  }
  return gap >= limit + 1e-12 * (1 + size);
}

}  // namespace

double PointEntryDistance(Point2 p, const PathEntry& e) {
  if (e.kind != PathKind::Line && e.kind != PathKind::Arc) return Dist(p, e.to.xy());
  return PointCurveDistance(p, Prepare(e));
}

double EntryDistance(const PathEntry& a, const PathEntry& b) { return CurveDistance(Prepare(a), Prepare(b)); }

CurveGrid::CurveGrid(double reach) : reach_(reach) {}

CurveGrid::Box CurveGrid::BoxOf(const PathEntry& e) {
  if (e.kind == PathKind::Arc) {
    const double r = std::fabs(e.radius);  // the whole circle: cheap and never too small
    return {e.centre.x - r, e.centre.y - r, e.centre.x + r, e.centre.y + r};
  }
  return {std::min(e.from.x, e.to.x), std::min(e.from.y, e.to.y), std::max(e.from.x, e.to.x), std::max(e.from.y, e.to.y)};
}

// A curve's own box, for an arc its ends and the quarter points of its
// circle within its sweep, judged as the measuring judges them; a hair wider
// so rounding never puts a point the measuring finds outside it. Far
// tighter than the whole circle for the small arcs of a fine contour or a
// rolled corner.
CurveGrid::Box CurveGrid::TightBoxOf(const Curve& k) {
  Box b{std::min(k.a.x, k.b.x), std::min(k.a.y, k.b.y), std::max(k.a.x, k.b.x), std::max(k.a.y, k.b.y)};
  if (!k.arc) {
    const double pad = 1e-12 * (1 + std::max(Magnitude(k.a), Magnitude(k.b)));
    return {b.x0 - pad, b.y0 - pad, b.x1 + pad, b.y1 + pad};
  }
  if (WithinSweep(k, {k.c.x + k.r, k.c.y})) b.x1 = std::max(b.x1, k.c.x + k.r);
  if (WithinSweep(k, {k.c.x - k.r, k.c.y})) b.x0 = std::min(b.x0, k.c.x - k.r);
  if (WithinSweep(k, {k.c.x, k.c.y + k.r})) b.y1 = std::max(b.y1, k.c.y + k.r);
  if (WithinSweep(k, {k.c.x, k.c.y - k.r})) b.y0 = std::min(b.y0, k.c.y - k.r);
  const double pad = 1e-12 * (1 + std::max({Magnitude(k.c), k.r}));
  return {b.x0 - pad, b.y0 - pad, b.x1 + pad, b.y1 + pad};
}

double CurveGrid::Gap2(const Box& a, const Box& b) {
  const double gx = std::max({0.0, a.x0 - b.x1, b.x0 - a.x1}), gy = std::max({0.0, a.y0 - b.y1, b.y0 - a.y1});
  return gx * gx + gy * gy;
}

void CurveGrid::add(const PathList& path, int owner) {
  for (const PathEntry& e : path.entries) {
    if (!IsLineOrArc(e)) continue;
    prepared_.push_back(Prepare(e));
    owners_.push_back(owner);
    const Box b = BoxOf(e);
    boxes_.push_back(b);
    tightBoxes_.push_back(TightBoxOf(prepared_.back()));
    extentSum_ += std::max(b.x1 - b.x0, b.y1 - b.y0);
  }
  built_ = false;
}

// The cells are as large as the average curve (at least the reach), so a
// curve falls in a few cells and a move looks at a few.
void CurveGrid::rebuild() const {
  const size_t n = prepared_.size();
  cell_ = std::max({n == 0 ? 1.0 : extentSum_ / static_cast<double>(n), reach_, 1e-6});
  if (!std::isfinite(cell_)) cell_ = 1;
  // A curve spanning far more cells than there are curves would cost more
  // to file than to measure against every move.
  const int64_t largeCells = std::max<int64_t>(4096, 16 * static_cast<int64_t>(n));
  struct Span {
    int64_t x0, x1, y0, y1;
  };
  std::vector<Span> spans(n);
  large_.clear();
  size_t filed = 0;
  for (size_t i = 0; i < n; ++i) {
    const Box& b = boxes_[i];
    Span& s = spans[i];
    s = {cellOf(b.x0), cellOf(b.x1), cellOf(b.y0), cellOf(b.y1)};
    const int64_t w = s.x1 - s.x0 + 1, h = s.y1 - s.y0 + 1;
    if (w > largeCells / h) {
      large_.push_back(static_cast<uint32_t>(i));
      s.x1 = s.x0 - 1;  // files nowhere
      continue;
    }
    filed += static_cast<size_t>(w * h);
  }
  size_t capacity = 16;
  while (capacity < filed * 2) capacity *= 2;
  places_.assign(capacity, Place{kEmptyKey, 0});
  mask_ = capacity - 1;
  keys_.clear();
  begin_.clear();
  // First the cells and how many curves each holds, then the curves into
  // them in the order they were added.
  for (const Span& s : spans)
    for (int64_t x = s.x0; x <= s.x1; ++x)
      for (int64_t y = s.y0; y <= s.y1; ++y) {
        Place& p = places_[placeOf(keyOf(x, y))];
        if (p.key == kEmptyKey) {
          p = {keyOf(x, y), static_cast<uint32_t>(keys_.size())};
          keys_.push_back(p.key);
          begin_.push_back(0);
        }
        ++begin_[p.slot];
      }
  uint32_t at = 0;
  for (uint32_t& b : begin_) at += std::exchange(b, at);
  begin_.push_back(at);
  members_.assign(filed, 0);
  std::vector<uint32_t> next(begin_.begin(), begin_.end() - 1);
  for (size_t i = 0; i < n; ++i) {
    const Span& s = spans[i];
    for (int64_t x = s.x0; x <= s.x1; ++x)
      for (int64_t y = s.y0; y <= s.y1; ++y) members_[next[places_[placeOf(keyOf(x, y))].slot]++] = static_cast<uint32_t>(i);
  }
  seen_.assign(n, 0);
  stamp_ = 0;
  built_ = true;
}

// Where the key is, or the free place where it would go. The cells of one
// column follow each other in the table, so the few a move looks at share
// cache lines rather than each costing a miss.
size_t CurveGrid::placeOf(int64_t key) const {
  const uint64_t column = static_cast<uint64_t>(key) >> 32, row = static_cast<uint32_t>(key);
  const uint64_t h = column * 0x9e3779b97f4a7c15ull + row;
  for (size_t i = static_cast<size_t>(h) & mask_;; i = (i + 1) & mask_)
    if (places_[i].key == key || places_[i].key == kEmptyKey) return i;
}

uint32_t CurveGrid::slotOf(int64_t x, int64_t y) const {
  if (places_.empty()) return kNoSlot;
  const Place& p = places_[placeOf(keyOf(x, y))];
  return p.key == kEmptyKey ? kNoSlot : p.slot;
}

CurveGrid::Nearest CurveGrid::nearest(const PathEntry& move) const { return nearestWithin(move, reach_); }

void CurveGrid::nextStamp() const {
  if (++stamp_ == 0) {  // the stamps wrapped: forget them all
    std::fill(seen_.begin(), seen_.end(), 0);
    stamp_ = 1;
  }
}

// Every curve whose own box comes within the limit of the move's own box is
// measured; no order is needed for the nearest distance. Of two curves of
// different owners equally near, which one is named depends on the order
// they are measured in: that rare case is settled as it always was.
CurveGrid::Nearest CurveGrid::nearestWithin(const PathEntry& move, double limit) const {
  if (!built_) rebuild();
  limit = std::min(limit, reach_);
  const Curve k = Prepare(move);
  const Box tight = TightBoxOf(k);
  const double limit2 = limit * limit;
  Nearest best;
  bool tie = false;
  nextStamp();
  const auto measure = [&](uint32_t i) {
    if (seen_[i] == stamp_) return;
    seen_[i] = stamp_;
    if (Gap2(tightBoxes_[i], tight) >= limit2 || CirclesApart(k, prepared_[i], limit)) return;
    const double d = CurveDistance(k, prepared_[i]);
    if (d < best.distance) {
      best = {d, owners_[i]};
      tie = false;
    } else if (d == best.distance && owners_[i] != best.owner) {
      tie = true;
    }
  };
  forCells({tight.x0 - limit, tight.y0 - limit, tight.x1 + limit, tight.y1 + limit}, [&](uint32_t slot) {
    for (uint32_t j = begin_[slot]; j < begin_[slot + 1]; ++j) measure(members_[j]);
  });
  for (const uint32_t i : large_) measure(i);
  if (tie && best.distance < limit) return nearestInOrder(move, k, limit);
  return best;
}

// Nearest first by the gap between the boxes, an arc's box its whole circle;
// the first of equally near curves is the one named.
CurveGrid::Nearest CurveGrid::nearestInOrder(const PathEntry& move, const Curve& k, double limit) const {
  nextStamp();
  const Box m = BoxOf(move), tight = TightBoxOf(k);
  const Box b{m.x0 - limit, m.y0 - limit, m.x1 + limit, m.y1 + limit};
  const double limit2 = limit * limit;
  // The gap between the boxes is a floor under the true distance: measured
  // nearest first, a curve whose floor is beyond the best found is skipped.
  candidates_.clear();
  const auto consider = [&](uint32_t i) {
    if (seen_[i] == stamp_) return;
    seen_[i] = stamp_;
    const double floor2 = Gap2(boxes_[i], m);
    if (floor2 < limit2) candidates_.push_back({floor2, i});
  };
  forCells(b, [&](uint32_t slot) {
    for (uint32_t j = begin_[slot]; j < begin_[slot + 1]; ++j) consider(members_[j]);
  });
  for (const uint32_t i : large_) consider(i);
  std::sort(candidates_.begin(), candidates_.end(),
            [](const Candidate& a, const Candidate& b) { return a.floor2 < b.floor2; });
  Nearest best;
  for (const Candidate& c : candidates_) {
    if (c.floor2 >= best.distance * best.distance) break;
    if (Gap2(tightBoxes_[c.index], tight) >= limit2 || CirclesApart(k, prepared_[c.index], limit)) continue;
    const double d = CurveDistance(k, prepared_[c.index]);
    if (d < best.distance) best = {d, owners_[c.index]};
  }
  return best;
}

template <typename F>
void CurveGrid::forCells(const Box& b, F f) const {
  const int64_t x0 = cellOf(b.x0), x1 = cellOf(b.x1), y0 = cellOf(b.y0), y1 = cellOf(b.y1);
  // A move far larger than the cells (a rapid across the table) is rare:
  // walk the cells that hold anything instead of every cell it covers.
  if ((x1 - x0 + 1) * (y1 - y0 + 1) > static_cast<int64_t>(keys_.size()) * 4 + 64) {
    for (size_t s = 0; s < keys_.size(); ++s) {
      const int64_t cx = keys_[s] >> 32, cy = static_cast<int32_t>(keys_[s] & 0xffffffff);
      if (cx >= x0 && cx <= x1 && cy >= y0 && cy <= y1) f(static_cast<uint32_t>(s));
    }
    return;
  }
  for (int64_t x = x0; x <= x1; ++x)
    for (int64_t y = y0; y <= y1; ++y)
      if (const uint32_t slot = slotOf(x, y); slot != kNoSlot) f(slot);
}

int64_t CurveGrid::cellOf(double v) const {
  if (std::isnan(v)) return 0;  // a move read from a damaged file
  return static_cast<int64_t>(std::clamp(std::floor(v / cell_), -1e9, 1e9));
}

int64_t CurveGrid::keyOf(int64_t x, int64_t y) { return (x << 32) | static_cast<uint32_t>(static_cast<int32_t>(y)); }

}  // namespace zk
