/*
 * Checks how the element store deletes elements, restores them with undelete and Oops, and reports
 * refusals to the host. Deletions are recorded in store.history, and undeleteLast restores the
 * newest first. The per-kind counters and the deleteEnabled and undeleteEnabled flags follow each
 * change. Oops also undoes a pending trim or join record and hands chain or group undo to a
 * listener. Elements added by the fixture start at slot 11.
 */
#include <gtest/gtest.h>

#include "test_env.h"

namespace zk {
namespace {

class Delete : public ::testing::Test, public test::StoreFixture {
 protected:
  // Lists the slots from 11 to store.count whose type is a live line; a deleted line's type
  // changes, so it drops out.
  std::vector<int> liveLines() {
    std::vector<int> out;
    for (int32_t j = 11; j <= store.count; ++j)
      if (store.typeAt(j) == et::Line) out.push_back(j);
    return out;
  }
};

TEST_F(Delete, PointInAChainStaysAndTellsWhy) {
  // A non-zero link marks the point as part of a chain, which blocks its deletion with a message
  // rather than a beep.
  addPoint(1, 1);
  store.LoadElem(11);
  store.el.link = 3;
  store.SaveElem(11);
  EXPECT_EQ(store.deleteElement(11, DeleteKind::Point, 0), DeleteResult::InChain);
  EXPECT_EQ(store.typeAt(11), et::Point);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "Can't Delete Element while in Chain");
  EXPECT_EQ(host.messages[0].title, "Chain Error");
}

TEST_F(Delete, WrongKindOnlyBeeps) {
  addPoint(1, 1);
  EXPECT_EQ(store.deleteElement(11, DeleteKind::Line, 0), DeleteResult::Refused);
  EXPECT_EQ(host.beeps, 1);
  EXPECT_TRUE(host.messages.empty());
  // Slot 10 lies below the first slot the fixture fills, and it is refused the same way.
  EXPECT_EQ(store.deleteElement(10, DeleteKind::Point, 0), DeleteResult::Refused);
}

TEST_F(Delete, LastPointDisablesPDeleteAndEnablesPUndelete) {
  addPoint(1, 1);
  // Removing the last point turns point delete off and point undelete on; index 0 of the flags is
  // for points and index 1 for lines.
  EXPECT_EQ(store.deleteElement(11, DeleteKind::Point, 0), DeleteResult::DeletedLastOfKind);
  EXPECT_FALSE(store.deleteEnabled[0]);
  EXPECT_TRUE(store.undeleteEnabled[0]);
  EXPECT_EQ(store.counters.points, 0);
  EXPECT_EQ(store.typeAt(11), -10);
}

TEST_F(Delete, UndeleteLastRestoresBatchesThenSingles) {
  for (int i = 0; i < 5; ++i) addLine(0, i, 10, i);  // A..E in slots 11..15
  store.deleteElement(11, DeleteKind::Line, 0);      // A
  store.deleteElement(12, DeleteKind::Line, 0);      // B
  // C, D, E as one batch, as delete-all pushes them.
  for (int j = 13; j <= 15; ++j) {
    store.LoadElem(j);
    store.el.type = static_cast<int16_t>(et::deleted(et::Line));
    store.SaveElem(j);
    store.countElement(et::Line, -1);
    // Each slot is pushed negated. undeleteLast takes such a run as one batch and restores all
    // three in one call, before the single deletions B and then A.
    store.history.push_back(-j);
  }
  store.undeleteLast();
  EXPECT_EQ(liveLines(), (std::vector<int>{13, 14, 15}));
  store.undeleteLast();
  EXPECT_EQ(liveLines(), (std::vector<int>{12, 13, 14, 15}));
  store.undeleteLast();
  EXPECT_EQ(liveLines(), (std::vector<int>{11, 12, 13, 14, 15}));
  EXPECT_EQ(store.counters.lines, 5);
  store.undeleteLast();
  ASSERT_FALSE(host.messages.empty());
  EXPECT_EQ(host.messages.back().text, "Nothing to Undelete");
}

TEST_F(Delete, DeleteAllThenLUndeleteRestoresEverythingAndUndeleteSkipsThem) {
  for (int i = 0; i < 4; ++i) addLine(0, i, 10, i);
  addPoint(3, 3);
  store.deleteElement(12, DeleteKind::Line, 0);
  // Only the three live lines count, since slot 12 was already deleted. Undelete all brings back
  // every deleted line, including slot 12, so it returns 4 and leaves nothing to undelete.
  EXPECT_EQ(store.deleteAllOfType(et::Line), 3);
  EXPECT_TRUE(liveLines().empty());
  EXPECT_EQ(store.counters.lines, 0);
  EXPECT_TRUE(store.undeleteEnabled[1]);
  EXPECT_EQ(store.undeleteAllOfType(et::Line), 4);
  EXPECT_EQ(liveLines().size(), 4u);
  EXPECT_FALSE(store.undeleteEnabled[1]);
  EXPECT_EQ(store.counters.lines, 4);
  // The history still names them, but they are live: nothing changes.
  store.undeleteLast();
  EXPECT_EQ(liveLines().size(), 4u);
  EXPECT_EQ(store.counters.lines, 4);
  // The point in slot 15 is untouched by the line operations.
  EXPECT_EQ(store.typeAt(15), et::Point);
}

TEST_F(Delete, ChainedLinesSurviveDeleteAll) {
  addLine(0, 0, 1, 0);
  addLine(0, 1, 1, 1);
  store.LoadElem(11);
  // Delete all skips a linked line, so only slot 12 goes and undelete is still offered.
  store.el.link = 2;
  store.SaveElem(11);
  EXPECT_EQ(store.deleteAllOfType(et::Line), 1);
  EXPECT_EQ(store.typeAt(11), et::Line);
  EXPECT_TRUE(store.undeleteEnabled[1]);
}

TEST_F(Delete, ModeOneMarksTheLinkAndRestoreTakesItBack) {
  addLine(0, 0, 1, 0);
  // Mode 1 also sets the link to -2000 on delete, and restoring sets it back to 0.
  store.deleteElement(11, DeleteKind::Line, 1);
  EXPECT_EQ(store.slot(11).link, -2000);
  store.undeleteLast();
  EXPECT_EQ(store.slot(11).link, 0);
  EXPECT_EQ(store.typeAt(11), et::Line);
}

TEST_F(Delete, OopsRestoresTheLastSingleDeletion) {
  addLine(0, 0, 1, 0);
  addLine(0, 1, 1, 1);
  store.deleteElement(12, DeleteKind::Line, 0);
  store.oops();
  EXPECT_EQ(liveLines(), (std::vector<int>{11, 12}));
  // Oops also clears the history, so the same deletion cannot be undone twice.
  EXPECT_TRUE(store.history.empty());
  // A second Oops has nothing recorded and changes nothing.
  store.oops();
  EXPECT_EQ(liveLines(), (std::vector<int>{11, 12}));
}

TEST_F(Delete, OopsUndoesATrimRecord) {
  addLine(0, 0, 10, 0);
  addLine(20, 0, 30, 0);
  // The trim record holds the element's earlier coordinates and the slot the trim created. Oops
  // writes the coordinates back (so the end moved to 5 returns to 10), deletes the created element
  // and clears the record.
  store.trim.active = true;
  store.trim.slot1 = 11;
  store.trim.x1 = {0, 0, 0, 10, 0, 0};
  store.trim.created = 12;
  store.LoadElem(11);
  store.el.x[4] = 5;
  store.SaveElem(11);
  store.oops();
  EXPECT_EQ(store.slot(11).x[4], 10);
  EXPECT_EQ(store.typeAt(12), et::deleted(et::Line));
  EXPECT_FALSE(store.trim.active);
}

TEST_F(Delete, OopsBringsBackAnArcMergedByAJoin) {
  addArc(0, 0, 5, 0, 90);
  addArc(0, 0, 5, 90, 180);
  // When a second slot is recorded, Oops also restores that element's coordinates, type and arc
  // count, so the deleted arc returns and the first arc narrows back to 90.
  store.trim.active = true;
  store.trim.slot1 = 11;
  store.trim.x1 = {0, 0, 0, 5, 0, 90};
  store.trim.slot2 = 12;
  store.trim.x2 = {0, 0, 0, 5, 90, 180};
  // The join widened the first arc and deleted the second.
  store.LoadElem(11);
  store.el.x[6] = 180;
  store.SaveElem(11);
  store.LoadElem(12);
  store.el.type = static_cast<int16_t>(et::deleted(et::Arc));
  store.SaveElem(12);
  store.countElement(et::Arc, -1);
  store.oops();
  EXPECT_EQ(store.typeAt(12), et::Arc);
  EXPECT_EQ(store.slot(11).x[6], 90);
  EXPECT_EQ(store.counters.arcs, 2);
}

TEST_F(Delete, OopsHandsChainUndoToTheListener) {
  struct L : StoreListener {
    int undone = 0;
    void undoChainOrGroup(int n) override { undone = n; }
  } l;
  store.setListener(&l);
  // Oops passes the last chain or group number to the listener and then sets it to 0.
  store.lastChainOrGroup = 4;
  store.oops();
  EXPECT_EQ(l.undone, 4);
  EXPECT_EQ(store.lastChainOrGroup, 0);
}

TEST_F(Delete, BusyBlocksOopsAndUndelete) {
  addLine(0, 0, 1, 0);
  store.deleteElement(11, DeleteKind::Line, 0);
  // While busy is set, both Oops and undelete do nothing, so the line stays deleted.
  store.busy = true;
  store.oops();
  store.undeleteLast();
  EXPECT_EQ(store.typeAt(11), et::deleted(et::Line));
}

}  // namespace
}  // namespace zk
