// Chain assembly: start, the follow walk and its four ends, branch choices.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "chain_fixture.h"

namespace zk::chain_test {
namespace {

// Slot number of the first element a fixture adds. Later additions are addressed as kFirst + 1,
// kFirst + 2 and so on, and the last test uses 11 directly for the same slot.
constexpr int32_t kFirst = 11;

// The second line starts at (10 + dx, dy, dz). Offsets of 0.0009 in every axis join, and 0.0011 in
// a single axis does not. The 0.00099 case joins even though its straight distance is about
// 0.0017, so each axis is compared on its own. No case closes, so the walk always ends Open and
// sets the status text.
TEST(ChainAssembly, ToleranceIsABoxPerAxis) {
  struct Case {
    const char* name;
    double dx, dy, dz;
    bool joins;
  };
  for (const Case c : {Case{"0.0009 in every axis", 0.0009, 0.0009, 0.0009, true},
                       Case{"0.0011 in Y", 0, 0.0011, 0, false},
                       Case{"0.0011 in Z", 0, 0, 0.0011, false},
                       Case{"diagonal 0.0016", 0.00099, 0.00099, 0.00099, true}}) {
    SCOPED_TRACE(c.name);
    ChainFixture f;
    f.addLine(0, 0, 10, 0);
    // In addElement's value list, the entries after the leading 0 are read here as start x, y, z
    // and then end x, y, z. The end keeps dz, so only the joining end is offset.
    f.addElement(et::Line, {0, 10 + c.dx, c.dy, c.dz, 20, 0, c.dz});
    ASSERT_EQ(f.startAt(kFirst, {0, 0}), StartStatus::Started);
    const FollowResult r = f.assembler.follow(std::nullopt);
    EXPECT_EQ(r.how, ChainEnd::Open);
    // link() gives the chain number an element belongs to, and 0 means it was not taken.
    EXPECT_EQ(f.link(kFirst + 1), c.joins ? 1 : 0);
    EXPECT_EQ(f.host.status, "Chain is not Closed!");
  }
}

// The last side stops at (0.0001, -0.0001), close to the start. The pick (1, 0.1) lies near the
// (0, 0) end of the first side, so the walk starts there and runs toward (10, 0).
TEST(ChainAssembly, ClosedSquareSnapsTheLastRecordOntoTheStart) {
  ChainFixture f;
  f.addLine(0, 0, 10, 0);
  f.addLine(10, 0, 10, 10);
  f.addLine(10, 10, 0, 10);
  f.addLine(0, 10, 0.0001, -0.0001);  // lands within the snap tolerance
  ASSERT_EQ(f.startAt(kFirst, {1, 0.1}), StartStatus::Started);
  EXPECT_TRUE(f.assembler.inProgress());
  const FollowResult r = f.assembler.follow(std::nullopt);
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.how, ChainEnd::Closed);
  EXPECT_EQ(f.host.status, "");
  // Each record line holds a kind (9 for the start, 1 for a line), then x, y, z, colour and layer.
  // The last record reads exactly 0.0,0.0, which shows the snapped end was written rather than the
  // stored one.
  EXPECT_EQ(f.chainText(1),
            "9,0.0,0.0,0.0,7,0\r\n"
            "1,10.0,0.0,0.0,7,0\r\n"
            "1,10.0,10.0,0.0,7,0\r\n"
            "1,0.0,10.0,0.0,7,0\r\n"
            "1,0.0,0.0,0.0,7,0\r\n");
  for (int32_t s = kFirst; s < kFirst + 4; ++s) EXPECT_EQ(f.link(s), 1);
  // The table keeps chain 1's start point (0, 0). After free() the same field holds
  // ChainTable::kFreeMarker.
  EXPECT_EQ(f.table.start(1).x, 0.0);
  EXPECT_FALSE(f.assembler.inProgress());
}

// The pick (9, 0.1) is nearer the (10, 0) corner, so the chain starts at that corner and runs back
// toward (0, 0). It then goes up the left side, which reverses the walk of the previous test.
TEST(ChainAssembly, PickNearTheOtherCornerWalksTheOtherWay) {
  ChainFixture f;
  f.addSquare(0, 0, 10);
  ASSERT_EQ(f.startAt(kFirst, {9, 0.1}), StartStatus::Started);
  EXPECT_EQ(f.assembler.follow(std::nullopt).how, ChainEnd::Closed);
  const auto recs = f.records(1);
  ASSERT_EQ(recs.size(), 5u);
  EXPECT_DOUBLE_EQ(recs[0].at.x, 10);
  EXPECT_DOUBLE_EQ(recs[1].at.x, 0);      // along the picked side, away from the corner
  EXPECT_DOUBLE_EQ(recs[2].at.y, 10);     // then up the left side
}

// At (10, 0) both the square's next side (kFirst + 1) and the spur (kFirst + 4) touch. With
// branchChecking on, follow stops there, lists both candidates, sets the status, beeps once and
// draws each candidate once in cc::Stop.
TEST(ChainAssembly, BranchOnAsksAmongTheCandidates) {
  ChainFixture f;
  f.addSquare(0, 0, 10);
  f.addLine(10, 0, 15, -5);  // touches the first corner reached
  f.assembler.branchChecking = true;
  ASSERT_EQ(f.startAt(kFirst, {0, 0}), StartStatus::Started);
  FollowResult r = f.assembler.follow(std::nullopt);
  ASSERT_TRUE(r.needsChoice());
  EXPECT_EQ(r.candidateCount, 2);
  EXPECT_EQ(r.candidates, (std::vector<ChainCandidate>{{kFirst + 1, 1}, {kFirst + 4, 1}}));
  EXPECT_EQ(f.host.status, "Select next element");
  EXPECT_EQ(f.host.beeps, 1);
  const auto stopDrawn = [&](int32_t s) {
    return std::count(f.drawer.drawn.begin(), f.drawer.drawn.end(), std::pair<int32_t, int>{s, cc::Stop}) == 1;
  };
  EXPECT_TRUE(stopDrawn(kFirst + 1));
  EXPECT_TRUE(stopDrawn(kFirst + 4));

  // Choosing a slot outside the candidate list changes nothing but the beep count.
  r = f.assembler.choose(kFirst + 2);  // not a candidate: beep, still waiting
  EXPECT_TRUE(r.needsChoice());
  EXPECT_EQ(f.host.beeps, 2);

  // Once the side is chosen, the walk closes the square. The spur stays unlinked and is redrawn in
  // its own colour, and the last thing drawn is the final side in chain colour.
  r = f.assembler.choose(kFirst + 1);
  EXPECT_EQ(r.how, ChainEnd::Closed);
  EXPECT_EQ(f.link(kFirst + 4), 0);
  EXPECT_EQ(f.drawer.drawn.back(), (std::pair<int32_t, int>{kFirst + 3, cc::Chain}));
  EXPECT_NE(std::find(f.drawer.drawn.begin(), f.drawer.drawn.end(), std::pair<int32_t, int>{kFirst + 4, kOwnColour}),
            f.drawer.drawn.end());
}

// No branch checking is on here. At (10, 0) the spur wins because it was stored before the
// square's side. The spur ends at a loose point, so the chain closes nothing: kFirst + 1 is linked
// and kFirst + 2 is not.
TEST(ChainAssembly, BranchOffTakesTheElementStoredFirst) {
  ChainFixture f;
  f.addLine(0, 0, 10, 0);
  f.addLine(10, 0, 15, -5);  // stored before the square's next side
  f.addLine(10, 0, 10, 10);
  f.addLine(10, 10, 0, 10);
  f.addLine(0, 10, 0, 0);
  ASSERT_EQ(f.startAt(kFirst, {0, 0}), StartStatus::Started);
  const FollowResult r = f.assembler.follow(std::nullopt);
  EXPECT_EQ(r.how, ChainEnd::Open);
  EXPECT_EQ(f.link(kFirst + 1), 1);
  EXPECT_EQ(f.link(kFirst + 2), 0);
}

// Abandoning at the choice gives Escaped and clears the status. The start record and the first
// side stay written, neither candidate is linked, and the assembler stops waiting.
TEST(ChainAssembly, AbandonedChoiceKeepsWhatWasTaken) {
  ChainFixture f;
  f.addSquare(0, 0, 10);
  f.addLine(10, 0, 15, -5);
  f.assembler.branchChecking = true;
  f.startAt(kFirst, {0, 0});
  ASSERT_TRUE(f.assembler.follow(std::nullopt).needsChoice());
  const FollowResult r = f.assembler.abandon();
  EXPECT_EQ(r.how, ChainEnd::Escaped);
  EXPECT_EQ(f.host.status, "");
  EXPECT_EQ(f.records(1).size(), 2u);
  EXPECT_EQ(f.link(kFirst + 1), 0);
  EXPECT_FALSE(f.assembler.waiting());
}

// The arc has centre (0, 0) and radius 5 and runs from 0° to 90°. The pick lies near its 90° end
// (0, 5), so the chain starts there and runs to (5, 0). That run is clockwise, so it is recorded
// with radius -5 and angles 90 then 0. Targeting kFirst stops the walk after this one arc.
TEST(ChainAssembly, ArcPickedNearItsEndRunsClockwise) {
  ChainFixture f;
  f.addArc(0, 0, 5, 0, 90);
  ASSERT_EQ(f.startAt(kFirst, {0.2, 4.9}), StartStatus::Started);
  f.assembler.follow(kFirst);
  const auto recs = f.records(1);
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_NEAR(recs[0].at.y, 5, 1e-12);
  EXPECT_EQ(recs[1].kind, RecordKind::Arc);
  EXPECT_DOUBLE_EQ(recs[1].radius, -5);
  EXPECT_DOUBLE_EQ(recs[1].a1, 90);
  EXPECT_DOUBLE_EQ(recs[1].a2, 0);
  EXPECT_DOUBLE_EQ(recs[1].at.x, 5);
}

// A point element lying on the (10, 0) corner is not counted as a second candidate. No choice is
// asked and the square closes.
TEST(ChainAssembly, PointAtAVertexIsNoAlternative) {
  ChainFixture f;
  f.addSquare(0, 0, 10);
  f.addPoint(10, 0);
  f.assembler.branchChecking = true;
  f.startAt(kFirst, {0, 0});
  const FollowResult r = f.assembler.follow(std::nullopt);
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.how, ChainEnd::Closed);
  for (int32_t s = kFirst; s < kFirst + 4; ++s) EXPECT_EQ(f.link(s), 1);
}

// With the start element as target, the chain holds only the start record plus that element. It
// ends without the Open message or a beep.
TEST(ChainAssembly, StartElementAsTargetGivesOneElementChain) {
  ChainFixture f;
  f.addSquare(0, 0, 10);
  f.startAt(kFirst, {0, 0});
  const FollowResult r = f.assembler.follow(kFirst);
  EXPECT_NE(r.how, ChainEnd::Open);
  EXPECT_EQ(f.records(1).size(), 2u);
  EXPECT_EQ(f.host.status, "");
  EXPECT_EQ(f.host.beeps, 0);
}

// Five unit segments lie end to end. Targeting kFirst + 2 takes kFirst, kFirst + 1 and kFirst + 2,
// giving four records with the start, and leaves kFirst + 3 free.
TEST(ChainAssembly, WalkEndsAtTheTargetElement) {
  ChainFixture f;
  for (int i = 0; i < 5; ++i) f.addLine(i, 0, i + 1, 0);
  f.startAt(kFirst, {0, 0});
  const FollowResult r = f.assembler.follow(kFirst + 2);
  EXPECT_EQ(r.how, ChainEnd::AtTarget);
  EXPECT_EQ(f.records(1).size(), 4u);
  EXPECT_EQ(f.link(kFirst + 3), 0);
  EXPECT_EQ(f.host.status, "");
}

// A text and a dimension touch (10, 0), and the line added with 3 as its last argument sits on
// layer 3, which is hidden. None of them is linked, so the chain ends Open after the first line.
TEST(ChainAssembly, TextDimensionsAndHiddenLayersAreNeverTaken) {
  ChainFixture f;
  f.addLine(0, 0, 10, 0);
  f.addElement(et::Text, {0, 10, 0, 0, 0, 0, 1});
  f.addElement(et::Dimension, {0, 10, 0, 0, 20, 0, 0});
  f.addLine(10, 0, 20, 5, 3);
  f.store.layerVisible[3] = false;
  f.startAt(kFirst, {0, 0});
  EXPECT_EQ(f.assembler.follow(std::nullopt).how, ChainEnd::Open);
  for (int32_t s = kFirst + 1; s <= kFirst + 3; ++s) EXPECT_EQ(f.link(s), 0);
}

TEST(ChainAssembly, NoNumberLeftWithMaximumChainsTwo) {
  // The fixture is built with 2 as its argument and gives out chain numbers 1 and 2 only. The
  // third start returns NoNumber before it links anything or creates chain file 3.
  ChainFixture f(2);
  for (int i = 0; i < 3; ++i) f.addLine(0, i * 10, 5, i * 10);
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(f.startAt(kFirst + i, {0, i * 10.0}), StartStatus::Started);
    f.assembler.follow(kFirst + i);
  }
  EXPECT_EQ(f.startAt(kFirst + 2, {0, 20}), StartStatus::NoNumber);
  EXPECT_EQ(f.link(kFirst + 2), 0);
  EXPECT_FALSE(f.files.exists(ChainFileName(f.settings.tempDirectory, 3)));
  EXPECT_FALSE(f.assembler.inProgress());
}

// kFirst is refused as already in a chain. kFirst + 1 was never chained but was added with -4 as
// its last argument, and it is refused as a group member. Both refusals beep, and allocations
// stays 1, so neither uses up a chain number.
TEST(ChainAssembly, ElementAlreadyLinkedIsRefused) {
  ChainFixture f;
  f.addLine(0, 0, 5, 0);
  f.addElement(et::Line, {0, 5, 0, 0, 9, 0, 0}, 0, 7, -4);
  f.startAt(kFirst, {0, 0});
  f.assembler.follow(kFirst);
  EXPECT_EQ(f.startAt(kFirst, {0, 0}), StartStatus::AlreadyLinked);
  EXPECT_EQ(f.host.status, "Element already in Chain");
  EXPECT_EQ(f.startAt(kFirst + 1, {5, 0}), StartStatus::AlreadyLinked);
  EXPECT_EQ(f.host.status, "Element already in Group");
  EXPECT_EQ(f.host.beeps, 2);
  EXPECT_EQ(f.table.allocations, 1);
}

// The middle line is coloured cc::Taper and gets 1.5 saved as its value. That value appears as its
// record's z. The third line is coloured cc::Stop, and the drawer gets one stop point at x 0, the
// far end (0, 10) of that line.
TEST(ChainAssembly, TaperAndStopMarkersTravelIntoTheRecords) {
  ChainFixture f;
  f.addLine(0, 0, 10, 0);
  f.addElement(et::Line, {0, 10, 0, 0, 10, 10, 0}, 0, cc::Taper);
  f.store.LoadElem(kFirst + 1);
  f.store.el.value = 1.5;
  f.store.SaveElem(kFirst + 1);
  f.addElement(et::Line, {0, 10, 10, 0, 0, 10, 0}, 0, cc::Stop);
  f.startAt(kFirst, {0, 0});
  f.assembler.follow(std::nullopt);
  const auto recs = f.records(1);
  ASSERT_EQ(recs.size(), 4u);
  EXPECT_DOUBLE_EQ(recs[2].at.z, 1.5);
  EXPECT_EQ(recs[2].colour, cc::Taper);
  EXPECT_EQ(recs[3].colour, cc::Stop);
  ASSERT_EQ(f.drawer.stops.size(), 1u);
  EXPECT_DOUBLE_EQ(f.drawer.stops[0].x, 0);  // at the destination
}

// The abort request is set before the walk, which then ends Escaped with some elements taken. The
// record count is more than the start plus one element and fewer than all 41.
TEST(ChainAssembly, EscapeDuringTheWalkKeepsTheElementsTaken) {
  ChainFixture f;
  for (int i = 0; i < 40; ++i) f.addLine(i, 0, i + 1, 0);
  f.host.abortRequested = true;
  f.startAt(kFirst, {0, 0});
  const FollowResult r = f.assembler.follow(std::nullopt);
  EXPECT_EQ(r.how, ChainEnd::Escaped);
  EXPECT_EQ(f.host.status, "");
  const size_t n = f.records(1).size();
  EXPECT_GT(n, 2u);
  EXPECT_LT(n, 41u);
}

// The full circle, with centre (-10, 0) and radius 5, touches the arc's end at (-5, 0). In the
// first case the 90° end is picked and the arc runs counter-clockwise with radius 5. In the second
// the 270° end is picked and the arc runs clockwise with radius -5. In each case the circle's
// record gets the same sign as the arc before it.
TEST(ChainAssembly, FullCircleKeepsTheTurningSenseOfTheArcBefore) {
  struct Case {
    double a0, a1;  // the arc reaching the circle's point (-5, 0)
    Point2 pick;
    double circleRadius;
  };
  for (const Case c : {Case{90, 180, {0.1, 5}, 5.0}, Case{180, 270, {0.1, -5}, -5.0}}) {
    ChainFixture f;
    f.addArc(0, 0, 5, c.a0, c.a1);
    f.addArc(-10, 0, 5, 0, 360);
    f.startAt(kFirst, c.pick);
    f.assembler.follow(kFirst + 1);
    const auto recs = f.records(1);
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_DOUBLE_EQ(recs[1].radius, -c.circleRadius * -1.0);
    EXPECT_DOUBLE_EQ(recs[2].radius, c.circleRadius);
    // The sign is applied only in the record, and the store's slot data stays unchanged.
    EXPECT_EQ(f.store.slot(kFirst + 1).x[5], 0.0);  // the circle itself is left as stored
  }
}

// The end-point index must pick exactly what a scan of the store picks,
// branches and rescans included.
TEST(ChainAssembly, IndexAndLinearScanBuildTheSameChains) {
  // The fixed seed 7 makes every round reproducible. Each round builds a 6 by 6 grid of unit
  // segments, 30 horizontal and 30 vertical, in shuffled order with random directions.
  std::mt19937 rng(7);
  for (int round = 0; round < 5; ++round) {
    std::vector<std::array<double, 4>> segs;
    for (int i = 0; i < 6; ++i) {
      for (int j = 0; j < 6; ++j) {
        if (i < 5) segs.push_back({double(i), double(j), i + 1.0, double(j)});
        if (j < 5) segs.push_back({double(i), double(j), double(i), j + 1.0});
      }
    }
    std::shuffle(segs.begin(), segs.end(), rng);
    for (auto& s : segs) {
      if (rng() % 2) std::swap(s[0], s[2]), std::swap(s[1], s[3]);
    }
    std::string texts[2];
    for (int mode = 0; mode < 2; ++mode) {
      ChainFixture f;
      f.assembler.linearScan = mode == 1;
      for (const auto& s : segs) f.addLine(s[0], s[1], s[2], s[3]);
      // Every seventh slot that is still free starts a chain, and the loop stops at the first
      // start that fails. Both modes use the same store, so their chain texts must match record
      // for record.
      for (int32_t start = kFirst; start <= f.store.count; start += 7) {
        if (f.link(start) != 0) continue;
        const Slot& sl = f.store.slot(start);
        if (f.startAt(start, {sl.x[1], sl.x[2]}) != StartStatus::Started) break;
        f.assembler.follow(std::nullopt);
        texts[mode] += f.chainText(f.assembler.chainNumber());
      }
    }
    EXPECT_FALSE(texts[0].empty());
    EXPECT_EQ(texts[0], texts[1]) << "round " << round;
  }
}

}  // namespace
}  // namespace zk::chain_test

#include "ops/edit_ops.h"

namespace zk::chain_test {
namespace {

// BreakForChainStart splits the first line at x = 3 into a new slot. The near end is at 3 and the
// far end at 10, the longer piece (7 against 3). The chain then runs from 3 to 10 and up to (10,
// 5), which gives three records.
TEST(ChainAssembly, CtrlAltStartBreaksAndRunsAlongTheLongerPiece) {
  ChainFixture f;
  f.addLine(0, 0, 10, 0);
  f.addLine(10, 0, 10, 5);
  EditContext edit;
  const StartPick p = BreakForChainStart(f.store, edit, kFirst, {3, 0.1, 0});
  ASSERT_GT(p.slot, kFirst + 1);
  EXPECT_NEAR(p.nearEnd.x, 3, 1e-9);
  EXPECT_NEAR(p.farEnd.x, 10, 1e-9);
  ASSERT_EQ(f.assembler.start(p), StartStatus::Started);
  EXPECT_EQ(f.assembler.follow(std::nullopt).how, ChainEnd::Open);
  const auto recs = f.records(1);
  ASSERT_EQ(recs.size(), 3u);
  EXPECT_NEAR(recs[0].at.x, 3, 1e-9);
  EXPECT_DOUBLE_EQ(recs[2].at.y, 5);

  // A slot that does not exist gives a pick with slot 0.
  EXPECT_EQ(BreakForChainStart(f.store, edit, 999, {0, 0, 0}).slot, 0);
}

}  // namespace
}  // namespace zk::chain_test
