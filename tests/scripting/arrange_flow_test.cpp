// Modify/Arrange Toolpath as a user drives it from the function bar, through
// the script language: a job's operations turned round, one edited, one
// deleted, and the file written back.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/paths.h"
#include "commands/backplot_session.h"
#include "script_session.h"
#include "toolpath/operation_list.h"
#include "toolpath/record_reader.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

struct Header {
  int code;
  double offset, feed;
};
std::vector<Header> Headers(const std::string& path) {
  std::vector<Header> out;
  for (const ToolpathRecord& r : ReadToolpathRecords(test::ReadFileBytes(path)).records)
    if (r.code == rec::Header || r.code == rec::HeaderSameOffset) out.push_back({r.code, FieldValue(r.data, 4), FieldValue(r.data, 9)});
  return out;
}

// A job of two operations in the toolpath folder: the same circle cut with
// offset numbers 1 and 3.
std::string TwoOperationJob(test::ScriptSession& s) {
  std::string one = test::ReadFileBytes(test::ScriptCasesFolder() + "/circle_seam.pst");
  std::string two = one;
  const std::string header = "1 -1 0 1 1 0 4";
  two.replace(two.find(header), header.size(), "1 -1 0 3 1 0 4");
  MakeFolder(s.app->folders.toolpath);
  const std::string path = JoinPath(s.app->folders.toolpath, "job.pst");
  test::WriteFileBytes(path, one + two);
  return path;
}

TEST(ArrangeFlow, OperationsAreReorderedEditedAndWrittenBack) {
  test::ScriptSession s;
  const std::string job = TwoOperationJob(s);
  ScriptOutcome o = s.run("menu tbButton 0\nmenu tbFunction 3\n");
  ASSERT_TRUE(o.ok()) << s.transcriptText();
  const DialogModel& d = s.controller->dialog();
  ASSERT_EQ(d.form, "frmScroll");
  ASSERT_EQ(d.choices[1].items.size(), 2u);
  EXPECT_EQ(d.choices[1].items[0].substr(0, 5), "WI-1 ");
  // The second moves up and gets a feed of 5; the header of the old first
  // becomes 10, its offset number differing.
  o = s.run("item lstOperations \"" + d.choices[1].items[1] + "\"\nfield txtFeed 5\nbutton cmdUp\nvalues\n");
  ASSERT_TRUE(o.ok()) << s.transcriptText();
  std::vector<Header> h = Headers(job);
  ASSERT_EQ(h.size(), 2u);
  EXPECT_EQ(h[0].offset, 3);
  EXPECT_EQ(h[0].feed, 5);
  EXPECT_EQ(h[1].offset, 1);
  EXPECT_EQ(h[1].code, rec::Header);
  // Deleting one leaves one; deleting both deletes the file.
  o = s.run("menu tbButton 0\nmenu tbFunction 3\nbutton cmdDelete\nvalues\n");
  ASSERT_TRUE(o.ok()) << s.transcriptText();
  EXPECT_EQ(Headers(job).size(), 1u);
  o = s.run("menu tbButton 0\nmenu tbFunction 3\nbutton cmdDelete\nvalues\n");
  ASSERT_TRUE(o.ok()) << s.transcriptText();
  EXPECT_FALSE(fs::exists(job));
}

// The grid editor takes the file as it stands, and takes over a file of more
// operations than the window lists.
TEST(ArrangeFlow, TheGridEditorIsStartedOnTheFile) {
  test::ScriptSession s;
  const std::string job = TwoOperationJob(s);
  ScriptOutcome o = s.run("menu tbButton 0\nmenu tbFunction 3\nbutton cmdGrid\n");
  ASSERT_TRUE(o.ok()) << s.transcriptText();
  ASSERT_EQ(s.host.launches.size(), 1u) << s.transcriptText();
  EXPECT_NE(s.host.launches[0].program.find("xgridtool"), std::string::npos);
  EXPECT_EQ(s.host.launches[0].arguments.at(0), job);
  EXPECT_FALSE(s.controller->dialog().open);
  std::string many;
  const std::string one = test::ReadFileBytes(test::ScriptCasesFolder() + "/circle_seam.pst");
  for (size_t i = 0; i <= kMostArrangedOperations; ++i) many += one;
  test::WriteFileBytes(job, many);
  s.host.runningSlots.clear();
  o = s.run("menu tbButton 0\nmenu tbFunction 3\n");
  ASSERT_TRUE(o.ok()) << s.transcriptText();
  EXPECT_EQ(s.host.launches.size(), 2u);
  EXPECT_FALSE(s.controller->dialog().open);
}

TEST(ArrangeFlow, AFileThatIsNoToolpathIsSaidAndLeftAlone) {
  test::ScriptSession s;
  MakeFolder(s.app->folders.toolpath);
  const std::string junk = JoinPath(s.app->folders.toolpath, "junk.pst");
  test::WriteFileBytes(junk, "not a toolpath\r\n");
  ScriptOutcome o = s.run("menu tbButton 0\nmenu tbFunction 3\nvalues\n");
  ASSERT_TRUE(o.ok()) << s.transcriptText();
  EXPECT_NE(s.transcriptText().find("Invalid or Empty Toolpath File!"), std::string::npos) << s.transcriptText();
  EXPECT_EQ(test::ReadFileBytes(junk), "not a toolpath\r\n");
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

// Each operation shows as a picture of its path; an unticked one is replayed
// by the backplot but not drawn, and the arrange tool shows it unticked when
// it opens on the file again.
TEST(ArrangeFlow, PicturesAndShownBoxesReachTheBackplot) {
  test::ScriptSession s;
  const std::string job = TwoOperationJob(s);
  ScriptOutcome o = s.run("menu tbButton 0\nmenu tbFunction 3\n");
  ASSERT_TRUE(o.ok()) << s.transcriptText();
  const DialogModel& d = s.controller->dialog();
  const DialogButton* picture = d.button("picOperation(1)");
  ASSERT_NE(picture, nullptr);
  ASSERT_EQ(picture->image.width, 96);
  ASSERT_EQ(picture->image.pixels.size(), 96u * 64u);
  const auto lit = std::count_if(picture->image.pixels.begin(), picture->image.pixels.end(),
                                 [](uint32_t p) { return p != 0; });
  EXPECT_GT(lit, 100) << "the circle is drawn";
  ASSERT_NE(d.option("chkShown(0)"), nullptr);
  EXPECT_TRUE(d.option("chkShown(0)")->checked);
  EXPECT_EQ(d.option("chkShown(1)")->caption.substr(0, 4), "WI-2");

  // A click on the second picture selects it.
  o = s.run("button picOperation(1)\n");
  ASSERT_TRUE(o.ok()) << s.transcriptText();
  EXPECT_EQ(s.controller->dialog().choice("lstOperations")->selected, 1);
  EXPECT_TRUE(s.controller->dialog().button("picOperation(1)")->pressed);

  o = s.run("check chkShown(0) off\nvalues\n");
  ASSERT_TRUE(o.ok()) << s.transcriptText();
  ASSERT_TRUE(s.app->machining.hiddenOperations.count(job));
  EXPECT_EQ(s.app->machining.hiddenOperations[job], std::vector<int>{1});

  ASSERT_TRUE(s.controller->backplot().start(job));
  o = s.run("tick\nkey +\ntick\n");
  const std::vector<BackplotMove>& moves = s.controller->backplot().drawn();
  ASSERT_FALSE(moves.empty());
  const auto hidden = std::count_if(moves.begin(), moves.end(), [](const BackplotMove& m) { return !m.visible; });
  EXPECT_GT(hidden, 0);
  EXPECT_LT(hidden, static_cast<long>(moves.size()));

  o = s.run("menu tbButton 0\nmenu tbFunction 3\n");
  ASSERT_TRUE(o.ok()) << s.transcriptText();
  EXPECT_FALSE(s.controller->dialog().option("chkShown(0)")->checked);
  EXPECT_TRUE(s.controller->dialog().option("chkShown(1)")->checked);
}

}  // namespace
}  // namespace zk
