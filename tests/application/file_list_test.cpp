// The file list as the user meets it with PictureDialog off: File > Open and
// Save As through the controller, the rows and their order, the name checks,
// Rename and Delete from the pop-up, another folder and the program number.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "base/host.h"
#include "base/ini_file.h"
#include "commands/controller.h"
#include "commands/input_events.h"
#include "program/application.h"
#include "program/file_list_dialog.h"
#include "program/shell_dialogs.h"
#include "test_env.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

// Builds a path into the source tree's data/examples folder, from which start() copies the sample
// drawings.
std::string Example(const std::string& name) { return std::string(ZK_SOURCE_DIR) + "/data/examples/" + name; }

// Makes the parent folders first, so a file can be placed in a folder that does not exist yet,
// such as the drawings' .TMB folder.
void Touch(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  test::WriteFileBytes(path, bytes);
}

// Only the key name is set; every other KeyEvent field keeps its default.
KeyEvent Key(const char* name) {
  KeyEvent e;
  e.key = name;
  return e;
}

// The exact text that Save As and Rename both show after "Name Error: " for every refused name.
const char* const kBadNameMessage =
    "A filename may not contain any of the following characters:\n\\ / : * ? \" < > |";

// Each test gets its own home, geometry, toolpath and trash folders, so files written in one test
// never meet another.
class FileList : public ::testing::Test {
 protected:
  test::TempDir home, drawings, toolpaths, trash;
  RecordingHost host;
  std::unique_ptr<Application> app;
  std::unique_ptr<Controller> controller;
  std::unique_ptr<ShellDialogs> dialogs;
  std::string savedData_;
  bool hadData_ = false;

  // The old XDG_DATA_HOME value, and whether it was set at all, are kept so TearDown can put the
  // environment back as it was.
  void SetUp() override {
    const char* data = std::getenv("XDG_DATA_HOME");
    hadData_ = data != nullptr;
    if (data) savedData_ = data;
    // Pointing XDG_DATA_HOME at the trash folder makes a Delete answered No land under
    // trash/Trash/files, where the delete test looks.
    setenv("XDG_DATA_HOME", trash.path().c_str(), 1);
  }
  // Restores the saved value, or unsets the variable when there was none, so later tests see the
  // environment they started with.
  void TearDown() override { hadData_ ? setenv("XDG_DATA_HOME", savedData_.c_str(), 1) : unsetenv("XDG_DATA_HOME"); }

  // The geometry folder holds part00.geo with its picture and toolpath,
  // part01.geo and die.zkr with its two toolpaths.
  void start(bool pictureDialog = false) {
    // The INI must exist before Application is built. ProgNo=12 is what the list shows in
    // txtProgNo; PictureDialog picks the in-program list (0) or the platform chooser (1).
    test::WriteFileBytes(home.file("Zelkora V5.INI"), std::string("[ToolPathWire]\nDrawDelay=20\nProgNo=12\n[Options]\n") +
                                                          "PictureDialog=" + (pictureDialog ? "1" : "0") + "\n");
    // die.zkr is a copy of punch.geo, so the .zkr drawing holds real geometry under another
    // extension.
    fs::copy_file(Example("punch.geo"), drawings.file("part00.geo"));
    fs::copy_file(Example("die-outline.geo"), drawings.file("part01.geo"));
    fs::copy_file(Example("punch.geo"), drawings.file("die.zkr"));
    // The picture's name is upper case while the drawing's is lower case; the Open test expects it
    // to survive the clean-up.
    Touch(drawings.file(".TMB/PART00.TMB"), "picture");
    test::WriteFileBytes(toolpaths.file("part00.pst"), "path");
    test::WriteFileBytes(toolpaths.file("die.lnk"), "link");
    test::WriteFileBytes(toolpaths.file("die.cnk"), "chunk");
    app = std::make_unique<Application>(host, test::IsolatedEnvironment(home));
    app->startUp();
    // The folders are set after startUp, so these temporary folders replace whatever startUp
    // loaded.
    app->folders.geometry = drawings.path().string();
    app->folders.toolpath = toolpaths.path().string();
    controller = std::make_unique<Controller>(*app);
    // ShellDialogs is built last because it needs both the application and its controller.
    dialogs = std::make_unique<ShellDialogs>(*app, *controller);
  }

  DialogModel& dialog() { return controller->dialog(); }
  // A failed ASSERT here returns only from this helper, not from the test that called it.
  void menu(const char* entry) {
    ASSERT_TRUE(controller->activate(entry)) << entry;
    ASSERT_TRUE(dialog().open && dialog().form == "frmFiles") << entry << " showed no file list";
  }
  // Rows are read in display order, so comparing with a vector also checks the sort order.
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const FileListRow& r : dialogs->fileList().rows()) out.push_back(r.name);
    return out;
  }
  void choose(const std::string& name) { ASSERT_TRUE(controller->dialogChoice("lvwFiles", -1, name)) << name; }
  void click(const std::string& name) { ASSERT_TRUE(controller->dialogButton(name)) << name << " is not there"; }
  void type(const std::string& text) { dialog().field("txtFilename")->text = text; }
  std::string box() { return dialog().field("txtFilename")->text; }
  // Gives "title: text" of the newest message, or an empty string when no message has been shown.
  std::string lastMessage() { return host.messages.empty() ? "" : host.messages.back().title + ": " + host.messages.back().text; }
};

TEST_F(FileList, OpenListsTheDrawingsAsTheyAreAndOpensTheOneChosen) {
  start();
  // A picture whose drawing is gone goes; a picture named in another case stays.
  Touch(drawings.file(".TMB/GONE.TMB"), "x");
  menu("mnuFOpen");
  // With PictureDialog=0, opening must not ask the platform for a file.
  EXPECT_TRUE(host.fileRequests.empty()) << "the platform's chooser was shown as well";
  EXPECT_EQ(dialog().caption, "Open");
  // GONE.TMB is removed as soon as the list opens, because no drawing named GONE is in the folder.
  EXPECT_FALSE(fs::exists(drawings.file(".TMB/GONE.TMB")));
  EXPECT_TRUE(fs::exists(drawings.file(".TMB/PART00.TMB")));
  // The .zkr drawing is listed under its own name and keeps it on disk.
  EXPECT_EQ(names(), (std::vector<std::string>{"die.zkr", "part00", "part01"}));
  EXPECT_TRUE(fs::exists(drawings.file("die.zkr")));
  // No name on disk may continue past ".zkr."; listing die.zkr must not leave a second, renamed
  // copy of it.
  for (const auto& e : fs::directory_iterator(drawings.path()))
    EXPECT_EQ(e.path().filename().string().find(".zkr.", 0), std::string::npos) << e.path();
  // Each row carries its date and time; the name box is off in open mode
  // and shows the new drawing's name; the folder and program number show.
  const DialogChoice* list = dialog().choice("lvwFiles");
  ASSERT_TRUE(list);
  ASSERT_EQ(list->items.size(), 3u);
  // Row 1 is part00. Two tabs split it into three columns: name, date and time.
  EXPECT_EQ(std::count(list->items[1].begin(), list->items[1].end(), '\t'), 2);
  EXPECT_FALSE(dialog().field("txtFilename")->enabled);
  // In open mode the box shows the default name "New File" until a row is chosen.
  EXPECT_EQ(box(), "New File");
  EXPECT_EQ(dialog().field("txtFolder")->text, drawings.path().string());
  EXPECT_EQ(dialog().field("txtProgNo")->text, "12");

  // Choosing a row puts it in the box and its picture in the preview.
  choose("part01");
  EXPECT_EQ(box(), "part01");
  // Index 2 is part01 in the order die.zkr, part00, part01.
  EXPECT_EQ(dialog().choice("lvwFiles")->selected, 2);
  ASSERT_EQ(dialog().pictures.size(), 1u);
  EXPECT_EQ(dialog().pictures[0].name, "picBMP");
  EXPECT_FALSE(dialog().pictures[0].pixels.empty());

  controller->dialogResult(true);
  EXPECT_FALSE(dialog().open);
  EXPECT_EQ(fs::path(app->fileName()).filename().string(), "part01.geo");
  // A fresh store counts 10, as the next test shows, so a count above 10 means elements were read.
  EXPECT_GT(app->store.count, 10);
}

TEST_F(FileList, OpenRefusesANameNotListedAndCancelReadsNothing) {
  start();
  menu("mnuFOpen");
  controller->dialogResult(true);  // "New File" is no drawing of the folder
  EXPECT_EQ(lastMessage(), "Filename Error: File [New File] not found");
  // A refused name keeps the list open, so the user can choose again.
  EXPECT_TRUE(dialog().open && dialog().form == "frmFiles") << "the list closed on a name it does not hold";
  EXPECT_EQ(app->store.count, 10);
  controller->dialogResult(false);
  EXPECT_FALSE(dialog().open);
  EXPECT_EQ(app->fileName(), "New File.Geo");
}

TEST_F(FileList, SaveAsTakesANewNameAndRefusesBadOnes) {
  start();
  // Opening part00 first lets Save As fill the box with part00 and select row 1.
  ASSERT_TRUE(app->fileOpen(drawings.file("part00.geo")));
  menu("mnuFSaveAs");
  EXPECT_EQ(dialog().caption, "Save As");
  EXPECT_TRUE(dialog().field("txtFilename")->enabled);
  EXPECT_EQ(box(), "part00");
  EXPECT_EQ(dialog().choice("lvwFiles")->selected, 1);

  // A reserved character, a path separator, the two dot names and an empty name are each refused.
  for (const char* bad : {"a?b", "x/y", ".", "..", ""}) {
    type(bad);
    const size_t before = host.messages.size();
    controller->dialogResult(true);
    // Exactly one message per try; a second message would mean the name was also checked somewhere
    // else.
    ASSERT_EQ(host.messages.size(), before + 1) << bad;
    EXPECT_EQ(lastMessage(), std::string("Name Error: ") + kBadNameMessage) << bad;
    EXPECT_TRUE(dialog().open) << bad;
  }
  EXPECT_FALSE(fs::exists(drawings.file("a?b.geo")));

  // Enter in the name box is OK.
  type("fresh");
  // Enter in the name box acts as OK. The drawing is saved with .geo added, in the geometry
  // folder.
  ASSERT_TRUE(controller->dialogKey("txtFilename", Key("Enter")));
  EXPECT_FALSE(dialog().open);
  EXPECT_TRUE(fs::exists(drawings.file("fresh.geo")));
  EXPECT_EQ(fs::path(app->fileName()).filename().string(), "fresh.geo");
}

TEST_F(FileList, RenameMovesTheDrawingsFilesOrNothingWhenTheNameIsTaken) {
  start();
  menu("mnuFOpen");
  choose("part00");
  click("mnuRename");
  ASSERT_EQ(dialog().form, "frmRename");
  // The rename box starts with the chosen row's name.
  EXPECT_EQ(dialog().field("txtRename")->text, "part00");

  // Onto another drawing's name: refused, nothing renamed, the list back.
  dialog().field("txtRename")->text = "part01";
  controller->dialogResult(true);
  EXPECT_EQ(lastMessage(), "Filename Error: Filename already in use");
  // After a refused rename the list form comes back, not the rename form.
  EXPECT_EQ(dialog().form, "frmFiles");
  EXPECT_TRUE(fs::exists(drawings.file("part00.geo")));
  EXPECT_EQ(test::ReadFileBytes(toolpaths.file("part00.pst")), "path");
  EXPECT_EQ(test::ReadFileBytes(drawings.file(".TMB/PART00.TMB")), "picture");
  // part01 still differs from part00 (die outline against punch), so nothing was written over it.
  EXPECT_NE(test::ReadFileBytes(drawings.file("part01.geo")), test::ReadFileBytes(drawings.file("part00.geo")));

  // A name with a refused character or none at all changes nothing either.
  for (const char* bad : {"new?", "..", ""}) {
    // Each try reopens frmRename, because every refusal returns to the list.
    click("mnuRename");
    dialog().field("txtRename")->text = bad;
    controller->dialogResult(true);
    EXPECT_EQ(lastMessage(), std::string("Name Error: ") + kBadNameMessage) << bad;
    EXPECT_EQ(names(), (std::vector<std::string>{"die.zkr", "part00", "part01"})) << bad;
  }

  // Esc in the name asked for is back to the list, nothing renamed.
  click("mnuRename");
  ASSERT_TRUE(controller->dialogKey("txtRename", Key("Esc")));
  EXPECT_TRUE(dialog().open && dialog().form == "frmFiles");
  EXPECT_TRUE(fs::exists(drawings.file("part00.geo")));

  // A successful rename moves the .geo, its .pst in the toolpath folder and its upper-case
  // picture. The list is sorted again and the box follows the new name.
  click("mnuRename");
  dialog().field("txtRename")->text = "outline";
  controller->dialogResult(true);
  EXPECT_EQ(names(), (std::vector<std::string>{"die.zkr", "outline", "part01"}));
  EXPECT_EQ(box(), "outline");
  EXPECT_TRUE(fs::exists(drawings.file("outline.geo")));
  EXPECT_EQ(test::ReadFileBytes(toolpaths.file("outline.pst")), "path");
  EXPECT_EQ(test::ReadFileBytes(drawings.file(".TMB/OUTLINE.TMB")), "picture");

  // A .zkr drawing keeps its extension and takes its two toolpaths along.
  choose("die.zkr");
  click("mnuRename");
  dialog().field("txtRename")->text = "cut";
  controller->dialogResult(true);
  EXPECT_TRUE(fs::exists(drawings.file("cut.zkr")));
  EXPECT_EQ(test::ReadFileBytes(toolpaths.file("cut.lnk")), "link");
  EXPECT_EQ(test::ReadFileBytes(toolpaths.file("cut.cnk")), "chunk");
  // cut.zkr now sorts first; .zkr rows keep their extension while .geo rows show the bare name.
  EXPECT_EQ(names(), (std::vector<std::string>{"cut.zkr", "outline", "part01"}));
}

TEST_F(FileList, DeleteYesRemovesForGoodAndNoSendsToTheTrash) {
  start();
  menu("mnuFOpen");
  choose("part00");
  // No to "Permanently remove" sends the drawing and its toolpath to the trash instead of deleting
  // them.
  host.queueAnswer(mb::AnsNo);
  click("mnuDelete");
  EXPECT_EQ(lastMessage(), "Delete File: Permanently remove file [part00]?");
  EXPECT_FALSE(fs::exists(drawings.file("part00.geo")));
  EXPECT_TRUE(fs::exists(trash.file("Trash/files/part00.geo")));
  EXPECT_TRUE(fs::exists(trash.file("Trash/files/part00.pst")));
  EXPECT_EQ(names(), (std::vector<std::string>{"die.zkr", "part01"}));
  // The row above is chosen now.
  EXPECT_EQ(box(), "die.zkr");

  choose("part01");
  // Yes deletes for good: nothing reaches the trash, and the list stays open with the one row
  // left.
  host.queueAnswer(mb::AnsYes);
  click("mnuDelete");
  EXPECT_FALSE(fs::exists(drawings.file("part01.geo")));
  EXPECT_FALSE(fs::exists(trash.file("Trash/files/part01.geo")));
  EXPECT_EQ(names(), std::vector<std::string>{"die.zkr"});
  EXPECT_TRUE(dialog().open);
}

TEST_F(FileList, AHeaderSortsByItsColumnAndAgainTurnsTheOrderRound) {
  start();
  // Ages are set so that part00 is the oldest (30 days), then part01 (20 days), then die.zkr (10
  // days).
  const auto now = fs::file_time_type::clock::now();
  fs::last_write_time(drawings.file("part00.geo"), now - std::chrono::hours(24 * 30));
  fs::last_write_time(drawings.file("die.zkr"), now - std::chrono::hours(24 * 10));
  fs::last_write_time(drawings.file("part01.geo"), now - std::chrono::hours(24 * 20));
  menu("mnuFOpen");
  // The list opens sorted by name ascending, so clicking that column's header reverses it.
  click("colFiles");
  EXPECT_EQ(names(), (std::vector<std::string>{"part01", "part00", "die.zkr"}));
  // The first click on Date sorts oldest first: part00, part01, die.zkr.
  click("colDate");
  EXPECT_EQ(names(), (std::vector<std::string>{"part00", "part01", "die.zkr"}));
  click("colDate");
  EXPECT_EQ(names(), (std::vector<std::string>{"die.zkr", "part01", "part00"}));
  // The displayed item strings follow the new order too, not only the rows.
  EXPECT_EQ(dialog().choice("lvwFiles")->items.front().substr(0, 8), "die.zkr\t");
}

TEST_F(FileList, ChangeTakesAnotherFolderAndTheProgramNumberIsKept) {
  start();
  test::TempDir other;
  fs::copy_file(Example("punch.geo"), other.file("b.geo"));
  menu("mnuFOpen");
  // A number typed before changing folder must survive the list being rebuilt.
  dialog().field("txtProgNo")->text = "345";
  // A reply whose first field is false leaves the geometry folder as it was.
  host.queueFile({false, {}, 1});
  click("cmdChange");
  ASSERT_EQ(host.fileRequests.size(), 1u);
  EXPECT_TRUE(host.fileRequests.back().folder);
  EXPECT_EQ(host.fileRequests.back().title, "Directory");
  EXPECT_EQ(host.fileRequests.back().initialDir, drawings.path().string());
  EXPECT_EQ(app->folders.geometry, drawings.path().string());
  EXPECT_EQ(dialog().field("txtProgNo")->text, "345") << "what was typed was lost";

  // The chosen folder ends in a slash, but it is stored and shown without one.
  host.queueFile({true, other.path().string() + "/", 1});
  click("cmdChange");
  EXPECT_EQ(app->folders.geometry, other.path().string());
  EXPECT_EQ(names(), std::vector<std::string>{"b"});
  EXPECT_EQ(dialog().field("txtFolder")->text, other.path().string());
  // The new folder is also written to the INI under ToolPathWire/GeometryDirectory.
  EXPECT_EQ(app->ini->find("ToolPathWire", "GeometryDirectory").value_or(""), other.path().string());

  // Esc closes the list as Cancel does, keeping the number.
  ASSERT_TRUE(controller->dialogKey("txtProgNo", Key("Esc")));
  EXPECT_FALSE(dialog().open);
  // Closing with Esc still stores the typed program number in the INI.
  EXPECT_EQ(app->ini->find("ToolPathWire", "ProgNo").value_or(""), "345");
}

TEST_F(FileList, WithThePictureDialogOnThePlatformChooserIsUsed) {
  start(true);
  host.queueFile({false, {}, 1});
  // With PictureDialog=1, Open goes straight to the platform chooser, and the in-program list
  // never opens.
  ASSERT_TRUE(controller->activate("mnuFOpen"));
  EXPECT_FALSE(dialog().open);
  EXPECT_EQ(host.fileRequests.size(), 1u);
}

TEST_F(FileList, SaveChangesOnExitStillAsksWithTheChooser) {
  start();
  // Answers are taken in queue order: Yes to Save Changes, then the chooser is cancelled, then
  // Cancel, so shutdown returns false.
  app->store.modified = true;
  host.queueAnswer(mb::AnsYes);
  host.queueFile({false, {}, 1});
  host.queueAnswer(mb::AnsCancel);
  EXPECT_FALSE(app->shutdown());
  EXPECT_EQ(host.fileRequests.size(), 1u) << "the Save Changes loop needs its answer at once";
  EXPECT_FALSE(dialog().open);
}

}  // namespace
}  // namespace zk
