// Auto layout: a toolpath repeated on a grid or turned round the origin, pass
// by pass, with its markers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "toolpath/auto_layout.h"
#include "toolpath/record_reader.h"

namespace zk {
namespace {

std::string Rec(int code, const std::string& data) { return std::to_string(code) + "\r\n" + data + "\r\n"; }

const char* const kHeader = "0 7 0 1 1 0 4 0 2 0 0 0 0 0 0 0 0 2";

// One operation as the writer leaves it, from the rapid to (10, 0): a feed
// before it (which a layout cannot start from), a line, a half circle about
// (20, 5), markers and records a layout does not carry.
std::string Operation(int headerCode, const std::string& header = kHeader) {
  return Rec(15, "") + Rec(5, ".25 0 0 0 1") + Rec(11, "41 .25 0 0 3 0") + Rec(headerCode, header) +
         Rec(1, "0 1 1 0 2") + Rec(0, "41 10 0 0 0") + Rec(13, "Start_C") + Rec(1, "0 20 0 0 2") +
         Rec(3, "0 0 20 10 20 5 0 2") + Rec(91, "90") + Rec(17, "TaperPoint") + Rec(21, "1 1 2") + Rec(4, "Comp.Off") +
         Rec(99, "LastFeed") + Rec(13, "End_C") + Rec(12, std::string(header) + " 5.165#");
}

std::vector<ToolpathRecord> Laid(const std::string& input, const LayoutGrid& g) {
  const LayoutResult r = LayOutToolpath(input, g);
  EXPECT_FALSE(r.problem);
  const ToolpathReadResult read = ReadToolpathRecords(r.text);
  EXPECT_FALSE(read.error);
  return read.records;
}

std::vector<int> Codes(const std::vector<ToolpathRecord>& rs) {
  std::vector<int> v;
  for (const ToolpathRecord& r : rs) v.push_back(r.code);
  return v;
}

// Where each copy starts: the rapids, in order.
std::vector<std::pair<double, double>> Rapids(const std::vector<ToolpathRecord>& rs) {
  std::vector<std::pair<double, double>> v;
  for (const ToolpathRecord& r : rs)
    if (r.code == 0) v.push_back({std::round(FieldValue(r.data, 2) * 1e6) / 1e6, std::round(FieldValue(r.data, 3) * 1e6) / 1e6});
  return v;
}

TEST(AutoLayout, OneCopyIsThePassWithItsGridRecordAndNoMarkers) {
  const std::vector<ToolpathRecord> rs = Laid(Operation(10), {});
  // The feed before the rapid, the index, the taper point and the Z change
  // are not carried; the contour markers take the layout's spelling.
  EXPECT_EQ(Codes(rs), (std::vector<int>{15, 5, 11, 10, 62, 0, 13, 1, 3, 4, 99, 13, 12}));
  EXPECT_EQ(rs[4].data, "1 1");
  EXPECT_EQ(rs[6].data, "Start.C");
  EXPECT_EQ(rs[11].data, "End.C");
  EXPECT_EQ(rs.back().data, std::string(kHeader) + " 5.165#");
}

TEST(AutoLayout, GridsAreWalkedBackAndForth) {
  const struct {
    const char* what;
    LayoutGrid grid;
    std::vector<std::pair<double, double>> starts;
  } cases[] = {
      {"2 x 2, rows first", {100, 50, 5, 7, 2, 2, 0, true}, {{15, 7}, {115, 7}, {115, 57}, {15, 57}}},
      {"2 x 2, columns first", {100, 50, 5, 7, 2, 2, 0, false}, {{15, 7}, {15, 57}, {115, 57}, {115, 7}}},
      {"one row steps Y too", {100, 5, 0, 0, 3, 1, 0, true}, {{10, 0}, {110, 5}, {210, 10}}},
  };
  for (const auto& c : cases) {
    const std::vector<ToolpathRecord> rs = Laid(Operation(10), c.grid);
    EXPECT_EQ(Rapids(rs), c.starts) << c.what;
    // Every copy after the first is framed by 61 and 60; 61 counts on and
    // says where the copy starts and how far that is from the last point.
    int starts = 0, ends = 0;
    for (size_t i = 0; i < rs.size(); ++i) {
      if (rs[i].code == 61) {
        ++starts;
        EXPECT_EQ(FieldValue(rs[i].data, 1), starts) << c.what;
        EXPECT_EQ(rs[i + 1].code, 0) << c.what;
        EXPECT_DOUBLE_EQ(FieldValue(rs[i].data, 2), FieldValue(rs[i + 1].data, 2)) << c.what;
      }
      if (rs[i].code == 60) ++ends;
    }
    EXPECT_EQ(starts, static_cast<int>(c.starts.size()) - 1) << c.what;
    EXPECT_EQ(ends, starts) << c.what;
  }
}

// Four turns of 90 degrees: the first copy is already turned once, the last
// is back where it was; an arc keeps its radius about its turned centre.
TEST(AutoLayout, ARotationalLayoutTurnsEachCopyOneStepFurther) {
  LayoutGrid g;
  g.ny = 4;
  g.angle = 90;
  const std::vector<ToolpathRecord> rs = Laid(Operation(10), g);
  EXPECT_EQ(Rapids(rs), (std::vector<std::pair<double, double>>{{0, 10}, {-10, 0}, {0, -10}, {10, 0}}));
  for (const ToolpathRecord& r : rs) {
    if (r.code != 3) continue;
    const double ex = FieldValue(r.data, 3), ey = FieldValue(r.data, 4), cx = FieldValue(r.data, 5),
                 cy = FieldValue(r.data, 6);
    EXPECT_NEAR(std::hypot(ex - cx, ey - cy), 5, 1e-9);
    EXPECT_NEAR(std::hypot(cx, cy), std::hypot(20, 5), 1e-9) << "turned about the origin";
  }
}

// A further operation with the same settings under a 14 header joins the
// pass; a 10 header, or other settings, starts another pass, laid out at the
// same positions.
TEST(AutoLayout, OperationsWithTheSameSettingsAreOnePass) {
  LayoutGrid g;
  g.nx = 2;
  g.dx = 100;
  const std::string otherFeed = "0 7 0 1 1 0 4 0 3 0 0 0 0 0 0 0 0 3";
  const struct {
    std::string input;
    int passes;
  } cases[] = {{Operation(10) + Operation(14), 1}, {Operation(10) + Operation(10), 2},
               {Operation(10) + Operation(14, otherFeed), 2}};
  for (const auto& c : cases) {
    const LayoutResult r = LayOutToolpath(c.input, g);
    ASSERT_FALSE(r.problem);
    EXPECT_EQ(r.passes, c.passes);
    EXPECT_EQ(r.copies, 2 * c.passes);
    const std::vector<ToolpathRecord> rs = ReadToolpathRecords(r.text).records;
    int grids = 0;
    for (const ToolpathRecord& x : rs) grids += x.code == 62;
    EXPECT_EQ(grids, c.passes);
    // Each pass is laid out at both places before the next starts.
    std::vector<std::pair<double, double>> want;
    for (int p = 0; p < c.passes; ++p)
      for (int k = 0; k < 2; ++k)
        for (int op = 0; op < (c.passes == 1 ? 2 : 1); ++op) want.push_back({10.0 + 100 * k, 0});
    EXPECT_EQ(Rapids(rs), want);
  }
}

TEST(AutoLayout, LongEmptyOrStoppedRunsWriteNothing) {
  std::string file = Operation(10);
  for (auto lines = std::count(file.begin(), file.end(), '\n'); lines + 2 <= kMostLayoutLines; lines += 2)
    file += Rec(1, "0 1 1 0 2");
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), kMostLayoutLines);
  EXPECT_FALSE(LayOutToolpath(file, {}).problem);
  EXPECT_EQ(LayOutToolpath(file + Rec(1, "0 1 1 0 2"), {}).problem, LayoutProblem::TooLong);
  EXPECT_EQ(LayOutToolpath("", {}).problem, LayoutProblem::Empty);
  EXPECT_EQ(LayOutToolpath("text\r\n", {}).problem, LayoutProblem::Damaged);
  EXPECT_EQ(LayOutToolpath(Rec(0, "SECTION") + Rec(10, "12.5") + Rec(0, "EOF"), {}).problem, LayoutProblem::Damaged)
      << "a DXF file reads as code and value lines";
  LayoutGrid g;
  g.nx = 3;
  int asked = 0;
  const LayoutResult stopped = LayOutToolpath(Operation(10), g, [&asked] { return ++asked < 2; });
  EXPECT_EQ(stopped.problem, LayoutProblem::Stopped);
  EXPECT_TRUE(stopped.text.empty());
}

}  // namespace
}  // namespace zk
