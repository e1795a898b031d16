#include "commands/screen/dlg_layers.h"

#include <cstdlib>

#include "base/msg_ids.h"
#include "view/palette.h"
#include "workspace/workspace.h"

namespace zk {

namespace layerdlg {

std::string Indexed(const char* base, int i) { return std::string(base) + "(" + std::to_string(i) + ")"; }

int IndexOf(const std::string& name, const char* base) {
  const std::string b(base);
  if (name.size() < b.size() + 3 || name.compare(0, b.size(), b) != 0 || name[b.size()] != '(' || name.back() != ')')
    return -1;
  const std::string digits = name.substr(b.size() + 1, name.size() - b.size() - 2);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
  return std::atoi(digits.c_str());
}

}  // namespace layerdlg

namespace {

using namespace layerdlg;

// The mark of a layer that holds elements.
constexpr int32_t kDataYellow = 255 + 256 * 255;

int32_t SwatchOf(int paletteIndex) { return ColourValue(PaletteColour(paletteIndex)); }

void OkCaption(DialogModel& m, const MessageTable& t, bool deleteMode) {
  m.okCaption = t(deleteMode ? msg::Delete : msg::AcceptCaption);
  m.okPicture = deleteMode ? ":delete" : "";
}

}  // namespace

namespace LayerDialog {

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
  const bool fixedLevels = app.fixedLevelLayers();
  for (int i = 0; i < kLayers; ++i) {
    const auto li = static_cast<size_t>(i);
    m.options.push_back({Indexed(kOption, i), std::to_string(i), i == s.selected, 0});
    DialogField name(Indexed(kName, i), "", app.drawing.layers.names[li]);
    name.maxLength = kNameLength;
    // Layers 0 and 1 are the XY and UV levels while the levels are chosen by layer.
    name.enabled = !(fixedLevels && i < 2);
    m.fields.push_back(name);
    DialogButton swatch(Indexed(kSwatch, i), "");
    swatch.swatch = true;
    DialogButton data(Indexed(kData, i), "");
    data.swatch = true;
    data.tip = t(msg::LayerHasDataTip);
    m.buttons.push_back(swatch);
    m.buttons.push_back(data);
    m.options.push_back({Indexed(kVisible, i), "", app.store.layerVisible[li]});
    m.rows.push_back({{Indexed(kOption, i), Indexed(kName, i), Indexed(kSwatch, i), Indexed(kData, i),
                       Indexed(kVisible, i)},
                      {}});
  }
  m.buttons.push_back({kColour, t(msg::ColourButton)});
  DialogOption autoLayer(kAutoLayer, t(msg::AutoLayerCheck), app.layerDefaultTicked);
  autoLayer.visible = !app.settings.layerDefault.empty();
  m.options.push_back(autoLayer);
  OkCaption(m, t, s.deleteMode);
  m.focus = "cmdOK";
  Refresh(m, app, s);
  return m;
}

void Refresh(DialogModel& m, const Workspace& app, const LayerDialogState& s) {
  for (int i = 0; i < kLayers; ++i) {
    const auto li = static_cast<size_t>(i);
    if (DialogOption* o = m.option(Indexed(kOption, i))) o->checked = i == s.selected;
    if (DialogButton* b = m.button(Indexed(kSwatch, i))) {
      b->colour = SwatchOf(app.drawing.layers.colours[li]);
      b->pressed = i == s.selected;
    }
    if (DialogButton* b = m.button(Indexed(kData, i))) b->colour = app.store.layerHasData[li] ? kDataYellow : kButtonFace;
    if (DialogOption* o = m.option(Indexed(kVisible, i))) o->checked = app.store.layerVisible[li];
  }
}

int BadName(const DialogModel& m) {
  for (int i = 0; i < kLayers; ++i)
    if (const DialogField* f = m.field(Indexed(kName, i)); f && f->text.find_first_of(",\r\n") != std::string::npos)
      return i;
  return -1;
}

}  // namespace LayerDialog

namespace ColourDialog {

DialogModel Model(const Workspace& app, int chosen, bool deleteMode) {
  const MessageTable& t = app.texts;
  DialogModel m;
  m.form = colourdlg::kForm;
  m.caption = t(msg::ColourSelectorCaption);
  const std::string frame = t(msg::DrawingColourFrame);
  DialogRow rows[2];
  for (int i = 0; i < colourdlg::kColours; ++i) {
    DialogButton b(Indexed(colourdlg::kPanel, i), "", true, true, frame);
    b.swatch = true;
    b.colour = SwatchOf(i);
    m.buttons.push_back(b);
    rows[i / 8].controls.push_back(b.name);
  }
  for (DialogRow& r : rows) {
    r.frame = frame;
    m.rows.push_back(r);
  }
  OkCaption(m, t, deleteMode);
  m.focus = "cmdOK";
  Select(m, chosen);
  return m;
}

void Select(DialogModel& m, int chosen) {
  for (int i = 0; i < colourdlg::kColours; ++i)
    if (DialogButton* b = m.button(Indexed(colourdlg::kPanel, i))) b->pressed = i == chosen;
}

}  // namespace ColourDialog

}  // namespace zk
