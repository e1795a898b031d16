/*
 * Tests Chamfer, which trims two lines back from their corner and joins the cut points with a new
 * line, along with LineOffset and ArcOffset in copy and move modes. Picks are built by the
 * fixture's pick, which orders a line's ends by nearness to the click. Geometry errors go through
 * the fixture's showError, which records them and posts a titled message on the host. Refused
 * calls leave the store as it was.
 */
#include <gtest/gtest.h>

#include "edit_fixture.h"

namespace zk {
namespace {

using test::Dist;
using test::DistToCircle;
using test::DistToLine;
using test::kTight;

class Chamfer : public ::testing::Test, public test::EditFixture {};

TEST_F(Chamfer, CutsBothLinesBackFromTheCornerAndJoinsThem) {
  // Either direction of each line gives the same result.
  struct Case { Point2 a1, a2, b1, b2; };
  // The second case reverses both lines, so the cut must not depend on which end is stored first.
  for (const Case& c : {Case{{0, 0}, {10, 0}, {0, 0}, {0, 10}}, Case{{10, 0}, {0, 0}, {0, 10}, {0, 0}}}) {
    store.clear();
    addLine(c.a1.x, c.a1.y, c.a2.x, c.a2.y);
    addLine(c.b1.x, c.b1.y, c.b2.x, c.b2.y);
    // Cutting 2 along the first line and 3 along the second places the cut points at (2, 0) and
    // (0, 3), so the chamfer is √(4 + 9) = √13 long.
    const EditResult r = zk::Chamfer(store, ctx, 11, {5, 0}, 12, {0, 5}, 2, 3);
    ASSERT_EQ(r.created, (std::vector<int32_t>{13}));
    // Each line now runs from the cut point to its far end.
    const Point2 e11[2] = {start(11), end(11)}, e12[2] = {start(12), end(12)};
    EXPECT_TRUE((Dist(e11[0], {2, 0}) < kTight && Dist(e11[1], {10, 0}) < kTight) ||
                (Dist(e11[1], {2, 0}) < kTight && Dist(e11[0], {10, 0}) < kTight));
    EXPECT_TRUE((Dist(e12[0], {0, 3}) < kTight && Dist(e12[1], {0, 10}) < kTight) ||
                (Dist(e12[1], {0, 3}) < kTight && Dist(e12[0], {0, 10}) < kTight));
    EXPECT_NEAR(Dist(start(13), end(13)), std::sqrt(13.0), kTight);
    EXPECT_LT(DistToLine(start(13), {0, 0}, {10, 0}), kTight);
    EXPECT_LT(DistToLine(end(13), {0, 0}, {0, 10}), kTight);
    // The fixture sets ctx.append.colour to 4.
    EXPECT_EQ(store.slot(13).colour, 4);  // the current colour
  }
}

TEST_F(Chamfer, OopsRemovesTheChamferLineAndRestoresTheLines) {
  addLine(0, 0, 10, 0);
  addLine(0, 0, 0, 10);
  zk::Chamfer(store, ctx, 11, {5, 0}, 12, {0, 5}, 2, 3);
  // trim.created holds the slot appended by the last chamfer, and oops works from that record.
  EXPECT_EQ(store.trim.created, 13);
  store.oops();
  EXPECT_EQ(store.typeAt(13), -11);
  EXPECT_EQ(start(11).x, 0);
  EXPECT_EQ(start(12).y, 0);
  EXPECT_EQ(store.counters.lines, 2);
}

TEST_F(Chamfer, RefusalsAndMessages) {
  addLine(0, 0, 10, 0);
  addLine(0, 0, 0, 10);
  addLine(0, 1, 10, 1);
  // A zero distance and the same line picked twice are both refused, and neither posts a message.
  EXPECT_EQ(zk::Chamfer(store, ctx, 11, {5, 0}, 12, {0, 5}, 0, 3).status, EditStatus::Refused);
  EXPECT_EQ(zk::Chamfer(store, ctx, 11, {5, 0}, 11, {6, 0}, 1, 1).status, EditStatus::Refused);
  EXPECT_TRUE(host.messages.empty());

  // A distance of 10 on a line exactly 10 long is already rejected with message 299, and 11 on the
  // second line gives 300.
  EXPECT_EQ(zk::Chamfer(store, ctx, 11, {5, 0}, 12, {0, 5}, 10, 3).message, 299);
  EXPECT_EQ(host.messages.back().text, "Chamfer one is longer than line one");
  EXPECT_EQ(zk::Chamfer(store, ctx, 11, {5, 0}, 12, {0, 5}, 2, 11).message, 300);
  EXPECT_EQ(host.messages.back().text, "Chamfer two is longer than line two");
  EXPECT_EQ(host.messages.back().title, "Geometry Error");
  EXPECT_EQ(zk::Chamfer(store, ctx, 11, {5, 0}, 13, {5, 1}, 1, 1).error, GeoError::ParallelLines);
  EXPECT_EQ(store.count, 13);
  EXPECT_EQ(start(11).x, 0);
}

class Offset : public ::testing::Test, public test::EditFixture {};

TEST_F(Offset, LineCopyLiesAtTheDistanceOnTheClickedSide) {
  addLine(0, 0, 10, 0);
  // Gives the line a dashed style so the test can check that copies carry it in num.
  store.LoadElem(11);
  store.el.value = ls::Dashed;
  store.SaveElem(11);
  struct Case { Point2 pickAt; Point2 click; double y; };
  // Each case pairs a pick near one end with a click above or below the line. The offset is passed
  // as -5, yet the copy lands 5 away on whichever side the click is, so y comes out as +5 or -5.
  for (const Case& c : {Case{{1, 0}, {5, 3}, 5}, Case{{9, 0}, {5, 3}, 5}, Case{{1, 0}, {5, -1}, -5},
                        Case{{9, 0}, {-3, -0.1}, -5}}) {
    // Every call adds a copy, so the four cases fill slots 12..15.
    const EditResult r = LineOffset(store, ctx, 11, pick(11, c.pickAt), c.click, -5, OffsetMode::Copy);
    ASSERT_EQ(r.created.size(), 1u);
    const int32_t n = r.created[0];
    EXPECT_NEAR(DistToLine(start(n), {0, 0}, {10, 0}), 5, kTight);
    EXPECT_NEAR(DistToLine(end(n), {0, 0}, {10, 0}), 5, kTight);
    EXPECT_NEAR(start(n).y, c.y, kTight);
    EXPECT_NEAR(end(n).y, c.y, kTight);
    EXPECT_NEAR(Dist(start(n), end(n)), 10, kTight);
    EXPECT_EQ(store.slot(n).num, ls::Dashed);
  }
  // Picked near (0, 0), the copy runs from above that end.
  EXPECT_NEAR(start(12).x, 0, kTight);
  EXPECT_NEAR(start(12).y, 5, kTight);
  EXPECT_NEAR(end(12).x, 10, kTight);
}

TEST_F(Offset, LineMoveChangesTheLineInPlace) {
  addLine(0, 0, 10, 10);
  // The click (0, 5) lies on the upper-left side of the diagonal. Moving by 2 along the normal
  // (-1, 1)/√2 takes the start to about (-1.41, 1.41), which is why x comes out negative.
  const EditResult r = LineOffset(store, ctx, 11, pick(11, {1, 1}), {0, 5}, 2, OffsetMode::Move);
  EXPECT_TRUE(r.created.empty());
  EXPECT_EQ(store.count, 11);
  EXPECT_NEAR(DistToLine(start(11), {0, 0}, {10, 10}), 2, kTight);
  EXPECT_NEAR(DistToLine(end(11), {0, 0}, {10, 10}), 2, kTight);
  EXPECT_LT(start(11).x, 0);
}

TEST_F(Offset, LineOffsetOfZeroIsRefusedWithAMessage) {
  addLine(0, 0, 10, 0);
  const EditResult r = LineOffset(store, ctx, 11, pick(11, {1, 0}), {5, 3}, 0, OffsetMode::Copy);
  EXPECT_EQ(r.status, EditStatus::Failed);
  EXPECT_EQ(host.messages.back().text, "Zero Length not allowed");
  EXPECT_EQ(store.count, 11);
}

TEST_F(Offset, ArcCopyOutwardsInwardsAndMove) {
  addArc(1, 2, 5, 30, 120);  // 11
  // The centre is (1, 2) with radius 5. The click (1, 9) is 7 from the centre, outside the circle,
  // so radius 5 + 2 = 7. The click (1, 3) is 1 from the centre, inside, so 5 - 2 = 3. Centre and
  // angles stay unchanged.
  const EditResult out = ArcOffset(store, ctx, 11, {1, 9}, 2, OffsetMode::Copy);
  const EditResult in = ArcOffset(store, ctx, 11, {1, 3}, 2, OffsetMode::Copy);
  ASSERT_EQ(out.created.size(), 1u);
  ASSERT_EQ(in.created.size(), 1u);
  EXPECT_EQ(store.slot(out.created[0]).x[4], 7);
  EXPECT_EQ(store.slot(in.created[0]).x[4], 3);
  for (int32_t n : {out.created[0], in.created[0]}) {
    EXPECT_EQ(store.slot(n).x[1], 1);
    EXPECT_EQ(store.slot(n).x[2], 2);
    EXPECT_EQ(angle(n, 5), 30);
    EXPECT_EQ(angle(n, 6), 120);
  }
  // A move with the click outside and offset 1 changes slot 11's radius to 6 in place rather than
  // appending.
  ArcOffset(store, ctx, 11, {1, 20}, 1, OffsetMode::Move);
  EXPECT_EQ(store.slot(11).x[4], 6);
  EXPECT_LT(DistToCircle(arcPoint(11, 45), {1, 2}, 6), kTight);
}

TEST_F(Offset, ArcOffsetPastTheCentreIsAnError) {
  addArc(0, 0, 5, 0, 90);
  // Inward by 6 on radius 5 would pass the centre, so this gives the error and exactly one
  // message, and nothing is appended.
  const EditResult r = ArcOffset(store, ctx, 11, {1, 1}, 6, OffsetMode::Copy);
  EXPECT_EQ(r.error, GeoError::OffsetGreaterThanRadius);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "Offset Greater than Radius");
  EXPECT_EQ(store.count, 11);
  EXPECT_EQ(ArcOffset(store, ctx, 11, {1, 1}, 0, OffsetMode::Copy).status, EditStatus::Refused);
}

}  // namespace
}  // namespace zk
