#include "exchange/curve_fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace zk {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = 180.0 / kPi;
// Deepest halving of one span: 2^18 pieces is far beyond any tolerance a
// wire machine can use, so reaching it means the input is degenerate.
constexpr int kMaxDepth = 18;
// Pieces one curve may produce, and spans it may try, before the fitter
// stops refining: a damaged curve must not keep the reader busy.
constexpr int kPieceBudget = 20000;
constexpr int kSpanBudget = 40000;
constexpr int kSamples = 8;

struct V2 {
  double x = 0, y = 0;
};
V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
V2 operator+(V2 a, V2 b) { return {a.x + b.x, a.y + b.y}; }
V2 operator*(double s, V2 a) { return {s * a.x, s * a.y}; }
double Dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
double Cross(V2 a, V2 b) { return a.x * b.y - a.y * b.x; }
double Len(V2 a) { return std::hypot(a.x, a.y); }
V2 Xy(Point3 p) { return {p.x, p.y}; }

// Degrees of a direction, with values that are whole degrees up to rounding
// snapped to them, so 180 stays 180 after a mirror.
double AngleOf(V2 d) {
  double a = std::atan2(d.y, d.x) * kDeg;
  const double r = std::round(a);
  if (std::fabs(a - r) < 1e-10) a = r;
  if (a < 0) a += 360;
  if (a >= 360) a -= 360;
  return a;
}

CurvePiece MakeLine(Point3 a, Point3 b) {
  CurvePiece p;
  p.a = a;
  p.b = b;
  return p;
}

// The arc of `centre` and `radius` from point a to point b, turning
// counter-clockwise when ccw; stored counter-clockwise either way.
CurvePiece MakeArc(V2 centre, double z, double radius, V2 a, V2 b, bool ccw, double sweepHint = -1) {
  CurvePiece p;
  p.arc = true;
  p.centre = {centre.x, centre.y, z};
  p.radius = radius;
  double s = AngleOf(a - centre), e = AngleOf(b - centre);
  if (!ccw) std::swap(s, e);
  if (e <= s) e += 360;
  if (sweepHint >= 359.999999) e = s + 360;
  p.start = s;
  p.end = e;
  p.a = {a.x, a.y, z};
  p.b = {b.x, b.y, z};
  return p;
}

Point3 ArcPoint(const CurvePiece& p, double deg) {
  const double r = deg / kDeg;
  return {p.centre.x + p.radius * std::cos(r), p.centre.y + p.radius * std::sin(r), p.centre.z};
}

// Distances that are only compared with the tolerance: the plain root is
// exact enough there and several times quicker than hypot's.
double Near(V2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

double RadialGap(V2 q, const CurvePiece& arc) { return std::fabs(Near(q - Xy(arc.centre)) - arc.radius); }

double DistanceToPiece(V2 q, const CurvePiece& p) {
  if (!p.arc) {
    const V2 a = Xy(p.a), d = Xy(p.b) - a;
    const double l2 = Dot(d, d);
    double t = l2 > 0 ? Dot(q - a, d) / l2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return Near(q - (a + t * d));
  }
  const V2 c = Xy(p.centre);
  double ang = AngleOf(q - c);
  while (ang < p.start) ang += 360;
  if (ang <= p.end) return RadialGap(q, p);
  return std::min(Near(q - Xy(ArcPoint(p, p.start))), Near(q - Xy(ArcPoint(p, p.end))));
}

// The circular arc leaving `from` along unit tangent `t` and reaching `to`;
// a line when the tangent points at `to`.
CurvePiece ArcFrom(Point3 from, V2 t, V2 to, double flatness) {
  const V2 p = Xy(from);
  const V2 w = to - p;
  const double l2 = Dot(w, w);
  const double cr = Cross(t, w);
  const double k = 2 * cr / l2;
  // An arc whose sagitta (l^2 k / 8 for a short arc) is below `flatness` is
  // a line as far as the machine can tell, and keeps huge radii out.
  if (std::fabs(cr) <= 1e-12 * l2 || (Dot(t, w) > 0 && std::fabs(k) * l2 / 8 < flatness))
    return MakeLine(from, {to.x, to.y, from.z});
  const V2 centre = p + (1.0 / k) * V2{-t.y, t.x};
  return MakeArc(centre, from.z, std::fabs(1.0 / k), p, to, k > 0);
}

// At and Deriv are the curve's point and derivative for a parameter; taken
// as they are (not as std::function) since the fitter calls them thousands
// of times per curve.
template <class At, class Deriv>
class Fitter {
 public:
  Fitter(At at, Deriv deriv, double tolerance, std::vector<CurvePiece>& out)
      : at_(at), deriv_(deriv), tol_(tolerance > 0 ? tolerance : 0.01), out_(out) {}

  // One smooth stretch of the curve.
  void fitSpan(double t0, double t1, bool tryCircle) {
    if (tryCircle && fitCircle(t0, t1)) return;
    fit(t0, t1, 0);
  }

 private:
  V2 unitTangent(double t, double towards) {
    // Derivatives at a span's ends are taken just inside it, so a corner
    // between spans does not leak into the neighbour.
    const double h = (towards - t) * 1e-9;
    V2 d = deriv_(t + h);
    const double l = Len(d);
    if (!(l > 0) || !std::isfinite(l)) return {0, 0};
    return (1.0 / l) * d;
  }

  // The curve's points inside a span, where the pieces are measured; taken
  // once per span, as the chord is tried on the same points after a biarc.
  struct Samples {
    V2 q[kSamples];
  };
  Samples samples(double t0, double t1) {
    Samples s;
    for (int i = 1; i < kSamples; ++i) s.q[i] = Xy(at_(t0 + (t1 - t0) * i / kSamples));
    return s;
  }

  // The largest distance of the samples from the pieces (at most two).
  double deviation(const Samples& s, const CurvePiece* pieces, int n) {
    double worst = 0;
    for (int i = 1; i < kSamples; ++i) {
      const V2 q = s.q[i];
      // An arc is never nearer than its circle. The piece whose circle (or
      // line) is nearer is measured first, and the other only when its
      // circle could still beat that: most samples then need one angle.
      double bound[2];
      for (int k = 0; k < n; ++k) bound[k] = pieces[k].arc ? RadialGap(q, pieces[k]) : DistanceToPiece(q, pieces[k]);
      const int first = n == 2 && bound[1] < bound[0] ? 1 : 0;
      double best = 1e300;
      for (int j = 0; j < n; ++j) {
        const int k = j == 0 ? first : 1 - first;
        if (bound[k] >= best) continue;
        best = std::min(best, pieces[k].arc ? DistanceToPiece(q, pieces[k]) : bound[k]);
      }
      worst = std::max(worst, best);
    }
    return worst;
  }

  bool fitCircle(double t0, double t1) {
    const Point3 p0 = at_(t0), pm = at_((t0 + t1) / 2), p1 = at_(t1);
    const V2 a = Xy(p0), b = Xy(pm), c = Xy(p1);
    const double d = 2 * Cross(b - a, c - a);
    const double chord = Len(c - a);
    if (!(std::fabs(d) > 1e-12 * Dot(c - a, c - a)) || chord <= 0) return false;
    const double ab = Dot(b - a, b - a), ac = Dot(c - a, c - a);
    const V2 rel{((c.y - a.y) * ab - (b.y - a.y) * ac) / d, ((b.x - a.x) * ac - (c.x - a.x) * ab) / d};
    const V2 centre = a + rel;
    const double r = Len(rel);
    // Nearly straight spans are left to the biarcs, which make lines of them.
    if ((r - std::sqrt(std::max(0.0, r * r - chord * chord / 4))) < tol_ * 0.01 && Cross(b - a, c - b) != 0 &&
        r > chord) {
      const double sag = r - std::sqrt(r * r - chord * chord / 4);
      if (sag < tol_ * 0.01) return false;
    }
    const double slack = tol_ * 1e-4;
    for (int i = 1; i < 2 * kSamples; ++i) {
      const V2 q = Xy(at_(t0 + (t1 - t0) * i / (2 * kSamples)));
      if (std::fabs(Len(q - centre) - r) > slack) return false;
    }
    // Turning sense from the three points; the span is under a full turn.
    out_.push_back(MakeArc(centre, p0.z, r, a, c, Cross(b - a, c - b) > 0));
    return true;
  }

  void fit(double t0, double t1, int depth) {
    const Point3 p0 = at_(t0), p1 = at_(t1);
    const V2 a = Xy(p0), b = Xy(p1);
    const V2 v = b - a;
    CurvePiece pieces[2];
    int n = 0;
    const V2 T0 = unitTangent(t0, t1), T1 = unitTangent(t1, t0);
    if (Len(v) > 0 && Len(T0) > 0 && Len(T1) > 0) n = biarc(p0, T0, b, T1, pieces);
    if (n == 2) {
      // Lines follow a curve that climbs in z; arcs stay level.
      const double zj = (p0.z + p1.z) / 2;
      if (!pieces[0].arc) pieces[0].b.z = zj;
      if (!pieces[1].arc) {
        pieces[1].a.z = pieces[0].arc ? p0.z : zj;
        pieces[1].b.z = p1.z;
      }
    }
    if (n == 0 && Len(v) > 0 && (Len(T0) == 0 || Len(T1) == 0)) {
      pieces[0] = MakeLine(p0, p1);
      n = 1;
    }
    const Samples inside = samples(t0, t1);
    bool accept = n > 0 && deviation(inside, pieces, n) <= tol_;
    if (!accept) {
      // No biarc (a tangent vanishes in XY, as on a curve seen edge-on), or
      // a poor one: the chord may still do. A span that stays on one spot in
      // XY (it runs along Z) leaves nothing to draw.
      const CurvePiece chord = MakeLine(p0, p1);
      if (deviation(inside, &chord, 1) <= tol_) {
        if (Len(v) <= 1e-12 * (1 + Len(a))) return;
        pieces[0] = chord;
        n = 1;
        accept = true;
      }
    }
    if (accept || depth >= kMaxDepth || budget_ <= 0 || ++spans_ > kSpanBudget) {
      if (!accept) {
        // Refining got nowhere (a cusp, or a curve seen edge-on): the chord
        // is the honest answer at this size.
        if (Len(v) == 0) return;  // the span collapsed to a point
        pieces[0] = MakeLine(p0, p1);
        n = 1;
      }
      for (int k = 0; k < n; ++k) out_.push_back(pieces[k]);
      budget_ -= n;
      return;
    }
    const double tm = (t0 + t1) / 2;
    fit(t0, tm, depth + 1);
    fit(tm, t1, depth + 1);
  }

  // The biarc with equal tangent lengths from a (tangent t0) to b (tangent t1).
  int biarc(Point3 p0, V2 t0, V2 b, V2 t1, CurvePiece* pieces) {
    const V2 a = Xy(p0);
    const V2 v = b - a;
    const V2 t = t0 + t1;
    const double denom = 2 * (1 - Dot(t0, t1));
    double d;
    if (denom < 1e-12) {
      const double vt = Dot(v, t1);
      if (vt <= 0) return 0;
      d = Dot(v, v) / (4 * vt);
    } else {
      const double vt = Dot(v, t);
      d = (-vt + std::sqrt(vt * vt + denom * Dot(v, v))) / denom;
    }
    if (!(d > 0) || !std::isfinite(d)) return 0;
    const V2 j = 0.5 * ((a + d * t0) + (b - d * t1));
    pieces[0] = ArcFrom(p0, t0, j, tol_ * 0.01);
    // The second arc is the one leaving b backwards along -t1, reversed.
    CurvePiece back = ArcFrom({b.x, b.y, p0.z}, -1.0 * t1, j, tol_ * 0.01);
    if (back.arc) {
      back.a = {j.x, j.y, p0.z};
      back.b = {b.x, b.y, p0.z};
    } else {
      back = MakeLine({j.x, j.y, p0.z}, {b.x, b.y, p0.z});
    }
    pieces[1] = back;
    return 2;
  }

  At at_;
  Deriv deriv_;
  double tol_;
  std::vector<CurvePiece>& out_;
  int budget_ = kPieceBudget;
  int spans_ = 0;
};

bool SameAngle(double a, double b) {
  double d = std::fmod(std::fabs(a - b), 360.0);
  return d < 1e-9 || 360.0 - d < 1e-9;
}

// Joins neighbours on one line or one circle, so exact inputs come out as
// single elements.
void MergePieces(std::vector<CurvePiece>& out, size_t from) {
  std::vector<CurvePiece> merged;
  for (size_t i = from; i < out.size(); ++i) {
    const CurvePiece& p = out[i];
    const double size = 1 + std::fabs(p.a.x) + std::fabs(p.a.y);
    if (p.arc ? p.radius <= 1e-9 * size : Len(Xy(p.b) - Xy(p.a)) <= 1e-12 * size) continue;
    if (!merged.empty()) {
      CurvePiece& q = merged.back();
      if (!q.arc && !p.arc) {
        const Point3 d1{q.b.x - q.a.x, q.b.y - q.a.y, q.b.z - q.a.z}, d2{p.b.x - p.a.x, p.b.y - p.a.y, p.b.z - p.a.z};
        const Point3 cr{d1.y * d2.z - d1.z * d2.y, d1.z * d2.x - d1.x * d2.z, d1.x * d2.y - d1.y * d2.x};
        const double l1 = std::sqrt(d1.x * d1.x + d1.y * d1.y + d1.z * d1.z);
        const double l2 = std::sqrt(d2.x * d2.x + d2.y * d2.y + d2.z * d2.z);
        const bool joined = std::fabs(q.b.x - p.a.x) + std::fabs(q.b.y - p.a.y) + std::fabs(q.b.z - p.a.z) <=
                            1e-12 * (1 + l1);
        const double side = std::sqrt(cr.x * cr.x + cr.y * cr.y + cr.z * cr.z);
        if (joined && side <= 1e-12 * l1 * l2 && d1.x * d2.x + d1.y * d2.y + d1.z * d2.z > 0) {
          q.b = p.b;
          continue;
        }
      } else if (q.arc && p.arc) {
        const double eps = 1e-9 * (1 + q.radius);
        if (Len(Xy(q.centre) - Xy(p.centre)) <= eps && std::fabs(q.radius - p.radius) <= eps &&
            q.centre.z == p.centre.z) {
          const double sweep = (q.end - q.start) + (p.end - p.start);
          if (SameAngle(q.end, p.start)) {  // counter-clockwise run
            q.end = sweep >= 360 - 1e-9 ? q.start + 360 : q.start + sweep;
            q.b = p.b;
            continue;
          }
          if (SameAngle(p.end, q.start)) {  // clockwise run, stored reversed
            q.start = p.start;
            q.end = sweep >= 360 - 1e-9 ? q.start + 360 : q.start + sweep;
            q.b = p.b;
            continue;
          }
        }
      }
    }
    merged.push_back(p);
  }
  for (CurvePiece& p : merged) {
    if (p.arc && p.end - p.start >= 360 - 1e-9) {
      p.start = 0;
      p.end = 360;
    }
  }
  out.resize(from);
  out.insert(out.end(), merged.begin(), merged.end());
}

struct H4 {
  double x = 0, y = 0, z = 0, w = 0;
};

size_t FindSpan(const std::vector<double>& U, int p, size_t n, double u) {
  if (u >= U[n]) {
    size_t k = n - 1;
    while (k > static_cast<size_t>(p) && U[k] == U[k + 1]) --k;  // exact: repeated knots
    return k;
  }
  if (u <= U[static_cast<size_t>(p)]) {
    size_t k = static_cast<size_t>(p);
    while (k + 1 < n && U[k + 1] <= u) ++k;
    return k;
  }
  size_t lo = static_cast<size_t>(p), hi = n;
  while (hi - lo > 1) {
    const size_t mid = (lo + hi) / 2;
    if (u < U[mid]) hi = mid; else lo = mid;
  }
  return lo;
}

H4 DeBoor(const std::vector<double>& U, const std::vector<H4>& P, int p, double u) {
  const size_t n = P.size();
  const size_t k = FindSpan(U, p, n, u);
  // Left uninitialised: only the first p + 1 are used, each written first,
  // and clearing all 26 on every evaluation was a good part of the cost.
  struct Work {
    double x, y, z, w;
  };
  Work d[kMaxNurbsDegree + 1];
  for (int j = 0; j <= p; ++j) {
    const H4& q = P[k - static_cast<size_t>(p) + static_cast<size_t>(j)];
    d[j] = {q.x, q.y, q.z, q.w};
  }
  for (int r = 1; r <= p; ++r) {
    for (int j = p; j >= r; --j) {
      const size_t i = k - static_cast<size_t>(p) + static_cast<size_t>(j);
      const double den = U[i + static_cast<size_t>(p - r) + 1] - U[i];
      const double alpha = den != 0 ? (u - U[i]) / den : 0;  // exact: repeated knots
      Work& a = d[j];
      const Work& b = d[j - 1];
      a = {(1 - alpha) * b.x + alpha * a.x, (1 - alpha) * b.y + alpha * a.y, (1 - alpha) * b.z + alpha * a.z,
           (1 - alpha) * b.w + alpha * a.w};
    }
  }
  return {d[p].x, d[p].y, d[p].z, d[p].w};
}

std::vector<H4> Homogeneous(const Nurbs& c) {
  std::vector<H4> P(c.ctrl.size());
  for (size_t i = 0; i < P.size(); ++i) {
    const double w = c.weights.empty() ? 1.0 : c.weights[i];
    P[i] = {c.ctrl[i].x * w, c.ctrl[i].y * w, c.ctrl[i].z * w, w};
  }
  return P;
}

}  // namespace

// --- Placement ---------------------------------------------------------------------

Point3 Placement::apply(Point3 p) const {
  return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
          m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
          m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

Point3 Placement::applyVector(Point3 v) const {
  return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
          m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Placement Placement::after(const Placement& inner) const {
  Placement r;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 4; ++j) {
      double s = j == 3 ? m[i][3] : 0;
      for (int k = 0; k < 3; ++k) s += m[i][k] * inner.m[k][j];
      r.m[i][j] = s;
    }
  }
  return r;
}

bool Placement::onlyShifts() const {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (m[i][j] != (i == j ? 1.0 : 0.0)) return false;  // exact: an identity is written, not computed
  return true;
}

bool Placement::finite() const {
  for (const auto& row : m)
    for (double v : row)
      if (!std::isfinite(v)) return false;
  return true;
}

Placement Placement::translation(double x, double y, double z) {
  Placement p;
  p.m[0][3] = x;
  p.m[1][3] = y;
  p.m[2][3] = z;
  return p;
}

Placement Placement::rotationZ(double degrees) {
  Placement p;
  double c = std::cos(degrees / kDeg), s = std::sin(degrees / kDeg);
  // Quarter turns exactly, so rotated blocks keep whole coordinates.
  const double q = degrees / 90.0;
  if (q == std::round(q)) {
    const int k = ((static_cast<int>(std::fmod(q, 4.0)) % 4) + 4) % 4;
    const double cs[4] = {1, 0, -1, 0}, sn[4] = {0, 1, 0, -1};
    c = cs[k];
    s = sn[k];
  }
  p.m[0][0] = c;
  p.m[0][1] = -s;
  p.m[1][0] = s;
  p.m[1][1] = c;
  return p;
}

Placement Placement::scale(double sx, double sy, double sz) {
  Placement p;
  p.m[0][0] = sx;
  p.m[1][1] = sy;
  p.m[2][2] = sz;
  return p;
}

Placement Placement::objectFrame(Point3 n) {
  const double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  Placement p;
  if (!(len > 0) || !std::isfinite(len)) return p;
  n = {n.x / len, n.y / len, n.z / len};
  if (n.x == 0 && n.y == 0 && n.z > 0) return p;  // exact: the usual +Z
  Point3 ax;
  if (std::fabs(n.x) < 1.0 / 64 && std::fabs(n.y) < 1.0 / 64) {
    ax = {n.z, 0, -n.x};  // world Y x N
  } else {
    ax = {-n.y, n.x, 0};  // world Z x N
  }
  const double al = std::sqrt(ax.x * ax.x + ax.y * ax.y + ax.z * ax.z);
  ax = {ax.x / al, ax.y / al, ax.z / al};
  const Point3 ay{n.y * ax.z - n.z * ax.y, n.z * ax.x - n.x * ax.z, n.x * ax.y - n.y * ax.x};
  const Point3 cols[3] = {ax, ay, n};
  for (int j = 0; j < 3; ++j) {
    p.m[0][j] = cols[j].x;
    p.m[1][j] = cols[j].y;
    p.m[2][j] = cols[j].z;
  }
  return p;
}

EllipticArc EllipticArc::placed(const Placement& p) const {
  EllipticArc e = *this;
  e.centre = p.apply(centre);
  e.u = p.applyVector(u);
  e.v = p.applyVector(v);
  return e;
}

// --- fitting -------------------------------------------------------------------------

CurvePiece CircularPiece(Point3 centre, double radius, double start, double sweep) {
  CurvePiece p;
  p.arc = true;
  p.centre = centre;
  p.radius = radius;
  if (sweep >= 360 - 1e-9) {
    p.start = 0;
    p.end = 360;
    return p;
  }
  p.start = std::fmod(start, 360.0);
  if (p.start < 0) p.start += 360;
  const double r = std::round(p.start);
  if (std::fabs(p.start - r) < 1e-10) p.start = r;
  if (p.start >= 360) p.start -= 360;
  p.end = p.start + sweep;
  return p;
}

void FitEllipticArc(const EllipticArc& e, double tolerance, std::vector<CurvePiece>& out) {
  const V2 u = Xy(e.u), v = Xy(e.v);
  const double lu = Len(u), lv = Len(v);
  const double sweep = e.t1 - e.t0;
  if (!(sweep > 0) || !std::isfinite(sweep)) return;
  auto at = [&](double t) {
    const double r = t / kDeg;
    return Point3{e.centre.x + e.u.x * std::cos(r) + e.v.x * std::sin(r),
                  e.centre.y + e.u.y * std::cos(r) + e.v.y * std::sin(r),
                  e.centre.z + e.u.z * std::cos(r) + e.v.z * std::sin(r)};
  };
  const double big = std::max(lu, lv);
  if (!(big > 0)) return;
  const double cr = Cross(u, v);
  if (std::fabs(cr) <= 1e-12 * lu * lv || std::min(lu, lv) <= 1e-12 * big) {
    // Seen edge-on: the curve runs to and fro on one line. Its turning
    // points split it into straight pieces.
    const V2 dir = lu >= lv ? (1.0 / lu) * u : (1.0 / lv) * v;
    const double tTurn = std::atan2(Dot(v, dir), Dot(u, dir)) * kDeg;
    std::vector<double> ts{e.t0};
    for (int k = -4; k <= 4; ++k) {
      const double t = tTurn + 180.0 * k;
      if (t > e.t0 && t < e.t1) ts.push_back(t);
    }
    ts.push_back(e.t1);
    std::sort(ts.begin(), ts.end());
    for (size_t i = 1; i < ts.size(); ++i) {
      const Point3 a = at(ts[i - 1]), b = at(ts[i]);
      if (a.x != b.x || a.y != b.y) out.push_back(MakeLine(a, b));
    }
    return;
  }
  if (std::fabs(lu - lv) <= 1e-9 * big && std::fabs(Dot(u, v)) <= 1e-9 * lu * lv) {
    const bool ccw = cr > 0;
    const double base = AngleOf(u);
    CurvePiece p = CircularPiece(e.centre, lu, ccw ? base + e.t0 : base - e.t1, sweep);
    p.a = at(ccw ? e.t0 : e.t1);
    p.b = at(ccw ? e.t1 : e.t0);
    out.push_back(p);
    return;
  }
  auto deriv = [&](double t) {
    const double r = t / kDeg;
    return V2{-u.x * std::sin(r) + v.x * std::cos(r), -u.y * std::sin(r) + v.y * std::cos(r)};
  };
  const size_t from = out.size();
  Fitter f(at, deriv, tolerance, out);
  const int parts = std::max(1, static_cast<int>(std::ceil(sweep / 90.0 - 1e-9)));
  for (int i = 0; i < parts; ++i) f.fitSpan(e.t0 + sweep * i / parts, e.t0 + sweep * (i + 1) / parts, false);
  MergePieces(out, from);
}

std::string CheckNurbs(const Nurbs& c) {
  if (c.degree < 1) return "degree below 1";
  if (c.degree > kMaxNurbsDegree) return "degree above " + std::to_string(kMaxNurbsDegree);
  if (c.ctrl.size() < static_cast<size_t>(c.degree) + 1) return "fewer control points than degree + 1";
  if (c.knots.size() != c.ctrl.size() + static_cast<size_t>(c.degree) + 1) return "knot count does not match";
  for (size_t i = 1; i < c.knots.size(); ++i)
    if (!(c.knots[i] >= c.knots[i - 1])) return "knots decrease";
  if (!(c.knots[c.ctrl.size()] > c.knots[static_cast<size_t>(c.degree)])) return "empty parameter range";
  if (!c.weights.empty() && c.weights.size() != c.ctrl.size()) return "weight count does not match";
  for (double w : c.weights)
    if (!(w > 0) || !std::isfinite(w)) return "weight not positive";
  for (double k : c.knots)
    if (!std::isfinite(k)) return "knot not finite";
  for (const Point3& p : c.ctrl)
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return "control point not finite";
  return "";
}

std::vector<double> ClampedUniformKnots(int count, int degree) {
  std::vector<double> k;
  const int inner = count - degree - 1;
  for (int i = 0; i <= degree; ++i) k.push_back(0);
  for (int i = 1; i <= inner; ++i) k.push_back(static_cast<double>(i) / (inner + 1));
  for (int i = 0; i <= degree; ++i) k.push_back(1);
  return k;
}

Point3 NurbsPoint(const Nurbs& c, double u) {
  const H4 h = DeBoor(c.knots, Homogeneous(c), c.degree, u);
  return {h.x / h.w, h.y / h.w, h.z / h.w};
}

void FitNurbs(const Nurbs& c, double tolerance, std::vector<CurvePiece>& out) {
  if (!CheckNurbs(c).empty()) return;
  const int p = c.degree;
  const std::vector<H4> P = Homogeneous(c);
  const size_t n = P.size();
  // The derivative of the homogeneous curve: degree p - 1 on the inner knots.
  std::vector<H4> Q;
  std::vector<double> UQ;
  if (p >= 1) {
    for (size_t i = 0; i + 1 < n; ++i) {
      const double den = c.knots[i + static_cast<size_t>(p) + 1] - c.knots[i + 1];
      const double s = den != 0 ? p / den : 0;  // exact: repeated knots
      Q.push_back({s * (P[i + 1].x - P[i].x), s * (P[i + 1].y - P[i].y), s * (P[i + 1].z - P[i].z),
                   s * (P[i + 1].w - P[i].w)});
    }
    UQ.assign(c.knots.begin() + 1, c.knots.end() - 1);
  }
  auto at = [&](double u) {
    const H4 h = DeBoor(c.knots, P, p, u);
    return Point3{h.x / h.w, h.y / h.w, h.z / h.w};
  };
  auto deriv = [&](double u) {
    const H4 a = DeBoor(c.knots, P, p, u);
    if (p - 1 < 0 || Q.empty()) return V2{0, 0};
    H4 d;
    if (p == 1) {
      const size_t k = FindSpan(c.knots, p, n, u);
      d = Q[std::min(k - 1, Q.size() - 1)];
    } else {
      d = DeBoor(UQ, Q, p - 1, u);
    }
    // (A/w)' = (A' - w' A/w) / w
    return V2{(d.x - d.w * a.x / a.w) / a.w, (d.y - d.w * a.y / a.w) / a.w};
  };
  const size_t from = out.size();
  Fitter f(at, deriv, tolerance, out);
  for (size_t k = static_cast<size_t>(p); k < n; ++k) {
    const double u0 = c.knots[k], u1 = c.knots[k + 1];
    if (u1 > u0) f.fitSpan(u0, u1, true);
  }
  MergePieces(out, from);
}

}  // namespace zk
