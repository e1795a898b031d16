// Destruct runs checked geometrically: every feed move stays inside the area
// the wire centre may reach (outer chain and islands offset by wire radius
// plus edge allowance), and the passes leave no strip wider than one
// stepover uncut. The records read back from the run's text are what is checked.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "base/message_table.h"
#include "base/recording_host.h"
#include "machining/destruct.h"
#include "machining/toolpath_output.h"
#include "profile_fixture.h"
#include "region_checks.h"
#include "test_env.h"

namespace zk {
namespace {

using namespace profile_test;
using namespace region_test;

PathList Rect(double x0, double y0, double x1, double y1) { return Polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}); }

// A circle as the chain loader leaves it with arcs split: two half arcs.
PathList RoundIsland(Point2 c, double r) {
  return MakePathList({MakeArc(c, 0, r, 0, 180), MakeArc(c, 0, r, 180, 360)});
}

DestructInput Clearing(double wire, double stepover, double angle, double corner = kCornerRoll) {
  DestructInput in;
  in.params.wireDiameter = wire;
  in.params.cornerStyle = corner;
  in.params.feed = 3;
  in.stepoverFraction = stepover;
  in.pocketingAngle = angle;
  return in;
}

struct DestructRun : ::testing::Test {
  test::TempDir dir;
  RecordingHost host;
  MessageTable texts;
  ToolpathTarget target;
  std::string path = dir.file("clear.pst");

  DestructRunResult run(const std::vector<PathList>& chains, const DestructInput& in) {
    EXPECT_TRUE(ChooseToolpathFile(path, target, host, texts));
    host.queueAnswer(mb::AnsYes);
    return RunDestruct(chains, in, target, host, texts);
  }
  static std::vector<Piece> Written(const DestructRunResult& r) { return Moves(ReadBack(r.records)); }
  static int Hops(const std::vector<Piece>& ms) {
    int n = 0;
    for (size_t i = 2; i + 1 < ms.size(); ++i)
      n += ms[i].m.code == 0 && Dist(ms[i].from.xy(), ms[i].m.to.xy()) > 1e-9;
    return n;
  }
  bool fileExists() const { return std::filesystem::exists(path); }
};

TEST_F(DestructRun, SquareAtAngleZeroStartsJustInsideTheFirstElementAndZigZagsAlongTheBoundary) {
  const DestructRunResult r = run({Rect(0, 0, 20, 20)}, Clearing(0.4, 0.5, 0));
  ASSERT_EQ(r.outcome, RunOutcome::Accepted);
  EXPECT_NEAR(r.fill.angle, 0.00001, 1e-12) << "a typed 0 along a horizontal first element is nudged off 0";
  ASSERT_FALSE(r.fill.segments.empty());
  // The first pass lies 0.001 inside the offset first element (y = wire radius).
  const FillSegment first = r.fill.segments.front();
  EXPECT_NEAR(first.from.y, 0.2 + 0.001, 1e-5);
  EXPECT_NEAR(first.to.y, 0.2 + 0.001, 1e-5);
  // Zig-zag: consecutive passes run opposite ways.
  for (size_t k = 1; k < r.fill.segments.size(); ++k) {
    const double a = r.fill.segments[k - 1].to.x - r.fill.segments[k - 1].from.x;
    const double b = r.fill.segments[k].to.x - r.fill.segments[k].from.x;
    ASSERT_LT(a * b, 0) << "pass " << k;
  }
  const std::vector<Piece> ms = Written(r);
  EXPECT_EQ(Hops(ms), 0) << "one chain: every link walks its boundary";
  const Region region({Rect(0, 0, 20, 20)}, 0.2);
  EXPECT_EQ(FeedPointsOutside(ms, region), 0);
  EXPECT_EQ(UncutPoints(ms, region, {0, 0}, {20, 20}, 0.37, 0.6 * 0.2, 0.2), 0);
  EXPECT_EQ(UncutPoints(ms, region, {0, 0}, {20, 20}, 0.37, 0.2), 0) << "nothing the wire cannot reach is left";

  // The cut ends its contour before the rapid home, so that the wire is cut
  // first: threaded, it would cross whatever lies on the way.
  const std::vector<ToolpathRecord> rs = ReadBack(r.records);
  int contourEnds = 0;
  bool rapidAfterEnd = false;
  for (const ToolpathRecord& rec : rs) {
    if (rec.data == "End_C") ++contourEnds;
    if (contourEnds > 0 && rec.code == rec::Rapid) rapidAfterEnd = true;
    if (rec.code == rec::Header) {
      EXPECT_EQ(ReadHeader(rec).kind, 8) << "a destruct path is marked kind 8";
    }
  }
  EXPECT_EQ(contourEnds, 1);
  EXPECT_TRUE(rapidAfterEnd);
  EXPECT_TRUE(fileExists());
}

TEST_F(DestructRun, AutoSelectTurnsTheChainsForTheCutDirectionAndTheOffsetGoesIntoTheArea) {
  struct Case {
    CutDirection cut;
    bool outerCcw;  // as drawn
    bool expectReversed;
  };
  for (const Case c : {Case{CutDirection::Climb, false, true}, Case{CutDirection::Climb, true, false},
                       Case{CutDirection::Conventional, true, true}}) {
    SCOPED_TRACE(testing::Message() << "conventional " << (c.cut == CutDirection::Conventional) << " ccw "
                                    << c.outerCcw);
    PathList outer = Rect(0, 0, 16, 12);
    if (!c.outerCcw) outer = ReversedPath(outer);
    PathList island = Rect(6, 4, 10, 8);  // drawn counter-clockwise: Climb wants it clockwise
    DestructInput in = Clearing(0.3, 0.6, 90);
    in.cut = c.cut;
    in.params.edgeAllowance = 0.05;
    const DestructRunResult r = run({outer, island}, in);
    ASSERT_EQ(r.outcome, RunOutcome::Accepted);
    ASSERT_EQ(r.reversed.size(), 2u);
    EXPECT_EQ(r.reversed[0], c.expectReversed);
    EXPECT_EQ(r.reversed[1], c.cut == CutDirection::Climb) << "the island ends the other way round from the outer chain";
    for (const FillSegment& s : r.fill.segments) ASSERT_NEAR(s.from.x, s.to.x, 1e-9) << "passes run at 90 degrees";
    const std::vector<Piece> ms = Written(r);
    const Region region({Rect(0, 0, 16, 12), island}, 0.15 + 0.05);
    EXPECT_EQ(FeedPointsOutside(ms, region), 0);
    EXPECT_EQ(UncutPoints(ms, region, {0, 0}, {16, 12}, 0.31, 0.6 * 0.18, 0.18), 0);
  }
}

// A wire cannot be lifted over an island: with either corner style the
// links walk round the islands' clearance, and no move, rapid or feed,
// leaves the area.
TEST_F(DestructRun, IslandsAreWalkedRoundWithEitherCornerStyle) {
  const std::vector<PathList> chains = {Rect(0, 0, 30, 20), RoundIsland({15, 10}, 4), Rect(3, 3, 7, 6)};
  const Region region({Rect(0, 0, 30, 20), RoundIsland({15, 10}, 4), Rect(3, 3, 7, 6)}, 0.2);
  for (const double corner : {kCornerRoll, kCornerSharp}) {
    SCOPED_TRACE(corner == kCornerRoll ? "roll" : "sharp");
    const DestructRunResult r = run(chains, Clearing(0.4, 0.5, 30, corner));
    ASSERT_EQ(r.outcome, RunOutcome::Accepted);
    const std::vector<Piece> ms = Written(r);
    int roundIsland = 0;
    for (const Piece& p : ms) roundIsland += p.m.code >= 2 && Dist(p.m.centre, {15, 10}) < 1e-6;
    EXPECT_EQ(Hops(ms), 0);
    EXPECT_GT(roundIsland, 0) << "walks follow the offset circle";
    EXPECT_EQ(r.fill.starts, 1) << "one area: threaded once";
    // After threading at the start and before going home, every move.
    for (size_t i = 1; i + 1 < ms.size(); ++i)
      for (Point2 q : Samples(ms[i], 0.05)) ASSERT_GE(region.depth(q), -1e-6) << "move " << i;
    EXPECT_EQ(UncutPoints(ms, region, {0, 0}, {30, 20}, 0.41, 0.6 * 0.2, 0.2), 0);
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ(host.messages.back().text, "Accept Toolpath") << "no warning with the question";
  }
}

TEST_F(DestructRun, TwoSeparateRegionsAreBothCleared) {
  // Both chains turned as outer chains (no Auto Select): two areas with an
  // empty stretch between them across every pass direction tried.
  const PathList a = Rect(0, 0, 10, 10), b = Rect(20, 14, 30, 24);
  for (const double angle : {0.0, 90.0, 45.0}) {
    SCOPED_TRACE(angle);
    DestructInput in = Clearing(0.4, 0.5, angle);
    in.autoSelect = false;
    host = RecordingHost();
    const DestructRunResult r = run({a, b}, in);
    ASSERT_EQ(r.outcome, RunOutcome::Accepted);
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ(host.messages.back().text, "Accept Toolpath") << "no move leaves the areas";
    // No way leads from one area to the other inside them: the wire is cut
    // and threaded again, each area its own operation from its own start.
    EXPECT_EQ(r.fill.starts, 2);
    int headers = 0;
    for (const ToolpathRecord& rec : ReadBack(r.records)) {
      if (rec.code == rec::Header || rec.code == rec::HeaderSameOffset) ++headers;
      if (rec.code == rec::HeaderSameOffset) {
        EXPECT_EQ(ReadHeader(rec).kind, 8);
      }
    }
    EXPECT_EQ(headers, 2);
    // Each area's last pass is cut with the compensation in force: it goes
    // off, with the last-feed mark, on a closing move that stays put.
    const std::vector<ToolpathRecord> rs = ReadBack(r.records);
    int compOffs = 0;
    for (size_t i = 1; i + 2 < rs.size(); ++i) {
      if (rs[i].code != rec::CompOff) continue;
      ++compOffs;
      const std::optional<MoveRecord> last = ReadMove(rs[i - 1]), closing = ReadMove(rs[i + 2]);
      ASSERT_TRUE(last && closing) << "records around line " << rs[i].line;
      EXPECT_EQ(rs[i + 1].code, rec::LastFeed);
      EXPECT_EQ(closing->code, rec::Feed);
      EXPECT_NEAR(Dist(last->to.xy(), closing->to.xy()), 0, 1e-12) << "line " << rs[i + 2].line;
    }
    EXPECT_EQ(compOffs, 2);
    const std::vector<Piece> ms = Written(r);
    EXPECT_EQ(UncutPoints(ms, Region({a}, 0.2), {0, 0}, {10, 10}, 0.33, 0.6 * 0.2, 0.2), 0);
    EXPECT_EQ(UncutPoints(ms, Region({b}, 0.2), {20, 14}, {30, 24}, 0.33, 0.6 * 0.2, 0.2), 0);
    for (size_t i = 1; i < ms.size(); ++i) {
      if (ms[i].m.code == 0) continue;
      for (Point2 q : Samples(ms[i], 0.1))
        ASSERT_GE(std::max(Region({a}, 0.2).depth(q), Region({b}, 0.2).depth(q)), -1e-6) << "feed " << i;
    }
  }
}

TEST_F(DestructRun, RefusedRunsWriteNothing) {
  PathList open = Rect(0, 0, 10, 10);
  open.entries.back().to.x = 0.0002;  // misses the start by 0.0002 in X
  struct Case {
    const char* name;
    std::vector<PathList> chains;
    DestructInput in;
    DestructStatus status;
    const char* message;  // "" for a status-line report
  };
  const Case cases[] = {
      {"not closed", {open}, Clearing(0.3, 0.5, 0), DestructStatus::NotClosed, ""},
      {"wire 0", {Rect(0, 0, 10, 10)}, Clearing(0, 0.5, 0), DestructStatus::ZeroStep, "Step Size cannot be Zero!"},
      {"stepover 0", {Rect(0, 0, 10, 10)}, Clearing(0.3, 0, 0), DestructStatus::ZeroStep, "Step Size cannot be Zero!"},
      {"a step that would take billions of passes", {Rect(0, 0, 10, 10)}, Clearing(0.3, 1e-12, 0),
       DestructStatus::ZeroStep, "Step Size cannot be Zero!"},
      {"offset swallows the outer chain", {Rect(0, 0, 1, 1)}, Clearing(1.2, 0.5, 0), DestructStatus::OffsetFailed,
       "Nothing left to clear inside the chains after the offset"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host = RecordingHost();
    const DestructRunResult r = run(c.chains, c.in);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.outcome, RunOutcome::Aborted);
    EXPECT_FALSE(fileExists());
    if (*c.message) {
      ASSERT_FALSE(host.messages.empty());
      EXPECT_EQ(host.messages.back().text, c.message);
    } else {
      EXPECT_TRUE(host.messages.empty()) << "not even the acceptance question";
      EXPECT_NE(std::find(host.statuses.begin(), host.statuses.end(), "Chain [1] not closed"), host.statuses.end());
    }
  }
}

TEST_F(DestructRun, EscapeAbandonsTheRunWithoutAQuestion) {
  host.abortRequested = true;
  const DestructRunResult r = run({Rect(0, 0, 40, 40)}, Clearing(0.3, 0.5, 0));
  EXPECT_EQ(r.status, DestructStatus::Escaped);
  EXPECT_EQ(r.outcome, RunOutcome::Aborted);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_FALSE(fileExists());
}

}  // namespace
}  // namespace zk
