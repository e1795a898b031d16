// The backplot's replay: the analysis of a hand-written file, the cases the
// figures hinge on, the stepping modes and what a damaged file does.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "backplot_fixture.h"
#include "base/msg_ids.h"
#include "base/ini_file.h"
#include "base/settings.h"
#include "test_env.h"

namespace zk {
namespace {

using test::HeaderData;
using test::Records;
using test::Replay;
using test::SmallJob;

TEST(Backplot, AnalysisOfASmallJob) {
  Replay r(SmallJob());
  // run() replays the whole file in PlotToEnd fashion and collects every move in order.
  const std::vector<BackplotMove> moves = r.run();
  // Home to start, feed, arc, feed, rapid, and the closing rapid home. The
  // Z of plain wire moves is a level the post writes as a comment, not a
  // motion: nothing moved in Z.
  ASSERT_EQ(moves.size(), 6u);
  // The extents, the Z range, the rapid and feed distances, the feed time and the tool count, one
  // per line and with no newline after the last.
  EXPECT_EQ(r.plot.analysis(),
            "<X0.0:10.0  Y0.0:10.0>\n"
            "<Z0.0:0.0>\n"
            "Rapid distance:22.0\n"
            "Feed distance:35.91\n"
            "Feed Time:37.71\n"
            "Number of Tools used:1");
  // The comment is the text of the file's record 15.
  EXPECT_EQ(r.plot.comment(), "Die plate, first cut");
  // toolFileUsed holds the path given to the replay once the file has been replayed to its end.
  EXPECT_EQ(r.plot.toolFileUsed(), "job.pst");
  // No progress display is left showing once the replay is over.
  EXPECT_FALSE(r.host.progressVisible);

  BackplotOptions noExtents;
  noExtents.showExtents = false;
  Replay quiet(SmallJob(), noExtents);
  quiet.run();
  // With showExtents off, the analysis begins with the rapid distance line; rfind at position 0
  // tests for that prefix.
  EXPECT_EQ(quiet.plot.analysis().rfind("Rapid distance:22.0\n", 0), 0u) << quiet.plot.analysis();
}

TEST(Backplot, MovesAreColouredAndTextedAsTheyAreShown) {
  Replay r(SmallJob());
  std::vector<std::string> texts;
  std::vector<BackplotMove> moves;
  // PlotToEnd stops the replay from waiting, so next() can be called until the file is finished
  // and the status read after each move.
  r.plot.press(BackplotKey::PlotToEnd);
  while (!r.plot.finished()) {
    const BackplotStep s = r.plot.next();
    // Steps that draw nothing, such as those of records 11 and 15, carry no move and are left out.
    if (!s.move) continue;
    moves.push_back(*s.move);
    texts.push_back(r.host.status);
  }
  ASSERT_EQ(moves.size(), 6u);
  // The status line reads "Path<n> <kind>  T<tool>", with two spaces before the tool.
  EXPECT_EQ(texts[0], "Path1 Rapid  T1");
  EXPECT_EQ(texts[1], "Path1 Line  T1");
  EXPECT_EQ(texts[2], "Path1 Arc  T1");
  EXPECT_EQ(moves[0].colour, cc::Rapid);
  EXPECT_EQ(moves[1].colour, cc::Feed);
  EXPECT_EQ(moves[2].kind, BackplotMoveKind::Arc);
  EXPECT_DOUBLE_EQ(moves[2].radius, 5);
  // The closing rapid ends at home, X 0 in SmallJob's header.
  EXPECT_EQ(moves[5].line, 0);  // the closing rapid is no record of the file
  EXPECT_DOUBLE_EQ(moves[5].to.x, 0);

  BackplotOptions noPath;
  noPath.noAddPath = true;
  Replay plain(SmallJob(), noPath);
  plain.plot.next();
  // With noAddPath the "Path1 " prefix is dropped from the status text.
  EXPECT_EQ(plain.host.status, "Rapid  T1");
}

// Passes carry offset numbers of their own: the first operation's keeps the
// feed colour, a skim with another offset number draws in its path colour
// (the tool record's index, or one made from the offset number), so the two
// stand apart where they lie a few hundredths apart.
TEST(Backplot, SkimPassesDrawInTheirOffsetColours) {
  // Three operations alike but for their offset numbers 1, 2 and 3; only the third's record 11
  // ends in 9.
  const Records rough = {{10, HeaderData(1, 0, 0, "10 0 0", "0 0")}, {11, "0 .25 0 1 3 0"}, {1, "41 10 10 0 0"}};
  const Records skim = {{10, HeaderData(2, 0, 0, "10 0 0", "0 0")}, {11, "0 .25 0 1 3 0"}, {1, "41 10 10 0 0"}};
  const Records painted = {{10, HeaderData(3, 0, 0, "10 0 0", "0 0")}, {11, "0 .25 0 1 3 9"}, {1, "41 10 10 0 0"}};
  Records all = rough;
  all.insert(all.end(), skim.begin(), skim.end());
  all.insert(all.end(), painted.begin(), painted.end());
  Replay r(all);
  std::vector<int> feedColours;
  for (const BackplotMove& m : r.run())
    if (m.kind == BackplotMoveKind::Line) feedColours.push_back(m.colour);
  // The first operation keeps the feed colour, offset 2 gets 2 % 9 + 4, which is 6, and the third
  // takes the 9 from its record 11.
  EXPECT_EQ(feedColours, (std::vector<int>{cc::Feed, 2 % 9 + 4, 9}));
  // One offset number all through: the feed colour, as ever.
  Replay single(SmallJob());
  // Non-rapid moves are the feed, arc and feed lines; all three keep the feed colour.
  for (const BackplotMove& m : single.run())
    if (m.kind != BackplotMoveKind::Rapid) {
      EXPECT_EQ(m.colour, cc::Feed);
    }
}

// The figures reported for the cases that decide them.
TEST(Backplot, ToolsFeedTimeAndArcLengths) {
  // A header with feed 4 and register 0, so times are distances divided by 4.
  const std::string header1 = HeaderData(1, 4, 0, "0 0 0", "0 0");
  struct Case {
    const char* name;
    Records records;
    int tools;
    double feedDistance;
    double feedTime;
  };
  // c10 and s10 give the point at 10 degrees on a circle of radius 10; at350 is its mirror image
  // at -10, that is 350 degrees.
  const double c10 = 10 * std::cos(10 * std::numbers::pi / 180), s10 = 10 * std::sin(10 * std::numbers::pi / 180);
  const std::string at350 = std::to_string(c10) + " " + std::to_string(-s10);
  const std::string to10 = "0 0 " + std::to_string(c10) + " " + std::to_string(s10) + " 0 0 0 2";
  // Worked figures: two feeds of 10 at feed 4 take 5; feed 2 times register 5 over a distance of
  // 10 takes 1; a move of 3 in XY and 4 in Z counts a distance of 5 but a time of (3 + 4) / 4; the
  // full circle adds 2 times pi times 10 to the feed of 10.
  const Case cases[] = {
      {"a record 14 keeps the tool", {{10, header1}, {1, "0 10 0 0 4"}, {14, header1}, {1, "0 0 0 0 4"}}, 1, 20, 5},
      {"a second record 10 is a second tool",
       {{10, header1}, {1, "0 10 0 0 4"}, {10, HeaderData(2, 4, 0, "10 0 0", "0 0")}, {1, "0 20 0 0 4"}},
       2, 20, 5},
      {"feed 0 is read as 1", {{10, HeaderData(1, 0, 0, "0 0 0", "0 0")}, {1, "0 10 0 0 4"}}, 1, 10, 10},
      {"feed times register", {{10, HeaderData(1, 2, 5, "0 0 0", "0 0")}, {1, "0 10 0 0 4"}}, 1, 10, 1},
      {"a Z change takes time too", {{10, header1}, {1, "0 3 0 4 4"}}, 1, 5, 7.0 / 4},
      {"equal angles make a full circle", {{10, header1}, {1, "0 10 0 0 4"}, {3, "0 0 10 0 0 0 0 2"}}, 1,
       10 + 20 * std::numbers::pi, (10 + 20 * std::numbers::pi) / 4},
      {"a counter-clockwise arc over 0 degrees sweeps 20",
       {{10, header1}, {0, "0 " + at350 + " 0 0"}, {3, to10}}, 1, 20 * std::numbers::pi * 20 / 360,
       20 * std::numbers::pi * 20 / 360 / 4},
      {"the same ends clockwise sweep 340",
       {{10, header1}, {0, "0 " + at350 + " 0 0"}, {2, to10}}, 1, 20 * std::numbers::pi * 340 / 360,
       20 * std::numbers::pi * 340 / 360 / 4},
  };
  // Each case gets a fresh replay, so tools and totals do not carry over between cases.
  for (const Case& c : cases) {
    Replay r(c.records);
    r.run();
    EXPECT_EQ(r.plot.totals().tools, c.tools) << c.name;
    // The arc's ends are written with six decimals.
    EXPECT_NEAR(r.plot.totals().feedDistance, c.feedDistance, 1e-5) << c.name;
    // Feed time is checked to the same tolerance as the distance, since it is derived from the
    // same six-decimal ends.
    EXPECT_NEAR(r.plot.totals().feedTime, c.feedTime, 1e-5) << c.name;
  }
}

// Header kind 4 widens the extents by the 0.5 written in record 11; kind 2 adds nothing.
TEST(Backplot, ExtentsTakeTheWireDiameterExceptForKindTwo) {
  for (int kind : {4, 2}) {
    Replay r(Records{{10, HeaderData(1, 1, 0, "5 5 0", "0 0", kind)}, {11, "41 .5 0 0 3 0"}, {1, "0 8 5 0 1"}});
    r.run();
    const BackplotExtents& e = r.plot.totals().extents;
    const double margin = kind == 2 ? 0 : 0.5;
    // The feed ends at X 8, so maxX is 8.5 for kind 4 and 8 for kind 2.
    EXPECT_DOUBLE_EQ(e.maxX, 8 + margin) << kind;
    EXPECT_DOUBLE_EQ(e.minY, -margin) << kind;  // the home point
  }
  Replay empty(Records{{15, "nothing to cut"}});
  empty.run();
  // A file with no moves leaves the extents at their starting values, with each minimum above its
  // maximum, and they are printed as they are.
  EXPECT_EQ(empty.plot.analysis().substr(0, 31), "<X9999999.0:-9999999.0  Y999999") << empty.plot.analysis();
}

TEST(Backplot, TheLastRapidGoesHomeOrWithHomeMoveOffToTheLastStart) {
  // Two operations with home at (-5, -5); the second starts at (20, 2).
  const Records job = {{10, HeaderData(1, 1, 0, "2 2 0", "-5 -5")},
                       {1, "0 4 2 0 1"},
                       {10, HeaderData(2, 1, 0, "20 2 0", "-5 -5")},
                       {1, "0 24 2 0 1"}};
  for (bool off : {false, true}) {
    BackplotOptions o;
    o.homeMoveOff = off;
    Replay r(job, o);
    const std::vector<BackplotMove> moves = r.run();
    ASSERT_FALSE(moves.empty());
    const Point3 end = moves.back().to;
    // The closing rapid ends at home, or with homeMoveOff at the start of the last operation.
    EXPECT_EQ(end.x, off ? 20 : -5) << off;
    EXPECT_EQ(end.y, off ? 2 : -5) << off;
  }
}

// A new replay is in Single mode; each move leaves it waiting until a key such as space is
// pressed.
TEST(Backplot, SingleModeWaitsForAStepAfterEachMove) {
  Replay r(SmallJob());
  EXPECT_EQ(r.plot.mode(), BackplotMode::Single);
  ASSERT_TRUE(r.plot.ready());
  BackplotStep s = r.plot.next();
  ASSERT_TRUE(s.move);
  EXPECT_EQ(s.wait, BackplotWait::ForKey);
  EXPECT_FALSE(r.plot.ready());
  EXPECT_TRUE(r.plot.press(BackplotKeyOf(' ')));
  EXPECT_TRUE(r.plot.ready());
  s = r.plot.next();
  EXPECT_EQ(s.move->kind, BackplotMoveKind::Line);
  EXPECT_FALSE(r.plot.ready());
}

TEST(Backplot, AutomaticModePausesAndRefreshesTheTextOnlyForLongPauses) {
  struct Case {
    double delay;
    bool autoAnalyse;
    bool simulate;
    double pause;
    bool refresh;
  };
  // The pause is the delay, except that simulating the feedrate without autoAnalyse gives no
  // pause; the text is refreshed for a delay of 0.5, or with autoAnalyse on, but not when there is
  // no pause.
  const Case cases[] = {
      {0.5, false, false, 0.5, true},
      {0.1, false, false, 0.1, false},
      {0.1, true, false, 0.1, true},
      {0.5, false, true, 0, false},  // the progressive drawing paces itself
      {0.5, true, true, 0.5, true},
  };
  for (const Case& c : cases) {
    BackplotOptions o;
    o.delay = c.delay;
    o.autoAnalyse = c.autoAnalyse;
    o.simulateFeedrate = c.simulate;
    Replay r(SmallJob(), o);
    r.plot.press(BackplotKeyOf('a'));
    EXPECT_EQ(r.plot.mode(), BackplotMode::Automatic);
    const BackplotStep s = r.plot.next();
    EXPECT_EQ(s.pauseSeconds, c.pause) << c.delay << c.autoAnalyse << c.simulate;
    // The step waits for a pause only when its pause is above zero.
    EXPECT_EQ(s.wait, c.pause > 0 ? BackplotWait::Pause : BackplotWait::None);
    EXPECT_EQ(s.refreshAnalysis, c.refresh) << c.delay << c.autoAnalyse << c.simulate;
    // In Automatic mode the replay is ready again straight after a step.
    EXPECT_TRUE(r.plot.ready());
  }
  Replay r(SmallJob());
  // ToggleAutomatic switches between Automatic and Single.
  r.plot.press(BackplotKey::ToggleAutomatic);
  EXPECT_EQ(r.plot.mode(), BackplotMode::Automatic);
  r.plot.press(BackplotKey::ToggleAutomatic);
  EXPECT_EQ(r.plot.mode(), BackplotMode::Single);
  r.plot.press(BackplotKey::Automatic);
  // 'S' returns an automatic replay to Single and clears its pause.
  r.plot.press(BackplotKeyOf('S'));
  EXPECT_EQ(r.plot.mode(), BackplotMode::Single);
  EXPECT_EQ(r.plot.pause(), 0);
}

TEST(Backplot, NextOperationRunsToTheNextHeaderAndWaitsThere) {
  // One header, three feeds, a record 14 and two more feeds.
  const Records job = {{10, HeaderData(1, 1, 0, "0 0 0", "0 0")}, {1, "0 1 0 0 1"}, {1, "0 2 0 0 1"},
                       {1, "0 3 0 0 1"},  {14, HeaderData(1, 1, 0, "0 0 0", "0 0")}, {1, "0 4 0 0 1"},
                       {1, "0 5 0 0 1"}};
  Replay r(job);
  r.plot.next();  // the rapid of the first header
  // 'O' runs on without waiting until the next operation.
  r.plot.press(BackplotKeyOf('O'));
  int withoutWait = 0;
  BackplotStep s;
  for (;;) {
    ASSERT_TRUE(r.plot.ready());
    s = r.plot.next();
    if (s.wait == BackplotWait::ForKey) break;
    ++withoutWait;
  }
  // The three feeds of the first operation go by without a wait.
  EXPECT_EQ(withoutWait, 3);
  // Record 14 draws nothing: the first move after it is where the replay waits.
  EXPECT_EQ(s.move->to.x, 4);
  // Once it has stopped at the next operation, the replay is back in Single mode.
  EXPECT_EQ(r.plot.mode(), BackplotMode::Single);
}

TEST(Backplot, PlotToEndAndStop) {
  Replay r(SmallJob());
  // '+' ticks plot to end, and the next step does not wait.
  EXPECT_TRUE(r.plot.press(BackplotKeyOf('+')));
  EXPECT_TRUE(r.plot.plotToEndTicked());
  EXPECT_EQ(r.plot.next().wait, BackplotWait::None);
  r.plot.press(BackplotKeyOf('a'));  // plot to end lasts to the end of the file
  EXPECT_EQ(r.plot.mode(), BackplotMode::PlotToEnd);

  // Escape after one move stops the replay: it is finished, the analysis is empty, no tool file is
  // recorded, the status is cleared and any later step reports finished.
  Replay stopped(SmallJob());
  stopped.plot.next();
  EXPECT_TRUE(stopped.plot.press(BackplotKeyOf(kEscapeKey)));
  EXPECT_TRUE(stopped.plot.finished());
  EXPECT_TRUE(stopped.plot.stopped());
  EXPECT_TRUE(stopped.plot.analysis().empty());
  EXPECT_FALSE(stopped.plot.toolFileUsed());
  EXPECT_EQ(stopped.host.status, "");
  EXPECT_TRUE(stopped.plot.next().finished);
}

TEST(Backplot, KeysOfTheDrawingWindow) {
  EXPECT_EQ(BackplotKeyOf('s'), BackplotKey::Single);
  EXPECT_EQ(BackplotKeyOf('A'), BackplotKey::Automatic);
  EXPECT_EQ(BackplotKeyOf('o'), BackplotKey::None);  // only the capital letter
  // These capitals are taken as keys but do nothing; press() returns true for them and false for
  // None.
  for (char c : {'D', 'F', 'H', 'R', 'Z'}) EXPECT_EQ(BackplotKeyOf(c), BackplotKey::Ignored) << c;
  EXPECT_EQ(BackplotKeyOf('x'), BackplotKey::None);
  Replay r(SmallJob());
  EXPECT_FALSE(r.plot.press(BackplotKey::None));
  EXPECT_TRUE(r.plot.press(BackplotKey::Ignored));
  EXPECT_EQ(r.plot.mode(), BackplotMode::Single);
}

TEST(Backplot, NotPostOutLeavesToolFileUsedAlone) {
  BackplotOptions o;
  o.notPostOut = true;
  // With notPostOut, a replay that runs to its end still records no tool file.
  Replay r(SmallJob(), o);
  r.run();
  EXPECT_FALSE(r.plot.toolFileUsed());
}

TEST(Backplot, HiddenToolsAreNotDrawnAndReportedAtTheEnd) {
  BackplotOptions o;
  o.hiddenOffsets = {2};
  // Offset 2 is hidden; moves[3] is the feed of the second operation.
  Replay r(Records{{10, HeaderData(1, 1, 0, "0 0 0", "0 0")}, {1, "0 1 0 0 1"},
                   {10, HeaderData(2, 1, 0, "5 0 0", "0 0")}, {1, "0 6 0 0 1"}},
           o);
  const std::vector<BackplotMove> moves = r.run();
  EXPECT_TRUE(moves[1].visible);
  EXPECT_FALSE(moves[3].visible);
  // Each operation feeds 1, so the total of 2 includes the hidden feed.
  EXPECT_EQ(r.plot.totals().feedDistance, 2);  // hidden paths still count
  // One message at the end, however many moves were hidden.
  ASSERT_EQ(r.host.messages.size(), 1u);
  EXPECT_EQ(r.host.messages[0].text, "Some Path(s) are Invisible");
  EXPECT_EQ(r.host.messages[0].title, "Information");
}

TEST(Backplot, WireLinesAndDrills) {
  BackplotOptions o;
  // Header kind 44 with a wire of .3, a wire line from (3, 4, 0) to the upper guide (3.5, 4, 10),
  // a drill and a closing record 80.
  Replay r(Records{{10, HeaderData(1, 1, 0, "0 0 0", "0 0", 44)},
                   {11, "41 .3 0 0 3 0"},
                   {6, "0 3 4 0 3.5 4 10 1"},
                   {81, "0 7 8 0 0 2 0 0 0 0 -6 5"},
                   {80, ""}},
           o);
  std::vector<std::string> texts;
  r.plot.press(BackplotKey::PlotToEnd);
  std::vector<BackplotMove> moves;
  while (!r.plot.finished()) {
    const BackplotStep s = r.plot.next();
    if (s.move) moves.push_back(*s.move), texts.push_back(r.host.status);
  }
  // The header's rapid, the wire line, the drill and the closing rapid.
  ASSERT_EQ(moves.size(), 4u);
  EXPECT_EQ(moves[1].kind, BackplotMoveKind::WireLine);
  EXPECT_EQ(moves[1].colour, cc::Taper);
  // A wire line's status adds the lower point as X, Y, Z and the upper guide as U, V, W on lines
  // of their own.
  EXPECT_EQ(texts[1], "Path1 WLine  T1\nX:3  Y:4  Z:0\nU:3.5  V:4  W:10");
  EXPECT_EQ(moves[2].kind, BackplotMoveKind::Drill);
  EXPECT_EQ(texts[2], "Path1 Drill  T1");
  // Feed: 5 along the lower guide and the drill's depth of 6; rapid: twice
  // the retract height of 5, and the closing rapid home from the drill.
  EXPECT_DOUBLE_EQ(r.plot.totals().feedDistance, 11);
  EXPECT_NEAR(r.plot.totals().rapidDistance, 10 + std::sqrt(49 + 64 + 25), 1e-9);
  // The upper guide's W of 10 sets the highest Z.
  EXPECT_DOUBLE_EQ(r.plot.totals().extents.maxZ, 10);
}

TEST(Backplot, FieldsRoundedToTheDisplayDecimals) {
  BackplotOptions o;
  o.roundFields = true;
  o.decimalPlaces = 1;
  Replay r(Records{{10, HeaderData(1, 1, 0, "0 0 0", "0 0")}, {1, "0 1.04 0 0 1"}}, o);
  r.run();
  // A feed of 1.04 is rounded to one decimal, 1.0, before it is added.
  EXPECT_DOUBLE_EQ(r.plot.totals().feedDistance, 1.0);
}

TEST(Backplot, ADamagedFileReplaysWhatCameBeforeTheFault) {
  const std::string good = test::ToolpathText({{10, HeaderData(1, 1, 0, "0 0 0", "0 0")}, {1, "0 4 0 0 1"}});
  struct Case {
    const char* name;
    std::string text;
    std::string status;
  };
  const Case cases[] = {
      {"a code line without its data line", good + "1\r\n", "End of File reached unexpectedly"},
      {"a code line that is no code", good + "1x\r\n0 1 1 0 0\r\n", "Line 5: a record code was expected [1x]"},
  };
  for (const Case& c : cases) {
    Replay r(c.text);
    const std::vector<BackplotMove> moves = r.run();
    // Both faults keep what was read before them, including the closing rapid home.
    EXPECT_EQ(moves.size(), 3u) << c.name;  // header rapid, feed, closing rapid
    EXPECT_EQ(r.plot.totals().feedDistance, 4) << c.name;
    EXPECT_EQ(r.host.status, c.status) << c.name;
    // A read fault beeps once, records no tool file and keeps the error.
    EXPECT_EQ(r.host.beeps, 1) << c.name;
    EXPECT_FALSE(r.plot.toolFileUsed()) << c.name;
    ASSERT_TRUE(r.plot.readError()) << c.name;
  }
}

TEST(Backplot, NumbersNoFileShouldHoldAreSurvived) {
  // Values up to 1E308 in the header, tool, arc, feed and drill records.
  Replay r(Records{{10, "1 -1 1E300 1E308 1 0 -1E308 1E308 1E308 0 1E308 -1E308 0 -1E308 0 0 0 1E308"},
                   {11, "41 1E308 0 0 3 -1E308"},
                   {2, "0 0 1E308 1E308 -1E308 1E308 1E308 1E308"},
                   {1, "0 1E308 1E308 1E308 0"},
                   {81, "0 1E308 1E308 0 0 0 0 0 0 0 1E308 1E308"}});
  r.run();
  // The replay still reaches its end and prints an analysis.
  EXPECT_TRUE(r.plot.finished());
  EXPECT_FALSE(r.plot.analysis().empty());
}

TEST(Backplot, AMissingFileSaysSoOnTheStatusLine) {
  test::TempDir dir;
  RecordingHost host;
  MessageTable texts;
  const std::string path = dir.file("none.pst");
  // Open returns no replay when the file is missing and puts its path on the status line.
  EXPECT_FALSE(Backplot::Open(path, {}, host, texts));
  EXPECT_EQ(host.status, "File [" + path + "] not found");
  test::WriteFileBytes(path, test::ToolpathText(SmallJob()));
  std::optional<Backplot> b = Backplot::Open(path, {}, host, texts);
  ASSERT_TRUE(b);
  RunBackplotToEnd(*b, [](const BackplotMove&) {});
  // After a run to the end, toolFileUsed is the path the replay was opened from.
  EXPECT_EQ(b->toolFileUsed(), path);
}

TEST(Backplot, OptionsFromTheSettings) {
  Settings s;
  s.noAddPath = true;
  s.homeMoveOff = true;
  // backplotWithDecimalPlaces becomes roundFields.
  s.backplotWithDecimalPlaces = true;
  s.backPlotDelay = 0.4;
  s.autoAnalyse = true;
  s.notPostOut = true;
  const BackplotOptions o = BackplotOptionsFromSettings(s);
  EXPECT_TRUE(o.noAddPath && o.homeMoveOff && o.roundFields && o.autoAnalyse && o.notPostOut);
  EXPECT_EQ(o.delay, 0.4);

  test::TempDir dir;
  const std::string ini = dir.file("Zelkora V5.INI");
  // The options are read from the [Options] and [ToolPathWire] sections; NotPostOut is given as
  // True rather than 1.
  test::WriteFileBytes(ini, "[Options]\nNoAddPath=1\nNotPostOut=True\n[ToolPathWire]\nHomeMoveOff=1\n"
                            "BackplotWithDecimalPlaces=1\nBackPlotDelay=0\n");
  IniFile file(ini);
  SettingsReadOptions ro;
  // readOnly lets the settings be read without the file being written back.
  ro.readOnly = true;
  const BackplotOptions read = BackplotOptionsFromSettings(ReadSettings(file, ro));
  EXPECT_TRUE(read.noAddPath && read.notPostOut && read.homeMoveOff && read.roundFields);
  // BackPlotDelay=0 in the file leaves the delay at 0.1.
  EXPECT_EQ(read.delay, 0.1);  // taken only when above 0
  // A settings file that does not exist leaves every option off.
  const BackplotOptions none = BackplotOptionsFromSettings(ReadSettings(file = IniFile(dir.file("none.INI")), ro));
  EXPECT_FALSE(none.noAddPath || none.notPostOut || none.homeMoveOff || none.roundFields);
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

TEST(Backplot, TheMoveLeavingAContourStartIsMarked) {
  // A rapid, a lead-in arc, record 13 "Start_C", two feeds and record 13 "End_C".
  test::Replay r(test::Records{{10, test::HeaderData(1, 1, 0, "5 0 0", "0 0")},
                              {11, "41 .25 0 0 3 0"},
                              {0, "41 5 -2 0 0"},
                              {3, "0 0 5 0 5 -1 0 1"},  // the lead-in
                              {13, "Start_C"},
                              {1, "0 10 0 0 1"},
                              {1, "0 10 5 0 1"},
                              {13, "End_C"}});
  const std::vector<BackplotMove> moves = r.run();
  int marked = 0;
  for (const BackplotMove& m : moves) {
    if (!m.contourStart) continue;
    ++marked;
    EXPECT_EQ(m.kind, BackplotMoveKind::Line);
    EXPECT_DOUBLE_EQ(m.from.x, 5);
    EXPECT_DOUBLE_EQ(m.from.y, 0);
  }
  // Only the first feed after Start_C is marked; it leaves (5, 0), where the lead-in arc ended,
  // and the arc itself is not marked.
  EXPECT_EQ(marked, 1);
}

}  // namespace
}  // namespace zk
