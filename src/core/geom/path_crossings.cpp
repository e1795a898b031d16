#include "geom/path_crossings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "base/support.h"

namespace zk {

namespace {

// How far outside an element a crossing may lie and still count: rounding only.
constexpr double kOnElement = 1e-9;

struct Box {
  double x0, y0, x1, y1;
};

// A line, or an arc described counter-clockwise from `start` through `sweep` degrees.
struct Piece {
  bool arc = false;
  Point2 a, b;
  Point2 c;
  double r = 0;
  double start = 0;
  double sweep = 0;
  Box box{};
};

double Wrap360(double a) {
  a = std::fmod(a, 360.0);
  return a < 0 ? a + 360.0 : a;
}

double Dist(Point2 a, Point2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

bool OnArc(const Piece& p, Point2 q) {
  const double tol = QZRADTODEG(kOnElement / std::max(p.r, kOnElement));
  const double rel = Wrap360(QZRADTODEG(std::atan2(q.y - p.c.y, q.x - p.c.x)) - p.start);
  return rel <= p.sweep + tol || rel >= 360.0 - tol;
}

// Whether the arc's quarter point `quarter` (0 to 3: 0, 90, 180, 270
// degrees) at `q` lies on it, as OnArc says. The point's direction differs
// from the quarter by rounding only, so OnArc's angle is needed only when
// the quarter lies that close to an end of the arc or of the tolerance.
bool QuarterOnArc(const Piece& p, int quarter, Point2 q) {
  const double tol = QZRADTODEG(kOnElement / std::max(p.r, kOnElement));
  const double slack = 1e-9 + QZRADTODEG(1e-14 * (std::fabs(p.c.x) + std::fabs(p.c.y) + p.r) / p.r);
  const double rel = Wrap360(90.0 * quarter - p.start);
  if (std::isfinite(slack) && rel >= slack && rel <= 360.0 - slack) {
    if (rel + slack <= p.sweep + tol) return true;
    if (rel - slack > p.sweep + tol && rel + slack < 360.0 - tol) return false;
  }
  return OnArc(p, q);
}

// The quarter directions as ArcPoint turns them, worked out once.
struct Quarters {
  Point2 dir[4];
  Quarters() {
    for (int k = 0; k < 4; ++k) {
      const double a = QZDEGTORAD(90.0 * k);
      dir[k] = {std::cos(a), std::sin(a)};
    }
  }
};

Piece MakePiece(const PathEntry& e) {
  Piece p;
  if (e.kind == PathKind::Arc) {
    p.arc = true;
    p.c = e.centre;
    p.r = std::fabs(e.radius);
    p.sweep = ArcSweep(e);
    p.start = Wrap360(e.radius >= 0 ? e.a1 : e.a2);
    p.a = EntryStart(e).xy();
    p.b = EntryEnd(e).xy();
    p.box = {std::min(p.a.x, p.b.x), std::min(p.a.y, p.b.y), std::max(p.a.x, p.b.x), std::max(p.a.y, p.b.y)};
    static const Quarters quarters;
    for (int k = 0; k < 4; ++k) {
      const Point2 q{p.c.x + p.r * quarters.dir[k].x, p.c.y + p.r * quarters.dir[k].y};  // ArcPoint(p.c, p.r, 90k)
      if (!QuarterOnArc(p, k, q)) continue;
      p.box = {std::min(p.box.x0, q.x), std::min(p.box.y0, q.y), std::max(p.box.x1, q.x), std::max(p.box.y1, q.y)};
    }
  } else {
    p.a = e.from.xy();
    p.b = e.to.xy();
    p.box = {std::min(p.a.x, p.b.x), std::min(p.a.y, p.b.y), std::max(p.a.x, p.b.x), std::max(p.a.y, p.b.y)};
  }
  p.box.x0 -= kOnElement;
  p.box.y0 -= kOnElement;
  p.box.x1 += kOnElement;
  p.box.y1 += kOnElement;
  return p;
}

double Cross(Point2 u, Point2 v) { return u.x * v.y - u.y * v.x; }
Point2 Sub(Point2 u, Point2 v) { return {u.x - v.x, u.y - v.y}; }

void LineLine(const Piece& p, const Piece& q, std::vector<Point2>& out) {
  const Point2 r = Sub(p.b, p.a), s = Sub(q.b, q.a), w = Sub(q.a, p.a);
  const double lr = std::hypot(r.x, r.y), ls = std::hypot(s.x, s.y);
  if (lr == 0.0 || ls == 0.0) return;  // exact: a line without length meets nothing
  const double denom = Cross(r, s);
  if (std::fabs(denom) <= 1e-12 * lr * ls) {
    if (std::fabs(Cross(r, w)) / lr > kOnElement) return;  // parallel, apart
    // Collinear: report the middle of any overlap.
    const double t0 = (w.x * r.x + w.y * r.y) / (lr * lr);
    const double t1 = ((q.b.x - p.a.x) * r.x + (q.b.y - p.a.y) * r.y) / (lr * lr);
    const double lo = std::max(0.0, std::min(t0, t1)), hi = std::min(1.0, std::max(t0, t1));
    if (hi - lo >= -kOnElement / lr) {
      const double t = (lo + hi) / 2;
      out.push_back({p.a.x + t * r.x, p.a.y + t * r.y});
    }
    return;
  }
  const double t = Cross(w, s) / denom, u = Cross(w, r) / denom;
  if (t < -kOnElement / lr || t > 1 + kOnElement / lr || u < -kOnElement / ls || u > 1 + kOnElement / ls) return;
  out.push_back({p.a.x + t * r.x, p.a.y + t * r.y});
}

void LineArc(const Piece& l, const Piece& a, std::vector<Point2>& out) {
  const Point2 r = Sub(l.b, l.a), f = Sub(l.a, a.c);
  const double A = r.x * r.x + r.y * r.y;
  if (A == 0.0) return;  // exact: a line without length meets nothing
  const double B = 2 * (f.x * r.x + f.y * r.y), C = f.x * f.x + f.y * f.y - a.r * a.r;
  double disc = B * B - 4 * A * C;
  const double lr = std::sqrt(A);
  // Allow a touching line that misses by rounding only.
  const double dist = std::fabs(Cross(r, f)) / lr;
  if (disc < 0) {
    if (dist - a.r > kOnElement) return;
    disc = 0;
  }
  const double sq = std::sqrt(disc);
  for (const double t : {(-B - sq) / (2 * A), (-B + sq) / (2 * A)}) {
    if (t < -kOnElement / lr || t > 1 + kOnElement / lr) continue;
    const Point2 q{l.a.x + t * r.x, l.a.y + t * r.y};
    if (OnArc(a, q)) out.push_back(q);
  }
}

void ArcArc(const Piece& p, const Piece& q, std::vector<Point2>& out) {
  const double d = Dist(p.c, q.c);
  if (d <= kOnElement) {
    if (std::fabs(p.r - q.r) > kOnElement) return;
    // One circle: the arcs overlap when either holds an end or the middle of the other.
    for (const Point2 e : {q.a, q.b, ArcPoint(q.c, q.r, q.start + q.sweep / 2)})
      if (OnArc(p, e)) out.push_back(e);
    for (const Point2 e : {p.a, p.b, ArcPoint(p.c, p.r, p.start + p.sweep / 2)})
      if (OnArc(q, e)) out.push_back(e);
    return;
  }
  if (d > p.r + q.r + kOnElement || d < std::fabs(p.r - q.r) - kOnElement) return;
  const double a = (d * d + p.r * p.r - q.r * q.r) / (2 * d);
  const double h = std::sqrt(std::max(0.0, p.r * p.r - a * a));
  const Point2 u{(q.c.x - p.c.x) / d, (q.c.y - p.c.y) / d};
  const Point2 m{p.c.x + a * u.x, p.c.y + a * u.y};
  for (const double s : {1.0, -1.0}) {
    const Point2 x{m.x - s * h * u.y, m.y + s * h * u.x};
    if (OnArc(p, x) && OnArc(q, x)) out.push_back(x);
    if (h == 0.0) break;  // exact: one touching point
  }
}

void Meet(const Piece& p, const Piece& q, std::vector<Point2>& out) {
  if (!p.arc && !q.arc) LineLine(p, q, out);
  else if (!p.arc) LineArc(p, q, out);
  else if (!q.arc) LineArc(q, p, out);
  else ArcArc(p, q, out);
}

// A piece's left edge beside its number, sorted rather than looked up
// through the index: no cache miss each.
struct Left {
  double x0;
  int index;
};

// Doubles as unsigned numbers in the same order (negative zero before zero).
uint64_t OrderKey(double v) {
  uint64_t u;
  std::memcpy(&u, &v, sizeof u);
  return (u >> 63) != 0 ? ~u : u | (uint64_t{1} << 63);
}

bool ByLeftEdge(const Left& a, const Left& b) { return a.x0 < b.x0; }

// Pieces in the order of their left edges, by a radix sort in a few passes
// over the keys. Returns false when two edges are equal: the comparison sort
// may order those two otherwise. Edges that are not numbers are left to the
// comparison sort.
bool SortByLeftEdge(std::vector<Left>& order) {
  const bool small = order.size() < 64;
  if (small || std::any_of(order.begin(), order.end(), [](const Left& l) { return std::isnan(l.x0); })) {
    std::sort(order.begin(), order.end(), ByLeftEdge);
    return true;
  }
  std::vector<uint64_t> keys(order.size()), keysTo(order.size());
  std::vector<Left> to(order.size());
  for (size_t i = 0; i < order.size(); ++i) keys[i] = OrderKey(order[i].x0);
  constexpr int kBits = 11;
  constexpr size_t kBuckets = size_t{1} << kBits;
  std::vector<uint32_t> count(kBuckets);
  for (int shift = 0; shift < 64; shift += kBits) {
    std::fill(count.begin(), count.end(), 0);
    for (const uint64_t k : keys) ++count[(k >> shift) & (kBuckets - 1)];
    if (count[(keys[0] >> shift) & (kBuckets - 1)] == keys.size()) continue;  // one digit for all
    uint32_t at = 0;
    for (uint32_t& c : count) at += std::exchange(c, at);
    for (size_t i = 0; i < keys.size(); ++i) {
      const uint32_t place = count[(keys[i] >> shift) & (kBuckets - 1)]++;
      keysTo[place] = keys[i];
      to[place] = order[i];
    }
    keys.swap(keysTo);
    order.swap(to);
  }
  for (size_t i = 1; i < order.size(); ++i)
    if (order[i - 1].x0 == order[i].x0) return false;
  return true;
}

// The sweep over the pieces in the order of their left edges: the first
// crossing met. Whatever the order of equal edges, the same pairs are met,
// so whether there is a crossing does not depend on it; which one is met
// first does.
std::optional<Point2> Sweep(const std::vector<Piece>& pieces, const std::vector<Left>& order, bool closed,
                            double jointTolerance) {
  const int n = static_cast<int>(pieces.size());
  std::vector<int> active;
  std::vector<Point2> hits;
  for (const auto [x0, j] : order) {
    const Box& bj = pieces[j].box;
    std::erase_if(active, [&](int i) { return pieces[i].box.x1 < bj.x0; });
    for (const int i : active) {
      const Box& bi = pieces[i].box;
      if (bi.y1 < bj.y0 || bj.y1 < bi.y0) continue;
      const int lo = std::min(i, j), hi = std::max(i, j);
      // The joints shared by consecutive entries: the end of the earlier one.
      const bool joinedAfter = hi == lo + 1, joinedBefore = closed && lo == 0 && hi == n - 1;
      hits.clear();
      Meet(pieces[lo], pieces[hi], hits);
      for (const Point2 x : hits) {
        const bool atJoint = (joinedAfter && Dist(x, pieces[lo].b) <= jointTolerance) ||
                             (joinedBefore && Dist(x, pieces[hi].b) <= jointTolerance);
        if (!atJoint) return x;
      }
    }
    active.push_back(j);
  }
  return std::nullopt;
}

}  // namespace

std::optional<Point2> FindSelfCrossing(const PathList& path, bool closed, double jointTolerance) {
  std::vector<Piece> pieces;
  pieces.reserve(path.entries.size());
  for (const PathEntry& e : path.entries)
    if (e.kind == PathKind::Line || e.kind == PathKind::Arc) pieces.push_back(MakePiece(e));
  const int n = static_cast<int>(pieces.size());

  std::vector<Left> order(n);
  const auto byIndex = [&] {
    for (int i = 0; i < n; ++i) order[i] = {pieces[i].box.x0, i};
  };
  byIndex();
  if (SortByLeftEdge(order)) return Sweep(pieces, order, closed, jointTolerance);
  const std::optional<Point2> crossing = Sweep(pieces, order, closed, jointTolerance);
  if (!crossing) return crossing;
  // The crossing reported is the one the comparison sort's order of equal
  // edges meets first.
  byIndex();
  std::sort(order.begin(), order.end(), ByLeftEdge);
  return Sweep(pieces, order, closed, jointTolerance);
}

}  // namespace zk
