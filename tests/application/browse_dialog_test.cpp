// The thumbnail browser as the user meets it: File > Browse through the
// controller, with the folder's drawings, their pictures made while the page
// waits, the pages, the pop-up menu's Sort, Open and Delete with its answers,
// and another folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "base/host.h"
#include "commands/controller.h"
#include "program/application.h"
#include "program/browse_dialog.h"
#include "program/shell_dialogs.h"
#include "program/thumbnail.h"
#include "test_env.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

std::string Example(const std::string& name) { return std::string(ZK_SOURCE_DIR) + "/data/examples/" + name; }

class Browser : public ::testing::Test {
 protected:
  test::TempDir home, drawings;
  RecordingHost host;
  std::unique_ptr<Application> app;
  std::unique_ptr<Controller> controller;
  std::unique_ptr<ShellDialogs> dialogs;

  // A page of 4 x 3 from the settings file; the folder holds `count`
  // drawings copied from the examples, named part00.geo ...
  void start(int count) {
    test::WriteFileBytes(home.file("Zelkora V5.INI"),
                         "[ToolPathWire]\nDrawDelay=20\n[Options]\nBrowseIconsX=4\nBrowseIconsY=3\nBrowseSorted=1\n");
    const char* examples[] = {"punch.geo", "die-outline.geo", "rounded-rectangle.geo", "text-sample.geo"};
    for (int i = 0; i < count; ++i)
      fs::copy_file(Example(examples[i % 4]), drawings.file(Name(i)));
    app = std::make_unique<Application>(host, test::IsolatedEnvironment(home));
    app->startUp();
    app->folders.geometry = drawings.path().string();
    controller = std::make_unique<Controller>(*app);
    dialogs = std::make_unique<ShellDialogs>(*app, *controller);
  }
  static std::string Name(int i) { return std::string("part") + (i < 10 ? "0" : "") + std::to_string(i) + ".geo"; }

  void browse() {
    ASSERT_TRUE(controller->activate("mnuFBrowse")) << "File > Browse refused";
    ASSERT_TRUE(dialog().open && dialog().form == "frmBrowse");
  }
  DialogModel& dialog() { return controller->dialog(); }
  // The captions of the cells shown, in order.
  std::vector<std::string> cells() {
    std::vector<std::string> out;
    for (const DialogButton& b : dialog().buttons)
      if (b.name.rfind("picBMP(", 0) == 0) out.push_back(b.caption);
    return out;
  }
  void click(const std::string& name) { ASSERT_TRUE(controller->dialogButton(name)) << name << " is not there"; }
  // A right click on a cell, and the entry chosen from its pop-up menu.
  void popup(const std::string& cell, const std::string& entry) {
    host.queuePopup(entry);
    ASSERT_TRUE(controller->dialogButton(cell, ButtonClick::Right)) << cell << " is not there";
  }
  // The window's idle steps until the page is filled; how many pictures
  // they made (or tried to).
  size_t fillPage() {
    const size_t before = dialogs->browse().missingPictures();
    while (controller->idle()) {
    }
    return before - dialogs->browse().missingPictures();
  }
  bool hasPicture(const std::string& cell) {
    const DialogButton* b = dialog().button(cell);
    return b && std::any_of(b->image.pixels.begin(), b->image.pixels.end(), [](uint32_t p) { return p != 0; });
  }
};

TEST_F(Browser, APageShowsTheDrawingsWithPicturesAndNextWrapsRound) {
  start(13);
  // A thumbnail whose drawing is gone goes when the browser opens.
  test::WriteFileBytes(drawings.file(".TMB/GONE.TMB"), "x");
  browse();
  EXPECT_EQ(dialog().caption, drawings.path().string() + " - [Browse]");
  EXPECT_FALSE(fs::exists(drawings.file(".TMB/GONE.TMB")));

  ASSERT_EQ(cells(), (std::vector<std::string>{"part00", "part01", "part02", "part03", "part04", "part05", "part06",
                                               "part07", "part08", "part09", "part10", "part11"}));
  // Every drawing's picture is made while the page waits, and shows lines on
  // the black ground.
  EXPECT_TRUE(dialog().idleWork);
  EXPECT_EQ(fillPage(), 12u);
  EXPECT_FALSE(dialog().idleWork);
  for (int i = 0; i < 12; ++i) {
    EXPECT_FALSE(FindThumbnail(drawings.file(Name(i)), home.path().string()).empty()) << Name(i);
    const DialogButton* cell = dialog().button("picBMP(" + std::to_string(i) + ")");
    ASSERT_TRUE(cell);
    ASSERT_EQ(cell->image.width, kThumbnailWidth);
    ASSERT_EQ(cell->image.height, kThumbnailHeight);
    EXPECT_TRUE(std::any_of(cell->image.pixels.begin(), cell->image.pixels.end(), [](uint32_t p) { return p != 0; }))
        << Name(i) << " has an empty picture";
  }
  // The four cells of a row are laid out side by side, three rows of them.
  ASSERT_GE(dialog().rows.size(), 3u);
  EXPECT_EQ(dialog().rows[0].controls,
            (std::vector<std::string>{"picBMP(0)", "picBMP(1)", "picBMP(2)", "picBMP(3)"}));

  ASSERT_TRUE(dialog().button("cmdNext")->enabled);
  click("cmdNext");
  EXPECT_EQ(cells(), std::vector<std::string>{"part12"});
  click("cmdNext");
  EXPECT_EQ(cells().size(), 12u);
  EXPECT_EQ(cells().front(), "part00");
}

TEST_F(Browser, OneShortPageHasNoNextAndAnEmptyFolderNothingToOpen) {
  start(3);
  browse();
  EXPECT_EQ(cells().size(), 3u);
  EXPECT_FALSE(dialog().button("cmdNext")->enabled);

  for (int i = 0; i < 3; ++i) fs::remove(drawings.file(Name(i)));
  controller->dialogResult(false);
  browse();
  EXPECT_TRUE(cells().empty());
  EXPECT_FALSE(dialog().button("cmdNext")->enabled);
  EXPECT_FALSE(dialog().okEnabled);
  EXPECT_FALSE(dialog().idleWork);
  EXPECT_FALSE(controller->dialogButton("picBMP(0)", ButtonClick::Right)) << "a pop-up with nothing to act on";
}

TEST_F(Browser, APageShowsAtOnceAndItsMissingPicturesAreMadeOneAStepUntilEsc) {
  start(9);
  // Pictures of four drawings made earlier: the page shows them at once.
  for (int i : {0, 2, 4, 6}) ASSERT_TRUE(MakeThumbnail(drawings.file(Name(i)), "", app->texts, app->display));
  browse();
  for (int i = 0; i < 9; ++i)
    EXPECT_EQ(hasPicture("picBMP(" + std::to_string(i) + ")"), i % 2 == 0 && i < 8) << Name(i);
  ASSERT_TRUE(dialog().idleWork);
  EXPECT_EQ(dialogs->browse().missingPictures(), 5u);

  // One step makes the first missing one, in page order, and shows it.
  EXPECT_TRUE(controller->idle());
  EXPECT_TRUE(hasPicture("picBMP(1)"));
  EXPECT_FALSE(hasPicture("picBMP(3)"));
  EXPECT_FALSE(FindThumbnail(drawings.file(Name(1)), "").empty());

  // Esc stops the filling: the dialog stays, the cells not made stay empty.
  KeyEvent esc;
  esc.key = "Esc";
  EXPECT_TRUE(controller->dialogKey("cmdOK", esc));
  EXPECT_TRUE(dialog().open);
  EXPECT_FALSE(dialog().idleWork);
  EXPECT_FALSE(controller->idle());
  EXPECT_FALSE(hasPicture("picBMP(3)"));
  EXPECT_TRUE(FindThumbnail(drawings.file(Name(3)), "").empty());
  // With nothing being filled, Esc closes the browser, opening nothing.
  EXPECT_TRUE(controller->dialogKey("cmdOK", esc));
  EXPECT_FALSE(dialog().open);
  EXPECT_EQ(app->fileName(), "New File.Geo");

  // Opened again, it goes on with what is still missing; Cancel stops it.
  browse();
  EXPECT_EQ(dialogs->browse().missingPictures(), 4u);
  controller->dialogResult(false);
  EXPECT_FALSE(controller->idle());
  EXPECT_TRUE(FindThumbnail(drawings.file(Name(3)), "").empty());
}

TEST_F(Browser, NextLeavesThePageBeingFilledAndADrawingThatCannotBeReadStaysEmpty) {
  start(5);
  test::WriteFileBytes(drawings.file(Name(1)), "this is no drawing\n");
  browse();
  EXPECT_TRUE(controller->idle());  // part00
  EXPECT_FALSE(controller->dialogButton("cmdNext"));  // one page only: Next is disabled
  EXPECT_EQ(dialogs->browse().missingPictures(), 4u);
  fillPage();
  EXPECT_FALSE(hasPicture("picBMP(1)"));
  EXPECT_TRUE(hasPicture("picBMP(4)"));

  // Thirteen drawings, 4 x 3: Next while the first page fills shows the
  // second, whose one picture is all that is left to make.
  for (int i = 5; i < 13; ++i) fs::copy_file(Example("punch.geo"), drawings.file(Name(i)));
  controller->dialogResult(false);
  browse();
  EXPECT_EQ(dialogs->browse().missingPictures(), 8u);
  EXPECT_TRUE(controller->idle());
  click("cmdNext");
  EXPECT_EQ(cells(), std::vector<std::string>{"part12"});
  EXPECT_EQ(fillPage(), 1u);
  EXPECT_TRUE(FindThumbnail(drawings.file(Name(11)), "").empty()) << "the page left was still filled";
}

TEST_F(Browser, ThePopUpMenuOpensTheCellRightClickedAndItsCancelDoesNothing) {
  start(5);
  browse();
  for (const char* nothing : {"mnuBCancel", ""}) {
    popup("picBMP(3)", nothing);
    EXPECT_TRUE(dialog().open) << nothing;
    EXPECT_TRUE(dialog().button("picBMP(3)")->pressed) << "the cell right-clicked is the one chosen";
    EXPECT_EQ(cells().size(), 5u);
  }
  popup("picBMP(4)", "mnuBOpen");
  EXPECT_FALSE(dialog().open);
  EXPECT_EQ(fs::path(app->fileName()).filename().string(), Name(4));
}

TEST_F(Browser, OpenReadsTheChosenDrawingAndCancelReadsNothing) {
  start(5);
  browse();
  click("picBMP(1)");
  EXPECT_TRUE(dialog().button("picBMP(1)")->pressed);
  EXPECT_FALSE(dialog().button("picBMP(0)")->pressed);
  controller->dialogResult(false);  // Cancel
  EXPECT_EQ(app->fileName(), "New File.Geo");
  EXPECT_EQ(app->store.count, 10);

  browse();
  click("picBMP(2)");
  controller->dialogResult(true);  // Open
  EXPECT_FALSE(dialog().open);
  EXPECT_EQ(fs::path(app->fileName()).filename().string(), Name(2));
  EXPECT_GT(app->store.count, 10);
}

TEST_F(Browser, DeleteKeepsTheDrawingOnNoAndCancelAndTrashesItOnYes) {
  start(3);
  test::TempDir trash;
  const char* before = std::getenv("XDG_DATA_HOME");
  const std::string saved = before ? before : "";
  setenv("XDG_DATA_HOME", trash.path().c_str(), 1);
  browse();
  click("picBMP(1)");
  for (int answer : {mb::AnsNo, mb::AnsCancel}) {
    host.queueAnswer(answer);
    popup("picBMP(1)", "mnuBDelete");
    EXPECT_TRUE(fs::exists(drawings.file(Name(1)))) << answer;
    EXPECT_EQ(cells().size(), 3u) << answer;
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ(host.messages.back().title, "Recycle");
    EXPECT_EQ(host.messages.back().text, "Delete File [" + drawings.file(Name(1)) + "]");
  }
  host.queueAnswer(mb::AnsYes);
  popup("picBMP(1)", "mnuBDelete");
  before ? setenv("XDG_DATA_HOME", saved.c_str(), 1) : unsetenv("XDG_DATA_HOME");
  EXPECT_FALSE(fs::exists(drawings.file(Name(1))));
  EXPECT_TRUE(fs::exists(trash.file("Trash/files/" + Name(1))));
  EXPECT_EQ(cells(), (std::vector<std::string>{"part00", "part02"}));
  EXPECT_TRUE(dialog().open);
}

TEST_F(Browser, ChangeDirShowsTheOtherFolderAndSortChoosesTheOrder) {
  start(2);
  test::TempDir other;
  for (const char* name : {"b.geo", "a.GEO", "c.txt", "rounded-rectangle.geo"}) fs::copy_file(Example("punch.geo"), other.file(name));
  browse();
  host.queueFile({true, other.path().string() + "/", 1});
  click("cmdChangeDir");
  ASSERT_FALSE(host.fileRequests.empty());
  EXPECT_TRUE(host.fileRequests.back().folder);
  EXPECT_EQ(host.fileRequests.back().initialDir, drawings.path().string());
  EXPECT_EQ(dialog().caption, other.path().string() + " - [Browse]");
  EXPECT_EQ(app->folders.geometry, other.path().string());
  // A long unbroken name wraps where the caption rule breaks it.
  EXPECT_EQ(cells(), (std::vector<std::string>{"a", "b", "rounded-rectan\ngle"}));

  // A chooser cancelled leaves the folder.
  host.queueFile({false, {}, 1});
  click("cmdChangeDir");
  EXPECT_EQ(app->folders.geometry, other.path().string());

  // The pop-up's Sort is ticked while the names are sorted; choosing it
  // shows the directory's order.
  popup("picBMP(0)", "mnuBSort");
  EXPECT_EQ(host.transcript.back(), "pop-up mnuBrowse: &Sort (ticked), &Open, &Delete, &Cancel -> mnuBSort");
  popup("picBMP(0)", "");
  EXPECT_EQ(host.transcript.back(), "pop-up mnuBrowse: &Sort, &Open, &Delete, &Cancel -> dismissed");
  std::vector<std::string> inOrder = cells();
  std::sort(inOrder.begin(), inOrder.end());
  EXPECT_EQ(inOrder, (std::vector<std::string>{"a", "b", "rounded-rectan\ngle"}));
}

}  // namespace
}  // namespace zk
