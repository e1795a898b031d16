/*
 * Checks the registry store, which keeps string values under a section and key in a file, along
 * with the typed RegistryValues read from and written to it, dialog positions kept on the screen,
 * and the recent-file list. ReadRegistryValues turns each stored string into a field and falls
 * back to that field's default when the key is absent, out of range or unreadable.
 * WriteRegistryValues and WriteWorkingState store the fields back. The recent-file helpers work on
 * plain string lists and paths and need no store.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "program/recent_files.h"
#include "base/registry_store.h"
#include "base/registry_values.h"
#include "test_env.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh temporary folder, and the store's file sits two folders below it; those
// folders do not exist until the first set creates them.
class Registry : public ::testing::Test {
 protected:
  test::TempDir dir;
  std::string path = dir.file("cfg/Zelkora V5/registry.ini");
  RegistryStore store{path};
};

TEST_F(Registry, GetWithDefaultAndSetCreatesTheFolder) {
  EXPECT_EQ(store.get("Display", "Top", "795"), "795");
  ASSERT_TRUE(store.set("Display", "Top", "100"));
  EXPECT_TRUE(fs::exists(path));
  // Section and key names match without regard to case.
  EXPECT_EQ(store.get("display", "TOP", "795"), "100");
  ASSERT_TRUE(store.set("Display", "Top", ""));
  EXPECT_EQ(store.get("Display", "Top", "795"), "") << "a stored empty value is not the default";
  // Removing the key brings the default back.
  EXPECT_TRUE(store.remove("Display", "Top"));
  EXPECT_EQ(store.get("Display", "Top", "795"), "795");
}

TEST_F(Registry, NothingStoredGivesTheDefaults) {
  // Reading an empty store gives every default and, as the last check shows, creates no file.
  const RegistryValues v = ReadRegistryValues(store);
  EXPECT_EQ(v.grid, "0");
  EXPECT_EQ(v.valXY, "0");
  EXPECT_EQ(v.wireToolInUse, 1);
  EXPECT_EQ(v.window.top, 795);
  EXPECT_EQ(v.window.left, 840);
  EXPECT_EQ(v.window.width, 11670);
  EXPECT_EQ(v.window.height, 8355);
  EXPECT_EQ(v.colours.stop, RgbValue(0, 192, 192));
  EXPECT_EQ(v.colours.chain, RgbValue(224, 224, 128));
  EXPECT_EQ(v.colours.group, RgbValue(192, 32, 224));
  EXPECT_EQ(v.colours.rapid, RgbValue(96, 160, 224));
  EXPECT_EQ(v.colours.feed, RgbValue(224, 96, 128));
  EXPECT_EQ(v.colours.taper, RgbValue(128, 96, 128));
  EXPECT_DOUBLE_EQ(v.hatchSpacing, 5);
  EXPECT_DOUBLE_EQ(v.hatchAngle, 45);
  EXPECT_DOUBLE_EQ(v.dimHeight, 10);
  EXPECT_EQ(v.dimPlaces, 3);
  EXPECT_EQ(v.layerNames[7], "Layer 7");
  EXPECT_EQ(v.layerColours[7], kDefaultLayerColours[7]);
  EXPECT_EQ(v.layerOn, 0);
  EXPECT_FALSE(fs::exists(path)) << "reading creates nothing";
}

TEST_F(Registry, ValuesRoundTrip) {
  RegistryValues v;
  v.grid = "2.5";
  v.valXY = "-1";
  v.valUV = "40";
  v.extraZ = 1.25;
  v.extraW = -3;
  v.wireToolInUse = 4;
  v.feedrate = "F 12";
  v.uAxis = "U";
  v.window = {10, 20, 3000, 4000};
  v.autoFit = 1;
  v.colours.background = RgbValue(255, 255, 255);
  v.colours.feed = RgbValue(1, 2, 3);
  v.hatchSpacing = 2.5;
  v.dimPlaces = 4;
  v.layerNames[3] = "Holes";
  v.layerColours[3] = 12;
  v.layerOn = 3;
  ASSERT_TRUE(WriteRegistryValues(store, v));
  EXPECT_EQ(store.get("Colour", "Display"), std::to_string(RgbValue(255, 255, 255) + 1)) << "background kept plus one";

  const RegistryValues r = ReadRegistryValues(store);
  EXPECT_EQ(r.grid, "2.5");
  EXPECT_EQ(r.valXY, "-1");
  EXPECT_EQ(r.valUV, "40");
  EXPECT_DOUBLE_EQ(r.extraZ, 1.25);
  EXPECT_DOUBLE_EQ(r.extraW, -3);
  EXPECT_EQ(r.wireToolInUse, 4);
  EXPECT_EQ(r.feedrate, "F 12");
  EXPECT_EQ(r.uAxis, "U");
  EXPECT_EQ(r.window.top, 10);
  EXPECT_EQ(r.window.height, 4000);
  EXPECT_EQ(r.autoFit, 1);
  EXPECT_EQ(r.colours.background, RgbValue(255, 255, 255));
  EXPECT_EQ(r.colours.feed, RgbValue(1, 2, 3));
  EXPECT_DOUBLE_EQ(r.hatchSpacing, 2.5);
  EXPECT_EQ(r.dimPlaces, 4);
  EXPECT_EQ(r.layerNames[3], "Holes");
  EXPECT_EQ(r.layerColours[3], 12);
  EXPECT_EQ(r.layerOn, 3);
}

TEST_F(Registry, BadStoredValuesFallBack) {
  // The reader rejects each of these stored values: an empty valXY, a tool number of 0, a negative
  // width, an unknown window state, a colour that is not a number, a background of 0, a layer
  // colour of 40 and a layer count of 12. Each of those fields keeps its default.
  store.set("ToolPathWire", "valXY", "");
  store.set("ToolPathWire", "WireToolInUse", "0");
  store.set("Display", "Width", "-5");
  store.set("Display", "Size", "7");
  store.set("Colour", "Chain", "junk");
  store.set("Colour", "Display", "0");
  store.set("Layer", "2Colour", "40");
  store.set("Layer", "LayerOn", "12");
  const RegistryValues v = ReadRegistryValues(store);
  EXPECT_EQ(v.valXY, "0");
  EXPECT_EQ(v.wireToolInUse, 1);
  EXPECT_EQ(v.window.width, 11670);
  EXPECT_EQ(v.size, WindowState::Normal);
  EXPECT_EQ(v.colours.chain, RgbValue(224, 224, 128));
  EXPECT_EQ(v.colours.background, ColourSettings{}.background);
  EXPECT_EQ(v.layerColours[2], kDefaultLayerColours[2]);
  EXPECT_EQ(v.layerOn, 0);
}

TEST_F(Registry, ShutdownSavesTheRestoreRectangleWhenMaximised) {
  RegistryValues v;
  v.window = {1, 2, 3000, 4000};
  v.size = WindowState::Maximised;
  // For a maximised window the rectangle read back (510, 525, 9240, 6810) is not the 1, 2, 3000,
  // 4000 passed in, while the maximised state itself is kept.
  ASSERT_TRUE(WriteWorkingState(store, v));
  const RegistryValues r = ReadRegistryValues(store);
  EXPECT_EQ(r.size, WindowState::Maximised);
  EXPECT_EQ(r.window.top, 510);
  EXPECT_EQ(r.window.left, 525);
  EXPECT_EQ(r.window.width, 9240);
  EXPECT_EQ(r.window.height, 6810);
}

TEST_F(Registry, DialogPositions) {
  const ScreenRect screen{0, 0, 1000, 800};
  // With nothing stored the dialog is centred: (1000 - 200) / 2 = 400 across and (800 - 100) / 2 =
  // 350 down.
  DialogPosition p = ReadDialogPosition(store, "frmLayer", 200, 100, screen);
  EXPECT_EQ(p.left, 400);
  EXPECT_EQ(p.top, 350);

  ASSERT_TRUE(WriteDialogPosition(store, "frmLayer", {50, 60}));
  p = ReadDialogPosition(store, "frmLayer", 200, 100, screen);
  EXPECT_EQ(p.left, 50);
  EXPECT_EQ(p.top, 60);
  EXPECT_EQ(store.get("frmLayer", "Top"), "60");

  // A stored position off the screen is pulled back on. Left 2000 becomes 1000 - 200 = 800, so the
  // right edge meets the screen's, and top -300 becomes 0.
  WriteDialogPosition(store, "frmLayer", {2000, -300});
  p = ReadDialogPosition(store, "frmLayer", 200, 100, screen);
  EXPECT_EQ(p.left, 800) << "kept on the screen";
  EXPECT_EQ(p.top, 0);
  p = ReadDialogPosition(store, "frmLayer", 1500, 100, screen);
  EXPECT_EQ(p.left, 0) << "a dialog wider than the screen keeps its left edge on it";
}

TEST(RecentFiles, ParseAndFormat) {
  // Entries are separated by '?', with one before the first entry. Blanks around an entry are
  // trimmed, empty entries are dropped, and the list is capped at kMaxRecentFiles.
  EXPECT_EQ(ParseRecentList(""), std::vector<std::string>{});
  EXPECT_EQ(ParseRecentList("?/parts/a.geo?b.zkr"), (std::vector<std::string>{"/parts/a.geo", "b.zkr"}));
  EXPECT_EQ(ParseRecentList("??a?? b ?"), (std::vector<std::string>{"a", "b"})) << "empty entries hidden";
  EXPECT_EQ(ParseRecentList("?1?2?3?4?5?6?7?8?9").size(), kMaxRecentFiles);
  EXPECT_EQ(FormatRecentList({"a", "C:\\x.geo"}), "?a?C:\\x.geo");
  EXPECT_EQ(FormatRecentList({}), "");
  const std::vector<std::string> list{"one", "two", "three"};
  EXPECT_EQ(ParseRecentList(FormatRecentList(list)), list);
}

TEST(RecentFiles, AddMovesToTheFrontAndKeepsEight) {
  std::vector<std::string> list{"a", "b", "c"};
  // Adding an entry that is already listed moves it to the front instead of listing it twice.
  // After ten more additions only the newest kMaxRecentFiles remain, newest first.
  EXPECT_EQ(AddRecentFile(list, "b"), (std::vector<std::string>{"b", "a", "c"}));
  for (int i = 0; i < 10; ++i) list = AddRecentFile(list, std::to_string(i));
  EXPECT_EQ(list.size(), kMaxRecentFiles);
  EXPECT_EQ(list.front(), "9");
  EXPECT_EQ(RemoveRecentFile({"a", "b"}, "a"), std::vector<std::string>{"b"});
}

TEST(RecentFiles, EntryPaths) {
  // A bare name gets the .geo extension and the given folder. A name with an extension such as
  // .ZKR or .chn keeps it, an absolute path keeps its own folder, and backslashes become forward
  // slashes.
  EXPECT_EQ(RecentFilePath("part", "/g"), "/g/part.geo");
  EXPECT_EQ(RecentFilePath("part.ZKR", "/g"), "/g/part.ZKR");
  EXPECT_EQ(RecentFilePath("chain.chn", "/g"), "/g/chain.chn");
  EXPECT_EQ(RecentFilePath("/else/where.geo", "/g"), "/else/where.geo");
  EXPECT_EQ(RecentFilePath("\\\\srv\\p.geo", "/g"), "//srv/p.geo");
}

}  // namespace
}  // namespace zk
