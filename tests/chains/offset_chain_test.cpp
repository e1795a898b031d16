// Offset Chain and Fillet Chain on the store.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "chain_fixture.h"
#include "chains/chain_offset.h"
#include "ops/append.h"

namespace zk::chain_test {
namespace {

// Slot of the first appended element, as in the groups tests.
constexpr int32_t kFirst = 11;

struct Box {
  // The extents start inverted so that the first line end sets real values.
  double xmin = 1e9, ymin = 1e9, xmax = -1e9, ymax = -1e9;
  int lines = 0, arcs = 0;
};

// The extents and element counts of the slots [from, to].
Box Extent(const ElementStore& s, int32_t from, int32_t to) {
  Box b;
  // The range is inclusive. Only lines widen the extents, through their ends at x[1], x[2] and
  // x[4], x[5]; arcs are only counted.
  for (int32_t j = from; j <= to; ++j) {
    const auto& x = s.slot(j).x;
    if (s.typeAt(j) == et::Line) {
      ++b.lines;
      for (int k : {1, 4}) {
        b.xmin = std::min(b.xmin, x[k]);
        b.xmax = std::max(b.xmax, x[k]);
        b.ymin = std::min(b.ymin, x[k + 1]);
        b.ymax = std::max(b.ymax, x[k + 1]);
      }
    } else if (s.typeAt(j) == et::Arc) {
      ++b.arcs;
    }
  }
  return b;
}

struct OffsetFixture : ChainFixture {
  // A chain of a counter-clockwise rectangle from the origin.
  void chainRectangle(double w, double h) {
    addLine(0, 0, w, 0);
    addLine(w, 0, w, h);
    addLine(w, h, 0, h);
    addLine(0, h, 0, 0);
    startAt(kFirst, {0, 0});
    assembler.follow(std::nullopt);
  }
  AppendContext append;
};

TEST(OffsetChain, SharpLeftOfACounterClockwiseSquareGoesInwards) {
  OffsetFixture f;
  f.chainRectangle(10, 10);
  // Chain 1, distance 1, three copies, sharp corners. A positive distance on a counter-clockwise
  // chain goes inwards: copy k sits k + 1 in, so the sides are 8, 6 and 4 starting at x = 1, 2 and
  // 3.
  ChainOffsetRequest r{1, 1.0, 3, CornerStyle::Sharp, false, 0, false};
  const ChainOffsetResult res = OffsetChain(f.ctx, f.append, r);
  ASSERT_TRUE(res.ran);
  ASSERT_EQ(res.created.size(), 12u);
  for (int rep = 0; rep < 3; ++rep) {
    SCOPED_TRACE(rep);
    const int32_t from = res.created[static_cast<size_t>(rep) * 4];
    const Box b = Extent(f.store, from, from + 3);
    const double side = 8 - 2 * rep;
    EXPECT_EQ(b.lines, 4);
    EXPECT_NEAR(b.xmax - b.xmin, side, 1e-9);
    EXPECT_NEAR(b.ymax - b.ymin, side, 1e-9);
    EXPECT_NEAR(b.xmin, 1 + rep, 1e-9);
    // The copies are new free elements, not members of the chain.
    for (int32_t s = from; s <= from + 3; ++s) EXPECT_EQ(f.link(s), 0);
  }
  EXPECT_EQ(f.link(kFirst), 1);  // the chain stays
}

TEST(OffsetChain, RollRightOfTheSquareGoesOutwardsWithArcs) {
  OffsetFixture f;
  f.chainRectangle(10, 10);
  // A negative distance goes outwards, and rolled corners add one arc per corner: 8 elements per
  // copy. Widths are 12, 14 and 16, and each arc has radius rep + 1 about a square corner with a
  // 90 degree span.
  ChainOffsetRequest r{1, -1.0, 3, CornerStyle::Roll, false, 0, false};
  const ChainOffsetResult res = OffsetChain(f.ctx, f.append, r);
  ASSERT_EQ(res.created.size(), 24u);
  for (int rep = 0; rep < 3; ++rep) {
    SCOPED_TRACE(rep);
    const int32_t from = res.created[static_cast<size_t>(rep) * 8];
    const Box b = Extent(f.store, from, from + 7);
    EXPECT_EQ(b.lines, 4);
    EXPECT_EQ(b.arcs, 4);
    EXPECT_NEAR(b.xmax - b.xmin, 12 + 2 * rep, 1e-9);
    for (int32_t s = from; s <= from + 7; ++s) {
      if (f.store.typeAt(s) != et::Arc) continue;
      const auto& x = f.store.slot(s).x;
      EXPECT_NEAR(x[4], rep + 1, 1e-6);  // about a corner of the square, stored counter-clockwise
      EXPECT_TRUE(std::fabs(x[1]) < 1e-9 || std::fabs(x[1] - 10) < 1e-9);
      EXPECT_GT(x[6], x[5]);
      EXPECT_NEAR(x[6] - x[5], 90, 1e-6);
    }
  }
}

TEST(OffsetChain, FilletRoundsEveryCornerAndReplacesTheChain) {
  OffsetFixture f;
  f.chainRectangle(20, 10);
  const int group = f.table.allocate();
  // A single fillet copy of chain 1 placed into a freshly allocated group. The results lie back on
  // the rectangle's sides with radius-2 arcs at the corners.
  ChainOffsetRequest r{1, 2.0 - kOffsetSideBias, 1, CornerStyle::Roll, true, -group, false};
  const ChainOffsetResult res = OffsetChain(f.ctx, f.append, r);
  ASSERT_EQ(res.created.size(), 8u);
  const Box b = Extent(f.store, res.created.front(), res.created.back());
  EXPECT_EQ(b.lines, 4);
  EXPECT_EQ(b.arcs, 4);
  EXPECT_NEAR(b.xmin, 0, 1e-6);  // back on the rectangle's sides
  EXPECT_NEAR(b.xmax, 20, 1e-6);
  EXPECT_NEAR(b.ymin, 0, 1e-6);
  EXPECT_NEAR(b.ymax, 10, 1e-6);
  for (int32_t s : res.created) {
    EXPECT_EQ(f.link(s), -group);
    const auto& x = f.store.slot(s).x;
    if (f.store.typeAt(s) == et::Arc) {
      EXPECT_NEAR(x[4], 2, 1e-6);
    } else {
      // Each side shortened by 2 at both ends.
      const bool horizontal = std::fabs(x[2] - x[5]) < 1e-9;
      const double lo = horizontal ? std::min(x[1], x[4]) : std::min(x[2], x[5]);
      const double hi = horizontal ? std::max(x[1], x[4]) : std::max(x[2], x[5]);
      EXPECT_NEAR(lo, 2, 1e-6);
      // Shortened by 2 at each end: horizontal sides run from 2 to 18, vertical sides from 2 to 8.
      EXPECT_NEAR(hi, horizontal ? 18 : 8, 1e-6);
    }
  }
  // At least one new element must have been drawn in the Group colour.
  EXPECT_NE(std::find(f.drawer.drawn.begin(), f.drawer.drawn.end(), std::pair<int32_t, int>{res.created[0], cc::Group}),
            f.drawer.drawn.end());
  // The fillet replaces the chain: the original lines are deleted with link 1 - 2000, number 1 is
  // freed and 1 is kept as the last chain or group.
  for (int32_t s = kFirst; s < kFirst + 4; ++s) {
    EXPECT_EQ(f.store.typeAt(s), et::deleted(et::Line));
    EXPECT_EQ(f.link(s), 1 - 2000);
  }
  EXPECT_FALSE(f.table.used(1));
  EXPECT_EQ(f.table.groupCount, 1);
  EXPECT_EQ(f.store.lastChainOrGroup, 1);
}

TEST(OffsetChain, NothingHappensWithoutAChainFileOrDistance) {
  OffsetFixture f;
  f.chainRectangle(10, 10);
  const int32_t count = f.store.count;
  // Zero distance, or a chain number with no file, does nothing.
  EXPECT_FALSE(OffsetChain(f.ctx, f.append, ChainOffsetRequest{1, 0.0, 1, CornerStyle::Sharp, false, 0, false}).ran);
  EXPECT_FALSE(OffsetChain(f.ctx, f.append, ChainOffsetRequest{7, 1.0, 1, CornerStyle::Sharp, false, 0, false}).ran);
  // A square of 10 offset inwards by 6 dissolves: no copy.
  const ChainOffsetResult swallowed =
      OffsetChain(f.ctx, f.append, ChainOffsetRequest{1, 6.0, 1, CornerStyle::Sharp, false, 0, false});
  EXPECT_TRUE(swallowed.created.empty());
  EXPECT_EQ(f.store.count, count);
}

}  // namespace
}  // namespace zk::chain_test
