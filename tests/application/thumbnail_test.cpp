// Thumbnails of drawings that are not open: made on a store of their own,
// found and pruned without regard to the case of their names.

#include <gtest/gtest.h>

#include <filesystem>

#include "program/application.h"
#include "program/thumbnail.h"
#include "test_env.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

class Thumbnails : public ::testing::Test {
 protected:
  test::TempDir home;
  RecordingHost host;
  std::unique_ptr<Application> app;

  void SetUp() override {
    Environment env = test::IsolatedEnvironment(home);
    app = std::make_unique<Application>(host, env);
    app->startUp();
  }

  void addLine(double x, int layer) {
    Application& a = *app;
    a.store.el = {};
    a.store.el.type = et::Line;
    a.store.el.layer = layer;
    a.store.el.x = {0, x, 0, 0, x + 5, 5, 0};
    a.store.append();
    a.store.countElement(et::Line, +1);
  }
};

TEST_F(Thumbnails, MakingOneLeavesTheOpenDrawingItsLayersAndNamesAlone) {
  // A drawing on disk with layer names and colours of its own.
  addLine(0, 3);
  addLine(20, 7);
  app->drawing.layers.names[3] = "Punch";
  app->drawing.layers.colours[3] = 12;
  const std::string other = home.file("other.geo");
  host.queueFile({true, other, 1});
  ASSERT_TRUE(app->fileSaveAs());
  fs::remove_all(home.file(".TMB"));

  // The open drawing: something else.
  host.queueAnswer(mb::AnsOk);
  ASSERT_TRUE(app->fileNew());
  addLine(100, 1);
  app->drawing.layers.names[1] = "Mine";
  const int32_t count = app->store.count;
  const auto names = app->drawing.layers.names;
  const auto colours = app->drawing.layers.colours;
  const auto visible = app->store.layerVisible;
  const bool modified = app->store.modified;
  const std::string fileName = app->fileName();

  ASSERT_TRUE(MakeThumbnail(other, app->location.programFolder, app->texts, app->display));
  EXPECT_FALSE(FindThumbnail(other, app->location.programFolder).empty());
  EXPECT_EQ(app->store.count, count);
  EXPECT_EQ(app->drawing.layers.names, names);
  EXPECT_EQ(app->drawing.layers.colours, colours);
  EXPECT_EQ(app->store.layerVisible, visible);
  EXPECT_EQ(app->store.modified, modified);
  EXPECT_EQ(app->fileName(), fileName);
  EXPECT_TRUE(host.messages.empty() || host.messages.back().title != "SaveCDI");

  // A file that is no drawing gets no thumbnail and says nothing.
  const std::string junk = home.file("junk.geo");
  test::WriteFileBytes(junk, "not a drawing at all\n\x01\x02\n");
  const size_t messages = host.messages.size();
  EXPECT_FALSE(MakeThumbnail(junk, app->location.programFolder, app->texts, app->display));
  EXPECT_TRUE(FindThumbnail(junk, app->location.programFolder).empty());
  EXPECT_EQ(host.messages.size(), messages);
}

TEST(ThumbnailFiles, OrphansAreFoundByNameIgnoringCaseAndByExistenceNotByOpening) {
  test::TempDir dir;
  const auto write = [&](const std::string& name) {
    fs::create_directories(fs::path(dir.file(name)).parent_path());
    test::WriteFileBytes(dir.file(name), "x");
  };
  const struct {
    const char* drawing;    // empty: none
    const char* thumbnail;
    bool kept;
  } cases[] = {
      {"part.geo", ".TMB/PART.TMB", true},       // upper-case thumbnail, lower-case drawing
      {"Mixed.GEO", ".TMB/MIXED.TMB", true},
      {"broken.geo", ".TMB/BROKEN.TMB", true},   // holds no drawing, but exists
      {"", ".TMB/GONE.TMB", false},
      {"die.ZKR", ".CDI/DIE.CDI", true},
      {"", ".CDI/LOST.CDI", false},
      {"plate.geo", ".CDI/PLATE.CDI", false},    // a .cdi stands for a .zkr drawing
  };
  for (const auto& c : cases) {
    if (*c.drawing) write(c.drawing);
    write(c.thumbnail);
  }
  EXPECT_EQ(RemoveOrphanThumbnails(dir.path().string()), 3);
  for (const auto& c : cases) EXPECT_EQ(fs::exists(dir.file(c.thumbnail)), c.kept) << c.thumbnail;
  // Running again finds nothing more to do.
  EXPECT_EQ(RemoveOrphanThumbnails(dir.path().string()), 0);

  // Found whatever the case of the side folder and of the picture's name.
  test::TempDir other;
  fs::create_directories(other.file(".tmb"));
  test::WriteFileBytes(other.file(".tmb/lower.tmb"), "x");
  test::WriteFileBytes(other.file("lower.geo"), "x");
  EXPECT_EQ(FindThumbnail(other.file("lower.geo"), ""), other.file(".tmb/lower.tmb"));
  EXPECT_EQ(FindThumbnail(dir.file("part.geo"), ""), dir.file(".TMB/PART.TMB"));
  EXPECT_EQ(FindThumbnail(dir.file("gone.geo"), ""), "");
}

}  // namespace
}  // namespace zk
