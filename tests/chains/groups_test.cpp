// Groups: window selection, undo and delete with Oops, Group to Chain.

#include <gtest/gtest.h>

#include <cmath>

#include "chain_fixture.h"
#include "chains/group_to_chain.h"
#include "chains/groups.h"
#include "geom/path_list.h"

namespace zk::chain_test {
namespace {

// Slot of the first element a test appends; later elements take consecutive slots, so a square's
// four lines are kFirst to kFirst + 3.
constexpr int32_t kFirst = 11;

// Signed area of a loaded chain (lines only): positive counter-clockwise.
double SignedArea(const PathList& list) {
  // Shoelace sum of each entry's endpoints, halved. For the 10 by 10 square walked
  // counter-clockwise from the origin, the terms are 0, 100, 100 and 0, giving 200 / 2 = 100.
  double a = 0;
  for (const PathEntry& e : list.entries) a += e.from.x * e.to.y - e.to.x * e.from.y;
  return a / 2;
}

PathList Load(ChainFixture& f, int number) {
  // Converts the parsed records of the chain file into a path, with an empty second argument.
  return RecordsToPath(f.records(number), {}).list;
}

TEST(Groups, WindowTakesWhatLiesWhollyInside) {
  ChainFixture f;
  f.addSquare(0, 0, 10);
  f.addArc(5, 10, 5, 0, 180);  // its mid-angle point (5, 15) lies outside
  f.addPoint(2, 2);
  // A hatch line already carrying link 3.
  f.addElement(et::Hatch, {0, 1, 1, 0, 2, 2, 0}, 0, 7, 3);
  // The window runs from (-1, -1) to (11, 12.5). The colour 7 matters only to the colour filters,
  // and the empty transform means store coordinates are used as they are.
  GroupWindow w{{-1, -1}, {11, 12.5}, GroupFilter::Lines, 7, {}};
  const int g = GroupByWindow(f.ctx, w);
  ASSERT_EQ(g, 1);
  for (int32_t s = kFirst; s < kFirst + 4; ++s) EXPECT_EQ(f.link(s), -1);
  EXPECT_EQ(f.link(kFirst + 4), 0);
  EXPECT_EQ(f.link(kFirst + 5), 0);  // "Lines Only": not the point
  EXPECT_EQ(f.link(kFirst + 6), 3);  // nor the hatch line
  EXPECT_EQ(f.table.groupCount, 1);
  EXPECT_EQ(f.table.start(1).x, 0.0);

  // With every type allowed, a second window makes group 2 from the point and the hatch line; the
  // arc still reaches outside.
  w.filter = GroupFilter::All;
  EXPECT_EQ(GroupByWindow(f.ctx, w), 2);
  EXPECT_EQ(f.link(kFirst + 5), -2);
  EXPECT_EQ(f.link(kFirst + 6), -2);  // "All Elements" takes the hatch

  // An empty window yields 0 and hands back the number it took, so the table's allocation count is
  // unchanged.
  const uint16_t before = f.table.allocations;
  EXPECT_EQ(GroupByWindow(f.ctx, GroupWindow{{100, 100}, {110, 110}, GroupFilter::All, 7, {}}), 0);
  EXPECT_FALSE(f.table.used(3));  // the number was given back
  EXPECT_EQ(f.table.allocations, before);
}

// A dimension goes with the window only when both points it measures,
// (x1, x2) and (x3, x4), are inside.
TEST(Groups, WindowTakesADimensionByTheTwoPointsItMeasures) {
  ChainFixture f;
  // The dimension measures (0, 0) and (10, 5). The window to (6, 4) leaves out (10, 5); the window
  // to (11, 6) holds both.
  f.addElement(et::Dimension, {0, 0, 0, 10, 5, 3, 0});
  EXPECT_EQ(GroupByWindow(f.ctx, GroupWindow{{-1, -1}, {6, 4}, GroupFilter::All, 7, {}}), 0);
  EXPECT_EQ(f.link(kFirst), 0);
  EXPECT_EQ(GroupByWindow(f.ctx, GroupWindow{{-1, -1}, {11, 6}, GroupFilter::All, 7, {}}), 1);
  EXPECT_EQ(f.link(kFirst), -1);
}

TEST(Groups, ColourFiltersAndRotatedView) {
  ChainFixture f;
  f.addLine(1, 1, 2, 1, 0, 4);
  f.addLine(1, 2, 2, 2, 0, 5);
  EXPECT_EQ(GroupByWindow(f.ctx, GroupWindow{{0, 0}, {3, 3}, GroupFilter::Colour, 4, {}}), 1);
  EXPECT_EQ(f.link(kFirst), -1);
  EXPECT_EQ(f.link(kFirst + 1), 0);
  // The colour-4 line is already in group 1, so only the colour-5 line forms group 2.
  EXPECT_EQ(GroupByWindow(f.ctx, GroupWindow{{0, 0}, {3, 3}, GroupFilter::NotColour, 4, {}}), 2);
  EXPECT_EQ(f.link(kFirst + 1), -2);

  ChainFixture r;
  r.addLine(1, 1, 2, 1);
  // A view turned by 180 degrees: the line sits at (-2..-1, -1).
  auto turn = [](Point3 p) { return Point2{-p.x, -p.y}; };
  EXPECT_EQ(GroupByWindow(r.ctx, GroupWindow{{0, 0}, {3, 3}, GroupFilter::All, 7, turn}), 0);
  EXPECT_EQ(GroupByWindow(r.ctx, GroupWindow{{-3, -3}, {0, 0}, GroupFilter::All, 7, turn}), 1);
}

TEST(Groups, DeleteThenOopsRestoresElementsAndChainFile) {
  ChainFixture f;
  f.addSquare(0, 0, 10);
  // Starts on the first line near the origin; following with no stop slot closes the square as
  // chain 1.
  f.startAt(kFirst, {0, 0});
  f.assembler.follow(std::nullopt);
  const std::string text = f.chainText(1);
  ASSERT_FALSE(text.empty());
  const int linesBefore = f.store.counters.lines;

  // Delete turns the members into deleted lines and lowers the line counter. The chain's text is
  // moved into the LastCh file, the number is freed, and the store remembers chain 1 as the last
  // chain or group.
  ASSERT_TRUE(UnlinkChainOrGroup(f.ctx, 1, UnlinkMode::Delete));
  for (int32_t s = kFirst; s < kFirst + 4; ++s) EXPECT_EQ(f.store.typeAt(s), et::deleted(et::Line));
  EXPECT_EQ(f.store.counters.lines, linesBefore - 4);
  EXPECT_FALSE(f.files.exists(ChainFileName("/tmp-chains/", 1)));
  EXPECT_EQ(f.files.files["/tmp-chains/LastCh.M$$"], text);
  EXPECT_FALSE(f.table.used(1));
  EXPECT_EQ(f.store.lastChainOrGroup, 1);

  // Oops returns the number it restored under. It brings back the elements, links and file, and
  // sets the last chain or group back to 0.
  EXPECT_EQ(RestoreDeletedChain(f.ctx, 1), 1);
  for (int32_t s = kFirst; s < kFirst + 4; ++s) {
    EXPECT_EQ(f.store.typeAt(s), et::Line);
    EXPECT_EQ(f.link(s), 1);
  }
  EXPECT_EQ(f.chainText(1), text);
  EXPECT_FALSE(f.files.exists("/tmp-chains/LastCh.M$$"));
  EXPECT_TRUE(f.table.used(1));
  EXPECT_EQ(f.store.counters.lines, linesBefore);
  EXPECT_EQ(f.store.lastChainOrGroup, 0);
}

TEST(Groups, OopsRelinksMembersWhenTheirNumberWasTakenMeanwhile) {
  ChainFixture f;
  f.addSquare(0, 0, 10);
  f.addLine(20, 0, 30, 0);
  f.startAt(kFirst, {0, 0});
  f.assembler.follow(std::nullopt);
  UnlinkChainOrGroup(f.ctx, 1, UnlinkMode::Delete);
  // While chain 1 is deleted, a new chain on the lone line takes number 1.
  f.startAt(kFirst + 4, {20, 0});  // takes number 1 again
  f.assembler.follow(kFirst + 4);
  ASSERT_EQ(f.link(kFirst + 4), 1);
  // Number 1 is taken, so the restore uses 2. The members are relinked to 2 and the saved text
  // becomes chain 2's file: five records for the square, and two for the line still in chain 1.
  const int n = RestoreDeletedChain(f.ctx, 1);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(f.link(kFirst), 2);  // with the chain file they belong to
  EXPECT_EQ(f.records(2).size(), 5u);
  EXPECT_EQ(f.records(1).size(), 2u);
}

TEST(Groups, UndoFreesMembersAndAllClearsEverything) {
  ChainFixture f;
  f.addSquare(0, 0, 10);
  f.addSquare(20, 0, 10);
  f.startAt(kFirst, {0, 0});
  f.assembler.follow(std::nullopt);
  // The chain holds number 1, so the window around the second square makes group 2.
  GroupByWindow(f.ctx, GroupWindow{{19, -1}, {31, 11}, GroupFilter::All, 7, {}});
  ASSERT_EQ(f.link(kFirst + 4), -2);

  // A negative number addresses a group. Undo frees its members without deleting them and releases
  // the number.
  ASSERT_TRUE(UnlinkChainOrGroup(f.ctx, -2, UnlinkMode::Undo));
  EXPECT_EQ(f.link(kFirst + 4), 0);
  EXPECT_EQ(f.table.groupCount, 0);
  EXPECT_FALSE(f.table.used(2));

  GroupByWindow(f.ctx, GroupWindow{{19, -1}, {31, 11}, GroupFilter::All, 7, {}});
  // Deleting everything leaves every element deleted, members of chain 1 with link 1 - 2000, no
  // number in use, no chain files listed with that extension and a line count of 0.
  UnlinkAll(f.ctx, UnlinkMode::Delete);
  for (int32_t s = kFirst; s < kFirst + 8; ++s) EXPECT_LT(f.store.typeAt(s), 0);
  EXPECT_EQ(f.link(kFirst), 1 - 2000);
  EXPECT_FALSE(f.table.anyUsed());
  EXPECT_TRUE(f.files.list("/tmp-chains/", ".CW$").empty());
  EXPECT_EQ(f.store.counters.lines, 0);
}

TEST(Groups, ColourLayerStopAndTaperOfMembers) {
  ChainFixture f;
  f.addSquare(0, 0, 10);
  f.startAt(kFirst, {0, 0});
  f.assembler.follow(std::nullopt);
  // Returns how many members changed: the square's four lines.
  EXPECT_EQ(ChangeColourOfLink(f.ctx, 1, 3), 4);
  EXPECT_EQ(f.store.slot(kFirst + 2).colour, 3);
  LayerChange lc;
  lc.layer = 1;
  // With automatic layer selection on, both x[3] and x[6] of each member are set to levelUV, here
  // 25.
  lc.autoLayerSelection = true;
  lc.levelUV = 25;
  EXPECT_EQ(ChangeLayerOfLink(f.ctx, 1, lc), 4);
  EXPECT_EQ(f.store.layerAt(kFirst), 1);
  EXPECT_EQ(f.store.slot(kFirst).x[3], 25);
  EXPECT_EQ(f.store.slot(kFirst).x[6], 25);

  // A taper mark gives the member the Taper colour and stores the taper value in num.
  EXPECT_TRUE(SetTaper(f.ctx, kFirst, 1.5));
  EXPECT_EQ(f.store.slot(kFirst).colour, cc::Taper);
  EXPECT_EQ(f.store.slot(kFirst).num, 1.5);
  EXPECT_TRUE(SetStop(f.ctx, kFirst + 1));
  EXPECT_EQ(f.store.slot(kFirst + 1).colour, cc::Stop);
  // An unused slot is refused.
  EXPECT_FALSE(SetStop(f.ctx, 999));
}

TEST(Groups, ReverseChainRewritesTheFile) {
  ChainFixture f;
  f.addSquare(0, 0, 10);
  f.startAt(kFirst, {0, 0});
  f.assembler.follow(std::nullopt);
  // The square's area is +100 before reversing and -100 after.
  const double before = SignedArea(Load(f, 1));
  ASSERT_TRUE(ReverseChain(f.ctx, 1));
  EXPECT_DOUBLE_EQ(SignedArea(Load(f, 1)), -before);
  ASSERT_TRUE(ReverseChain(f.ctx, 1));
  // Reversing twice restores the original order. The file holds a starting record at the origin,
  // then one line record for each corner back to the origin, each ending with CRLF.
  EXPECT_EQ(f.chainText(1),
            "9,0.0,0.0,0.0,7,0\r\n1,10.0,0.0,0.0,7,0\r\n1,10.0,10.0,0.0,7,0\r\n1,0.0,10.0,0.0,7,0\r\n"
            "1,0.0,0.0,0.0,7,0\r\n");
}

TEST(GroupToChain, NestedSquaresOnLayersZeroAndOneTurnOppositeWays) {
  // Runs once with chains made across all layers and once with chains made per layer.
  for (bool byLayer : {false, true}) {
    SCOPED_TRACE(byLayer ? "per layer" : "all layers");
    ChainFixture f;
    f.addSquare(0, 0, 10, 0, true);
    f.addSquare(2, 2, 6, 1, true);
    ASSERT_EQ(GroupByWindow(f.ctx, GroupWindow{{-1, -1}, {11, 11}, GroupFilter::All, 7, {}}), 1);
    const GroupToChainResult r = GroupToChain(f.ctx, f.assembler, byLayer);
    EXPECT_EQ(r.chainsMade, 2);
    EXPECT_FALSE(r.full);
    EXPECT_EQ(f.table.groupCount, 0);
    const int outer = f.link(kFirst), inner = f.link(kFirst + 4);
    ASSERT_GT(outer, 0);
    ASSERT_GT(inner, 0);
    EXPECT_NE(outer, inner);
    const PathList a = Load(f, outer), b = Load(f, inner);
    EXPECT_TRUE(IsClosedPath(a));
    EXPECT_TRUE(IsClosedPath(b));
    // Both squares were drawn counter-clockwise, yet the test expects the layer 0 chain to come
    // out clockwise and the layer 1 chain counter-clockwise.
    EXPECT_LT(SignedArea(a), 0);  // layer 0: clockwise
    EXPECT_GT(SignedArea(b), 0);  // layer 1: counter-clockwise
  }
}

TEST(GroupToChain, PointsFollowInStorageOrderAndFullTableStops) {
  ChainFixture f;
  // (1, 0) is nearest the first point but was stored last, so the chain order of (0, 0), (5, 5),
  // (1, 0) shows storage order wins.
  f.addPoint(0, 0);
  f.addPoint(5, 5);
  f.addPoint(1, 0);
  GroupByWindow(f.ctx, GroupWindow{{-1, -1}, {6, 6}, GroupFilter::All, 7, {}});
  const GroupToChainResult r = GroupToChain(f.ctx, f.assembler, false);
  EXPECT_EQ(r.chainsMade, 1);
  const auto recs = f.records(1);
  ASSERT_EQ(recs.size(), 3u);
  EXPECT_EQ(recs[0].colour, kThreadPointColour);
  EXPECT_DOUBLE_EQ(recs[1].at.x, 5);
  EXPECT_DOUBLE_EQ(recs[2].at.x, 1);

  // Groups and chains share table numbers. With a limit of 2, the group holds one number and the
  // first square's chain takes the other, so the second square cannot become a chain.
  ChainFixture g(2);
  g.addSquare(0, 0, 1);
  g.addSquare(5, 0, 1);
  g.addSquare(10, 0, 1);
  GroupByWindow(g.ctx, GroupWindow{{-1, -1}, {12, 2}, GroupFilter::All, 7, {}});
  const GroupToChainResult full = GroupToChain(g.ctx, g.assembler, false);
  EXPECT_TRUE(full.full);
  EXPECT_EQ(full.chainsMade, 1);
  ASSERT_FALSE(g.host.messages.empty());
  EXPECT_EQ(g.host.messages.back().text, "Maximum number of elements exceeded");
  // The stop leaves the square that was not reached still in group 1.
  EXPECT_EQ(g.link(kFirst + 4), -1);  // still grouped
  EXPECT_TRUE(g.table.used(1));
  EXPECT_NE(g.table.groupCount, 0);
}

}  // namespace
}  // namespace zk::chain_test

namespace zk::chain_test {
namespace {

TEST(GroupToChain, PickDrivenPiecesChooseNearestMembers) {
  ChainFixture f;
  // Arc about the origin with radius 5, from 0 to 90 degrees.
  f.addArc(0, 0, 5, 0, 90);  // ends (5, 0) and (0, 5)
  f.addLine(20, 0, 30, 0);
  f.addPoint(1, 1);
  f.addPoint(9, 9);
  f.addPoint(2, 2);
  GroupByWindow(f.ctx, GroupWindow{{-10, -10}, {40, 40}, GroupFilter::All, 7, {}});
  EXPECT_EQ(FirstGroupMember(f.store, 1), kFirst);
  // With a third argument of 3, no member is found and the result is 0.
  EXPECT_EQ(FirstGroupMember(f.store, 1, 3), 0);
  // The pick at (0.5, 5.5) lies nearer the arc's end at (0, 5). The radius of -5 marks the member
  // as taken clockwise from that end.
  const StartPick p = NearestGroupMember(f.store, 1, {0.5, 5.5});
  EXPECT_EQ(p.slot, kFirst);
  EXPECT_DOUBLE_EQ(p.radius, -5);  // its end angle was nearer: clockwise
  // (1.2, 1.2) is nearest the point at (1, 1) in slot kFirst + 2, and (3, 3) is nearest (2, 2) in
  // slot kFirst + 4.
  EXPECT_EQ(NearestGroupPoint(f.store, 1, {1.2, 1.2}), kFirst + 2);
  EXPECT_EQ(NearestGroupPoint(f.store, 1, {3, 3}), kFirst + 4);

  // A point chain made of nearest points, as the command drives it.
  f.assembler.groupMode = true;
  f.assembler.groupNumber = 1;
  ASSERT_EQ(f.assembler.start(StartPickNear(f.store, kFirst + 2, {1, 1})), StartStatus::Started);
  EXPECT_TRUE(f.assembler.pointChain);
  Point2 at{1, 1};
  // Adds the nearest remaining point until none is left. The loop ending after (2, 2) and then (9,
  // 9) shows that points already in the chain are no longer offered.
  for (int32_t next; (next = NearestGroupPoint(f.store, 1, at)) != 0;) {
    ASSERT_TRUE(f.assembler.addPoint(next));
    at = {f.store.slot(next).x[1], f.store.slot(next).x[2]};
  }
  // The chain file is closed before it is read back.
  f.assembler.closeChainFile();
  const auto recs = f.records(f.assembler.chainNumber());
  ASSERT_EQ(recs.size(), 3u);
  EXPECT_DOUBLE_EQ(recs[1].at.x, 2);
  EXPECT_DOUBLE_EQ(recs[2].at.x, 9);
}

}  // namespace
}  // namespace zk::chain_test
