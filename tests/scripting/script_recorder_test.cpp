// The recorder: what it writes for each kind of event, and that replaying a
// recording rebuilds the same drawing.

#include <gtest/gtest.h>

#include "commands/script/script_recorder.h"
#include "files/dump_format.h"
#include "script_session.h"
#include "base/host.h"

namespace zk {
namespace {

// Packs the channels with red lowest, then green, then blue. For example, (10, 20, 30) gives 10 +
// 5120 + 1966080 = 1971210, which the recorder must write back as "choose-colour 10 20 30".
constexpr int32_t RgbValueForTest(int r, int g, int b) { return r + 256 * g + 65536 * b; }

// The press line reuses the last move's 3.25 4. The release is made with drawing set, so it is
// written without the pixel word, and it keeps y at 4 because only x changed.
TEST(ScriptRecorder, LinesForEachEvent) {
  ScriptRecorder rec;
  rec.window(640, 480);
  rec.open("/tmp/a drawing.geo");
  rec.activate("mnuLOffset");
  rec.activate("barToggle", 3);
  MouseEvent m;
  m.kind = MouseEvent::Kind::Move;
  m.x = 1, m.y = 2;
  rec.mouse(m);
  m.x = 3.25, m.y = 4;
  rec.mouse(m);  // a run of moves keeps only the last
  m.kind = MouseEvent::Kind::Press;
  m.button = MouseButton::Left;
  m.ctrl = true;
  rec.mouse(m);
  m.kind = MouseEvent::Kind::Release;
  m.drawing = true;
  m.ctrl = false;
  m.x = 0.1;
  rec.mouse(m);
  KeyEvent k;
  k.key = "A";
  k.ctrl = true;
  rec.key(k);
  // Resetting the event clears Ctrl from the previous key, so the "Ctrl" key-down and the space
  // key are written alone.
  k = {};
  k.key = "Ctrl";
  k.kind = KeyEvent::Kind::Down;
  rec.key(k);
  k = {};
  k.key = " ";
  rec.key(k);
  DialogModel d;
  d.fields = {{"txtDouble1", "", "Hello world", true}, {"txtDouble2", "", "5", true}};
  // Leaving a field writes its text, quoted here because it holds a space; the "5" field appears
  // bare in the values line later.
  rec.dialogFieldLeft(d, "txtDouble1");
  d.options = {{"optA", "A", false, 1, true}, {"optB", "B", true, 1, true}, {"chkC", "C", false, -1, true}};
  // Accepting writes a line only for the checked option button optB, an on/off line for the check
  // box chkC (group -1), then every field's text in order.
  rec.dialog(d, true);
  rec.newDrawing();
  // Both answers are expected before "new", so answers given while a command ran come ahead of the
  // line that started it.
  rec.answer(mb::AnsNo);  // asked while New ran
  rec.answer(mb::AnsOk);
  rec.dialog(d, false);
  // Writes out whatever the recorder still holds back, so lines() is complete before the
  // comparison.
  rec.flush();
  const std::vector<std::string> want = {"window 640 480",
                                         "open \"/tmp/a drawing.geo\"",
                                         "menu mnuLOffset",
                                         "menu barToggle 3",
                                         "pixel move 3.25 4",
                                         "pixel press 3.25 4 left ctrl",
                                         "release 0.1 4 left",
                                         "key Ctrl+A",
                                         "key Ctrl down",
                                         "key Space",
                                         "field txtDouble1 \"Hello world\"",
                                         "option optB",
                                         "check chkC off",
                                         "values \"Hello world\" 5",
                                         "answer no",
                                         "answer ok",
                                         "new",
                                         "cancel"};
  EXPECT_EQ(rec.lines(), want);
  // Everything it writes reads back as a script.
  std::string text;
  for (const std::string& l : rec.lines()) text += l + "\n";
  // Parsing the joined lines checks that each recorded line is valid script and counts as exactly
  // one script line.
  const ParsedScript p = ParseScript(text);
  EXPECT_TRUE(p.ok()) << (p.ok() ? "" : p.errors[0].message);
  EXPECT_EQ(p.lines.size(), want.size());
}

// A chooser's answer, and any question answered while the same menu entry ran, go before that
// entry's menu line. A file literally named "cancel" becomes "./cancel" so it is not read as the
// cancel word.
TEST(ScriptRecorder, FileChoicesAreWrittenInFrontOfTheLineThatAsked) {
  ScriptRecorder rec;
  rec.activate("mnuFSaveAs");
  rec.chooseFile({});  // the chooser was cancelled
  rec.activate("mnuFExit");
  rec.answer(mb::AnsYes);
  rec.chooseFile({true, "/tmp/a drawing", 2});
  rec.answer(mb::AnsYes);
  rec.chooseFile({true, "cancel", 1});  // a file of that name, not the word
  rec.chooseFile({true, "", 1});        // accepted with no name: Save As takes it as cancelled
  rec.flush();
  const std::vector<std::string> want = {"choose-file cancel",         "menu mnuFSaveAs",
                                         "answer yes",                 "choose-file \"/tmp/a drawing\" 2",
                                         "answer yes",                 "choose-file ./cancel",
                                         "choose-file cancel",         "menu mnuFExit"};
  EXPECT_EQ(rec.lines(), want);
  std::string text;
  for (const std::string& l : rec.lines()) text += l + "\n";
  const ParsedScript p = ParseScript(text);
  ASSERT_TRUE(p.ok()) << p.errors[0].message;
  // The fourth line parses back into the unquoted name and the type number as two arguments.
  EXPECT_EQ(p.lines[3].args, (std::vector<std::string>{"/tmp/a drawing", "2"}));
}

// Swatches: a double click and the right button are clicks of their own, and
// the colour dialog's answer goes in front of the line that opened it.
TEST(ScriptRecorder, ButtonClicksAndColourChoices) {
  ScriptRecorder rec;
  DialogModel d;
  d.form = "frmLayer";
  rec.dialogButton(d, "pctColour(2)", ButtonClick::Double);
  rec.dialogButton(d, "SSPanel2", ButtonClick::Right);
  rec.activate("mnuWColourChain");
  rec.chooseColour(RgbValueForTest(10, 20, 30));
  rec.activate("mnuWColourStop");
  rec.chooseColour(std::nullopt);
  rec.flush();
  const std::vector<std::string> want = {"button pctColour(2) double", "button SSPanel2 right",
                                         "choose-colour 10 20 30",     "menu mnuWColourChain",
                                         "choose-colour cancel",       "menu mnuWColourStop"};
  EXPECT_EQ(rec.lines(), want);
  std::string text;
  for (const std::string& l : rec.lines()) text += l + "\n";
  const ParsedScript p = ParseScript(text);
  EXPECT_TRUE(p.ok()) << p.errors[0].message;
}

TEST(ScriptRecorder, ReplayingARecordingGivesTheSameDrawing) {
  const std::string drawing = std::string(ZK_SOURCE_DIR) + "/data/examples/punch.geo";
  test::ScriptSession live;
  std::string script;
  // The sink appends each recorded line to script, which becomes the text replayed at the end.
  ScriptRecorder rec([&script](const std::string& line) { script += line + "\n"; });
  Controller& ctl = *live.controller;
  Application& app = *live.app;

  rec.window(800, 600);
  // The live window gets the same size through the runner, so pixels computed here point at the
  // same place in the replay.
  ASSERT_TRUE(live.run("window 800 600\n").ok());
  rec.open(drawing);
  ctl.escape();
  app.fileOpen(drawing);

  auto activate = [&](const std::string& c, int index = -1) {
    rec.activate(c, index);
    ctl.activate(c, index);
  };
  auto pixelClick = [&](double x, double y) {
    // Maps a drawing point to the pixel where the live view draws it, so the recorded pixel lines
    // hit the same geometry when replayed.
    const PixelD p = ScreenMap::For(app.view, kMainWindow, app.display).toScreenD(x, y, 0);
    MouseEvent e;
    e.x = p.x, e.y = p.y;
    e.button = MouseButton::Left;
    for (auto kind : {MouseEvent::Kind::Move, MouseEvent::Kind::Press, MouseEvent::Kind::Release}) {
      e.kind = kind;
      rec.mouse(e);
      ctl.mouse(e);
    }
  };
  auto key = [&](const char* name) {
    KeyEvent k;
    // An ASSERT inside this lambda returns only from the lambda: a bad key name fails the test,
    // but the later steps still run.
    ASSERT_TRUE(ParseKeyName(name, k));
    rec.key(k);
    ctl.key(k);
  };

  key("Delete");
  pixelClick(30, 0);    // the bottom line
  key("Esc");
  activate("mnuMBreakAtMiddle");
  pixelClick(70, 25);   // the right-hand line
  activate("mnuLOffset");
  pixelClick(0, 30);    // the left-hand line
  pixelClick(-10, 30);  // outside
  ASSERT_TRUE(ctl.dialog().open);
  // The field is set before recording, so the recorded values line carries the 3 the live run
  // used.
  ctl.dialog().fields[0].text = "3";
  rec.dialog(ctl.dialog(), true);
  ctl.dialogResult(true);
  key("Esc");
  key("Insert");        // Oops takes the offset line back
  activate("barSelect", 6);
  rec.flush();

  // Stops before comparing if the drawing did not grow past 21 elements, since an unchanged
  // drawing would match trivially.
  ASSERT_GT(app.store.count, 21) << "the session changed the drawing";
  const std::string want = DumpStore(app.store);

  test::ScriptSession replay;
  // The replay runs only the recorded text in a fresh session, so equal dumps show that the
  // recording alone rebuilds the drawing.
  const ScriptOutcome o = replay.run(script);
  ASSERT_TRUE(o.ok()) << (o.error ? o.error->message : "unmet") << "\n" << script;
  EXPECT_EQ(DumpStore(replay.app->store), want) << script;
}

}  // namespace
}  // namespace zk
