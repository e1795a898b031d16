// A posted program, read back by the NC reader, moves the wire where the
// toolpath does, in every shipped dialect: profiles the generator wrote and
// hand-made files with taper, stops, four-axis moves and point cycles.

#include <gtest/gtest.h>

#include <filesystem>

#include "../cli/cli_run.h"
#include "post_fixture.h"
#include "test_env.h"

namespace zk {
namespace {

using namespace post_test;

// A contour with a lead-in arc, a full circle, taper changes and a stop.
std::string TaperAndStops() {
  return Toolpath(Operation({
      {0, "41 10 0 0 0"},
      {13, "Start_C"},
      {3, "0 0 12 2 10 2 0 2"},     // lead-in, quarter turn
      {1, "0 20 2 0 2"},
      {19, "TaperChange"},
      {1, "0 20 8 1.5 2"},          // taper 1.5 on
      {18, "Stop"},
      {2, "0 0 14 14 14 8 1.5 2"},  // clockwise quarter at taper
      {1, "0 12 14 -2 2"},          // the taper turns to the other side
      {1, "0 12 10 1E-05 2"},       // and off
      {3, "0 0 12 10 12 12 0 2"},   // a full circle
      {4, "Comp.Off"},
      {99, "LastFeed"},
      {1, "0 12 2 0 2"},
      {13, "End_C"},
      {0, "0 0 0 0 0"},
  }));
}

// The lower guide on a square, the upper on a smaller one: a ruled cut.
std::string FourAxis() {
  return Toolpath(Operation(
      {
          {0, "0 0 0 0 0"},
          {6, "41 1 1 -2 1.5 1.5 12 3"},
          {7, "0 9 1 -2 8.5 1.5 12 0"},
          {7, "0 9 9 -2 8.5 8.5 12 0"},
          {7, "0 1 9 -2 1.5 8.5 12 0"},
          {8, "0 1 1 -2 1.5 1.5 12 0"},
          {99, "LastFeed"},
          {4, "Comp.Off"},
          {7, "0 0 0 -2 0 0 12 0"},
      },
      "1 -1 0 2 1 0 44 3 3 0 0 0 0 0 0 0 0 3"));
}

// Start holes: three points and the end of the list.
std::string PointCycle() {
  return Toolpath(Operation({
      {81, "0 5 5 0 0 2 0 0 0 0 0 5"},
      {72, "0 0"},
      {81, "0 15 5 0 0 2 0 0 0 0 0 5"},
      {71, "0 0 0 0 0 0 0 0"},
      {81, "0 15 -7.25 0 0 2 0 0 0 0 0 5"},
      {80, ""},
      {70, ""},
  }, "1 -1 0 1 1 0 4 0 2 0 5 5 0 0 0 0 0 2"));
}

// Two operations, the second under record 14, with home away from the origin.
std::string TwoOperations() {
  auto first = Operation({{0, "42 -3 4 0 0"}, {1, "0 -3 -4 0 2"}, {4, "Comp.Off"}, {1, "0 3 -4 0 2"}, {0, "0 30 40 0 0"}},
                         "2 -1 0 1 1 0 4 0 2 0 -3 4 0 30 40 0 0 2");
  auto second = Operation({{0, "41 31.5 40 0 0"}, {2, "0 0 28.5 40 30 40 0 2"}, {2, "0 0 31.5 40 30 40 0 2"}},
                          "2 -1 0 1 1 0 4 0 2 0 31.5 40 0 30 40 0 0 2");
  second[3].first = 14;
  first.insert(first.end(), second.begin(), second.end());
  return Toolpath(first);
}

// Arcs of more than half a turn each way, which the radius form must mark.
std::string LongArcs() {
  return Toolpath(Operation({
      {0, "42 10 0 0 0"},
      {3, "0 0 0 -10 0 0 0 2"},  // 270 degrees counter-clockwise
      {2, "0 0 10 0 0 0 0 2"},   // 270 degrees clockwise
      {2, "0 0 -10 0 0 0 0 2"},  // half a turn
  }));
}

// A start hole amid the moves with no end of list: the moves after it are
// moves, not more holes.
std::string StrayStartHole() {
  return Toolpath(Operation({{0, "41 4 1 0 0"}, {81, "0 -1 -9 0 0 2 0 0 0 0 0 5"}, {1, "0 0 0 0 2"}, {1, "0 5 0 0 2"}}));
}

TEST(PostedPath, HandMadeToolpathsReplayAlongTheirMovesInEveryDialect) {
  const std::vector<PostDialect> dialects = ShippedDialects();
  ASSERT_GE(dialects.size(), 2u);
  const std::pair<const char*, std::string> cases[] = {
      {"taper and stops", TaperAndStops()},
      {"four-axis", FourAxis()},
      {"point cycle", PointCycle()},
      {"two operations", TwoOperations()},
      {"long arcs", LongArcs()},
      {"stray start hole", StrayStartHole()},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    for (const PostDialect& d : dialects) ExpectSamePath(text, d);
  }
}

TEST(PostedPath, ProfilesTheGeneratorWroteReplayAlongTheirMovesInEveryDialect) {
  test::TempDir dir;
  std::vector<std::string> files = {std::string(ZK_SOURCE_DIR) + "/data/examples/small-job.pst"};
  const std::pair<const char*, const char*> drawings[] = {
      {"die-outline.geo", "--program 12 --feed 3 --home 5,-5"},
      {"punch.geo", "--by-layer --edge-allowance .05 --taper 1.5"},
      {"rounded-rectangle.geo", "--entry-radius 0 --line 2 --start middle"},
  };
  for (const auto& [drawing, options] : drawings) {
    const std::string out = dir.file(std::string(drawing) + ".pst");
    const cli_test::CliRun r = cli_test::Cli("profile " + cli_test::Quote(std::string(ZK_SOURCE_DIR) + "/data/examples/" + drawing) +
                                             " -o " + cli_test::Quote(out) + " " + options);
    ASSERT_EQ(r.status, 0) << drawing;
    files.push_back(out);
  }
  const std::vector<PostDialect> dialects = ShippedDialects();
  for (const std::string& f : files) {
    SCOPED_TRACE(f);
    const std::string text = test::ReadFileBytes(f);
    for (const PostDialect& d : dialects) ExpectSamePath(text, d);
  }
}

}  // namespace
}  // namespace zk
