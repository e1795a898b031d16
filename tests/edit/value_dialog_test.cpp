// The single-value and two-value dialogs: captions and labels, the values
// offered again, focus rules, OK, Cancel and Esc.

#include <gtest/gtest.h>

#include <cmath>

#include "edit_fixture.h"

namespace zk {
namespace {

// Every test starts with two lines that share the origin: line1 runs along x from (0,0) to (100,0)
// and line2 along y from (0,0) to (0,100). Picks at (50,0.5) or (0.5,50) therefore land on one
// line or the other.
class ValueDialog : public test::EditFixture {
 protected:
  // These hold what addLine returned for each line; the taper test looks line2 up in the store by
  // this value.
  int32_t line1 = 0, line2 = 0;
  int dialogEvents = 0;
  void SetUp() override {
    EditFixture::SetUp();
    line1 = addLine(0, 0, 100, 0);
    line2 = addLine(0, 0, 0, 100);
  }
  // Shorthand for the controller's dialog model. Tests read it, and they also write field texts
  // into it before calling dialogResult, which stands in for the user typing.
  DialogModel& d() { return ctl->dialog(); }
  // Line Offset up to its dialog: the line, then the side.
  void offsetUpToDialog() {
    // The first click falls half a unit off the middle of line1 and so picks it. The second click,
    // ten units above, chooses the side, which puts the copy on +y.
    click(50, 0.5);
    ASSERT_EQ(ctl->prompt(), "Indicate Offset Side");
    click(50, 10);
    ASSERT_TRUE(d().open);
  }
};

TEST_F(ValueDialog, GridSpacingEvaluatesAndRemembers) {
  ASSERT_TRUE(ctl->activate("mnuWGridValue"));
  ASSERT_TRUE(d().open);
  EXPECT_EQ(d().form, "frmSingle");
  EXPECT_EQ(d().caption, "Snap Grid");
  ASSERT_EQ(d().fields.size(), 1u);
  EXPECT_EQ(d().fields[0].name, "txtSingle");
  EXPECT_EQ(d().fields[0].label, "Grid Value ");
  EXPECT_EQ(d().fields[0].text, "0");
  // The text "10/4" is evaluated as an expression, not parsed as a plain number: 10 / 4 gives the
  // 2.5 checked below.
  d().fields[0].text = "10/4";
  ctl->dialogResult(true);
  EXPECT_FALSE(d().open);
  EXPECT_DOUBLE_EQ(app->view.grid, 2.5);
  EXPECT_EQ(ctl->command(), 0);  // nothing to repeat

  // On reopening, the dialog offers the value just set, written back as "2.5". Cancel then leaves
  // the grid as it was.
  ASSERT_TRUE(ctl->activate("mnuWGridValue"));
  EXPECT_EQ(d().fields[0].text, "2.5");
  ctl->dialogResult(false);
  EXPECT_DOUBLE_EQ(app->view.grid, 2.5);
}

TEST_F(ValueDialog, LineOffsetComputesAndRepeatsWithFocusOnOk) {
  ASSERT_TRUE(ctl->activate("mnuLOffset"));
  offsetUpToDialog();
  EXPECT_EQ(d().caption, "Line Offset");
  EXPECT_EQ(d().fields[0].label, "Offset Distance ");
  // On the first use the offered distance is 1, and the focus sits in the field so the user can
  // type over it.
  EXPECT_EQ(d().fields[0].text, "1");
  EXPECT_EQ(d().focus, "txtSingle");
  EXPECT_EQ(host.status, "");  // the prompt is cleared while the dialog is up
  d().fields[0].text = "5";
  // The line count is taken before OK so the check below sees exactly one new line.
  const int lines = app->store.counters.lines;
  ctl->dialogResult(true);
  EXPECT_EQ(app->store.counters.lines, lines + 1);
  // The newest element sits at index count, and LoadElem copies it into el. Its x[2] is 5 because
  // line1 lies on y = 0 and the side pick at y = 10 sends the copy 5 units upward.
  app->store.LoadElem(app->store.count);
  EXPECT_DOUBLE_EQ(app->store.el.x[2], 5);
  // After OK the command stays active and returns to its first pick, ready for another line.
  EXPECT_EQ(ctl->command(), 5208);
  EXPECT_EQ(ctl->stage(), zk::Stage::FirstPick);
  EXPECT_EQ(ctl->prompt(), "Pick Line to Offset");

  // The same command and purpose again: Enter repeats the last value.
  offsetUpToDialog();
  // With the same command and purpose, the value typed last time is offered and the focus moves to
  // OK. A bare Enter then accepts 5 again and adds a second line.
  EXPECT_EQ(d().fields[0].text, "5");
  EXPECT_EQ(d().focus, "cmdOK");
  EXPECT_TRUE(ctl->dialogKey("cmdOK", {"Enter"}));
  EXPECT_EQ(app->store.counters.lines, lines + 2);

  // TextFocus keeps the focus in the field.
  app->settings.textFocus = true;
  // With textFocus set, the focus stays in the field even though a remembered value is offered.
  offsetUpToDialog();
  EXPECT_EQ(d().focus, "txtSingle");
  ctl->dialogResult(false);
  EXPECT_EQ(ctl->command(), 0);  // Cancel escapes
}

TEST_F(ValueDialog, EscHidesWithoutComputingAndKeepsTheCommand) {
  ASSERT_TRUE(ctl->activate("mnuLOffset"));
  offsetUpToDialog();
  const int lines = app->store.counters.lines;
  // Esc from the field hides the dialog without computing anything. Unlike Cancel, it keeps
  // command 5208, so the user stays in Line Offset.
  EXPECT_TRUE(ctl->dialogKey("txtSingle", {"Esc"}));
  EXPECT_FALSE(d().open);
  EXPECT_EQ(app->store.counters.lines, lines);
  EXPECT_EQ(ctl->command(), 5208);
}

TEST_F(ValueDialog, ChamferDialogFieldsEnterAndMark) {
  ASSERT_TRUE(ctl->activate("mnuLChamfer"));
  // These picks take line1 and then line2; the chamfer joins them.
  click(50, 0.5);
  click(0.5, 50);
  ASSERT_TRUE(d().open);
  EXPECT_EQ(d().form, "frmDouble");
  EXPECT_EQ(d().caption, "Chamfer");
  ASSERT_EQ(d().fields.size(), 2u);
  EXPECT_EQ(d().fields[0].label, "First Chamfer ");
  EXPECT_EQ(d().fields[1].label, "Second Chamfer ");
  EXPECT_EQ(ctl->stage(), zk::Stage::Idle);  // the two-value dialog parks the stage

  // Enter in a field only moves the focus along, from the first field to the second and then to
  // OK. It does not accept the dialog.
  EXPECT_TRUE(ctl->dialogKey("txtDouble1", {"Enter"}));
  EXPECT_EQ(d().focus, "txtDouble2");
  EXPECT_TRUE(ctl->dialogKey("txtDouble2", {"Enter"}));
  EXPECT_EQ(d().focus, "cmdOK");
  // The backquote key in the second field marks that field. The next opening of this dialog puts
  // the focus there instead of in the usual place.
  EXPECT_TRUE(ctl->dialogKey("txtDouble2", {"`"}));  // marked for next time

  d().fields[0].text = "10";
  d().fields[1].text = "20";
  const int lines = app->store.counters.lines;
  ctl->dialogResult(true);
  // Accepting 10 and 20 adds one line, the chamfer between the two picked lines. The command then
  // returns to its first pick.
  EXPECT_EQ(app->store.counters.lines, lines + 1);  // the chamfer line
  EXPECT_EQ(ctl->stage(), zk::Stage::FirstPick);
  EXPECT_EQ(ctl->prompt(), "Pick First Line");

  // Next time: the marked field has the focus, once.
  ASSERT_TRUE(ctl->activate("mnuLChamfer"));
  // These picks lie ten units further along each line and still hit line1 and line2.
  click(60, 0.5);
  click(0.5, 60);
  ASSERT_TRUE(d().open);
  EXPECT_EQ(d().focus, "txtDouble2");
  EXPECT_EQ(d().fields[0].text, "10");
  EXPECT_EQ(d().fields[1].text, "20");
  ctl->dialogResult(false);
}

TEST_F(ValueDialog, UnreadableFieldReportsAndComputesNothing) {
  ASSERT_TRUE(ctl->activate("mnuLOffset"));
  offsetUpToDialog();
  // The text "abc" cannot be evaluated. OK then shows the error message and builds no line, yet
  // the command still returns to its first pick rather than ending.
  d().fields[0].text = "abc";
  const int lines = app->store.counters.lines;
  ctl->dialogResult(true);
  EXPECT_EQ(app->store.counters.lines, lines);
  EXPECT_EQ(host.messages.back().text, "Text box structure incorrect!");
  EXPECT_EQ(host.messages.back().title, "Geometry Error");
  EXPECT_EQ(ctl->stage(), zk::Stage::FirstPick);
  EXPECT_EQ(ctl->prompt(), "Pick Line to Offset");
}

TEST_F(ValueDialog, CaptionsAndLabelsByPurpose) {
  // Each row gives a purpose, the expected form, the caption and the labels. label2 is empty for
  // the frmSingle rows, and the loop then skips the second field, which those forms lack.
  const struct {
    DialogPurpose purpose;
    const char* form;
    const char* caption;
    const char* label1;
    const char* label2;
  } cases[] = {
      {DialogPurpose::BreakCount, "frmSingle", "Break", "Number ", ""},
      {DialogPurpose::ArcOffset, "frmSingle", "Arc Offset", "Offset Distance ", ""},
      {DialogPurpose::Radius, "frmSingle", "Arc", "Radius ", ""},
      {DialogPurpose::HorizontalLine, "frmSingle", "Line Horizontal", "Position Y ", ""},
      {DialogPurpose::VerticalLine, "frmSingle", "Line Vertical", "Position X ", ""},
      {DialogPurpose::HandRough, "frmSingle", "Hand Rough", "Tool Diameter ", ""},
      {DialogPurpose::Taper, "frmSingle", "Taper", "Taper Value ", ""},
      {DialogPurpose::CornerRadius, "frmSingle", "Corner", "Radius ", ""},
      {DialogPurpose::PolarPoint, "frmDouble", "Polar Point", "Radius ", "Angle "},
      {DialogPurpose::LinePointAngle, "frmDouble", "Line Point Angle", "Length ", "Angle "},
      {DialogPurpose::LineArcAngle, "frmDouble", "Line Arc Angle", "Length ", "Angle "},
      {DialogPurpose::OffsetChain, "frmDouble", "Offset Chain", "Distance ", "Repetitions "},
      {DialogPurpose::Hatch, "frmDouble", "Continue", "Spacing ", "Angle "},
      {DialogPurpose::EndpointValues, "frmDouble", "Endpoint Values", "Position X ", "Position Y "},
      {DialogPurpose::Annotate, "frmDouble", "Annotate", "Text String ", "Text Height "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    // openValueDialog opens the dialog by purpose alone, with no command or picks.
    // dialogResult(false) closes it again so the next case starts with no dialog up.
    ctl->openValueDialog(c.purpose);
    ASSERT_TRUE(d().open);
    EXPECT_EQ(d().form, c.form);
    EXPECT_EQ(d().caption, c.caption);
    EXPECT_EQ(d().fields[0].label, c.label1);
    if (*c.label2) {
      EXPECT_EQ(d().fields[1].label, c.label2);
    }
    ctl->dialogResult(false);
  }
}

TEST_F(ValueDialog, BreakMultipleAndSetTaper) {
  ASSERT_TRUE(ctl->activate("mnuMBreakMultiple"));
  click(50, 0.5);
  ASSERT_TRUE(d().open);
  // The dialog offers 2 pieces; the test enters 4 instead.
  EXPECT_EQ(d().fields[0].text, "2");
  d().fields[0].text = "4";
  const int lines = app->store.counters.lines;
  ctl->dialogResult(true);
  // Breaking the one picked line into four pieces raises the line count by three. The prompt then
  // asks for the next element to break.
  EXPECT_EQ(app->store.counters.lines, lines + 3);
  EXPECT_EQ(ctl->prompt(), "Pick Element to Break into Multiple elements");

  ASSERT_TRUE(ctl->activate("mnuWChangeTaper"));
  // This pick takes line2. The value entered becomes the taper: the slot's colour turns to
  // cc::Taper and num holds 1.5.
  click(0.5, 50);
  ASSERT_TRUE(d().open);
  d().fields[0].text = "1.5";
  ctl->dialogResult(true);
  EXPECT_EQ(app->store.slot(line2).colour, cc::Taper);
  EXPECT_DOUBLE_EQ(app->store.slot(line2).num, 1.5);
  EXPECT_EQ(ctl->prompt(), "Select element to change");
}

TEST_F(ValueDialog, ConstructionDialogsReturnToTheFirstPick) {
  const int points = app->store.counters.points;
  ASSERT_TRUE(ctl->activate("mnuPPolarPoint"));
  // The pick at (100,0.5) takes line1's end at (100,0). For that reason the check below subtracts
  // 100 from x but nothing from y.
  click(100, 0.5);
  ASSERT_TRUE(d().open);
  EXPECT_EQ(d().caption, "Polar Point");
  d().fields[0].text = "3";
  d().fields[1].text = "45";
  ctl->dialogResult(true);
  // The polar point computed from the typed values: 3 at 45 degrees from the pick.
  ASSERT_EQ(app->store.counters.points, points + 1);
  const Slot& made = app->store.slot(app->store.count);
  // A point 3 away at 45 degrees is offset by 3·cos45 = 3/√2 ≈ 2.1213 in both x and y.
  EXPECT_NEAR(made.x[1] - 100, 3 / std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(made.x[2], 3 / std::sqrt(2.0), 1e-9);
  EXPECT_EQ(ctl->command(), 5111);
  EXPECT_EQ(ctl->stage(), zk::Stage::FirstPick);
  EXPECT_EQ(ctl->prompt(), "Pick Point");
}

}  // namespace
}  // namespace zk
