// Pass-line crossings of a fill: how joints and tangents count, so that the
// pairs of crossings stay the pieces inside the region.

#include <gtest/gtest.h>

#include <cmath>

#include "geom/fill_scan.h"
#include "geom/region_fill.h"

namespace zk {
namespace {

// A line at z 0 between two plane points.
PathEntry L(Point2 a, Point2 b) { return MakeLine({a.x, a.y, 0}, {b.x, b.y, 0}); }

// The crossings of a horizontal pass line at height y with one closed path.
std::vector<PassCrossing> AtHeight(const std::vector<PathEntry>& path, double y, double angle = 0) {
  RegionList r;
  AppendChain(r, MakePathList(path));
  // The pass starts at x = -100, left of every test path, and runs at the given angle through
  // height y.
  return PassCrossings(MakePassLine({-100, y}, angle, 0, 1), r.entries, r.chainOf);
}

TEST(PassCrossings, JointsCountByTheStartInclusiveEndExclusiveRule) {
  // The diamond's side vertices (5, 0) and (-5, 0) lie on the pass at y = 0. Each counts once,
  // because a joint belongs to the entry starting there and not to the one ending there.
  const std::vector<PathEntry> diamond = {L({0, -5}, {5, 0}), L({5, 0}, {0, 5}), L({0, 5}, {-5, 0}),
                                          L({-5, 0}, {0, -5})};
  // An arc ending where a line starts: the arc's end counts as well.
  const std::vector<PathEntry> dee = {MakeArc({0, 0}, 0, 5, 270, 360), L({5, 0}, {0, 5}), L({0, 5}, {0, -5})};
  // The top of this circle, (0, 5), is inside the first arc, not at a joint, so a pass at y = 5
  // only grazes it.
  const std::vector<PathEntry> ring = {MakeArc({0, 0}, 0, 5, 0, 180), MakeArc({0, 0}, 0, 5, 180, 360)};
  struct Case {
    const char* name;
    const std::vector<PathEntry>& path;
    double y;
    size_t count;
  };
  const Case cases[] = {
      {"line to line vertex: once at each side", diamond, 0, 2},
      {"between the vertices", diamond, 2, 2},
      {"arc to line vertex: twice, an odd line", dee, 0, 3},
      {"tangent to a circle: the same point twice", ring, 5, 2},
      {"clear of everything", ring, 5.1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<PassCrossing> got = AtHeight(c.path, c.y);
    ASSERT_EQ(got.size(), c.count);
    for (const PassCrossing& p : got) EXPECT_NEAR(p.at.y, c.y, 1e-9);
  }
  const std::vector<PassCrossing> tangent = AtHeight(ring, 5);
  // Both tangent crossings sit at the same x.
  EXPECT_NEAR(tangent[0].at.x, tangent[1].at.x, 1e-9);
}

TEST(PassCrossings, AreSortedAlongThePassAndCappedAtAHundred) {
  // A comb whose teeth cross a pass line 2 x 60 times.
  std::vector<PathEntry> comb;
  for (int k = 0; k < 60; ++k) {
    // Each tooth rises from (2k, 0) to (2k + 1, 10) and falls to (2k + 2, 0), so y = 5 crosses it
    // twice, 120 times in all. The three closing lines lie at or below y = 0 and never meet the
    // pass.
    comb.push_back(L({k * 2.0, 0}, {k * 2.0 + 1, 10}));
    comb.push_back(L({k * 2.0 + 1, 10}, {k * 2.0 + 2, 0}));
  }
  comb.push_back(L({120, 0}, {120, -1}));
  comb.push_back(L({120, -1}, {0, -1}));
  comb.push_back(L({0, -1}, {0, 0}));
  std::vector<PassCrossing> got = AtHeight(comb, 5);
  ASSERT_EQ(got.size(), static_cast<size_t>(kMaxPassCrossings)) << "the first hundred, in entry order";
  // Reversed first so the sort has work to do.
  std::reverse(got.begin(), got.end());
  SortAlongPass(got, {-100, 5});
  for (size_t k = 1; k < got.size(); ++k) EXPECT_LT(got[k - 1].at.x, got[k].at.x);
}

TEST(RegionFill, SignedAreaTellsTheSenseOfLinesAndArcs) {
  const PathList square = MakePathList({L({0, 0}, {2, 0}), L({2, 0}, {2, 2}), L({2, 2}, {0, 2}), L({0, 2}, {0, 0})});
  // The unit sense follows the path order: the square of side 2 runs counterclockwise and gives
  // +4. The circle of radius 2 made of two arcs gives 4π.
  EXPECT_NEAR(SignedArea(square), 4, 1e-12);
  EXPECT_NEAR(SignedArea(ReversedPath(square)), -4, 1e-12);
  const PathList circle = MakePathList({MakeArc({3, 1}, 0, 2, 0, 180), MakeArc({3, 1}, 0, 2, 180, 360)});
  EXPECT_NEAR(SignedArea(circle), M_PI * 4, 1e-9);
  EXPECT_NEAR(SignedArea(ReversedPath(circle)), -M_PI * 4, 1e-9);
}

TEST(RegionFill, HatchSegmentsLieAtTheAngleAndSpacingAndInsideTheChain) {
  RegionList r;
  AppendChain(r, MakePathList({MakeArc({0, 0}, 0, 10, 0, 180), MakeArc({0, 0}, 0, 10, 180, 360)}));
  FillInput in;
  in.angle = 45;
  in.step = 2;
  in.segmentsOnly = true;
  // The circle has radius 10 and the passes are 2 apart at 45°. A 20-wide region holds about ten
  // passes, hence at least nine segments. segmentsOnly leaves moves empty.
  const FillResult f = FillRegion(r, in);
  ASSERT_EQ(f.status, FillStatus::Done);
  EXPECT_TRUE(f.moves.empty());
  ASSERT_GE(f.segments.size(), 9u);
  const double c = std::cos(M_PI / 4), s = std::sin(M_PI / 4);
  std::vector<double> offsets;
  for (const FillSegment& g : f.segments) {
    const double dx = g.to.x - g.from.x, dy = g.to.y - g.from.y;
    EXPECT_NEAR(std::fabs(dx * s - dy * c), 0, 1e-9) << "at 45 degrees";
    EXPECT_NEAR(std::hypot(g.from.x, g.from.y), 10, 1e-9) << "ends on the circle";
    EXPECT_NEAR(std::hypot(g.to.x, g.to.y), 10, 1e-9);
    // The projection on the pass normal (-sin, cos) is each pass's distance from the parallel
    // through the origin.
    offsets.push_back(-g.from.x * s + g.from.y * c);  // distance across the passes
  }
  std::sort(offsets.begin(), offsets.end());
  for (size_t k = 1; k < offsets.size(); ++k) EXPECT_NEAR(offsets[k] - offsets[k - 1], 2, 0.0011);
  // The outermost passes lie within one spacing of the circle's edge at -10 and +10, within the
  // same 0.0011 slack.
  EXPECT_LT(offsets.front() + 10, 2.0011) << "no strip wider than the spacing at the edge";
  EXPECT_LT(10 - offsets.back(), 2.0011);
}

}  // namespace
}  // namespace zk
