// The element changes (colour, layer, line style, stop, taper) and the grid
// spacing. A colour or layer change reaches the picked element's fellows
// (the same chain or group); the others change the picked element alone.

#include <cmath>
#include <functional>

#include "commands/command_list.h"
#include "commands/controller.h"
#include "base/msg_ids.h"
#include "base/value_text.h"
#include "chains/groups.h"
#include "view/redraw.h"
#include "workspace/workspace.h"

namespace zk {

namespace {

using P = PickKind;

double NextLineStyle(double v) {
  // Cycles Continuous, Dashed, Centre, Heavy, then back; any other value, compared exactly, starts
  // the cycle again at Continuous.
  if (v == ls::Continuous) return ls::Dashed;
  if (v == ls::Dashed) return ls::Centre;
  if (v == ls::Centre) return ls::Heavy;
  return ls::Continuous;
}

// The slot and its fellows: every live element with the same non-zero link.
std::vector<int32_t> WithFellows(const ElementStore& store, int32_t slot) {
  std::vector<int32_t> out{slot};
  const int link = store.slot(slot).link;
  // A zero link ties nothing together, and a hatch is always changed alone.
  if (link == 0 || store.typeAt(slot) == et::Hatch) return out;
  // Slots up to kScratchSlots are skipped, store.count itself is included, and slots with a
  // negative type are left out.
  for (int32_t n = kScratchSlots + 1; n <= store.count; ++n) {
    if (n != slot && store.typeAt(n) >= 0 && store.slot(n).link == link) out.push_back(n);
  }
  return out;
}

// Applies `edit` to the first pick (and its fellows) and redraws them.
void ChangePicked(Controller& c, const std::function<void(WorkElem&)>& edit, bool fellows) {
  Workspace& app = c.workspace();
  ElementStore& store = app.store;
  // Only the first pick is used, so picks must not be empty.
  const int32_t slot = c.picks().front().slot;
  c.clearSelections();
  for (int32_t n : fellows ? WithFellows(store, slot) : std::vector<int32_t>{slot}) {
    store.LoadElem(n);
    // Erased before SaveElem writes the edited element back, so the drawing removed is the one
    // made from the element as it was.
    app.renderer.eraseSlot(n);
    edit(store.el);
    store.SaveElem(n);
    const int layer = store.el.layer;
    // Redrawn only when its layer is within range and visible; otherwise it stays erased.
    if (layer >= 0 && layer < kLayerCount && store.layerVisible[static_cast<size_t>(layer)])
      app.renderer.drawSlot(n, kOwnColour);
  }
  store.modified = true;
}

class ChangeColour final : public Command {
 public:
  ChangeColour() : Command(Info(cmd::ChangeColour, "mnuWChangeColour", msg::SelectElementToChange, P::Element)) {
    pickRules_ = AnyTypeRules();
  }
  void onPicks(Controller& c) override {
    const int colour = c.workspace().drawing.currentColour;
    ChangePicked(
        c,
        [colour](WorkElem& e) {
          // A dimension whose colour is above DimensionFlag gets the new colour with the flag
          // added; every other element takes the current colour as it is.
          const bool dimension = (e.type == et::Dimension || e.type == et::Dimension2) && e.colour > cc::DimensionFlag;
          e.colour = static_cast<int16_t>(colour + (dimension ? cc::DimensionFlag : 0));
        },
        true);
    c.restartCommand();
  }
};

class ChangeLayer final : public Command {
 public:
  ChangeLayer() : Command(Info(cmd::ChangeLayer, "mnuWChangeLayer", msg::SelectElementToChange, P::Element)) {
    pickRules_ = AnyTypeRules();
  }
  void onPicks(Controller& c) override {
    const Workspace& app = c.workspace();
    LayerChange change;
    change.layer = app.drawing.currentLayer;
    change.colour = app.drawing.currentColour;
    change.colourLayer = app.settings.colourLayer;
    change.autoLayerSelection = app.settings.autoLayerSelection > 0;
    // ParseValue is given copies, so the drawing's level texts are left as they were.
    std::string xy = app.drawing.levelXY, uv = app.drawing.levelUV;
    change.levelXY = ParseValue(xy, DefaultValueVariables(), {});
    change.levelUV = ParseValue(uv, DefaultValueVariables(), {});
    // The change is built once and applied to the picked element and each of its fellows.
    ChangePicked(c, [&change](WorkElem& e) { ApplyLayerChange(e, change); }, true);
    c.restartCommand();
  }
};

class ToggleLineStyle final : public Command {
 public:
  ToggleLineStyle() : Command(Info(cmd::ToggleLineStyle, "mnuWLineStyle", msg::SelectElementToToggle, P::Element)) {}
  void onPicks(Controller& c) override {
    // The line style is held in value, and only the picked element changes.
    ChangePicked(c, [](WorkElem& e) { e.value = NextLineStyle(e.value); }, false);
    c.restartCommand();
  }
};

class MarkStop final : public Command {
 public:
  MarkStop() : Command(Info(cmd::SetStop, "mnuMStop", msg::SelectElementToChange, P::Element)) {}
  void onPicks(Controller& c) override {
    ChangePicked(c, [](WorkElem& e) { e.colour = cc::Stop; }, false);
    c.restartCommand();
  }
};

class MarkTaper final : public Command {
 public:
  MarkTaper() : Command(Info(cmd::SetTaper, "mnuWChangeTaper", msg::SelectElementToChange, P::Element)) {}
  void onPicks(Controller& c) override { c.openValueDialog(DialogPurpose::Taper); }
  void onDialog(Controller& c, const std::vector<double>& v) override {
    // ChangePicked reads the first pick, so an answer with no picks does nothing.
    if (c.picks().empty()) return;
    const double taper = v.at(0);
    ChangePicked(
        c,
        [taper](WorkElem& e) {
          // The taper is stored both in value and in taper, and the colour marks the element as a
          // taper.
          e.colour = cc::Taper;
          e.value = taper;
          e.taper = taper;
        },
        false);
  }
};

// The command is its dialog.
class GridSpacing final : public Command {
 public:
  GridSpacing() : Command(Info(cmd::GridSpacing, "mnuWGridValue", 0, P::None)) {}
  // The command opens its dialog at once instead of waiting for a pick.
  void begin(Controller& c) override { c.openValueDialog(DialogPurpose::GridSpacing); }
  void onDialog(Controller& c, const std::vector<double>& v) override {
    Workspace& app = c.workspace();
    // The sign is dropped, so -5 sets a spacing of 5. The same spacing goes to the view, the
    // display and the registry text before the redraw.
    const double g = std::fabs(v.at(0));
    app.view.grid = g;
    app.display.grid = g;
    app.reg.grid = ValueText(g);
    app.redraw();
  }
};

}  // namespace

// Factories that expose each command while its class stays local to this file.
std::unique_ptr<Command> GridSpacingCommand() { return std::make_unique<GridSpacing>(); }
std::unique_ptr<Command> ChangeColourCommand() { return std::make_unique<ChangeColour>(); }
std::unique_ptr<Command> ChangeLayerCommand() { return std::make_unique<ChangeLayer>(); }
std::unique_ptr<Command> SetTaperCommand() { return std::make_unique<MarkTaper>(); }
std::unique_ptr<Command> SetStopCommand() { return std::make_unique<MarkStop>(); }
std::unique_ptr<Command> ToggleLineStyleCommand() { return std::make_unique<ToggleLineStyle>(); }

}  // namespace zk
