// Trim, the breaks, chamfer and the offsets as commands: picks in drawing
// units, the dialogs, Oops and the values the dialogs offer again.

#include <gtest/gtest.h>

#include "command_fixture.h"
#include "commands/command_table.h"

namespace zk {
namespace {

class EditCommands : public test::CommandFixture {};

TEST_F(EditCommands, TrimKeepsThePickedSideAndExtends) {
  struct Case {
    double cutX;   // the vertical trimming line
    double pickX;  // where the line to trim is picked
    Point2 a, b;   // the result
  } cases[] = {
      {5, 2, {5, 0}, {0, 0}},
      {5, 8, {5, 0}, {10, 0}},
      {15, 2, {15, 0}, {0, 0}},  // beyond the end: extended
  };
  // Each case on its own row, 20 units apart.
  double y = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pickX);
    // The line to trim runs 0..10 on its row; the cutter is vertical at cutX and spans y ± 5.
    const int32_t line = addLine(0, y, 10, y);
    addLine(c.cutX, y - 5, c.cutX, y + 5);
    ASSERT_TRUE(ctl->activate("mnuMTrimOrExtend"));
    EXPECT_EQ(ctl->prompt(), "[Single] Pick Element to Trim");
    click(c.pickX, y);
    EXPECT_EQ(ctl->prompt(), "Pick Trimming Element");
    // The second pick is on the cutter, 3 above the row, so it is not near the line being trimmed.
    click(c.cutX, y + 3);
    EXPECT_TRUE(LineIs(at(line), {c.a.x, y}, {c.b.x, y}));
    // After one trim the command goes back to its first pick.
    EXPECT_EQ(ctl->stage(), zk::Stage::FirstPick);
    EXPECT_EQ(ctl->prompt(), "[Single] Pick Element to Trim");
    y += 20;
  }
}

// Picking the line being trimmed again as the trimming element beeps, leaves the line whole and
// keeps waiting at LaterPick.
TEST_F(EditCommands, TrimTheSameElementTwiceBeeps) {
  const int32_t line = addLine(0, 0, 10, 0);
  addLine(5, -5, 5, 5);
  ctl->activate("mnuMTrimOrExtend");
  click(2, 0);
  const int beeps = host.beeps;
  click(3, 0);
  EXPECT_GT(host.beeps, beeps);
  EXPECT_EQ(ctl->stage(), zk::Stage::LaterPick);
  EXPECT_TRUE(LineIs(at(line), {0, 0}, {10, 0}));
}

TEST_F(EditCommands, DoubleTrimCutsBothAndOopsRestores) {
  const int32_t a = addLine(-10, 0, 10, 0);
  const int32_t b = addLine(0, -10, 0, 10);
  // Toggle 3 switches trim to Double mode, which its prompt prefix shows.
  ctl->activate("barToggle", 3);
  ASSERT_TRUE(ctl->activate("mnuMTrimOrExtend"));
  EXPECT_EQ(ctl->prompt(), "[Double] Pick First element to Trim");
  click(6, 0);
  click(0, -6);
  // Each line keeps the side it was picked on: a keeps x > 0 and b keeps y < 0, both cut at the
  // origin.
  EXPECT_TRUE(LineIs(at(a), {0, 0}, {10, 0}));
  EXPECT_TRUE(LineIs(at(b), {0, 0}, {0, -10}));
  // Oops restores both lines from a single undo.
  ctl->activate("barSelect", 2);  // Oops
  EXPECT_TRUE(LineIs(at(a), {-10, 0}, {10, 0}));
  EXPECT_TRUE(LineIs(at(b), {0, -10}, {0, 10}));
}

TEST_F(EditCommands, BreakMultipleIntoThree) {
  addLine(0, 0, 9, 0);
  ASSERT_TRUE(ctl->activate("mnuMBreakMultiple"));
  // A 9-unit line broken into 3 gives 0–3, 3–6 and 6–9.
  click(4, 0);
  ASSERT_TRUE(ctl->dialog().open);
  EXPECT_EQ(ctl->dialog().caption, "Break");
  EXPECT_EQ(ctl->dialog().fields[0].text, "2");
  ok("3");
  const auto pieces = lines();
  ASSERT_EQ(pieces.size(), 3u);
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(LineIs(pieces[k], {3.0 * k, 0}, {3.0 * k + 3, 0})) << k;
  // The original slot 11 is marked deleted, and the live-line counter counts only the three new
  // pieces.
  EXPECT_EQ(app->store.typeAt(11), et::deleted(et::Line));
  EXPECT_EQ(app->store.counters.lines, 3);
  EXPECT_EQ(ctl->stage(), zk::Stage::FirstPick);
  // The count is offered again; below 2 it is remembered as 2 and does nothing.
  click(1.5, 0);
  EXPECT_EQ(ctl->dialog().fields[0].text, "3");
  // A count of 1 changes nothing and is offered again as 2.
  ok("1");
  EXPECT_EQ(lines().size(), 3u);
  click(1.5, 0);
  EXPECT_EQ(ctl->dialog().fields[0].text, "2");
}

TEST_F(EditCommands, BreakAtPointAndAtTheEnd) {
  const int32_t line = addLine(0, 0, 10, 0);
  ASSERT_TRUE(ctl->activate("mnuMBreakAtPoint"));
  click(7, 0);
  EXPECT_EQ(ctl->prompt(), "Pick Break Point");
  // The click at (4,3) projects onto the line at (4,0). The original slot keeps 0–4 and the new
  // piece 4–10 is appended.
  click(4, 3);  // off the line: the foot of the perpendicular
  const auto pieces = lines();
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_TRUE(LineIs(at(line), {0, 0}, {4, 0}));
  EXPECT_TRUE(LineIs(pieces[1], {4, 0}, {10, 0}));
  click(8, 0);
  // A break at the line's own end would leave a zero-length piece, so it is refused with a
  // message.
  click(10, 0);  // the end: nothing
  EXPECT_TRUE(messageShown("Zero Length not allowed"));
  EXPECT_EQ(lines().size(), 2u);
}

// The break point is where the line was clicked, unless a point element or
// an end lies in the gravity box.
TEST_F(EditCommands, BreakAtPointOnTheLineItself) {
  const int32_t line = addLine(0, 0, 10, 0);
  ASSERT_TRUE(ctl->activate("mnuMBreakAtPoint"));
  click(7, 0);
  click(3, 0);  // on the line, far from either end
  ASSERT_EQ(lines().size(), 2u);
  EXPECT_TRUE(LineIs(at(line), {0, 0}, {3, 0}));
  EXPECT_TRUE(LineIs(lines()[1], {3, 0}, {10, 0}));
  EXPECT_FALSE(messageShown("Zero Length not allowed"));

  // A point element near the click wins over the clicked spot.
  addPoint(6, 0.01);
  click(8, 0);
  click(6.05, 0);
  ASSERT_EQ(lines().size(), 3u);
  bool atPoint = false;
  for (const WorkElem& l : lines()) atPoint = atPoint || std::fabs(l.x[1] - 6) < 1e-9 || std::fabs(l.x[4] - 6) < 1e-9;
  EXPECT_TRUE(atPoint) << "broken under the point element, not at the click";
}

TEST_F(EditCommands, ChamferTwoAndThreeAtTheOrigin) {
  const int32_t a = addLine(0, 0, 10, 0);
  const int32_t b = addLine(0, 0, 0, 10);
  ASSERT_TRUE(ctl->activate("mnuLChamfer"));
  click(6, 0);
  click(0, 6);
  ASSERT_TRUE(ctl->dialog().open);
  EXPECT_EQ(ctl->dialog().caption, "Chamfer");
  // The first value, 2, cuts along the first picked line and the second, 3, along the second; the
  // new chamfer line joins (2,0) to (0,3).
  ok({"2", "3"});
  EXPECT_TRUE(LineIs(at(a), {2, 0}, {10, 0}));
  EXPECT_TRUE(LineIs(at(b), {0, 3}, {0, 10}));
  const auto all = lines();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_TRUE(LineIs(all[2], {2, 0}, {0, 3}));
  EXPECT_EQ(ctl->prompt(), "Pick First Line");
  // Oops takes the chamfer back.
  ctl->activate("barSelect", 2);
  EXPECT_TRUE(LineIs(at(a), {0, 0}, {10, 0}));
  EXPECT_TRUE(LineIs(at(b), {0, 0}, {0, 10}));
  EXPECT_EQ(lines().size(), 2u);
}

TEST_F(EditCommands, ChamferLongerThanTheLineIsRefused) {
  const int32_t a = addLine(0, 0, 10, 0);
  addLine(0, 0, 0, 10);
  ctl->activate("mnuLChamfer");
  click(6, 0);
  click(0, 6);
  // A chamfer of 12 exceeds the 10-unit first line, so nothing changes.
  ok({"12", "3"});
  EXPECT_TRUE(messageShown("Chamfer one is longer than line one"));
  EXPECT_TRUE(LineIs(at(a), {0, 0}, {10, 0}));
  EXPECT_EQ(lines().size(), 2u);
}

TEST_F(EditCommands, LineOffsetCopyAndMove) {
  const int32_t line = addLine(0, 0, 10, 0);
  ASSERT_TRUE(ctl->activate("mnuLOffset"));
  click(3, 0);
  EXPECT_EQ(ctl->prompt(), "Indicate Offset Side");
  // The side click above the line sends the copy to y = +5, and the original stays where it was.
  click(5, 2);
  ok("5");
  auto all = lines();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_TRUE(LineIs(all[1], {0, 5}, {10, 5}));
  EXPECT_TRUE(LineIs(at(line), {0, 0}, {10, 0}));
  EXPECT_EQ(ctl->prompt(), "Pick Line to Offset");
  // Move mode moves the picked line itself, below this time.
  ctl->activate("barToggle", 5);
  // Toggle 5 now reads false, which is move mode.
  ASSERT_FALSE(ctl->toggle(5));
  click(3, 0);
  click(5, -1);
  ok("2");
  EXPECT_TRUE(LineIs(at(line), {0, -2}, {10, -2}));
  EXPECT_EQ(lines().size(), 2u);
}

TEST_F(EditCommands, ArcOffsetBeyondTheRadiusIsReported) {
  const int32_t arc = addArc(0, 0, 5, 0, 90);
  ASSERT_TRUE(ctl->activate("mnuCOffset"));
  click(5, 0.5);
  // An offset of 6 inward from radius 5 is refused; an offset of 2 then gives radius 3 with the
  // same 0..90 angles.
  click(1, 1);  // inside
  ok("6");
  EXPECT_TRUE(messageShown("Offset Greater than Radius"));
  EXPECT_EQ(arcs().size(), 1u);
  EXPECT_EQ(ctl->stage(), zk::Stage::FirstPick);
  EXPECT_EQ(ctl->prompt(), "Pick Arc to Offset");
  click(5, 0.5);
  click(1, 1);
  ok("2");
  const auto all = arcs();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_NEAR(all[1].x[4], 3, 1e-9);
  EXPECT_NEAR(all[1].x[5], 0, 1e-9);
  EXPECT_NEAR(all[1].x[6], 90, 1e-9);
  EXPECT_NEAR(at(arc).x[4], 5, 1e-9);
}

TEST_F(EditCommands, OneOffsetDistanceServesLinesAndArcs) {
  addLine(0, 0, 10, 0);
  addArc(30, 0, 5, 0, 180);
  ctl->activate("mnuLOffset");
  click(3, 0);
  click(3, 1);
  // The first dialog offers 1. Each value entered is then offered again by the line and the arc
  // offsets alike.
  EXPECT_EQ(ctl->dialog().fields[0].text, "1");
  ok("2.5");
  ctl->activate("mnuCOffset");
  click(30, 5);
  click(30, 9);
  EXPECT_EQ(ctl->dialog().fields[0].text, "2.5");
  ok("0.75");
  ctl->activate("mnuLOffset");
  click(7, 0);
  click(7, 1);
  EXPECT_EQ(ctl->dialog().fields[0].text, "0.75");
}

}  // namespace
}  // namespace zk
