// A day's job driven as a user drives it, through the script language:
// what a new drawing does to the toolpath file, the material table of the
// wire setup, a box that is no number, and a pocket cleared around round
// islands without the wire ever crossing one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "../machining/region_checks.h"
#include "base/ini_file.h"
#include "base/message_table.h"
#include "corpus.h"
#include "exchange/backplot.h"
#include "post/post_dialect.h"
#include "post/toolpath_post.h"
#include "script_session.h"
#include "toolpath/record_reader.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

std::string Cases() { return test::ScriptCasesFolder(); }

// The square chained and profiled into `job`, accepted.
std::string ProfileSquareInto(const std::string& job) {
  return "open " + Cases() +
         "/square.geo\nmenu btnChain\nclick 3 0.2\nmenu btnChain\nmenu tbButton 10\n"
         "menu imgTool\nfield Text1(3) 0.25\nvalues\n"
         "choose-file " + job + "\nmenu tbButton 1\nvalues 7\n"
         "option optComp(2)\nfield txtData(8) 1\nfield txtData(2) 1\n"
         "answer yes\nanswer no\nvalues\n";
}

int Operations(const std::string& path) {
  int n = 0;
  for (const ToolpathRecord& r : ReadToolpathRecords(test::ReadFileBytes(path)).records)
    n += r.code == rec::Header || r.code == rec::HeaderSameOffset;
  return n;
}

bool Asked(const RecordingHost& host, const std::string& text) {
  return std::any_of(host.messages.begin(), host.messages.end(),
                     [&](const RecordingHost::Message& m) { return m.text == text; });
}

// File > New starts a new job: the next operation asks for the toolpath file
// again, and an existing one is overwritten only when the user says so.
TEST(MachiningJob, ANewDrawingAsksForTheToolpathFileBeforeWritingIt) {
  struct Case {
    const char* destroy;  // the answer to "Destroy existing File"
    int operations;
  };
  for (const Case c : {Case{"no", 2}, Case{"yes", 1}}) {
    SCOPED_TRACE(c.destroy);
    test::ScriptSession s;
    const std::string job = s.home.file("job.pst");
    ScriptOutcome o = s.run(ProfileSquareInto(job));
    ASSERT_TRUE(o.ok()) << s.transcriptText();
    ASSERT_EQ(Operations(job), 1);
    const size_t choices = s.host.fileRequests.size();

    o = s.run("answer no\nanswer ok\nnew\nopen " + Cases() +
              "/square.geo\nmenu btnChain\nclick 3 0.2\nmenu btnChain\n"
              "choose-file " + job + "\nanswer " + c.destroy + "\nmenu tbButton 1\n" +
              // Appending shows the file in the arrange tool first.
              (std::string(c.destroy) == "no" ? "values\n" : "") + "values 8\n"
              "answer yes\nanswer no\nvalues\n");
    ASSERT_TRUE(o.ok()) << s.transcriptText();
    EXPECT_EQ(s.host.fileRequests.size(), choices + 1) << "the toolpath file is chosen again";
    EXPECT_TRUE(Asked(s.host, "Destroy existing File"));
    EXPECT_EQ(Operations(job), c.operations) << s.transcriptText();
  }
}

// "No" to "Destroy existing File" opens the arrange tool on the file before
// anything is appended; what is done there decides the next header, and
// the operation dialog comes back either way.
TEST(MachiningJob, AppendingShowsTheFileInTheArrangeToolFirst) {
  struct Case {
    const char* inArrange;  // script lines given to the arrange tool
    int operations;         // in the file after the next accepted profile
    bool freshHeader;       // the file starts anew: its last header is a 10
  };
  for (const Case c : {Case{"cancel\n", 2, false}, Case{"values\n", 2, false},
                       Case{"button cmdDelete\nvalues\n", 1, true}}) {
    SCOPED_TRACE(c.inArrange);
    test::ScriptSession s;
    const std::string job = s.home.file("job.pst");
    ScriptOutcome o = s.run(ProfileSquareInto(job));
    ASSERT_TRUE(o.ok()) << s.transcriptText();
    const std::string before = test::ReadFileBytes(job);

    o = s.run("answer no\nanswer ok\nnew\nopen " + Cases() +
              "/square.geo\nmenu btnChain\nclick 3 0.2\nmenu btnChain\n"
              "choose-file " + job + "\nanswer no\nmenu tbButton 1\n");
    ASSERT_TRUE(o.ok()) << s.transcriptText();
    DialogModel& arrange = s.controller->dialog();
    ASSERT_TRUE(arrange.open);
    ASSERT_EQ(arrange.form, "frmScroll");
    ASSERT_NE(arrange.choice("lstOperations"), nullptr);
    EXPECT_EQ(arrange.choice("lstOperations")->items.size(), 1u);

    o = s.run(c.inArrange);
    ASSERT_TRUE(o.ok()) << s.transcriptText();
    EXPECT_TRUE(s.controller->dialog().open) << "the operation dialog is back";
    EXPECT_NE(s.controller->dialog().form, "frmScroll");
    if (std::string(c.inArrange) == "cancel\n") {
      EXPECT_EQ(test::ReadFileBytes(job), before) << "Cancel writes nothing";
    }

    o = s.run("values 8\nanswer yes\nanswer no\nvalues\n");
    ASSERT_TRUE(o.ok()) << s.transcriptText();
    EXPECT_EQ(Operations(job), c.operations) << s.transcriptText();
    const std::vector<ToolpathRecord> records = ReadToolpathRecords(test::ReadFileBytes(job)).records;
    ASSERT_FALSE(records.empty());
    int lastHeader = 0;
    for (const ToolpathRecord& r : records)
      if (r.code == rec::Header || r.code == rec::HeaderSameOffset) lastHeader = r.code;
    if (c.freshHeader) EXPECT_EQ(lastHeader, rec::Header);
    else EXPECT_EQ(lastHeader, rec::HeaderSameOffset) << "appended with the offset number found in the file";
  }
}

// A fresh installation offers real wires; what is typed for a material is
// kept for it, and every material shown stays listed after OK.
TEST(MachiningJob, TheMaterialTableKeepsWhatIsTypedAndListed) {
  test::ScriptSession s;
  ScriptOutcome o = s.run("menu tbButton 10\nmenu imgTool\n");
  ASSERT_TRUE(o.ok()) << s.transcriptText();
  DialogModel* d = &s.controller->dialog();
  ASSERT_EQ(d->form, "frmTool");
  ASSERT_NE(d->choice("cboMaterial"), nullptr);
  EXPECT_EQ(d->choice("cboMaterial")->items, (std::vector<std::string>{"Brass", "Coated Brass"}));
  EXPECT_EQ(d->field("Text1(3)")->text, ".25") << "entry 1 of brass: the wire most jobs run with";
  EXPECT_EQ(d->field("Text1(1)")->text, "3");

  o = s.run("item cboMaterial Molybdenum\nbutton cmdAdd\nfield Text1(1) 2.5\nfield Text1(3) .01\n"
            "item cboMaterial Brass\n");
  ASSERT_TRUE(o.ok()) << s.transcriptText();
  d = &s.controller->dialog();
  EXPECT_EQ(d->field("Text1(1)")->text, "3") << "brass shows its own values";
  o = s.run("item cboMaterial Molybdenum\n");
  ASSERT_TRUE(o.ok()) << s.transcriptText();
  d = &s.controller->dialog();
  EXPECT_EQ(d->field("Text1(1)")->text, "2.5") << "the values typed for the new material";
  EXPECT_EQ(d->field("Text1(3)")->text, ".01");

  o = s.run("values\nmenu imgTool\n");
  ASSERT_TRUE(o.ok()) << s.transcriptText();
  d = &s.controller->dialog();
  EXPECT_EQ(d->choice("cboMaterial")->items, (std::vector<std::string>{"Brass", "Coated Brass", "Molybdenum"}));
  const IniFile ini(s.app->location.settingsFile);
  EXPECT_EQ(ini.read("WireMaterial-Molybdenum", "1Feed"), "2.5");
  EXPECT_EQ(ini.read("WireMaterial-Molybdenum", "1Diameter"), ".01");
}

// A file of an older installation holds values for "Steel" without listing
// it: they stay on the list beside the others, and in the file after OK.
TEST(MachiningJob, SteelKeepsItsStoredValuesBesideTheDefaultTable) {
  test::ScriptSession s;
  IniFile ini(s.app->location.settingsFile);
  for (const auto& [key, value] : {std::pair{"1Tool", "1"}, {"1Feed", "1.2"}, {"1Spindle", "5"}, {"1Diameter", ".3"}})
    ini.write("WireMaterial-Steel", key, value);
  ScriptOutcome o = s.run("menu tbButton 10\nmenu imgTool\n");
  ASSERT_TRUE(o.ok()) << s.transcriptText();
  EXPECT_EQ(s.controller->dialog().choice("cboMaterial")->items,
            (std::vector<std::string>{"Steel", "Brass", "Coated Brass"}));
  EXPECT_EQ(s.controller->dialog().field("Text1(1)")->text, "1.2");
  o = s.run("item cboMaterial Brass\nvalues\nmenu imgTool\n");
  ASSERT_TRUE(o.ok()) << s.transcriptText();
  EXPECT_EQ(s.controller->dialog().choice("cboMaterial")->items,
            (std::vector<std::string>{"Steel", "Brass", "Coated Brass"}));
  EXPECT_EQ(IniFile(s.app->location.settingsFile).read("WireMaterial-Steel", "1Feed"), "1.2");
}

// A box of the profile dialog that holds no number is named in the message
// and gets the typing when the dialog shows again.
TEST(MachiningJob, ABoxThatIsNoNumberIsNamedAndTakesTheFocus) {
  test::ScriptSession s;
  const std::string job = s.home.file("job.pst");
  ScriptOutcome o = s.run("open " + Cases() +
                          "/square.geo\nmenu btnChain\nclick 3 0.2\nmenu btnChain\nmenu tbButton 10\n"
                          "choose-file " + job + "\nmenu tbButton 1\nvalues 7\n"
                          "field txtData(2) 1..5\nvalues\n");
  ASSERT_TRUE(o.ok()) << s.transcriptText();
  ASSERT_FALSE(s.host.messages.empty());
  EXPECT_EQ(s.host.messages.back().text, "Text box structure incorrect! [Exit Radius]");
  EXPECT_TRUE(s.controller->dialog().open);
  EXPECT_EQ(s.controller->dialog().focus, "txtData(2)");
  EXPECT_FALSE(fs::exists(job));
}

// The pocket of the report: 40 x 30 with round islands at (12, 15) r 5 and
// (30, 15) r 4, grouped and chained in one go, a wire of .25.
std::string PocketJob(const std::string& job) {
  return "open " + Cases() +
         "/pocket_islands.geo\nmenu barToggle 6\n"
         "menu mnuMChainAllElements\npress -5 -5\nmove 20 15\nrelease 45 35\nmenu mnuMWindowToFileChain\n"
         "menu tbButton 10\nmenu imgTool\nfield Text1(3) 0.25\nvalues\n"
         "choose-file " + job + "\n";
}

// Every move the wire makes between threading and the end of its cut stays
// in the pocket, clear of both islands: the wire cannot be lifted over one.
TEST(MachiningJob, DestructNeverMovesTheWireThroughAnIsland) {
  using namespace region_test;
  const PathList outer = MakePathList({MakeLine({0, 0, 0}, {40, 0, 0}), MakeLine({40, 0, 0}, {40, 30, 0}),
                                       MakeLine({40, 30, 0}, {0, 30, 0}), MakeLine({0, 30, 0}, {0, 0, 0})});
  const Region region({outer, MakePathList({MakeArc({12, 15}, 0, 5, 0, 360)}),
                       MakePathList({MakeArc({30, 15}, 0, 4, 0, 360)})},
                      0.125);
  for (const char* corner : {"optCorner(0)", "optCorner(1)"}) {
    SCOPED_TRACE(corner);
    test::ScriptSession s;
    const std::string job = s.home.file("pocket.pst");
    const ScriptOutcome o =
        s.run(PocketJob(job) + "menu tbButton 2\nvalues 3\noption " + corner + "\nanswer yes\nanswer no\nvalues\n");
    ASSERT_TRUE(o.ok()) << s.transcriptText();
    ASSERT_TRUE(fs::exists(job)) << s.transcriptText();
    const std::vector<ToolpathRecord> records = ReadToolpathRecords(test::ReadFileBytes(job)).records;
    EXPECT_EQ(Operations(job), 1) << "one connected pocket: one threading";
    // The move after the header threads the wire at the start; the last
    // goes home. Everything between is the cut.
    Point3 at;
    bool approach = false;
    int cutMoves = 0, rapidsInCut = 0;
    for (const ToolpathRecord& r : records) {
      if (r.code == rec::Header || r.code == rec::HeaderSameOffset) approach = true;
      const std::optional<MoveRecord> m = ReadMove(r);
      if (!m) continue;
      const Piece p{*m, at};
      at = m->to;
      if (approach) {
        approach = false;
        continue;
      }
      if (m->code == 0 && std::hypot(m->to.x, m->to.y) < 1e-9) continue;  // home
      ++cutMoves;
      rapidsInCut += m->code == 0 && Dist(p.from.xy(), m->to.xy()) > 1e-9;
      for (Point2 q : Samples(p, 0.05))
        ASSERT_GE(region.depth(q), -1e-4) << "move at line " << r.line << " leaves the pocket at " << q.x << ", "
                                          << q.y;
    }
    EXPECT_GT(cutMoves, 100);
    EXPECT_EQ(rapidsInCut, 0);
    // What stands on the status line at the end is the run's own news.
    const std::string t = s.transcriptText();
    const size_t output = t.rfind("status Completed Output of [");
    ASSERT_NE(output, std::string::npos) << t;
    EXPECT_EQ(t.find("status Completed Input", output), std::string::npos) << t;
  }
}

// The length of every feed move of a toolpath file, worked out from the
// records alone: an arc whose ends meet is a whole circle.
double FeedLength(const std::vector<ToolpathRecord>& records) {
  double sum = 0;
  Point3 at;
  for (const ToolpathRecord& r : records) {
    const std::optional<MoveRecord> m = ReadMove(r);
    if (!m) continue;
    if (m->code == 1) sum += std::hypot(m->to.x - at.x, m->to.y - at.y);
    if (m->code == 2 || m->code == 3) {
      const Point2 c = m->centre;
      const double radius = std::hypot(m->to.x - c.x, m->to.y - c.y);
      double sweep = std::atan2(m->to.y - c.y, m->to.x - c.x) - std::atan2(at.y - c.y, at.x - c.x);
      if (m->code == 2) sweep = -sweep;
      while (sweep <= 1e-9) sweep += 2 * M_PI;
      sum += sweep * radius;
    }
    at = m->to;
  }
  return sum;
}

// The report's part: a sheet-metal flat imported, grouped and chained in one
// go and profiled with a .25 wire and entry and exit 1. Every hole is drawn
// whole in the accepted path, and the backplot's feed distance is the sum of
// the moves.
TEST(MachiningJob, EveryHoleOfAnImportedPartIsDrawnAndCounted) {
  ZK_SKIP_WITHOUT_CORPUS();
  test::ScriptSession s;
  const std::string dxf = test::CorpusDir() + "/dxf/r12_autopol_sheet_metal_arc_circle_line_ezdxf.dxf";
  const std::string job = s.home.file("part.pst");
  const ScriptOutcome o = s.run("choose-file " + dxf + "\nmenu mnuFImport\nmenu barToggle 6\n"
                                "menu mnuMChainAllElements\npress -5 -5\nmove 90 30\nrelease 180 60\n"
                                "menu mnuMWindowToFileChain\nmenu tbButton 10\nmenu imgTool\nfield Text1(3) 0.25\n"
                                "values\nchoose-file " + job + "\nmenu tbButton 1\nvalues 7\n"
                                "field txtData(8) 1\nfield txtData(2) 1\nanswer yes\nanswer no\nvalues\n");
  ASSERT_TRUE(o.ok()) << s.transcriptText();
  ASSERT_TRUE(fs::exists(job)) << s.transcriptText();
  const std::vector<ToolpathRecord> records = ReadToolpathRecords(test::ReadFileBytes(job)).records;

  int wholeCircles = 0;
  for (const BackplotMove& m : s.app->machining.shownPath)
    if (m.kind == BackplotMoveKind::Arc && std::fabs(std::fabs(m.endAngle - m.startAngle) - 360) < 1e-6) ++wholeCircles;
  EXPECT_GE(wholeCircles, 2) << "the part's holes, drawn whole";

  const MessageTable texts;
  RecordingHost quiet;
  Backplot plot(ReadToolpathRecords(test::ReadFileBytes(job)), job, {}, quiet, texts);
  RunBackplotToEnd(plot, [](const BackplotMove&) {});
  EXPECT_NEAR(plot.totals().feedDistance, FeedLength(records), 1e-6);
}

// The whole job of tests/scripts/cases/whole_job.zks (whose transcript the
// script suite compares) run again, and the files it leaves looked at: the
// first job's file holds the three profiles, the destruct and the 4 Axes
// cut, and posts with the wire threaded only while it cuts; the drawings
// went beside their toolpath files; the second job's file is its own.
TEST(MachiningJob, TheWholeJobWritesItsFiles) {
  test::TempDir out;
  ScriptOptions options;
  options.scriptFolder = Cases();
  options.outFolder = out.path().string();
  test::ScriptSession s(true, options);
  const ScriptOutcome o = s.run(test::ReadFileBytes(Cases() + "/whole_job.zks"));
  ASSERT_TRUE(o.ok()) << s.transcriptText();

  const std::string job = out.file("job.pst");
  std::vector<double> kinds;
  for (const ToolpathRecord& r : ReadToolpathRecords(test::ReadFileBytes(job)).records)
    if (r.code == rec::Header || r.code == rec::HeaderSameOffset) kinds.push_back(ReadHeader(r).kind);
  EXPECT_EQ(kinds, (std::vector<double>{4, 4, 4, 8, 44})) << "three profiles, the pocket once, the 4 Axes cut";

  const DialectRead iso = LoadDialect({std::string(ZK_SOURCE_DIR) + "/data/posts"}, "iso");
  ASSERT_TRUE(iso.dialect);
  const PostResult posted = PostToolpath(test::ReadFileBytes(job), *iso.dialect);
  ASSERT_FALSE(posted.error);
  // Between threading (M60) and cutting (M50) the wire only cuts: a rapid
  // there would drag it through whatever lies on the way.
  std::istringstream program(posted.program);
  std::string block;
  bool threaded = false;
  int threadings = 0;
  while (std::getline(program, block)) {
    if (block.find("M60") != std::string::npos) {
      threaded = true;
      ++threadings;
    }
    if (block.find("M50") != std::string::npos) threaded = false;
    if (threaded) {
      EXPECT_EQ(block.find("G00"), std::string::npos) << block;
    }
  }
  EXPECT_EQ(threadings, 5);

  for (const char* drawing : {"job.Geo", "job2.Geo", "pocket-job.geo"})
    EXPECT_TRUE(fs::exists(out.file(drawing))) << drawing;
  EXPECT_EQ(Operations(out.file("job2.pst")), 1);
}

}  // namespace
}  // namespace zk
