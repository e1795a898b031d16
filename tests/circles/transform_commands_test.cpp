// The transform and mirror dialogs, Move by Point and Centre of Rotation as
// commands, acting on the grouped elements.

#include <gtest/gtest.h>

#include <cmath>

#include "command_fixture.h"
#include "commands/command_table.h"

namespace zk {
namespace {

// The helpers set a rotation centre through its command and fill in the transform dialog.
class TransformCommands : public test::CommandFixture {
 protected:
  void centreAt(double x, double y) {
    // The point element lets the centre pick snap exactly to (x,y); the escape then leaves the
    // command.
    addPoint(x, y);
    ASSERT_TRUE(ctl->activate("mnuMRotationCentre"));
    EXPECT_EQ(ctl->prompt(), "Pick Rotation Centre");
    click(x, y);
    ctl->escape();
  }
  // OK of frmXform with its six fields.
  void xform(const std::string& dx, const std::string& dy, const std::string& dz, const std::string& scale,
             const std::string& angle, const std::string& reps) {
    ASSERT_TRUE(ctl->activate("mnuMXformChain"));
    ASSERT_EQ(ctl->dialog().form, "frmXform");
    // The fields are dx, dy, dz, scale, angle and repetitions, in that order.
    ok({dx, dy, dz, scale, angle, reps});
  }
};

TEST_F(TransformCommands, TheDialogShowsTheCentreAndTheCopyOption) {
  const int32_t p = addPoint(2, 1);
  group(p);
  centreAt(1, 1);
  ASSERT_TRUE(ctl->activate("mnuMXformChain"));
  const DialogModel& d = ctl->dialog();
  EXPECT_EQ(d.caption, "Xform");
  ASSERT_GE(d.fields.size(), 8u);
  EXPECT_EQ(d.fields[3].label, "Scale ");
  // Field 6 is a read-only panel showing the rotation centre, so it contains the '1' of (1,1).
  EXPECT_FALSE(d.fields[6].enabled);
  EXPECT_EQ(d.fields[6].name, "pnlXrotCtr");
  EXPECT_NE(d.fields[6].text.find('1'), std::string::npos);
  ASSERT_EQ(d.options.size(), 2u);
  EXPECT_TRUE(d.options[0].checked);  // Copy, as the toggle
}

TEST_F(TransformCommands, ScaleTwoAboutTheCentre) {
  const int32_t p = addPoint(2, 1);
  group(p);
  centreAt(1, 1);
  ctl->activate("barToggle", 5);  // move
  // Scaling (2,1) by 2 about (1,1) gives (1 + 2·1, 1) = (3,1).
  xform("0", "0", "0", "2", "0", "1");
  EXPECT_NEAR(at(p).x[1], 3, 1e-9);
  EXPECT_NEAR(at(p).x[2], 1, 1e-9);
  EXPECT_FALSE(ctl->dialog().open);
}

TEST_F(TransformCommands, ScaleInXOnly) {
  const int32_t l = addLine(0, 0, 1, 1);
  group(l);
  ctl->activate("barToggle", 5);  // move
  // The "2X" scale stretches x only: the end at (0,0) stays and (1,1) becomes (2,1).
  xform("0", "0", "0", "2X", "0", "1");
  EXPECT_TRUE(LineIs(at(l), {0, 0}, {2, 1}));
}

TEST_F(TransformCommands, FourRotatedCopies) {
  const int32_t l = addLine(1, 0, 3, 0);
  group(l);
  ASSERT_TRUE(ctl->toggle(5));
  // Four repetitions at 90 add copies turned by 90, 180, 270 and 360 about the centre, which these
  // ends show at the origin, and leave the original.
  xform("0", "0", "0", "1", "90", "4");
  // The selection stays where it was; four copies turned by 90, 180, 270, 360.
  const auto all = lines();
  ASSERT_EQ(all.size(), 5u);
  int found[4] = {0, 0, 0, 0};
  const Point2 ends[4][2] = {{{0, 1}, {0, 3}}, {{-1, 0}, {-3, 0}}, {{0, -1}, {0, -3}}, {{1, 0}, {3, 0}}};
  for (const WorkElem& e : all)
    for (int k = 0; k < 4; ++k) found[k] += LineIs(e, ends[k][0], ends[k][1]);
  EXPECT_EQ(found[0], 1);
  EXPECT_EQ(found[1], 1);
  EXPECT_EQ(found[2], 1);
  EXPECT_EQ(found[3], 2) << "the original and the full turn";
  int grouped = 0;
  // Only live slots (non-negative type) with a non-zero link count, so exactly one element stays
  // grouped.
  for (int32_t n = 11; n <= app->store.count; ++n) grouped += app->store.typeAt(n) >= 0 && app->store.slot(n).link != 0;
  EXPECT_EQ(grouped, 1);
}

TEST_F(TransformCommands, MoveWithRepetitionsIsRefused) {
  const int32_t l = addLine(1, 0, 3, 0);
  group(l);
  ASSERT_TRUE(ctl->activate("mnuMXformChain"));
  // Move with two repetitions is refused; the dialog stays open and nothing moves.
  for (DialogOption& o : ctl->dialog().options) o.checked = o.name == "optMove";
  ok({"5", "0", "0", "1", "0", "2"});
  EXPECT_TRUE(messageShown("Move selected with Multiple Repetitions"));
  EXPECT_TRUE(ctl->dialog().open) << "the dialog stays";
  EXPECT_EQ(lines().size(), 1u);
  EXPECT_TRUE(LineIs(at(l), {1, 0}, {3, 0}));
  EXPECT_TRUE(ctl->toggle(5)) << "nothing done: the toggle keeps copy";
}

TEST_F(TransformCommands, MirrorOfAnArc) {
  const int32_t a = addArc(0, 0, 3, 0, 90);
  group(a);
  centreAt(5, 0);
  ASSERT_TRUE(ctl->activate("mnuMMirrorChain"));
  DialogModel& d = ctl->dialog();
  EXPECT_EQ(d.form, "frmMirror");
  EXPECT_EQ(d.caption, "Mirror");
  for (DialogOption& o : d.options)
    if (o.group == 0) o.checked = o.name == "optX";
  ctl->dialogResult(true);
  const auto all = arcs();
  ASSERT_EQ(all.size(), 2u);
  const WorkElem& m = all[1];
  EXPECT_NEAR(m.x[1], 10, 1e-9);
  EXPECT_NEAR(m.x[2], 0, 1e-9);
  EXPECT_NEAR(m.x[5], 90, 1e-9);
  EXPECT_NEAR(m.x[6], 180, 1e-9);
  EXPECT_EQ(at(a).link, 0) << "copy: the original becomes free";
  EXPECT_LT(m.link, 0);
}

TEST_F(TransformCommands, MoveByPointCopiesByTheToggle) {
  const int32_t l = addLine(0, 0, 2, 0);
  group(l);
  // The point elements let both picks snap exactly, giving a displacement of (3,4), so the copy
  // runs (3,4)–(5,4).
  addPoint(10, 10);
  addPoint(13, 14);
  ASSERT_TRUE(ctl->activate("mnuMMove"));
  EXPECT_EQ(ctl->prompt(), "[Copy] Pick First Point");
  click(10, 10);
  click(13, 14);
  auto all = lines();
  ASSERT_EQ(all.size(), 2u);
  int moved = 0;
  for (const WorkElem& e : all) moved += LineIs(e, {3, 4}, {5, 4});
  EXPECT_EQ(moved, 1);
  EXPECT_EQ(ctl->stage(), zk::Stage::FirstPick);
  EXPECT_EQ(ctl->prompt(), "[Copy] Pick First Point");
}

TEST_F(TransformCommands, ScaleOnOneAxisTurnsArcsIntoChordsWhenAllowed) {
  const int32_t a = addArc(0, 0, 1, 0, 90);
  group(a);
  ctl->activate("barToggle", 5);  // move
  // The queued answer decides the arcs-to-lines warning: Cancel leaves the arc, and OK replaces it
  // with chords.
  host.queueAnswer(mb::AnsCancel);
  xform("0", "0", "0", "2x", "0", "1");
  EXPECT_TRUE(messageShown("ARC's will be converted to LINES"));
  EXPECT_EQ(app->store.typeAt(a), et::Arc) << "cancelled: nothing changes";
  EXPECT_TRUE(lines().empty());
  host.queueAnswer(mb::AnsOk);
  xform("0", "0", "0", "2x", "0", "1");
  EXPECT_EQ(app->store.typeAt(a), et::deleted(et::Arc));
  const auto chords = lines();
  ASSERT_GT(chords.size(), 1u);
  // Every chord end was a point of the arc, now stretched to x = 2 cos t.
  for (const WorkElem& c : chords) {
    // Both chord ends, (x[1],x[2]) and (x[4],x[5]), must satisfy x²/4 + y² = 1.
    for (int k : {1, 4}) EXPECT_NEAR(c.x[k] * c.x[k] / 4 + c.x[k + 1] * c.x[k + 1], 1, 1e-9);
    EXPECT_LT(c.link, 0) << "the chords stay in the group";
  }
}

TEST_F(TransformCommands, MoveByPointInMoveMode) {
  const int32_t l = addLine(0, 0, 2, 0);
  group(l);
  ctl->activate("barToggle", 5);
  ASSERT_TRUE(ctl->activate("mnuMMove"));
  EXPECT_EQ(ctl->prompt(), "[Move] Pick First Point");
  click(0, 0);
  // In move mode the displacement (−3,5) moves the grouped line itself, and no copy is made.
  click(-3, 5);
  EXPECT_EQ(lines().size(), 1u);
  EXPECT_TRUE(LineIs(at(l), {-3, 5}, {-1, 5}));
}

// The Copy/Move toggle flipped between the two picks: the second prompt
// stays, the move follows the toggle and the repeat shows its new prefix.
TEST_F(TransformCommands, TheToggleBetweenThePicksCountsForThisMoveAndTheNext) {
  const int32_t l = addLine(0, 0, 2, 0);
  group(l);
  ASSERT_TRUE(ctl->activate("mnuMMove"));
  EXPECT_EQ(ctl->prompt(), "[Copy] Pick First Point");
  click(0, 0);
  ASSERT_EQ(ctl->prompt(), "Pick Second Point");
  ASSERT_TRUE(ctl->activate("barToggle", 5));
  EXPECT_EQ(ctl->prompt(), "Pick Second Point");
  click(-3, 5);
  EXPECT_EQ(lines().size(), 1u);
  EXPECT_TRUE(LineIs(at(l), {-3, 5}, {-1, 5}));
  EXPECT_EQ(ctl->prompt(), "[Move] Pick First Point");
}

}  // namespace
}  // namespace zk
