// Contours that run into themselves: the check on its own, and the offset of
// a shape whose narrow slot or neck the wire cannot pass.

#include <random>

#include "geom/path_crossings.h"
#include "offset_fixture.h"

namespace zk::offset_test {
namespace {

TEST(SelfCrossing, FindsCrossingsAndIgnoresTheJoints) {
  struct Case {
    const char* name;
    PathList p;
    bool closed;
    bool crosses;
  };
  const std::vector<Case> cases{
      {"square", Square(10, true), true, false},
      {"figure eight", Polygon({{0, 0}, {10, 10}, {10, 0}, {0, 10}}), true, true},
      {"open zigzag", Polygon({{0, 0}, {10, 0}, {10, 5}, {5, -5}}, false), false, true},
      {"circle", Circle({0, 0}, 2), true, false},
      {"line through a circle's arc",
       MakePathList({MakeArc({0, 0}, 0, 2, 0, 180), MakeLine({-2, 0, 0}, {-2, -3, 0}), MakeLine({-2, -3, 0}, {0, 5, 0})}),
       false, true},
      {"arcs on one circle overlapping",
       MakePathList({MakeArc({0, 0}, 0, 2, 0, 120), MakeLine({-1, 1.7320508075688772, 0}, {5, 5, 0}),
                     MakeLine({5, 5, 0}, {2, -1, 0}), MakeArc({0, 0}, 0, 2, 60, 90)}),
       false, true},
      {"line folding back onto its neighbour",
       MakePathList({MakeLine({0, 0, 0}, {10, 0, 0}), MakeLine({10, 0, 0}, {4, 0, 0})}), false, true},
      {"rounded square", RoundedSquare(10, 2), true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindSelfCrossing(c.p, c.closed, 1e-6).has_value(), c.crosses);
  }
}

// Proper crossing of two segments, by orientation signs alone.
bool SegmentsCross(Point2 a, Point2 b, Point2 c, Point2 d) {
  auto orient = [](Point2 p, Point2 q, Point2 r) { return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x); };
  return orient(a, b, c) * orient(a, b, d) < 0 && orient(c, d, a) * orient(c, d, b) < 0;
}

TEST(SelfCrossing, AgreesWithComparingEveryPairOnRandomPolygons) {
  // Random vertices in a box: many polygons cross themselves, some do not.
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> coord(-10, 10);
  int crossing = 0, clean = 0;
  for (int k = 0; k < 400; ++k) {
    std::vector<Point2> pts(3 + k % 6);
    for (Point2& p : pts) p = {coord(rng), coord(rng)};
    const PathList poly = Polygon(pts);
    bool expected = false;
    const size_t n = pts.size();
    for (size_t i = 0; i < n; ++i)
      for (size_t j = i + 2; j < n; ++j)
        if (!(i == 0 && j == n - 1))
          expected = expected || SegmentsCross(pts[i], pts[(i + 1) % n], pts[j], pts[(j + 1) % n]);
    EXPECT_EQ(FindSelfCrossing(poly, true, 1e-9).has_value(), expected) << Describe(poly);
    (expected ? crossing : clean)++;
  }
  EXPECT_GT(crossing, 50);
  EXPECT_GT(clean, 50);
}

double SegmentDistance(Point2 p, Point2 a, Point2 b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// Long polygons whose vertices share their x by the dozen, so that many
// elements have equal left edges: round a centre, some with two vertices
// swapped so they cross. Whether there is a crossing agrees with comparing
// every pair, and the point reported lies on two elements that are no
// neighbours.
TEST(SelfCrossing, LongPolygonsWithEqualLeftEdges) {
  std::mt19937 rng(9);
  std::uniform_real_distribution<double> radius(5, 10);
  int crossing = 0, clean = 0;
  for (int k = 0; k < 60; ++k) {
    const size_t n = 64 + static_cast<size_t>(k) * 3;
    std::vector<Point2> pts(n);
    for (size_t i = 0; i < n; ++i) {
      const double a = 2 * kPi * static_cast<double>(i) / static_cast<double>(n), r = radius(rng);
      pts[i] = {std::round(2 * r * std::cos(a)) / 2, r * std::sin(a)};
    }
    if (k % 2 == 1) std::swap(pts[rng() % n], pts[rng() % n]);
    // A vertex on another side (shared x values make those) touches it: a crossing too.
    const auto meet = [&](size_t i, size_t j) {
      const Point2 a = pts[i], b = pts[(i + 1) % n], c = pts[j], d = pts[(j + 1) % n];
      return SegmentsCross(a, b, c, d) ||
             std::min({SegmentDistance(a, c, d), SegmentDistance(b, c, d), SegmentDistance(c, a, b),
                       SegmentDistance(d, a, b)}) < 1e-9;
    };
    bool expected = false;
    for (size_t i = 0; i < n; ++i)
      for (size_t j = i + 2; j < n; ++j)
        if (!(i == 0 && j == n - 1)) expected = expected || meet(i, j);
    const std::optional<Point2> x = FindSelfCrossing(Polygon(pts), true, 1e-9);
    ASSERT_EQ(x.has_value(), expected) << k;
    (expected ? crossing : clean)++;
    if (!x) continue;
    std::vector<size_t> on;
    for (size_t i = 0; i < n; ++i)
      if (SegmentDistance(*x, pts[i], pts[(i + 1) % n]) < 1e-6) on.push_back(i);
    const bool apart = std::any_of(on.begin(), on.end(), [&](size_t i) {
      return std::any_of(on.begin(), on.end(), [&](size_t j) { return j > i + 1 && !(i == 0 && j == n - 1); });
    });
    EXPECT_TRUE(apart) << k;
  }
  EXPECT_GT(crossing, 10);
  EXPECT_GT(clean, 10);
}

// Two 10 x 10 rooms joined by a corridor 1 wide and 6 long, walked counter-clockwise.
PathList Dumbbell() {
  return Polygon({{0, 0}, {10, 0}, {10, 4.5}, {16, 4.5}, {16, 0}, {26, 0}, {26, 10},
                  {16, 10}, {16, 5.5}, {10, 5.5}, {10, 10}, {0, 10}});
}

TEST(SelfCrossing, AnOffsetThatCannotPassANarrowNeckIsReported) {
  // Inside by 0.6: the corridor's walls, far apart along the contour, pass each other.
  for (const CornerStyle style : {CornerStyle::Roll, CornerStyle::Sharp}) {
    OffsetOptions o;
    o.corners = style;
    OffsetState state;
    const OffsetResult r = Offset(Dumbbell(), 0.6, o, state);
    EXPECT_EQ(r.status, OffsetStatus::SelfIntersecting) << Describe(r.list);
    ASSERT_TRUE(r.crossingAt.has_value());
    EXPECT_GT(r.crossingAt->x, 9.0);
    EXPECT_LT(r.crossingAt->x, 17.0);
    EXPECT_FALSE(r.list.entries.empty()) << "the path is still handed back";
  }
  // Inside by 0.4 the corridor stays open.
  OffsetState state;
  EXPECT_EQ(Offset(Dumbbell(), 0.4, OffsetOptions{}, state).status, OffsetStatus::Ok);
}

TEST(SelfCrossing, ASlotNarrowerThanTheWireIsNeverAValidContour) {
  // A 10 x 10 block with a slot 1 wide and 6 deep, cut from the outside with
  // 0.6 (right of the counter-clockwise walk): the wire cannot enter the slot.
  const PathList block = Polygon({{0, 0}, {10, 0}, {10, 10}, {5.5, 10}, {5.5, 4}, {4.5, 4}, {4.5, 10}, {0, 10}});
  for (const CornerStyle style : {CornerStyle::Roll, CornerStyle::Sharp}) {
    OffsetOptions o;
    o.corners = style;
    OffsetState state;
    const OffsetResult r = Offset(block, -0.6, o, state);
    if (r.status == OffsetStatus::Ok) {
      // Then the routine dropped the slot: no part of the path may be in it.
      for (const PathEntry& e : r.list.entries)
        for (const Point3 p : {EntryStart(e), EntryEnd(e)})
          EXPECT_FALSE(p.x > 4.5 && p.x < 5.5 && p.y < 10.0 - 1e-9) << Describe(r.list);
    } else {
      EXPECT_EQ(r.status, OffsetStatus::SelfIntersecting) << Describe(r.list);
    }
    EXPECT_FALSE(r.status == OffsetStatus::Ok && FindSelfCrossing(r.list, true, 1e-3));
  }
}

}  // namespace
}  // namespace zk::offset_test
