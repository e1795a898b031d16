// Four-axis runs: the dialog's analysis, and the written moves checked
// geometrically. Every move's lower and upper guide points, taken back along
// the wire to the XY and UV levels, must lie on the two contours, and the
// chord between two consecutive points may stray from an arc by no more than
// the chordal deviation.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "base/message_table.h"
#include "base/msg_ids.h"
#include "base/recording_host.h"
#include "chains/chain_files.h"
#include "machining/four_axis.h"
#include "machining/four_axis_resample.h"
#include "machining/toolpath_output.h"
#include "profile_fixture.h"
#include "region_checks.h"
#include "test_env.h"

namespace zk {
namespace {

using namespace profile_test;
using region_test::DistToChain;

// Builds a square chain with its corners listed counter-clockwise from (x0, y0). The height z is
// set on every entry and on the start entry so the whole chain lies at one level. For example,
// Sq(5, 5, 10, 30) is the UV square used at level 30.
PathList Sq(double x0, double y0, double side, double z = 0) {
  PathList p = Polygon({{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}});
  for (PathEntry& e : p.entries) e.from.z = e.to.z = z;
  p.start.from.z = p.start.to.z = z;
  return p;
}
// Builds one full circle of radius r about the origin. MakeArc already takes the height, so only
// the start entry's end needs lifting to z.
PathList Ring(double r, double z = 0) {
  PathList p = MakePathList({MakeArc({0, 0}, z, r, 0, 360)});
  p.start.to.z = z;
  return p;
}

// One written guide move (record 6, 7 or 8): its code, its compensation field, and the lower and
// upper guide points.
struct GuideMove {
  int code = 0;
  int comp = 0;
  Point3 lower, upper;
};
// Reads the records back and keeps only codes 6 to 8, skipping all others (records 5, 12 and stops
// among them). Field 1 holds the compensation code, fields 2 to 4 the lower guide point and fields
// 5 to 7 the upper one.
std::vector<GuideMove> GuideMoves(const std::string& records) {
  std::vector<GuideMove> out;
  for (const ToolpathRecord& r : ReadBack(records)) {
    if (r.code < 6 || r.code > 8) continue;
    GuideMove m;
    m.code = r.code;
    m.comp = static_cast<int>(FieldValue(r.data, 1));
    m.lower = {FieldValue(r.data, 2), FieldValue(r.data, 3), FieldValue(r.data, 4)};
    m.upper = {FieldValue(r.data, 5), FieldValue(r.data, 6), FieldValue(r.data, 7)};
    out.push_back(m);
  }
  return out;
}

// The wire through the two guide points where it crosses level z.
Point2 AtLevel(const GuideMove& m, double z) {
  // t is 0 at the lower guide and 1 at the upper one, so the two guides must lie at different
  // heights. With the defaults the guides sit at z -5 and 37, so level 0 gives t = 5/42.
  const double t = (z - m.lower.z) / (m.upper.z - m.lower.z);
  return {m.lower.x + (m.upper.x - m.lower.x) * t, m.lower.y + (m.upper.y - m.lower.y) * t};
}

// Each test gets its own temporary folder, a host that records messages and replays queued
// answers, and the toolpath file path inside that folder.
struct FourAxisRun : ::testing::Test {
  test::TempDir dir;
  RecordingHost host;
  MessageTable texts;
  ToolpathTarget target;
  std::string path = dir.file("four.pst");

  // Defaults shared by the runs: XY level 0, UV level 30, deviation 0.01, guide extensions 5 below
  // and 7 above, travel 100 on U and V, and thread point (-3, -4). Tests change single fields of
  // the result.
  static FourAxisInput Input(double xy = 0, double uv = 30) {
    FourAxisInput in;
    in.setup.xyLevel = xy;
    in.setup.uvLevel = uv;
    in.setup.chordalDeviation = 0.01;
    in.settings.extraZ = 5;
    in.settings.extraW = 7;
    in.uLimit = in.vLimit = 100;
    in.threadX = -3;
    in.threadY = -4;
    in.feedText = "2";
    in.wireText = ".25";
    return in;
  }
  // The file must be chosen before the run starts. The Yes is queued first so that the acceptance
  // question asked during the run is answered; an aborted run asks no question and leaves the
  // answer unused.
  FourAxisRunResult run(const std::vector<PathList>& chains, const FourAxisInput& in) {
    EXPECT_TRUE(ChooseToolpathFile(path, target, host, texts));
    host.queueAnswer(mb::AnsYes);
    return RunFourAxis(chains, in, target, host, texts);
  }
  // The pairs up to the record 8: the resampled points.
  static std::vector<GuideMove> Pairs(const std::vector<GuideMove>& ms) {
    // Copies the moves up to and including the first record 8. Any moves after it, such as the
    // closing code 7 move, are left out.
    std::vector<GuideMove> out;
    for (const GuideMove& m : ms) {
      out.push_back(m);
      if (m.code == 8) break;
    }
    return out;
  }
  // Every pair on its contours, every chord within the deviation.
  static void ExpectOnContours(const std::vector<GuideMove>& pairs, const PathList& xy, const PathList& uv,
                               double zxy, double zuv, double c) {
    // Each pair is taken along its wire to both levels and must lie on both contours within 1e-9.
    // Each pair after the first is also checked against the one before it.
    for (size_t i = 0; i < pairs.size(); ++i) {
      const Point2 b = AtLevel(pairs[i], zxy), a = AtLevel(pairs[i], zuv);
      ASSERT_LT(DistToChain(b, xy), 1e-9) << "XY point " << i;
      ASSERT_LT(DistToChain(a, uv), 1e-9) << "UV point " << i;
      if (i == 0) continue;
      const Point2 pb = AtLevel(pairs[i - 1], zxy), pa = AtLevel(pairs[i - 1], zuv);
      // The midpoint is where a chord strays farthest from a circular arc, so it is the one point
      // checked against the deviation c.
      ASSERT_LE(DistToChain({(b.x + pb.x) / 2, (b.y + pb.y) / 2}, xy), c + 1e-9) << "XY chord " << i;
      ASSERT_LE(DistToChain({(a.x + pa.x) / 2, (a.y + pa.y) / 2}, uv), c + 1e-9) << "UV chord " << i;
    }
  }
};

TEST_F(FourAxisRun, TwoCirclesSynchroniseOnTheSmallerCirclesChord) {
  const FourAxisInput in = Input();
  const FourAxisRunResult r = run({Ring(10), Ring(5, 30)}, in);
  ASSERT_EQ(r.outcome, RunOutcome::Accepted);
  // The chord whose sagitta is 0.01 on the radius-5 circle: 2·sqrt(2·5·0.01 − 0.01²) =
  // 2·sqrt(0.0999) ≈ 0.63214. The smaller circle sets the step for both.
  EXPECT_NEAR(r.analysis.step, 0.63214, 1e-5);
  EXPECT_TRUE(r.synchronised);
  const std::vector<GuideMove> pairs = Pairs(GuideMoves(r.records));
  // One pair for the two start entries, 99 for the circles (62.832 / 0.63214
  // = 99.4), then the record 8 at the ends.
  ASSERT_EQ(pairs.size(), 1u + 99u + 1u);
  EXPECT_EQ(pairs.front().code, 6);
  EXPECT_EQ(pairs.front().comp, 41) << "By CNC with compensation left";
  EXPECT_EQ(pairs[1].comp, 0) << "the code goes with the first move only";
  ExpectOnContours(pairs, Ring(10), Ring(5, 30), 0, 30, 0.01);
}

TEST_F(FourAxisRun, StraightPairsAreDividedByTheStepOrNotAtAllWithSkipLine) {
  struct Case {
    const char* name;
    int skipLine;
    bool sync;
    size_t pairs;  // before the record 8
  };
  // In the unsynchronised case both chains are resampled as a whole. The outer square's perimeter
  // of 80 divided by the deviation 0.01 gives 8000 points.
  const Case cases[] = {
      {"SkipLine: one move per corner", 1, true, 1 + 4},
      {"step 10: two moves per side of 20", 0, true, 1 + 4 * 2},
      {"whole chains at the chordal deviation", 0, false, 8000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FourAxisInput in = Input();
    in.settings.skipLine = c.skipLine;
    in.synchronise = c.sync;
    const FourAxisRunResult r = run({Sq(0, 0, 20), Sq(5, 5, 10, 30)}, in);
    ASSERT_EQ(r.outcome, RunOutcome::Accepted);
    const std::vector<GuideMove> pairs = Pairs(GuideMoves(r.records));
    // The minus one drops the record 8 that ends the pairs.
    EXPECT_EQ(pairs.size() - 1, c.pairs);
    ExpectOnContours(pairs, Sq(0, 0, 20), Sq(5, 5, 10), 0, 30, 0.01);
  }
}

TEST_F(FourAxisRun, AStopOnAnXYEntryIsWrittenBeforeItsMovesOrOnePairEarlier) {
  PathList xy = Sq(0, 0, 20);
  xy.entries[2].colour = kStopColour;  // entry 3, the start entry counted
  // before = 1 writes the stop one pair earlier than before = 0 does.
  for (const int before : {0, 1}) {
    SCOPED_TRACE(before);
    FourAxisInput in = Input();
    in.settings.skipLine = 1;
    in.settings.stopBeforeMove = before;
    const FourAxisRunResult r = run({xy, Sq(5, 5, 10, 30)}, in);
    ASSERT_EQ(r.outcome, RunOutcome::Accepted);
    // movesBeforeStop records the move count at the moment the stop record is read. It stays -1 if
    // no stop is written.
    int moves = 0, stops = 0, movesBeforeStop = -1;
    for (const ToolpathRecord& rec : ReadBack(r.records)) {
      if (rec.code >= 6 && rec.code <= 8) ++moves;
      if (rec.code == rec::Stop) {
        ++stops;
        movesBeforeStop = moves;
      }
    }
    EXPECT_EQ(stops, 1);
    // After the pairs of entry 2 (start pair, entry 1, entry 2), or before them.
    EXPECT_EQ(movesBeforeStop, before ? 2 : 3);
  }
}

TEST_F(FourAxisRun, UnequalEntryCountsResampleTheWholeChains) {
  PathList five = Sq(0, 0, 20);
  PathList six = Polygon({{5, 5}, {10, 5}, {15, 5}, {15, 15}, {5, 15}});  // a square with its first side in two
  for (PathEntry& e : six.entries) e.from.z = e.to.z = 30;
  // Unequal entry counts (5 against 6) turn synchronisation off but still allow OK.
  const FourAxisAnalysis a = AnalyseFourAxis({five, six}, Input().setup);
  EXPECT_EQ(a.xyEntries, 5);
  EXPECT_EQ(a.uvEntries, 6);
  EXPECT_FALSE(a.syncEnabled);
  EXPECT_TRUE(a.okEnabled);
  const FourAxisRunResult r = run({five, six}, Input());
  ASSERT_EQ(r.outcome, RunOutcome::Accepted);
  EXPECT_FALSE(r.synchronised);
  const std::vector<GuideMove> pairs = Pairs(GuideMoves(r.records));
  EXPECT_EQ(pairs.size() - 1, 8000u) << "80 / .01 points along each chain";
  // The six-entry chain is the same square as Sq(5, 5, 10) geometrically, so it can serve as the
  // UV contour here.
  ExpectOnContours(pairs, five, Sq(5, 5, 10), 0, 30, 0.01);
}

TEST_F(FourAxisRun, GuideExtensionsZeroWriteTheContourPointsAtTheTwoLevels) {
  FourAxisInput in = Input(2, 40);
  // With both extensions zero the guides sit on the levels themselves (2 and 40). That is why the
  // corners can be compared with exact equality.
  in.settings.extraZ = in.settings.extraW = 0;
  in.settings.skipLine = 1;
  const FourAxisRunResult r = run({Sq(0, 0, 20, 2), Sq(5, 5, 10, 40)}, in);
  ASSERT_EQ(r.outcome, RunOutcome::Accepted);
  const std::vector<GuideMove> pairs = Pairs(GuideMoves(r.records));
  const Point2 xy[] = {{0, 0}, {0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 0}};
  const Point2 uv[] = {{5, 5}, {5, 5}, {15, 5}, {15, 15}, {5, 15}, {5, 5}};
  ASSERT_EQ(pairs.size(), 6u);
  for (size_t i = 0; i < pairs.size(); ++i) {
    EXPECT_EQ(pairs[i].lower.x, xy[i].x);
    EXPECT_EQ(pairs[i].lower.y, xy[i].y);
    EXPECT_EQ(pairs[i].lower.z, 2);
    EXPECT_EQ(pairs[i].upper.x, uv[i].x);
    EXPECT_EQ(pairs[i].upper.y, uv[i].y);
    EXPECT_EQ(pairs[i].upper.z, 40);
  }
}

TEST_F(FourAxisRun, ClosedContoursReturnToTheThreadPointAndOpenOnesEndUpright) {
  PathList openXY = Polygon({{0, 0}, {20, 0}, {20, 20}});
  // pop_back drops the closing side, leaving an open chain of two lines.
  openXY.entries.pop_back();  // two lines, not closed
  PathList openUV = Polygon({{5, 5}, {15, 5}, {15, 15}});
  openUV.entries.pop_back();
  for (PathEntry& e : openUV.entries) e.from.z = e.to.z = 30;
  struct Case {
    const char* name;
    std::vector<PathList> chains;
    bool open;
    Point2 lastXY, lastUV;
  };
  // A closed run ends with both guides at the thread point. An open run ends with both guides over
  // the last XY point, so the upper guide at (20, 20) is not on the UV contour.
  const Case cases[] = {
      {"closed", {Sq(0, 0, 20), Sq(5, 5, 10, 30)}, false, {-3, -4}, {-3, -4}},
      {"open", {openXY, openUV}, true, {20, 20}, {20, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FourAxisRunResult r = run(c.chains, Input());
    ASSERT_EQ(r.outcome, RunOutcome::Accepted);
    EXPECT_EQ(r.openContour, c.open);
    const std::vector<GuideMove> ms = GuideMoves(r.records);
    const GuideMove last = ms.back();
    EXPECT_EQ(last.code, 7);
    EXPECT_NEAR(last.lower.x, c.lastXY.x, 1e-12);
    EXPECT_NEAR(last.lower.y, c.lastXY.y, 1e-12);
    EXPECT_NEAR(last.upper.x, c.lastUV.x, 1e-12) << "upright";
    EXPECT_NEAR(last.upper.y, c.lastUV.y, 1e-12) << "upright";
    // The guides of the last move sit at 0 − extraZ = −5 and 30 + extraW = 37.
    EXPECT_EQ(last.lower.z, -5);
    EXPECT_EQ(last.upper.z, 37);
    const std::vector<ToolpathRecord> rs = ReadBack(r.records);
    ASSERT_EQ(rs[1].code, 5);
    EXPECT_EQ(FieldValue(rs[1].data, 2), c.open ? 1 : 0) << "record 5's open-contour flag";
    EXPECT_EQ(rs.back().code, 12);
  }
}

TEST_F(FourAxisRun, APairBeyondTheTravelAbandonsTheRun) {
  struct Case {
    const char* name;
    double u, v;
    const char* title;
    const char* text;
  };
  // A V limit of 0 is the empty V case. In both cases exactly one message is expected and no file
  // is left behind.
  const Case cases[] = {
      {"empty V panel", 100, 0, "V Axis Limit", "Distance required = 5"},
      {"U travel 4", 4, 100, "U Axis Limit", "Distance required = 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The host is replaced for each case so that the message count starts from zero.
    host = RecordingHost();
    FourAxisInput in = Input();
    in.uLimit = c.u;
    in.vLimit = c.v;
    const FourAxisRunResult r = run({Sq(0, 0, 20), Sq(5, 5, 10, 30)}, in);
    EXPECT_EQ(r.outcome, RunOutcome::Aborted);
    ASSERT_EQ(host.messages.size(), 1u) << "no acceptance question";
    EXPECT_EQ(host.messages[0].title, c.title);
    EXPECT_EQ(host.messages[0].text.rfind(c.text, 0), 0u) << host.messages[0].text;
    // An aborted run leaves no toolpath file at the chosen path.
    EXPECT_FALSE(std::filesystem::exists(path));
  }
}

TEST_F(FourAxisRun, WithoutByCncBothChainsAreOffsetByTheWireRadiusAndKeepTheirCounts) {
  FourAxisInput in = Input();
  in.setup.byCnc = false;
  // A wire diameter of 0.4 gives a radius of 0.2, which is the offset every guide point must keep
  // from its contour at both levels.
  in.setup.wireDiameter = 0.4;
  in.settings.skipLine = 1;
  const FourAxisRunResult r = run({Sq(0, 0, 20), Sq(5, 5, 10, 30)}, in);
  ASSERT_EQ(r.outcome, RunOutcome::Accepted);
  // Offsetting keeps five entries in each chain, so synchronising by entries still fits.
  EXPECT_EQ(r.analysis.xyEntries, 5);
  EXPECT_EQ(r.analysis.uvEntries, 5);
  const std::vector<GuideMove> pairs = Pairs(GuideMoves(r.records));
  EXPECT_EQ(pairs.front().comp, 0) << "the program offsets: no compensation code";
  for (const GuideMove& m : pairs) {
    EXPECT_NEAR(DistToChain(AtLevel(m, 0), Sq(0, 0, 20)), 0.2, 1e-9);
    EXPECT_NEAR(DistToChain(AtLevel(m, 30), Sq(5, 5, 10)), 0.2, 1e-9);
  }
}

TEST(FourAxisAnalysis, TheDialogOffersOkAndSynchronisationOnlyForTwoFittingChains) {
  PathList threaded = Sq(0, 0, 20);
  threaded.start.colour = kThreadPointColour;
  struct Case {
    const char* name;
    std::vector<PathList> chains;
    bool ok, sync;
    std::vector<int> notices;
  };
  const Case cases[] = {
      {"two squares", {Sq(0, 0, 20), Sq(5, 5, 10, 30)}, true, true, {}},
      {"three chains", {Sq(0, 0, 20), Sq(5, 5, 10, 30), Sq(1, 1, 2)}, false, false, {msg::FourAxisTwoChains}},
      {"one chain", {Sq(0, 0, 20)}, false, false, {}},
      {"thread point start", {threaded, Sq(5, 5, 10, 30)}, false, true, {msg::FourAxisPointFirst}},
      {"first chain off the XY level", {Sq(0, 0, 20, 3), Sq(5, 5, 10, 30)}, true, true, {msg::FirstChainAtXY}},
  };
  // Only the UV level is set here, so the XY level keeps its default.
  FourAxisSetup setup;
  setup.uvLevel = 30;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FourAxisAnalysis a = AnalyseFourAxis(c.chains, setup);
    EXPECT_EQ(a.okEnabled, c.ok);
    EXPECT_EQ(a.syncEnabled, c.sync);
    std::vector<int> got;
    for (const FourAxisNotice& n : a.notices) got.push_back(n.text);
    EXPECT_EQ(got, c.notices);
    // This holds in every case, including the one whose first chain was drawn at height 3.
    for (const PathEntry& e : a.xy) EXPECT_EQ(EntryEnd(e).z, 0) << "the XY chain lies at the XY level";
  }
}

TEST(FourAxisResampling, ChordsAndCountsNeverDivideByZero) {
  // A radius below half the deviation lies within it of any chord: no step.
  EXPECT_FALSE(ChordForDeviation(0.004, 0.01));
  EXPECT_FALSE(ChordForDeviation(5, 0));
  // Same numbers as in the two-circle run: 2·sqrt(0.1 − 0.0001) ≈ 0.63214.
  EXPECT_NEAR(*ChordForDeviation(5, 0.01), 0.63214, 1e-5);
  // A zero step or a zero length still gives one point.
  EXPECT_EQ(PointCount(10, 0), 1);
  EXPECT_EQ(PointCount(0, 1), 1);
  EXPECT_EQ(PointCount(2.5, 1), 2) << "halves to even";
  EXPECT_EQ(PointCount(3.5, 1), 4);
  // A ratio of 1e600 is capped at kMaxPointsPerStretch.
  EXPECT_EQ(PointCount(1e300, 1e-300), kMaxPointsPerStretch);
  // A tiny arc in a chain leaves the step to the others.
  const PathList tiny = MakePathList({MakeLine({0, 0, 0}, {10, 0, 0}), MakeArc({10, 0.002}, 0, 0.002, 270, 90),
                                      MakeLine({10, 0.004, 0}, {0, 0.004, 0}), MakeLine({0, 0.004, 0}, {0, 0, 0})});
  FourAxisSetup setup;
  setup.uvLevel = 30;
  // The only arc has radius 0.002, below half the deviation, so no arc gives a step and the
  // default kNoArcStep is used.
  EXPECT_EQ(AnalyseFourAxis({tiny, tiny}, setup).step, kNoArcStep);
}

TEST_F(FourAxisRun, LeftoverPointFilesAreRemovedAtTheEndOfARun) {
  MemoryChainFiles files;
  // The ".rl$" point files must go at the end of the run, while the ".CW$" chain file must stay.
  files.files["/t/1.rl$"] = "x";
  files.files["/t/2.rl$"] = "x";
  files.files["/t/00001.CW$"] = "chain";
  FourAxisInput in = Input();
  in.files = &files;
  in.tempFolder = "/t/";
  ASSERT_EQ(run({Sq(0, 0, 20), Sq(5, 5, 10, 30)}, in).outcome, RunOutcome::Accepted);
  EXPECT_EQ(files.files.size(), 1u);
  EXPECT_EQ(files.files.count("/t/00001.CW$"), 1u);
}

}  // namespace
}  // namespace zk
