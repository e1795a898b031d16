// The 4 Axes dialog as a user drives it, through the script language: what
// it shows on opening, what a box does when it is left, a chain the program
// cannot offset, and the wire moves the accepted run writes. The guide
// extensions are 0, so every written X, Y lies on the XY contour and every
// U, V on the UV contour.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "base/ini_file.h"
#include "base/number_text.h"
#include "script_session.h"
#include "toolpath/record_reader.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

// The drawing opened and its two contours chained (the XY one first), each
// by a click on the end of its first element, the chain closed by the walk;
// a .25 wire with 100 of U and V travel; 4 Axes opened with the UV level 20.
std::string OpenFourAxes(const std::string& drawing, Point2 xyStart, Point2 uvStart, const std::string& job) {
  const auto at = [](Point2 p) { return std::to_string(p.x) + " " + std::to_string(p.y); };
  return "open " + test::ScriptCasesFolder() + "/" + drawing +
         "\nmenu barToggle 6\n"  // Branch off: the walk goes on at a corner
         "menu btnChain\nclick " + at(xyStart) + "\nmenu btnChain\nmenu btnChain\nclick " + at(uvStart) +
         "\nmenu btnChain\n"
         "menu tbButton 10\nmenu imgTool\nfield Text1(3) 0.25\nfield Text1(4) 100\nfield Text1(5) 100\nvalues\n"
         "choose-file " + job + "\nmenu tbButton 3\nvalues 9\nfield txtUV 20\n";
}
constexpr const char* kAccept = "answer yes\nanswer no\nvalues\n";  // Accept Toolpath, no Undo Chain(s)

struct WireMove {
  int code = 0;
  int comp = 0;
  Point2 xy, uv;
};
// The wire moves of the file's last operation up to its record 8: the pairs.
std::vector<WireMove> LastPairs(const std::string& path) {
  std::vector<WireMove> out;
  bool ended = false;
  for (const ToolpathRecord& r : ReadToolpathRecords(test::ReadFileBytes(path)).records) {
    if (r.code == rec::Header || r.code == rec::HeaderSameOffset) {
      out.clear();
      ended = false;
    }
    if (ended || r.code < 6 || r.code > 8) continue;
    out.push_back({r.code, static_cast<int>(FieldValue(r.data, 1)), {FieldValue(r.data, 2), FieldValue(r.data, 3)},
                   {FieldValue(r.data, 5), FieldValue(r.data, 6)}});
    ended = r.code == 8;
  }
  return out;
}

bool Near(Point2 a, Point2 b) { return std::hypot(a.x - b.x, a.y - b.y) < 1e-6; }

// Where the wire is at the XY point `xy`, the UV point it is paired with
// (none when no move reaches `xy`).
std::optional<Point2> PairedWith(const std::vector<WireMove>& ms, Point2 xy) {
  for (const WireMove& m : ms)
    if (Near(m.xy, xy)) return m.uv;
  return std::nullopt;
}

const DialogOption& Option(test::ScriptSession& s, const char* name) { return *s.controller->dialog().option(name); }

// Every arc is one entry, as drawn: two whole circles are two entries each
// (start and circle), and the smaller circle's chord for .01 divides both
// into 99 points after the start pair. A line and a 240 degree arc against a
// line and a 120 degree arc pair line with line and arc with arc, so the
// wire stands at the ends of both lines at once.
TEST(FourAxisFlow, ChainsPairElementByElementAsDrawn) {
  struct Case {
    const char* name;
    const char* drawing;
    Point2 xyStart, uvStart;
    const char* xyEntries;
    const char* uvEntries;
    size_t pairs;                   // wire moves up to the record 8; 0: not checked
    std::vector<std::pair<Point2, Point2>> paired;  // XY point, UV point
  };
  const Case cases[] = {
      {"two circles", "rings.geo", {10, 0}, {5, 0}, "2", "2", 1 + 99 + 1, {{{10, 0}, {5, 0}}}},
      {"line and arcs", "line_and_arcs.geo", {0.2, 0}, {30.2, 0}, "3", "3", 0,
       {{{0, 0}, {30, 0}}, {{20, 0}, {50, 0}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScriptSession s;
    const std::string job = s.home.file("four.pst");
    ScriptOutcome o = s.run(OpenFourAxes(c.drawing, c.xyStart, c.uvStart, job));
    ASSERT_TRUE(o.ok()) << s.transcriptText();
    const DialogModel& d = s.controller->dialog();
    ASSERT_EQ(d.form, "frmPoints");
    EXPECT_EQ(d.field("lblChain1(0)")->text, c.xyEntries);
    EXPECT_EQ(d.field("lblChain1(1)")->text, c.uvEntries);
    EXPECT_TRUE(Option(s, "chkSync").enabled);
    o = s.run(kAccept);
    ASSERT_TRUE(o.ok()) << s.transcriptText();
    ASSERT_TRUE(fs::exists(job)) << s.transcriptText();
    const std::vector<WireMove> pairs = LastPairs(job);
    if (c.pairs) {
      EXPECT_EQ(pairs.size(), c.pairs);
    }
    for (const auto& [xy, uv] : c.paired) {
      const std::optional<Point2> got = PairedWith(pairs, xy);
      ASSERT_TRUE(got) << "no move at " << xy.x << ", " << xy.y;
      EXPECT_TRUE(Near(*got, uv)) << xy.x << ", " << xy.y << " paired with " << got->x << ", " << got->y;
    }
  }
}

// Opening ticks "Synchronisation" when the counts are equal and "By CNC"
// whatever they were: after a run with both cleared, the next run pairs the
// corners again and leaves the compensation to the machine.
TEST(FourAxisFlow, OpeningTicksSynchronisationAndByCncAgain) {
  test::ScriptSession s;
  const std::string job = s.home.file("four.pst");
  ScriptOutcome o = s.run(OpenFourAxes("rect_and_square.geo", {0.2, 0}, {30.2, 0}, job));
  ASSERT_TRUE(o.ok()) << s.transcriptText();
  EXPECT_TRUE(Option(s, "chkSync").checked);
  EXPECT_TRUE(Option(s, "chkOffset").checked);
  o = s.run(std::string("check chkSync off\ncheck chkOffset off\n") + kAccept);
  ASSERT_TRUE(o.ok()) << s.transcriptText();
  const std::vector<WireMove> cleared = LastPairs(job);
  ASSERT_FALSE(cleared.empty()) << s.transcriptText();
  EXPECT_EQ(cleared.front().comp, 0) << "the program offset the chains itself";

  o = s.run("menu tbButton 3\n");
  ASSERT_TRUE(o.ok()) << s.transcriptText();
  EXPECT_TRUE(Option(s, "chkSync").checked);
  EXPECT_TRUE(Option(s, "chkOffset").checked);
  o = s.run(kAccept);
  ASSERT_TRUE(o.ok()) << s.transcriptText();
  const std::vector<WireMove> pairs = LastPairs(job);
  ASSERT_FALSE(pairs.empty());
  EXPECT_EQ(pairs.front().comp, 41) << "compensation left, by the machine";
  // The 20 x 10 rectangle's corners meet the 10 x 10 square's.
  for (const auto& [xy, uv] : {std::pair<Point2, Point2>{{20, 0}, {40, 0}}, {{20, 10}, {40, 10}}, {{0, 10}, {30, 10}}}) {
    const std::optional<Point2> got = PairedWith(pairs, xy);
    ASSERT_TRUE(got) << "no move at " << xy.x << ", " << xy.y;
    EXPECT_TRUE(Near(*got, uv)) << xy.x << ", " << xy.y << " paired with " << got->x << ", " << got->y;
  }
}

// With "By CNC" the control offsets the wire, so a diameter of 0 in the panel
// stops nothing; cleared, the program would offset by it and refuses.
TEST(FourAxisFlow, ANoughtWireDiameterStopsOnlyTheProgramsOwnOffset) {
  for (const bool byCnc : {true, false}) {
    SCOPED_TRACE(byCnc ? "By CNC" : "offset by the program");
    test::ScriptSession s;
    const std::string job = s.home.file("four.pst");
    std::string script = OpenFourAxes("rect_and_square.geo", {0.2, 0}, {30.2, 0}, job);
    const std::string wire = "field Text1(3) 0.25";
    script.replace(script.find(wire), wire.size(), "field Text1(3) 0");
    ScriptOutcome o = s.run(script + (byCnc ? std::string(kAccept) : "check chkOffset off\nvalues\n"));
    ASSERT_TRUE(o.ok()) << s.transcriptText();
    EXPECT_EQ(fs::exists(job), byCnc) << s.transcriptText();
    EXPECT_EQ(s.transcriptText().find("The wire diameter must be greater than 0") == std::string::npos, byCnc)
        << s.transcriptText();
  }
}

// Without "By CNC" the program offsets both chains by the wire radius; a
// circle of .1 cannot take a wire of .25 inside it. The run says so and the
// dialog stays, as the user left it, for "By CNC".
TEST(FourAxisFlow, AChainTheProgramCannotOffsetIsNamedAndTheDialogStays) {
  test::ScriptSession s;
  const std::string job = s.home.file("four.pst");
  ScriptOutcome o = s.run(OpenFourAxes("rings.geo", {10, 0}, {30.1, 0}, job) + "check chkOffset off\nvalues\n");
  ASSERT_TRUE(o.ok()) << s.transcriptText();
  ASSERT_FALSE(s.host.messages.empty());
  EXPECT_EQ(s.host.messages.back().title, "Machining Error");
  EXPECT_EQ(s.host.messages.back().text.rfind("The wire offset of the UV chain fails", 0), 0u)
      << s.host.messages.back().text;
  EXPECT_TRUE(s.controller->dialog().open);
  EXPECT_EQ(s.controller->dialog().form, "frmPoints");
  EXPECT_EQ(s.controller->dialog().field("txtUV")->text, "20");
  EXPECT_FALSE(fs::exists(job));

  o = s.run(std::string("check chkOffset on\n") + kAccept);
  ASSERT_TRUE(o.ok()) << s.transcriptText();
  EXPECT_TRUE(fs::exists(job)) << s.transcriptText();
}

// A level box left goes to the main window at once and the chains are
// looked at again (the XY chain is no longer at the XY level); the chordal
// deviation left is kept in the settings. The next opening shows both.
TEST(FourAxisFlow, BoxesLeftActAtOnce) {
  test::ScriptSession s;
  const std::string job = s.home.file("four.pst");
  ScriptOutcome o = s.run(OpenFourAxes("rect_and_square.geo", {0.2, 0}, {30.2, 0}, job));
  ASSERT_TRUE(o.ok()) << s.transcriptText();
  EXPECT_EQ(s.app->drawing.levelUV, "20");
  const size_t before = s.host.messages.size();
  o = s.run("field txtChord 0.05\nfield txtXY 3\n");
  ASSERT_TRUE(o.ok()) << s.transcriptText();
  EXPECT_EQ(s.app->drawing.levelXY, "3");
  ASSERT_EQ(s.host.messages.size(), before + 1) << s.transcriptText();
  EXPECT_EQ(s.host.messages.back().text, "The first chain should be at the XY level");
  EXPECT_DOUBLE_EQ(Val(IniFile(s.app->location.settingsFile).read("Options", "ChordalDeviation")), 0.05);

  o = s.run("field txtXY 0\ncancel\nmenu tbButton 3\n");
  ASSERT_TRUE(o.ok()) << s.transcriptText();
  const DialogModel& d = s.controller->dialog();
  EXPECT_EQ(d.field("txtXY")->text, "0");
  EXPECT_EQ(d.field("txtUV")->text, "20");
  EXPECT_DOUBLE_EQ(Val(d.field("txtChord")->text), 0.05);
  EXPECT_FALSE(fs::exists(job));
}

}  // namespace
}  // namespace zk
