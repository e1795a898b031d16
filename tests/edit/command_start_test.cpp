// Every command of the table starts from its control with its own prompt,
// and the commands that are only a dialog open it.

#include <gtest/gtest.h>

#include "commands/command_table.h"
#include "chain_helpers.h"
#include "edit_fixture.h"

namespace zk {
namespace {

// Fills the drawing so that every row of kStarts can be activated: two points, a line along each
// axis, two arcs, a chained line, a hatch line count and line style on. The test asserts each
// activation succeeds.
class CommandStart : public test::EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    addPoint(50, 50);
    addPoint(60, 50);
    addLine(0, 0, 100, 0);
    addLine(0, 0, 0, 100);
    addArc(50, 50, 20, 0, 90);
    addArc(-50, 50, 20, 0, 90);
    // The line along the top is made into a chain of one, so the chain entries (undo, delete,
    // offset, reverse, fillet) have a chain to pick.
    const int32_t chained = addLine(0, 100, 100, 100);
    test::ChainOfOne(*app, chained);
    // Only the counter is set; no hatch element is drawn.
    app->store.counters.hatchLines = 1;
    // The same setting ElementChanges turns on before it starts mnuWLineStyle.
    app->settings.lineStyle = true;
  }
};

// One row per control. index is -1 for menu entries and the button tag for barSelect. A row either
// expects a prompt or names the dialog form, never both.
struct Start {
  const char* control;
  int index;
  int command;
  const char* prompt;  // "" for the commands that open a dialog
  const char* dialog;
};

// Several controls share a number: 5401 for mnuMTrimOrExtend and barSelect tag 1, 6201 for
// btnChain and mnuFChain, and 5517 for both colour groups. Rows are therefore matched on number
// and control together. Prompts must match the controller's text exactly.
const Start kStarts[] = {
    {"mnuPSketch", -1, 5102, "Sketch Point", ""},
    {"mnuPEndPoint", -1, 5103, "Pick End Point", ""},
    {"mnuPMidPoint", -1, 5104, "Pick Mid Point", ""},
    {"mnuPCentre", -1, 5105, "Pick Arc", ""},
    {"mnuPLineLine", -1, 5106, "Pick First Line", ""},
    {"mnuPLineArc", -1, 5107, "Pick Line", ""},
    {"mnuPArcArc", -1, 5108, "Pick First Arc", ""},
    {"mnuPOnPCD", -1, 5109, "Pick Centre Point", ""},
    {"mnuPOnLine", -1, 5110, "Pick Line", ""},
    {"mnuPPolarPoint", -1, 5111, "Pick Point", ""},
    {"mnuPDelete", -1, 5112, "Pick Point", ""},
    {"mnuPOnCentres", -1, 5114, "Pick Arc", ""},
    {"mnuLPointPoint", -1, 5201, "Pick First Point", ""},
    {"mnuLPointAngle", -1, 5202, "Pick Point", ""},
    {"mnuLPointArc", -1, 5203, "Pick Point", ""},
    {"mnuLArcAngle", -1, 5204, "Pick Arc", ""},
    {"mnuLRectPoints", -1, 5205, "Pick First Point", ""},
    {"mnuLHorizontal", -1, 5206, "Pick First Point", ""},
    {"mnuLVertical", -1, 5207, "Pick First Point", ""},
    {"mnuLOffset", -1, 5208, "Pick Line to Offset", ""},
    {"mnuLChamfer", -1, 5209, "Pick First Line", ""},
    {"mnuLDelete", -1, 5211, "Pick Line to delete", ""},
    {"mnuLArcArc", -1, 5213, "Pick First Arc", ""},
    {"mnuLPerpendicular", -1, 5215, "Pick Line", ""},
    {"mnuCCorner", -1, 5216, "Pick Corner", ""},
    {"mnuCCentrePoint", -1, 5302, "Pick Centre Point", ""},
    {"mnuCTwoPoints", -1, 5303, "Pick First Point", ""},
    {"mnuCThreePoints", -1, 5304, "Pick First Point", ""},
    {"mnuCPointArc", -1, 5305, "Pick Point", ""},
    {"mnuCArcArc", -1, 5306, "Pick First Arc", ""},
    {"mnuCLineLine", -1, 5307, "Pick First Line", ""},
    {"mnuCLineArc", -1, 5308, "Pick Line", ""},
    {"mnuCLinePoint", -1, 5309, "Pick Line", ""},
    {"mnuCOffset", -1, 5310, "Pick Arc to Offset", ""},
    {"mnuCDelete", -1, 5311, "Pick Arc to delete", ""},
    {"mnuMTrimOrExtend", -1, 5401, "[Single] Pick Element to Trim", ""},
    {"barSelect", 1, 5401, "[Single] Pick Element to Trim", ""},
    {"mnuMBreakAtPoint", -1, 5402, "Pick Element to Break at Point", ""},
    {"mnuMBreakAtMiddle", -1, 5403, "Pick Element to Break at Mid Point", ""},
    {"mnuMBreakMultiple", -1, 15403, "Pick Element to Break into Multiple elements", ""},
    {"mnuMRotationCentre", -1, 5405, "Pick Rotation Centre", ""},
    {"mnuMSetDatum", -1, 5415, "Pick Point", ""},
    {"mnuMMove", -1, 15201, "[Copy] Pick First Point", ""},
    {"mnuMUndoChain", -1, 5410, "Pick Chain/Group to Undo", ""},
    {"mnuMDeleteChain", -1, 5411, "Pick Chain/Group to Delete", ""},
    {"mnuMOffsetChain", -1, 5412, "Pick Chain to Offset", ""},
    {"mnuMReverseChain", -1, 5413, "Pick Chain to Reverse", ""},
    {"mnuMFilletChain", -1, 15412, "Pick Chain to Fillet", ""},
    {"mnuWGridValue", -1, 5507, "", "frmSingle"},
    {"mnuWChangeColour", -1, 5508, "Select element to change", ""},
    {"mnuMChainAllElements", -1, 5509, "Pick first position for Window Group", ""},
    {"mnuMChainPointsOnly", -1, 5510, "Pick first position for Window Group of Points", ""},
    {"mnuMChainLinesOnly", -1, 5515, "Pick first position for Window Group of Lines", ""},
    {"mnuMChainArcsOnly", -1, 5516, "Pick first position for Window Group of Arcs", ""},
    {"mnuMChainByColour", -1, 5517, "Pick first position for Window Group of Colour", ""},
    {"mnuMChainNotColour", -1, 5517, "Pick first position for Window Group of Colour", ""},
    {"mnuMChainLinesArcs", -1, 5518, "Pick first position for Window Group of Lines and Arcs", ""},
    {"mnuMModifyWindowChain", -1, 5512, "Select element to Add or Remove", ""},
    {"mnuWChangeLayer", -1, 5513, "Select element to change", ""},
    {"mnuDPoints", -1, 5601, "Pick First Dimension Point", ""},
    {"mnuDElement", -1, 5602, "Pick Element to Dimension", ""},
    {"mnuDAngle", -1, 5603, "Pick First Line", ""},
    {"mnuDHatch", -1, 5604, "", "frmDouble"},
    {"mnuDAnalyse", -1, 5605, "Pick Element to Analyse", ""},
    {"mnuDDistance", -1, 5606, "Pick First position", ""},
    {"mnuDAnnotate", -1, 5609, "", "frmDouble"},
    {"mnuDHatchToLines", -1, 5610, "Select element to change", ""},
    {"btnChain", -1, 6201, "Pick Start of Chain", ""},
    {"mnuFChain", -1, 6201, "Pick Start of Chain", ""},
    {"mnuWChangeTaper", -1, 7000, "Select element to change", ""},
    {"mnuMStop", -1, 7001, "Select element to change", ""},
    {"mnuWLineStyle", -1, 7002, "Select element to Toggle", ""},
    {"barSelect", 5, 10001, "Select Element to Delete", ""},
};

// Each row runs from an idle controller. The Esc at the end must clear both the command and the
// status panel, or the next row starts inside the previous command. ASSERT on the activation stops
// the loop at the first control that cannot start.
TEST_F(CommandStart, EveryCommandStartsWithItsPrompt) {
  for (const Start& s : kStarts) {
    SCOPED_TRACE(s.control);
    ASSERT_TRUE(ctl->activate(s.control, s.index));
    EXPECT_EQ(ctl->command(), s.command);
    if (*s.dialog) {
      // A dialog command does not wait for picks, so its stage stays Idle while the form is open.
      EXPECT_EQ(ctl->stage(), zk::Stage::Idle);
      EXPECT_TRUE(ctl->dialog().open);
      EXPECT_EQ(ctl->dialog().form, s.dialog);
      // Cancels the dialog before Esc, so the following Esc only has to end the command.
      ctl->dialogResult(false);
    } else {
      EXPECT_EQ(ctl->stage(), zk::Stage::FirstPick);
      EXPECT_EQ(ctl->prompt(), s.prompt);
      EXPECT_EQ(host.status, std::string(s.prompt) + " ");  // the panel shows it followed by one blank
    }
    // Every row also checks that Esc leaves nothing behind: command 0 and an empty status.
    typeKey("Esc");
    EXPECT_EQ(ctl->command(), 0);
    EXPECT_EQ(host.status, "");
  }
}

// Only one direction is checked: every table entry needs a matching row, but rows the table lacks
// are not flagged.
TEST_F(CommandStart, TheListCoversTheWholeTable) {
  for (const CommandInfo& c : CommandTable()) {
    bool found = false;
    // The table's control is wrapped in std::string so the names are compared by content, not by
    // pointer.
    for (const Start& s : kStarts) found = found || (s.command == c.number && s.control == std::string(c.control));
    EXPECT_TRUE(found) << c.number << " " << c.control;
  }
}

// mnuWISO leaves the plain XY view. Forcing dimensionCommandsShown makes the entry reachable, so
// the refusal has to come from the dimension command itself. It ends at once (command 0) and
// leaves a titled message box.
TEST_F(CommandStart, DimensionsNeedThePlainView) {
  ASSERT_TRUE(ctl->activate("mnuWISO"));
  app->view.dimensionCommandsShown = true;  // shown anyway: the command itself refuses
  ASSERT_TRUE(ctl->activate("mnuDElement"));
  EXPECT_EQ(ctl->command(), 0);
  ASSERT_FALSE(host.messages.empty());
  EXPECT_EQ(host.messages.back().text, "Please select XY view first");
  EXPECT_EQ(host.messages.back().title, "Dimensioning not allowed");
}

// barToggle tag 3 switches Trim from Single to Double while Trim is running, and the prompt is
// rebuilt at once.
TEST_F(CommandStart, TogglesChangeTheRunningPrompt) {
  ASSERT_TRUE(ctl->activate("mnuMTrimOrExtend"));
  ASSERT_TRUE(ctl->activate("barToggle", 3));
  EXPECT_TRUE(ctl->toggle(3));
  EXPECT_TRUE(ctl->controlState("barToggle", 3).checked);
  EXPECT_EQ(ctl->prompt(), "[Double] Pick First element to Trim");

  // Tag 5 flips between Copy and Move on each press, and the running Move prompt follows each
  // flip.
  EXPECT_TRUE(ctl->toggle(5));  // copy is the start state
  ASSERT_TRUE(ctl->activate("mnuMMove"));
  EXPECT_EQ(ctl->prompt(), "[Copy] Pick First Point");
  ASSERT_TRUE(ctl->activate("barToggle", 5));
  EXPECT_EQ(ctl->prompt(), "[Move] Pick First Point");
  ASSERT_TRUE(ctl->activate("barToggle", 5));
  EXPECT_EQ(ctl->prompt(), "[Copy] Pick First Point");
  // Tags 1, 2 and 4 start off, and one press turns each on.
  for (int tag : {1, 2, 4}) {
    EXPECT_FALSE(ctl->toggle(tag));
    ASSERT_TRUE(ctl->activate("barToggle", tag));
    EXPECT_TRUE(ctl->toggle(tag));
  }
  // Branch checking starts on: a chain asks at every branch until it is off.
  EXPECT_TRUE(ctl->toggle(6));
  ASSERT_TRUE(ctl->activate("barToggle", 6));
  EXPECT_FALSE(ctl->toggle(6));
  // No toggle has tag 7, so its activation fails.
  EXPECT_FALSE(ctl->activate("barToggle", 7));
}

}  // namespace
}  // namespace zk
