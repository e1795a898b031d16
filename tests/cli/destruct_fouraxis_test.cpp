// zelkora-cli destruct and fouraxis on drawings written for the test: the
// toolpath files they write, read back and checked against the drawn contours.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "../machining/region_checks.h"
#include "cli_run.h"
#include "test_env.h"
#include "toolpath/record_reader.h"

namespace zk {
namespace {

using cli_test::Cli;
using cli_test::CliRun;
using cli_test::Quote;
using namespace region_test;

// Writes small drawings into a temporary folder, runs the CLI's destruct and fouraxis commands on
// them, and reads the toolpath records back to check them against the contours that were drawn.
// Every drawing file is kHeader followed by LINE and ARC element lines made by Rect and Circle.
// RectChain and CircleChain build the same shapes as path lists, which the region checks measure
// the cut moves against. The CliDrawings fixture gives each test its own folder and one stderr
// file, and errors() reads that file to explain a failed assertion.
const std::string kHeader =
    "WINDOW##  0, 0, 0, 0, 0, 0, 2, 0 , 0 , 0 ,-1 , 5.165, 10\n"
    "ELEMENTS 18 ,0,0\n"
    "FONTS,Arial, 10, 3\n"
    "LAYER    1111111111, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9,A,B,C,D,E,F,G,H,I,J\n";

// Emits the four sides of an axis-aligned rectangle as LINE elements, walking x0,y0 to x1,y0 to
// x1,y1 to x0,y1 and back; xs and ys hold five corners so side i runs from corner i to corner i+1
// and the loop closes with no special case.
std::string Rect(double x0, double y0, double x1, double y1, double z = 0, int layer = 0) {
  const double xs[] = {x0, x1, x1, x0, x0}, ys[] = {y0, y0, y1, y1, y0};
  std::string out;
  for (int i = 0; i < 4; ++i) {
    char line[200];
    // %g prints whole numbers with no decimal point, so 40 is written as 40, and the 200-byte
    // buffer bounds each line.
    std::snprintf(line, sizeof line, "LINE     %g, %g, %g, %g, %g, %g, 7, %d, 1,  0\n", xs[i], ys[i], z, xs[i + 1],
                  ys[i + 1], z, layer);
    out += line;
  }
  return out;
}
// One ARC element swept from 0 to 360 degrees, a full circle at height z on the given layer.
std::string Circle(double cx, double cy, double r, double z = 0, int layer = 0) {
  char line[200];
  std::snprintf(line, sizeof line, "ARC      %g,  %g,  %g,  %g,  0,  360, 1, 14, %d, 1,  0\n", cx, cy, z, r, layer);
  return line;
}

// The same rectangle as Rect, with the same corners in the same order, as joined lines for the
// region checks rather than for the file.
PathList RectChain(double x0, double y0, double x1, double y1) {
  return MakePathList({MakeLine({x0, y0, 0}, {x1, y0, 0}), MakeLine({x1, y0, 0}, {x1, y1, 0}),
                       MakeLine({x1, y1, 0}, {x0, y1, 0}), MakeLine({x0, y1, 0}, {x0, y0, 0})});
}
// A full circle as a single 360-degree arc, matching what Circle writes.
PathList CircleChain(double cx, double cy, double r) { return MakePathList({MakeArc({cx, cy}, 0, r, 0, 360)}); }

// write returns the full path of the drawing it wrote, while records takes a bare file name inside
// the same folder.
struct CliDrawings : ::testing::Test {
  test::TempDir dir;
  std::string err = dir.file("err.txt");
  std::string write(const std::string& name, const std::string& elements) {
    test::WriteFileBytes(dir.file(name), kHeader + elements);
    return dir.file(name);
  }
  std::vector<ToolpathRecord> records(const std::string& name) {
    return ReadToolpathRecords(test::ReadFileBytes(dir.file(name))).records;
  }
  std::string errors() { return test::ReadFileBytes(err); }
};

TEST_F(CliDrawings, DestructClearsAroundTheIslandsInsideTheLargestContour) {
  // Outer rectangle, two islands inside it, and a contour outside it that is no island.
  const std::string geo = write("part.geo", Rect(0, 0, 40, 30) + Circle(12, 15, 5) + Rect(26, 6, 34, 12) +
                                                Rect(60, 0, 70, 10));
  const std::string out = dir.file("part.pst");
  for (const char* corner : {"roll", "sharp"}) {
    SCOPED_TRACE(corner);
    const CliRun r = Cli("destruct " + Quote(geo) + " -o " + Quote(out) + " --wire-diameter .5 --stepover 60" +
                             " --angle 30 --edge-allowance .1 --corner " + corner,
                         err);
    ASSERT_EQ(r.status, 0) << errors();
    // The rectangle at 60..70 lies outside the 40 by 30 outer contour, so only the circle and the
    // small inner rectangle count as islands.
    EXPECT_NE(r.out.find("2 islands"), std::string::npos) << r.out;
    const std::vector<Piece> ms = Moves(records("part.pst"));
    // A floor on the move count keeps a near-empty path from passing the point checks below.
    ASSERT_GT(ms.size(), 50u);
    // The region is built from the three contours that should be machined, leaving out the far
    // rectangle.
    const Region region({RectChain(0, 0, 40, 30), CircleChain(12, 15, 5), RectChain(26, 6, 34, 12)}, 0.35);
    EXPECT_EQ(FeedPointsOutside(ms, region), 0);
    // Sampling the outer rectangle's bounding box from 0,0 to 40,30 must find no point left uncut.
    EXPECT_EQ(UncutPoints(ms, region, {0, 0}, {40, 30}, 0.53, 0.6 * 0.3, 0.3), 0);
  }
}

TEST_F(CliDrawings, DestructNamesItsFailures) {
  const std::string geo = write("sq.geo", Rect(0, 0, 10, 10));
  const std::string out = dir.file("never.pst");
  struct Case {
    std::string args;
    int status;
    const char* says;
  };
  // Status 2 for the malformed corner and the negative stepover, 1 for a zero wire and for
  // --chains 2 on a drawing holding one contour.
  const Case cases[] = {
      {"--wire-diameter 0", 1, "Step Size cannot be Zero!"},
      {"--chains 2", 1, "--chains names chain 2"},
      {"--corner round", 2, "--corner takes roll|sharp"},
      {"--stepover -5", 2, "--stepover cannot be negative"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const CliRun r = Cli("destruct " + Quote(geo) + " -o " + Quote(out) + " " + c.args, err);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(errors().find(c.says), std::string::npos) << errors();
    // Every case fails, so the output file must never appear.
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

TEST_F(CliDrawings, FourAxisPairsTheTwoLayersContoursAndHonoursTheTravel) {
  // Radius 10 at z 0 on layer 0 and radius 6 at z 30 on layer 1, the two contours the command
  // pairs into a taper.
  const std::string geo = write("taper.geo", Circle(0, 0, 10, 0, 0) + Circle(0, 0, 6, 30, 1));
  const std::string out = dir.file("taper.pst");
  const CliRun r = Cli("fouraxis " + Quote(geo) + " -o " + Quote(out) +
                           " --xy-layer 0 --uv-layer 1 --extra-z 4 --extra-w 6 --chordal-deviation .005",
                       err);
  ASSERT_EQ(r.status, 0) << errors();
  EXPECT_NE(r.out.find("synchronised"), std::string::npos) << r.out;
  int moves = 0;
  for (const ToolpathRecord& rec : records("taper.pst")) {
    // Only codes 6 to 8 are counted as moves; as read here, fields 2 to 4 are the lower point and
    // 5 to 7 the upper.
    if (rec.code < 6 || rec.code > 8) continue;
    ++moves;
    const Point3 lo{FieldValue(rec.data, 2), FieldValue(rec.data, 3), FieldValue(rec.data, 4)};
    const Point3 up{FieldValue(rec.data, 5), FieldValue(rec.data, 6), FieldValue(rec.data, 7)};
    // --extra-z 4 moves the lower point from the drawing's 0 down to -4, and --extra-w 6 moves the
    // upper from 30 up to 36.
    EXPECT_EQ(lo.z, -4);
    EXPECT_EQ(up.z, 36);
    if (rec.code == 7 && std::hypot(lo.x - up.x, lo.y - up.y) < 1e-9) continue;  // the upright return
    // Interpolates along the wire between its two points: at z 0, t is (0 + 4) / 40 = 0.1, and at
    // z 30 it is 34 / 40 = 0.85, where the wire must cross the drawn radii 10 and 6.
    const auto at = [&](double z) {
      const double t = (z - lo.z) / (up.z - lo.z);
      return Point2{lo.x + (up.x - lo.x) * t, lo.y + (up.y - lo.y) * t};
    };
    EXPECT_NEAR(std::hypot(at(0).x, at(0).y), 10, 1e-9);
    EXPECT_NEAR(std::hypot(at(30).x, at(30).y), 6, 1e-9);
  }
  EXPECT_GT(moves, 100);

  // --v-limit 0 leaves no travel for the taper, so the cut is refused with status 1 and no file.
  const CliRun limited = Cli("fouraxis " + Quote(geo) + " -o " + Quote(dir.file("no.pst")) +
                                 " --xy-layer 0 --uv-layer 1 --v-limit 0",
                             err);
  EXPECT_EQ(limited.status, 1);
  EXPECT_NE(errors().find("V Axis Limit"), std::string::npos) << errors();
  EXPECT_FALSE(std::filesystem::exists(dir.file("no.pst")));
  // Without --uv-layer the call is rejected as usage (2); naming layer 5, which holds no contour,
  // fails with 1.
  EXPECT_EQ(Cli("fouraxis " + Quote(geo) + " -o " + Quote(out) + " --xy-layer 0", err).status, 2);
  EXPECT_EQ(Cli("fouraxis " + Quote(geo) + " -o " + Quote(out) + " --xy-layer 0 --uv-layer 5", err).status, 1);
}

// Who offsets the wire in destruct and four-axis cuts. Destruct offsets its
// passes itself (the control cannot offset a path that is no contour), so
// only wear and computer are offered; a four-axis mode must agree with
// --no-cnc. What is written names the mode in the tool record, and the post
// honours it: no G41/G42 for computer, the register's value listed for control.
TEST_F(CliDrawings, CompensationModesOfDestructAndFourAxis) {
  const std::string pocket = write("pocket.geo", Rect(0, 0, 40, 30) + Circle(12, 15, 5));
  const std::string taper = write("taper.geo", Circle(0, 0, 10, 0, 0) + Circle(0, 0, 6, 30, 1));
  const std::string out = dir.file("job.pst"), nc = dir.file("job.nc");
  const std::string fourAxis = "fouraxis " + Quote(taper) + " -o " + Quote(out) + " --xy-layer 0 --uv-layer 1 ";
  const std::string destruct = "destruct " + Quote(pocket) + " -o " + Quote(out) + " ";
  // Default runs of both commands write mode 0 and still post G41/G42; computer writes 1 and no
  // G41/G42; only the control's four-axis cut writes 2 and lists D01 = 0.125.
  const struct {
    std::string command;
    int status;
    const char* says;  // on stderr when refused
    double mode;       // the tool records' field 7
    bool compWords;    // the posted program turns G41/G42 on
    const char* listed;  // the register listed at the program's start
  } cases[] = {
      {destruct + "--comp-mode control", 2, "the control cannot offset a destruct", 0, false, ""},
      {destruct + "--comp-mode computer", 0, "", 1, false, ""},
      {destruct, 0, "", 0, true, ""},
      {fourAxis + "--comp-mode computer", 2, "--comp-mode computer has this program offset both contours: give --no-cnc", 0,
       false, ""},
      {fourAxis + "--comp-mode control --no-cnc", 2, "--no-cnc has no place with it", 0, false, ""},
      {fourAxis + "--comp-mode control --comp off", 2, "--comp-mode has no effect with --comp off", 0, false, ""},
      {fourAxis + "--comp-mode computer --no-cnc", 0, "", 1, false, ""},
      {fourAxis + "--comp-mode control", 0, "", 2, true, "(D01 = 0.125)"},
      {fourAxis, 0, "", 0, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    // Removing the output first lets the existence check after a refusal show that this case wrote
    // nothing.
    std::filesystem::remove(out);
    ASSERT_EQ(Cli(c.command, err).status, c.status) << errors();
    if (c.status != 0) {
      EXPECT_NE(errors().find(c.says), std::string::npos) << errors();
      EXPECT_FALSE(std::filesystem::exists(out));
      continue;
    }
    int tools = 0;
    for (const ToolpathRecord& r : records("job.pst"))
      if (r.code == 11) {
        ++tools;
        EXPECT_EQ(FieldValue(r.data, 7), c.mode) << r.data;
        // Field 8 is checked only where a mode other than 0 is written.
        if (c.mode != 0) {
          EXPECT_DOUBLE_EQ(FieldValue(r.data, 8), .125) << r.data;
        }
      }
    EXPECT_GT(tools, 0);
    // Each accepted toolpath is posted in the default dialect, so the G-words are checked in the
    // program itself.
    ASSERT_EQ(Cli("post " + Quote(out) + " -o " + Quote(nc), err).status, 0) << errors();
    const std::string program = test::ReadFileBytes(nc);
    EXPECT_EQ(program.find("G41") != std::string::npos || program.find("G42") != std::string::npos, c.compWords)
        << program.substr(0, 600);
    // An empty listed string means no register line is searched for.
    if (*c.listed) {
      EXPECT_NE(program.find(c.listed), std::string::npos) << program.substr(0, 600);
    }
  }
  // Appended to a file whose cut holds register 1 at another value, the
  // control's four-axis cut is refused before it is made.
  ASSERT_EQ(Cli(fourAxis + "--comp-mode control --wire-diameter .35", err).status, 0) << errors();
  const std::string before = test::ReadFileBytes(out);
  EXPECT_EQ(Cli(fourAxis + "--append --comp-mode control", err).status, 2);
  EXPECT_NE(errors().find("Offset number 1 names one register of the control, asked to hold .175 and .125"),
            std::string::npos)
      << errors();
  // A byte-for-byte match shows the refused append left the file as it was.
  EXPECT_EQ(test::ReadFileBytes(out), before);
}

}  // namespace
}  // namespace zk
