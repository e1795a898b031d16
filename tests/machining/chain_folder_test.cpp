// A profile run over the chain files of a folder: which files it loads and
// how, when it stops before cutting, what a batch run refuses, and where a
// closed chain starts its cut.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numeric>

#include "base/message_table.h"
#include "base/recording_host.h"
#include "chains/chain_files.h"
#include "chains/chain_load.h"
#include "machining/chain_folder_profile.h"
#include "machining/toolpath_output.h"
#include "profile_fixture.h"
#include "test_env.h"

namespace zk {
namespace {

using namespace profile_test;

const std::string kFolder = "/chains/";

struct FolderFixture : ::testing::Test {
  test::TempDir dir;
  RecordingHost host;
  MessageTable texts;
  MemoryChainFiles files;
  ToolpathTarget target;
  // Declared after dir, so dir is already constructed when this initialiser calls dir.file; moving
  // it above dir would read an unconstructed member.
  std::string path = dir.file("job.pst");

  // Stores the chain as chain-file text under its numbered name in kFolder, starting at the
  // chain's own start point, so that LoadChainFolder finds it; putting the same number twice
  // replaces the earlier file.
  void put(int number, const PathList& chain) {
    files.files[ChainFileName(kFolder, number)] = PathToChainText(chain, {}, chain.start.from.xy(), 0.0002);
  }
  // Chooses the output file and queues a Yes before profiling, so a run that reaches the
  // acceptance question writes to path; a run stopped earlier leaves the answer unread and no
  // file.
  ChainFolderProfileResult run(ChainFolderProfileInput in) {
    in.folder = kFolder;
    EXPECT_TRUE(ChooseToolpathFile(path, target, host, texts));
    host.queueAnswer(mb::AnsYes);
    return ProfileChainFolder(files, in, target, host, texts);
  }
  // Matches a substring, so an acceptance question that also carries notes still counts as asked.
  bool asked() const {
    for (const auto& m : host.messages)
      if (m.text.find("Accept Toolpath") != std::string::npos) return true;
    return false;
  }
  // Checks only that the file exists, not what it holds.
  bool written() const { return std::filesystem::exists(path); }
};

// Sets the entry and the exit to the same radius on a Wire(0.2) profile.
ChainFolderProfileInput WithEntry(double entryRadius) {
  ChainFolderProfileInput in;
  in.profile = Wire(0.2);
  in.profile.params.entry = in.profile.params.exit = entryRadius;
  return in;
}

TEST_F(FolderFixture, LoadsEveryChainFileInNameOrderAsTheProfileNeedsIt) {
  put(2, MakePathList({MakeArc({0, 0}, 0, 5, 0, 270)}));
  put(1, Square(true));
  // A file in the folder without a numbered chain name; the count of three below shows it is
  // skipped.
  files.files[kFolder + "LastCh.M$$"] = "9,0.0,0.0,0.0,7,0\r\n1,1.0,0.0,0.0,7,0\r\n";
  // The same text under a chain name in another folder, also skipped.
  files.files["/elsewhere/00003.CW$"] = files.files[ChainFileName(kFolder, 1)];
  // A chain that starts at a point element: its first record is the thread point.
  files.files[ChainFileName(kFolder, 4)] = "9,1.0,2.0,0.0,9928,0\r\n1,5.0,2.0,0.0,7,0\r\n1,5.0,6.0,0.0,7,0\r\n";

  const ChainFolderLoad got = LoadChainFolder(files, host, texts, kFolder, ProfileLoadOptions(RunValues{}, 2000));
  ASSERT_FALSE(got.stopped);
  // Files 1, 2 and 4 are loaded: the missing number 3 does not end the load.
  ASSERT_EQ(got.files.size(), 3u);
  EXPECT_EQ(got.files[0], ChainFileName(kFolder, 1));
  EXPECT_EQ(got.files[1], ChainFileName(kFolder, 2));
  // One line for each side of the square.
  EXPECT_EQ(got.chains[0].entries.size(), 4u);
  EXPECT_EQ(got.chains[1].entries.size(), 2u) << "the 270 degree arc is split for the offset";
  // The records are the thread point (1,2), a line to (5,2) and a line to (5,6); only the last
  // line is kept, so the contour starts at x 5.
  EXPECT_EQ(got.chains[2].entries.size(), 1u) << "the thread point is no part of the contour";
  EXPECT_DOUBLE_EQ(got.chains[2].start.from.x, 5.0);
  EXPECT_TRUE(host.statuses.empty()) << "a run shows no loading texts";
}

TEST_F(FolderFixture, AChainFileThatCannotBeReadStopsTheRunBeforeAnythingIsCut) {
  put(1, Square(true));
  // The first record has only three fields and the second is no record at all, so loading stops at
  // file 2 even though file 1 loaded.
  files.files[ChainFileName(kFolder, 2)] = "9,0.0,0.0\r\nrubbish\r\n";
  const ChainFolderProfileResult r = run(WithEntry(1));
  EXPECT_EQ(r.run.outcome, RunOutcome::Aborted);
  EXPECT_TRUE(r.loaded.stopped);
  EXPECT_EQ(r.loaded.stoppedAt, ChainFileName(kFolder, 2));
  EXPECT_FALSE(asked());
  EXPECT_FALSE(written());
  ASSERT_FALSE(host.messages.empty());
  EXPECT_EQ(host.messages.back().title, "Chain Error");
}

TEST_F(FolderFixture, AnEmptyFolderHasNoChain) {
  const ChainFolderProfileResult r = run(WithEntry(1));
  // The one message is the no-chain text; neither the acceptance question nor a chain error is
  // shown.
  EXPECT_EQ(r.run.outcome, RunOutcome::NoChains);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "No Chain existing!");
  EXPECT_FALSE(written());
}

// A hole cut from inside, chained from a corner: the lead-in arc begins beside
// the first side and crosses the last one.
TEST_F(FolderFixture, ABatchRunRefusesAPathThatFailsItsCheckAndAMiddleStartPassesIt) {
  put(1, Square(true));
  ChainFolderProfileInput in = WithEntry(1);
  in.profile.settings.refuse.failedCheck = true;
  // Refusal turns the failed check into Refused before the question, so no file is written.
  ChainFolderProfileResult r = run(in);
  EXPECT_EQ(r.run.outcome, RunOutcome::Refused);
  EXPECT_TRUE(r.run.checkFailed());
  EXPECT_FALSE(asked());
  EXPECT_FALSE(written());

  // Only the start changes: the lead-in now begins mid-side, away from the corner, and the check
  // passes.
  in.profile.settings.start = ChainStart::MiddleOfLongestLine;
  // The second call chooses the file again and queues a fresh Yes.
  r = run(in);
  EXPECT_EQ(r.run.outcome, RunOutcome::Accepted);
  EXPECT_FALSE(r.run.checkFailed());
  EXPECT_TRUE(written());
}

TEST_F(FolderFixture, WithoutRefusalTheRunIsOfferedAsTheInteractiveOneIs) {
  put(1, Square(true));
  const ChainFolderProfileResult r = run(WithEntry(1));
  EXPECT_EQ(r.run.outcome, RunOutcome::Accepted);
  // Without refusal, a failed check still reaches the question and is accepted.
  EXPECT_TRUE(r.run.checkFailed()) << "the report is there for the caller to show";
  EXPECT_TRUE(asked());
  EXPECT_TRUE(written());
}

TEST_F(FolderFixture, ABatchRunRefusesWhenTheOffsetSwallowsEveryChain) {
  // With Wire(0.2) the inside offset of a circle this small leaves no path, so nothing is cut.
  put(1, Circle(0.05));  // counter-clockwise: compensation left cuts inside
  ChainFolderProfileInput in = WithEntry(1);
  in.profile.settings.refuse.nothingCut = true;
  const ChainFolderProfileResult r = run(in);
  EXPECT_EQ(r.run.outcome, RunOutcome::Refused);
  EXPECT_TRUE(r.run.nothingCut());
  EXPECT_FALSE(written());
}

// Sums the length of every entry, so the test below can show that splitting a side neither adds
// nor loses length.
double PathLength(const PathList& p) {
  return std::accumulate(p.entries.begin(), p.entries.end(), 0.0,
                         [](double sum, const PathEntry& e) { return sum + EntryLength(e); });
}

// The bottom and top sides tie at 20; the bottom comes first and is split at (10,0), giving five
// entries from (10,0) round to (10,0).
TEST(ChainStart, AClosedChainStartsInTheMiddleOfItsLongestLine) {
  const PathList rect = Polygon({{0, 0}, {20, 0}, {20, 10}, {0, 10}});
  const PathList moved = StartAtMiddleOfLongestLine(rect);
  ASSERT_EQ(moved.entries.size(), 5u);
  EXPECT_DOUBLE_EQ(moved.start.from.x, 10);
  EXPECT_DOUBLE_EQ(moved.start.from.y, 0);
  EXPECT_DOUBLE_EQ(moved.entries.front().to.x, 20) << "on along the split side first";
  EXPECT_DOUBLE_EQ(moved.entries.back().from.x, 0) << "and back along its first half last";
  EXPECT_DOUBLE_EQ(moved.entries.back().to.x, 10);
  EXPECT_TRUE(IsClosedPath(moved));
  EXPECT_NEAR(PathLength(moved), PathLength(rect), 1e-12);
  for (size_t i = 1; i < moved.entries.size(); ++i) {
    EXPECT_DOUBLE_EQ(moved.entries[i].from.x, moved.entries[i - 1].to.x) << i;
    EXPECT_DOUBLE_EQ(moved.entries[i].from.y, moved.entries[i - 1].to.y) << i;
  }
}

// Each chain goes through the same call and must come back with its entry count and start point
// unchanged.
TEST(ChainStart, ChainsWhoseStartCarriesMeaningStayAsChained) {
  const struct {
    const char* name;
    PathList chain;
  } cases[] = {
      {"open", MakePathList({MakeLine({0, 0, 0}, {10, 0, 0}), MakeLine({10, 0, 0}, {10, 5, 0})})},
      {"stop", Polygon({{0, 0}, {20, 0}, {20, 10}, {0, 10}}, {0, 0, kStopColour, 0})},
      {"taper", Polygon({{0, 0}, {20, 0}, {20, 10}, {0, 10}}, {kTaperColour, 0, 0, 0})},
      {"no line", Circle(3)},
  };
  for (const auto& c : cases) {
    const PathList same = StartAtMiddleOfLongestLine(c.chain);
    EXPECT_EQ(same.entries.size(), c.chain.entries.size()) << c.name;
    EXPECT_EQ(same.start.from.x, c.chain.start.from.x) << c.name;
    EXPECT_EQ(same.start.from.y, c.chain.start.from.y) << c.name;
  }
}

}  // namespace
}  // namespace zk
