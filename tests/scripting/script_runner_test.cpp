// The runner's own behaviour: what each verb hands the core, the transcript,
// the errors that stop a run and the expectations that fail it.

#include <gtest/gtest.h>

#include <algorithm>

#include "files/dump_format.h"
#include "base/ini_file.h"
#include "script_session.h"
#include "view/raster_canvas.h"

namespace zk {
namespace {

using test::ScriptSession;

// Exact whole-line match anywhere in the transcript.
bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Full path of a drawing in the source tree's examples folder.
std::string Example(const char* name) { return std::string(ZK_SOURCE_DIR) + "/data/examples/" + name; }

TEST(ScriptRunner, ApplicationVerbsRunWithoutAController) {
  // No controller: only the verbs that need just the application may run.
  ScriptSession s(false);
  const ScriptOutcome o = s.run("open " + Example("punch.geo") + "\nexpect-count 11\ndump\nsave copy.geo\n");
  ASSERT_TRUE(o.ok()) << (o.error ? o.error->message : "unmet");
  EXPECT_TRUE(std::any_of(s.transcript.begin(), s.transcript.end(), [](const std::string& l) {
    // rfind at position 0 is a prefix test: some status line must start with "Loaded File [" and
    // name punch.geo.
    return l.rfind("status Loaded File [", 0) == 0 && l.find("punch.geo]") != std::string::npos;
  }));
  // dump prints exactly the dump format of the store.
  const std::string dump = DumpStore(s.app->store);
  std::string printed;
  for (const std::string& l : s.transcript)
    if (!l.empty() && std::isdigit(static_cast<unsigned char>(l[0]))) printed += l + "\n";
  EXPECT_EQ(printed, dump);
  // The session's out folder defaults to its scratch home, so the relative name lands there.
  EXPECT_EQ(test::ReadFileBytes(s.home.file("copy.geo")).empty(), false) << "save goes to the out folder";

  // state needs a controller, so this session stops on the first line.
  const ScriptOutcome menu = s.run("state\n");
  ASSERT_TRUE(menu.error);
  EXPECT_EQ(menu.error->line, 1);
}

TEST(ScriptRunner, MissingFileStopsTheRunAtItsLine) {
  ScriptSession s;
  const ScriptOutcome o = s.run("state\nopen no-such-file.geo\nmenu mnuLPointPoint\n");
  ASSERT_TRUE(o.error);
  EXPECT_EQ(o.error->line, 2);
  EXPECT_NE(o.error->message.find("cannot read"), std::string::npos);
  EXPECT_EQ(s.controller->command(), 0) << "the lines after the error do not run";
}

TEST(ScriptRunner, QueuedAnswersAndDefaultedQuestions) {
  ScriptSession s;
  ASSERT_TRUE(s.run("open " + Example("punch.geo") + "\nkey Delete\nclick 30 0\nkey Esc\n").ok());
  ASSERT_TRUE(s.app->store.modified);
  // Cleared so the Has checks below see only the next run's lines.
  s.transcript.clear();
  // New on a modified drawing asks to save (No) and to delete (OK).
  ASSERT_TRUE(s.run("answer no\nanswer ok\nnew\nexpect-count 0\n").ok());
  EXPECT_TRUE(Has(s.transcript, "message New: Save Changes -> no"));
  EXPECT_TRUE(Has(s.transcript, "message Delete: Delete all Geometry -> ok"));

  // Unanswered, the question takes its default button and says so.
  ASSERT_TRUE(s.run("open " + Example("punch.geo") + "\nkey Delete\nclick 30 0\nkey Esc\n").ok());
  s.transcript.clear();
  // Cancelling the first question abandons New, so the 21 elements stay.
  ASSERT_TRUE(s.run("answer cancel\nnew\n").ok());
  EXPECT_EQ(s.app->store.count, 21) << "cancelled";
  s.transcript.clear();
  // Only one answer is queued, so the second question falls back to its default and the transcript
  // marks it.
  ASSERT_TRUE(s.run("answer no\nnew\n").ok());
  EXPECT_TRUE(Has(s.transcript, "message Delete: Delete all Geometry [no answer queued] -> ok"));
}

TEST(ScriptRunner, AnswersNobodyAskedForFailTheRun) {
  ScriptSession s;
  const ScriptOutcome o = s.run("answer yes\nmenu mnuLPointPoint\n");
  // A leftover answer is not an error; it counts as one unmet expectation, noted on the
  // transcript's last line.
  EXPECT_FALSE(o.error);
  EXPECT_EQ(o.unmetExpectations, 1);
  EXPECT_EQ(s.transcript.back(), "unmet: 1 queued answer was never asked for");
}

TEST(ScriptRunner, AQuestionThatKeepsComingBackIsCancelled) {
  // Save Changes answered with the default Yes runs Save As, whose file
  // chooser nobody answers, so the question comes back: the run must end.
  ScriptSession s;
  const ScriptOutcome o = s.run("open " + Example("punch.geo") + "\nkey Delete\nclick 30 0\nkey Esc\nnew\nstate\n");
  ASSERT_TRUE(o.error);
  EXPECT_EQ(o.error->line, 5);
  EXPECT_NE(o.error->message.find("kept coming back"), std::string::npos);
  EXPECT_EQ(s.app->store.count, 21) << "New was cancelled";
  EXPECT_TRUE(Has(s.transcript, "message New: Save Changes -> cancel"));
  EXPECT_TRUE(Has(s.transcript, "file chooser Save As...: no file chosen"));
}

TEST(ScriptRunner, QueuedFileChoicesAnswerTheChoosers) {
  ScriptSession s;
  const std::string changed = "open " + Example("punch.geo") + "\nkey Delete\nclick 30 0\nkey Esc\n";
  // A cancelled chooser writes nothing; a name without an extension takes
  // the chosen file type's; relative names go into the output folder.
  ScriptOutcome o = s.run(changed +
                          "choose-file cancel\nmenu mnuFSaveAs\n"
                          "choose-file \"two words\" 2\nmenu mnuFSaveAs\n");
  ASSERT_TRUE(o.ok()) << (o.error ? o.error->message : "unmet") << "\n" << s.transcriptText();
  EXPECT_TRUE(Has(s.transcript, "file chooser Save As...: cancelled")) << s.transcriptText();
  EXPECT_TRUE(Has(s.transcript, "file chooser Save As...: two words")) << s.transcriptText();
  // The name had no extension, so the file takes the extension of chooser type 2.
  EXPECT_FALSE(test::ReadFileBytes(s.home.file("two words.zkr")).empty());

  // Exit's Save Changes, Yes, then the name: what a recorded close replays.
  o = s.run(changed + "answer yes\nchoose-file drawn.geo\nmenu mnuFExit\n");
  ASSERT_TRUE(o.ok()) << (o.error ? o.error->message : "unmet") << "\n" << s.transcriptText();
  EXPECT_TRUE(Has(s.transcript, "file chooser Save As...: drawn.geo"));
  EXPECT_FALSE(test::ReadFileBytes(s.home.file("drawn.geo")).empty());

  // The Open chooser finds a name the run saved where it was saved.
  o = s.run("answer yes\nchoose-file drawn.geo\nmenu mnuFOpen\nexpect-count 10\n");
  EXPECT_TRUE(o.ok()) << (o.error ? o.error->message : "unmet") << "\n" << s.transcriptText();
  ASSERT_FALSE(s.host.fileRequests.empty());
  // The last chooser request was a load, showing the Open chooser was the one answered.
  EXPECT_FALSE(s.host.fileRequests.back().save);

  // A choice nobody asked for means the run went differently.
  s.transcript.clear();
  // The unused choice is reported like a leftover answer: unmet, not an error.
  o = s.run("choose-file other.geo\nmenu mnuLPointPoint\n");
  EXPECT_FALSE(o.error);
  EXPECT_EQ(o.unmetExpectations, 1);
  EXPECT_EQ(s.transcript.back(), "unmet: 1 queued file choice was never asked for");
}

TEST(ScriptRunner, WindowSizeAndPixelsGoThroughTheView) {
  ScriptSession s;
  ASSERT_TRUE(s.run("window 321 123\n").ok());
  Canvas* c = s.app->view.canvases[kMainWindow];
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->width(), 321);
  EXPECT_EQ(c->height(), 123);

  ASSERT_TRUE(s.run("window 800 600\nopen " + Example("punch.geo") + "\nkey Delete\n").ok());
  // The pixel where the view draws a point of the bottom line deletes it.
  const ScreenMap map = ScreenMap::For(s.app->view, kMainWindow, s.app->display);
  // ScriptNumber formats the pixel the way the script parser reads numbers, so the click lands
  // where the point was drawn.
  const PixelD p = map.toScreenD(30, 0, 0);
  ASSERT_TRUE(s.run("pixel click " + ScriptNumber(p.x) + " " + ScriptNumber(p.y) + "\nexpect-count 10\n").ok());
}

TEST(ScriptRunner, BeepsShowInTheTranscript) {
  ScriptSession s;
  // A click far from any element during Offset beeps; the beep is the last transcript line, after
  // the expectation passed.
  ASSERT_TRUE(s.run("open " + Example("punch.geo") + "\nmenu mnuLOffset\nclick 500 500\nexpect-state 5208 1\n").ok());
  EXPECT_EQ(s.transcript.back(), "beep");
}

TEST(ScriptRunner, SettingsChangeForTheRunOnly) {
  ScriptSession s;
  const std::string file = s.app->ini->path();
  const std::string before = test::ReadFileBytes(file);
  const float scale = s.app->view.windows[kMainWindow].now.scale;
  ASSERT_TRUE(s.run("set Options GravityField 24\n").ok());
  EXPECT_EQ(s.app->settings.gravityField, 24);
  EXPECT_EQ(s.app->display.gravityField, 24);
  // The pick aperture follows the gravity field in drawing units: with a scale of 2, it would be
  // 24 / 2 = 12.
  EXPECT_FLOAT_EQ(s.app->view.windows[kMainWindow].aperture, 24 / scale);
  EXPECT_EQ(test::ReadFileBytes(file), before) << "the user's settings file is untouched";
  ASSERT_TRUE(s.run("set Options NoEscMenu 1\n").ok());
  EXPECT_EQ(s.app->settings.gravityField, 24) << "earlier changes stay";
  EXPECT_EQ(s.app->settings.noEscMenu, 1);
}

TEST(ScriptRunner, DialogVerbs) {
  ScriptSession s;
  ASSERT_TRUE(s.run("menu mnuWGridValue\n").ok());
  // Held by reference across runs, so option changes made here are what the verbs below act on.
  DialogModel& d = s.controller->dialog();
  ASSERT_TRUE(d.open);
  ASSERT_EQ(d.fields.size(), 1u);
  // Option buttons and check boxes as a dialog with them would carry.
  d.options = {{"optA", "A", true, 1, true}, {"optB", "B", false, 1, true}, {"chkC", "C", false, -1, true}};
  // Choosing optB clears optA, its partner in group 1; the check box is set on its own.
  ASSERT_TRUE(s.run("option optB\ncheck chkC on\n").ok());
  EXPECT_FALSE(d.option("optA")->checked);
  EXPECT_TRUE(d.option("optB")->checked);
  EXPECT_TRUE(d.option("chkC")->checked);

  struct Case {
    const char* line;
    const char* message;
  } faults[] = {{"option chkC", "is a check box"},
                {"check optA on", "is an option button"},
                {"option optZ", "has no option"},
                {"values 1 2", "has 1 fields, not 2"}};
  for (const Case& c : faults) {
    // Each bad line is put second, so the check also covers the line number the error reports.
    const ScriptOutcome o = s.run(std::string("state\n") + c.line + "\n");
    ASSERT_TRUE(o.error) << c.line;
    EXPECT_EQ(o.error->line, 2);
    EXPECT_NE(o.error->message.find(c.message), std::string::npos) << o.error->message;
  }
  // One value fills the dialog's single field and accepts it, closing the dialog and setting the
  // grid.
  ASSERT_TRUE(s.run("values 2.5\n").ok());
  EXPECT_FALSE(d.open);
  EXPECT_EQ(s.app->view.grid, 2.5);

  const ScriptOutcome none = s.run("values 1\n");
  ASSERT_TRUE(none.error);
  EXPECT_NE(none.error->message.find("no dialog is open"), std::string::npos);
}

TEST(ScriptRunner, UnmetExpectationsAreCountedAndTheRunGoesOn) {
  ScriptSession s;
  const ScriptOutcome o =
      s.run("menu mnuLPointPoint\nexpect-state 5201 2\nexpect-prompt Pick First Point\nexpect-prompt Nope\n"
            "expect-count 3\nkey Esc\nexpect-state 0 0\n");
  EXPECT_FALSE(o.error);
  EXPECT_EQ(o.unmetExpectations, 3);
  EXPECT_TRUE(Has(s.transcript, "unmet line 2: expect-state 5201 2 (have command 5201 stage 1)"));
  EXPECT_TRUE(Has(s.transcript, "unmet line 4: expect-prompt Nope (have prompt \"Pick First Point\")"));
  EXPECT_TRUE(Has(s.transcript, "unmet line 5: expect-count 3 (have 0 elements)"));
  EXPECT_EQ(s.controller->command(), 0) << "ran to the end";
}

TEST(ScriptRunner, RefusedMenuEntriesAreReported) {
  ScriptSession s;
  ASSERT_TRUE(s.run("menu mnuCCentrePoint\nmenu barToggle 9\nmenu mnuFRecentFile 7\n").ok());
  // A refused entry only writes a refused line; the run still succeeds.
  EXPECT_TRUE(Has(s.transcript, "refused mnuCCentrePoint")) << "disabled without end points";
  EXPECT_TRUE(Has(s.transcript, "refused barToggle 9")) << "the bar has six toggles";
  EXPECT_TRUE(Has(s.transcript, "refused mnuFRecentFile 7")) << "no eighth recent file";
}

TEST(ScriptRunner, AnUnknownMenuNameStopsTheScriptBeforeAnythingRuns) {
  ScriptSession s;
  const ScriptOutcome o = s.run("open " + Example("punch.geo") + "\nmenu mnuLOfset\n");
  ASSERT_TRUE(o.error);
  EXPECT_EQ(o.error->line, 2);
  EXPECT_EQ(o.error->message, "menu: 'mnuLOfset' is not a menu entry or tool bar control (did you mean mnuLOffset?)");
  // The unknown name is caught before any line runs: the store keeps only its scratch slots and
  // the transcript stays empty.
  EXPECT_EQ(s.app->store.count, kScratchSlots) << "the open before it did not run";
  EXPECT_TRUE(s.transcript.empty());
}

}  // namespace
}  // namespace zk
