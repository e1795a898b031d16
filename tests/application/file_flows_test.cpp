// The File menu's flows with scripted answers: New, Open, Save, Save As, the
// recent list and shutdown.

#include <gtest/gtest.h>

#include <filesystem>

#include "program/application.h"
#include "base/ini_file.h"
#include "test_env.h"

namespace zk {
namespace {

class FileFlows : public ::testing::Test {
 protected:
  test::TempDir home;
  RecordingHost host;
  std::unique_ptr<Application> app;

  void SetUp() override {
    Environment env = test::IsolatedEnvironment(home);
    app = std::make_unique<Application>(host, env);
    app->startUp();
  }

  void addLine(double x) {
    Application& a = *app;
    a.store.el = {};
    a.store.el.type = et::Line;
    a.store.el.x = {0, x, 0, 0, x + 5, 5, 0};
    a.store.append();
    a.store.countElement(et::Line, +1);
  }

  std::vector<std::string> titles() const {
    std::vector<std::string> out;
    for (const auto& m : host.messages) out.push_back(m.title + ": " + m.text);
    return out;
  }
};

TEST_F(FileFlows, StartsEmptyWithThePlainCaption) {
  EXPECT_EQ(app->store.count, 10);
  EXPECT_EQ(app->caption(), "Zelkora Wire V5.165 - ");
  EXPECT_EQ(app->fileName(), "New File.Geo");
  EXPECT_FALSE(app->store.modified);
}

TEST_F(FileFlows, NewWithUnsavedChangesAsksTwice) {
  addLine(0);
  host.queueAnswer(mb::AnsCancel);
  EXPECT_FALSE(app->fileNew());
  EXPECT_EQ(app->store.count, 11);

  host.queueAnswer(mb::AnsNo);      // don't save
  host.queueAnswer(mb::AnsCancel);  // don't delete after all
  EXPECT_FALSE(app->fileNew());
  EXPECT_EQ(app->store.count, 11);

  host.queueAnswer(mb::AnsNo);
  host.queueAnswer(mb::AnsOk);
  EXPECT_TRUE(app->fileNew());
  EXPECT_EQ(app->store.count, 10);
  EXPECT_FALSE(app->store.modified);
  const auto t = titles();
  ASSERT_GE(t.size(), 5u);
  EXPECT_EQ(t[0], "New: Save Changes");
  EXPECT_EQ(t[2], "Delete: Delete all Geometry");
}

TEST_F(FileFlows, SaveAsThenPlainSaveDoesNotAskToReplace) {
  addLine(0);
  const std::string path = home.file("part.geo");
  host.queueFile({true, path, 1});
  ASSERT_TRUE(app->fileSave());  // never written: Save As
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(app->caption(), "Zelkora Wire V5.165 - [part]");
  EXPECT_FALSE(app->store.modified);
  EXPECT_TRUE(std::filesystem::exists(home.file(".TMB/PART.TMB")));

  addLine(10);
  const size_t before = host.messages.size();
  ASSERT_TRUE(app->fileSave());
  EXPECT_EQ(host.messages.size(), before);  // no "Replace File?"
  EXPECT_FALSE(std::filesystem::exists(home.file("part.BAK")));
  ASSERT_EQ(app->recentFiles().size(), 1u);
  EXPECT_EQ(app->recentFiles()[0], path);
}

TEST_F(FileFlows, OpenThenSaveMovesTheOldFileToBak) {
  const std::string path = home.file("old.geo");
  test::WriteFileBytes(path, "LINE 0, 0, 0, 5, 5, 0, 7, 0, 1, 0\r\n");
  ASSERT_TRUE(app->fileOpen(path));
  EXPECT_EQ(app->store.count, 11);
  EXPECT_FALSE(app->store.modified);
  addLine(20);
  // The first Save after Open goes through Save As, and the writer asks.
  host.queueFile({true, path, 1});
  host.queueAnswer(mb::AnsYes);
  ASSERT_TRUE(app->fileSave());
  EXPECT_EQ(host.messages.back().text, "Replace File?");
  EXPECT_EQ(test::ReadFileBytes(home.file("old.BAK")), "LINE 0, 0, 0, 5, 5, 0, 7, 0, 1, 0\r\n");
}

// The first element read fits on its own only for an instant before the
// whole drawing is fitted: a point there must not report the zoom limit. A
// drawing that is only a point still does.
TEST_F(FileFlows, OpeningADrawingThatStartsWithAPointFitsTheWholeDrawingQuietly) {
  const std::string path = home.file("holes.geo");
  test::WriteFileBytes(path, "POINT 5, 5, 0, 7, 0, 1, 0\r\nLINE 0, 0, 0, 100, 60, 0, 7, 0, 1, 0\r\n");
  ASSERT_TRUE(app->fileOpen(path));
  EXPECT_EQ(app->store.count, 12);
  EXPECT_TRUE(titles().empty()) << titles().front();
  EXPECT_LT(app->view.windows[kMainWindow].now.scale, 100.0f);

  const std::string lone = home.file("lone.geo");
  test::WriteFileBytes(lone, "POINT 5, 5, 0, 7, 0, 1, 0\r\n");
  host.queueAnswer(mb::AnsYes);  // delete current geometry
  ASSERT_TRUE(app->fileOpen(lone));
  EXPECT_EQ(titles(), (std::vector<std::string>{"Delete: Delete Current Geometry", ": Zoom is at Maximum"}));
}

TEST_F(FileFlows, RecentEntryOfADeletedFileDisappears) {
  const std::string a = home.file("a.geo"), b = home.file("b.geo");
  test::WriteFileBytes(a, "POINT 1, 1, 0, 7, 0, 1, 0\r\n");
  test::WriteFileBytes(b, "POINT 2, 2, 0, 7, 0, 1, 0\r\n");
  ASSERT_TRUE(app->fileOpen(a));
  host.queueAnswer(mb::AnsYes);  // delete current geometry
  ASSERT_TRUE(app->fileOpen(b));
  ASSERT_EQ(app->recentFiles(), (std::vector<std::string>{b, a}));
  std::filesystem::remove(a);
  EXPECT_FALSE(app->openRecent(1));
  EXPECT_EQ(app->recentFiles(), (std::vector<std::string>{b}));
  IniFile ini(app->location.settingsFile);
  EXPECT_EQ(ini.read("ToolPathWire", "Recent"), "?" + b);
}

TEST_F(FileFlows, ShutdownYesThenCancelledSaveAsAsksAgain) {
  addLine(0);
  host.queueAnswer(mb::AnsYes);     // save
  host.queueFile({false, "", 1});   // the Save As dialog is cancelled
  host.queueAnswer(mb::AnsCancel);  // asked again: stay
  EXPECT_FALSE(app->shutdown());
  const auto t = titles();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0], "Exit: Save Changes");
  EXPECT_EQ(t[1], "Exit: Save Changes");

  host.queueAnswer(mb::AnsNo);
  EXPECT_TRUE(app->shutdown());
}

TEST_F(FileFlows, UnansweredSaveChangesDoesNotLoopForEver) {
  addLine(0);
  // Nobody answers: Yes by default, Save As finds no file, the question comes
  // back; after a few rounds the host takes Cancel and New gives up.
  EXPECT_FALSE(app->fileNew());
  EXPECT_EQ(app->store.count, 11);
  EXPECT_EQ(host.messages.size(), static_cast<size_t>(RecordingHost::kMaxRepeatedDefaults + 1));
  EXPECT_EQ(host.messages.back().answer, mb::AnsCancel);
}

TEST_F(FileFlows, CommandLineOpensTheDrawingOrStartsNew) {
  const std::string path = home.file("cmd.geo");
  test::WriteFileBytes(path, "POINT 1, 1, 0, 7, 0, 1, 0\r\n");
  RecordingHost h2;
  Environment env = app->env;
  Application second(h2, env);
  second.startUp("\"" + path + "\" debug");
  EXPECT_EQ(second.store.count, 11);
  EXPECT_EQ(second.caption(), "Zelkora Wire V5.165 - [cmd]");
  EXPECT_FALSE(second.store.modified);

  Application third(h2, env);
  third.startUp(home.file("missing.geo"));
  EXPECT_EQ(third.store.count, 10);

  // Something that is no drawing is reported and the program starts with a new one.
  const std::string junk = home.file("junk.geo");
  test::WriteFileBytes(junk, "\x01\x02 not a drawing\r\n");
  RecordingHost h4;
  Application fourth(h4, env);
  fourth.startUp(junk);
  EXPECT_EQ(fourth.store.count, 10);
  EXPECT_EQ(fourth.caption(), "Zelkora Wire V5.165 - ");
  ASSERT_EQ(h4.messages.size(), 1u);
  EXPECT_EQ(h4.messages[0].title, "File [" + junk + "]");
}

// Chain files left by a program that did not end cleanly are gone at the
// next start; other files of the temporary folder stay.
TEST_F(FileFlows, StartUpRemovesLeftoverChainFiles) {
  const std::string folder = app->chains.settings.tempDirectory;
  test::WriteFileBytes(folder + "00003.CW$", "9,0.0,0.0,0.0,7,0\r\n");
  test::WriteFileBytes(folder + "keep.txt", "x");
  RecordingHost h2;
  Application second(h2, app->env);
  second.startUp();
  EXPECT_FALSE(std::filesystem::exists(folder + "00003.CW$"));
  EXPECT_TRUE(std::filesystem::exists(folder + "keep.txt"));
}

TEST_F(FileFlows, OpeningWhatIsNoDrawingKeepsTheNameAndSaysSo) {
  const std::string path = home.file("part.geo");
  test::WriteFileBytes(path, "POINT 1, 1, 0, 7, 0, 1, 0\r\n");
  ASSERT_TRUE(app->fileOpen(path));
  const std::string junk = home.file("junk.geo");
  test::WriteFileBytes(junk, "PK\x03\x04 \x01\x02\r\n\x05\x06\r\n");
  host.queueAnswer(mb::AnsNo);  // keep the drawing and merge
  EXPECT_FALSE(app->fileOpen(junk));
  EXPECT_EQ(app->store.count, 11);
  EXPECT_EQ(app->fileName(), path);
  EXPECT_EQ(app->recentFiles(), std::vector<std::string>{path});
  EXPECT_NE(host.messages.back().text.find("(lines 1, 2)"), std::string::npos) << host.messages.back().text;
}

TEST_F(FileFlows, SettingsGoToTheProgramFolderWhereverTheProgramStarts) {
  test::TempDir elsewhere;  // the folder the program was started from
  test::TempDir program;
  Environment env = test::IsolatedEnvironment(program);
  env.currentFolder = elsewhere.path().string();
  RecordingHost h;
  Application a(h, env);
  a.startUp();
  const std::string path = program.file("p.geo");
  test::WriteFileBytes(path, "POINT 1, 1, 0, 7, 0, 1, 0\r\n");
  ASSERT_TRUE(a.fileOpen(path));
  EXPECT_EQ(a.location.settingsFile, program.file("Zelkora V5.INI"));
  IniFile ini(program.file("Zelkora V5.INI"));
  EXPECT_NE(ini.read("ToolPathWire", "DrawDelay"), "") << "the calibration is kept";
  EXPECT_EQ(ini.read("ToolPathWire", "Recent"), "?" + path);
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere.path()));
}

TEST_F(FileFlows, WithSettingsCopiesTheUsersFilesStayAsTheyWere) {
  test::TempDir program;
  const Environment env = test::IsolatedEnvironment(program);
  test::WriteFileBytes(program.file("Zelkora V5.INI"), "[Options]\r\nGravityField=12\r\n");
  const std::string path = program.file("p.geo");
  test::WriteFileBytes(path, "LAYER    1111111111, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9,Top,B,C,D,E,F,G,H,I,J\r\n"
                             "POINT 1, 1, 0, 7, 0, 1, 0\r\n");
  std::string copies;
  {
    RecordingHost h;
    Application a(h, env);
    a.useSettingsCopies();
    a.startUp();
    EXPECT_EQ(a.settings.gravityField, 12) << "the copy starts as the user's file";
    ASSERT_TRUE(a.fileOpen(path));
    EXPECT_EQ(a.recentFiles().size(), 1u);
    copies = std::filesystem::path(a.ini->path()).parent_path().string();
    EXPECT_NE(copies, program.path().string());
  }
  EXPECT_EQ(test::ReadFileBytes(program.file("Zelkora V5.INI")), "[Options]\r\nGravityField=12\r\n");
  EXPECT_FALSE(std::filesystem::exists(program.file("registry.ini")));
  EXPECT_FALSE(std::filesystem::exists(copies)) << "the copies go with the run";
}

TEST_F(FileFlows, SaveAsStartsAtTheDrawingsOwnPath) {
  // A new drawing starts in the geometry folder.
  addLine(0);
  host.queueFile({false, "", 1});
  EXPECT_FALSE(app->fileSaveAs());
  ASSERT_EQ(host.fileRequests.size(), 1u);
  EXPECT_EQ(host.fileRequests[0].title, "Save As...");
  EXPECT_EQ(host.fileRequests[0].initialDir, app->folders.geometry);
  EXPECT_EQ(host.fileRequests[0].initialName, "New File");

  // An opened one starts at its own file, wherever that is.
  const std::filesystem::path folder = home.path() / "parts" / "die 4";
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "punch.GEO").string();
  test::WriteFileBytes(path, "LINE 0, 0, 0, 5, 5, 0, 7, 0, 1, 0\r\n");
  host.queueAnswer(mb::AnsNo);  // don't save the new drawing
  host.queueAnswer(mb::AnsYes);  // delete it
  ASSERT_TRUE(app->fileOpen(path));
  addLine(10);
  // Closing: Yes to "Save Changes", then the dialog is accepted as it starts.
  host.queueFile({true, path, 1});
  host.queueAnswer(mb::AnsYes);  // save changes
  host.queueAnswer(mb::AnsYes);  // replace the file
  EXPECT_TRUE(app->shutdown());
  const FileRequest& r = host.fileRequests.back();
  EXPECT_EQ(r.initialDir, folder.string());
  EXPECT_EQ(r.initialName, "punch.GEO");
  EXPECT_FALSE(app->store.modified);
  EXPECT_NE(test::ReadFileBytes(path).find("LINE     10,"), std::string::npos) << "the user's own file was saved";
  EXPECT_FALSE(std::filesystem::exists(home.file("punch.geo")));
  EXPECT_FALSE(std::filesystem::exists(home.file("punch.GEO")));
}

}  // namespace
}  // namespace zk
