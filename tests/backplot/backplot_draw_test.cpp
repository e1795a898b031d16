// Backplot moves on a canvas: rapids dotted in the rapid colour, feed moves
// as wide paths in the feed colour, wire lines in the taper colour, drills as
// the stop marker with the wire circle, hidden tools not at all; and the
// control window's model.

#include <gtest/gtest.h>

#include "backplot_fixture.h"
#include "exchange/backplot_dialog.h"
#include "exchange/backplot_draw.h"
#include "test_env.h"
#include "view/recording_canvas.h"
#include "view/view.h"

namespace zk {
namespace {

using Kind = RecordingCanvas::Kind;
using test::HeaderData;
using test::Records;

struct BackplotDrawing : ::testing::Test, test::StoreFixture {
  RecordingCanvas canvas{400, 300};
  Display display{store, host, texts};
  BackplotDrawing() {
    display.bind(kMainWindow, &canvas);
    display.view.windows[kMainWindow].now = {10, 50, 250};
    display.view.toolpathDisplayed = true;
  }
  Rgb special(int code) { return display.palette.colourOf(code, {}); }
  void draw(const std::vector<BackplotMove>& moves) {
    for (const BackplotMove& m : moves) DrawBackplotMove(display.renderer, m);
  }
};

TEST_F(BackplotDrawing, RapidsFeedsAndArcsInTheirColoursAndWidths) {
  test::Replay r(Records{{10, HeaderData(1, 1, 0, "5 0 0", "0 0")},
                         {11, "41 .4 0 0 3 0"},
                         {1, "0 5 5 0 1"},
                         {3, "0 0 0 10 0 5 0 1"}});
  draw(r.run());
  const auto rapids = canvas.inColour(special(cc::Rapid));
  ASSERT_EQ(rapids.size() >= 2u, true) << canvas.describe();  // from home, and home again
  for (const auto* c : rapids) EXPECT_EQ(c->style, PenStyle::Dot);
  const auto feeds = canvas.inColour(special(cc::Feed));
  ASSERT_FALSE(feeds.empty()) << canvas.describe();
  // Wire 0.4 at 10 pixels a unit: 4 pixels wide.
  for (const auto* c : feeds) EXPECT_EQ(c->width, 4) << canvas.describe();
  EXPECT_FALSE(canvas.of(Kind::Polyline).empty());  // the arc
}

TEST_F(BackplotDrawing, ArcsRunOnTheirOwnSideOfTheCentreEitherWay) {
  // Quarter arcs between (0,10) and (10,0) around the origin: clockwise there,
  // counter-clockwise back. Both lie where x and y are not negative.
  test::Replay r(Records{{10, HeaderData(1, 1, 0, "0 10 0", "0 10")},
                         {2, "0 0 10 0 0 0 0 1"},
                         {3, "0 0 0 10 0 0 0 1"}});
  const std::vector<BackplotMove> moves = r.run();
  for (size_t i : {1u, 2u}) {
    canvas.reset();
    DrawBackplotMove(display.renderer, moves[i]);
    const auto arcs = canvas.of(Kind::Polyline);
    ASSERT_EQ(arcs.size(), 1u) << i;
    // The origin is at pixel (50, 250), ten pixels a unit.
    for (const Pixel& p : arcs[0]->pts) {
      EXPECT_GE(p.x, 49) << i << canvas.describe();
      EXPECT_LE(p.y, 251) << i << canvas.describe();
    }
  }
}

TEST_F(BackplotDrawing, WireLinesDrillsAndHiddenTools) {
  BackplotOptions o;
  o.hiddenOffsets = {2};
  test::Replay r(Records{{10, HeaderData(1, 1, 0, "0 0 0", "0 0", 44)},
                         {6, "0 3 4 0 3.5 4 10 1"},
                         {81, "0 7 8 0 0 2 0 0 0 0 -6 5"},
                         {10, HeaderData(2, 1, 0, "9 9 0", "0 0")},
                         {1, "0 12 12 0 1"}},
                 o);
  const std::vector<BackplotMove> moves = r.run();
  draw(moves);
  const auto taper = canvas.inColour(special(cc::Taper));
  ASSERT_FALSE(taper.empty()) << canvas.describe();
  EXPECT_EQ(taper[0]->kind, Kind::Line);
  EXPECT_EQ(taper[0]->pts[1], (Pixel{85, 210}));  // the upper guide at (3.5, 4), drawn flat
  ASSERT_EQ(canvas.of(Kind::Circle).size(), 1u);  // the drill's marker; no wire, no wire circle
  EXPECT_EQ(canvas.of(Kind::Circle)[0]->colour, special(cc::Stop));
  // The hidden tool's moves reach nothing: the last line drawn is the lower guide's.
  canvas.reset();
  DrawBackplotMove(display.renderer, moves[4]);
  EXPECT_TRUE(canvas.calls.empty());
}

TEST(BackplotDialog, CaptionModesAndTheAnalysisText) {
  test::Replay r(test::SmallJob());
  DialogModel m = AnalyseDialogModel(r.plot, true, r.texts);
  EXPECT_EQ(m.form, "frmAnalyse");
  EXPECT_EQ(m.caption, "Plot");
  ASSERT_TRUE(m.option(kNextMoveButton));
  EXPECT_TRUE(m.option(kNextMoveButton)->checked);
  EXPECT_EQ(m.option(kAutomaticButton)->caption, "Automatic (backplot all)");
  EXPECT_TRUE(m.option(kSimulateCheck)->checked);
  r.plot.next();
  r.plot.press(AnalyseControlKey(kNextOperationButton));
  m = AnalyseDialogModel(r.plot, false, r.texts);
  EXPECT_TRUE(m.option(kNextOperationButton)->checked);
  EXPECT_EQ(m.field(kAnalyseText)->text, "Path1 Rapid  T1");
  EXPECT_FALSE(m.field(kAnalyseText)->enabled);
  EXPECT_EQ(m.field(kAnalyseText)->label, "Double clicking saves text to Clipboard");

  r.plot.press(AnalyseControlKey(kPlotToEndCheck));
  while (!r.plot.finished()) r.plot.next();
  m = AnalyseDialogModel(r.plot, false, r.texts);
  EXPECT_EQ(m.caption, "Backplot Complete");
  EXPECT_EQ(m.field(kAnalyseText)->text, r.plot.analysis());
  EXPECT_TRUE(m.option(kPlotToEndCheck)->checked);
  EXPECT_FALSE(m.option(kNextMoveButton)->enabled);
  EXPECT_EQ(AnalyseControlKey(kStopButton), BackplotKey::Stop);
  EXPECT_EQ(AnalyseControlKey(kSimulateCheck), BackplotKey::None);
}

}  // namespace
}  // namespace zk
