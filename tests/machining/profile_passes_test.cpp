// A profile cut in a rough pass and skims in one run, checked from the
// records written to the file with the tests' own distance code: each pass is
// an operation of its own, every contour move at the wire radius plus that
// pass's allowance from the part, in the direction the pass asks for.

#include <gtest/gtest.h>

#include "base/message_table.h"
#include "base/recording_host.h"
#include "independent_distance.h"
#include "machining/pass_entry.h"
#include "machining/toolpath_output.h"
#include "test_env.h"

namespace zk {
namespace {

using namespace profile_test;

// One operation of the file: its header and its records up to the end.
struct Operation {
  ToolpathRecord header;
  std::vector<ToolpathRecord> records;
  std::vector<ToolpathRecord> before;  // since the previous operation ended
};

std::vector<Operation> Operations(const std::vector<ToolpathRecord>& rs) {
  std::vector<Operation> out;
  std::vector<ToolpathRecord> between;
  bool inside = false;
  for (const ToolpathRecord& r : rs) {
    if (r.code == 10 || r.code == 14) {
      out.push_back({r, {}, between});
      between.clear();
      inside = true;
    }
    (inside ? out.back().records : between).push_back(r);
    if (r.code == 12) inside = false;
  }
  return out;
}

// The contour moves of an operation with leads, which holds its lead-out
// among them.
std::vector<Move> PathMoves(const std::vector<ToolpathRecord>& rs) {
  std::vector<Move> ms = ContourMoves(rs);
  if (!ms.empty()) ms.pop_back();
  return ms;
}

// Twice the signed area the contour moves enclose: its sign is the
// direction they run.
double Winding(const std::vector<Move>& ms) {
  double a = 0;
  for (const Move& m : ms) {
    const std::vector<Point2> s = Samples(m);
    for (size_t k = 1; k < s.size(); ++k) a += s[k - 1].x * s[k].y - s[k].x * s[k - 1].y;
  }
  return a;
}

// The largest and smallest distance of the contour moves from the part.
std::pair<double, double> DistanceRange(const std::vector<Move>& ms, const PathList& part) {
  double lo = 1e300, hi = 0;
  for (const Move& m : ms)
    for (const Point2 p : Samples(m)) {
      const double d = ContourDistance(p, part);
      lo = std::min(lo, d);
      hi = std::max(hi, d);
    }
  return {lo, hi};
}

struct PassFixture : ::testing::Test {
  test::TempDir dir;
  RecordingHost host;
  MessageTable texts;
  ToolpathTarget target;
  std::string path = dir.file("job.pst");

  void SetUp() override { ASSERT_TRUE(ChooseToolpathFile(path, target, host, texts)); }
  ProfileRunResult run(const std::vector<PathList>& chains, const ProfileInput& in) {
    host.queueAnswer(mb::AnsYes);
    return RunProfile(chains, in, target, host, texts);
  }
  std::vector<Operation> written() { return Operations(ReadBack(test::ReadFileBytes(path))); }
};

WirePass Pass(double allowance, double d, double e, double feed, bool reverse = false) {
  return {allowance, d, e, feed, reverse};
}

// The rough and two skims of the shop: the first skim against the
// rough's direction, the second with it again.
std::vector<WirePass> RoughAndTwoSkims() {
  return {Pass(0.12, 1, 31, 4), Pass(0.03, 2, 32, 6, true), Pass(0.005, 3, 33, 8)};
}

TEST_F(PassFixture, EachPassIsAnOperationAtItsOwnDistanceAndDirection) {
  const struct {
    const char* name;
    PathList part;
    double compensation;
    double corner;
    bool leads;
  } cases[] = {
      {"square, wire inside", Square(true), kCompensationLeft, kCornerRoll, false},
      {"square, wire outside, sharp", Square(true), kCompensationRight, kCornerSharp, false},
      {"rounded square with leads", RoundedSquare(2), kCompensationRight, kCornerRoll, true},
      {"circle with leads", Circle(4), kCompensationLeft, kCornerRoll, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(ChooseToolpathFile(dir.file(std::string("job") + std::to_string(&c - cases) + ".pst"), target, host,
                                   texts));
    path = target.path;
    ProfileInput in = Wire(0.25, c.compensation, c.corner);
    if (c.leads) in.params.entry = in.params.exit = 0.5;
    in.passes = RoughAndTwoSkims();
    ASSERT_EQ(run({c.part}, in).outcome, RunOutcome::Accepted);
    const std::vector<Operation> ops = written();
    ASSERT_EQ(ops.size(), in.passes.size());
    double roughWinding = 0;
    for (size_t k = 0; k < ops.size(); ++k) {
      SCOPED_TRACE("pass " + std::to_string(k + 1));
      const WirePass& pass = in.passes[k];
      const OperationHeader h = ReadHeader(ops[k].header);
      EXPECT_EQ(ops[k].header.code, 10) << "each pass opens with its own offset number";
      EXPECT_EQ(h.offsetNumber, pass.offsetNumber);
      EXPECT_EQ(h.generatorRegister, pass.generatorRegister);
      EXPECT_EQ(h.feed, pass.feed);
      EXPECT_EQ(h.edgeAllowance, pass.edgeAllowance);
      const std::vector<Move> ms = c.leads ? PathMoves(ops[k].records) : ContourMoves(ops[k].records);
      ASSERT_FALSE(ms.empty());
      for (const Move& m : ms) EXPECT_EQ(m.m.feed, pass.feed);
      const auto [lo, hi] = DistanceRange(ms, c.part);
      EXPECT_NEAR(lo, 0.125 + pass.edgeAllowance, 1e-6);
      // Sharp outside corners reach further than the offset at their tips.
      if (c.corner == kCornerRoll) {
        EXPECT_NEAR(hi, 0.125 + pass.edgeAllowance, 1e-6);
      }
      const double w = Winding(ms);
      if (k == 0) roughWinding = w;
      else EXPECT_EQ(w * roughWinding < 0, pass.reverse) << "direction";
    }
  }
}

TEST_F(PassFixture, FurtherChainsOfAPassKeepItsOffsetNumberAndEveryRoughComesFirst) {
  ProfileInput in = Wire(0.25);
  in.settings.side = ContourSide::Part;
  in.passes = {Pass(0.1, 5, 1, 3), Pass(0, 6, 2, 5, true)};
  const PathList outline = Polygon({{0, 0}, {30, 0}, {30, 20}, {0, 20}});
  const PathList hole = Polygon({{10, 5}, {20, 5}, {20, 15}, {10, 15}});
  ASSERT_EQ(run({outline, hole}, in).outcome, RunOutcome::Accepted);
  const std::vector<Operation> ops = written();
  ASSERT_EQ(ops.size(), 4u);
  const std::vector<std::pair<int, double>> headers{{10, 5}, {14, 5}, {10, 6}, {14, 6}};
  for (size_t k = 0; k < ops.size(); ++k) {
    EXPECT_EQ(ops[k].header.code, headers[k].first) << k;
    EXPECT_EQ(ReadHeader(ops[k].header).offsetNumber, headers[k].second) << k;
    // Each pass keeps clear of both contours, not only of its own.
    const PathList& own = k % 2 == 0 ? outline : hole;
    const double clearance = 0.125 + in.passes[k / 2].edgeAllowance;
    const std::vector<Move> ms = ContourMoves(ops[k].records);
    EXPECT_NEAR(DistanceRange(ms, own).first, clearance, 1e-6) << k;
    EXPECT_GE(DistanceRange(ms, k % 2 == 0 ? hole : outline).first, clearance) << k;
  }
  // The next run with the last pass's offset number continues under record 14.
  in.passes.clear();
  in.params.offsetNumber = 6;
  ASSERT_EQ(run({hole}, in).outcome, RunOutcome::Accepted);
  EXPECT_EQ(written().back().header.code, 14);
}

TEST_F(PassFixture, AChainOnePassCannotCutIsCutInNone) {
  // Two squares 0.5 apart: the rough's clearance (0.4) does not fit between
  // them, the skim's (0.1) does. The far square is cut in both passes.
  ProfileInput in = Wire(0.2);
  in.settings.side = ContourSide::Part;
  in.settings.leaveOutFailing = true;
  in.passes = {Pass(0.3, 1, 0, 2), Pass(0, 2, 0, 3)};
  const PathList a = Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  const PathList b = Polygon({{10.5, 0}, {20, 0}, {20, 10}, {10.5, 10}});
  const PathList far = Polygon({{40, 0}, {50, 0}, {50, 10}, {40, 10}});
  const ProfileRunResult r = run({a, b, far}, in);
  ASSERT_EQ(r.outcome, RunOutcome::Accepted);
  ASSERT_EQ(r.chains.size(), 3u);
  EXPECT_EQ(r.chains[0].verdict, ChainVerdict::FailedCheck);
  EXPECT_EQ(r.chains[1].verdict, ChainVerdict::FailedCheck);
  EXPECT_EQ(r.chains[2].verdict, ChainVerdict::Cut);
  const std::vector<Operation> ops = written();
  ASSERT_EQ(ops.size(), 2u);
  for (size_t k = 0; k < ops.size(); ++k)
    EXPECT_NEAR(DistanceRange(ContourMoves(ops[k].records), far).first, 0.1 + in.passes[k].edgeAllowance, 1e-6);
}

TEST(PassParameters, AReversedPassCutsOnTheSameSideOfThePart) {
  ProfileInput in = Wire(0.2, kCompensationLeft);
  const OperationParams same = PassParameters(in.params, Pass(0.1, 2, 3, 4));
  const OperationParams back = PassParameters(in.params, Pass(0.1, 2, 3, 4, true));
  EXPECT_EQ(same.compensation, kCompensationLeft);
  EXPECT_EQ(back.compensation, kCompensationRight);
  in.params.compensation = kCompensationOff;
  EXPECT_EQ(PassParameters(in.params, Pass(0, 1, 0, 1, true)).compensation, kCompensationOff)
      << "a path cut as drawn has no side to swap";
}


// --- Tabs ---------------------------------------------------------------------------------

// Nearest distance from q to the op's contour moves, each taken as a fine
// polyline.
double DistanceToMoves(Point2 q, const std::vector<Move>& ms) {
  double best = 1e300;
  for (const Move& m : ms) {
    const std::vector<Point2> s = Samples(m, 64);
    for (size_t k = 1; k < s.size(); ++k) best = std::min(best, SegmentDistance(q, s[k - 1], s[k]));
  }
  return best;
}

// Points every `step` along the lines of a polygon part, but for `skip` at
// either end of each line: a wire cutting inside a corner leaves a fillet of
// its clearance there, which is no tab.
std::vector<Point2> Boundary(const PathList& part, double step, double skip) {
  std::vector<Point2> out;
  for (const PathEntry& e : part.entries) {
    const double len = EntryLength(e);
    const int n = static_cast<int>(std::ceil(len / step));
    for (int k = 0; k < n; ++k) {
      const double t = double(k) / n;
      if (t * len >= skip && (1 - t) * len >= skip)
        out.push_back({e.from.x + (e.to.x - e.from.x) * t, e.from.y + (e.to.y - e.from.y) * t});
    }
  }
  return out;
}

// The stretch of the part's boundary that an operation's contour moves do not
// run along at its clearance: its first and last point and its length (0
// with none). It must be one stretch.
struct Uncut {
  Point2 first, last;
  double length = 0;
  int stretches = 0;
};
Uncut UncutStretch(const PathList& part, const std::vector<Move>& ms, double clearance) {
  const double step = 0.005;
  Uncut u;
  bool inside = false;
  for (const Point2 q : Boundary(part, step, 0.26)) {
    const bool cut = DistanceToMoves(q, ms) <= clearance + 1e-5;
    if (!cut && !inside) {
      ++u.stretches;
      u.first = q;
    }
    if (!cut) {
      u.last = q;
      u.length += step;
    }
    inside = !cut;
  }
  return u;
}

// The op's Stop records: -1 for one before its first move, 0 for one after.
std::vector<int> Stops(const Operation& op) {
  std::vector<int> out;
  bool moved = false;
  for (const ToolpathRecord& r : op.records) {
    moved = moved || ReadMove(r).has_value();
    if (r.code == 18) out.push_back(moved ? 0 : -1);
  }
  return out;
}

TEST_F(PassFixture, TheRoughAndSkimsLeaveExactlyTheTabWhichIsCutLastAfterAStop) {
  // A punch (cut from outside) and a die (from inside), the tab on the
  // longest line or where it was picked.
  // The bottom is its longest line.
  const PathList plate = Polygon({{0, 0}, {20, 0}, {20, 10}, {2, 10}, {0, 8}});
  const struct {
    const char* name;
    ContourSide side;
    TabRequest tab;
    Point2 centre;  // where the tab must lie
  } cases[] = {
      {"punch, automatic", ContourSide::Part, {2, std::nullopt}, {10, 0}},
      {"die, picked", ContourSide::Die, {1.5, Point2{20.3, 4}}, {20, 4}},
      // Moved off the corner by the rough's clearance (0.245).
      {"die, picked near a corner", ContourSide::Die, {1.5, Point2{19.5, 10.2}}, {19.005, 10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(ChooseToolpathFile(dir.file(std::string("tab") + std::to_string(&c - cases) + ".pst"), target,
                                   host, texts));
    path = target.path;
    ProfileInput in = Wire(0.25);
    in.settings.side = c.side;
    in.settings.start = ChainStart::Auto;
    in.params.entry = in.params.exit = 0.5;
    in.passes = RoughAndTwoSkims();
    in.tab = c.tab;
    ASSERT_EQ(run({plate}, in).outcome, RunOutcome::Accepted);
    const std::vector<Operation> ops = written();
    ASSERT_EQ(ops.size(), in.passes.size() + 1) << "the passes, then the tab";
    for (size_t k = 0; k < ops.size(); ++k) {
      SCOPED_TRACE("operation " + std::to_string(k + 1));
      const WirePass& pass = in.passes[std::min(k, in.passes.size() - 1)];
      const double clearance = 0.125 + pass.edgeAllowance;
      const std::vector<Move> ms = PathMoves(ops[k].records);
      ASSERT_FALSE(ms.empty());
      const auto [lo, hi] = DistanceRange(ms, plate);
      EXPECT_NEAR(lo, clearance, 1e-6);
      EXPECT_NEAR(hi, clearance, 1e-6);
      const Uncut u = UncutStretch(plate, ms, clearance);
      const std::vector<int> stops = Stops(ops[k]);
      if (k < in.passes.size()) {
        EXPECT_EQ(u.stretches, 1);
        EXPECT_NEAR(u.length, c.tab.length, 0.02);
        EXPECT_NEAR((u.first.x + u.last.x) / 2, c.centre.x, 0.02);
        EXPECT_NEAR((u.first.y + u.last.y) / 2, c.centre.y, 0.02);
        EXPECT_EQ(stops, (k == 0 ? std::vector<int>{0} : std::vector<int>{})) << "only the rough stops at the tab";
      } else {
        ASSERT_EQ(ms.size(), 1u) << "the tab is crossed once";
        EXPECT_NEAR(EntryLength(MakeLine(ms[0].from, ms[0].m.to)), c.tab.length, 1e-6);
        const Point2 mid{(ms[0].from.x + ms[0].m.to.x) / 2, (ms[0].from.y + ms[0].m.to.y) / 2};
        EXPECT_NEAR(ContourDistance(mid, plate), clearance, 1e-6);
        EXPECT_NEAR(SegmentDistance(c.centre, ms[0].from.xy(), ms[0].m.to.xy()), clearance, 1e-6);
        EXPECT_EQ(stops, std::vector<int>{-1}) << "a stop before the tab's cut";
      }
    }
    // The rough's stop comes where its contour ends, at the tab.
    const std::vector<ToolpathRecord>& rough = ops[0].records;
    const auto stop = std::find_if(rough.begin(), rough.end(), [](const ToolpathRecord& r) { return r.code == 18; });
    const auto lastContourMove = std::find_if(std::make_reverse_iterator(stop), rough.rend(),
                                              [](const ToolpathRecord& r) { return ReadMove(r).has_value(); });
    ASSERT_NE(lastContourMove, rough.rend());
    const Point2 at = ReadMove(*lastContourMove)->to.xy();
    EXPECT_NEAR(ContourDistance(at, plate), 0.125 + in.passes[0].edgeAllowance, 1e-6);
    EXPECT_NEAR(std::hypot(at.x - c.centre.x, at.y - c.centre.y),
                std::hypot(c.tab.length / 2, 0.125 + in.passes[0].edgeAllowance), 1e-6);
  }
}

// A contour with no line long enough for the tab is cut whole and named, as
// a drawing's round holes are; when the tab was picked on it, it is left out.
TEST_F(PassFixture, AContourWithNoRoomForTheTabIsCutWholeUnlessTheTabWasPickedOnIt) {
  ProfileInput in = Wire(0.25);
  in.settings.side = ContourSide::Part;
  in.params.entry = in.params.exit = 0.5;
  in.passes = {Pass(0.1, 1, 0, 2)};
  in.tab = {9.6, std::nullopt};  // with the rough's clearance (0.225) at both ends it needs 10.05
  const PathList small = Square(true);
  const PathList large = Polygon({{20, 0}, {40, 0}, {40, 10}, {20, 10}});
  const PathList round = MakePathList({MakeArc({60, 5}, 0, 3, 0, 360)});
  ProfileRunResult r = run({small, large, round}, in);
  ASSERT_EQ(r.outcome, RunOutcome::Accepted);
  for (const ChainProfile& c : r.chains) EXPECT_EQ(c.verdict, ChainVerdict::Cut);
  EXPECT_NE(r.notes[0].find("Chain 1"), std::string::npos) << r.notes[0];
  EXPECT_NE(r.notes[0].find("cut without a tab: no straight element long enough for it"), std::string::npos) << r.notes[0];
  EXPECT_EQ(r.notes[1].find("tab"), std::string::npos) << r.notes[1];
  EXPECT_NE(r.notes[2].find("cut without a tab"), std::string::npos) << r.notes[2];
  // The small square and the circle whole, the large one's pass and its tab.
  EXPECT_EQ(written().size(), 4u);

  in.tab.at = Point2{5, -1};  // picked on the small square
  r = run({small, large, round}, in);
  ASSERT_EQ(r.outcome, RunOutcome::Accepted);
  EXPECT_EQ(r.chains[0].verdict, ChainVerdict::NoRoomForTab);
  EXPECT_EQ(r.notes[0], "Chain 1 left out: no straight element long enough for the tab");
  EXPECT_EQ(r.chains[1].verdict, ChainVerdict::Cut);
  EXPECT_EQ(r.notes[1].find("tab"), std::string::npos) << "only the picked contour has a tab";
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

// A material's pass preset: passes separated by blanks, at most a rough and
// seven skims; anything that is no pass refuses the whole list.
TEST(PassList, PresetsReadWholeOrNotAtAll) {
  const auto three = ParsePassList("  .04 .01:e=6:f=6:reverse   0:d=9 ");
  ASSERT_TRUE(three);
  ASSERT_EQ(three->size(), 3u);
  EXPECT_DOUBLE_EQ((*three)[0].edgeAllowance, 0.04);
  EXPECT_TRUE((*three)[1].reverse);
  EXPECT_EQ((*three)[1].generatorRegister, 6.0);
  EXPECT_EQ((*three)[2].offsetNumber, 9.0);
  for (const char* bad : {"", "   ", ".04 x", ".04:e=1:e=2", ".04:f=-1", "1 2 3 4 5 6 7 8 9", ".04:q=1"})
    EXPECT_FALSE(ParsePassList(bad)) << bad;
}

}  // namespace
}  // namespace zk
