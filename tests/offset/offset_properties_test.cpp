// Properties every offset must have, checked over families of shapes and a
// seeded random set: distance from the source, closure, symmetry under
// reversal, the length of a convex contour, and sane elements whatever the input.

#include <random>

#include "geom/path_crossings.h"
#include "offset_fixture.h"

namespace zk::offset_test {
namespace {

OffsetResult OffsetBy(const PathList& p, double d, CornerStyle style) {
  OffsetOptions o;
  o.corners = style;
  OffsetState state;
  return Offset(p, d, o, state);
}

// A polygon whose vertices are sorted by angle about a centre: always simple.
PathList StarPolygon(std::mt19937& rng, int n, double rMin, double rMax) {
  std::uniform_real_distribution<double> angle(0, 2 * kPi), radius(rMin, rMax), shift(-50, 50);
  std::vector<double> as(n);
  for (double& a : as) a = angle(rng);
  std::sort(as.begin(), as.end());
  const Point2 c{shift(rng), shift(rng)};
  std::vector<Point2> pts;
  for (const double a : as) {
    const double r = radius(rng);
    const Point2 p{c.x + r * std::cos(a), c.y + r * std::sin(a)};
    if (pts.empty() || !Near(pts.back(), p, 0.05)) pts.push_back(p);
  }
  // Drop vertices where the walk goes nearly straight on: the offset merges
  // such lines (to 1e-4 rad), which moves the merged line off either source.
  for (size_t i = 0; pts.size() > 3 && i < pts.size();) {
    const Point2 a = pts[(i + pts.size() - 1) % pts.size()], b = pts[i], c2 = pts[(i + 1) % pts.size()];
    const double turn = std::fabs(std::remainder(std::atan2(c2.y - b.y, c2.x - b.x) - std::atan2(b.y - a.y, b.x - a.x), 2 * kPi));
    if (turn < 1e-3) pts.erase(pts.begin() + i);
    else ++i;
  }
  return Polygon(pts);
}

// The arc from a to b bulging by `bulge` (the tangent of a quarter of the
// sweep, positive to the right of a->b, so a counter-clockwise polygon bulges out).
PathEntry BulgeArc(Point2 a, Point2 b, double bulge) {
  const double chord = std::hypot(b.x - a.x, b.y - a.y);
  const double sweep = 4 * std::atan(std::fabs(bulge));
  const double r = chord / (2 * std::sin(sweep / 2));
  const double h = r * std::cos(sweep / 2);  // centre's distance from the chord
  const Point2 m{(a.x + b.x) / 2, (a.y + b.y) / 2}, u{(b.x - a.x) / chord, (b.y - a.y) / chord};
  const double side = bulge > 0 ? 1 : -1;  // centre left of a->b for an outward (ccw) bulge
  const Point2 c{m.x - side * h * u.y, m.y + side * h * u.x};
  const double a1 = QZRADTODEG(QZANG(a.x - c.x, a.y - c.y)), a2 = QZRADTODEG(QZANG(b.x - c.x, b.y - c.y));
  PathEntry e = MakeArc(c, 0, bulge > 0 ? r : -r, a1, a2);
  NormaliseArc(e);
  return e;
}

// A star polygon with some sides turned into arcs bulging either way.
PathList ArcChain(std::mt19937& rng, int n) {
  const PathList poly = StarPolygon(rng, n, 2, 10);
  std::uniform_real_distribution<double> bulge(-0.6, 0.6), pick(0, 1);
  std::vector<PathEntry> es;
  for (const PathEntry& l : poly.entries) {
    const double b = bulge(rng);
    if (pick(rng) < 0.6 && std::fabs(b) > 0.05) es.push_back(BulgeArc(l.from.xy(), l.to.xy(), b));
    else es.push_back(l);
  }
  return MakePathList(es);
}

// Convex: a regular polygon, and a stadium (two half circles and two lines).
PathList RegularPolygon(int n, double r) {
  std::vector<Point2> pts;
  for (int k = 0; k < n; ++k) pts.push_back({r * std::cos(2 * kPi * k / n), r * std::sin(2 * kPi * k / n)});
  return Polygon(pts);
}

PathList Stadium(double length, double r) {
  return MakePathList({MakeLine({0, -r, 0}, {length, -r, 0}), MakeArc({length, 0}, 0, r, 270, 450),
                       MakeLine({length, r, 0}, {0, r, 0}), MakeArc({0, 0}, 0, r, 90, 270)});
}

TEST(OffsetProperty, EveryElementLiesAtTheDistanceFromItsSource) {
  struct Case {
    const char* name;
    PathList p;
  };
  const std::vector<Case> shapes{{"square ccw", Square(10, true)},     {"square cw", Square(10, false)},
                                 {"rounded", RoundedSquare(10, 1.5)},  {"stadium", Stadium(8, 3)},
                                 {"hexagon", RegularPolygon(6, 5)},    {"L open", Polygon({{0, 0}, {10, 0}, {10, 6}}, false)}};
  for (const Case& c : shapes) {
    for (const double d : {0.15, -0.15, 1.0, -1.0}) {
      for (const CornerStyle style : {CornerStyle::Roll, CornerStyle::Sharp}) {
        SCOPED_TRACE(std::string(c.name) + " d=" + std::to_string(d) + (style == CornerStyle::Roll ? " roll" : " sharp"));
        const OffsetResult r = OffsetBy(c.p, d, style);
        ASSERT_EQ(r.status, OffsetStatus::Ok) << Describe(r.list);
        EXPECT_EQ(CheckAtDistance(c.p, r.list, d), "") << Describe(r.list);
        EXPECT_EQ(r.closed, IsClosedPath(c.p));
        if (r.closed) {
          EXPECT_TRUE(IsClosedPath(r.list));
        }
      }
    }
  }
}

TEST(OffsetProperty, ReversingTheSourceAndTheSideGivesTheSameContour) {
  std::mt19937 rng(7);
  for (int k = 0; k < 200; ++k) {
    const PathList p = k % 2 ? StarPolygon(rng, 8, 4, 10) : ArcChain(rng, 7);
    const double d = (k % 3 - 1) * 0.4 + 0.1;  // -0.3, 0.1, 0.5
    for (const CornerStyle style : {CornerStyle::Roll, CornerStyle::Sharp}) {
      const OffsetResult a = OffsetBy(p, d, style), b = OffsetBy(ReversedPath(p), -d, style);
      ASSERT_EQ(a.status, b.status) << Describe(p) << " d=" << d;
      EXPECT_TRUE(SameElementSet(a.list, b.list, 1e-7)) << Describe(p) << " d=" << d;
    }
  }
}

TEST(OffsetProperty, RolledOutwardConvexContourGrowsByTheCircleOfTheOffset) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> dist(0.05, 3);
  std::vector<PathList> convex{RegularPolygon(3, 5), RegularPolygon(5, 2), RegularPolygon(12, 8), Stadium(6, 2),
                               Square(10, true), Circle({1, 1}, 4)};
  for (int k = 0; k < 20; ++k) convex.push_back(RegularPolygon(3 + k % 9, 1 + k));
  for (const PathList& p : convex) {
    const double d = dist(rng);
    // Outward is the right of a counter-clockwise walk, the left of a clockwise one.
    for (const bool reversed : {false, true}) {
      const PathList src = reversed ? ReversedPath(p) : p;
      const double dd = reversed ? d : -d;
      const OffsetResult r = OffsetBy(src, dd, CornerStyle::Roll);
      ASSERT_EQ(r.status, OffsetStatus::Ok) << Describe(src);
      // Each rolled corner grew from a 1e-7 seed radius.
      EXPECT_NEAR(PathLength(r.list), PathLength(src) + 2 * kPi * d, 2 * kPi * 2e-7 + 1e-9) << Describe(src);
    }
  }
}

TEST(OffsetProperty, RandomContoursGiveSaneElementsAtTheRightDistance) {
  std::mt19937 rng(20261213);
  std::uniform_real_distribution<double> dist(-3, 3), pick(0, 1);
  int ok = 0, swallowed = 0, crossing = 0, failed = 0;
  for (int k = 0; k < 3000; ++k) {
    const PathList p = k % 2 ? StarPolygon(rng, 3 + k % 14, 0.5, 10) : ArcChain(rng, 3 + k % 12);
    const double d = dist(rng);
    OffsetOptions o;
    o.corners = pick(rng) < 0.5 ? CornerStyle::Roll : CornerStyle::Sharp;
    o.fourAxis = pick(rng) < 0.1;
    OffsetState state;
    const OffsetResult r = Offset(p, d, o, state);
    SCOPED_TRACE(Describe(p) + " d=" + std::to_string(d));
    ASSERT_NE(r.status, OffsetStatus::Aborted);
    ASSERT_NE(r.status, OffsetStatus::InvalidInput);
    for (const PathEntry& e : r.list.entries) {
      for (const double v : {e.from.x, e.from.y, e.to.x, e.to.y, e.radius, e.a1, e.a2}) ASSERT_TRUE(std::isfinite(v));
      if (e.kind != PathKind::Point) {
        ASSERT_GT(EntryLength(e), 1e-9);
      }
    }
    ASSERT_EQ(CheckAtDistance(p, r.list, d), "");
    if (o.fourAxis && r.status != OffsetStatus::Swallowed) {
      // Every chain entry is still there, in order, as an element or a point.
      std::vector<int> sources;
      for (const PathEntry& e : r.list.entries)
        if (e.source >= 0) sources.push_back(e.source);
      ASSERT_EQ(sources.size(), p.entries.size());
      for (size_t i = 0; i < sources.size(); ++i) EXPECT_EQ(sources[i], static_cast<int>(i));
    }
    if (r.status == OffsetStatus::Ok) {
      EXPECT_TRUE(IsClosedPath(r.list));
      EXPECT_FALSE(FindSelfCrossing(r.list, true, 1e-3));
    }
    ok += r.status == OffsetStatus::Ok;
    swallowed += r.status == OffsetStatus::Swallowed;
    crossing += r.status == OffsetStatus::SelfIntersecting;
    failed += r.status == OffsetStatus::ArcArcJoinFailed || r.status == OffsetStatus::LineArcJoinFailed;
  }
  // The set must exercise every outcome, or it proves little.
  EXPECT_GT(ok, 1000);
  EXPECT_GT(swallowed, 0);
  EXPECT_GT(crossing, 0);
  RecordProperty("ok", ok);
  RecordProperty("swallowed", swallowed);
  RecordProperty("crossing", crossing);
  RecordProperty("joinFailed", failed);
}

}  // namespace
}  // namespace zk::offset_test
