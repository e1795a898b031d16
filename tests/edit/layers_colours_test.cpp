// The layer button and the colour bar: the Layers dialog, the Colour
// Selector, their delete mode, Screen > Colour, and what is saved of layers.

#include "base/registry_store.h"
#include "edit_fixture.h"
#include "view/palette.h"

namespace zk::test {
namespace {

// Builds the indexed control names the dialogs use; for example, Row("chkVisable", 3) gives
// "chkVisable(3)" and Row("pnlColour", 9) gives "pnlColour(9)".
std::string Row(const char* base, int i) { return std::string(base) + "(" + std::to_string(i) + ")"; }

// The helpers wrap each dialog step in an ASSERT. Because the helpers return void, a failed ASSERT
// returns only from the helper: the test records the failure and then goes on to its next line.
class LayersAndColours : public EditFixture {
 protected:
  // Reads one registry value. The tests compare it with an empty string to show that a key was
  // never written, as in the refused-name and cancelled-colour cases.
  std::string key(const char* section, const std::string& k) const { return app->registry->get(section, k); }
  // The layer must be a valid index into layerVisible. The tests only use 0 to 9, the ten rows of
  // the Layers dialog.
  bool visible(int layer) const { return app->store.layerVisible[static_cast<size_t>(layer)]; }

  // Later calls on ctl->dialog() assume that the frmLayer form is the open one, so this check
  // guards every step that follows it.
  void openLayers() {
    ASSERT_TRUE(ctl->activate("LayerBox"));
    ASSERT_TRUE(ctl->dialog().open);
    ASSERT_EQ(ctl->dialog().form, "frmLayer");
  }
  // Toggles one row's visibility box. As the next test shows, the change reaches
  // store.layerVisible at once, before any Accept.
  void tick(int layer, bool on) { ASSERT_TRUE(ctl->dialogOptionToggled(Row("chkVisable", layer), on)); }
  // Sets the row's option button, which marks that layer as the pending choice. Accept then makes
  // it current.
  void choose(int layer) { ASSERT_TRUE(ctl->dialogOptionToggled(Row("selLayerOn", layer), true)); }
  // Draws one line on each of the given layers.
  std::vector<int32_t> linesOn(std::initializer_list<int> layers) {
    // Returns the slots in the order of the given layers, so s[i] is the line drawn for the i-th
    // layer listed.
    std::vector<int32_t> slots;
    for (int l : layers) {
      // The current layer and colour are set before each addLine, so the line lands on that layer
      // in that layer's colour; the colour-delete test relies on this. The y coordinate equals the
      // layer number, so two lines on the same layer coincide.
      app->drawing.currentLayer = l;
      app->drawing.currentColour = app->drawing.layers.colours[static_cast<size_t>(l)];
      slots.push_back(addLine(0, l, 10, l));
    }
    // Only the current layer goes back to 0; currentColour keeps the colour of the last layer
    // drawn on.
    app->drawing.currentLayer = 0;
    return slots;
  }
};

TEST_F(LayersAndColours, AcceptMakesTheChosenLayerCurrentAndRemembersIt) {
  openLayers();
  EXPECT_EQ(ctl->dialog().okCaption, "Accept");
  // When the dialog opens, the current layer (0 here) is the checked option.
  EXPECT_TRUE(ctl->dialog().option("selLayerOn(0)")->checked);
  choose(3);
  // The name is taken when the field is left, not as it is typed.
  ctl->dialogFieldLeft("txtLayer(3)", "Punch side");
  ctl->dialogResult(true);
  EXPECT_FALSE(ctl->dialog().open);
  EXPECT_EQ(app->drawing.currentLayer, 3);
  EXPECT_EQ(app->drawing.currentColour, app->drawing.layers.colours[3]);
  EXPECT_EQ(app->drawing.layers.names[3], "Punch side");
  // Accepting writes the chosen layer under LayerOn, as well as applying it to the drawing.
  EXPECT_EQ(key("Layer", "LayerOn"), "3");
  EXPECT_EQ(key("Layer", "3Name"), "Punch side");
  EXPECT_EQ(key("Layer", "0Name"), "Layer 0") << "all ten names are written once any changed";
  // "Layer" steps the choice, 9 wrapping to 0.
  openLayers();
  // Starting from layer 3, seven presses step through 4, 5, …, 9 and then wrap: 3 + 7 = 10, which
  // lands on 0.
  for (int i = 0; i < 7; ++i) ASSERT_TRUE(ctl->dialogButton("SSPanel1"));
  EXPECT_TRUE(ctl->dialog().option("selLayerOn(0)")->checked);
}

// A comma or a line break would split the drawing's LAYER line into the
// wrong number of fields.
TEST_F(LayersAndColours, ALayerNameWithACommaOrLineBreakIsRefused) {
  // Each bad name is tried in a fresh dialog, and SCOPED_TRACE names the failing one.
  for (const std::string bad : {"Die, upper", "two\nlines"}) {
    SCOPED_TRACE(bad);
    openLayers();
    ctl->dialogFieldLeft("txtLayer(4)", bad);
    ctl->dialogResult(true);
    ASSERT_FALSE(host.messages.empty());
    EXPECT_NE(host.messages.back().text.find("comma or a line break"), std::string::npos);
    // A refused name changes neither the drawing nor the registry, and focus goes back to the
    // offending field.
    EXPECT_TRUE(ctl->dialog().open) << "the dialog stays up to be corrected";
    EXPECT_EQ(ctl->dialog().focus, "txtLayer(4)");
    EXPECT_EQ(app->drawing.layers.names[4], "Layer 4");
    EXPECT_EQ(key("Layer", "4Name"), "");
    // Cancel closes the dialog, which is still open, so that the next round's openLayers can open
    // it afresh.
    ctl->dialogResult(false);
  }
}

TEST_F(LayersAndColours, VisibilityBoxesActAtOnceAndCancelRestoresThemAll) {
  openLayers();
  tick(2, false);
  tick(5, false);
  EXPECT_FALSE(visible(2));
  EXPECT_FALSE(visible(5));
  // Boxes 2 and 5 are off and the rest are on, so inverting every box turns 2 back on and turns 0
  // off.
  ASSERT_TRUE(ctl->dialogButton("SSPanel2"));  // the left button toggles every box
  EXPECT_TRUE(visible(2));
  EXPECT_FALSE(visible(0));
  // Cancel puts back the visibility from when the dialog opened, which is all ten layers on. It
  // leaves the current layer as it was.
  ctl->dialogResult(false);
  for (int l = 0; l < 10; ++l) EXPECT_TRUE(visible(l)) << l;
  EXPECT_EQ(app->drawing.currentLayer, 0);
}

TEST_F(LayersAndColours, TheRightButtonOnVisibleGivesAllOnThenAllOffButTheChosenLayer) {
  // Layer 6 starts hidden, so the first right click has something to turn on.
  app->store.layerVisible[6] = false;
  openLayers();
  choose(4);
  // The first right click gives all ten layers on, whatever was hidden before; the second leaves
  // only the chosen layer 4 on.
  ASSERT_TRUE(ctl->dialogButton("SSPanel2", ButtonClick::Right));
  for (int l = 0; l < 10; ++l) EXPECT_TRUE(visible(l)) << l;
  ASSERT_TRUE(ctl->dialogButton("SSPanel2", ButtonClick::Right));
  for (int l = 0; l < 10; ++l) EXPECT_EQ(visible(l), l == 4) << l;
  EXPECT_FALSE(ctl->dialog().option("chkVisable(0)")->checked) << "the boxes follow";
  ctl->dialogResult(true);
  EXPECT_EQ(app->drawing.currentLayer, 4);
}

// Hidden and current: the layer stays current, and what is drawn on it goes
// to the internal layer, which always shows; saved, it comes back on the
// current layer.
TEST_F(LayersAndColours, DrawingOnAHiddenCurrentLayerUsesTheInternalLayer) {
  openLayers();
  choose(2);
  tick(2, false);
  ctl->dialogResult(true);
  EXPECT_EQ(app->drawing.currentLayer, 2);
  // The layer the line is stored on is checked, not the current layer, which stays 2.
  const int32_t line = addLine(0, 0, 5, 5);
  EXPECT_EQ(app->store.layerAt(line), kInternalLayer);
}

// Save used to drop the elements of hidden layers and clear the modified
// flag, so exit lost them for good.
TEST_F(LayersAndColours, HiddenLayersSurviveSaveExitAndReopen) {
  // This draws four lines, on layers 0, 1, 3 and 3. Hiding 3 and 1 then hides three of the four.
  linesOn({0, 1, 3, 3});
  openLayers();
  tick(3, false);
  tick(1, false);
  ctl->dialogResult(true);
  const std::string path = home.file("hidden layers.Geo");
  ASSERT_TRUE(app->fileSaveAs(path));
  // A save clears the modified flag, so nothing prompts the hidden elements to be saved again on
  // exit.
  EXPECT_FALSE(app->store.modified);
  // Both fixture objects are released, so the reopened file is read by a fresh Application with
  // nothing of the first session left.
  ctl.reset();
  app.reset();

  // The new host and Application share the same isolated home, so they see the saved file.
  RecordingHost again;
  Application reopened(again, IsolatedEnvironment(home));
  reopened.startUp(path);
  // All four lines come back, the three on hidden layers included, and the hidden flags are saved
  // with them.
  EXPECT_EQ(reopened.store.counters.lines, 4);
  EXPECT_FALSE(reopened.store.layerVisible[3]);
  EXPECT_FALSE(reopened.store.layerVisible[1]);
  EXPECT_TRUE(reopened.store.layerVisible[0]);
}

TEST_F(LayersAndColours, ASwatchDoubleClickChoosesTheLayersColour) {
  openLayers();
  ASSERT_TRUE(ctl->dialogButton("pctColour(2)", ButtonClick::Double));
  ASSERT_EQ(ctl->dialog().form, "frmColour");
  const int before = app->drawing.layers.colours[2];
  // The colour form opens with the layer's current colour shown pressed.
  EXPECT_TRUE(ctl->dialog().button(Row("pnlColour", before))->pressed);
  // A click selects; Cancel goes back to the layers with nothing changed.
  ASSERT_TRUE(ctl->dialogButton("pnlColour(9)"));
  ctl->dialogResult(false);
  ASSERT_EQ(ctl->dialog().form, "frmLayer");
  EXPECT_EQ(app->drawing.layers.colours[2], before);

  ASSERT_TRUE(ctl->dialogButton("pctColour(2)", ButtonClick::Double));
  // A double click on a colour panel selects the colour and closes the colour form in one step.
  ASSERT_TRUE(ctl->dialogButton("pnlColour(9)", ButtonClick::Double));  // a double click is OK
  ASSERT_EQ(ctl->dialog().form, "frmLayer");
  // One choice updates the layer's colour, the palette, the layer swatch in the dialog, the
  // registry's colour for layer 2 and the Pen key.
  EXPECT_EQ(app->drawing.layers.colours[2], 9);
  EXPECT_EQ(app->palette.layerColour[2], 9);
  EXPECT_EQ(ctl->dialog().button("pctColour(2)")->colour, ColourValue(PaletteColour(9)));
  EXPECT_EQ(key("Layer", "2Colour"), "9");
  EXPECT_EQ(key("Colour", "Pen"), "9");
  ctl->dialogResult(true);
  EXPECT_EQ(app->drawing.currentColour, 9) << "layer 2 became current with its new colour";
}

TEST_F(LayersAndColours, TheColourBarChangesTheCurrentLayersColour) {
  ASSERT_TRUE(ctl->activate("ColourBar"));
  ASSERT_EQ(ctl->dialog().form, "frmColour");
  // Layer 0 is current, so the colour bar recolours layer 0 and also sets the current colour.
  ASSERT_TRUE(ctl->dialogButton("pnlColour(14)"));
  ctl->dialogResult(true);
  EXPECT_EQ(app->drawing.currentColour, 14);
  EXPECT_EQ(app->drawing.layers.colours[0], 14);
  EXPECT_EQ(key("Layer", "0Colour"), "14");
  // The same colour again writes nothing new.
  app->registry->set("Colour", "Pen", "x");
  ASSERT_TRUE(ctl->activate("mnuWColourGeometry"));
  ctl->dialogResult(true);
  EXPECT_EQ(key("Colour", "Pen"), "x");
}

// While Delete runs, the two dialogs delete a whole layer or colour; one
// Undelete brings the batch back, and Delete goes on.
TEST_F(LayersAndColours, WhileDeleteRunsTheDialogsDeleteALayerOrAColour) {
  // The lines are s[0] and s[1] on layer 1, s[2] on layer 2 and s[3] on layer 4.
  const std::vector<int32_t> s = linesOn({1, 1, 2, 4});
  // LoadElem copies the element into store.el; the change to link reaches the store only through
  // SaveElem.
  app->store.LoadElem(s[1]);
  app->store.el.link = 5;  // in a chain: kept
  app->store.SaveElem(s[1]);
  // The select bar's button 5 starts Delete, as the cmd::Delete check below confirms. In that mode
  // both dialogs show a Delete button instead of Accept.
  ASSERT_TRUE(ctl->activate("barSelect", 5));
  openLayers();
  EXPECT_EQ(ctl->dialog().okCaption, "Delete");
  EXPECT_EQ(ctl->dialog().okPicture, ":delete");
  // The && short-circuits, so the form is only looked at if the double click was accepted at all.
  EXPECT_FALSE(ctl->dialogButton("pctColour(1)", ButtonClick::Double) && ctl->dialog().form == "frmColour")
      << "no colour choice while deleting";
  choose(1);
  ctl->dialogResult(true);
  // A negative type marks a deleted element. Only s[0] goes: s[1] is in a chain, and s[2] is on
  // another layer.
  EXPECT_LT(app->store.typeAt(s[0]), 0);
  EXPECT_EQ(app->store.typeAt(s[1]), et::Line);
  EXPECT_EQ(app->store.typeAt(s[2]), et::Line);
  EXPECT_EQ(ctl->command(), cmd::Delete) << "the delete command goes on";

  ASSERT_TRUE(ctl->activate("ColourBar"));
  EXPECT_EQ(ctl->dialog().okCaption, "Delete");
  const int colourOf4 = app->drawing.layers.colours[4];
  // Picking layer 4's colour deletes s[3], which linesOn drew in that colour.
  ASSERT_TRUE(ctl->dialogButton(Row("pnlColour", colourOf4)));
  ctl->dialogResult(true);
  EXPECT_LT(app->store.typeAt(s[3]), 0);
  EXPECT_EQ(app->store.typeAt(s[2]), et::Line);

  ASSERT_TRUE(ctl->activate("barSelect", 6));  // Undelete: the last batch
  // Batches come back newest first: the first Undelete restores the colour batch (s[3]), and the
  // second restores the layer batch (s[0]).
  EXPECT_EQ(app->store.typeAt(s[3]), et::Line);
  EXPECT_LT(app->store.typeAt(s[0]), 0);
  ASSERT_TRUE(ctl->activate("barSelect", 6));
  EXPECT_EQ(app->store.typeAt(s[0]), et::Line);
}

TEST_F(LayersAndColours, AHiddenLayerIsNotDeletedWhole) {
  const std::vector<int32_t> s = linesOn({3});
  // The layer is hidden in the store before Delete starts; choosing it in delete mode leaves its
  // line in place.
  app->store.layerVisible[3] = false;
  ASSERT_TRUE(ctl->activate("barSelect", 5));
  openLayers();
  choose(3);
  ctl->dialogResult(true);
  EXPECT_EQ(app->store.typeAt(s[0]), et::Line);
}

TEST_F(LayersAndColours, ScreenColourMenuWritesOnlyChangedColours) {
  const int32_t grey = ColourValue(PaletteColour(8));
  // For each case: the menu control, the colour the host's picker returns (nullopt meaning the
  // picker was cancelled), the Colour key, and the expected stored text, where an empty string
  // means the key was not written.
  struct Case {
    const char* control;
    std::optional<int32_t> answer;
    const char* key;
    std::string written;
  } cases[] = {
      {"mnuWColourGroup", RgbValue(1, 2, 3), "Group", std::to_string(RgbValue(1, 2, 3))},
      {"mnuWColourRapids", std::nullopt, "Rapid", ""},
      {"mnuWColourBackground", app->reg.colours.background, "Display", ""},  // unchanged
      {"mnuWColourBackground", grey, "Display", std::to_string(RgbValue(111, 111, 111) + 1)},
      {"mnuWColourStop", RgbValue(9, 9, 9), "Stop", std::to_string(RgbValue(9, 9, 9))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    // One answer is queued per case, and the next check proves the menu entry consumed it.
    host.queueColour(c.answer);
    ASSERT_TRUE(ctl->activate(c.control));
    EXPECT_EQ(host.queuedColours(), 0u);
    EXPECT_EQ(key("Colour", c.key), c.written);
  }
  // Each answer that was taken also reaches the palette's special colours; the grey answer shows
  // up there as Rgb 111, 111, 111.
  EXPECT_EQ(app->palette.special.group, (Rgb{1, 2, 3}));
  EXPECT_EQ(app->palette.special.background, (Rgb{111, 111, 111}));

  // mnuWColourSystem resets colours: the current colour and layer 0's colour become 12, both
  // saved, and Display is rewritten.
  ASSERT_TRUE(ctl->activate("mnuWColourSystem"));
  EXPECT_EQ(app->drawing.currentColour, 12);
  EXPECT_EQ(key("Layer", "0Colour"), "12");
  EXPECT_EQ(key("Colour", "Pen"), "12");
  EXPECT_EQ(key("Colour", "Display"), std::to_string(RgbValue(240, 240, 240) + 1));
}

TEST_F(LayersAndColours, LevelsByLayerLockTheTwoLevelNamesAndChoosingAcceptsAtOnce) {
  // With autoLayerSelection set to 1, the names of layers 0 and 1 are locked, and choosing a row
  // closes the dialog without Accept.
  app->settings.autoLayerSelection = 1;
  openLayers();
  EXPECT_FALSE(ctl->dialog().field("txtLayer(0)")->enabled);
  EXPECT_FALSE(ctl->dialog().field("txtLayer(1)")->enabled);
  EXPECT_TRUE(ctl->dialog().field("txtLayer(2)")->enabled);
  choose(1);
  EXPECT_FALSE(ctl->dialog().open);
  EXPECT_EQ(app->drawing.currentLayer, 1);
  // Choosing layer 1 turns uvLevel on. The levelUV text set next is then stored in x[3] of each
  // new line, 12.5 here.
  EXPECT_TRUE(app->drawing.uvLevel);
  app->drawing.levelUV = "12.5";
  const int32_t line = addLine(0, 0, 1, 1);
  app->store.LoadElem(line);
  EXPECT_DOUBLE_EQ(app->store.el.x[3], 12.5);
}

}  // namespace
}  // namespace zk::test
