// What the simple commands do once their picks are in: the delete commands,
// the element changes (colour, layer, line style, stop, taper), trim, break,
// offset, chamfer, rotation centre and datum, and the dialogs that follow the
// picks of the construction commands.

#include <cmath>

#include "commands/controller_impl.h"
#include "ops/edit_ops.h"
#include "ops/transforms.h"
#include "base/value_text.h"
#include "workspace/workspace.h"
#include "view/redraw.h"

namespace zk {

namespace {

// Both dimension types map to Dimension. Every type not listed, hatches included, maps to Line.
DeleteKind KindOfType(int type) {
  switch (type) {
    case et::Point: return DeleteKind::Point;
    case et::Arc: return DeleteKind::Arc;
    case et::Text: return DeleteKind::Text;
    case et::Dimension:
    case et::Dimension2: return DeleteKind::Dimension;
    default: return DeleteKind::Line;
  }
}

// Cycles continuous, dashed, centre, heavy, and back to continuous. Any other value restarts the
// cycle at continuous.
double NextLineStyle(double v) {
  if (v == ls::Continuous) return ls::Dashed;
  if (v == ls::Dashed) return ls::Centre;
  if (v == ls::Centre) return ls::Heavy;
  return ls::Continuous;
}

// The slot and its fellows: every live element with the same non-zero link.
std::vector<int32_t> WithFellows(const ElementStore& store, int32_t slot) {
  // The picked slot is always first, so the result is never empty.
  std::vector<int32_t> out{slot};
  const int link = store.slot(slot).link;
  // A zero link, or a hatch, yields only the picked slot.
  if (link == 0 || store.typeAt(slot) == et::Hatch) return out;
  // The scan runs past the scratch slots up to and including count; slots with a negative type are
  // skipped.
  for (int32_t n = kScratchSlots + 1; n <= store.count; ++n) {
    if (n != slot && store.typeAt(n) >= 0 && store.slot(n).link == link) out.push_back(n);
  }
  return out;
}

}  // namespace

// Returns true only when an element was deleted. Scratch slots and slots past count are refused
// with a beep.
bool Controller::Impl::deletePicked(const CommandPick& p, int number) {
  ElementStore& store = app.store;
  if (p.slot <= kScratchSlots || p.slot > store.count) {
    beep();
    return false;
  }
  DeleteKind kind = DeleteKind::Line;
  // PointDelete and CircleDelete fix the kind, Delete takes it from the element's type, and
  // LineDelete keeps the Line default.
  if (number == cmd::PointDelete) kind = DeleteKind::Point;
  else if (number == cmd::CircleDelete) kind = DeleteKind::Arc;
  else if (number == cmd::Delete) kind = KindOfType(store.typeAt(p.slot));
  // The highlight goes before the element does.
  clearSelections();
  const DeleteResult r = store.deleteElement(p.slot, kind, 0, number == cmd::Delete);
  // Deleting the last element of its kind ends the command; the menus are refreshed on either
  // branch.
  if (r == DeleteResult::DeletedLastOfKind) {
    endCommand();
    app.refreshMenus();
    return true;
  }
  app.refreshMenus();
  return r == DeleteResult::Deleted;
}

void Controller::Impl::installBuiltins() {
  Controller& c = self;
  // Finishers that use this assume at least one pick.
  const auto first = [this]() -> const CommandPick& { return picks.front(); };

  // Deleting.
  for (int number : {cmd::PointDelete, cmd::LineDelete, cmd::CircleDelete, cmd::Delete}) {
    finishers[number] = [this, number, first](Controller& ctl) {
      const CommandPick p = first();
      // Point Delete also needs the pick to be a point within count; otherwise it beeps and starts
      // over.
      if (number == cmd::PointDelete && (p.type != et::Point || p.slot > app.store.count)) {
        beep();
        ctl.restartCommand();
        return;
      }
      deletePicked(p, number);
      // The restart is skipped when deletePicked ended the command, which happens after the last
      // element of its kind.
      if (command == number) ctl.restartCommand();
    };
  }

  // Element changes.
  const auto change = [this](const std::function<void(WorkElem&)>& edit, bool fellows) {
    // Each target slot is loaded into the store's working element, erased from the screen, edited
    // and saved back. It is redrawn in its own colour only when its layer index is in range and
    // visible.
    ElementStore& store = app.store;
    const int32_t slot = picks.front().slot;
    clearSelections();
    for (int32_t n : fellows ? WithFellows(store, slot) : std::vector<int32_t>{slot}) {
      store.LoadElem(n);
      app.renderer.eraseSlot(n);
      edit(store.el);
      store.SaveElem(n);
      const int layer = store.el.layer;
      if (layer >= 0 && layer < kLayerCount && store.layerVisible[static_cast<size_t>(layer)])
        app.renderer.drawSlot(n, kOwnColour);
    }
    store.modified = true;
  };
  finishers[cmd::ChangeColour] = [this, change](Controller& ctl) {
    const int colour = app.drawing.currentColour;
    change(
        [colour](WorkElem& e) {
          // A dimension whose colour is above DimensionFlag keeps the flag, so its new colour is
          // the current colour plus DimensionFlag.
          const bool dimension = (e.type == et::Dimension || e.type == et::Dimension2) && e.colour > cc::DimensionFlag;
          e.colour = static_cast<int16_t>(colour + (dimension ? cc::DimensionFlag : 0));
        },
        true);
    ctl.restartCommand();
  };
  finishers[cmd::ChangeLayer] = [this, change](Controller& ctl) {
    const int layer = app.drawing.currentLayer, colour = app.drawing.currentColour;
    // With the colour-layer setting on, moving an element to a layer also gives it the current
    // colour.
    const bool withColour = app.settings.colourLayer;
    change(
        [=](WorkElem& e) {
          e.layer = static_cast<int16_t>(layer);
          if (withColour) e.colour = static_cast<int16_t>(colour);
        },
        true);
    ctl.restartCommand();
  };
  finishers[cmd::ToggleLineStyle] = [change](Controller& ctl) {
    // Line style, stop and taper change only the picked element, never its linked fellows.
    change([](WorkElem& e) { e.value = NextLineStyle(e.value); }, false);
    ctl.restartCommand();
  };
  finishers[cmd::SetStop] = [change](Controller& ctl) {
    change([](WorkElem& e) { e.colour = cc::Stop; }, false);
    ctl.restartCommand();
  };
  finishers[cmd::SetTaper] = [](Controller& ctl) { ctl.openValueDialog("frmSingle", 9); };
  dialogHandlers[{"frmSingle", 9}] = [this, change](Controller&, const std::vector<double>& v) {
    // With no pick left, the taper value is dropped.
    if (picks.empty()) return;
    const double taper = v.at(0);
    change(
        [taper](WorkElem& e) {
          e.colour = cc::Taper;
          e.value = taper;
          e.taper = taper;
        },
        false);
  };

  // Grid spacing.
  dialogHandlers[{"frmSingle", 1}] = [this](Controller&, const std::vector<double>& v) {
    // The absolute value is used, so -5 sets a grid of 5. The grid is stored in the view, the
    // display and, as text, in the registry.
    const double g = std::fabs(v.at(0));
    app.view.grid = g;
    app.display.grid = g;
    app.reg.grid = ValueText(g);
    app.redraw();
  };

  // Trim and break.
  finishers[cmd::TrimOrExtend] = [this](Controller& ctl) {
    EditContext ctx = ctl.editContext();
    const CommandPick a = picks.at(0), b = picks.at(1);
    clearSelections();
    TrimElements(app.store, ctx, a.slot, a.element(), b.slot, b.element(),
                 toggles[3] ? TrimMode::Double : TrimMode::Single);
    app.refreshMenus();
    ctl.restartCommand();
  };
  finishers[cmd::BreakAtPoint] = [this](Controller& ctl) {
    EditContext ctx = ctl.editContext();
    // The second pick supplies the break point.
    const CommandPick a = picks.at(0), p = picks.at(1);
    clearSelections();
    BreakAtPoint(app.store, ctx, a.slot, p.point);
    app.refreshMenus();
    ctl.restartCommand();
  };
  finishers[cmd::BreakAtMiddle] = [this](Controller& ctl) {
    EditContext ctx = ctl.editContext();
    const int32_t slot = picks.at(0).slot;
    clearSelections();
    BreakAtMiddle(app.store, ctx, slot);
    app.refreshMenus();
    ctl.restartCommand();
  };
  // Break Multiple and the two offsets open their dialogs with remembered
  // values and compute in the edit module (cmd_edits.cpp).

  // Chamfer.
  finishers[cmd::Chamfer] = [](Controller& ctl) { ctl.openValueDialog("frmDouble", 4); };
  dialogHandlers[{"frmDouble", 4}] = [this](Controller& ctl, const std::vector<double>& v) {
    // The first field is the first chamfer distance and the second field the second, applied to
    // the two picked elements at their pick positions.
    if (picks.size() < 2) return;
    EditContext ctx = ctl.editContext();
    const CommandPick a = picks[0], b = picks[1];
    clearSelections();
    Chamfer(app.store, ctx, a.slot, a.on, b.slot, b.on, v.at(0), v.at(1));
    app.refreshMenus();
  };

  // Rotation centre and datum.
  finishers[cmd::RotationCentre] = [this](Controller& ctl) {
    // Only x and y are kept; the pick's z is dropped.
    const Point3 p = picks.at(0).point;
    app.view.rotationCentre = DrawingPoint{p.x, p.y};
    app.redraw();
    ctl.restartCommand();
  };
  finishers[cmd::SetDatum] = [this](Controller& ctl) {
    const Point3 p = picks.at(0).point;
    // The view zooms to fit only when SetAsDatum returns a positive result.
    if (SetAsDatum(app.store, p.xy()) > 0) app.viewCommands.zoomFit();
    ctl.restartCommand();
  };

  // Constructions: their picks lead to a value dialog; the computations
  // plug in with setDialogHandler.
  const std::pair<int, std::pair<const char*, int>> dialogs[] = {
      {cmd::PolarPoint, {"frmDouble", 1}},       {cmd::LinePointAngle, {"frmDouble", 2}},
      {cmd::LineArcAngle, {"frmDouble", 3}},     {cmd::LineHorizontal, {"frmSingle", 6}},
      {cmd::LineVertical, {"frmSingle", 7}},     {cmd::CircleCentrePoint, {"frmSingle", 5}},
      {cmd::CircleTwoPoints, {"frmSingle", 5}},  {cmd::CirclePointArc, {"frmSingle", 5}},
      {cmd::CircleArcArc, {"frmSingle", 5}},     {cmd::CircleLineLine, {"frmSingle", 5}},
      {cmd::CircleLineArc, {"frmSingle", 5}},    {cmd::CircleLinePoint, {"frmSingle", 5}},
      {cmd::OnCorner, {"frmSingle", 115}},
  };
  for (const auto& [number, d] : dialogs) {
    // The form name is copied into a std::string, so each lambda owns its own copy.
    const std::string form = d.first;
    const int purpose = d.second;
    finishers[number] = [form, purpose](Controller& ctl) { ctl.openValueDialog(form, purpose); };
  }
  (void)c;
}

}  // namespace zk
