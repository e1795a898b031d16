// The machining flow as a user drives it, through the script language: the
// toolpath file and what it holds afterwards, a rejected run, no chains.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "base/ini_file.h"
#include "base/ini_text.h"
#include "base/number_text.h"
#include "base/paths.h"
#include "base/registry_store.h"
#include "script_session.h"
#include "toolpath/record_reader.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

std::string Prelude(const std::string& job) {
  return "open " + test::ScriptCasesFolder() +
         "/square.geo\n"
         "menu btnChain\nclick 3 0.2\nmenu btnChain\nmenu tbButton 10\n"
         "menu imgTool\nfield Text1(0) 3\nfield Text1(1) 2\nfield Text1(3) 0.25\nvalues\n"
         "choose-file " + job + "\nmenu tbButton 1\nvalues 7\n"
         "option optComp(2)\nfield txtData(8) 1\nfield txtData(2) 1\nfield txtData(4) \"DIE 7 rev B\"\n";
}

TEST(MachiningFlow, AcceptedProfileWritesTheToolpathFileAndTheDrawingBesideIt) {
  test::ScriptSession s;
  const std::string job = s.home.file("job.pst");
  const ScriptOutcome o = s.run(Prelude(job) + "answer yes\nanswer no\nvalues\n");
  ASSERT_FALSE(o.error) << o.error->message << "\n" << s.transcriptText();

  ASSERT_TRUE(fs::exists(job)) << s.transcriptText();
  EXPECT_TRUE(fs::exists(s.home.file("job.Geo")));
  const ToolpathReadResult r = ReadToolpathRecords(test::ReadFileBytes(job));
  ASSERT_FALSE(r.error);
  int headers = 0, feeds = 0;
  for (const ToolpathRecord& rec : r.records) {
    if (rec.code == rec::Comment) {
      EXPECT_EQ(rec.data, "DIE 7 rev B");
    }
    if (rec.code == rec::Header) {
      ++headers;
      const OperationHeader h = ReadHeader(rec);
      EXPECT_DOUBLE_EQ(h.programNumber, 7);
      EXPECT_DOUBLE_EQ(h.offsetNumber, 3);
      EXPECT_DOUBLE_EQ(h.kind, 4);
      EXPECT_DOUBLE_EQ(h.feed, 2);
    }
    if (rec.code == rec::Feed) ++feeds;
  }
  EXPECT_EQ(headers, 1);
  EXPECT_GE(feeds, 4);  // the square's four sides at least
  // The file is the one to post, and a running post-processor was told.
  IniFile ini(s.app->location.settingsFile);
  EXPECT_EQ(ini.read("PostProcessor", "ToolFileUsed"), job);
  ASSERT_FALSE(s.host.sent.empty());
  EXPECT_EQ(s.host.sent.back().second, job + "?");
  // The boxes of an accepted run are kept for next time.
  EXPECT_EQ(s.app->registry->get("ToolPathWire", "8Wire"), "1");
}

// The pass table and the tab through the dialog: each pass an operation,
// the tab last after a stop, and no offer to repeat with a new allowance.
// Choosing a wire material in the setup brings its passes into the profile's
// pass table; only looking at the setup leaves the table as the user left it.
TEST(MachiningFlow, AChosenWireMaterialFillsThePassTable) {
  test::ScriptSession s;
  const std::string job = s.home.file("job.pst");
  ScriptOutcome o = s.run("open " + test::ScriptCasesFolder() +
                          "/square.geo\nmenu btnChain\nclick 3 0.2\nmenu btnChain\nmenu tbButton 10\n"
                          "menu imgTool\nitem cboMaterial \"Coated Brass\"\nvalues\n"
                          "choose-file " + job + "\nmenu tbButton 1\nvalues 7\n");
  ASSERT_FALSE(o.error) << o.error->message << "\n" << s.transcriptText();
  const DialogModel* d = &s.controller->dialog();
  ASSERT_NE(d->field("txtPass(0)"), nullptr) << d->form;
  EXPECT_EQ(d->field("txtPass(0)")->text, ".04");
  EXPECT_EQ(d->field("txtPass(1)")->text, ".01");
  EXPECT_TRUE(d->option("chkPassReverse(1)")->checked);
  EXPECT_EQ(d->field("txtPassE(2)")->text, "4");
  EXPECT_EQ(d->field("txtPass(3)")->text, "");
  // Another material chosen, with the dialog kept from before: its passes.
  o = s.run("cancel\nmenu imgTool\nitem cboMaterial Brass\nvalues\nmenu tbButton 1\n");
  ASSERT_FALSE(o.error) << o.error->message << "\n" << s.transcriptText();
  d = &s.controller->dialog();
  ASSERT_NE(d->field("txtPassF(2)"), nullptr) << d->form;
  EXPECT_EQ(d->field("txtPassF(2)")->text, "8");
  // The table as a run kept it, and the setup only looked at: it stays.
  o = s.run("field txtPassF(2) 11\nbutton cmdChangeTool\nvalues\n");
  ASSERT_FALSE(o.error) << o.error->message << "\n" << s.transcriptText();
  d = &s.controller->dialog();
  ASSERT_NE(d->field("txtPassF(2)"), nullptr) << d->form;
  EXPECT_EQ(d->field("txtPassF(2)")->text, "11");
}

TEST(MachiningFlow, RoughSkimsAndATabFromTheDialog) {
  test::ScriptSession s;
  const std::string job = s.home.file("job.pst");
  const ScriptOutcome o = s.run(Prelude(job) +
                                "field txtPass(0) 0.1\nfield txtPass(1) 0.02\ncheck chkPassReverse(1) on\n"
                                "field txtPass(2) 0\nfield txtPassF(2) 5\nfield txtTabLength 2\n"
                                "answer yes\nanswer no\nvalues\n");
  ASSERT_FALSE(o.error) << o.error->message << "\n" << s.transcriptText();
  EXPECT_EQ(s.transcriptText().find("Repeat with a new Edge Allowance"), std::string::npos) << s.transcriptText();
  const ToolpathReadResult r = ReadToolpathRecords(test::ReadFileBytes(job));
  ASSERT_FALSE(r.error);
  std::vector<OperationHeader> headers;
  std::vector<int> stops;  // per operation
  for (const ToolpathRecord& rec : r.records) {
    if (rec.code == rec::Header || rec.code == rec::HeaderSameOffset) {
      headers.push_back(ReadHeader(rec));
      stops.push_back(0);
    }
    if (rec.code == rec::Stop) ++stops.back();
  }
  ASSERT_EQ(headers.size(), 4u) << "rough, two skims, the tab";
  const double allowance[] = {0.1, 0.02, 0, 0}, offset[] = {3, 4, 5, 5}, feed[] = {2, 2, 5, 5};
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_DOUBLE_EQ(headers[k].edgeAllowance, k < 3 ? allowance[k] : 0) << k;
    EXPECT_DOUBLE_EQ(headers[k].offsetNumber, offset[k]) << k;
    EXPECT_DOUBLE_EQ(headers[k].feed, feed[k]) << k;
  }
  EXPECT_EQ(stops, (std::vector<int>{1, 0, 0, 1}));
  // The table is kept for next time.
  EXPECT_EQ(s.app->registry->get("ToolPathWire", "PassWiretxtPass(1)"), "0.02");
}

TEST(MachiningFlow, ARejectedRunWritesNothingAndTheNextOneStillCreatesTheFile) {
  test::ScriptSession s;
  const std::string job = s.home.file("job.pst");
  ScriptOutcome o = s.run(Prelude(job) + "answer no\nvalues\n");
  ASSERT_FALSE(o.error) << o.error->message;
  EXPECT_FALSE(fs::exists(job));
  EXPECT_NE(s.transcriptText().find("Toolpath NOT saved!"), std::string::npos);
  // The file stays chosen: Profile goes straight to its dialog.
  o = s.run("menu tbButton 1\nanswer yes\nanswer no\nvalues\n");
  ASSERT_FALSE(o.error) << o.error->message;
  EXPECT_TRUE(fs::exists(job));
  EXPECT_NE(s.transcriptText().find("message Machining Start: Accept Toolpath"), std::string::npos) << s.transcriptText();
}

// Chained from its corner and cut inside as chained, the square's lead-in arc
// would cross the side before the corner: the acceptance question says so.
TEST(MachiningFlow, AGougingPathIsOfferedWithAWarning) {
  test::ScriptSession s;
  const std::string job = s.home.file("job.pst");
  const ScriptOutcome o =
      s.run(Prelude(job) + "option optComp(1)\noption optStart(1)\noption optSide(2)\nanswer no\nvalues\n");
  ASSERT_FALSE(o.error) << o.error->message;
  ASSERT_FALSE(s.host.messages.empty());
  const RecordingHost::Message& q = s.host.messages.back();
  EXPECT_EQ(q.title, "Machining Error");
  EXPECT_NE(q.text.find("comes closer to the contour"), std::string::npos) << q.text;
  EXPECT_NE(q.text.find("Accept Toolpath"), std::string::npos);
  EXPECT_FALSE(fs::exists(job));
}

// Cut as a die, the square chained from its corner gets its start moved to
// where the lead-in is clear; the question says so, and the choice is kept.
TEST(MachiningFlow, ADieChainedFromACornerStartsWhereItsEntryIsClear) {
  test::ScriptSession s;
  const std::string job = s.home.file("job.pst");
  const ScriptOutcome o = s.run(Prelude(job) + "option optComp(1)\noption optSide(1)\nanswer yes\nanswer no\nvalues\n");
  ASSERT_FALSE(o.error) << o.error->message;
  const std::string said = s.transcriptText();
  EXPECT_NE(said.find("Machining Start: Chain 1 starts at "), std::string::npos) << said;
  EXPECT_NE(said.find(": moved, no clear entry where it was chained"), std::string::npos) << said;
  EXPECT_EQ(said.find("comes closer to the contour"), std::string::npos) << said;
  EXPECT_TRUE(fs::exists(job));
  EXPECT_EQ(s.app->registry->get("ToolPathWire", "SideWire"), "1");
  EXPECT_EQ(s.app->registry->get("ToolPathWire", "StartWire"), "0");
}

// A start picked with Ctrl+Alt half a unit from a corner is the user's:
// it stays, and the lead shrinks to fit beside the corner instead.
TEST(MachiningFlow, AStartPickedWithCtrlAltStaysAndItsLeadShrinks) {
  test::ScriptSession s;
  const std::string job = s.home.file("job.pst");
  std::string script = Prelude(job);
  script.replace(script.find("click 3 0.2"), 11, "click 0.5 0.2 ctrl alt");
  const ScriptOutcome o = s.run(script + "option optComp(1)\noption optSide(1)\nanswer yes\nanswer no\nvalues\n");
  ASSERT_FALSE(o.error) << o.error->message;
  const std::string said = s.transcriptText();
  EXPECT_NE(said.find("Chain 1 starts at .5 0; entry radius "), std::string::npos) << said;
  EXPECT_EQ(said.find("moved"), std::string::npos) << said;
  EXPECT_TRUE(fs::exists(job));
}

TEST(MachiningFlow, ThePathIsDrawnBeforeTheQuestionAndWithdrawnWhenNotAccepted) {
  test::ScriptSession s;
  const std::string job = s.home.file("job.pst");
  size_t shownAtQuestion = 0;
  const auto previous = s.host.echo;
  s.host.echo = [&](const std::string& line) {
    if (previous) previous(line);
    if (line.find("Accept Toolpath") != std::string::npos) shownAtQuestion = s.app->machining.shownPath.size();
  };
  ScriptOutcome o = s.run(Prelude(job) + "answer no\nvalues\n");
  ASSERT_FALSE(o.error) << o.error->message;
  EXPECT_GT(shownAtQuestion, 0u) << "the user sees the path while answering";
  EXPECT_TRUE(s.app->machining.shownPath.empty()) << "withdrawn when not accepted";
  shownAtQuestion = 0;
  o = s.run("menu tbButton 1\nanswer yes\nanswer no\nvalues\n");
  ASSERT_FALSE(o.error) << o.error->message;
  EXPECT_GT(shownAtQuestion, 0u);
  EXPECT_EQ(s.app->machining.shownPath.size(), shownAtQuestion) << "an accepted path stays drawn";
}

TEST(MachiningFlow, RefusedInputKeepsTheDialogOpen) {
  test::ScriptSession s;
  const std::string job = s.home.file("job.pst");
  // No entry radius, no line: the run needs one.
  ScriptOutcome o = s.run(Prelude(job) + "field txtData(8) 0\nfield txtData(2) 0\nvalues\n");
  ASSERT_FALSE(o.error) << o.error->message;
  EXPECT_NE(s.transcriptText().find("Need Entry/Exit value for this Operation"), std::string::npos);
  EXPECT_TRUE(s.controller->dialog().open);
  EXPECT_EQ(s.controller->dialog().form, "frmWire");
  // A box that is no number.
  o = s.run("field txtData(8) abc\nvalues\n");
  ASSERT_FALSE(o.error) << o.error->message;
  EXPECT_NE(s.transcriptText().find("Text box structure incorrect!"), std::string::npos);
  EXPECT_TRUE(s.controller->dialog().open);
  EXPECT_FALSE(fs::exists(job));
}

// The index record tells the machine to index once: ticking the box enables
// its value as a click does, the record goes into the operation it was asked
// for, and a repeat with a new edge allowance does not index again. The value
// is kept for next time.
TEST(MachiningFlow, TheIndexIsWrittenOnceAndItsValueKept) {
  test::ScriptSession s;
  const std::string job = s.home.file("job.pst");
  ScriptOutcome o = s.run(Prelude(job) +
                          "check chkIndex on\nfield txtData(5) 90\nfield txtData(6) 0.1\n"
                          "answer yes\nanswer yes\nvalues\n"  // accept, repeat
                          "field txtData(6) 0.05\nanswer yes\nanswer no\nvalues\n");
  ASSERT_FALSE(o.error) << o.error->message << "\n" << s.transcriptText();
  const ToolpathReadResult r = ReadToolpathRecords(test::ReadFileBytes(job));
  ASSERT_FALSE(r.error);
  int headers = 0, indexes = 0;
  for (const ToolpathRecord& rec : r.records) {
    if (rec.code == rec::Header || rec.code == rec::HeaderSameOffset) ++headers;
    if (rec.code == rec::Index) {
      ++indexes;
      EXPECT_EQ(headers, 1) << "the index belongs to the first operation";
      EXPECT_EQ(std::string(ini::Trim(rec.data)), "90");
    }
  }
  EXPECT_EQ(headers, 2) << s.transcriptText();
  EXPECT_EQ(indexes, 1);
  EXPECT_EQ(s.app->registry->get("ToolPathWire", "5Wire"), "90");
}

// The wire diameter plays no part in an uncompensated profile: a 0 in the
// panel does not stop it, while a compensated one is still refused.
TEST(MachiningFlow, ANoughtWireDiameterStopsOnlyACompensatedRun) {
  struct Case {
    const char* comp;
    bool runs;
  };
  for (const Case k : {Case{"optComp(0)", true}, Case{"optComp(2)", false}}) {
    SCOPED_TRACE(k.comp);
    test::ScriptSession s;
    const std::string job = s.home.file("job.pst");
    std::string script = Prelude(job);
    const std::string diameter = "field Text1(3) 0.25";
    script.replace(script.find(diameter), diameter.size(), "field Text1(3) 0");
    ScriptOutcome o = s.run(script + "option " + k.comp + "\nanswer yes\nanswer no\nvalues\n");
    ASSERT_FALSE(o.error) << o.error->message << "\n" << s.transcriptText();
    EXPECT_EQ(fs::exists(job), k.runs) << s.transcriptText();
    EXPECT_EQ(s.transcriptText().find("The wire diameter must be greater than 0") == std::string::npos, k.runs) << s.transcriptText();
  }
}

// One contour runs at one Z: the arcs at the working Z like the lines (the
// exit radius lifts it here), not at their entry's Z. Mixed, the backplot
// would count each jump between them as feed and the post would read the
// arc's Z as a taper angle.
TEST(MachiningFlow, ArcsRunAtTheSameZAsTheLinesOfTheirContour) {
  test::ScriptSession s;
  const std::string job = s.home.file("job.pst");
  std::string script = Prelude(job);
  const std::string square = "menu btnChain\nclick 3 0.2\nmenu btnChain\n";
  script.replace(script.find(square), square.size(), square + "key C\nclick 20 25\nkey C\n");
  ScriptOutcome o = s.run(script + "answer yes\nanswer no\nvalues\n");
  ASSERT_FALSE(o.error) << o.error->message << "\n" << s.transcriptText();
  const ToolpathReadResult r = ReadToolpathRecords(test::ReadFileBytes(job));
  ASSERT_FALSE(r.error);
  int holeArcs = 0;
  double feedZ = 0;
  for (const ToolpathRecord& rec : r.records) {
    const std::optional<MoveRecord> m = ReadMove(rec);
    if (!m) continue;
    if (m->code == rec::Feed) feedZ = m->to.z;
    if (m->code >= rec::ArcCw && std::fabs(m->centre.x - 20) < 1e-6 && std::fabs(m->centre.y - 20) < 1e-6) {
      ++holeArcs;
      EXPECT_EQ(m->to.z, feedZ) << rec.data;
    }
  }
  EXPECT_GT(holeArcs, 0) << s.transcriptText();
  EXPECT_NE(feedZ, 0) << "the working Z this case needs";
}

TEST(MachiningFlow, UndoChainsFreesTheChainedElements) {
  test::ScriptSession s;
  const std::string job = s.home.file("job.pst");
  ScriptOutcome o = s.run(Prelude(job) + "answer yes\nanswer yes\nvalues\n");
  ASSERT_FALSE(o.error) << o.error->message;
  EXPECT_FALSE(s.app->chains.anyChainFile());
  // Nothing left to cut: OK is offered disabled.
  o = s.run("menu tbButton 1\n");
  ASSERT_FALSE(o.error) << o.error->message;
  EXPECT_FALSE(s.controller->dialog().okEnabled);
}

TEST(MachiningFlow, PostProcessorButtonStartsOnceThenBringsForward) {
  test::ScriptSession s;
  ScriptOutcome o = s.run("menu tbButton 0\nmenu tbFunction 8\nmenu tbButton 0\nmenu tbFunction 8\n");
  ASSERT_FALSE(o.error) << o.error->message;
  ASSERT_EQ(s.host.launches.size(), 1u);
  EXPECT_NE(s.host.launches[0].program.find("zelkora-post"), std::string::npos);
  EXPECT_NE(s.transcriptText().find("companion forward"), std::string::npos);
  s.host.companionsFound = false;
  s.host.runningSlots.clear();
  o = s.run("menu tbButton 0\nmenu tbFunction 8\n");
  ASSERT_FALSE(o.error) << o.error->message;
  EXPECT_NE(s.transcriptText().find("zelkora-post] not found"), std::string::npos);
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

TEST(CompanionTexts, LoadShapeMergesTheSavedShapeAndEndAsksToClose) {
  test::ScriptSession s;
  const std::string shape = JoinPath(s.app->folders.temporary, "Shape.zkr");
  test::WriteFileBytes(shape, test::ReadFileBytes(test::ScriptCasesFolder() + "/square.geo"));
  const int32_t before = s.app->store.count;
  EXPECT_EQ(s.app->companionText("LoadShape"), IncomingKind::Ignored);  // no bar: left alone
  EXPECT_EQ(s.app->store.count, before);
  EXPECT_EQ(s.app->companionText("LoadShape|"), IncomingKind::LoadShape);
  EXPECT_GT(s.app->store.count, before);
  EXPECT_EQ(s.app->companionText("End|"), IncomingKind::End);
}

// The wizard that sent its shape is finished with: it is closed, and the
// next press of its button starts a fresh one rather than bringing the
// finished one forward.
TEST(CompanionTexts, LoadShapeClosesTheWizardSoTheNextPressStartsAFreshOne) {
  test::ScriptSession s;
  const std::string shape = JoinPath(s.app->folders.temporary, "Shape.zkr");
  test::WriteFileBytes(shape, test::ReadFileBytes(test::ScriptCasesFolder() + "/square.geo"));
  const std::string wizard = "menu tbButton 0\nmenu tbFunction 1\n";
  ScriptOutcome o = s.run(wizard);
  ASSERT_FALSE(o.error) << o.error->message;
  ASSERT_EQ(s.host.launches.size(), 1u) << s.transcriptText();
  EXPECT_EQ(s.app->companionText("LoadShape|"), IncomingKind::LoadShape);
  EXPECT_NE(s.transcriptText().find("companion closed 1"), std::string::npos) << s.transcriptText();
  o = s.run(wizard);
  ASSERT_FALSE(o.error) << o.error->message;
  EXPECT_EQ(s.host.launches.size(), 2u) << s.transcriptText();
  EXPECT_EQ(s.transcriptText().find("companion forward"), std::string::npos) << s.transcriptText();
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

TEST(MachiningFlow, TheTabbedDialogSwitchesOperationsAndAppliesTheSetupBoxes) {
  test::ScriptSession s;
  s.app->settings.zelkoraV5Style = true;
  const std::string job = s.home.file("job.pst");
  ScriptOutcome o = s.run("open " + test::ScriptCasesFolder() +
                          "/square.geo\nmenu btnChain\nclick 3 0.2\nmenu btnChain\nmenu tbButton 10\n"
                          "choose-file " + job + "\nmenu btnToolPath\nvalues 7\n");
  ASSERT_FALSE(o.error) << o.error->message;
  DialogModel& d = s.controller->dialog();
  ASSERT_TRUE(d.open);
  EXPECT_EQ(d.form, "frmWire");
  ASSERT_EQ(d.tabs.size(), 3u);
  EXPECT_FALSE(d.button("cmdChangeTool")->visible);
  ASSERT_NE(d.field("Text1(3)"), nullptr) << "the wire setup's boxes sit beside the tabs";
  o = s.run("field Text1(3) 0.3\nitem tabMach Destruct\n");
  ASSERT_FALSE(o.error) << o.error->message;
  EXPECT_EQ(s.controller->dialog().form, "frmRough");
  EXPECT_EQ(s.controller->dialog().tab, 1);
  EXPECT_EQ(s.app->reg.diameter, ".3");
  // Closed and opened again: the tab used last.
  o = s.run("cancel\nmenu btnToolPath\n");
  ASSERT_FALSE(o.error) << o.error->message;
  EXPECT_EQ(s.controller->dialog().form, "frmRough");
}

// In the tabbed dialog a setup box acts as soon as it is left: the offset
// number chooses the material entry and loads its values, any box goes to
// the panel and the settings file, and a box that is no number yet waits
// for OK without a word.
TEST(MachiningFlow, TheTabbedDialogsSetupBoxesActWhenLeft) {
  test::ScriptSession s;
  s.app->settings.zelkoraV5Style = true;
  IniFile ini(s.app->location.settingsFile);
  ini.write("WireMaterial", "Brass", "");
  for (const auto& [key, value] : {std::pair{"3Tool", "3"}, {"3Feed", "4.5"}, {"3Spindle", "12"}, {"3Diameter", ".2"}})
    ini.write("WireMaterial-Brass", key, value);
  const std::string job = s.home.file("job.pst");
  ScriptOutcome o = s.run("open " + test::ScriptCasesFolder() +
                          "/square.geo\nmenu btnChain\nclick 3 0.2\nmenu btnChain\nmenu tbButton 10\n"
                          "choose-file " + job + "\nmenu btnToolPath\nvalues 7\nfield Text1(0) 3\n");
  ASSERT_FALSE(o.error) << o.error->message;
  DialogModel& d = s.controller->dialog();
  ASSERT_TRUE(d.open);
  EXPECT_EQ(d.field("Text1(1)")->text, "4.5");
  EXPECT_DOUBLE_EQ(Val(d.field("Text1(3)")->text), .2);
  EXPECT_EQ(s.app->machining.toolNumber, "3");
  EXPECT_EQ(s.app->reg.feedrate, "4.5");
  EXPECT_EQ(s.app->reg.diameter, ".2");
  EXPECT_EQ(s.app->reg.wireToolInUse, 3);

  const size_t messages = s.host.messages.size();
  o = s.run("field Text1(1) 6\n");
  ASSERT_FALSE(o.error) << o.error->message;
  EXPECT_EQ(s.app->reg.feedrate, "6");
  o = s.run("field Text1(2) abc\n");
  ASSERT_FALSE(o.error) << o.error->message;
  EXPECT_EQ(s.host.messages.size(), messages) << "no message while moving through the boxes";
  EXPECT_EQ(s.app->reg.spindle, "12") << "a box that is no number leaves the panel as it was";
  o = s.run("field Text1(2) 9\n");
  ASSERT_FALSE(o.error) << o.error->message;
  EXPECT_EQ(s.app->reg.spindle, "9");
  const IniFile after(s.app->location.settingsFile);
  EXPECT_EQ(after.read("WireMaterial-Brass", "3Feed"), "6");
  EXPECT_EQ(after.read("WireMaterial-Brass", "3Spindle"), "9");
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

// The square and its round island chained, ready for Destruct or 4 Axes.
std::string SquareAndCircle(const std::string& job) {
  return "open " + test::ScriptCasesFolder() +
         "/square.geo\nmenu btnChain\nclick 3 0.2\nmenu btnChain\nmenu btnChain\nclick 25 20\nclick 25 20\n"
         "key Esc\nmenu tbButton 10\nmenu imgTool\nfield Text1(3) 0.25\nfield Text1(4) 50\nfield Text1(5) 50\nvalues\n"
         "choose-file " + job + "\n";
}

TEST(MachiningFlow, DestructClearsAroundTheIslandAndWritesADestructOperation) {
  test::ScriptSession s;
  const std::string job = s.home.file("pocket.pst");
  const ScriptOutcome o = s.run(SquareAndCircle(job) +
                                "menu tbButton 2\nvalues 3\nfield txtData(9) 50\nanswer yes\nanswer no\nvalues\n");
  ASSERT_FALSE(o.error) << o.error->message << "\n" << s.transcriptText();
  ASSERT_TRUE(fs::exists(job)) << s.transcriptText();
  int destructHeaders = 0, feeds = 0;
  for (const ToolpathRecord& rec : ReadToolpathRecords(test::ReadFileBytes(job)).records) {
    if (rec.code == rec::Header && ReadHeader(rec).kind == 8) ++destructHeaders;
    if (rec.code == rec::Feed) ++feeds;
  }
  EXPECT_EQ(destructHeaders, 1);
  EXPECT_GT(feeds, 20) << "passes across a 40 mm square at half the wire";
}

TEST(MachiningFlow, FourAxisDialogShowsTheEntryCountsAndRunsThePair) {
  test::ScriptSession s;
  const std::string job = s.home.file("taper.pst");
  ScriptOutcome o = s.run(SquareAndCircle(job) + "menu tbButton 3\nvalues 4\n");
  ASSERT_FALSE(o.error) << o.error->message << "\n" << s.transcriptText();
  DialogModel& d = s.controller->dialog();
  ASSERT_EQ(d.form, "frmPoints");
  EXPECT_NE(d.field("lblChain1(0)")->text, "0");
  EXPECT_NE(d.field("lblChain1(1)")->text, "0");
  o = s.run("field txtUV 20\nanswer yes\nanswer no\nvalues\n");
  ASSERT_FALSE(o.error) << o.error->message << "\n" << s.transcriptText();
  ASSERT_TRUE(fs::exists(job)) << s.transcriptText();
  int wireMoves = 0;
  for (const ToolpathRecord& rec : ReadToolpathRecords(test::ReadFileBytes(job)).records)
    if (rec.code >= 6 && rec.code <= 8) ++wireMoves;
  EXPECT_GT(wireMoves, 4);
}

// "Offset by" the control: the tool record says so with the register's value,
// the contour is written as drawn, and the choice is kept; compensation Off
// leaves nobody to offset and disables the choice.
TEST(MachiningFlow, TheControlOffsettingGetsTheDrawnSquareAndTheRegisterValue) {
  test::ScriptSession s;
  const std::string job = s.home.file("job.pst");
  const ScriptOutcome o = s.run(Prelude(job) + "option optCompMode(2)\nfield txtData(6) .05\nanswer yes\nanswer no\nvalues\n");
  ASSERT_FALSE(o.error) << o.error->message << "\n" << s.transcriptText();
  const ToolpathReadResult r = ReadToolpathRecords(test::ReadFileBytes(job));
  ASSERT_FALSE(r.error);
  int tools = 0, onContour = 0;
  bool inContour = false;
  for (const ToolpathRecord& rec : r.records) {
    if (rec.code == rec::Tool) {
      ++tools;
      EXPECT_EQ(FieldValue(rec.data, kToolCompModeField), 2) << rec.data;
      EXPECT_DOUBLE_EQ(FieldValue(rec.data, kToolCompValueField), .175) << rec.data;
    }
    if (rec.code == rec::Contour) inContour = rec.data == kContourStartKeyword;
    if (rec.code == rec::CompOff) inContour = false;  // the lead-out follows
    const std::optional<MoveRecord> m = ReadMove(rec);
    if (!inContour || !m) continue;
    ++onContour;
    const auto edge = [](double v) { return std::fabs(v) < 1e-9 || std::fabs(v - 40) < 1e-9; };
    EXPECT_TRUE(edge(m->to.x) || edge(m->to.y)) << rec.data;
    EXPECT_TRUE(m->to.x > -1e-9 && m->to.x < 40 + 1e-9 && m->to.y > -1e-9 && m->to.y < 40 + 1e-9) << rec.data;
  }
  EXPECT_EQ(tools, 1);
  EXPECT_GE(onContour, 4);
  EXPECT_EQ(s.app->registry->get("ToolPathWire", "CompModeWire"), "2");

  // Opened again, the dialog shows the kept choice; compensation Off disables it.
  ScriptOutcome again = s.run("menu tbButton 1\n");
  ASSERT_FALSE(again.error) << again.error->message;
  ASSERT_TRUE(s.controller->dialog().option("optCompMode(2)"));
  EXPECT_TRUE(s.controller->dialog().option("optCompMode(2)")->checked);
  EXPECT_TRUE(s.controller->dialog().option("optCompMode(0)")->enabled);
  again = s.run("option optComp(0)\n");
  ASSERT_FALSE(again.error) << again.error->message;
  for (const char* mode : {"optCompMode(0)", "optCompMode(1)", "optCompMode(2)"})
    EXPECT_FALSE(s.controller->dialog().option(mode)->enabled) << mode;
}

}  // namespace
}  // namespace zk
