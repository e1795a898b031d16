#include "geom/path_distance.h"

#include <algorithm>
#include <cmath>

#include "base/support.h"

namespace zk {

namespace {

// Drawing coordinates never come near overflow: a plain root, not hypot.
double Dist(Point2 a, Point2 b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y)); }
Point2 Sub(Point2 a, Point2 b) { return {a.x - b.x, a.y - b.y}; }
double Cross(Point2 a, Point2 b) { return a.x * b.y - a.y * b.x; }

bool IsCurve(const PathEntry& e) { return e.kind == PathKind::Line || e.kind == PathKind::Arc; }

// Whether the direction of p from the arc's centre lies within its sweep.
bool WithinSweep(const PathEntry& arc, Point2 p) {
  const double t = QZRADTODEG(QZANG(p.x - arc.centre.x, p.y - arc.centre.y));
  const double from = arc.radius > 0 ? t - arc.a1 : arc.a1 - t;
  double off = std::fmod(from, 360.0);
  if (off < 0) off += 360.0;
  const double sweep = ArcSweep(arc);
  return off <= sweep || off >= 360.0 - 1e-12 || sweep >= 360.0;
}

double PointLineDistance(Point2 p, Point2 a, Point2 b) {
  const Point2 ab = Sub(b, a);
  const double len2 = ab.x * ab.x + ab.y * ab.y;
  if (len2 == 0) return Dist(p, a);  // exact: a zero-length move is a point
  const double t = std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2, 0.0, 1.0);
  return Dist(p, {a.x + t * ab.x, a.y + t * ab.y});
}

Point2 OnCircle(const PathEntry& arc, Point2 dir) {
  const double n = std::sqrt(dir.x * dir.x + dir.y * dir.y), r = std::fabs(arc.radius);
  return {arc.centre.x + r * dir.x / n, arc.centre.y + r * dir.y / n};
}

// Points where two curves meet, tested against both.
bool LinesMeet(Point2 a, Point2 b, Point2 c, Point2 d) {
  const double d1 = Cross(Sub(b, a), Sub(c, a)), d2 = Cross(Sub(b, a), Sub(d, a));
  const double d3 = Cross(Sub(d, c), Sub(a, c)), d4 = Cross(Sub(d, c), Sub(b, c));
  return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0;
}

bool LineMeetsArc(Point2 a, Point2 b, const PathEntry& arc) {
  const Point2 d = Sub(b, a), f = Sub(a, arc.centre);
  const double A = d.x * d.x + d.y * d.y, B = 2 * (f.x * d.x + f.y * d.y);
  const double C = f.x * f.x + f.y * f.y - arc.radius * arc.radius;
  const double disc = B * B - 4 * A * C;
  if (A == 0 || disc < 0) return false;  // exact: a point move, or no crossing
  const double s = std::sqrt(disc);
  for (const double t : {(-B - s) / (2 * A), (-B + s) / (2 * A)})
    if (t >= 0 && t <= 1 && WithinSweep(arc, {a.x + t * d.x, a.y + t * d.y})) return true;
  return false;
}

bool ArcsMeet(const PathEntry& p, const PathEntry& q) {
  const double r1 = std::fabs(p.radius), r2 = std::fabs(q.radius), d = Dist(p.centre, q.centre);
  if (d == 0 || d > r1 + r2 || d < std::fabs(r1 - r2)) return false;  // exact: concentric circles meet nowhere or everywhere; endpoints decide
  const double a = (r1 * r1 - r2 * r2 + d * d) / (2 * d), h = std::sqrt(std::max(0.0, r1 * r1 - a * a));
  const Point2 u{(q.centre.x - p.centre.x) / d, (q.centre.y - p.centre.y) / d};
  const Point2 m{p.centre.x + a * u.x, p.centre.y + a * u.y};
  for (const double s : {1.0, -1.0}) {
    const Point2 x{m.x - s * h * u.y, m.y + s * h * u.x};
    if (WithinSweep(p, x) && WithinSweep(q, x)) return true;
  }
  return false;
}

double LineArcDistance(Point2 a, Point2 b, const PathEntry& arc) {
  if (LineMeetsArc(a, b, arc)) return 0;
  double best = std::min(PointEntryDistance(a, arc), PointEntryDistance(b, arc));
  for (const Point2 end : {EntryStart(arc).xy(), EntryEnd(arc).xy()}) best = std::min(best, PointLineDistance(end, a, b));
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

double ArcArcDistance(const PathEntry& p, const PathEntry& q) {
  if (ArcsMeet(p, q)) return 0;
  double best = std::numeric_limits<double>::infinity();
  for (const Point2 e : {EntryStart(p).xy(), EntryEnd(p).xy()}) best = std::min(best, PointEntryDistance(e, q));
  for (const Point2 e : {EntryStart(q).xy(), EntryEnd(q).xy()}) best = std::min(best, PointEntryDistance(e, p));
  const Point2 u = Sub(q.centre, p.centre);
  if (u.x != 0 || u.y != 0) {  // exact: concentric arcs are settled by their ends
    for (const double s : {1.0, -1.0}) {
      const Point2 onP = OnCircle(p, {s * u.x, s * u.y}), onQ = OnCircle(q, {s * u.x, s * u.y});
      if (WithinSweep(p, onP)) best = std::min(best, PointEntryDistance(onP, q));
      if (WithinSweep(q, onQ)) best = std::min(best, PointEntryDistance(onQ, p));
    }
  }
  return best;
}


}  // namespace

double PointEntryDistance(Point2 p, const PathEntry& e) {
  if (e.kind == PathKind::Line) return PointLineDistance(p, e.from.xy(), e.to.xy());
  if (e.kind != PathKind::Arc) return Dist(p, e.to.xy());
  if (WithinSweep(e, p) && (p.x != e.centre.x || p.y != e.centre.y)) return std::fabs(Dist(p, e.centre) - std::fabs(e.radius));
  return std::min(Dist(p, EntryStart(e).xy()), Dist(p, EntryEnd(e).xy()));
}

double EntryDistance(const PathEntry& a, const PathEntry& b) {
  if (a.kind == PathKind::Line && b.kind == PathKind::Line) {
    const Point2 p = a.from.xy(), q = a.to.xy(), r = b.from.xy(), s = b.to.xy();
    if (LinesMeet(p, q, r, s)) return 0;
    return std::min({PointLineDistance(p, r, s), PointLineDistance(q, r, s), PointLineDistance(r, p, q),
                     PointLineDistance(s, p, q)});
  }
  if (a.kind == PathKind::Line) return LineArcDistance(a.from.xy(), a.to.xy(), b);
  if (b.kind == PathKind::Line) return LineArcDistance(b.from.xy(), b.to.xy(), a);
  return ArcArcDistance(a, b);
}

CurveGrid::CurveGrid(double reach) : reach_(reach) {}

CurveGrid::Box CurveGrid::BoxOf(const PathEntry& e) {
  if (e.kind == PathKind::Arc) {
    const double r = std::fabs(e.radius);  // the whole circle: cheap and never too small
    return {e.centre.x - r, e.centre.y - r, e.centre.x + r, e.centre.y + r};
  }
  return {std::min(e.from.x, e.to.x), std::min(e.from.y, e.to.y), std::max(e.from.x, e.to.x), std::max(e.from.y, e.to.y)};
}

void CurveGrid::add(const PathList& path, int owner) {
  for (const PathEntry& e : path.entries) {
    if (!IsCurve(e)) continue;
    curves_.push_back(e);
    owners_.push_back(owner);
    const Box b = BoxOf(e);
    extentSum_ += std::max(b.x1 - b.x0, b.y1 - b.y0);
  }
  built_ = false;
}

// The cells are as large as the average curve (at least the reach), so a
// curve falls in a few cells and a move looks at a few.
void CurveGrid::rebuild() const {
  cell_ = std::max({curves_.empty() ? 1.0 : extentSum_ / static_cast<double>(curves_.size()), reach_, 1e-6});
  if (!std::isfinite(cell_)) cell_ = 1;
  cells_.clear();
  boxes_.resize(curves_.size());
  for (size_t i = 0; i < curves_.size(); ++i) boxes_[i] = BoxOf(curves_[i]);
  for (size_t i = 0; i < curves_.size(); ++i) index(i);
  built_ = true;
}

void CurveGrid::index(size_t i) const {
  forCells(boxes_[i], [&](int64_t key) { cells_[key].push_back(i); });
}

CurveGrid::Nearest CurveGrid::nearest(const PathEntry& move) const { return nearestWithin(move, reach_); }

CurveGrid::Nearest CurveGrid::nearestWithin(const PathEntry& move, double limit) const {
  if (!built_) rebuild();
  limit = std::min(limit, reach_);
  ++stamp_;
  seen_.resize(curves_.size(), 0);
  const Box m = BoxOf(move);
  const Box b{m.x0 - limit, m.y0 - limit, m.x1 + limit, m.y1 + limit};
  const double limit2 = limit * limit;
  // The gap between the boxes is a floor under the true distance: measured
  // nearest first, a curve whose floor is beyond the best found is skipped.
  candidates_.clear();
  forCells(b, [&](int64_t key) {
    const auto it = cells_.find(key);
    if (it == cells_.end()) return;
    for (size_t i : it->second) {
      if (seen_[i] == stamp_) continue;
      seen_[i] = stamp_;
      const Box& c = boxes_[i];
      const double gx = std::max({0.0, c.x0 - m.x1, m.x0 - c.x1}), gy = std::max({0.0, c.y0 - m.y1, m.y0 - c.y1});
      const double floor2 = gx * gx + gy * gy;
      if (floor2 < limit2) candidates_.push_back({floor2, i});
    }
  });
  std::sort(candidates_.begin(), candidates_.end(),
            [](const Candidate& a, const Candidate& b) { return a.floor2 < b.floor2; });
  Nearest best;
  for (const Candidate& c : candidates_) {
    if (c.floor2 >= best.distance * best.distance) break;
    const double d = EntryDistance(move, curves_[c.index]);
    if (d < best.distance) best = {d, owners_[c.index]};
  }
  return best;
}

template <typename F>
void CurveGrid::forCells(const Box& b, F f) const {
  const int64_t x0 = cellOf(b.x0), x1 = cellOf(b.x1), y0 = cellOf(b.y0), y1 = cellOf(b.y1);
  // A move far larger than the cells (a rapid across the table) is rare:
  // walk the cells that hold anything instead of every cell it covers.
  if ((x1 - x0 + 1) * (y1 - y0 + 1) > static_cast<int64_t>(cells_.size()) * 4 + 64) {
    for (const auto& [key, list] : cells_) {
      const int64_t cx = key >> 32, cy = static_cast<int32_t>(key & 0xffffffff);
      if (cx >= x0 && cx <= x1 && cy >= y0 && cy <= y1) f(key);
    }
    return;
  }
  for (int64_t x = x0; x <= x1; ++x)
    for (int64_t y = y0; y <= y1; ++y) f(keyOf(x, y));
}

int64_t CurveGrid::cellOf(double v) const {
  if (std::isnan(v)) return 0;  // a move read from a damaged file
  return static_cast<int64_t>(std::clamp(std::floor(v / cell_), -1e9, 1e9));
}

int64_t CurveGrid::keyOf(int64_t x, int64_t y) { return (x << 32) | static_cast<uint32_t>(static_cast<int32_t>(y)); }

}  // namespace zk
