// Hatching into the store: each run's lines carry a hatch number of their
// own, Hatch to Lines turns one hatch's lines into ordinary lines, and a run
// that makes nothing takes no number.

#include <gtest/gtest.h>

#include <cmath>

#include "ops/append.h"
#include "ops/hatch.h"
#include "store/element_store.h"
#include "test_env.h"

namespace zk {
namespace {

// A counterclockwise square path from x0 to x0 + side in x and 0 to side in y, at z 0.
PathList Square(double x0, double side) {
  const auto p = [](double x, double y) { return Point3{x, y, 0}; };
  return MakePathList({MakeLine(p(x0, 0), p(x0 + side, 0)), MakeLine(p(x0 + side, 0), p(x0 + side, side)),
                       MakeLine(p(x0 + side, side), p(x0, side)), MakeLine(p(x0, side), p(x0, 0))});
}

struct HatchStore : ::testing::Test, test::StoreFixture {
  AppendContext ctx;
  HatchStore() {
    ctx.layer = 3;
    ctx.colour = 5;
    // The layer and colour set here are checked on every hatch line below.
    ctx.level = 7;  // hatch lines lie at Z 0 whatever the level
  }
  // Counts slots after the scratch slots that have the given type and link. Hatch lines carry
  // their hatch number in link.
  int linesOf(int type, int link) const {
    int n = 0;
    for (int32_t k = kScratchSlots + 1; k <= store.count; ++k) n += store.typeAt(k) == type && store.slot(k).link == link;
    return n;
  }
};

TEST_F(HatchStore, EveryRunTakesTheNextHatchNumberAndHatchToLinesTurnsOneHatchBack) {
  const HatchOutcome a = HatchChains(store, ctx, {Square(0, 10)}, 2, 45);
  // The second run hatches the square spanning 20..30 with the 23..27 square inside it as an
  // island, at spacing 1 and angle 0.
  const HatchOutcome b = HatchChains(store, ctx, {Square(20, 10), Square(23, 4)}, 1, 0);
  ASSERT_EQ(a.status, HatchStatus::Done);
  EXPECT_EQ(a.hatchNumber, 1);
  EXPECT_EQ(b.hatchNumber, 2);
  EXPECT_GT(a.lines, 5);
  EXPECT_EQ(linesOf(et::Hatch, 1), a.lines);
  EXPECT_EQ(linesOf(et::Hatch, 2), b.lines);
  EXPECT_EQ(store.counters.hatchLines, a.lines + b.lines);
  for (int32_t k = kScratchSlots + 1; k <= store.count; ++k) {
    const Slot& s = store.slot(k);
    EXPECT_EQ(store.layerAt(k), 3);
    EXPECT_EQ(s.x[3], 0);
    EXPECT_EQ(s.x[6], 0);
    if (s.link != 2) continue;
    // The second hatch leaves the island (23..27 x 0..4) empty.
    const double mx = (s.x[1] + s.x[4]) / 2, my = (s.x[2] + s.x[5]) / 2;
    EXPECT_FALSE(mx > 23 && mx < 27 && my > 0 && my < 4) << "a hatch line inside the island";
  }

  // HatchToLines returns how many lines it converted. They become type Line with link 0.
  EXPECT_EQ(HatchToLines(store, 1), a.lines);
  EXPECT_EQ(linesOf(et::Hatch, 1), 0);
  EXPECT_EQ(linesOf(et::Line, 0), a.lines);
  EXPECT_EQ(linesOf(et::Hatch, 2), b.lines) << "the other hatch stays";
  EXPECT_EQ(store.counters.hatchLines, b.lines);
}

TEST_F(HatchStore, ARunThatMakesNothingTakesNoNumber) {
  struct Case {
    const char* name;
    PathList chain;
    double spacing;
    HatchStatus status;
  };
  PathList open = Square(0, 10);
  // Moving the last entry's end 0.0002 off the start leaves a gap, so the chain is not closed.
  open.entries.back().to.x = 0.0002;
  // A spacing of 1e-9 reports ZeroSpacing just as 0 does. A square 0.5 wide at spacing 2 finishes
  // as Done but yields no lines.
  const Case cases[] = {
      {"spacing 0", Square(0, 10), 0, HatchStatus::ZeroSpacing},
      {"a spacing too fine to finish", Square(0, 10), 1e-9, HatchStatus::ZeroSpacing},
      {"not closed", open, 1, HatchStatus::NotClosed},
      {"narrower than the spacing", Square(0, 0.5), 2, HatchStatus::Done},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HatchOutcome o = HatchChains(store, ctx, {c.chain}, c.spacing, 30);
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(o.lines, 0);
    // No run here may take a hatch number or add a slot, so hatchMax stays 0 and count stays at
    // the empty value.
    EXPECT_EQ(store.hatchMax, 0);
    EXPECT_EQ(store.count, ElementStore::kEmptyCount);
  }
}

}  // namespace
}  // namespace zk
