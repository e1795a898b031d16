// A profile run from the chains to the toolpath file: the questions it asks,
// and that the file changes only on acceptance and then completely.

#include <gtest/gtest.h>

#include <filesystem>

#include "base/message_table.h"
#include "base/recording_host.h"
#include "machining/toolpath_output.h"
#include "profile_fixture.h"
#include "test_env.h"

namespace zk {
namespace {

using namespace profile_test;

// Members are built in declaration order, so `dir` exists before `path` asks it for "job.pst";
// every test starts with a fresh directory, host, texts and target.
struct RunFixture : ::testing::Test {
  test::TempDir dir;
  RecordingHost host;
  MessageTable texts;
  ToolpathTarget target;
  std::string path = dir.file("job.pst");

  // Each run shares the fixture's `target`, `host` and `texts`, so the appending flag and previous
  // offset number carry from one run to the next within a test.
  ProfileRunResult run(const std::vector<PathList>& chains, ProfileInput in = Wire()) {
    return RunProfile(chains, in, target, host, texts);
  }
  // Re-reads the file from disk on every call, so it always shows what the last run left behind.
  std::vector<ToolpathRecord> fileRecords() { return ReadBack(test::ReadFileBytes(path)); }
};

TEST_F(RunFixture, AnAcceptedRunCreatesTheFileAndTheNextAppendsUnderRecord14) {
  ASSERT_TRUE(ChooseToolpathFile(path, target, host, texts));
  ProfileInput in = Wire();
  in.params.edgeAllowance = 0.05;
  in.run.comment = "part A";
  // The host answers questions from its queue, so the answer must be queued before the run that
  // asks.
  host.queueAnswer(mb::AnsYes);
  ProfileRunResult r = run({Square(true), Square(false)}, in);
  EXPECT_EQ(r.outcome, RunOutcome::Accepted);
  EXPECT_EQ(r.toolFileUsed, path);
  ASSERT_EQ(host.messages.size(), 1u) << "one question for the whole run";
  EXPECT_EQ(host.messages[0].text, "Accept Toolpath");
  EXPECT_EQ(host.messages[0].title, "Machining Start");

  std::vector<ToolpathRecord> rs = fileRecords();
  std::vector<ToolpathRecord> comments, headers;
  // Code 15 records are run comments; codes 10 and 14 are operation headers.
  for (const ToolpathRecord& rec : rs) {
    if (rec.code == 15) comments.push_back(rec);
    if (rec.code == 10 || rec.code == 14) headers.push_back(rec);
  }
  ASSERT_EQ(comments.size(), 2u);
  EXPECT_EQ(comments[0].data, "part A");
  EXPECT_EQ(comments[1].data, "") << "the comment is written once per run";
  ASSERT_EQ(headers.size(), 2u);
  EXPECT_EQ(headers[0].code, 10);
  EXPECT_EQ(ReadHeader(headers[0]).edgeAllowance, 0.05);
  // The first header of the file is code 10; a later chain that keeps the same offset number gets
  // code 14.
  EXPECT_EQ(headers[1].code, 14) << "the second chain keeps the offset number of the first";

  // The second run reuses the same target, which now continues the file, so the question's title
  // changes.
  host.queueAnswer(mb::AnsYes);
  r = run({Square(true)}, in);
  EXPECT_EQ(r.outcome, RunOutcome::Accepted);
  EXPECT_EQ(host.messages.back().title, "Machining Continued");
  rs = fileRecords();
  // The second run's records were added after the first run's, not written in their place.
  ASSERT_GT(rs.size(), 2 * headers.size());
  // Searching from the back finds the header written by the second run.
  const ToolpathRecord& last = *std::find_if(rs.rbegin(), rs.rend(), [](const ToolpathRecord& x) {
    return x.code == 10 || x.code == 14;
  });
  EXPECT_EQ(last.code, 14) << "same offset number as the operation before";
  EXPECT_EQ(ReadHeader(last).edgeAllowance, 0);
  EXPECT_EQ(SplitFields(last.data).size(), 18u);
  const ToolpathRecord& end = rs.back();
  ASSERT_EQ(end.code, 12);
  // The code 12 end record copies its header's fields and adds one more value.
  EXPECT_EQ(end.data, last.data + " 5.165") << "the operation end repeats its header";
}

TEST_F(RunFixture, ARejectedRunLeavesTheFileUntouched) {
  test::WriteFileBytes(path, "15\r\nold\r\n");
  // Answering No to destroying the file makes the target append to it.
  host.queueAnswer(mb::AnsNo);  // Destroy existing File? no: append
  ASSERT_TRUE(ChooseToolpathFile(path, target, host, texts));
  // This second No answers the acceptance question and rejects the toolpath.
  host.queueAnswer(mb::AnsNo);
  EXPECT_EQ(run({Square(true)}).outcome, RunOutcome::Rejected);
  EXPECT_EQ(test::ReadFileBytes(path), "15\r\nold\r\n");
  EXPECT_EQ(host.status, "Toolpath NOT saved!");
  // Still appending: the next accepted run keeps what was there.
  host.queueAnswer(mb::AnsYes);
  EXPECT_EQ(run({Square(true)}).outcome, RunOutcome::Accepted);
  // `rfind` at position 0 checks for a prefix: the old bytes, then the new run's comment record.
  EXPECT_EQ(test::ReadFileBytes(path).rfind("15\r\nold\r\n15\r\n", 0), 0u);
  EXPECT_EQ(host.status, "Completed Output of [" + path + "]") << "the path as written, not upper-cased";
}

TEST_F(RunFixture, ChoosingAnExistingFileAsksWhetherToDestroyIt) {
  test::WriteFileBytes(path, "10\r\n1 0 0 7 1 0 4 0 2 0 0 0 0 0 0 0 0 2\r\n");
  // Cancel at the destroy question fails the choice and leaves the target without a path.
  host.queueAnswer(mb::AnsCancel);
  EXPECT_FALSE(ChooseToolpathFile(path, target, host, texts));
  EXPECT_TRUE(target.path.empty());
  EXPECT_EQ(host.messages.back().text, "Destroy existing File");
  EXPECT_EQ(host.messages.back().title, "Machining [" + path + "]");

  host.queueAnswer(mb::AnsNo);
  ASSERT_TRUE(ChooseToolpathFile(path, target, host, texts));
  EXPECT_TRUE(target.appending);
  // The header written above carries 7 in its fourth field, which is read back when appending.
  EXPECT_EQ(target.previousOffsetNumber, 7);  // the last offset number in the file

  host.queueAnswer(mb::AnsYes);
  // ".pst" is added to the bare name, so this is the same file as before, now overwritten.
  ASSERT_TRUE(ChooseToolpathFile(dir.file("job"), target, host, texts));  // the extension is added
  EXPECT_EQ(target.path, path);
  EXPECT_FALSE(target.appending);
  host.queueAnswer(mb::AnsYes);
  EXPECT_EQ(run({Square(true)}).outcome, RunOutcome::Accepted);
  // A fresh file starts with the run comment, not with the header that was there before.
  EXPECT_EQ(fileRecords().at(0).code, 15) << "overwritten, not appended";
}

TEST_F(RunFixture, NoChainsEscapeAndAReadOnlyFileWriteNothing) {
  ASSERT_TRUE(ChooseToolpathFile(path, target, host, texts));
  EXPECT_EQ(run({}).outcome, RunOutcome::NoChains);
  EXPECT_EQ(host.beeps, 1);
  EXPECT_EQ(host.messages.back().text, "No Chain existing!");
  EXPECT_EQ(host.messages.back().title, "Machining Error");

  // The message count is saved so the test can show that no question is asked after an escape.
  const size_t asked = host.messages.size();
  host.abortRequested = true;
  EXPECT_EQ(run({Square(true)}).outcome, RunOutcome::Aborted);
  EXPECT_EQ(host.messages.size(), asked) << "no acceptance after an escape";
  // Nothing was accepted, so the file is never created.
  EXPECT_FALSE(std::filesystem::exists(path));

  test::WriteFileBytes(path, "15\r\nkept\r\n");
  // Removing owner write permission makes the existing file read-only.
  std::filesystem::permissions(path, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
  host.queueAnswer(mb::AnsYes);  // accept
  host.queueAnswer(mb::AnsNo);   // but no write access
  EXPECT_EQ(run({Square(true)}).outcome, RunOutcome::ReadOnlyRefused);
  EXPECT_EQ(host.messages.back().title, "File [" + path + "] is Marked Read Only");
  EXPECT_EQ(test::ReadFileBytes(path), "15\r\nkept\r\n");
  // A refused write leaves the target without a previous offset number.
  EXPECT_FALSE(target.previousOffsetNumber);
}

TEST_F(RunFixture, ADissolvedPathOrAFailedJoinIsToldInTheQuestion) {
  ASSERT_TRUE(ChooseToolpathFile(path, target, host, texts));
  // Nothing to cut at all: no question, and no file made for nothing.
  const ProfileRunResult none = run({Circle(1)}, Wire(2.4));
  EXPECT_EQ(none.outcome, RunOutcome::Rejected);
  EXPECT_EQ(host.messages.back().title, "Machining Error");
  EXPECT_EQ(host.messages.back().text,
            "Chain 1 left out: smaller than the wire, nothing is left after the offset\n\nToolpath NOT saved!");
  EXPECT_FALSE(std::filesystem::exists(path));
  // A hole smaller than the wire beside a contour that is cut is named in
  // the question in words of its own; the path-dissolved flag stays off in a
  // profile run.
  host.queueAnswer(mb::AnsNo);
  // The second chain is a radius-1 circle inside the square; it is dropped, and the square is
  // still cut.
  const ProfileRunResult r = run({Square(true), MakePathList({MakeArc({5, 5}, 0, 1, 0, 360)})}, Wire(2.4));
  EXPECT_TRUE(r.dissolved);
  EXPECT_EQ(host.messages.back().text,
            "Chain 2 left out: smaller than the wire, nothing is left after the offset\n\nAccept Toolpath");

  AcceptQuestion q;
  // Value 2 selects the "Line Arc" wording and 1 the "Arc" wording, and either one gives the
  // question an error title.
  q.intersectionFailure = 2;
  host.queueAnswer(mb::AnsNo);
  EXPECT_FALSE(AskAcceptance(q, target, host, texts));
  EXPECT_EQ(host.messages.back().text, "Line Arc intersection Not found! Accept Toolpath");
  EXPECT_EQ(host.messages.back().title, "Machining Error");
  q.intersectionFailure = 1;
  host.queueAnswer(mb::AnsNo);
  AskAcceptance(q, target, host, texts);
  EXPECT_EQ(host.messages.back().text, "Arc intersection Not found! Accept Toolpath");
}

}  // namespace
}  // namespace zk
