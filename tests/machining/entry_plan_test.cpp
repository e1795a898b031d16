// Where the wire enters each contour of a run, which side it cuts, and what
// the user is told, checked on the records read back and measured with the
// tests' own distance code: no feed move comes nearer to any contour than the
// wire radius plus the edge allowance (less the posted margin), and the
// contour itself runs at exactly that distance on the side its nesting asks.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "base/message_table.h"
#include "base/recording_host.h"
#include "chains/chain_files.h"
#include "machining/chain_folder_profile.h"
#include "machining/toolpath_output.h"
#include "independent_distance.h"
#include "profile_fixture.h"
#include "test_env.h"

namespace zk {
namespace {

using namespace profile_test;

// Half a unit of the fourth decimal, as a posted program can express.
constexpr double kPosted = 0.5e-4;

PathList Rect(double x0, double y0, double x1, double y1) { return Polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}); }
PathList RoundHole(Point2 c, double r) {
  return MakePathList({MakeArc(c, 0, r, 0, 180), MakeArc(c, 0, r, 180, 360)});
}

// The test's own point-in-polygon over finely sampled contours.
bool InsideContour(Point2 p, const PathList& contour) {
  std::vector<Point2> poly;
  for (const PathEntry& e : contour.entries) {
    if (e.kind == PathKind::Line) {
      poly.push_back(e.from.xy());
      continue;
    }
    const double sweep = ArcSweep(e) * (e.radius > 0 ? 1 : -1);
    for (int k = 0; k < 90; ++k) poly.push_back(ArcPoint(e.centre, e.radius, e.a1 + sweep * k / 90));
  }
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
    if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
        p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
      in = !in;
  return in;
}

// The contour proper: from its start record to the compensation going off.
std::vector<Move> ContourProper(const std::vector<ToolpathRecord>& rs) {
  std::vector<Move> out;
  Point3 at;
  bool on = false;
  for (const ToolpathRecord& r : rs) {
    if (r.code == 13) on = r.data == "Start_C";
    if (r.code == 4 || r.code == 99) on = false;
    if (const auto m = ReadMove(r)) {
      if (on && m->code != 0) out.push_back({*m, at});
      at = m->to;
    }
  }
  return out;
}

double NearestContour(Point2 q, const std::vector<PathList>& contours) {
  double d = 1e300;
  for (const PathList& c : contours) d = std::min(d, ContourDistance(q, c));
  return d;
}

// Every feed move of the chain keeps its clearance from every contour; the
// contour proper runs at the clearance from its own contour, inside it or
// outside as asked.
void ExpectClearCut(const std::string& records, const std::vector<PathList>& contours, size_t own, double clearance,
                    bool inside) {
  const std::vector<ToolpathRecord> rs = ReadBack(records);
  ASSERT_FALSE(rs.empty());
  for (const Move& m : FeedMoves(rs))
    for (const Point2 q : Samples(m))
      ASSERT_GE(NearestContour(q, contours), clearance - kPosted) << "feed move to " << m.m.to.x << " " << m.m.to.y;
  const std::vector<Move> proper = ContourProper(rs);
  ASSERT_FALSE(proper.empty());
  for (const Move& m : proper)
    for (const Point2 q : Samples(m, 8)) {
      ASSERT_NEAR(ContourDistance(q, contours[own]), clearance, 1e-6) << q.x << " " << q.y;
      ASSERT_EQ(InsideContour(q, contours[own]), inside) << q.x << " " << q.y;
    }
}

struct EntryFixture : ::testing::Test {
  test::TempDir dir;
  RecordingHost host;
  MessageTable texts;
  ToolpathTarget target;

  ProfileInput Defaults(double wire = 0.25) {
    ProfileInput in;
    in.params.wireDiameter = wire;
    in.params.compensation = kCompensationLeft;
    in.params.cornerStyle = kCornerRoll;
    in.params.feed = 2;
    in.params.offsetNumber = 1;
    in.params.entry = in.params.exit = in.params.exitRadius = 1;
    return in;
  }
  ProfileRunResult run(const std::vector<ChainToCut>& chains, const ProfileInput& in) {
    target = ToolpathTarget{};
    target.path = dir.file("job.pst");
    host.queueAnswer(mb::AnsNo);  // the records are read from the result
    return RunProfile(chains, in, target, host, texts);
  }
  ProfileRunResult run(const std::vector<PathList>& chains, const ProfileInput& in) {
    std::vector<ChainToCut> c;
    for (const PathList& p : chains) c.push_back({p, std::nullopt, false});
    return run(c, in);
  }
};

TEST_F(EntryFixture, ASquareHoleChainedFromACornerMovesItsStartAndSaysSo) {
  const PathList hole = Rect(0, 0, 10, 10);  // counter-clockwise, from the corner at the origin
  for (const double comp : {kCompensationLeft, kCompensationRight})
    for (const double corner : {kCornerRoll, kCornerSharp})
      for (const double wire : {0.2, 0.25, 0.3}) {
        SCOPED_TRACE(testing::Message() << "comp " << comp << " corner " << corner << " wire " << wire);
        ProfileInput in = Defaults(wire);
        in.params.compensation = comp;
        in.params.cornerStyle = corner;
        in.settings.side = ContourSide::Die;
        ProfileRunResult r = run({hole}, in);
        ASSERT_EQ(r.chains.size(), 1u);
        const ChainProfile& c = r.chains[0];
        ASSERT_EQ(c.verdict, ChainVerdict::Cut) << r.notes[0];
        EXPECT_TRUE(c.entry.moved);
        EXPECT_FALSE(c.entry.shrunk) << "a side of 10 holds a lead of 1";
        EXPECT_EQ(r.notes[0].rfind("Chain 1 starts at ", 0), 0u) << r.notes[0];
        EXPECT_NE(r.notes[0].find(": moved, no clear entry where it was chained"), std::string::npos) << r.notes[0];
        EXPECT_TRUE(c.check.clean());
        ExpectClearCut(c.records, {hole}, 0, wire / 2, true);

        // Where it was chained the lead-in would have cut the side before the corner.
        in.settings.start = ChainStart::AsChained;
        r = run({hole}, in);
        EXPECT_FALSE(r.chains[0].check.clean());
      }
}

TEST_F(EntryFixture, AnEntryLargerThanTheHoleIsShrunkToTheLargestThatFits) {
  const std::vector<PathList> plate{Rect(0, 0, 10, 10), RoundHole({5, 5}, 0.6)};
  const ProfileRunResult r = run(plate, Defaults(0.25));
  ASSERT_EQ(r.chains.size(), 2u);
  const ChainProfile& hole = r.chains[1];
  ASSERT_EQ(hole.verdict, ChainVerdict::Cut) << r.notes[1];
  EXPECT_TRUE(hole.entry.shrunk) << r.notes[1] << " " << hole.entry.entry.size;
  // The lead arc fits inside the wire's circle of radius 0.6 - 0.125.
  EXPECT_DOUBLE_EQ(hole.entry.entry.size, 0.475);
  EXPECT_EQ(hole.entry.entry.shape, Lead::Shape::Arc);
  EXPECT_NE(r.notes[1].find("; entry radius .475, exit radius .475"), std::string::npos) << r.notes[1];
  ExpectClearCut(hole.records, plate, 1, 0.125, true);
  ExpectClearCut(r.chains[0].records, plate, 0, 0.125, false);
  // The outline, walked counter-clockwise, is turned to be cut from outside
  // and keeps its start at an outside corner, where the entry is clear.
  EXPECT_EQ(r.notes[0], "Chain 1 turned: cut from outside");
}

TEST_F(EntryFixture, AFeatureSmallerThanTheWireIsLeftOutAndNamedWhileTheRestIsCut) {
  // A slot 0.2 wide in a plate, cut with a wire of 0.25.
  const std::vector<PathList> plate{Rect(0, 0, 20, 10), Rect(5, 4.9, 15, 5.1)};
  const ProfileRunResult r = run(plate, Defaults(0.25));
  ASSERT_EQ(r.chains.size(), 2u);
  EXPECT_EQ(r.chains[1].verdict, ChainVerdict::SmallerThanWire);
  EXPECT_EQ(r.notes[1], "Chain 2 left out: smaller than the wire, nothing is left after the offset");
  EXPECT_EQ(r.chains[0].verdict, ChainVerdict::Cut);
  ExpectClearCut(r.chains[0].records, plate, 0, 0.125, false);
  ASSERT_FALSE(host.messages.empty());
  EXPECT_NE(host.messages.back().text.find(r.notes[1]), std::string::npos) << "the question names it";
}

TEST_F(EntryFixture, HolesSharingTheOutlinesLayerAreCutFromInside) {
  // Every contour walked counter-clockwise, as a drawing from another program
  // often has them: only nesting tells the holes.
  const PathList outline = Rect(0, 0, 40, 30);
  const std::vector<PathList> plate{outline, RoundHole({10, 15}, 3), Rect(22, 12, 27, 17), ReversedPath(RoundHole({33, 24}, 2)),
                                    Rect(30, 3, 38, 9), RoundHole({34, 6}, 1.5)};  // a pocket with an island
  for (const double comp : {kCompensationLeft, kCompensationRight}) {
    ProfileInput in = Defaults(0.3);
    in.params.compensation = comp;
    in.params.edgeAllowance = 0.02;
    const ProfileRunResult r = run(plate, in);
    ASSERT_EQ(r.chains.size(), plate.size());
    const bool inside[] = {false, true, true, true, true, false};
    for (size_t i = 0; i < plate.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "comp " << comp << " chain " << i + 1);
      ASSERT_EQ(r.chains[i].verdict, ChainVerdict::Cut) << r.notes[i];
      ExpectClearCut(r.chains[i].records, plate, i, 0.17, inside[i]);
    }
  }
  // As chained, the same compensation cuts every contour on one side.
  ProfileInput in = Defaults(0.3);
  in.settings.side = ContourSide::AsChained;
  const ProfileRunResult r = run({outline, RoundHole({10, 15}, 3)}, in);
  ExpectClearCut(r.chains[1].records, plate, 1, 0.15, true);
  ExpectClearCut(r.chains[0].records, plate, 0, 0.15, true);  // the outline too
}

// A chain that starts at a point element: the wire is threaded there.
struct ThreadFixture : EntryFixture {
  MemoryChainFiles files;
  const std::string folder = "/chains/";

  ChainFolderProfileResult cutFrom(Point2 thread) {
    // A square hole from (2, 2) to (8, 8) walked counter-clockwise from the
    // middle of its right side, after the point and the line that reaches it.
    auto n = [](double v) { return std::to_string(v); };
    files.files[ChainFileName(folder, 1)] = "9," + n(thread.x) + "," + n(thread.y) +
                                            ",0.0,9928,0\r\n1,8.0,5.0,0.0,7,0\r\n1,8.0,8.0,0.0,7,0\r\n"
                                            "1,2.0,8.0,0.0,7,0\r\n1,2.0,2.0,0.0,7,0\r\n1,8.0,2.0,0.0,7,0\r\n"
                                            "1,8.0,5.0,0.0,7,0\r\n";
    ChainFolderProfileInput in;
    in.folder = folder;
    in.profile = Defaults(0.25);
    in.profile.run.profileDialog = true;  // the thread-point start is in force
    in.profile.settings.side = ContourSide::Die;
    target = ToolpathTarget{};
    target.path = dir.file("job.pst");
    host.queueAnswer(mb::AnsNo);
    return ProfileChainFolder(files, in, target, host, texts);
  }
};

TEST_F(ThreadFixture, TheApproachRunsFromAThreadPointInsideTheHole) {
  const ChainFolderProfileResult r = cutFrom({5, 5});
  ASSERT_EQ(r.run.chains.size(), 1u);
  const ChainProfile& c = r.run.chains[0];
  ASSERT_EQ(c.verdict, ChainVerdict::Cut) << r.run.notes[0];
  const std::vector<ToolpathRecord> rs = ReadBack(c.records);
  // The rapid goes to the thread point, and the first cut leaves from it.
  const std::vector<Move> feeds = FeedMoves(rs);
  ASSERT_FALSE(feeds.empty());
  EXPECT_NEAR(feeds.front().from.x, 5, 1e-9);
  EXPECT_NEAR(feeds.front().from.y, 5, 1e-9);
  EXPECT_FALSE(c.entry.moved) << "the start the chain was made with stays";
  const PathList hole = Rect(2, 2, 8, 8);
  ExpectClearCut(c.records, {hole}, 0, 0.125, true);
}

TEST_F(ThreadFixture, AThreadPointOutsideTheHoleIsRefusedAndNamed) {
  const ChainFolderProfileResult r = cutFrom({12, 5});
  ASSERT_EQ(r.run.chains.size(), 1u);
  EXPECT_EQ(r.run.chains[0].verdict, ChainVerdict::ThreadPointWrongSide);
  EXPECT_TRUE(r.run.chains[0].records.empty());
  EXPECT_EQ(r.run.notes[0], "the thread point lies on the wrong side of the contour of chain 1");
}

TEST(CurveGridTest, FindsTheNearestCurveWithinItsReachAndItsOwner) {
  CurveGrid grid(0.5);
  grid.add(Rect(0, 0, 10, 10), 0);
  grid.add(RoundHole({20, 5}, 2), 1);
  EXPECT_NEAR(grid.nearest(MakeLine({5, 5, 0}, {5, 9.8, 0})).distance, 0.2, 1e-12);
  EXPECT_EQ(grid.nearest(MakeLine({5, 5, 0}, {5, 9.8, 0})).owner, 0);
  const CurveGrid::Nearest n = grid.nearest(MakeLine({12.4, 5, 0}, {17.7, 5, 0}));
  EXPECT_NEAR(n.distance, 0.3, 1e-12);
  EXPECT_EQ(n.owner, 1);
  EXPECT_GE(grid.nearest(MakeLine({5, 5, 0}, {6, 5, 0})).distance, 4) << "beyond the reach: far, or not looked for";
  EXPECT_EQ(grid.nearest(MakeLine({-5, 5, 0}, {25, 5, 0})).distance, 0) << "a long move across everything";
}

// Two contours lying on each other are equally near every move: the one
// added first is named, whether the move keeps off them or crosses them, and
// however many small curves lie around.
TEST(CurveGridTest, OfTwoContoursEquallyNearTheFirstAddedIsNamed) {
  std::vector<PathEntry> steps;
  for (int k = 0; k < 100; ++k) steps.push_back(MakeLine({0.1 * k, -3, 0}, {0.1 * (k + 1), -3, 0}));
  for (const int first : {3, 5}) {
    CurveGrid grid(0.5);
    grid.add(MakePathList(steps), 9);
    grid.add(RoundHole({5, 5}, 2), first);
    grid.add(RoundHole({5, 5}, 2), 8 - first);
    grid.add(Rect(0, 0, 10, 10), first);
    grid.add(Rect(0, 0, 10, 10), 8 - first);
    EXPECT_EQ(grid.nearestWithin(MakeLine({5, 9.8, 0}, {6, 9.8, 0}), 0.3).owner, first);
    EXPECT_EQ(grid.nearestWithin(MakeLine({5, 9, 0}, {5, 11, 0}), 0.3).owner, first);
    EXPECT_EQ(grid.nearestWithin(MakeArc({5, 5}, 0, 2.1, 10, 80), 0.3).owner, first);
    EXPECT_EQ(grid.nearestWithin(MakeLine({5, 5, 0}, {5, 8, 0}), 0.3).owner, first);
  }
}

// A curve is found exactly when it lies just within the limit, and passed
// over just beyond it, whichever way it is measured (line or arc, whole
// circles near or far).
TEST(CurveGridTest, CurvesJustWithinTheLimitAreFoundAndJustBeyondAreNot) {
  struct Case {
    const char* name;
    PathEntry move, curve;
    double distance;
  };
  const std::vector<Case> cases{
      {"line over an arc's top", MakeLine({0, 0, 0}, {10, 0, 0}), MakeArc({5, -1.3}, 0, 1, 0, 180), 0.3},
      {"line inside an arc's circle", MakeLine({4.9, 0.1, 0}, {5.1, 0.1, 0}), MakeArc({5, 0}, 0, 0.5, 30, 150),
       0.5 - std::sqrt(0.02)},
      {"arc inside a concentric arc", MakeArc({0, 0}, 0, 1, 0, 90), MakeArc({0, 0}, 0, 1.3, 0, 90), 0.3},
      {"arc beside an arc", MakeArc({0, 0}, 0, 1, 0, 90), MakeArc({2.5, 0}, 0, 1, 90, 270), 0.5},
      {"arc beside a line", MakeArc({0, 0}, 0, -1, 90, 0), MakeLine({1.2, -1, 0}, {1.2, 1, 0}), 0.2},
      {"two lines", MakeLine({0, 0, 0}, {1, 0, 0}), MakeLine({0, 0.3, 0}, {1, 0.3, 0}), 0.3},
  };
  for (const Case& c : cases) {
    CurveGrid grid(1);
    grid.add(MakePathList({c.curve}), 7);
    const CurveGrid::Nearest in = grid.nearestWithin(c.move, c.distance + 1e-9);
    EXPECT_NEAR(in.distance, c.distance, 1e-12) << c.name;
    EXPECT_EQ(in.owner, 7) << c.name;
    EXPECT_GE(grid.nearestWithin(c.move, c.distance - 1e-9).distance, c.distance - 1e-9) << c.name;
  }
}

// One arc of a huge radius among many short lines spans far more cells than
// they do; every part of it must still be measured, not only where the lines
// lie, and in whichever order the curves were added.
TEST(CurveGridTest, FindsAHugeArcAmongSmallCurvesAllAlongIt) {
  std::vector<PathEntry> steps;
  for (int k = 0; k < 1000; ++k) steps.push_back(MakeLine({0.1 * k, 0, 0}, {0.1 * (k + 1), 0, 0}));
  const PathList lines = MakePathList(steps);
  const PathList arc = MakePathList({MakeArc({50, 1000.5}, 0, 1000, 200, 340)});
  for (const bool arcFirst : {false, true}) {
    CurveGrid grid(0.5);
    if (arcFirst) grid.add(arc, 1);
    grid.add(lines, 0);
    if (!arcFirst) grid.add(arc, 1);
    // Far from every line, near the arc at 315 degrees.
    const double a = QZDEGTORAD(315);
    const Point3 near{50 + 999.8 * std::cos(a), 1000.5 + 999.8 * std::sin(a), 0};
    const CurveGrid::Nearest n = grid.nearest(MakeLine(near, {near.x + 0.01, near.y + 0.01, 0}));
    EXPECT_NEAR(n.distance, 0.2, 1e-4) << "arc added first: " << arcFirst;
    EXPECT_EQ(n.owner, 1);
    // Near its lowest point, among the lines.
    EXPECT_NEAR(grid.nearest(MakeLine({50, 0.3, 0}, {50.05, 0.3, 0})).distance, 0.2, 1e-9);
  }
}

}  // namespace
}  // namespace zk
