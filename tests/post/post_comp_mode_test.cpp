// Who offsets the wire, told by the tool record and kept by the post: the
// program alone writes no G41/G42; the control gets the drawn contour, G41/G42
// with its register and the register's value at the start; the wear mode is
// what every older file means.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include "../cli/cli_run.h"
#include "base/message_table.h"
#include "machining/register_check.h"
#include "post_fixture.h"
#include "test_env.h"

namespace zk {
namespace {

using namespace post_test;

constexpr double kPi = 3.14159265358979323846;

// --- Distances of the check's own: a point to a posted move ------------------------------

double ToSegment(Point2 p, Point2 a, Point2 b) {
  const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  const double t = len2 == 0 ? 0 : std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// The sweep from `from` to `to` about the centre in the arc's sense, (0, 2 pi];
// ends that meet are a full circle.
double Sweep(const NcMove& m) {
  const double a1 = std::atan2(m.from.y - m.centre.y, m.from.x - m.centre.x);
  const double a2 = std::atan2(m.to.y - m.centre.y, m.to.x - m.centre.x);
  double s = m.kind == NcMove::Kind::ArcCcw ? a2 - a1 : a1 - a2;
  while (s <= 1e-12) s += 2 * kPi;
  return s;
}

bool IsArc(const NcMove& m) { return m.kind == NcMove::Kind::ArcCw || m.kind == NcMove::Kind::ArcCcw; }

Point2 PointAlong(const NcMove& m, double t) {
  if (!IsArc(m)) return {m.from.x + t * (m.to.x - m.from.x), m.from.y + t * (m.to.y - m.from.y)};
  const double r = std::hypot(m.from.x - m.centre.x, m.from.y - m.centre.y);
  const double a = std::atan2(m.from.y - m.centre.y, m.from.x - m.centre.x) +
                   (m.kind == NcMove::Kind::ArcCcw ? 1 : -1) * t * Sweep(m);
  return {m.centre.x + r * std::cos(a), m.centre.y + r * std::sin(a)};
}

double ToMove(Point2 p, const NcMove& m) {
  if (!IsArc(m)) return ToSegment(p, m.from, m.to);
  const double r = std::hypot(m.from.x - m.centre.x, m.from.y - m.centre.y);
  // Within the sweep the nearest point is on the circle; otherwise an end.
  NcMove toP = m;
  toP.to = {m.centre.x + (p.x - m.centre.x), m.centre.y + (p.y - m.centre.y)};
  const bool within = std::hypot(p.x - m.centre.x, p.y - m.centre.y) > 0 && Sweep(toP) <= Sweep(m);
  if (within) return std::fabs(std::hypot(p.x - m.centre.x, p.y - m.centre.y) - r);
  return std::min(std::hypot(p.x - m.from.x, p.y - m.from.y), std::hypot(p.x - m.to.x, p.y - m.to.y));
}

double ToPath(Point2 p, const std::vector<NcMove>& path) {
  double best = 1e300;
  for (const NcMove& m : path) best = std::min(best, ToMove(p, m));
  return best;
}

// --- The posted program cut into its operations' contours ---------------------------------

struct Posted {
  std::string program;
  NcProgramRead read;
  std::vector<std::vector<NcMove>> contours;  // the moves between each contour's markers
  std::map<std::string, double> listed;       // "D01" -> value, from the program's start
};

Posted PostAndReplay(const std::string& toolpath, const PostDialect& d) {
  Posted p;
  const PostResult r = PostToolpath(toolpath, d);
  EXPECT_FALSE(r.error) << (r.error ? r.error->line : 0);
  p.program = r.program;
  const NcReadResult replay = ReadNcProgram(p.program, NcReadOptionsFor(d));
  EXPECT_FALSE(replay.error) << p.program;
  p.read = replay.program;
  int line = 0, start = -1;
  size_t at = 0;
  while (at < p.program.size()) {
    const size_t end = std::min(p.program.find('\n', at), p.program.size());
    const std::string l = p.program.substr(at, end - at);
    ++line;
    if (l.find("(CONTOUR START)") != std::string::npos) start = line;
    if (l.find("(CONTOUR END)") != std::string::npos && start > 0) {
      std::vector<NcMove> c;
      for (const NcMove& m : p.read.moves)
        if (m.line > start && m.line < line) c.push_back(m);
      p.contours.push_back(c);
      start = -1;
    }
    const size_t eq = l.find(" = ");
    if (l.size() > 2 && l[0] == '(' && eq != std::string::npos)
      p.listed[l.substr(1, eq - 1)] = std::strtod(l.c_str() + eq + 3, nullptr);
    at = end + 1;
  }
  return p;
}

std::string Profile(const test::TempDir& dir, const std::string& drawing, const std::string& mode,
                    const std::string& options) {
  const std::string out = dir.file(std::filesystem::path(drawing).filename().string() + "-" + mode + ".pst");
  const std::string err = dir.file("err.txt");
  const cli_test::CliRun r = cli_test::Cli("profile " + cli_test::Quote(drawing[0] == '/' ? drawing : std::string(ZK_SOURCE_DIR) + "/" + drawing) +
                                           " -o " + cli_test::Quote(out) + " --comp-mode " + mode + " " + options, err);
  EXPECT_EQ(r.status, 0) << drawing << " " << mode << "\n" << test::ReadFileBytes(err);
  return test::ReadFileBytes(out);
}

// The records with the tool record's mode and value taken off: what the
// modes must leave alone.
std::vector<ToolpathRecord> WithoutMode(const std::string& text) {
  std::vector<ToolpathRecord> rs = ReadToolpathRecords(text).records;
  for (ToolpathRecord& r : rs) {
    r.line = 0;
    if (r.code != rec::Tool) continue;
    const std::vector<std::string_view> f = SplitFields(r.data);
    std::string six;
    for (size_t i = 0; i < f.size() && i < 6; ++i) six += (i ? " " : "") + std::string(f[i]);
    r.data = six;
  }
  return rs;
}

// Each mode of the generator's files, posted in every dialect and replayed
// by the post's reader: the program's own path without G41/G42; the drawn
// contour that the listed register values offset into that same path; and
// the wear mode exactly as before.
// Two arcs meeting in sharp corners: cut as a die from a corner no entry is
// clear, and the start moves to the middle of an arc.
constexpr const char* kLens =
    "WINDOW##  0, 0, 0, 0, 0, 0, 2, 0 , 0 , 0 ,-1 , 5.165, 10\r\nELEMENTS 2 ,0,0\r\nFONTS,Arial, 10, 3\r\n"
    "LAYER    1111111111, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9,0,1,2,3,4,5,6,7,8,9\r\n"
    "ARC      0,  -6,  0,  10,  36.869897645844,  143.130102354156, 1, 14, 0, 1,  0\r\n"
    "ARC      0,  6,  0,  10,  216.869897645844,  323.130102354156, 1, 14, 0, 1,  0\r\n";

TEST(CompensationMode, EachModeRetracesItsPathAndTheControlsOffsetOfTheContourIsTheProgramsPath) {
  test::TempDir dir;
  const std::string lens = dir.file("lens.geo");
  {
    std::ofstream f(lens, std::ios::binary);
    f << kLens;
  }
  const std::pair<std::string, const char*> jobs[] = {
      // An outline from outside and a hole from inside, arcs and lines, rolled corners.
      {"data/examples/punch.geo", "--by-layer --edge-allowance .05 --offset-number 3"},
      // Sharp corners, a right-hand cut, line leads, started in the middle of a line.
      {"data/examples/rounded-rectangle.geo", "--comp right --corner sharp --entry-radius 0 --line 2 --start middle"},
      {"data/examples/die-outline.geo", "--side die --wire-diameter .3 --home 5,-5"},
      // A die chained from a corner: the plan moves its start to the middle of
      // a side, where the drawn contour must start too.
      {"tests/scripts/cases/square.geo", "--side die --edge-allowance .1"},
      {lens, "--side die --entry-radius 2 --exit-radius 2"},
  };
  for (const auto& [drawing, options] : jobs) {
    SCOPED_TRACE(drawing);
    const std::string wear = Profile(dir, drawing, "wear", options);
    const std::string computer = Profile(dir, drawing, "computer", options);
    const std::string control = Profile(dir, drawing, "control", options);
    // The wear file is the file every earlier version wrote: no mode field.
    for (const ToolpathRecord& r : ReadToolpathRecords(wear).records)
      if (r.code == rec::Tool) {
        EXPECT_EQ(SplitFields(r.data).size(), 6u) << r.data;
      }
    // The program's own path is the same in both modes that offset.
    const std::vector<ToolpathRecord> a = WithoutMode(wear), b = WithoutMode(computer);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].data, b[i].data) << "record " << i;

    for (const PostDialect& d : ShippedDialects()) {
      SCOPED_TRACE("dialect " + d.name);
      ExpectSamePath(wear, d);
      ExpectSamePath(computer, d);
      ExpectSamePath(control, d);
      const Posted w = PostAndReplay(wear, d), own = PostAndReplay(computer, d), ctl = PostAndReplay(control, d);
      EXPECT_TRUE(std::any_of(w.read.moves.begin(), w.read.moves.end(), [](const NcMove& m) { return m.comp != 40; }));
      EXPECT_TRUE(w.listed.empty());
      for (const NcMove& m : own.read.moves) EXPECT_EQ(m.comp, 40) << "NC line " << m.line;
      EXPECT_TRUE(own.listed.empty());
      if (!d.contourMarkers) continue;  // the contours cannot be told apart from the leads

      ASSERT_EQ(ctl.contours.size(), own.contours.size());
      ASSERT_FALSE(ctl.listed.empty()) << ctl.program;
      for (size_t k = 0; k < ctl.contours.size(); ++k) {
        SCOPED_TRACE("contour " + std::to_string(k + 1));
        // The move that turns compensation off (the lead-out, or the last
        // move without one) is the control's to shape; the rest is compared.
        // The wear program marks it among the program's own moves.
        std::vector<NcMove> drawn, path;
        for (const NcMove& m : ctl.contours[k])
          if (m.comp != 40) drawn.push_back(m);
        ASSERT_EQ(w.contours[k].size(), own.contours[k].size());
        for (size_t i = 0; i < own.contours[k].size(); ++i)
          if (w.contours[k][i].comp != 40) path.push_back(own.contours[k][i]);
        ASSERT_FALSE(drawn.empty());
        ASSERT_FALSE(path.empty());
        // The control offsets the contour by the register G41/G42 name.
        const NcMove& first = drawn.front();
        ASSERT_NE(first.comp, 40);
        char name[16];
        std::snprintf(name, sizeof name, "%s%0*lld", d.controlRegisterWord.c_str(), d.compRegisterDigits, first.compRegister);
        ASSERT_TRUE(ctl.listed.count(name)) << name << "\n" << ctl.program;
        const double offset = ctl.listed.at(name);
        for (const NcMove& m : drawn) EXPECT_EQ(m.compRegister, first.compRegister) << "NC line " << m.line;
        // Every point of the program's path lies the offset from the drawn
        // contour, and no point of the contour comes nearer to the path.
        constexpr int kSamples = 24;
        for (const NcMove& m : path)
          for (int s = 0; s <= kSamples; ++s) {
            const Point2 p = PointAlong(m, static_cast<double>(s) / kSamples);
            EXPECT_NEAR(ToPath(p, drawn), offset, kPostedPositionTolerance) << "path NC line " << m.line << " at " << s;
          }
        for (const NcMove& m : drawn)
          for (int s = 0; s <= kSamples; ++s) {
            const Point2 p = PointAlong(m, static_cast<double>(s) / kSamples);
            EXPECT_GE(ToPath(p, path), offset - kPostedPositionTolerance) << "contour NC line " << m.line << " at " << s;
          }
        // Both begin at the same place, the offset apart.
        EXPECT_NEAR(std::hypot(first.from.x - path.front().from.x, first.from.y - path.front().from.y), offset,
                    kPostedPositionTolerance);
      }
    }
  }
}

// The tool record alone decides, per operation; a register asked for two
// values by operations the control offsets stops the post at the second.
TEST(CompensationMode, TheToolRecordSaysWhoOffsetsAndTheRegisterListNamesEachValueOnce) {
  const PostDialect iso = Shipped("iso");
  const auto op = [](const std::string& tool, const std::string& header) {
    auto r = Operation({{0, "41 10 0 0 0"}, {1, "0 20 0 0 2"}, {4, "Comp.Off"}, {1, "0 20 5 0 2"}, {0, "0 0 0 0 0"}}, header);
    r[2].second = tool;
    return r;
  };
  const std::string h3 = "7 -1 0 3 1 0 4 5 2 0 10 0 0 0 0 0 0 2", h4 = "7 -1 0 4 1 0 4 5 2 0 10 0 0 0 0 0 0 2";
  const auto join = [](std::vector<std::vector<std::pair<int, std::string>>> ops) {
    std::vector<std::pair<int, std::string>> all;
    for (auto& o : ops) all.insert(all.end(), o.begin(), o.end());
    return Toolpath(all);
  };
  struct Case {
    const char* name;
    std::string toolpath;
    std::vector<std::string> present, absent;
  };
  const Case cases[] = {
      {"an older tool record: wear", join({op("41 .25 0 0 3 0", h3)}), {"G41 D03"}, {" = "}},
      {"wear said outright", join({op("41 .25 0 0 3 0 0 .125", h3)}), {"G41 D03"}, {" = "}},
      {"the program alone", join({op("41 .25 0 0 3 0 1 .125", h3)}), {"G00 X10.\r\n"}, {"G41", "G42", "G40", " = "}},
      {"the control", join({op("41 .25 0 0 3 0 2 .175", h3)}), {"G90\r\n(D03 = 0.175)\r\n", "G41 D03", "G40"}, {}},
      {"two registers, each listed once in order",
       join({op("41 .25 0 0 3 0 2 .175", h4), op("41 .25 0 0 3 0 2 .125", h3), op("41 .25 0 0 3 0 2 .175", h4)}),
       {"(D03 = 0.125)\r\n(D04 = 0.175)\r\n"}, {}},
      {"modes mixed per operation", join({op("41 .25 0 0 3 0 1 .175", h4), op("41 .25 0 0 3 0 2 .125", h3)}),
       {"(D03 = 0.125)", "G00 G41 D03"}, {"D04"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PostResult r = PostToolpath(c.toolpath, iso);
    ASSERT_FALSE(r.error);
    for (const std::string& s : c.present) EXPECT_NE(r.program.find(s), std::string::npos) << s << "\n" << r.program;
    for (const std::string& s : c.absent) EXPECT_EQ(r.program.find(s), std::string::npos) << s << "\n" << r.program;
    ExpectSamePath(c.toolpath, iso);
  }
  const std::string conflict = join({op("41 .25 0 0 3 0 2 .175", h3), op("41 .25 0 0 3 0 2 .125", h3)});
  const PostResult r = PostToolpath(conflict, iso);
  ASSERT_TRUE(r.error);
  EXPECT_EQ(r.error->problem, PostError::Problem::RegisterConflict);
  EXPECT_EQ(r.error->line, 25);  // the second operation's tool record
  EXPECT_TRUE(r.program.empty());
  EXPECT_NE(PostErrorText(MessageTable(), *r.error).find("two values"), std::string::npos);
  // The dialogs and the command line check a run before it is cut by the
  // same rule: what the post refuses they find, what it lists they let be.
  for (const Case& c : cases) EXPECT_FALSE(FindRegisterClash(FileRegisterUses(c.toolpath))) << c.name;
  const std::optional<RegisterClash> clash = FindRegisterClash(FileRegisterUses(conflict));
  ASSERT_TRUE(clash);
  EXPECT_EQ(clash->offsetNumber, 3);
  EXPECT_EQ(clash->first, .175);
  EXPECT_EQ(clash->second, .125);
}

// Where the control wants G41/G42 and which register it offsets by come from
// the dialect; the wire goes the same way.
TEST(CompensationMode, TheDialectPlacesTheCompensationWordsAndNamesTheControlsRegister) {
  PostDialect d = Shipped("iso");
  d.compOwnBlock = true;
  d.controlRegisterWord = "H";
  auto body = Operation({{0, "42 10 0 0 0"}, {3, "0 0 12 2 10 2 0 2"}, {4, "Comp.Off"}, {1, "0 20 2 0 2"}, {0, "0 0 0 0 0"}});
  body[2].second = "42 .25 0 0 3 0 2 .125";
  const std::string text = Toolpath(body);
  const PostResult r = PostToolpath(text, d);
  ASSERT_FALSE(r.error);
  for (const char* s : {"(H03 = 0.125)", "N40 G42 H03\r\nN50 G00 X10. Y0.", "G40\r\nN", "G01 X20."})
    EXPECT_NE(r.program.find(s), std::string::npos) << s << "\n" << r.program;
  EXPECT_EQ(r.program.find("G00 G42"), std::string::npos);
  ExpectSamePath(text, d);
  const NcReadResult replay = ReadNcProgram(r.program, NcReadOptionsFor(d));
  ASSERT_FALSE(replay.error);
  ASSERT_GE(replay.program.moves.size(), 2u);
  EXPECT_EQ(replay.program.moves[1].comp, 42);
  EXPECT_EQ(replay.program.moves[1].compRegister, 3);
  EXPECT_EQ(replay.program.moves.back().comp, 40);

  // A control that threads after the approach gets G41/G42 on the first cut.
  d.compOwnBlock = false;
  d.compOnCut = true;
  const PostResult onCut = PostToolpath(text, d);
  ASSERT_FALSE(onCut.error);
  for (const char* s : {"N40 G00 X10.\r\nN50 M60\r\nN60 G03 G42 H03 X12. Y2.", "G01 G40 X20."})
    EXPECT_NE(onCut.program.find(s), std::string::npos) << s << "\n" << onCut.program;
  ExpectSamePath(text, d);
  // The dialect names the placement as one of its three words.
  std::string ini = test::ReadFileBytes(ShippedFolder() + "/iso.ini");
  ini.replace(ini.find("CompPlacement=move"), 18, "CompPlacement=first");
  const DialectRead bad = ReadDialect(ini, "iso");
  ASSERT_TRUE(bad.error);
  EXPECT_EQ(bad.error->key, "CompPlacement");
  ini.replace(ini.find("CompPlacement=first"), 19, "CompPlacement=Cut");
  ASSERT_TRUE(ReadDialect(ini, "iso").dialect);
  EXPECT_TRUE(ReadDialect(ini, "iso").dialect->compOnCut);
}

// The command line takes the mode by name and refuses it where it has no effect.
TEST(CompensationMode, TheCommandLineRefusesAModeItCannotHonour) {
  test::TempDir dir;
  const std::string drawing = cli_test::Quote(std::string(ZK_SOURCE_DIR) + "/data/examples/punch.geo");
  const std::string out = cli_test::Quote(dir.file("x.pst"));
  const std::pair<const char*, const char*> cases[] = {
      {"--comp-mode both", "--comp-mode takes wear|computer|control, not 'both'"},
      {"--comp off --entry none --comp-mode control", "--comp-mode has no effect with --comp off"},
  };
  for (const auto& [options, why] : cases) {
    const std::string errFile = dir.file("err.txt");
    const cli_test::CliRun r = cli_test::Cli("profile " + drawing + " -o " + out + " " + options, errFile);
    EXPECT_EQ(r.status, 2) << options;
    const std::string err = test::ReadFileBytes(errFile);
    EXPECT_NE(err.find(why), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("x.pst")));
  }
}

}  // namespace
}  // namespace zk
