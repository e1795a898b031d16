/*
 * Tests the break edits on a store where the first appended element lands in slot 11. BreakAtPoint
 * splits a line or arc at a point, BreakAtMiddle splits it at its midpoint, and BreakMultiple cuts
 * it into equal pieces. A line slot holds its start in x[1..3] and its end in x[4..6]. An arc slot
 * holds its centre in x[1] and x[2], its radius in x[4], and its start and end angles in degrees
 * in x[5] and x[6]. A single break keeps the first piece in the old slot and appends the rest,
 * while BreakMultiple replaces the element outright.
 */
#include <gtest/gtest.h>

#include "edit_fixture.h"

namespace zk {
namespace {

using test::DistToLine;
using test::kTight;

class Break : public ::testing::Test, public test::EditFixture {};

TEST_F(Break, LineSplitsAtThePointIntoTwoPiecesOfItsColourAndLayer) {
  addLine(0, 0, 10, 0, /*layer=*/2, /*colour=*/5);
  // Breaking slot 11 at (4, 0) shortens it to 0..4 and appends slot 12 running 4..10, with the
  // original layer and colour copied over.
  const EditResult r = BreakAtPoint(store, ctx, 11, {4, 0, 0});
  ASSERT_TRUE(r.done());
  ASSERT_EQ(r.created, (std::vector<int32_t>{12}));
  EXPECT_EQ(end(11).x, 4);
  EXPECT_EQ(start(12).x, 4);
  EXPECT_EQ(end(12).x, 10);
  EXPECT_EQ(store.slot(12).colour, 5);
  EXPECT_EQ(store.layerAt(12), 2);
  EXPECT_EQ(store.counters.lines, 2);
}

TEST_F(Break, PointOffTheLineBreaksAtTheFootWithZInProportion) {
  store.el = {};
  store.el.type = et::Line;
  // Start (0, 0, 0) and end (10, 0, 10). The point (4, 3, 99) drops to the foot (4, 0), and its z
  // is 4/10 of the way from 0 to 10, so 4, whatever the point's own 99.
  store.el.x = {0, 0, 0, 0, 10, 0, 10};
  store.append();
  store.countElement(et::Line, +1);
  ASSERT_TRUE(BreakAtPoint(store, ctx, 11, {4, 3, 99}).done());
  EXPECT_NEAR(end(11).x, 4, kTight);
  EXPECT_NEAR(end(11).y, 0, kTight);
  EXPECT_NEAR(store.slot(11).x[6], 4, kTight);
  // The new piece runs at the old end's z.
  EXPECT_EQ(store.slot(12).x[3], 10);
  EXPECT_EQ(store.slot(12).x[6], 10);
}

TEST_F(Break, AtAnEndOrOffTheElementNothingChanges) {
  addLine(0, 0, 10, 0);
  addArc(0, 0, 5, 0, 90);
  struct Case { int32_t slot; Point3 p; bool message; };
  // The first five cases are the line's ends, a point 0.00004 from its start, and the arc's centre
  // and both ends (0° at (5, 0), 90° at (0, 5)), and each must give the message. The last three
  // lie past the line's ends or at 270°, outside the arc's 0..90 sweep, and must fail silently.
  for (const Case& c : {Case{11, {10, 0, 0}, true}, Case{11, {0.00004, 0, 0}, true},
                        Case{12, {0, 0, 0}, true}, Case{12, {5, 0, 0}, true}, Case{12, {0, 5, 0}, true},
                        Case{11, {12, 0, 0}, false}, Case{11, {-2, 0, 0}, false},
                        Case{12, {0, -5, 0}, false}}) {
    host.messages.clear();
    const EditResult r = BreakAtPoint(store, ctx, c.slot, c.p);
    EXPECT_FALSE(r.done()) << c.slot << " " << c.p.x << " " << c.p.y;
    EXPECT_EQ(host.messages.size(), c.message ? 1u : 0u);
    if (c.message) {
      EXPECT_EQ(host.messages[0].text, "Zero Length not allowed");
    }
  }
  // Slots 11 and 12 only: none of the eight attempts appended anything or changed either element.
  EXPECT_EQ(store.count, 12);
  EXPECT_EQ(end(11).x, 10);
  EXPECT_EQ(angle(12, 6), 90);
}

TEST_F(Break, ArcSplitsAtTheAngleOfThePoint) {
  addArc(1, 1, 5, 0, 180);
  // The centre is (1, 1) with radius 5. The point (1, 9) is 8 from the centre, but it lies at 90°,
  // so only its angle decides the split, and the new piece keeps radius 5.
  ASSERT_TRUE(BreakAtPoint(store, ctx, 11, {1, 9, 0}).done());  // straight above the centre
  EXPECT_DOUBLE_EQ(angle(11, 5), 0);
  EXPECT_DOUBLE_EQ(angle(11, 6), 90);
  EXPECT_DOUBLE_EQ(angle(12, 5), 90);
  EXPECT_DOUBLE_EQ(angle(12, 6), 180);
  EXPECT_EQ(store.slot(12).x[4], 5);
}

TEST_F(Break, MiddleOfALineAndOfAnArcAcrossZero) {
  store.el = {};
  store.el.type = et::Line;
  // Start (0, 0, 2) and end (8, 6, 4), so the midpoint is (4, 3) at z 3.
  store.el.x = {0, 0, 0, 2, 8, 6, 4};
  store.append();
  store.countElement(et::Line, +1);
  addArc(0, 0, 5, 350, 10);  // 12
  // The new piece goes to slot 13 because the arc already holds 12.
  ASSERT_TRUE(BreakAtMiddle(store, ctx, 11).done());
  EXPECT_NEAR(end(11).x, 4, kTight);
  EXPECT_NEAR(end(11).y, 3, kTight);
  EXPECT_NEAR(store.slot(11).x[6], 3, kTight);
  EXPECT_NEAR(store.slot(13).x[3], 3, kTight);  // from the break point's z ...
  EXPECT_EQ(store.slot(13).x[6], 4);            // ... to the old end's
  // The arc spans 350..10 across zero, so its middle is 0°. The first piece ends at 360 and the
  // appended piece runs 0..10.
  ASSERT_TRUE(BreakAtMiddle(store, ctx, 12).done());
  EXPECT_NEAR(angle(12, 6), 360, 1e-9);
  EXPECT_NEAR(angle(14, 5), 0, 1e-9);
  EXPECT_NEAR(angle(14, 6), 10, 1e-9);
}

TEST_F(Break, OopsUndoesABreak) {
  addLine(0, 0, 10, 0);
  BreakAtPoint(store, ctx, 11, {4, 0, 0});
  // The test expects the old end restored, slot 12 to read type -11, and the line count back to
  // one.
  store.oops();
  EXPECT_EQ(end(11).x, 10);
  EXPECT_EQ(store.typeAt(12), -11);
  EXPECT_EQ(store.counters.lines, 1);
}

TEST_F(Break, MultipleIntoEqualPiecesReplacesTheElement) {
  addLine(0, 0, 9, 0, 1, 6);  // 11
  const EditResult r = BreakMultiple(store, ctx, 11, 3);
  ASSERT_EQ(r.created, (std::vector<int32_t>{12, 13, 14}));
  EXPECT_EQ(store.typeAt(11), -11);
  for (int k = 0; k < 3; ++k) {
    const int32_t n = 12 + k;
    EXPECT_NEAR(start(n).x, 3.0 * k, kTight);
    EXPECT_NEAR(end(n).x, 3.0 * (k + 1), kTight);
    EXPECT_LT(DistToLine(start(n), {0, 0}, {9, 0}), kTight);
    EXPECT_EQ(store.slot(n).colour, 6);
    EXPECT_EQ(store.layerAt(n), 1);
  }
  EXPECT_EQ(store.counters.lines, 3);
  // Two end points for each of the three lines.
  EXPECT_EQ(store.counters.endPoints, 6);

  // Slot 15, split into four, gives 22.5° pieces from 0 to 90.
  addArc(0, 0, 2, 0, 90);  // 15
  BreakMultiple(store, ctx, 15, 4);
  EXPECT_EQ(store.typeAt(15), -12);
  for (int k = 0; k < 4; ++k) {
    EXPECT_DOUBLE_EQ(angle(16 + k, 5), 22.5 * k);
    EXPECT_DOUBLE_EQ(angle(16 + k, 6), 22.5 * (k + 1));
  }
  EXPECT_EQ(store.counters.arcs, 4);

  const int32_t before = store.count;
  // A count of one would not break anything, so it is refused and no slot is added.
  EXPECT_EQ(BreakMultiple(store, ctx, 12, 1).status, EditStatus::Refused);
  EXPECT_EQ(store.count, before);
}

TEST(EditDefaults, BreakCountStaysAtLeastTwo) {
  EditDefaults d;
  // Values below two are stored as two, and larger ones as given.
  d.rememberBreakCount(1);
  EXPECT_EQ(d.breakCount, 2);
  d.rememberBreakCount(5);
  EXPECT_EQ(d.breakCount, 5);
  d.rememberOffset(2.5);
  EXPECT_EQ(d.offset, 2.5);
}

}  // namespace
}  // namespace zk
