// The browser's and the file list's rules: which files are drawings, pages
// and their wrap, captions, and renaming a drawing with what belongs to it.

#include <gtest/gtest.h>

#include <filesystem>

#include "base/host.h"
#include "base/message_table.h"
#include "base/recording_host.h"
#include "program/file_browser.h"
#include "test_env.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

// Parent folders are created first, so a name such as ".TMB/PART.TMB" also makes its subfolder.
void Touch(const test::TempDir& dir, const std::string& name, const std::string& bytes = "x") {
  fs::create_directories(fs::path(dir.file(name)).parent_path());
  test::WriteFileBytes(dir.file(name), bytes);
}

// Traced cases: a 0 x 0 setting gives a 6 x 4 page, 2 x 1 gives 4 x 3, and 8 x 5 and 4 x 3 stay as
// given.
TEST(FileBrowserRules, PageSizeAndCaptions) {
  const struct {
    int x, y, columns, rows;
  } pages[] = {{0, 0, 6, 4}, {2, 1, 4, 3}, {8, 5, 8, 5}, {4, 3, 4, 3}};
  for (const auto& p : pages) {
    const BrowsePage page = BrowsePageOf(p.x, p.y);
    EXPECT_EQ(page.columns, p.columns) << p.x;
    EXPECT_EQ(page.rows, p.rows) << p.y;
  }
  // Captions drop the extension. Names with blanks of up to 29 characters stay whole, an unbroken
  // 20-letter name breaks after 14, and a 35-character name is cut to 28 followed by "...".
  const struct {
    const char* file;
    const char* caption;
  } captions[] = {
      {"part.geo", "part"},
      {"Die Plate Number 12 upper.geo", "Die Plate Number 12 upper"},               // 25, blanks: whole
      {"Die plate 4 with extra text.geo", "Die plate 4 with extra text"},           // 29 with blanks: whole
      {"ABCDEFGHIJKLMNOPQRST.zkr", "ABCDEFGHIJKLMN OPQRST"},                         // 20 letters: wraps after 14
      {"Die plate 4 with a long name here x.geo", "Die plate 4 with a long name..."},  // 35: cut to 28
      {"ABCDEFGHIJKLMNO.geo", "ABCDEFGHIJKLMNO"},                                    // 15: left alone
  };
  for (const auto& c : captions) EXPECT_EQ(BrowseCaption(c.file), c.caption) << c.file;
}

TEST(FileBrowserRules, DrawingsListedIgnoringCaseInEitherOrder) {
  test::TempDir dir;
  // Only .geo and .zkr files count, in any case. "d.geo.bak", "notes.txt" and the folder
  // "folder.geo" are left out.
  for (const char* name : {"b.GEO", "a.zkr", "C.Geo", "notes.txt", "d.geo.bak", "E.ZKR"}) Touch(dir, name);
  fs::create_directories(dir.file("folder.geo"));
  const std::vector<std::string> sorted = ListDrawings(dir.path().string(), true);
  EXPECT_EQ(sorted, (std::vector<std::string>{"a.zkr", "b.GEO", "C.Geo", "E.ZKR"}));
  // The unsorted list comes in the directory's order, so both lists are sorted before they are
  // compared.
  std::vector<std::string> inOrder = ListDrawings(dir.path().string(), false);
  std::sort(inOrder.begin(), inOrder.end());
  std::vector<std::string> expected = sorted;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(inOrder, expected);
}

TEST(FileBrowserRules, PagesWrapAndNextNeedsMoreThanAPage) {
  test::TempDir empty;
  FileBrowser none(empty.path().string(), BrowsePageOf(0, 0), true);
  EXPECT_TRUE(none.nextPage().empty());
  EXPECT_FALSE(none.nextEnabled());

  test::TempDir dir;
  // Twenty-five drawings on a 6 x 4 page of 24 leave exactly one drawing for the second page.
  for (int i = 0; i < 25; ++i) Touch(dir, "part" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".geo");
  FileBrowser b(dir.path().string(), BrowsePageOf(6, 4), true);
  EXPECT_TRUE(b.nextEnabled());
  const std::vector<std::string> first = b.nextPage();
  ASSERT_EQ(first.size(), 24u);
  EXPECT_EQ(first.front(), "part00.geo");
  EXPECT_EQ(b.nextPage(), std::vector<std::string>{"part24.geo"});
  // A third call wraps round to the first page.
  EXPECT_EQ(b.nextPage(), first);  // wrapped round to the first

  // Exactly one page: no Next.
  fs::remove(dir.file("part24.geo"));
  // The browser sees the removal only after rescan; 24 drawings then fill exactly one page, so
  // Next is disabled.
  b.rescan();
  EXPECT_FALSE(b.nextEnabled());
}

TEST(FileBrowserRules, NamesRefused) {
  for (const char* bad : {"", ".", "..", "a?b", "a/b", "a\\b", "a:b", "a*b", "a\"b", "a<b", "a>b", "a|b"})
    EXPECT_FALSE(DrawingNameAllowed(bad)) << bad;
  for (const char* good : {"part", "part 2", "a.b", "...x"}) EXPECT_TRUE(DrawingNameAllowed(good)) << good;
}

// A rename moves the drawing, its .pst in the toolpath folder and its upper-case thumbnail under
// .TMB.
TEST(FileBrowserRules, RenamingMovesAllThreeOrNothing) {
  test::TempDir geo, tp;
  const std::string g = geo.path().string(), t = tp.path().string();
  Touch(geo, "part.geo", "drawing");
  Touch(geo, ".TMB/PART.TMB", "picture");
  Touch(tp, "part.pst", "path");

  // Each new name already taken stops the whole rename.
  const struct {
    test::TempDir* dir;
    const char* blocker;
  } blockers[] = {{&geo, "other.GEO"}, {&tp, "OTHER.pst"}, {&geo, ".TMB/other.tmb"}};
  for (const auto& b : blockers) {
    Touch(*b.dir, b.blocker, "someone else's");
    EXPECT_EQ(RenameDrawing(g, t, "part", "other"), RenameResult::InUse) << b.blocker;
    EXPECT_EQ(test::ReadFileBytes(geo.file("part.geo")), "drawing");
    EXPECT_EQ(test::ReadFileBytes(tp.file("part.pst")), "path");
    EXPECT_EQ(test::ReadFileBytes(geo.file(".TMB/PART.TMB")), "picture");
    EXPECT_EQ(test::ReadFileBytes(b.dir->file(b.blocker)), "someone else's");
    fs::remove(b.dir->file(b.blocker));
  }
  // Names that DrawingNameAllowed refuses come back as BadName before anything is moved.
  for (const char* bad : {"", ".", "..", "new?"})
    EXPECT_EQ(RenameDrawing(g, t, "part", bad), RenameResult::BadName) << bad;

  ASSERT_EQ(RenameDrawing(g, t, "part", "punch"), RenameResult::Done);
  EXPECT_EQ(test::ReadFileBytes(geo.file("punch.geo")), "drawing");
  EXPECT_EQ(test::ReadFileBytes(tp.file("punch.pst")), "path");
  EXPECT_EQ(test::ReadFileBytes(geo.file(".TMB/PUNCH.TMB")), "picture");
  EXPECT_FALSE(fs::exists(geo.file("part.geo")));
  // A change of case only is no clash with itself.
  EXPECT_EQ(RenameDrawing(g, t, "punch", "Punch"), RenameResult::Done);
  EXPECT_TRUE(fs::exists(geo.file("Punch.geo")));
  // A drawing that does not exist gives Failed rather than InUse.
  EXPECT_EQ(RenameDrawing(g, t, "missing", "x"), RenameResult::Failed);
}

TEST(FileBrowserRules, ADrawingsFilesAreFoundWhateverTheirCase) {
  test::TempDir geo, tp;
  for (const char* n : {"a.geo", ".TMB/A.TMB", "die.zkr", ".CDI/DIE.CDI"}) Touch(geo, n);
  for (const char* n : {"A.PST", "die.lnk", "die.CNK"}) Touch(tp, n);
  // Results come in a fixed order: the drawing, then its files in the toolpath folder, then its
  // file in a subfolder of the geometry folder, each matched in any case.
  EXPECT_EQ(DrawingFiles(geo.path().string(), tp.path().string(), "a.geo"),
            (std::vector<std::string>{geo.file("a.geo"), tp.file("A.PST"), geo.file(".TMB/A.TMB")}));
  EXPECT_EQ(DrawingFiles(geo.path().string(), tp.path().string(), "die.zkr"),
            (std::vector<std::string>{geo.file("die.zkr"), tp.file("die.lnk"), tp.file("die.CNK"),
                                      geo.file(".CDI/DIE.CDI")}));
  EXPECT_TRUE(DrawingFiles(geo.path().string(), tp.path().string(), "gone.geo").empty());
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

// Answers are queued in order. With a trash folder, Yes moves the files there; without one, a
// second question comes before the files are deleted for good.
TEST(FileBrowserDelete, NoKeepsCancelStopsYesTrashesOrAsksBeforeDeletingForGood) {
  const struct {
    std::vector<int> answers;
    bool trash;
    DeleteOutcome outcome;
    bool drawingLeft, inTrash;
  } cases[] = {
      {{mb::AnsNo}, true, DeleteOutcome::Kept, true, false},
      {{mb::AnsCancel}, true, DeleteOutcome::Cancelled, true, false},
      {{mb::AnsYes}, true, DeleteOutcome::Deleted, false, true},
      {{mb::AnsYes, mb::AnsNo}, false, DeleteOutcome::Kept, true, false},   // no trash: asked again
      {{mb::AnsYes, mb::AnsYes}, false, DeleteOutcome::Deleted, false, false},
  };
  MessageTable texts;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answers.size() * 10 + c.answers.back());
    test::TempDir geo, tp, home;
    Touch(geo, "part.geo", "drawing");
    Touch(geo, ".TMB/PART.TMB");
    Touch(tp, "part.pst");
    RecordingHost host;
    for (int a : c.answers) host.queueAnswer(a);
    // A case with trash false passes an empty path, which is the case with no trash folder.
    const std::string trash = c.trash ? home.file("Trash") : std::string();
    EXPECT_EQ(DeleteFromBrowser(host, texts, geo.path().string(), tp.path().string(), "part.geo", trash), c.outcome);
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ(host.messages[0].title, "Recycle");
    EXPECT_EQ(host.messages[0].text, "Delete File [" + geo.file("part.geo") + "]");
    // One message is shown per queued answer, so the second question appears only when there is no
    // trash.
    EXPECT_EQ(host.messages.size(), c.answers.size());
    EXPECT_EQ(fs::exists(geo.file("part.geo")), c.drawingLeft);
    EXPECT_EQ(fs::exists(tp.file("part.pst")), c.drawingLeft);
    // The drawing, its .pst and its thumbnail go or stay together.
    EXPECT_EQ(fs::exists(geo.file(".TMB/PART.TMB")), c.drawingLeft);
    if (c.trash) {  // where the trash took them
      EXPECT_EQ(fs::exists(home.file("Trash/files/part.geo")), c.inTrash);
      EXPECT_EQ(fs::exists(home.file("Trash/files/part.pst")), c.inTrash);
      // Each trashed drawing also gets a .trashinfo record under Trash/info.
      EXPECT_EQ(fs::exists(home.file("Trash/info/part.geo.trashinfo")), c.inTrash);
    }
    if (c.answers.size() == 2) {
      // The second question names the file without its folder.
      EXPECT_EQ(host.messages[1].text, "Permanently remove file [part.geo]?");
    }
  }
}

}  // namespace
}  // namespace zk
