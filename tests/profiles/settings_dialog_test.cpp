// The Settings dialog: its tabs, what OK writes where and puts into effect,
// the draw delay and pointer rules, and the folders.

#include <filesystem>

#include "base/settings.h"
#include "profile_fixture.h"
#include "program/settings_dialog.h"

namespace zk {
namespace {

// Adds only a reader of the open dialog's tab captions to the profile fixture; each test writes
// its own settings file and starts the program before it opens the dialog.
class SettingsDialogTest : public test::ProfileFixture {
 protected:
  std::vector<std::string> tabs() { return dialog().tabs; }
};

TEST_F(SettingsDialogTest, TheWireTabAlwaysShowsAndTheFolderTabOnlyUnlessLocked) {
  writeIni("");
  start();
  openSettings();
  ASSERT_TRUE(dialogOpen("frmOptions"));
  EXPECT_EQ(dialog().caption, "Settings");
  EXPECT_EQ(tabs(), (std::vector<std::string>{"General", "Folder", "Wire"}));
  cancel();

  // A sibling edition's tab follows its program file beside this one.
  test::WriteFileBytes(home.file("xmill.exe"), "");
  // AllowPathChanges=0 takes the Folder tab away, and the xmill.exe file written just before adds
  // a Milling tab in its place, so the dialog still shows three tabs.
  writeIni("[Options]\nAllowPathChanges=0\n");
  start();
  openSettings();
  EXPECT_EQ(tabs(), (std::vector<std::string>{"General", "Milling", "Wire"}));
  tab("Wire");
  type("txtWireDelay", "300");
  ok();
  EXPECT_FALSE(dialog().open);
  // With nobody logged in, the delay goes into the shared ToolPathWire section; with the Folder
  // tab hidden, OK writes neither folder key.
  EXPECT_EQ(ini("ToolPathWire", "DrawDelay"), "300");
  EXPECT_EQ(ini("ToolPathWire", "GeometryDirectory"), "<none>");
  EXPECT_EQ(ini("ToolPathWire", "ToolPathDirectory"), "<none>");
}

TEST_F(SettingsDialogTest, DrawDelayRules) {
  const struct {
    const char* typed;
    int delay;
    int interval;
  } cases[] = {{"0", 10, 10}, {"5", 10, 10}, {"250", 250, 250}, {"999", 999, 999}, {"5000", 5000, 10}};
  writeIni("");
  start();
  // The cases run one after another in one program with no restart, so each OK overwrites what the
  // case before it wrote.
  for (const auto& c : cases) {
    openSettings();
    tab("Wire");
    type("txtWireDelay", c.typed);
    ok();
    EXPECT_EQ(app->settings.drawDelay, c.delay) << c.typed;
    EXPECT_EQ(DrawTimerInterval(app->settings.drawDelay), c.interval) << c.typed;
    // The next start takes the same delay instead of measuring the machine.
    EXPECT_EQ(ini("ToolPathWire", "DrawDelay"), std::to_string(c.delay)) << c.typed;
  }
  // Text that is no number is said, and nothing of that OK is written.
  openSettings();
  // The BarLeft tick is set before the bad delay so the test can show that a refused OK writes
  // none of the dialog's changes, not only the delay.
  check("chkOptions(0)", true);
  tab("Wire");
  type("txtWireDelay", "fast");
  ok();
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0], "Settings: The draw delay must be a number of milliseconds, not: fast");
  EXPECT_TRUE(dialogOpen("frmOptions"));
  // The dialog stays on the Wire tab, index 2 of General, Folder, Wire, where the bad text is.
  EXPECT_EQ(dialog().tab, 2);
  EXPECT_EQ(dialog().field("txtWireDelay")->text, "fast");
  EXPECT_EQ(ini("Options", "BarLeft"), "0");  // as the OKs before left it
  // Once the delay is a number, the same OK also writes the tick that was held since the refusal.
  type("txtWireDelay", "40");
  ok();
  EXPECT_EQ(ini("Options", "BarLeft"), "1");
}

TEST_F(SettingsDialogTest, PointerChoices) {
  const struct {
    bool finger;
    const char* option;
    const char* cursor;
  } cases[] = {{true, "optMouse(1)", "2"}, {true, "optMouse(0)", "99"}, {false, "optMouse(0)", "0"},
               {false, "optMouse(1)", "2"}};
  writeIni("");
  start();
  for (const auto& c : cases) {
    openSettings();
    check("chkOptions(5)", c.finger);
    check(c.option, true);
    ok();
    EXPECT_EQ(ini("Options", "MouseCursor"), c.cursor) << c.finger << c.option;
    EXPECT_EQ(ini("Options", "PointerFinger"), c.finger ? "1" : "0");
    EXPECT_EQ(app->settings.mouseCursor, std::stoi(c.cursor));
  }
}

TEST_F(SettingsDialogTest, TheLayoutStyleIsOfferedWhereItCounts) {
  writeIni("");
  start();
  openSettings();
  // Without ZelkoraV5 in the file, box 11 is hidden, and OK writes no ZelkoraV5Style key at all.
  EXPECT_FALSE(dialog().option("chkOptions(11)")->visible);
  ok();
  EXPECT_EQ(ini("Options", "ZelkoraV5Style"), "<none>");

  // ZelkoraV5=1 turns the style on at start-up and shows box 11 unticked while the style is on.
  // Ticking it writes 0, turns the style off and hides the mnuFSave menu entry.
  writeIni("[Options]\nZelkoraV5=1\n");
  start();
  EXPECT_TRUE(app->settings.zelkoraV5Style);
  openSettings();
  EXPECT_TRUE(dialog().option("chkOptions(11)")->visible);
  EXPECT_FALSE(dialog().option("chkOptions(11)")->checked);
  check("chkOptions(11)", true);
  ok();
  EXPECT_EQ(ini("Options", "ZelkoraV5Style"), "0");
  EXPECT_FALSE(app->settings.zelkoraV5Style);
  EXPECT_FALSE(controller->controlState("mnuFSave").visible);
}

TEST_F(SettingsDialogTest, CancelChangesNothing) {
  writeIni("");
  start();
  // The file is compared byte for byte, so Cancel must write nothing, not even unchanged values.
  const std::string before = test::ReadFileBytes(iniPath());
  openSettings();
  check("chkOptions(0)", true);
  tab("Wire");
  type("txtWireDelay", "700");
  cancel();
  EXPECT_FALSE(dialog().open);
  EXPECT_EQ(test::ReadFileBytes(iniPath()), before);
  EXPECT_FALSE(app->settings.barLeft);
}

TEST_F(SettingsDialogTest, LayerSelectionFixesTheXYAndUVLayers) {
  writeIni("");
  start();
  // The current layer and the level strings are set directly so the test can see what the tick
  // changes and what it keeps.
  app->drawing.currentLayer = 4;
  app->drawing.levelXY = "12";
  app->drawing.levelUV = "3";
  openSettings();
  tab("Wire");
  check("chkOptions(7)", true);
  ok();
  EXPECT_EQ(ini("ToolPathWire", "AutoLayerSelection"), "1");
  EXPECT_TRUE(app->fixedLevelLayers());
  // Ticking box 7 renames layers 0 and 1 and makes layer 0 current, while the XY level string
  // stays 12.
  EXPECT_EQ(app->drawing.layers.names[0], "XY Layer");
  EXPECT_EQ(app->drawing.layers.names[1], "UY Layer");
  EXPECT_EQ(app->drawing.currentLayer, 0);
  EXPECT_EQ(app->drawing.levelXY, "12");

  openSettings();
  tab("Wire");
  check("chkOptions(7)", false);
  ok();
  // Unticking releases the fixed layers and resets both level strings to 0.
  EXPECT_FALSE(app->fixedLevelLayers());
  EXPECT_EQ(app->drawing.levelXY, "0");
  EXPECT_EQ(app->drawing.levelUV, "0");
}

TEST_F(SettingsDialogTest, FoldersAreMadeOnlyWhenTheUserSaysSo) {
  writeIni("");
  start();
  const std::string parts = home.file("Parts"), paths = home.file("Paths");
  // No: the folder keys stay unwritten and the dialog goes.
  openSettings();
  tab("Folder");
  EXPECT_EQ(dialog().field("txtPath(5)")->text, home.file("Wire Geometry"));
  // The geometry folder is typed as the relative name Parts. It is expected to be made under the
  // home folder and written to the file just as typed. The toolpath folder is an absolute path.
  type("txtPath(5)", "Parts");
  type("txtPath(4)", paths);
  // The queued answer is the reply to the next question the host asks, here No to creating the
  // folders.
  host.queueAnswer(mb::AnsNo);
  ok();
  EXPECT_FALSE(dialog().open);
  EXPECT_EQ(messages().back(), "Required Directory Missing: Create folder structure and continue?");
  EXPECT_EQ(ini("ToolPathWire", "GeometryDirectory"), "<none>");
  EXPECT_FALSE(std::filesystem::exists(parts));

  // Yes: both made, written as typed, and current at once.
  openSettings();
  tab("Folder");
  type("txtPath(5)", "Parts");
  type("txtPath(4)", paths);
  host.queueAnswer(mb::AnsYes);
  ok();
  EXPECT_TRUE(std::filesystem::is_directory(parts));
  EXPECT_TRUE(std::filesystem::is_directory(paths));
  EXPECT_EQ(ini("ToolPathWire", "GeometryDirectory"), "Parts");
  EXPECT_EQ(ini("ToolPathWire", "ToolPathDirectory"), paths);
  EXPECT_EQ(app->folders.geometry, parts);
  EXPECT_EQ(app->folders.toolpath, paths);

  // The picker's folder replaces the box; cancelling it leaves the box.
  openSettings();
  tab("Folder");
  // The picker returns the folder with a trailing slash, which the box shows without it.
  host.queueFile({true, home.file("Picked/"), 1});
  ASSERT_TRUE(controller->dialogButton("cmdSelect(5)"));
  EXPECT_EQ(dialog().field("txtPath(5)")->text, home.file("Picked"));
  EXPECT_EQ(host.fileRequests.back().title, "Wire Geometry");
  EXPECT_TRUE(host.fileRequests.back().folder);
  // An empty queued file answer acts as a cancelled picker, so the box keeps Picked.
  host.queueFile({});
  ASSERT_TRUE(controller->dialogButton("cmdSelect(5)"));
  EXPECT_EQ(dialog().field("txtPath(5)")->text, home.file("Picked"));
  cancel();
}

TEST_F(SettingsDialogTest, AFolderThatCannotBeMadeIsSaidAndTheOldOneKept) {
  writeIni("");
  start();
  const std::string before = app->folders.geometry;
  // Under a file no folder can be made.
  test::WriteFileBytes(home.file("plain"), "x");
  openSettings();
  tab("Folder");
  // Because plain is a file, creating plain/Geo fails even after Yes. Neither folder key is
  // written, so the unchanged toolpath folder is not saved either.
  type("txtPath(5)", home.file("plain/Geo"));
  host.queueAnswer(mb::AnsYes);
  ok();
  ASSERT_FALSE(messages().empty());
  EXPECT_EQ(messages().back(), "Required Directory Missing: Cannot create the folder [" + home.file("plain/Geo") +
                                   "]. The folders stay as they were.");
  EXPECT_EQ(ini("ToolPathWire", "GeometryDirectory"), "<none>");
  EXPECT_EQ(ini("ToolPathWire", "ToolPathDirectory"), "<none>");
  EXPECT_EQ(app->folders.geometry, before);
}

TEST_F(SettingsDialogTest, ALoggedInUsersChangesGoToHisOwnSections) {
  // Ann is current at start-up, and her own DrawDelay=20 sits beside the shared one that writeIni
  // adds.
  writeIni("[Options]\nAllowPathChanges=1\n[Login]\nCurrentUser=Ann\n0User=Ann\n[AnnToolPathWire]\nDrawDelay=20\n");
  start();
  openSettings();
  check("chkOptions(0)", true);
  check("chkOptions(14)", false);
  check("chkOptions(5)", true);
  check("chkOptions(9)", true);
  check("chkOptions(1)", true);
  tab("Wire");
  type("txtWireDelay", "150");
  check("chkOptions(7)", true);
  tab("Folder");
  type("txtPath(5)", home.file("AnnGeo"));
  type("txtPath(4)", home.file("AnnPaths"));
  host.queueAnswer(mb::AnsYes);
  ok();
  // Every General-tab key goes to AnnOptions, and none of them reaches the shared Options section.
  for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
           {"BarLeft", "1"}, {"PictureDialog", "0"}, {"PointerFinger", "1"}, {"LineStyle", "1"}, {"DXFPolyline", "1"}}) {
    EXPECT_EQ(ini("AnnOptions", key), value) << key;
    EXPECT_EQ(ini("Options", key), "<none>") << key;
  }
  for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
           {"DrawDelay", "150"}, {"AutoLayerSelection", "1"}, {"GeometryDirectory", home.file("AnnGeo")}}) {
    EXPECT_EQ(ini("AnnToolPathWire", key), value) << key;
    // The shared DrawDelay keeps the 20 that writeIni put there; the other wire keys stay absent
    // from the shared section.
    EXPECT_EQ(ini("ToolPathWire", key), key == "DrawDelay" ? "20" : "<none>") << key;
  }
  // And what was written is in effect.
  EXPECT_TRUE(app->settings.barLeft);
  EXPECT_TRUE(app->settings.lineStyle);
  // The LineStyle tick also shows the mnuWLineStyle menu entry at once.
  EXPECT_TRUE(controller->controlState("mnuWLineStyle").visible);
  EXPECT_EQ(app->settings.drawDelay, 150);
  EXPECT_EQ(app->folders.geometry, home.file("AnnGeo"));
}

TEST_F(SettingsDialogTest, TheKeyboardBoxShowsOnlyWithAKeyboard) {
  writeIni("");
  start();
  // PATH is narrowed to an empty bin folder, so box 12's visibility depends only on the onboard
  // program the test adds. The old PATH is put back before the file is read.
  const char* oldPath = std::getenv("PATH");
  const std::string saved = oldPath ? oldPath : "";
  const std::string bin = home.file("bin");
  std::filesystem::create_directories(bin);
  setenv("PATH", bin.c_str(), 1);
  openSettings();
  EXPECT_FALSE(dialog().option("chkOptions(12)")->visible);
  cancel();
  // An executable file named onboard in that folder counts as an installed keyboard.
  test::WriteFileBytes(bin + "/onboard", "#!/bin/sh\n");
  std::filesystem::permissions(bin + "/onboard", std::filesystem::perms::owner_all);
  openSettings();
  EXPECT_TRUE(dialog().option("chkOptions(12)")->visible);
  check("chkOptions(12)", true);
  ok();
  setenv("PATH", saved.c_str(), 1);
  EXPECT_EQ(ini("Options", "OSK"), "2");  // the system keyboard: no tablet keyboard is set
}

}  // namespace
}  // namespace zk
