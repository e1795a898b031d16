// The drawing window's keyboard and the delete commands with their undo.

#include <gtest/gtest.h>

#include <filesystem>

#include "edit_fixture.h"

namespace zk {
namespace {

// Two lines from the origin along the axes, an arc centred at (50,50) with radius 20 over 0 to 90
// degrees, and a point at (70,80). The slots are kept so tests can check each element's type after
// deletes.
class KeysAndDelete : public test::EditFixture {
 protected:
  int32_t line1 = 0, line2 = 0, arc = 0, point = 0;
  void SetUp() override {
    EditFixture::SetUp();
    line1 = addLine(0, 0, 100, 0);
    line2 = addLine(0, 0, 0, 100);
    arc = addArc(50, 50, 20, 0, 90);
    point = addPoint(70, 80);
  }
  // The main window's current zoom scale; the key tests compare it before and after each zoom
  // letter.
  double scale() const { return app->view.windows[0].now.scale; }
};

// Line Delete stays at FirstPick after each deletion. Deleting the last line ends it, clears the
// status panel and disables the entry. One UnDelete restores both lines and then disables itself.
TEST_F(KeysAndDelete, LineDeleteRepeatsUntilTheLastLineAndUnDeleteRestores) {
  ASSERT_FALSE(ctl->controlState("mnuLUnDelete").enabled);
  ASSERT_TRUE(ctl->activate("mnuLDelete"));
  // Picks are in drawing units; half a unit above the line along the X axis still picks it.
  click(50, 0.5);
  EXPECT_EQ(app->store.typeAt(line1), et::deleted(et::Line));
  EXPECT_EQ(app->store.counters.lines, 1);
  EXPECT_EQ(ctl->command(), 5211);
  EXPECT_EQ(ctl->stage(), zk::Stage::FirstPick);
  EXPECT_TRUE(ctl->controlState("mnuLUnDelete").enabled);

  // 20 × 0.7071 ≈ 14.14, so (64.14, 64.14) lies on the arc at 45 degrees, inside its 0 to 90
  // sweep.
  click(50 + 20 * 0.7071, 50 + 20 * 0.7071);  // an arc: refused
  // A deleted type is negative, so zero or more means the arc was left live.
  EXPECT_GE(app->store.typeAt(arc), 0);

  click(0.5, 50);  // the last line ends the command
  EXPECT_EQ(app->store.counters.lines, 0);
  EXPECT_EQ(ctl->command(), 0);
  EXPECT_EQ(host.status, "");
  EXPECT_FALSE(ctl->controlState("mnuLDelete").enabled);

  ASSERT_TRUE(ctl->activate("mnuLUnDelete"));
  EXPECT_EQ(app->store.counters.lines, 2);
  EXPECT_EQ(app->store.typeAt(line1), et::Line);
  EXPECT_FALSE(ctl->controlState("mnuLUnDelete").enabled);
}

// A click on the line's end finds no point: the command beeps once and deletes nothing. Deleting
// the only point ends the command.
TEST_F(KeysAndDelete, PointDeleteTakesOnlyPoints) {
  ASSERT_TRUE(ctl->activate("mnuPDelete"));
  const int beeps = host.beeps;
  click(100, 0.5);  // a line end: no point element
  EXPECT_EQ(host.beeps, beeps + 1);
  EXPECT_EQ(app->store.typeAt(line1), et::Line);
  click(70.5, 80);
  EXPECT_EQ(app->store.typeAt(point), et::deleted(et::Point));
  EXPECT_EQ(ctl->command(), 0);  // no point left
  ASSERT_TRUE(ctl->activate("mnuPUnDelete"));
  EXPECT_EQ(app->store.typeAt(point), et::Point);
}

// The Delete key starts generic delete 10001, the same number as barSelect tag 5. It takes lines
// and arcs alike.
TEST_F(KeysAndDelete, GenericDeleteAndUndeleteLast) {
  typeKey("Delete");
  EXPECT_EQ(ctl->command(), 10001);
  EXPECT_EQ(ctl->prompt(), "Select Element to Delete");
  click(50, 0.5);
  EXPECT_EQ(app->store.typeAt(line1), et::deleted(et::Line));
  EXPECT_EQ(ctl->command(), 10001);
  click(50 + 20 * 0.7071, 50 + 20 * 0.7071);
  EXPECT_EQ(app->store.typeAt(arc), et::deleted(et::Arc));
  EXPECT_EQ(ctl->command(), 0);  // the last arc went: the command ends

  // Undelete (tag 6) restores the most recent deletion first. Restarting delete with tag 5 and
  // undeleting again brings back line1, and command 10001 keeps running. A third undelete with
  // nothing left shows a message and ends the command.
  ASSERT_TRUE(ctl->activate("barSelect", 6));  // Undelete: the last one first
  EXPECT_EQ(app->store.typeAt(arc), et::Arc);
  EXPECT_LT(app->store.typeAt(line1), 0);
  ASSERT_TRUE(ctl->activate("barSelect", 5));
  ASSERT_TRUE(ctl->activate("barSelect", 6));
  EXPECT_EQ(app->store.typeAt(line1), et::Line);
  EXPECT_EQ(ctl->command(), 10001);
  ASSERT_TRUE(ctl->activate("barSelect", 6));
  EXPECT_EQ(host.messages.back().text, "Nothing to Undelete");
  EXPECT_EQ(ctl->command(), 0);
}

// After the first pick of Point LineLine, the delete button clears that selection before starting
// its own command.
TEST_F(KeysAndDelete, DeleteButtonDuringACommandEscapesFirst) {
  ASSERT_TRUE(ctl->activate("mnuPLineLine"));
  click(50, 0.5);
  ASSERT_EQ(ctl->firstSelection(), line1);
  ASSERT_TRUE(ctl->activate("barSelect", 5));
  EXPECT_EQ(ctl->command(), 10001);
  EXPECT_EQ(ctl->firstSelection(), 0);
}

TEST_F(KeysAndDelete, ChainedElementsCannotBeDeleted) {
  // A non-zero link marks the line as part of a chain. LoadElem and SaveElem move the slot through
  // the store's working element el.
  app->store.LoadElem(line1);
  app->store.el.link = 3;
  app->store.SaveElem(line1);
  ASSERT_TRUE(ctl->activate("mnuLDelete"));
  click(50, 0.5);
  EXPECT_EQ(app->store.typeAt(line1), et::Line);
  EXPECT_EQ(host.messages.back().text, "Can't Delete Element while in Chain");
  EXPECT_EQ(host.messages.back().title, "Chain Error");
}

// The second click deletes the line again, so the command is still running after Insert; Ctrl+Z
// restores it the same way.
TEST_F(KeysAndDelete, OopsByInsertAndCtrlZ) {
  ASSERT_TRUE(ctl->activate("mnuLDelete"));
  click(50, 0.5);
  ASSERT_LT(app->store.typeAt(line1), 0);
  typeKey("Insert");
  EXPECT_EQ(app->store.typeAt(line1), et::Line);
  click(50, 0.5);
  ASSERT_LT(app->store.typeAt(line1), 0);
  typeKey("z", true);
  EXPECT_EQ(app->store.typeAt(line1), et::Line);
}

// Ctrl+A deletes the fixture's point and the added one. One UnDelete brings back both, counted as
// live points among slots 11 up to the store's count.
TEST_F(KeysAndDelete, CtrlAInPointDeleteTakesEveryPoint) {
  addPoint(5, 5);
  ASSERT_TRUE(ctl->activate("mnuPDelete"));
  typeKey("A", true);
  EXPECT_EQ(liveOfType(et::Point), 0);
  EXPECT_EQ(ctl->command(), 0);
  ASSERT_TRUE(ctl->activate("mnuPUnDelete"));
  EXPECT_EQ(liveOfType(et::Point), 2);
}

// y and N set the answer read back by answer(); clearAnswer resets it to 0. Each letter then
// starts its command in place of the one before.
TEST_F(KeysAndDelete, YesNoAnswersAndLetterShortcuts) {
  typeKey("y");
  EXPECT_EQ(ctl->answer(), mb::AnsYes);
  typeKey("N");
  EXPECT_EQ(ctl->answer(), mb::AnsNo);
  ctl->clearAnswer();
  EXPECT_EQ(ctl->answer(), 0);

  const struct {
    const char* key;
    int command;
  } starts[] = {{"t", 5401}, {"M", 5403}, {"p", 5402}, {"C", 6201}};
  for (const auto& s : starts) {
    typeKey(s.key);
    EXPECT_EQ(ctl->command(), s.command) << s.key;
  }
  typeKey("Esc");

  // d zooms in, W returns to the previous zoom, h zooms out, and z starts a window zoom that Esc
  // cancels.
  const double s0 = scale();
  typeKey("d");
  EXPECT_GT(scale(), s0);
  typeKey("W");  // Zoom Last swaps back
  EXPECT_FLOAT_EQ(scale(), s0);
  typeKey("h");
  EXPECT_LT(scale(), s0);
  typeKey("z");
  EXPECT_EQ(ctl->windowMode(), zk::WindowMode::FirstCorner);
  typeKey("Esc");
  EXPECT_EQ(ctl->windowMode(), zk::WindowMode::None);

  const bool axes = app->view.axesVisible;
  typeKey("a");
  EXPECT_NE(app->view.axesVisible, axes);
  const bool ends = app->renderer.endpointsVisible;
  typeKey("E");
  EXPECT_NE(app->renderer.endpointsVisible, ends);
}

// The order of the letters in text 1098 gives each action its key. h zooms out first, so the fit
// has a scale to change.
TEST_F(KeysAndDelete, TranslatedShortcutLettersFollowTheTable) {
  // The fifth letter (Zoom Fit) is G in this language.
  app->texts.set(1098, "VACDGHMRSTUWZPLBE");
  typeKey("h");
  const double half = scale();
  typeKey("g");
  EXPECT_NE(scale(), half);
}

// setAction swaps in a counter for the rotate action. The key and the popup entry run the same
// action; the popup entry is used only once screenRotation is on.
TEST_F(KeysAndDelete, RotateFromKeyAndPopupRunsTheScreenMenuAction) {
  int rotations = 0;
  ctl->setAction("mnuWRotate", [&](int) { return ++rotations > 0; });
  typeKey("v");  // the menu entry is hidden without ScreenRotation; the key still works
  EXPECT_EQ(rotations, 1);
  app->settings.screenRotation = true;
  EXPECT_TRUE(ctl->activate("mnuPopRotate"));
  EXPECT_EQ(rotations, 2);
}

// Ctrl+G starts the window group (5509) at its first corner, and Ctrl+C switches to lines and arcs
// (5518). Ctrl+O opens and then closes ANALYSE.TXT in the program folder. With allowCTRL off, Ctrl
// letters start nothing.
TEST_F(KeysAndDelete, CtrlShortcuts) {
  typeKey("G", true);
  EXPECT_EQ(ctl->command(), 5509);
  EXPECT_EQ(ctl->windowMode(), zk::WindowMode::FirstCorner);
  typeKey("c", true);
  EXPECT_EQ(ctl->command(), 5518);
  typeKey("Esc");

  typeKey("O", true);
  EXPECT_EQ(ctl->prompt(), "ANALYSE.TXT file OPENED");
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(app->location.programFolder) / "ANALYSE.TXT"));
  typeKey("O", true);
  EXPECT_EQ(ctl->prompt(), "ANALYSE.TXT file CLOSED");

  // Ctrl+S saves, asking for a name the first time.
  host.queueFile({true, home.file("keyed.geo"), 1});
  typeKey("S", true);
  EXPECT_TRUE(std::filesystem::exists(home.file("keyed.geo")));

  // Ctrl+B writes the window as a bitmap.
  typeKey("B", true);
  // The bitmap takes the drawing's name, keyed, so this check depends on the Ctrl+S save just
  // before it.
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(app->location.programFolder) / "Bitmaps" / "keyed.bmp"));

  app->settings.allowCTRL = false;
  typeKey("G", true);
  EXPECT_EQ(ctl->command(), 0);
}

// Ctrl going down turns on reverse search, and a key going up turns it off.
TEST_F(KeysAndDelete, CtrlHeldReversesTheSearchUntilAKeyGoesUp) {
  KeyEvent down;
  down.key = "Ctrl";
  down.kind = KeyEvent::Kind::Down;
  ctl->key(down);
  EXPECT_TRUE(ctl->reverseSearch());
  KeyEvent up;
  up.key = "Ctrl";
  up.kind = KeyEvent::Kind::Up;
  ctl->key(up);
  EXPECT_FALSE(ctl->reverseSearch());
}

// Colour and layer changes use the current colour and layer, and the command stays at FirstPick
// for more picks. Repeated line-style picks on one line step it from Dashed to Centre. Stop gives
// the element the Stop colour.
TEST_F(KeysAndDelete, ElementChanges) {
  app->drawing.currentColour = 3;
  ASSERT_TRUE(ctl->activate("mnuWChangeColour"));
  click(50, 0.5);
  EXPECT_EQ(app->store.slot(line1).colour, 3);
  EXPECT_EQ(ctl->stage(), zk::Stage::FirstPick);
  EXPECT_EQ(ctl->prompt(), "Select element to change");

  app->drawing.currentLayer = 4;
  ASSERT_TRUE(ctl->activate("mnuWChangeLayer"));
  click(0.5, 50);
  EXPECT_EQ(app->store.layerAt(line2), 4);

  app->settings.lineStyle = true;
  ASSERT_TRUE(ctl->activate("mnuWLineStyle"));
  click(50, 0.5);
  EXPECT_DOUBLE_EQ(app->store.slot(line1).num, ls::Dashed);
  click(50, 0.5);
  EXPECT_DOUBLE_EQ(app->store.slot(line1).num, ls::Centre);

  ASSERT_TRUE(ctl->activate("mnuMStop"));
  click(0.5, 50);
  EXPECT_EQ(app->store.slot(line2).colour, cc::Stop);
}

// The new line runs from y=20 to y=60 at x=30. The pick at y=50 is nearer 60, so that end stays,
// and the end at 20 reaches the X axis line picked at (80,0.5).
TEST_F(KeysAndDelete, TrimExtendsToTheTrimmingElement) {
  const int32_t short_ = addLine(30, 20, 30, 60);
  typeKey("T");
  click(30, 50);
  EXPECT_EQ(ctl->prompt(), "Pick Trimming Element");
  click(80, 0.5);
  EXPECT_EQ(ctl->stage(), zk::Stage::FirstPick);
  EXPECT_EQ(ctl->prompt(), "[Single] Pick Element to Trim");
  app->store.LoadElem(short_);
  // The end nearer the pick stays; the other reaches the base line.
  const double low = std::min(app->store.el.x[2], app->store.el.x[5]);
  const double high = std::max(app->store.el.x[2], app->store.el.x[5]);
  EXPECT_NEAR(low, 0, 1e-9);
  EXPECT_NEAR(high, 60, 1e-9);
  typeKey("Insert");  // Oops takes the trim back
  app->store.LoadElem(short_);
  EXPECT_NEAR(std::min(app->store.el.x[2], app->store.el.x[5]), 20, 1e-9);
}

// The pick at (20,0.5) takes the 100-long line on the X axis. Splitting it at its middle adds one
// line, and the command stays ready for the next pick.
TEST_F(KeysAndDelete, BreakAtMiddleSplitsTheLine) {
  const int lines = app->store.counters.lines;
  typeKey("M");
  click(20, 0.5);
  EXPECT_EQ(app->store.counters.lines, lines + 1);
  EXPECT_EQ(ctl->stage(), zk::Stage::FirstPick);
}

}  // namespace
}  // namespace zk
