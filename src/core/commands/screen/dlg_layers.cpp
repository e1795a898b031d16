/*
 * Builds the models for the Layers dialog and the Colour Selector from the workspace, and brings
 * them up to date in place. Model lays out the controls once: a header row, then one row per
 * layer. It ends by calling Refresh, which sets only the parts that follow the workspace and
 * LayerDialogState: the selected option, the pressed swatch, the swatch colours, the has-data
 * marks and the visibility boxes. Refresh leaves the name fields alone, so typed names survive it,
 * and BadName checks those names before they are used. The colour model works the same way, with
 * Select pressing the chosen swatch.
 */
#include "commands/screen/dlg_layers.h"

#include "base/msg_ids.h"
#include "commands/dlg_fields.h"
#include "view/palette.h"
#include "workspace/workspace.h"

namespace zk {

namespace {

using namespace layerdlg;

// The mark of a layer that holds elements.
constexpr int32_t kDataYellow = 255 + 256 * 255;

// Turns a palette index into the colour value a swatch button paints. Both the layer swatches and
// the sixteen selector swatches use it.
int32_t SwatchOf(int paletteIndex) { return ColourValue(PaletteColour(paletteIndex)); }

// In delete mode the OK button becomes a Delete button with the ":delete" picture. Otherwise it
// gets the accept caption and an empty picture name.
void OkCaption(DialogModel& m, const MessageTable& t, bool deleteMode) {
  m.okCaption = t(deleteMode ? msg::Delete : msg::AcceptCaption);
  m.okPicture = deleteMode ? ":delete" : "";
}

}  // namespace

namespace LayerDialog {

// Controls are found later by the names IndexedName builds here. Refresh, BadName and the
// recorder's field and option lines all look them up by name, so the names must stay the same
// across these calls.
DialogModel Model(const Workspace& app, const LayerDialogState& s) {
  const MessageTable& t = app.texts;
  DialogModel m;
  m.form = kForm;
  m.caption = t(msg::LayersCaption);
  // The two panels head the columns: the options step, the boxes toggle.
  DialogButton next(kNextLayer, t(msg::LayerPanel));
  next.tip = t(msg::NextLayerTip);
  DialogButton all(kAllVisible, t(msg::VisiblePanel));
  all.tip = t(msg::VisibleTip);
  m.buttons.push_back(next);
  m.buttons.push_back(all);
  m.rows.push_back({{kNextLayer, kAllVisible}, {}, true});
  // Read once while the model is built. The enabled state of the name boxes therefore reflects the
  // setting as it was when the dialog opened.
  const bool fixedLevels = app.fixedLevelLayers();
  for (int i = 0; i < kLayers; ++i) {
    const auto li = static_cast<size_t>(i);
    // Every layer option is given group 0. The recorder writes options with a group of 0 or more
    // as "option" lines, naming the checked one.
    m.options.push_back({IndexedName(kOption, i), std::to_string(i), i == s.selected, 0});
    DialogField name(IndexedName(kName, i), "", app.drawing.layers.names[li]);
    name.maxLength = kNameLength;
    // Layers 0 and 1 are the XY and UV levels while the levels are chosen by layer.
    name.enabled = !(fixedLevels && i < 2);
    m.fields.push_back(name);
    DialogButton swatch(IndexedName(kSwatch, i), "");
    swatch.swatch = true;
    DialogButton data(IndexedName(kData, i), "");
    data.swatch = true;
    data.tip = t(msg::LayerHasDataTip);
    m.buttons.push_back(swatch);
    m.buttons.push_back(data);
    // The boxes start from the store's visible flags. Refresh sets them again from the same flags.
    m.options.push_back({IndexedName(kVisible, i), "", app.store.layerVisible[li]});
    m.rows.push_back({{IndexedName(kOption, i), IndexedName(kName, i), IndexedName(kSwatch, i), IndexedName(kData, i),
                       IndexedName(kVisible, i)},
                      {}});
  }
  m.buttons.push_back({kColour, t(msg::ColourButton)});
  DialogOption autoLayer(kAutoLayer, t(msg::AutoLayerCheck), app.layerDefaultTicked);
  // The auto-layer box is shown only when a default layer setting exists. Its tick comes from
  // layerDefaultTicked either way.
  autoLayer.visible = !app.settings.layerDefault.empty();
  m.options.push_back(autoLayer);
  OkCaption(m, t, s.deleteMode);
  m.focus = "cmdOK";
  // Selection, swatch colours and data marks are filled in here, through the same code later
  // refreshes use.
  Refresh(m, app, s);
  return m;
}

// Each control is looked up by name, and a name the model lacks is passed over rather than treated
// as an error.
void Refresh(DialogModel& m, const Workspace& app, const LayerDialogState& s) {
  for (int i = 0; i < kLayers; ++i) {
    const auto li = static_cast<size_t>(i);
    if (DialogOption* o = m.option(IndexedName(kOption, i))) o->checked = i == s.selected;
    if (DialogButton* b = m.button(IndexedName(kSwatch, i))) {
      b->colour = SwatchOf(app.drawing.layers.colours[li]);
      b->pressed = i == s.selected;
    }
    // A layer holding elements gets the kDataYellow mark; any other layer gets the plain button
    // face colour.
    if (DialogButton* b = m.button(IndexedName(kData, i))) b->colour = app.store.layerHasData[li] ? kDataYellow : kButtonFace;
    if (DialogOption* o = m.option(IndexedName(kVisible, i))) o->checked = app.store.layerVisible[li];
  }
}

// For example, names "a", "b,c", "d" give 1. A missing name field is passed over, and the scan
// stops at the first hit.
int BadName(const DialogModel& m) {
  for (int i = 0; i < kLayers; ++i)
    if (const DialogField* f = m.field(IndexedName(kName, i)); f && f->text.find_first_of(",\r\n") != std::string::npos)
      return i;
  return -1;
}

}  // namespace LayerDialog

namespace ColourDialog {

// Builds sixteen swatches, eight to a row in two rows, all under the drawing-colour frame caption.
DialogModel Model(const Workspace& app, int chosen, bool deleteMode) {
  const MessageTable& t = app.texts;
  DialogModel m;
  m.form = colourdlg::kForm;
  m.caption = t(msg::ColourSelectorCaption);
  const std::string frame = t(msg::DrawingColourFrame);
  DialogRow rows[2];
  for (int i = 0; i < colourdlg::kColours; ++i) {
    DialogButton b(IndexedName(colourdlg::kPanel, i), "", true, true, frame);
    b.swatch = true;
    b.colour = SwatchOf(i);
    m.buttons.push_back(b);
    // i / 8 puts swatches 0 to 7 in rows[0] and 8 to 15 in rows[1]. This relies on kColours being
    // at most 16.
    rows[i / 8].controls.push_back(b.name);
  }
  // The rows are copied into the model only after all swatches are placed, each with the frame
  // set.
  for (DialogRow& r : rows) {
    r.frame = frame;
    m.rows.push_back(r);
  }
  OkCaption(m, t, deleteMode);
  m.focus = "cmdOK";
  Select(m, chosen);
  return m;
}

// Presses the swatch whose index equals chosen and releases all others. A chosen value outside 0
// to 15 leaves none pressed.
void Select(DialogModel& m, int chosen) {
  for (int i = 0; i < colourdlg::kColours; ++i)
    if (DialogButton* b = m.button(IndexedName(colourdlg::kPanel, i))) b->pressed = i == chosen;
}

}  // namespace ColourDialog

}  // namespace zk
