// zelkora-cli chains and profile: a drawing chained without picks, and the
// toolpath file a profile run writes, read back with the record reader.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "cli_run.h"
#include "test_env.h"
#include "toolpath/record_reader.h"

namespace zk {
namespace {

using cli_test::Cli;
using cli_test::CliRun;
using cli_test::Quote;

const std::string kGeoHeader =
    "WINDOW##  0, 0, 0, 0, 0, 0, 2, 0 , 0 , 0 ,-1 , 5.165, 10\n"
    "ELEMENTS 18 ,0,0\n"
    "FONTS,Arial, 10, 3\n"
    "LAYER    1111111111, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9,A,B,C,D,E,F,G,H,I,J\n";

// A square drawn counter-clockwise from (x, y) on `layer`, as geometry file lines.
std::string SquareLines(double x, double y, double side, int layer) {
  const double xs[] = {x, x + side, x + side, x, x};
  const double ys[] = {y, y, y + side, y + side, y};
  std::string out;
  for (int i = 0; i < 4; ++i) {
    char line[160];
    std::snprintf(line, sizeof line, "LINE     %g, %g, 0, %g, %g, 0, 7, %d, 1,  0\n", xs[i], ys[i], xs[i + 1],
                  ys[i + 1], layer);
    out += line;
  }
  return out;
}

struct Drawings : ::testing::Test {
  test::TempDir dir;
  std::string write(const std::string& name, const std::string& elements) {
    test::WriteFileBytes(dir.file(name), kGeoHeader + elements);
    return dir.file(name);
  }
  std::string nested() { return write("nested.geo", SquareLines(0, 0, 10, 0) + SquareLines(3, 3, 4, 1)); }
  std::string square() { return write("square.geo", SquareLines(0, 0, 10, 0)); }
  bool exists(const std::string& name) const { return std::filesystem::exists(dir.file(name)); }
};

// Group to Chain turns layer 0 contours clockwise and layer 1 contours
// counter-clockwise; each chain starts where its first stored element starts.
const char* const kNestedChains =
    "chain 1\n"
    "9,0.0,0.0,0.0,7,0\n"
    "1,0.0,10.0,0.0,7,0\n"
    "1,10.0,10.0,0.0,7,0\n"
    "1,10.0,0.0,0.0,7,0\n"
    "1,0.0,0.0,0.0,7,0\n"
    "chain 2\n"
    "9,3.0,3.0,0.0,7,1\n"
    "1,7.0,3.0,0.0,7,1\n"
    "1,7.0,7.0,0.0,7,1\n"
    "1,3.0,7.0,0.0,7,1\n"
    "1,3.0,3.0,0.0,7,1\n";

TEST_F(Drawings, NestedSquaresChainOppositeWaysAndLeaveNoChainFileBehind) {
  // A temporary folder of this test's own, so that other runs at the same
  // time leave nothing in it.
  const std::string temp = dir.file("tmp");
  std::filesystem::create_directory(temp);
  const std::string env = "TMPDIR=" + Quote(temp) + " ";
  const CliRun r = Cli("chains " + Quote(nested()), "/dev/null", env);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kNestedChains);
  EXPECT_EQ(Cli("chains " + Quote(nested()) + " --by-layer --tolerance 0.01", "/dev/null", env).out, kNestedChains);
  EXPECT_TRUE(std::filesystem::is_empty(temp)) << "the private chain folder is removed";
}

TEST_F(Drawings, ChainsToleranceDecidesWhetherEndsConnect) {
  // The second line begins 0.005 from where the first ends.
  const std::string gap = write("gap.geo",
                                "LINE     0, 0, 0, 10, 0, 0, 7, 0, 1,  0\n"
                                "LINE     10.005, 0, 0, 10.005, 10, 0, 7, 0, 1,  0\n");
  const auto chains = [](const std::string& out) {
    size_t n = 0;
    for (size_t at = out.find("chain "); at != std::string::npos; at = out.find("chain ", at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(chains(Cli("chains " + Quote(gap)).out), 2u) << "default .001";
  const CliRun wide = Cli("chains " + Quote(gap) + " --tolerance 0.01");
  // A record holds only where a move ends, so the chain bridges the gap; the
  // open chain on layer 0 is turned round by the sense test.
  EXPECT_EQ(wide.out, "chain 1\n9,10.005,10.0,0.0,7,0\n1,10.0,0.0,0.0,7,0\n1,0.0,0.0,0.0,7,0\n");
}

TEST_F(Drawings, ChainExportReadsBackAsTheSameContours) {
  const std::string chn = dir.file("nested.chn");
  const CliRun w = Cli("chains " + Quote(nested()) + " -o " + Quote(chn));
  ASSERT_EQ(w.status, 0);
  EXPECT_EQ(w.out, chn + ": 2 chains\n");
  std::string text = test::ReadFileBytes(chn);
  std::erase(text, '\r');
  EXPECT_NE(text.find("CHAIN 00001\nLINE    0.,0.,0.,0.,10.,0.,7, 0,"), std::string::npos) << text;
  EXPECT_NE(text.find("CHAIN 00002\nLINE    3.,3.,0.,7.,3.,0.,7, 1,"), std::string::npos) << text;
  // Read as a drawing, each section is its start point and its elements in
  // walk order: chained again, the contours come out as before (each start
  // point becomes a point chain of its own).
  const std::string again = Cli("chains " + Quote(chn)).out;
  const std::string nested = kNestedChains;
  const size_t second = nested.find("chain 2\n");
  EXPECT_NE(again.find(nested.substr(std::string("chain 1\n").size(), second - 8)), std::string::npos) << again;
  EXPECT_NE(again.find(nested.substr(second + 8)), std::string::npos) << again;
}

double SegmentDistance(Point2 p, Point2 a, Point2 b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Distance to the outline of the 10 x 10 square at the origin.
double SquareDistance(Point2 p) {
  const Point2 c[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  double d = INFINITY;
  for (int i = 0; i < 4; ++i) d = std::min(d, SegmentDistance(p, c[i], c[(i + 1) % 4]));
  return d;
}

bool Inside(Point2 p) { return p.x > 0 && p.x < 10 && p.y > 0 && p.y < 10; }

TEST_F(Drawings, ProfileOfASquareRunsAtWireRadiusOnTheCompensationSide) {
  struct Case {
    const char* comp;
    bool inside;  // the square on layer 0 runs clockwise: left is outside
  };
  const double r = 0.125;
  for (const Case c : {Case{"left", false}, Case{"right", true}}) {
    SCOPED_TRACE(c.comp);
    const std::string pst = dir.file(std::string(c.comp) + ".pst");
    const CliRun run = Cli("profile " + Quote(square()) + " -o " + Quote(pst) + " --comp " + c.comp +
                           " --start middle --side as-chained --wire-diameter 0.25 --entry-radius 2 --exit-radius 2");
    ASSERT_EQ(run.status, 0);
    const ToolpathReadResult read = ReadToolpathRecords(test::ReadFileBytes(pst));
    ASSERT_FALSE(read.error);
    bool contour = false;
    int contourMoves = 0, arcs = 0;
    Point2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
    for (const ToolpathRecord& rec : read.records) {
      // The contour proper: from its start record to the compensation going off
      // before the lead-out.
      if (rec.code == 13) contour = rec.data == "Start_C";
      if (rec.code == 4) contour = false;
      const std::optional<MoveRecord> m = ReadMove(rec);
      if (!m || m->code == 0) continue;
      const Point2 to = m->to.xy();
      EXPECT_GE(SquareDistance(to), r - 1e-6) << "feed move to " << to.x << " " << to.y;
      if (!contour) continue;
      ++contourMoves;
      EXPECT_NEAR(SquareDistance(to), r, 1e-6) << to.x << " " << to.y;
      EXPECT_EQ(Inside(to), c.inside) << to.x << " " << to.y;
      lo = {std::min(lo.x, to.x), std::min(lo.y, to.y)};
      hi = {std::max(hi.x, to.x), std::max(hi.y, to.y)};
      if (m->code == 2 || m->code == 3) {
        ++arcs;  // a rolled corner: about a corner of the square, at wire radius
        EXPECT_NEAR(std::hypot(to.x - m->centre.x, to.y - m->centre.y), r, 1e-6);
        EXPECT_NEAR(std::fmod(m->centre.x, 10.0) + std::fmod(m->centre.y, 10.0), 0.0, 1e-6);
      }
    }
    EXPECT_GE(contourMoves, 4);
    EXPECT_EQ(arcs, c.inside ? 0 : 4) << "outside corners roll, inside corners stay sharp";
    const double reach = c.inside ? -r : r;  // the path goes all the way round
    EXPECT_NEAR(lo.x, -reach, 1e-6);
    EXPECT_NEAR(lo.y, -reach, 1e-6);
    EXPECT_NEAR(hi.x, 10 + reach, 1e-6);
    EXPECT_NEAR(hi.y, 10 + reach, 1e-6);
  }
}

int Operations(const std::string& pst) {
  int n = 0;
  for (const ToolpathRecord& r : ReadToolpathRecords(test::ReadFileBytes(pst)).records) n += r.code == 10 || r.code == 14;
  return n;
}

TEST_F(Drawings, APathThatWouldCutIntoThePartIsLeftOutAndNamedUnlessForced) {
  // Started as chained at a corner of the hole, the lead-in arc crosses the
  // side before it: that chain is left out, the outline is written.
  const std::string out = dir.file("die.pst");
  const std::string err = dir.file("err.txt");
  EXPECT_EQ(Cli("profile " + Quote(nested()) + " -o " + Quote(out) + " --start as-chained", err).status, 0);
  EXPECT_EQ(Operations(out), 1);
  EXPECT_NE(test::ReadFileBytes(err).find("Chain 2 left out: its wire path fails the check: Wire path comes closer"),
            std::string::npos)
      << test::ReadFileBytes(err);
  EXPECT_EQ(Cli("profile " + Quote(nested()) + " -o " + Quote(out) + " --start as-chained --force").status, 0);
  EXPECT_EQ(Operations(out), 2);
  // With the defaults the hole starts where its entry is clear, and says so.
  const CliRun run = Cli("profile " + Quote(nested()) + " -o " + Quote(out));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(Operations(out), 2);
  EXPECT_NE(run.out.find("Chain 2 starts at "), std::string::npos) << run.out;
}

TEST_F(Drawings, NothingToCutFailsAndWritesNothing) {
  const std::string cases[] = {
      write("tiny-hole.geo", "ARC      5,  5,  0,  0.1,  0,  360, 1, 7, 1, 1,  0\n"),  // inside a 0.25 wire
      write("text-only.geo", "TEXT     5,  35,  0,  14 ,  0 ,  8;HELLO\n"),
      write("empty.geo", ""),
  };
  for (const std::string& drawing : cases) {
    const std::string err = dir.file("err.txt");
    EXPECT_EQ(Cli("profile " + Quote(drawing) + " --side die -o " + Quote(dir.file("out.pst")), err).status, 1) << drawing;
    EXPECT_NE(test::ReadFileBytes(err).find("nothing to "), std::string::npos) << drawing;
    EXPECT_FALSE(exists("out.pst")) << drawing;
  }
}

TEST_F(Drawings, ValuesThatAreNotNumbersAreUsageErrors) {
  const std::string base = "profile " + Quote(square()) + " -o " + Quote(dir.file("out.pst")) + " ";
  const char* const bad[] = {
      "--wire-diameter abc", "--feed 1O",          "--entry-radius",      "--home 1",
      "--home 1,y",          "--tolerance=",       "--offset-number 1,5", "--taper nan",
      "--comp middle",       "--wire-diameter -1", "--entry-radius 0",    "--edge-allowance ' 2'",
      "--pass x",            "--pass 0.1:q=2",     "--pass 0.1:d=-1",     "--pass 0.1:e=",
      "--pass 0.1:d=2:d=3",  "--pass :reverse",    "--pass 0.1:backwards", "--tab -1",
      "--tab 2@3",           "--tab 2@3,y",        "--tab x",
  };
  for (const char* args : bad) {
    const std::string err = dir.file("err.txt");
    EXPECT_EQ(Cli(base + args, err).status, 2) << args;
    EXPECT_FALSE(test::ReadFileBytes(err).empty()) << args;
    EXPECT_FALSE(exists("out.pst")) << args;
  }
  EXPECT_EQ(Cli("chains " + Quote(square()) + " --tolerance 0").status, 2);
  EXPECT_EQ(Cli("chains " + Quote(square()) + " -o " + Quote(dir.file("x.txt"))).status, 2);
  EXPECT_EQ(Cli(base + "--wire-diameter=0.3 --home=-5,2.5").status, 0) << "the = forms";
}

TEST_F(Drawings, OptionsThatCannotBeHonouredAreRefusedWithTheReason) {
  const std::string out = Quote(dir.file("out.pst"));
  const struct {
    const char* args;
    const char* reason;
  } cases[] = {
      {"profile {} --entry none", "--entry none is available only with --comp off"},
      {"profile {} --comp off --edge-allowance 0.1", "--edge-allowance has no effect with --comp off"},
      {"profile {} --comp off --side die", "--side has no effect with --comp off"},
      {"profile {} --entry line --entry-radius 2 --line 1", "--entry-radius has no effect with --entry line"},
      {"profile {} --entry-radius -1", "take a length of 0 or more"},
      {"profile {} --comp off --pass 0.1", "--pass has no effect with --comp off"},
      {"profile {} --comp off --tab 2", "--tab has no effect with --comp off"},
      {"profile {} --edge-allowance 0.1 --pass 0.1 --pass 0", "--edge-allowance has no effect with --pass"},
      {"profile {} --pass .3 --pass .2 --pass .1 --pass .05 --pass .04 --pass .03 --pass .02 --pass .01 --pass 0",
       "at most 8 times"},
      {"fouraxis {} --xy-layer 0 --uv-layer 1 --no-cnc --comp off", "--no-cnc offsets both contours"},
      {"fouraxis {} --xy-layer 0 --uv-layer 1 --skip-line --whole", "--skip-line joins straight entries"},
      {"fouraxis {} --xy-layer 0 --uv-layer 1 --layers 0", "--by-layer and --layers have no effect"},
  };
  for (const auto& c : cases) {
    std::string args = c.args;
    args.replace(args.find("{}"), 2, Quote(square()) + " -o " + out);
    const std::string err = dir.file("err.txt");
    EXPECT_EQ(Cli(args, err).status, 2) << args;
    EXPECT_NE(test::ReadFileBytes(err).find(c.reason), std::string::npos) << args << ": " << test::ReadFileBytes(err);
    EXPECT_FALSE(exists("out.pst")) << args;
  }
  EXPECT_EQ(Cli("profile " + Quote(square()) + " -o " + out + " --comp off --entry none").status, 0);
}

// A job of two operations (a profile, then a destruct appended) listed,
// turned round and written back as the arrange window would.
TEST_F(Drawings, ArrangeListsReordersAndWritesBackTheOperations) {
  const std::string job = dir.file("job.pst"), turned = dir.file("turned.pst");
  ASSERT_EQ(Cli("profile " + Quote(square()) + " -o " + Quote(job)).status, 0);
  ASSERT_EQ(Cli("destruct " + Quote(square()) + " -o " + Quote(job) + " --append").status, 0);
  const CliRun list = Cli("arrange " + Quote(job));
  ASSERT_EQ(list.status, 0);
  EXPECT_NE(list.out.find("1 WI-1 offset 1"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("2 RO-2 offset 1"), std::string::npos) << list.out;

  ASSERT_EQ(Cli("arrange " + Quote(job) + " -o " + Quote(turned) + " --order 2,1 --program 42").status, 0);
  std::vector<std::pair<int, double>> headers;  // code, kind
  for (const ToolpathRecord& r : ReadToolpathRecords(test::ReadFileBytes(turned)).records)
    if (r.code == rec::Header || r.code == rec::HeaderSameOffset) {
      headers.push_back({r.code, FieldValue(r.data, 7)});  // a destruct writes kind 8
      EXPECT_EQ(FieldValue(r.data, 1), 42);
    }
  ASSERT_EQ(headers.size(), 2u);
  EXPECT_EQ(headers[0], std::make_pair(rec::Header, 8.0));
  EXPECT_EQ(headers[1], std::make_pair(rec::HeaderSameOffset, 4.0)) << "same offset number as the one before";

  EXPECT_EQ(Cli("arrange " + Quote(job) + " -o " + Quote(turned) + " --order 3").status, 2);
  EXPECT_EQ(Cli("arrange " + Quote(job) + " --order 1").status, 2) << "a change needs -o";
  test::WriteFileBytes(dir.file("junk.pst"), "not a toolpath\r\n");
  EXPECT_EQ(Cli("arrange " + Quote(dir.file("junk.pst"))).status, 1);
}

// A job laid out twice along X: every operation at both places, and the
// backplot reads the layout.
TEST_F(Drawings, LayoutRepeatsTheJobAndTheBackplotReadsIt) {
  const std::string job = dir.file("job.pst"), plate = dir.file("plate.pst");
  ASSERT_EQ(Cli("profile " + Quote(square()) + " -o " + Quote(job)).status, 0);
  const CliRun run = Cli("layout " + Quote(job) + " -o " + Quote(plate) + " --repeat 2,1 --step 50,0");
  ASSERT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("2 copies laid out"), std::string::npos) << run.out;
  int rapidsIn = 0, rapidsOut = 0, copies = 0;
  for (const ToolpathRecord& r : ReadToolpathRecords(test::ReadFileBytes(job)).records) rapidsIn += r.code == rec::Rapid;
  for (const ToolpathRecord& r : ReadToolpathRecords(test::ReadFileBytes(plate)).records) {
    rapidsOut += r.code == rec::Rapid;
    copies += r.code == 61;
  }
  EXPECT_EQ(rapidsOut, 2 * rapidsIn);
  EXPECT_EQ(copies, 1);
  EXPECT_EQ(Cli("backplot " + Quote(plate)).status, 0);
  EXPECT_EQ(Cli("layout " + Quote(job) + " -o " + Quote(job)).status, 2) << "the same file";
  EXPECT_EQ(Cli("layout " + Quote(job) + " -o " + Quote(plate) + " --repeat 0,1").status, 2);
  EXPECT_EQ(Cli("layout " + Quote(job) + " -o " + Quote(plate) + " --step 5").status, 2);
}

// Each --pass is an operation of its own with the values it names and the
// operation's for the rest; reverse walks the contour the other way.
TEST_F(Drawings, EachPassIsWrittenAsAnOperation) {
  const std::string path = dir.file("job.pst");
  ASSERT_EQ(Cli("profile " + Quote(square()) + " -o " + Quote(path) +
                " --feed 3 --offset-number 4 --pass 0.1:e=21 --pass 0.02:d=9:f=7:reverse --pass 0")
                .status,
            0);
  const ToolpathReadResult r = ReadToolpathRecords(test::ReadFileBytes(path));
  ASSERT_FALSE(r.error);
  std::vector<OperationHeader> headers;
  std::vector<double> windings;  // the sign of the area each contour encloses
  bool inside = false;
  Point3 at;
  for (const ToolpathRecord& rec : r.records) {
    if (rec.code == 10 || rec.code == 14) headers.push_back(ReadHeader(rec)), windings.push_back(0);
    if (rec.code == 13) inside = rec.data == "Start_C";
    if (const auto m = ReadMove(rec)) {
      if (inside) windings.back() += at.x * m->to.y - m->to.x * at.y;
      at = m->to;
    }
  }
  ASSERT_EQ(headers.size(), 3u);
  const struct {
    double allowance, d, e, feed;
  } want[] = {{0.1, 4, 21, 3}, {0.02, 9, 0, 7}, {0, 6, 0, 3}};
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(headers[k].edgeAllowance, want[k].allowance) << k;
    EXPECT_EQ(headers[k].offsetNumber, want[k].d) << k;
    EXPECT_EQ(headers[k].generatorRegister, want[k].e) << k;
    EXPECT_EQ(headers[k].feed, want[k].feed) << k;
  }
  EXPECT_LT(windings[0] * windings[1], 0) << "the second pass runs the other way";
  EXPECT_GT(windings[0] * windings[2], 0);
}

// A tab: the passes stop short of it, the rough with a stop, and it is cut
// last after a stop; a contour with no line long enough for it is named.
TEST_F(Drawings, ATabIsCutLastAfterAStop) {
  const std::string path = dir.file("job.pst");
  ASSERT_EQ(Cli("profile " + Quote(square()) + " -o " + Quote(path) + " --pass 0.1 --pass 0:reverse --tab 2@5,-1").status,
            0);
  const ToolpathReadResult r = ReadToolpathRecords(test::ReadFileBytes(path));
  ASSERT_FALSE(r.error);
  std::vector<std::vector<int>> ops;  // the codes of each operation
  for (const ToolpathRecord& rec : r.records) {
    if (rec.code == 10 || rec.code == 14) ops.emplace_back();
    if (!ops.empty()) ops.back().push_back(rec.code);
  }
  ASSERT_EQ(ops.size(), 3u);
  const auto stops = [](const std::vector<int>& codes) { return std::count(codes.begin(), codes.end(), 18); };
  EXPECT_EQ(stops(ops[0]), 1);
  EXPECT_EQ(stops(ops[1]), 0);
  EXPECT_EQ(stops(ops[2]), 1);
  const std::string err = dir.file("err.txt");
  EXPECT_EQ(Cli("profile " + Quote(square()) + " -o " + Quote(path) + " --tab 12@5,0", err).status, 1);
  EXPECT_NE(test::ReadFileBytes(err).find("Chain 1 left out: no straight element long enough for the tab"),
            std::string::npos)
      << test::ReadFileBytes(err);
}

// With the control offsetting, each pass's offset number names a register
// that must hold wire radius plus that pass's allowance: passes asking one
// register for two values are refused before anything is cut, and so is a
// run appended to a file whose operations hold the register at another
// value. In the other modes the register holds no offset and may be shared.
TEST_F(Drawings, PassesAskingOneRegisterForTwoValuesAreRefusedBeforeCutting) {
  const std::string path = dir.file("job.pst"), err = dir.file("err.txt");
  const std::string job = "profile " + Quote(square()) + " -o " + Quote(path) + " ";
  const struct {
    std::string args;
    int status;
    const char* says;
  } cases[] = {
      {"--comp-mode control --pass 0.1:d=2 --pass 0.02:d=2", 2,
       "Offset number 2 names one register of the control, asked to hold .225 and .145: give each --pass its own d="},
      {"--comp-mode control --pass 0.1:d=2 --pass 0.1:d=2:reverse", 0, ""},
      {"--comp-mode control --offset-number 2 --pass 0.1 --pass 0.02:d=2", 2, "asked to hold .225 and .145"},
      {"--comp-mode wear --pass 0.1:d=2 --pass 0.02:d=2", 0, ""},
      {"--comp-mode computer --pass 0.1:d=2 --pass 0.02:d=2", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    std::filesystem::remove(path);
    EXPECT_EQ(Cli(job + c.args, err).status, c.status);
    EXPECT_NE(test::ReadFileBytes(err).find(c.says), std::string::npos) << test::ReadFileBytes(err);
    EXPECT_EQ(exists("job.pst"), c.status == 0);
  }
  ASSERT_EQ(Cli(job + "--comp-mode control --offset-number 3 --edge-allowance .05", err).status, 0);
  const std::string before = test::ReadFileBytes(path);
  EXPECT_EQ(Cli(job + "--append --comp-mode control --offset-number 3", err).status, 2);
  EXPECT_NE(test::ReadFileBytes(err).find("Offset number 3 names one register of the control, asked to hold .175 and .125"),
            std::string::npos)
      << test::ReadFileBytes(err);
  EXPECT_EQ(test::ReadFileBytes(path), before);
  EXPECT_EQ(Cli(job + "--append --comp-mode control --offset-number 3 --edge-allowance .05", err).status, 0);
  EXPECT_EQ(Cli(job + "--append --comp-mode control --offset-number 4", err).status, 0);
}

// The same rule for the other commands: an option the run would not use is
// refused with the reason, before anything is read or written.
TEST_F(Drawings, OtherCommandsRefuseOptionsTheyWouldIgnore) {
  const std::string path = dir.file("job.pst");
  ASSERT_EQ(Cli("profile " + Quote(square()) + " -o " + Quote(path)).status, 0);
  const std::string job = Quote(path), nc = Quote(dir.file("job.nc"));
  const struct {
    std::string args;
    const char* reason;
  } cases[] = {
      {"backplot " + job + " --size 200x100", "--size is the size of the --png picture"},
      {"backplot " + job + " --window 0,0,1,1", "--window is the part the --png picture shows"},
      {"backplot " + job + " --centre-lines", "--centre-lines is how the --png picture draws"},
      {"backplot " + job + " --png " + Quote(dir.file("w.png")) + " --window 0,0,0,5", "--window takes X0,Y0,X1,Y1"},
      {"backplot " + job + " --png " + Quote(dir.file("w.png")) + " --window 0,0,5", "--window takes X0,Y0,X1,Y1"},
      {"post " + job + " -o " + nc + " --list-dialects", "--list-dialects posts nothing"},
      {"import-report part.igs --text", "--text applies to DXF files only"},
      {"import-report part.iges --splines=points", "--splines=points applies to DXF files only"},
      {"import-report part.dxf --no-transform", "--no-transform applies to IGES files only"},
  };
  for (const auto& c : cases) {
    const std::string err = dir.file("err.txt");
    EXPECT_EQ(Cli(c.args, err).status, 2) << c.args;
    EXPECT_NE(test::ReadFileBytes(err).find(c.reason), std::string::npos) << c.args << ": " << test::ReadFileBytes(err);
  }
  EXPECT_FALSE(exists("job.nc"));
  EXPECT_FALSE(exists("w.png"));
  // A corner of the square, the wire drawn as its centre line.
  EXPECT_EQ(Cli("backplot " + job + " --png " + Quote(dir.file("w.png")) + " --window -1,-1,1,1 --centre-lines").status, 0);
  EXPECT_TRUE(exists("w.png"));
}

}  // namespace
}  // namespace zk
