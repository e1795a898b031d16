// The profile of one chain as written to the toolpath file: compensation,
// corners, swallowed elements, and the order of the records.

#include <gtest/gtest.h>

#include "profile_fixture.h"
#include <algorithm>

#include "machining/profile_records.h"
#include "toolpath/record_writer.h"

namespace zk {
namespace {

using namespace profile_test;

// Copies the input's run values into a local, so each call starts from them and leaves the
// caller's input untouched; a test that must carry run state from one chain to the next calls
// ProfileChain itself with one shared RunValues.
ChainProfile Profile(const PathList& chain, const ProfileInput& in) {
  RunValues run = in.run;
  return ProfileChain(chain, in, 10, run);
}

// Parses the written record text back through the reader, then keeps only the moves between the
// Start_C and End_C marker records, each paired with the point it started from.
std::vector<Move> Contour(const PathList& chain, const ProfileInput& in) {
  return ContourMoves(ReadBack(Profile(chain, in).records));
}

// Checks only that each of the four corners (lo,lo) to (lo,hi) is some move's end point within
// 1e-9; neither their order nor any extra end points are checked.
void ExpectSquareVertices(const std::vector<Move>& ms, double lo, double hi) {
  const std::vector<Point2> v = Vertices(ms);
  for (const Point2 p : {Point2{lo, lo}, Point2{hi, lo}, Point2{hi, hi}, Point2{lo, hi}})
    EXPECT_TRUE(HasPoint(v, p)) << p.x << " " << p.y;
}

TEST(ProfileSquare, CounterClockwiseLeftCutsInsideWithSharpInsideCorners) {
  for (const double corner : {kCornerRoll, kCornerSharp}) {
    const std::vector<Move> ms = Contour(Square(true), Wire(0.2, kCompensationLeft, corner));
    ASSERT_EQ(ms.size(), 4u);
    EXPECT_EQ(CountCodes(ms, {2, 3}), 0);
    ExpectSquareVertices(ms, 0.1, 9.9);
  }
}

// Walked clockwise, Left compensation puts the wire outside, so a rolled corner becomes a
// clockwise arc centred on the drawn corner at the wire radius 0.1.
TEST(ProfileSquare, ClockwiseRollGoesRoundTheCornersOnQuarterArcs) {
  const std::vector<Move> ms = Contour(Square(false), Wire(0.2, kCompensationLeft, kCornerRoll));
  ASSERT_EQ(CountCodes(ms, {2}), 4);  // clockwise arcs, as the path runs
  EXPECT_EQ(CountCodes(ms, {3}), 0);
  const std::vector<Point2> corners{{0, 0}, {0, 10}, {10, 10}, {10, 0}};
  for (const Move& m : ms) {
    if (m.m.code != 2) continue;
    EXPECT_TRUE(HasPoint(corners, m.m.centre)) << m.m.centre.x << " " << m.m.centre.y;
    // The rolled corner grows from a seed arc of radius 1e-7, which it keeps.
    EXPECT_NEAR(std::hypot(m.m.to.x - m.m.centre.x, m.m.to.y - m.m.centre.y), 0.1, 2e-7);
    EXPECT_NEAR(std::hypot(m.from.x - m.m.centre.x, m.from.y - m.m.centre.y), 0.1, 2e-7);
  }
}

// With sharp corners the outside offsets meet beyond the drawn corners, giving the square from
// -0.1 to 10.1 and no arcs.
TEST(ProfileSquare, ClockwiseSharpIsTheLargerSquare) {
  const std::vector<Move> ms = Contour(Square(false), Wire(0.2, kCompensationLeft, kCornerSharp));
  ASSERT_EQ(ms.size(), 4u);
  EXPECT_EQ(CountCodes(ms, {2, 3}), 0);
  ExpectSquareVertices(ms, -0.1, 10.1);
}

// A corner radius of 0.05 is below the wire radius of 0.1, so the inside offset of each corner arc
// has no length left and is dropped, leaving the same four moves as the plain square.
TEST(ProfileSquare, RoundedCornersTheWireCannotReachVanish) {
  for (const double corner : {kCornerRoll, kCornerSharp}) {
    const std::vector<Move> ms = Contour(RoundedSquare(0.05), Wire(0.2, kCompensationLeft, corner));
    ASSERT_EQ(ms.size(), 4u) << corner;
    EXPECT_EQ(CountCodes(ms, {2, 3}), 0);
    ExpectSquareVertices(ms, 0.1, 9.9);
  }
}

// The extra point (5,0) splits the bottom side in two: uncoloured, the halves merge and four moves
// remain; with the stop colour on the first half they stay apart and the first move ends at x = 5.
TEST(ProfileSquare, CollinearLinesMergeUnlessTheFirstIsAStop) {
  const std::vector<Point2> five{{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}};
  EXPECT_EQ(Contour(Polygon(five), Wire()).size(), 4u);
  const ChainProfile stop = Profile(Polygon(five, {kStopColour}), Wire());
  const std::vector<ToolpathRecord> rs = ReadBack(stop.records);
  const std::vector<Move> ms = ContourMoves(rs);
  ASSERT_EQ(ms.size(), 5u);
  EXPECT_NEAR(ms[0].m.to.x, 5, 1e-12);
  // The wire stops after the move along the stop element.
  for (size_t i = 0; i + 1 < rs.size(); ++i) {
    // A line move (code 1) ending where the stop element ends must be followed directly by the
    // Stop record, code 18.
    if (rs[i].code == 1 && ReadMove(rs[i])->to.x == ms[0].m.to.x && ReadMove(rs[i])->to.y == ms[0].m.to.y) {
      EXPECT_EQ(rs[i + 1].code, 18);
    }
  }
}

// Wire diameter 1 gives radius 0.5, so the inside offset of the unit circle is one
// counter-clockwise arc (code 3) of radius 0.5 about the origin.
TEST(ProfileCircle, InwardHalfTheRadiusAndBeyondTheRadiusDissolves) {
  const std::vector<Move> ms = Contour(Circle(1), Wire(1.0));
  ASSERT_EQ(ms.size(), 1u);
  EXPECT_EQ(ms[0].m.code, 3);
  EXPECT_NEAR(std::hypot(ms[0].m.to.x, ms[0].m.to.y), 0.5, 1e-9);
  EXPECT_NEAR(std::hypot(ms[0].m.centre.x, ms[0].m.centre.y), 0, 1e-12);

  // Radius 1.2 (diameter 2.4) exceeds the circle's radius 1, so no offset remains: the chain is
  // marked dissolved and no records are written.
  const ChainProfile gone = Profile(Circle(1), Wire(2.4, kCompensationLeft, kCornerRoll));
  EXPECT_TRUE(gone.dissolved);
  EXPECT_TRUE(gone.records.empty());
}

TEST(ProfileCircle, AChainWithAValueThatIsNoNumberWritesNothing) {
  for (const double comp : {kCompensationLeft, kCompensationOff}) {
    PathList bad = Square(true);
    // A NaN coordinate in one entry must mark the chain invalid and dissolved whether or not
    // compensation is on.
    bad.entries[2].to.x = std::nan("");
    const ChainProfile p = Profile(bad, Wire(0.2, comp));
    EXPECT_TRUE(p.compensated.invalid);
    EXPECT_TRUE(p.dissolved);
    EXPECT_TRUE(p.records.empty());
  }
}

TEST(ProfileOff, TheChainIsWrittenAsDrawnAndTheEdgeAllowanceIgnored) {
  ProfileInput in = Wire(0.2, kCompensationOff);
  in.params.edgeAllowance = 0.5;
  in.params.entry = 1;  // no leads without compensation
  const ChainProfile p = Profile(Square(true), in);
  const std::vector<ToolpathRecord> rs = ReadBack(p.records);
  const std::vector<Move> ms = ContourMoves(rs);
  ASSERT_EQ(ms.size(), 4u);
  ExpectSquareVertices(ms, 0, 10);
  for (const ToolpathRecord& r : rs) EXPECT_NE(r.code, 4) << "no compensation to switch off";
  // Compensation Off writes 40 on this move, where the compensated run in the next test writes 41
  // on its approach.
  EXPECT_EQ(ReadMove(rs.at(4))->compensation, 40);
  EXPECT_TRUE(p.check.clean());
}

TEST(ProfileRecords, OneChainInTheFilesOrder) {
  // A square starting in the middle of its bottom side, so the leads fit.
  const PathList chain = Polygon({{5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  ProfileInput in = Wire();
  in.params.entry = 1;
  in.params.exit = 1;
  in.params.exitRadius = 1;
  in.run.comment = "first part";
  const ChainProfile p = Profile(chain, in);
  const std::vector<ToolpathRecord> rs = ReadBack(p.records);
  // With the comment set, the comment record comes first, ahead of the preamble; the five sides
  // follow the start point (5,0), and the last side comes only after the compensation-off and
  // last-feed records.
  const std::vector<int> expected{15, 5, 11, 10,          // comment, preamble, tool, header
                                  0, 3, 13,               // approach, lead-in arc, contour start
                                  1, 1, 1, 1, 1,          // the five sides
                                  4, 99, 3,               // compensation off, last feed, lead-out arc
                                  13, 0, 12};             // contour end, retract, operation end
  EXPECT_EQ(Codes(rs), expected);
  EXPECT_EQ(rs[0].data, "first part");
  EXPECT_EQ(rs[6].data, "Start_C");
  EXPECT_EQ(rs[15].data, "End_C");
  EXPECT_EQ(ReadMove(rs[4])->compensation, 41);
  EXPECT_EQ(ReadMove(rs[5])->compensation, 0);
  EXPECT_EQ(SplitFields(rs[17].data).size(), 19u);
  EXPECT_EQ(SplitFields(rs[17].data).back(), "5.165");
  // The header's start is the compensated contour start: the chain starts at (5,0), and the wire
  // sits 0.1 inside, at (5,0.1).
  const OperationHeader h = ReadHeader(rs[3]);
  EXPECT_EQ(h.startX, 5);
  EXPECT_NEAR(h.startY, 0.1, 1e-9);
  EXPECT_EQ(h.kind, 4);
  // The lead-in arc arrives tangentially at the contour start, from inside.
  const MoveRecord lead = *ReadMove(rs[5]);
  // Centre (5,1.1) lies 1 above the start (5,0.1), square to the bottom side, so an arc of radius
  // 1 about it touches that side at the start.
  EXPECT_NEAR(lead.centre.x, 5, 1e-9);
  EXPECT_NEAR(lead.centre.y, 1.1, 1e-9);
  EXPECT_TRUE(p.check.clean());
}

TEST(ProfileRecords, StopsTapersAndForcedRapids) {
  const std::vector<Point2> sq{{5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  struct Case {
    const char* name;
    std::vector<int> colours;
    int stopBeforeMove, forceRapids;
    std::vector<int> contourCodes;  // records from the contour start to its end
  };
  // Each case colours only the second side, the stop or rapid colour; stopBeforeMove moves the
  // Stop record from after that side's move to before it, and a forced rapid turns that side into
  // a code 0 move.
  const std::vector<Case> cases{
      {"stop after", {0, kStopColour}, 0, 0, {13, 1, 1, 18, 1, 1, 4, 99, 1, 13}},
      {"stop before", {0, kStopColour}, 1, 0, {13, 1, 18, 1, 1, 1, 4, 99, 1, 13}},
      {"forced rapid", {0, 20}, 0, 1, {13, 1, 0, 1, 1, 4, 99, 1, 13}},
      {"rapid colour kept without the setting", {0, 20}, 0, 0, {13, 1, 1, 1, 1, 4, 99, 1, 13}},
  };
  for (const Case& c : cases) {
    ProfileInput in = Wire();
    in.settings.stopBeforeMove = c.stopBeforeMove;
    in.settings.forceRapids = c.forceRapids;
    const std::vector<ToolpathRecord> rs = ReadBack(Profile(Polygon(sq, c.colours), in).records);
    std::vector<int> codes;
    // Collects both 13 markers and every record between Start_C and End_C.
    bool inside = false;
    for (const ToolpathRecord& r : rs) {
      if (r.code == 13) {
        codes.push_back(13);
        inside = r.data == "Start_C";
        continue;
      }
      if (inside) codes.push_back(r.code);
    }
    EXPECT_EQ(codes, c.contourCodes) << c.name;
    if (c.forceRapids) {  // compensation off into the rapid, on again after it
      std::vector<int> comps;
      for (const ToolpathRecord& r : rs)
        if (const auto m = ReadMove(r)) comps.push_back(m->compensation);
      // All moves in the file: the approach's 41, then 40 on the side leading into the rapid, 0 on
      // the rapid, and 41 on the side after it.
      EXPECT_EQ(comps, (std::vector<int>{41, 40, 0, 41, 0, 0, 0})) << c.name;
    }
  }
}

TEST(ProfileRecords, ATaperChangeAndAZeroTaperAreMarked) {
  // The second and third sides both have the taper colour: the second at z 0, a zero taper, the
  // third at z 1.5.
  std::vector<PathEntry> es{MakeLine({5, 0, 0}, {10, 0, 0}), MakeLine({10, 0, 0}, {10, 10, 0}, kTaperColour),
                            MakeLine({10, 10, 1.5}, {0, 10, 1.5}, kTaperColour), MakeLine({0, 10, 0}, {0, 0, 0}),
                            MakeLine({0, 0, 0}, {5, 0, 0})};
  const std::vector<ToolpathRecord> rs = ReadBack(Profile(MakePathList(es), Wire()).records);
  std::vector<int> codes;
  std::vector<double> z;
  for (const ToolpathRecord& r : rs) {
    codes.push_back(r.code);
    if (r.code == 1) z.push_back(ReadMove(r)->to.z);
  }
  // The taper changes once, from the zero taper to 1.5, so exactly one code 19 record is expected.
  EXPECT_EQ(std::count(codes.begin(), codes.end(), 19), 1);
  ASSERT_GE(z.size(), 3u);
  EXPECT_EQ(z[1], 0.00001);  // a zero taper stays a taper entry
  EXPECT_EQ(z[2], 1.5);
  const auto written = std::find_if(rs.begin(), rs.end(), [](const ToolpathRecord& r) {
    // In the record text the zero taper's z is written in exponent form, as "1E-05", in the fourth
    // field.
    return r.code == 1 && SplitFields(r.data).at(3) == "1E-05";
  });
  EXPECT_NE(written, rs.end());
}

TEST(ProfileRecords, TheApproachComesFromAboveAtTheLeadLineHeightAndTheIndexIsWrittenOnce) {
  ProfileInput in = Wire();
  in.params.leadLine = 5;  // above the working Z of 0
  in.params.initialTaper = 1.5;
  in.run.indexSet = true;
  in.run.index = 7;
  // One RunValues is shared by both calls, so what the first chain writes, such as the index,
  // carries over to the second.
  RunValues run = in.run;
  // The index record (91) comes right after the header, and then the approach in two moves: down
  // to the lead-line height of 5 with compensation 41, then to the working z of 0.
  const std::vector<ToolpathRecord> first = ReadBack(ProfileChain(Square(true), in, 10, run).records);
  ASSERT_EQ(Codes(first).at(4), 91);
  EXPECT_EQ(first[4].data, "7");
  const MoveRecord high = *ReadMove(first.at(5)), low = *ReadMove(first.at(6));
  EXPECT_EQ(high.to.z, 5);
  EXPECT_EQ(low.to.z, 0);
  EXPECT_EQ(high.compensation, 41);
  EXPECT_EQ(low.compensation, 0);
  EXPECT_EQ(high.feed, 2) << "a tapered start approaches at feed";
  // With the same run values carried over, the second chain writes no further index record.
  const std::vector<int> second = Codes(ReadBack(ProfileChain(Square(true), in, 14, run).records));
  EXPECT_EQ(std::count(second.begin(), second.end(), 91), 0);
}

TEST(ProfileZPasses, OnePassUnlessAStepIsGivenAndNeverAnUnboundedNumber) {
  OperationParams p;
  p.exit = 1;
  p.exitRadius = 1;
  EXPECT_EQ(PlanZPasses(p, 0).passes, 1);
  p.exit = -2;  // a line exit of 2: the span is 3
  p.initialTaper = 1.5;
  // A span of 3 at a step of 1.5 gives two passes.
  ZPassPlan plan = PlanZPasses(p, 0);
  EXPECT_EQ(plan.passes, 2);
  EXPECT_EQ(plan.step, 1.5);
  EXPECT_EQ(plan.level(2), 1);
  // A step of 1e-9 would mean billions of passes, so the plan stops at kMaxZPasses.
  p.initialTaper = 1e-9;
  EXPECT_EQ(PlanZPasses(p, 0).passes, kMaxZPasses);

  // The same Z-pass settings through the whole profile, to check the records each pass writes.
  ProfileInput in = Wire();
  in.params.exit = -2;
  in.params.exitRadius = 1;
  in.params.initialTaper = 1.5;
  const std::vector<int> codes = Codes(ReadBack(Profile(Square(true), in).records));
  EXPECT_EQ(std::count(codes.begin(), codes.end(), 12), 2);  // each pass ends its operation
  EXPECT_EQ(std::count(codes.begin(), codes.end(), 99), 1);  // the last feed only in the last pass
}

}  // namespace
}  // namespace zk
