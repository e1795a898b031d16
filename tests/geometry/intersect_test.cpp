#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "geometry_checks.h"
#include "geom/intersect.h"

namespace zk {
namespace {

using test::Dist;
using test::DistToCircle;
using test::DistToLine;
using test::kTight;

TEST(LineNormal, DirectionAndNormalAreUnitAndThePointsSatisfyIt) {
  const LineNormalForm f = LineNormal(1, 2, 4, 6);
  EXPECT_NEAR(f.B, 0.6, kTight);
  EXPECT_NEAR(f.A, 0.8, kTight);
  EXPECT_NEAR(f.dx, 3, kTight);
  EXPECT_NEAR(f.dy, 4, kTight);
  EXPECT_NEAR(f.len2, 25, kTight);
  for (Point2 p : {Point2{1, 2}, Point2{4, 6}, Point2{7, 10}})
    EXPECT_NEAR(f.A * p.x - f.B * p.y, f.C, kTight);
}

TEST(LineNormal, CoincidentPointsDoNotDivideByZero) {
  const LineNormalForm f = LineNormal(3, 3, 3, 3);
  EXPECT_EQ(f.len2, 0.0000001);
  EXPECT_TRUE(std::isfinite(f.C));
}

TEST(IntersectLines, CrossingLiesOnBothLines) {
  struct Case { Point2 a1, a2, b1, b2; };
  for (const Case& c : {Case{{0, 0}, {10, 0}, {5, -5}, {5, 5}},
                        Case{{-3, 1}, {7, 4}, {2, 9}, {3, -8}},
                        Case{{100, 100}, {101, 100.5}, {0, 0}, {1, -0.25}}}) {
    const Intersection x = IntersectLines(LineNormal(c.a1, c.a2), LineNormal(c.b1, c.b2));
    ASSERT_TRUE(x);
    EXPECT_LT(DistToLine(x.p, c.a1, c.a2), kTight);
    EXPECT_LT(DistToLine(x.p, c.b1, c.b2), kTight);
  }
}

TEST(IntersectLines, NearlyParallelLimitFollowsTheTolerance) {
  auto at = [](double deg) {
    const double a = deg * 3.14159265358979323846 / 180.0;
    return LineNormal(0, 0, 100 * std::cos(a), 100 * std::sin(a));
  };
  const LineNormalForm base = LineNormal(-50, 0, 50, 0);
  const Intersection x02 = IntersectLines(base, at(0.02));
  ASSERT_TRUE(x02);
  EXPECT_NEAR(x02.p.x, 0, 1e-6);
  EXPECT_NEAR(x02.p.y, 0, 1e-6);
  EXPECT_EQ(IntersectLines(base, at(0.01)).error, GeoError::ParallelLines);
  // A tighter chaining tolerance lets 0.01° through.
  const double tol = KernelTolerances::FromChainingTolerance(0.0001).intersection;
  EXPECT_TRUE(IntersectLines(base, at(0.01), tol));
  EXPECT_EQ(IntersectLines(base, LineNormal(-50, 1, 50, 1)).error, GeoError::ParallelLines);
}

TEST(KernelTolerances, FifthOfChainingToleranceWithAFloor) {
  EXPECT_DOUBLE_EQ(KernelTolerances{}.intersection, 0.0002);
  EXPECT_DOUBLE_EQ(KernelTolerances::FromChainingTolerance(0.001).intersection, 0.0002);
  EXPECT_DOUBLE_EQ(KernelTolerances::FromChainingTolerance(0.00001).intersection, 0.00002);
  EXPECT_DOUBLE_EQ(KernelTolerances::FromChainingTolerance(0.01).intersection, 0.002);
}

TEST(IntersectLineCircle, BothCrossingsLieOnLineAndCircleInTravelOrder) {
  const Point2 a{-10, 1}, b{10, 4}, c{1, 2};
  const double r = 5;
  const LineNormalForm f = LineNormal(a, b);
  const Intersection first = IntersectLineCircle(f, c, r, +1);
  const Intersection second = IntersectLineCircle(f, c, r, -1);
  ASSERT_TRUE(first);
  ASSERT_TRUE(second);
  for (const Intersection& x : {first, second}) {
    EXPECT_LT(DistToLine(x.p, a, b), kTight);
    EXPECT_LT(DistToCircle(x.p, c, r), kTight);
    EXPECT_FALSE(x.tangent);
  }
  // Side +1 is met first travelling from a towards b.
  EXPECT_LT(Dist(first.p, a), Dist(second.p, a));
  EXPECT_GT(Dist(first.p, second.p), 1);
}

TEST(IntersectLineCircle, SmallMissTouchesAtTheFootLargerMissFails) {
  const Point2 c{0, 0};
  // Horizontal lines passing 0.0001 and 0.001 outside a circle of radius 5.
  const LineNormalForm near = LineNormal(-10, 5.0001, 10, 5.0001);
  for (int side : {+1, -1}) {
    const Intersection x = IntersectLineCircle(near, c, 5, side);
    ASSERT_TRUE(x);
    EXPECT_TRUE(x.tangent);
    EXPECT_NEAR(x.p.x, 0, kTight);
    EXPECT_NEAR(x.p.y, 5.0001, kTight);  // the foot of the perpendicular
  }
  const LineNormalForm far = LineNormal(-10, 5.001, 10, 5.001);
  EXPECT_EQ(IntersectLineCircle(far, c, 5, +1).error, GeoError::LineCircleMiss);
  // An exact tangent gives one point for both sides.
  const Intersection t = IntersectLineCircle(LineNormal(5, -3, 5, 3), c, 5, -1);
  ASSERT_TRUE(t);
  EXPECT_NEAR(t.p.x, 5, kTight);
  EXPECT_NEAR(t.p.y, 0, kTight);
}

TEST(IntersectCircles, SidesAreLeftAndRightOfTheCentreLine) {
  const Intersection left = IntersectCircles({0, 0}, 5, {6, 0}, 5, +1);
  const Intersection right = IntersectCircles({0, 0}, 5, {6, 0}, 5, -1);
  ASSERT_TRUE(left);
  ASSERT_TRUE(right);
  EXPECT_NEAR(left.p.x, 3, kTight);
  EXPECT_NEAR(left.p.y, 4, kTight);
  EXPECT_NEAR(right.p.x, 3, kTight);
  EXPECT_NEAR(right.p.y, -4, kTight);
}

TEST(IntersectCircles, CrossingsLieOnBothCircles) {
  struct Case { Point2 c1; double r1; Point2 c2; double r2; };
  for (const Case& k : {Case{{1, 1}, 3, {4, 5}, 4}, Case{{-2, 7}, 10, {1, 1}, 4},
                        Case{{0, 0}, 2, {0, 3}, 2}}) {
    for (int side : {+1, -1}) {
      const Intersection x = IntersectCircles(k.c1, k.r1, k.c2, k.r2, side);
      ASSERT_TRUE(x);
      EXPECT_LT(DistToCircle(x.p, k.c1, k.r1), kTight);
      EXPECT_LT(DistToCircle(x.p, k.c2, k.r2), kTight);
      // Left of centre 1 -> centre 2 for side +1.
      const double cross = (k.c2.x - k.c1.x) * (x.p.y - k.c1.y) - (k.c2.y - k.c1.y) * (x.p.x - k.c1.x);
      EXPECT_GT(cross * side, 0);
    }
  }
}

TEST(IntersectCircles, TouchingApartNestedAndConcentric) {
  for (int side : {+1, -1}) {
    const Intersection t = IntersectCircles({0, 0}, 5, {10, 0}, 5, side);
    ASSERT_TRUE(t);
    EXPECT_TRUE(t.tangent);
    EXPECT_NEAR(t.p.x, 5, kTight);
    EXPECT_NEAR(t.p.y, 0, kTight);
  }
  // Touching from inside: radius 5 about the origin, radius 2 about (3, 0).
  const Intersection inner = IntersectCircles({0, 0}, 5, {3, 0}, 2, +1);
  ASSERT_TRUE(inner);
  EXPECT_NEAR(inner.p.x, 5, kTight);
  EXPECT_NEAR(inner.p.y, 0, kTight);

  EXPECT_EQ(IntersectCircles({0, 0}, 5, {10.001, 0}, 5, +1).error, GeoError::CirclesMiss);
  EXPECT_EQ(IntersectCircles({0, 0}, 5, {1, 0}, 2, +1).error, GeoError::CirclesMiss);
  EXPECT_EQ(IntersectCircles({0, 0}, 5, {0, 0}, 5, +1).error, GeoError::ConcentricCircles);
  EXPECT_EQ(IntersectCircles({0, 0}, 5, {0.0001, 0}, 5, 0.0001, +1).error,
            GeoError::ConcentricCircles);
}


// The tangency margin is 0.00001: a chord whose half-length margin is above it
// gives two crossings, one at or below it a single touching point. Rows a
// decade either side of it, and further out, so a threshold raised or lowered
// tenfold or more fails one.
struct MarginCase {
  double margin;
  bool tangent;
};
constexpr MarginCase kMarginCases[] = {
    {0.1, false},      {0.01, false},   {0.001, false},    {0.0001, false}, {0.00002, false},
    {0.000005, true},  {0.000001, true}, {0.0, true},      {-0.00005, true},
};

TEST(IntersectLineCircle, TangentOnlyWithinTheTangencyMargin) {
  const Point2 c{2, -1};
  const double r = 5;
  for (const MarginCase& k : kMarginCases) {
    // A horizontal line at distance r - margin from the centre.
    const double y = c.y + r - k.margin;
    const Point2 a{-10, y}, b{10, y};
    const Intersection first = IntersectLineCircle(LineNormal(a, b), c, r, +1);
    const Intersection second = IntersectLineCircle(LineNormal(a, b), c, r, -1);
    ASSERT_TRUE(first) << k.margin;
    ASSERT_TRUE(second) << k.margin;
    EXPECT_EQ(first.tangent, k.tangent) << k.margin;
    EXPECT_LT(DistToLine(first.p, a, b), kTight) << k.margin;
    if (k.tangent) {
      EXPECT_NEAR(first.p.x, c.x, kTight) << k.margin;  // the foot of the perpendicular
      EXPECT_NEAR(second.p.x, c.x, kTight) << k.margin;
    } else {
      // Two crossings, both on the circle, half a chord either side of the foot.
      const double half = std::sqrt(r * r - (r - k.margin) * (r - k.margin));
      EXPECT_LT(DistToCircle(first.p, c, r), 1e-9) << k.margin;
      EXPECT_LT(DistToCircle(second.p, c, r), 1e-9) << k.margin;
      EXPECT_NEAR(Dist(first.p, second.p), 2 * half, 1e-9) << k.margin;
    }
  }
}

TEST(IntersectCircles, TangentOnlyWithinTheTangencyMargin) {
  const Point2 c1{-1, 3};
  const double r = 5;
  for (const MarginCase& k : kMarginCases) {
    // Equal circles whose common chord lies r - margin from each centre.
    const Point2 c2{c1.x + 2 * (r - k.margin), c1.y};
    const Intersection left = IntersectCircles(c1, r, c2, r, +1);
    const Intersection right = IntersectCircles(c1, r, c2, r, -1);
    ASSERT_TRUE(left) << k.margin;
    ASSERT_TRUE(right) << k.margin;
    EXPECT_EQ(left.tangent, k.tangent) << k.margin;
    if (k.tangent) {
      EXPECT_NEAR(Dist(left.p, right.p), 0, kTight) << k.margin;
    } else {
      for (const Intersection& x : {left, right}) {
        EXPECT_LT(DistToCircle(x.p, c1, r), 1e-9) << k.margin;
        EXPECT_LT(DistToCircle(x.p, c2, r), 1e-9) << k.margin;
      }
      EXPECT_GT(left.p.y, c1.y) << k.margin;
      EXPECT_LT(right.p.y, c1.y) << k.margin;
    }
  }
}

// Near-tangent elements in random sizes, places and directions, the margin
// spread over seven decades about the tangency margin. A crossing outside the
// margin must lie on both elements; one inside may be off the circle by no more
// than the margin itself.
TEST(Intersections, SeededNearTangentSweep) {
  constexpr double kSpecMargin = 0.00001;
  std::mt19937 rng(20240611);
  std::uniform_real_distribution<double> unit(0, 1);
  auto margin = [&] {
    const double m = std::pow(10.0, -8 + 6 * unit(rng));  // 1e-8 .. 1e-2
    return m;
  };
  int tangents = 0, crossings = 0;
  for (int i = 0; i < 2000; ++i) {
    const Point2 c{200 * unit(rng) - 100, 200 * unit(rng) - 100};
    const double r = 0.5 + 500 * unit(rng);
    const double dir = 2 * kPi * unit(rng);
    const Point2 u{std::cos(dir), std::sin(dir)};
    const double m = margin();
    // Clear of the threshold by more than the rounding of the set-up.
    if (std::fabs(m - kSpecMargin) < 1e-9) continue;
    const bool expectTangent = m <= kSpecMargin;

    // A line with normal u at distance r - m from the centre.
    const Point2 foot{c.x + (r - m) * u.x, c.y + (r - m) * u.y};
    const Point2 a{foot.x - 50 * u.y, foot.y + 50 * u.x}, b{foot.x + 50 * u.y, foot.y - 50 * u.x};
    for (int side : {+1, -1}) {
      const Intersection x = IntersectLineCircle(LineNormal(a, b), c, r, side);
      ASSERT_TRUE(x) << i;
      EXPECT_EQ(x.tangent, expectTangent) << i << " margin " << m;
      EXPECT_LT(DistToLine(x.p, a, b), 1e-8) << i;
      EXPECT_LT(DistToCircle(x.p, c, r), expectTangent ? kSpecMargin : 1e-8) << i << " margin " << m;
    }

    // A second circle of radius r2 placed so that the chord lies r - m from c.
    const double r2 = 0.5 + 500 * unit(rng);
    const double t = r - m;
    const double d = t + std::sqrt(std::max(0.0, r2 * r2 - (r * r - t * t)));
    const Point2 c2{c.x + d * u.x, c.y + d * u.y};
    for (int side : {+1, -1}) {
      const Intersection x = IntersectCircles(c, r, c2, r2, side);
      ASSERT_TRUE(x) << i;
      EXPECT_EQ(x.tangent, expectTangent) << i << " margin " << m;
      EXPECT_LT(DistToCircle(x.p, c, r), expectTangent ? kSpecMargin : 1e-7) << i << " margin " << m;
    }
    (expectTangent ? tangents : crossings) += 1;
  }
  // Both outcomes are well represented.
  EXPECT_GT(tangents, 400);
  EXPECT_GT(crossings, 400);
}

}  // namespace
}  // namespace zk
