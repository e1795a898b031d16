// Moving inside a fill region: a way between two points that never crosses
// an island or leaves the outer chain, none between parts that do not meet,
// and the check that finds a move of a clearing path outside, rapids too.

#include <gtest/gtest.h>

#include <cmath>

#include "geom/region_fill.h"
#include "geom/region_route.h"

namespace zk {
namespace {

PathEntry L(Point2 a, Point2 b) { return MakeLine({a.x, a.y, 0}, {b.x, b.y, 0}); }
PathList Rect(double x0, double y0, double x1, double y1) {
  return MakePathList({L({x0, y0}, {x1, y0}), L({x1, y0}, {x1, y1}), L({x1, y1}, {x0, y1}), L({x0, y1}, {x0, y0})});
}
PathList Circle(Point2 c, double r) { return MakePathList({MakeArc(c, 0, r, 0, 180), MakeArc(c, 0, r, 180, 360)}); }

// A 40 x 30 pocket with a round island of radius 5 at (12, 15); an
// L-shaped notch cut into its top edge between x 25 and 30, down to y 20.
RegionList Pocket() {
  RegionList r;
  AppendChain(r, MakePathList({L({0, 0}, {40, 0}), L({40, 0}, {40, 30}), L({40, 30}, {30, 30}), L({30, 30}, {30, 20}),
                               L({30, 20}, {25, 20}), L({25, 20}, {25, 30}), L({25, 30}, {0, 30}),
                               L({0, 30}, {0, 0})}));
  AppendChain(r, Circle({12, 15}, 5));
  return r;
}

// The place on the chain's entry nearest p.
RegionPlace On(const RegionList& r, Point2 p) {
  int best = -1;
  double d = 1e9;
  for (size_t i = 0; i < r.entries.size(); ++i) {
    const PathEntry& e = r.entries[i];
    double di = 1e9;
    if (e.kind == PathKind::Line) {
      const Point2 a = e.from.xy(), b = e.to.xy();
      const double t = std::clamp(((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y)) /
                                      ((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y)),
                                  0.0, 1.0);
      di = std::hypot(a.x + t * (b.x - a.x) - p.x, a.y + t * (b.y - a.y) - p.y);
    } else if (e.kind == PathKind::Arc) {
      di = std::fabs(std::hypot(p.x - e.centre.x, p.y - e.centre.y) - std::fabs(e.radius));
    }
    if (di < d) {
      d = di;
      best = static_cast<int>(i);
    }
  }
  return {p, best, r.chainOf[static_cast<size_t>(best)]};
}

// The route as moves of a clearing path from `from`.
std::vector<FillMove> AsMoves(Point2 from, const Route& route) {
  std::vector<FillMove> moves;
  FillMove start;
  start.kind = FillMoveKind::Start;
  start.to = {from.x, from.y, 0};
  moves.push_back(start);
  Point2 at = from;
  for (const RouteStep& s : route) {
    FillMove m;
    m.kind = s.arc ? FillMoveKind::Arc : FillMoveKind::Feed;
    m.from = {at.x, at.y, 0};
    m.to = {s.to.x, s.to.y, 0};
    m.centre = s.centre;
    m.radius = s.radius;
    moves.push_back(m);
    at = s.to;
  }
  return moves;
}

TEST(RegionRoute, GoesStraightWhereNothingStandsBetweenAndRoundWhatDoes) {
  const RegionList r = Pocket();
  struct Case {
    const char* name;
    Point2 from, to;
    size_t steps;  // 1: straight
  };
  const Case cases[] = {
      {"open floor", {2, 2}, {38, 2}, 1},
      {"from the wall to the island", {0, 15}, {7, 15}, 1},
      {"across the island: round it", {12, 10}, {12, 20}, 0},
      {"from the island's top to the wall below it: round it", {12, 20}, {12, 0}, 0},
      {"across the notch: along its walls", {25, 25}, {30, 25}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<Route> route = RouteInside(r, On(r, c.from), On(r, c.to));
    ASSERT_TRUE(route);
    ASSERT_FALSE(route->empty());
    const bool straight = route->size() == 1 && !route->front().arc;
    EXPECT_EQ(straight, c.steps == 1);
    EXPECT_NEAR(route->back().to.x, c.to.x, 1e-9);
    EXPECT_NEAR(route->back().to.y, c.to.y, 1e-9);
    EXPECT_FALSE(FindMoveOutside(r, AsMoves(c.from, *route))) << "the route stays in the pocket";
  }
}

TEST(RegionRoute, NoneLeadsBetweenPartsThatDoNotMeet) {
  RegionList r;
  AppendChain(r, Rect(0, 0, 10, 10));
  AppendChain(r, Rect(20, 0, 30, 10));
  EXPECT_FALSE(RouteInside(r, On(r, {10, 5}), On(r, {20, 5})));
  EXPECT_TRUE(InsideRegion(r, {25, 5})) << "a second outer chain is a part of its own";
  EXPECT_FALSE(InsideRegion(r, {15, 5}));
}

TEST(RegionRoute, TheCheckFindsAnyMoveOutsideRapidsIncluded) {
  const RegionList r = Pocket();
  auto move = [](FillMoveKind kind, Point2 a, Point2 b) {
    FillMove m;
    m.kind = kind;
    m.from = {a.x, a.y, 0};
    m.to = {b.x, b.y, 0};
    return m;
  };
  FillMove start;
  start.kind = FillMoveKind::Start;
  start.to = {2, 2, 0};
  struct Case {
    const char* name;
    FillMove m;
    bool outside;
  };
  const Case cases[] = {
      {"a feed on the floor", move(FillMoveKind::Feed, {2, 2}, {38, 2}), false},
      {"a feed to a corner", move(FillMoveKind::Feed, {2, 2}, {40, 0}), false},
      {"a feed through the island", move(FillMoveKind::Feed, {2, 2}, {20, 25}), true},
      {"a rapid through the island", move(FillMoveKind::Rapid, {12, 8}, {12, 22}), true},
      {"a rapid across the notch", move(FillMoveKind::Rapid, {20, 25}, {35, 25}), true},
      {"a rapid that goes nowhere", move(FillMoveKind::Rapid, {2, 2}, {2, 2}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<Point2> out = FindMoveOutside(r, {start, c.m});
    EXPECT_EQ(out.has_value(), c.outside);
    if (out) {
      EXPECT_FALSE(InsideRegion(r, *out));
    }
  }
}

}  // namespace
}  // namespace zk
