// The written path checked independently of the generator: the records are
// read back from the text and every feed move is measured against the source
// chain with the distance routines of this test alone.

#include <gtest/gtest.h>

#include <cmath>

#include "base/message_table.h"
#include "base/support.h"
#include "machining/gouge_check.h"
#include "independent_distance.h"
#include "profile_fixture.h"

namespace zk {
namespace {

using namespace profile_test;

PathList RoundedFromMiddle(double r) {
  const double s = 10;
  return MakePathList({
      MakeLine({5, 0, 0}, {s - r, 0, 0}),         MakeArc({s - r, r}, 0, r, 270, 360),
      MakeLine({s, r, 0}, {s, s - r, 0}),         MakeArc({s - r, s - r}, 0, r, 0, 90),
      MakeLine({s - r, s, 0}, {r, s, 0}),         MakeArc({r, s - r}, 0, r, 90, 180),
      MakeLine({0, s - r, 0}, {0, r, 0}),         MakeArc({r, r}, 0, r, 180, 270),
      MakeLine({r, 0, 0}, {5, 0, 0}),
  });
}

TEST(WrittenPath, EveryFeedMoveLiesAtWireRadiusPlusAllowanceFromTheContour) {
  struct Case {
    const char* name;
    PathList chain;
    double compensation, corner;
  };
  const PathList middleSquare = Polygon({{5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  const std::vector<Case> cases{
      {"square inside", middleSquare, kCompensationLeft, kCornerRoll},
      {"square outside rolled", ReversedPath(middleSquare), kCompensationLeft, kCornerRoll},
      {"square outside right", middleSquare, kCompensationRight, kCornerRoll},
      {"rounded inside", RoundedFromMiddle(1.5), kCompensationLeft, kCornerSharp},
      {"rounded outside", RoundedFromMiddle(1.5), kCompensationRight, kCornerSharp},
      {"circle inside", Circle(3), kCompensationLeft, kCornerRoll},
  };
  for (const Case& c : cases) {
    ProfileInput in = Wire(0.25, c.compensation, c.corner);
    in.params.edgeAllowance = 0.05;
    in.params.entry = 0.5;
    RunValues run;
    const ChainProfile p = ProfileChain(c.chain, in, 10, run);
    const std::vector<ToolpathRecord> rs = ReadBack(p.records);
    const double d = 0.125 + 0.05;
    const std::vector<Move> contour = ContourMoves(rs);
    ASSERT_FALSE(contour.empty()) << c.name;
    for (const Move& m : contour)
      for (const Point2 q : Samples(m))
        ASSERT_NEAR(ContourDistance(q, c.chain), d, 2e-7) << c.name << " at " << q.x << " " << q.y;
    for (const Move& m : FeedMoves(rs))  // the lead-in too: never closer
      for (const Point2 q : Samples(m)) ASSERT_GE(ContourDistance(q, c.chain), d - 1e-6) << c.name;
    EXPECT_TRUE(p.check.clean()) << c.name;
  }
}

TEST(GougeCheck, ALeadInThatCutsIntoThePartIsReportedWithItsPlace) {
  // Starting in the corner, a quarter-circle lead-in of radius 1 arrives from
  // beyond the side before it.
  ProfileInput in = Wire(0.2);
  in.params.entry = 1;
  RunValues run;
  const ChainProfile p = ProfileChain(Square(true), in, 10, run);
  ASSERT_FALSE(p.check.clean());
  const PathCheckProblem& x = p.check.problems[0];
  EXPECT_EQ(x.kind, PathCheckProblem::Kind::TooClose);
  EXPECT_LT(x.distance, 0.1 - 1e-3);
  EXPECT_GT(x.recordLine, 0);
  const MessageTable texts;
  EXPECT_EQ(PathCheckText(texts, x).rfind("Wire path comes closer to the contour", 0), 0u);
}

TEST(GougeCheck, APathThatCrossesItselfIsReported) {
  // A written contour in the shape of a bow tie.
  std::string text = "13\r\nStart_C\r\n0\r\n41 0 0 0 0\r\n";
  for (const char* to : {"2 2", "2 0", "0 2", "0 0"}) text += std::string("1\r\n0 ") + to + " 0 1\r\n";
  text += "13\r\nEnd_C\r\n";
  const PathCheckReport r = CheckWrittenPath(ReadBack(text), Polygon({{-5, -5}, {-4, -5}, {-4, -4}}), 0.1);
  ASSERT_EQ(r.problems.size(), 1u);
  EXPECT_EQ(r.problems[0].kind, PathCheckProblem::Kind::SelfCrossing);
  EXPECT_NEAR(r.problems[0].at.x, 1, 1e-9);
  EXPECT_NEAR(r.problems[0].at.y, 1, 1e-9);
}

// A contour that closes in a single move (a whole circle written as one
// arc) leaves its lead-out from the joint: touching there is no crossing.
// The records are those written for a hole of a real drawing, whose move
// ends carry fewer digits than where the move began.
TEST(GougeCheck, AWholeCircleInOneMoveAndItsLeadOutDoNotCross) {
  const std::string text =
      "0\r\n41 2915.0521610904184 3181.83630482018 .05 0\r\n"
      "3\r\n0 0 2915.1021610904186 3181.88630482018 2915.0521610904184 3181.88630482018 .05 0\r\n"
      "13\r\nStart_C\r\n"
      "3\r\n0 0 2915.10216109 3181.88630482 2914.733145342 3181.88630482 0.05 0\r\n"
      "4\r\nComp.Off\r\n99\r\nLastFeed\r\n"
      "3\r\n0 0 2915.0521610904184 3181.9363048201803 2915.0521610904184 3181.88630482018 .05 0\r\n"
      "13\r\nEnd_C\r\n";
  const PathList hole = MakePathList({MakeArc({2914.7331453423944, 3181.886304820184}, 0, .37401574803152, 0, 360)});
  const PathCheckReport r = CheckWrittenPath(ReadBack(text), hole, 0.005);
  EXPECT_TRUE(r.clean()) << (r.problems.empty() ? "" : PathCheckText(MessageTable(), r.problems[0]));
}

TEST(GougeCheck, DistancesBetweenLinesAndArcs) {
  const PathEntry line = MakeLine({0, 0, 0}, {10, 0, 0});
  struct Case {
    const char* name;
    PathEntry other;
    double distance;
  };
  const std::vector<Case> cases{
      {"parallel line", MakeLine({2, 1, 0}, {5, 1, 0}), 1},
      {"crossing line", MakeLine({2, -1, 0}, {3, 1, 0}), 0},
      {"line beyond the end", MakeLine({13, 4, 0}, {13, 8, 0}), 5},
      {"arc above, its bottom nearest", MakeArc({5, 3}, 0, 1, 180, 360), 2},
      {"arc above, bottom outside its sweep", MakeArc({5, 3}, 0, 1, 0, 180), 3},
      {"arc crossing", MakeArc({5, 0.5}, 0, 1, 180, 360), 0},
      {"clockwise arc", MakeArc({5, 3}, 0, -1, 360, 180), 2},
  };
  for (const Case& c : cases) {
    // Measured from both sides.
    EXPECT_NEAR(EntryDistance(line, c.other), c.distance, 1e-12) << c.name;
    EXPECT_NEAR(EntryDistance(c.other, line), EntryDistance(line, c.other), 1e-12) << c.name;
  }
  const PathEntry a = MakeArc({0, 0}, 0, 1, 0, 90), b = MakeArc({3, 0}, 0, 1, 90, 270);
  EXPECT_NEAR(EntryDistance(a, b), 1, 1e-12);
  EXPECT_NEAR(EntryDistance(a, MakeArc({0, 0}, 0, 2, 45, 60)), 1, 1e-12);  // concentric
  EXPECT_NEAR(EntryDistance(a, MakeArc({0, 0}, 0, 2, 180, 270)), std::sqrt(5.0), 1e-12);  // concentric, apart
}

}  // namespace
}  // namespace zk
