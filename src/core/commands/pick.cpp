#include "commands/pick.h"

#include <cmath>

#include "commands/command_table.h"
#include "commands/pick_geometry.h"
#include "base/tolerances.h"
#include "base/support.h"
#include "store/element_store.h"

namespace zk {

namespace {

bool Between(int command, int lo, int hi) { return command >= lo && command <= hi; }

// Commands whose picks may take every element type: the chain and group
// commands, colour and layer changes, Modify Group and Hatch to Lines.
bool TakesAnyType(int command) {
  return command == cmd::UndoChain || command == cmd::DeleteChain || command == cmd::ChangeColour ||
         command == cmd::ModifyGroup || command == cmd::ChangeLayer || command == cmd::HatchToLines;
}

// Commands that need the real end of an element even with the midpoint toggle
// on: Line Offset, Trim or Extend, Chain, Analyse and End Point.
bool NeedsEnds(int command) {
  return command == cmd::LineOffset || command == cmd::TrimOrExtend || command == cmd::Chain ||
         command == cmd::Analyse || command == cmd::EndPoint;
}

// Undo, Delete, Offset and Reverse Chain/Group work on chain members only.
bool ChainCommand(int command) { return Between(command, cmd::UndoChain, cmd::ReverseChain); }

}  // namespace

PickView PickView::For(const ViewState& view, const DisplaySettings& settings, int window) {
  PickView v;
  v.map = ScreenMap::For(view, window, settings);
  v.box = view.windows[static_cast<size_t>(window)].aperture;
  return v;
}

PickFilter PickFilterFor(const PickSituation& s) {
  PickFilter f;
  const int c = s.command;
  if (s.candidateMode) {
    f.scope = PickFilter::Scope::Candidates;
    f.candidateCount = s.candidateCount;
  } else if (s.groupList) {
    f.scope = PickFilter::Scope::List;
    f.list = *s.groupList;
  }
  f.skipLinked = s.buildingList && !s.groupToChain;
  f.skipFree = ChainCommand(c);
  if (c == cmd::OnCorner) {
    f.skipSlotA = s.firstSelection;
    f.skipSlotB = s.secondSelection;
  }
  if (TakesAnyType(c)) {
    f.textPickable = f.annotationsPickable = true;
  } else if (s.makingChain) {
    f.textPickable = f.annotationsPickable = false;
  } else {
    f.textPickable = c != cmd::Chain;
    f.annotationsPickable = c == cmd::Delete;
  }
  f.pointsOnly = ChainCommand(c) || c == cmd::Analyse || c == cmd::Chain;
  f.snapEnds = !s.midpointToggle;
  f.midpoint = s.midpointToggle && !NeedsEnds(c);
  return f;
}

DrawingPoint MousePosition(const ScreenMap& map, double px, double py) { return map.toDrawing(px, py); }

DrawingPoint ProjectBack(const ScreenMap& map, double x, double y, double z) {
  if (!map.rotated()) return {x, y};
  double vx, vy;
  map.project(x, y, z, vx, vy);
  // The inverse the mouse position goes through, from view coordinates.
  if (!IsEdgeOn(map.cosTilt)) vy /= map.cosTilt;
  const double rho = QZRAD(vx, vy);
  const double alpha = QZANG(vx, vy);
  return {rho * std::cos(alpha - map.rotation), rho * std::sin(alpha - map.rotation) * map.ySign};
}

double GridRound(double v, double grid) {
  if (!(grid > 0)) return v;
  return std::floor((v + grid / 2) / grid) * grid;
}

DrawingPoint GridRound(DrawingPoint p, double grid) { return {GridRound(p.x, grid), GridRound(p.y, grid)}; }

bool PickPoint(PickState& st, ElementStore& store, const PickView& view, const PickFilter& filter, double level,
               const TextMeasure* measure) {
  if (SnapPoint(st, store, view, filter, level)) {
    const PickRecord& r = st.record;
    if (r.kind != PickHit::Point || pick_detail::LayerShown(store, store.layerAt(r.slot))) return true;
  }
  return PickElement(st, store, view, filter, measure);
}

}  // namespace zk
