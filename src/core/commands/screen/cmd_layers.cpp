// The layer button and the colour bar: the Layers dialog (frmLayer) and the
// Colour Selector (frmColour). Both open over whatever command runs; while
// that is Delete, accepting them deletes a whole layer or colour instead.

#include "base/msg_ids.h"
#include "base/registry_store.h"
#include "commands/command_list.h"
#include "commands/controller.h"
#include "commands/dlg_fields.h"
#include "commands/screen/dlg_layers.h"
#include "commands/screen/layer_settings.h"
#include "ops/delete_by_attribute.h"
#include "workspace/workspace.h"

namespace zk {

namespace {

using P = PickKind;
using namespace layerdlg;

CommandInfo ControlOnly(const char* control, const char* other = "") {
  CommandInfo info = Command::Info(0, control, 0, P::None);
  info.otherControl = other;
  return info;
}

bool Deleting(const Controller& c) { return c.command() == cmd::Delete; }

// The Colour Selector's clicks, for whichever dialog opened it.
class ColourChoice {
 public:
  void open(Controller& c, int layer, bool deleteMode) {
    Workspace& app = c.workspace();
    layer_ = layer;
    deleteMode_ = deleteMode;
    start_ = chosen_ = app.drawing.layers.colours[static_cast<size_t>(layer)];
    c.openDialog(ColourDialog::Model(app, chosen_, deleteMode));
  }
  // True when the click closes the selector as its OK would.
  bool click(Controller& c, DialogModel& m, const std::string& name, ButtonClick how) {
    const int i = IndexOfName(name, colourdlg::kPanel);
    if (i < 0) return false;
    chosen_ = i;
    ColourDialog::Select(m, i);
    if (how == ButtonClick::Double && !deleteMode_) return true;
    c.reshowDialog();
    return false;
  }
  // The selector's OK.
  void accept(Controller& c) {
    Workspace& app = c.workspace();
    if (deleteMode_) {
      const int n = DeleteColourElements(app.store, chosen_);
      app.redraw();
      app.host.setStatus(std::to_string(n) + app.texts(msg::ColourDeleteCount) + std::to_string(chosen_));
      app.refreshMenus();
      return;
    }
    if (chosen_ == start_) return;
    SetLayerColour(app, layer_, chosen_);
    // The colour bar shows the new colour when it is the current layer's.
    if (layer_ == app.drawing.currentLayer) app.drawing.currentColour = chosen_;
    app.host.stateChanged();
  }

 private:
  int layer_ = 0;
  int start_ = 0;
  int chosen_ = 0;
  bool deleteMode_ = false;
};

class LayersDialogCommand final : public Command {
 public:
  LayersDialogCommand() : Command(ControlOnly("LayerBox")) {}

  bool run(Controller& c) override {
    Workspace& app = c.workspace();
    state_ = {};
    state_.selected = app.drawing.currentLayer;
    state_.deleteMode = Deleting(c);
    for (size_t i = 0; i < 10; ++i) state_.visibleOnOpen[i] = app.store.layerVisible[i];
    c.openDialog(LayerDialog::Model(app, state_));
    return true;
  }

  void onDialogOption(Controller& c, DialogModel& m, const std::string& name) override {
    Workspace& app = c.workspace();
    if (const int i = IndexOfName(name, kOption); i >= 0) {
      select(c, m, i);
      // With the levels chosen by layer, a choice is the whole answer.
      if (app.fixedLevelLayers()) {
        c.hideDialog();
        accept(c, m);
      }
      return;
    }
    if (const int i = IndexOfName(name, kVisible); i >= 0) {
      const DialogOption* o = m.option(name);
      app.store.layerVisible[static_cast<size_t>(i)] = o && o->checked;
      LayerDialog::Refresh(m, app, state_);
      c.reshowDialog();
    }
  }

  void onDialogFieldLeft(Controller& c, DialogModel& m, const std::string& name) override {
    if (const int i = IndexOfName(name, kName); i >= 0) select(c, m, i);
  }

  void onDialogButtonClick(Controller& c, DialogModel& m, const std::string& name, ButtonClick how) override {
    Workspace& app = c.workspace();
    if (selecting_) {
      if (colour_.click(c, m, name, how)) {
        c.hideDialog();
        closeSelector(c, true);
      }
      return;
    }
    if (name == kNextLayer) {
      select(c, m, (state_.selected + 1) % kLayers);
      return;
    }
    if (name == kAllVisible) {
      if (how == ButtonClick::Right) {
        // All on, then all off but the selected layer, in turn.
        for (size_t i = 0; i < 10; ++i) app.store.layerVisible[i] = allOnNext_ || static_cast<int>(i) == state_.selected;
        allOnNext_ = !allOnNext_;
      } else {
        for (size_t i = 0; i < 10; ++i) app.store.layerVisible[i] = !app.store.layerVisible[i];
      }
      LayerDialog::Refresh(m, app, state_);
      c.reshowDialog();
      return;
    }
    if (name == kColour) {
      openSelector(c, m, state_.selected);
      return;
    }
    if (const int i = IndexOfName(name, kSwatch); i >= 0) {
      if (how == ButtonClick::Double && !state_.deleteMode) {
        state_.selected = i;
        openSelector(c, m, i);
        return;
      }
      select(c, m, i);
    }
  }

  void onDialog(Controller& c, const std::vector<double>&) override {
    if (selecting_) {
      closeSelector(c, true);
      return;
    }
    accept(c, c.dialog());
  }

  bool onDialogCancel(Controller& c) override {
    if (selecting_) {
      closeSelector(c, false);
      return true;
    }
    Workspace& app = c.workspace();
    bool changed = false;
    for (size_t i = 0; i < 10; ++i) {
      changed = changed || app.store.layerVisible[i] != state_.visibleOnOpen[i];
      app.store.layerVisible[i] = state_.visibleOnOpen[i];
    }
    if (changed) app.redraw();
    return true;  // the command running underneath goes on
  }

 private:
  void select(Controller& c, DialogModel& m, int layer) {
    state_.selected = layer;
    LayerDialog::Refresh(m, c.workspace(), state_);
    c.reshowDialog();
  }

  void openSelector(Controller& c, const DialogModel& m, int layer) {
    layers_ = m;
    selecting_ = true;
    colour_.open(c, layer, state_.deleteMode);
  }

  // Back from the selector to the Layers dialog, its swatch repainted.
  void closeSelector(Controller& c, bool accepted) {
    selecting_ = false;
    if (accepted) colour_.accept(c);
    LayerDialog::Refresh(layers_, c.workspace(), state_);
    c.openDialog(layers_);
  }

  void accept(Controller& c, DialogModel& m) {
    Workspace& app = c.workspace();
    const MessageTable& t = app.texts;
    if (const int bad = LayerDialog::BadName(m); bad >= 0) {
      app.host.messageBox(t(msg::LayerNameBadCharacter) + std::to_string(bad), t(msg::LayersCaption),
                          mb::Ok + mb::Exclamation);
      m.focus = IndexedName(kName, bad);
      c.openDialog(m);
      return;
    }
    SetCurrentLayer(app, state_.selected);
    // The boxes hold what was typed: a name that differs is a change.
    bool names = false;
    for (int i = 0; i < kLayers; ++i)
      if (const DialogField* f = m.field(IndexedName(kName, i)); f && f->enabled) {
        names = names || f->text != app.drawing.layers.names[static_cast<size_t>(i)];
        SetLayerName(app, i, f->text);
      }
    if (names) WriteLayerNames(app);
    bool visibility = false;
    for (size_t i = 0; i < 10; ++i) visibility = visibility || app.store.layerVisible[i] != state_.visibleOnOpen[i];
    if (const DialogOption* o = m.option(kAutoLayer); o && o->visible) {
      app.layerDefaultTicked = o->checked;
      if (app.registry) app.registry->set("Layer", "AutoLayer", o->checked ? "1" : "0");
    }
    // Layers 0 and 1 are the XY and UV levels while levels go by layer.
    if (app.fixedLevelLayers() && state_.selected < 2) app.drawing.uvLevel = state_.selected == 1;
    if (state_.deleteMode) {
      const int n = DeleteLayerElements(app.store, state_.selected);
      app.host.setStatus(std::to_string(n) + t(msg::LayerDeleteCount) + std::to_string(state_.selected));
      visibility = true;
    }
    if (visibility) app.redraw();
    app.refreshMenus();
  }

  LayerDialogState state_;
  DialogModel layers_;  // the Layers dialog while the selector is up
  ColourChoice colour_;
  bool selecting_ = false;
  bool allOnNext_ = true;
};

// The colour bar's double click and Screen > Colour > Geometry: the drawing
// colour, which is the current layer's.
class ColourSelectorCommand final : public Command {
 public:
  ColourSelectorCommand() : Command(ControlOnly("ColourBar", "mnuWColourGeometry")) {}
  bool run(Controller& c) override {
    colour_.open(c, c.workspace().drawing.currentLayer, Deleting(c));
    return true;
  }
  void onDialogButtonClick(Controller& c, DialogModel& m, const std::string& name, ButtonClick how) override {
    if (colour_.click(c, m, name, how)) {
      c.hideDialog();
      colour_.accept(c);
    }
  }
  void onDialog(Controller& c, const std::vector<double>&) override { colour_.accept(c); }
  bool onDialogCancel(Controller&) override { return true; }

 private:
  ColourChoice colour_;
};

}  // namespace

std::unique_ptr<Command> LayersCommand() { return std::make_unique<LayersDialogCommand>(); }
std::unique_ptr<Command> ColourSelectCommand() { return std::make_unique<ColourSelectorCommand>(); }

}  // namespace zk
