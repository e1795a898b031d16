// The Modify menu's Delete Duplicate entries and File > Import, started from
// their menu entries.

#include "edit_fixture.h"

namespace zk {
namespace {

class MenuCommands : public test::EditFixture {};

TEST_F(MenuCommands, DeleteDuplicateWaitsForTwoEndPointsThenRunsEachMethod) {
  EXPECT_FALSE(ctl->controlState("mnuMDeleteDuplicateVectors").enabled);
  addLine(0, 0, 50, 0);
  addLine(50, 0, 0, 0);   // the same line drawn backwards
  addLine(0, 0, 20, 0);   // covered by the first from their shared start
  EXPECT_TRUE(ctl->controlState("mnuMDeleteDuplicateVectors").enabled);
  EXPECT_TRUE(ctl->controlState("mnuMDeleteDuplicateExact").enabled);

  ASSERT_TRUE(ctl->activate("mnuMDeleteDuplicateExact"));
  EXPECT_EQ(host.status, "Deleted 1 Duplicate(s)");
  EXPECT_EQ(app->store.counters.lines, 2);
  EXPECT_EQ(ctl->command(), 0);

  ASSERT_TRUE(ctl->activate("mnuMDeleteDuplicateSmart"));
  EXPECT_EQ(host.status, "Deleted 1 Duplicate(s)");
  EXPECT_EQ(app->store.counters.lines, 1);
  EXPECT_EQ(app->store.typeAt(13), et::Line);  // the later line stays
  EXPECT_TRUE(app->store.modified);
}

TEST_F(MenuCommands, ImportEntryRunsTheImportFlow) {
  EXPECT_TRUE(ctl->controlState("mnuFImport").enabled);
  host.queueFile({});  // the dialog is cancelled
  ASSERT_TRUE(ctl->activate("mnuFImport"));
  ASSERT_EQ(host.fileRequests.size(), 1u);
  EXPECT_EQ(host.fileRequests[0].title, "Import");
  EXPECT_EQ(app->store.count, 10);
}

}  // namespace
}  // namespace zk
