// The chain commands as a user drives them, through the script language:
// what Fillet Chain leaves in the temporary folder and the chain table,
// Change Layer between the XY and UV layers, and the group number shown
// while Group to Chain asks where a chain starts.

#include <gtest/gtest.h>

#include <filesystem>

#include "chains/chain_files.h"
#include "script_session.h"
#include "store/element_store.h"
#include "view/recording_canvas.h"
#include "view/redraw.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

// square.geo: a 40 x 40 square from the origin and a circle of radius 5 at
// (20, 20), made into chains 1 (the square, anticlockwise from its corner)
// and 2 (the circle).
std::string TwoChains() {
  return "open " + test::ScriptCasesFolder() +
         "/square.geo\n"
         "menu btnChain\nclick 3 0.2\nmenu btnChain\n"
         "key C\nclick 20 25\nkey C\n";
}

TEST(ChainCommands, FilletChainRetiresTheReplacedChainFileAndCountsItsGroupOnce) {
  test::ScriptSession s;
  ScriptOutcome o = s.run(TwoChains() + "menu mnuMFilletChain\nclick 20 0.2\nvalues 2\n");
  ASSERT_FALSE(o.error) << o.error->message << "\n" << s.transcriptText();
  const std::string temp = s.app->chains.settings.tempDirectory;
  const ChainTable& table = *s.app->chains.table;

  // The sharp square is gone: its file must not be cut by the next Profile,
  // but the backup keeps it for Oops.
  EXPECT_FALSE(fs::exists(ChainFileName(temp, 1))) << s.transcriptText();
  EXPECT_TRUE(fs::exists(temp + kLastChainBackupName));
  EXPECT_TRUE(fs::exists(ChainFileName(temp, 2)));
  EXPECT_EQ(table.groupCount, 1);

  // Undoing the filleted group leaves no group for Group to Chain.
  o = s.run("menu mnuMUndoChain\nclick 20 0.2\nkey Esc\n");
  ASSERT_FALSE(o.error) << o.error->message;
  EXPECT_EQ(table.groupCount, 0);
  EXPECT_FALSE(s.app->chainMenus.groups);

  // Oops brings the square back as a chain, from the backup.
  o = s.run("key Insert\n");
  ASSERT_FALSE(o.error) << o.error->message;
  EXPECT_TRUE(fs::exists(ChainFileName(temp, 1))) << s.transcriptText();
}

// A radius the square cannot carry swallows the whole offset: the square stays
// a chain and the counter still counts it.
TEST(ChainCommands, AFilletThatDissolvesLeavesTheChainAndItsCountAsTheyWere) {
  test::ScriptSession s;
  ScriptOutcome o = s.run(TwoChains());
  ASSERT_FALSE(o.error) << o.error->message;
  const ChainTable& table = *s.app->chains.table;
  const int before = table.allocations;
  ASSERT_EQ(before, 2);
  o = s.run("menu mnuMFilletChain\nclick 20 0.2\nvalues 25\n");
  ASSERT_FALSE(o.error) << o.error->message;
  EXPECT_EQ(table.allocations, before);
  EXPECT_TRUE(table.used(1));
  EXPECT_TRUE(fs::exists(ChainFileName(s.app->chains.settings.tempDirectory, 1)));
  EXPECT_EQ(table.groupCount, 0);
}

// With automatic layer selection, layers 0 and 1 are the XY and UV levels:
// what Change Layer moves between them goes to that height, a free element
// alone, a chain with all its members.
TEST(ChainCommands, ChangeLayerBetweenTheXYAndUVLayersMovesToTheirLevels) {
  struct Case {
    const char* what;
    std::string prelude;
  };
  const Case cases[] = {
      {"a free line", "open " + test::ScriptCasesFolder() + "/square.geo\n"},
      {"a chain", TwoChains()},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    test::ScriptSession s;
    ScriptOutcome o = s.run(k.prelude);
    ASSERT_FALSE(o.error) << o.error->message;
    ElementStore& store = s.app->store;
    int32_t bottom = 0, side = 0;
    for (int32_t n = kScratchSlots + 1; n <= store.count; ++n) {
      const Slot& e = store.slot(n);
      if (store.typeAt(n) != et::Line) continue;
      if (e.x[2] == 0 && e.x[5] == 0) bottom = n;
      if (e.x[1] == 40 && e.x[4] == 40) side = n;
    }
    ASSERT_NE(bottom, 0);
    ASSERT_NE(side, 0);
    const int from = store.layerAt(bottom);
    ASSERT_TRUE(from == 0 || from == 1) << from;
    const int to = 1 - from;
    s.app->settings.autoLayerSelection = 1;
    s.app->drawing.levelXY = "-5";
    s.app->drawing.levelUV = "25";
    s.app->drawing.currentLayer = to;
    o = s.run("menu mnuWChangeLayer\nclick 20 0.2\nkey Esc\n");
    ASSERT_FALSE(o.error) << o.error->message;
    const double level = to == 1 ? 25 : -5;
    EXPECT_EQ(store.layerAt(bottom), to);
    EXPECT_DOUBLE_EQ(store.slot(bottom).x[3], level);
    EXPECT_DOUBLE_EQ(store.slot(bottom).x[6], level);
    const bool chained = store.slot(bottom).link != 0;
    EXPECT_DOUBLE_EQ(store.slot(side).x[3], chained ? level : 0) << "the square's right side";
  }
}

TEST(ChainCommands, GroupToChainShowsTheGroupNumberWhileItsStartIsPicked) {
  test::ScriptSession s;
  RecordingCanvas canvas{800, 600};
  s.app->view.canvases[kMainWindow] = &canvas;
  ScriptOutcome o = s.run("open " + test::ScriptCasesFolder() +
                          "/square.geo\nmenu mnuMChainAllElements\npress -5 -5\nmove 30 20\nrelease 70 50\n");
  ASSERT_FALSE(o.error) << o.error->message;
  canvas.reset();
  o = s.run("menu mnuMWindowToFileChain\n");
  ASSERT_FALSE(o.error) << o.error->message;
  auto labels = canvas.of(RecordingCanvas::Kind::Text);
  ASSERT_EQ(labels.size(), 1u) << canvas.describe();
  EXPECT_EQ(labels[0]->text, "1");
  EXPECT_EQ(labels[0]->mode, DrawMode::NotXorPen);
  // Drawn again once the start is picked: not-XOR takes it away.
  canvas.reset();
  o = s.run("click 22 0.2\n");
  ASSERT_FALSE(o.error) << o.error->message;
  labels = canvas.of(RecordingCanvas::Kind::Text);
  ASSERT_GE(labels.size(), 1u) << canvas.describe();
  EXPECT_EQ(labels[0]->text, "1");
  EXPECT_EQ(labels[0]->mode, DrawMode::NotXorPen);
  s.app->view.canvases[kMainWindow] = nullptr;
}

// A chain whose file cannot be written is said to be lost there and then,
// with the file's name, not found missing later by the machining.
TEST(ChainCommands, AChainFileThatCannotBeWrittenIsSaid) {
  test::ScriptSession s;
  const std::string blocked = ChainFileName(s.app->chains.settings.tempDirectory, 1);
  fs::create_directories(blocked);  // a folder where the file should go: no write succeeds, whoever runs
  ScriptOutcome o = s.run("open " + test::ScriptCasesFolder() + "/square.geo\nmenu btnChain\nclick 3 0.2\nmenu btnChain\n");
  ASSERT_FALSE(o.error) << o.error->message;
  EXPECT_NE(s.transcriptText().find("Cannot write the chain file [" + blocked + "]"), std::string::npos)
      << s.transcriptText();
}

}  // namespace
}  // namespace zk
