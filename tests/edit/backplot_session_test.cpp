// The backplot of the main toolbar's button: the file chosen, the replay
// paced by delayMs() and advance() as the window's timer does, the keys of
// the drawing window, the control window's model and what is left behind.

#include <gtest/gtest.h>

#include <fstream>

#include "../backplot/backplot_fixture.h"
#include "base/ini_file.h"
#include "base/msg_ids.h"
#include "commands/backplot_session.h"
#include "edit_fixture.h"
#include "exchange/backplot_dialog.h"

namespace zk::test {
namespace {

class BackplotSessionTest : public EditFixture {
 protected:
  BackplotSession& session() { return ctl->backplot(); }

  // Writes a toolpath file and queues its choice, as typed (a name without
  // "." gets ".pst").
  std::string chooseJob(const Records& records, const std::string& typed = "job") {
    const std::string path = home.file(typed.find('.') == std::string::npos ? typed + ".pst" : typed);
    std::ofstream(path, std::ios::binary) << ToolpathText(records);
    host.queueFile({true, home.file(typed), 1});
    return path;
  }
  // What the window's timer does while the replay does not wait for input.
  void runWhileDue(int maxTicks = 1000) {
    for (int i = 0; i < maxTicks && session().delayMs() != kWaitForInput; ++i) session().advance();
  }
  int feedPixels() const {
    int n = 0;
    const Rgb feed = app->palette.special.feed;
    for (int y = 0; y < canvas.height(); ++y)
      for (int x = 0; x < canvas.width(); ++x) n += canvas.pixel(x, y) == feed;
    return n;
  }
};

// Two operations: the second headed by a record 14, so one tool.
Records TwoOperations() {
  Records r = SmallJob();
  r.pop_back();
  r.push_back({14, HeaderData(1, 0, 0, "10 0 0", "0 0")});
  r.push_back({1, "41 20 0 0 2"});
  r.push_back({12, HeaderData(1, 0, 0, "10 0 0", "0 0") + " 5.165"});
  return r;
}

TEST_F(BackplotSessionTest, StepsWithKeysAndLeavesTheAnalysis) {
  addLine(0, 0, 30, 30);  // something for the analysis entries to work on
  ASSERT_TRUE(ctl->controlState("mnuDAnalyse").enabled);
  const std::string path = chooseJob(SmallJob());
  session().control(kSimulateCheck, false);

  ASSERT_TRUE(ctl->activate(kBackplotControl));
  ASSERT_EQ(host.fileRequests.size(), 1u);
  EXPECT_EQ(host.fileRequests[0].title, app->texts(msg::BackplotFilename));
  EXPECT_EQ(host.fileRequests[0].filter, app->texts(msg::ToolpathFilesFilter));
  EXPECT_TRUE(session().running());
  EXPECT_EQ(session().model().caption, app->texts(msg::Plot));
  EXPECT_FALSE(ctl->controlState("mnuDAnalyse").enabled);
  EXPECT_FALSE(ctl->controlState("mnuDDistance").enabled);

  // The first move comes without a key; then single mode waits.
  EXPECT_EQ(session().delayMs(), 0);
  session().advance();
  EXPECT_EQ(session().drawn().size(), 1u);
  EXPECT_EQ(session().delayMs(), kWaitForInput);

  // Zoom and redraw letters are swallowed; Space steps once.
  const double scale = app->view.windows[kMainWindow].now.scale;
  typeKey("d");
  typeKey("F");
  EXPECT_EQ(app->view.windows[kMainWindow].now.scale, scale);
  EXPECT_EQ(session().delayMs(), kWaitForInput);
  typeKey(" ");
  runWhileDue();
  EXPECT_EQ(session().drawn().size(), 2u);
  EXPECT_EQ(host.status, session().replay()->moveText());

  // "+" plots to the end without waiting.
  typeKey("+");
  EXPECT_TRUE(session().model().option(kPlotToEndCheck)->checked);
  runWhileDue();
  EXPECT_FALSE(session().running());
  EXPECT_TRUE(session().shown());
  EXPECT_EQ(session().drawn().size(), 6u);
  EXPECT_EQ(session().model().caption, app->texts(msg::BackplotComplete));
  EXPECT_EQ(session().model().fields.at(0).text, session().replay()->analysis());
  EXPECT_NE(session().model().fields.at(0).text.find("Number of Tools used:1"), std::string::npos);
  EXPECT_EQ(app->ini->read("PostProcessor", "ToolFileUsed"), path);
  EXPECT_GT(feedPixels(), 0);
  // The analysis stays: its entries stay off and the button says Cancel.
  EXPECT_FALSE(ctl->controlState("mnuDAnalyse").enabled);
  EXPECT_EQ(ctl->controlState(kBackplotControl).caption, app->texts(msg::CancelCaption));

  // Esc closes it; the letters are the drawing's again.
  EXPECT_TRUE(app->view.toolpathDisplayed);
  typeKey("Esc");
  EXPECT_FALSE(session().shown());
  EXPECT_FALSE(session().model().open);
  EXPECT_FALSE(app->view.toolpathDisplayed);
  EXPECT_TRUE(ctl->controlState("mnuDAnalyse").enabled);
  EXPECT_EQ(ctl->controlState(kBackplotControl).caption, app->texts(msg::BackplotCaption));
}

TEST_F(BackplotSessionTest, ButtonWhileRunningGoesToTheNextOperation) {
  chooseJob(TwoOperations());
  session().control(kSimulateCheck, false);
  ASSERT_TRUE(ctl->activate(kBackplotControl));
  session().advance();
  ASSERT_EQ(session().delayMs(), kWaitForInput);

  ASSERT_TRUE(ctl->activate(kBackplotControl));
  EXPECT_EQ(session().replay()->mode(), BackplotMode::ToNextOperation);
  EXPECT_TRUE(session().model().option(kNextOperationButton)->checked);
  runWhileDue();
  // The record 14 ends the run: back in single mode, before the last feed.
  EXPECT_EQ(session().replay()->mode(), BackplotMode::Single);
  EXPECT_TRUE(session().running());
  EXPECT_EQ(session().replay()->totals().operations, 2);
  EXPECT_EQ(host.fileRequests.size(), 1u);  // no second file asked for
}

TEST_F(BackplotSessionTest, AutomaticModePausesAndFeedSimulationDrawsInPieces) {
  chooseJob(SmallJob());
  ASSERT_TRUE(session().simulateFeedrate());  // ticked at first load
  ASSERT_TRUE(ctl->activate(kBackplotControl));
  session().control(kSimulateCheck, false);
  session().advance();  // the rapid from home
  session().control(kAutomaticButton, true);
  EXPECT_EQ(session().replay()->mode(), BackplotMode::Automatic);
  EXPECT_EQ(session().delayMs(), 0);  // the key ends the wait
  session().advance();                // the first feed
  EXPECT_EQ(session().delayMs(), 100);  // BackPlotDelay 0.1 s

  // Ticked: the arc is drawn over several ticks and adds no pause of its
  // own; the next feed starts at once.
  session().control(kSimulateCheck, true);
  session().advance();
  EXPECT_EQ(session().delayMs(), kSimulationTickMs);
  for (int i = 1; i < kSimulationPieces; ++i) {
    EXPECT_EQ(session().drawn().size(), 2u) << "piece " << i;
    session().advance();
  }
  EXPECT_EQ(session().drawn().size(), 3u);
  EXPECT_EQ(session().delayMs(), kSimulationTickMs);
}

TEST_F(BackplotSessionTest, StopsOnEscapeWithoutHandingTheFileOn) {
  chooseJob(SmallJob());
  ASSERT_TRUE(ctl->activate(kBackplotControl));
  session().advance();
  typeKey("Esc");
  EXPECT_FALSE(session().running());
  EXPECT_TRUE(session().replay()->stopped());
  EXPECT_TRUE(session().shown());
  EXPECT_EQ(session().delayMs(), kWaitForInput);
  EXPECT_EQ(app->ini->read("PostProcessor", "ToolFileUsed"), "");
  // Closing the window clears feed simulation for the next backplot.
  session().close();
  EXPECT_FALSE(session().simulateFeedrate());
}

TEST_F(BackplotSessionTest, MissingOrCancelledFileStartsNothing) {
  host.queueFile({true, home.file("nowhere.pst"), 1});
  EXPECT_FALSE(ctl->activate(kBackplotControl));
  EXPECT_EQ(host.status, app->texts(msg::FileOpenBracket) + home.file("nowhere.pst") + app->texts(msg::NotFound));
  EXPECT_FALSE(session().shown());
  host.queueFile({false, "", 1});
  EXPECT_FALSE(ctl->activate(kBackplotControl));
  EXPECT_FALSE(session().shown());
  // Not running, the backplot keys are the drawing's: "A" toggles the axes.
  const bool axes = app->view.axesVisible;
  typeKey("A");
  EXPECT_NE(app->view.axesVisible, axes);
}

// The pieces of a progressively drawn move end where the move ends.
TEST(BackplotPieces, PiecesJoinIntoTheWholeMove) {
  BackplotMove line;
  line.kind = BackplotMoveKind::Line;
  line.from = {0, 0, 0};
  line.to = {10, 20, -4};
  BackplotMove arc;
  arc.kind = BackplotMoveKind::Arc;
  arc.radius = -5;
  arc.startAngle = 90;
  arc.endAngle = -180;
  for (const BackplotMove& m : {line, arc}) {
    BackplotMove previous = PartOfMove(m, 0, 0.25);
    for (double t : {0.5, 0.75, 1.0}) {
      const BackplotMove p = PartOfMove(m, t - 0.25, t);
      EXPECT_DOUBLE_EQ(p.from.x, previous.to.x);
      EXPECT_DOUBLE_EQ(p.from.y, previous.to.y);
      EXPECT_DOUBLE_EQ(p.startAngle, previous.endAngle);
      previous = p;
    }
    EXPECT_DOUBLE_EQ(previous.to.z, m.to.z);
    EXPECT_DOUBLE_EQ(previous.endAngle, m.endAngle);
  }
}

}  // namespace
}  // namespace zk::test
