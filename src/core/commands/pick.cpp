/*
 * Implements the lighter parts of picking: building a PickView for a window, deriving a PickFilter
 * from a command's rules and the controller's situation, mapping screen and raised drawing points
 * back to z = 0, and rounding to the grid. PickPoint chains SnapPoint and PickElement, both of
 * which write their result into the shared PickState.
 */
#include "commands/pick.h"

#include <cmath>

#include "commands/pick_geometry.h"
#include "base/tolerances.h"
#include "base/support.h"
#include "store/element_store.h"

namespace zk {


PickView PickView::For(const ViewState& view, const DisplaySettings& settings, int window) {
  PickView v;
  v.map = ScreenMap::For(view, window, settings);
  v.box = view.windows[static_cast<size_t>(window)].aperture;
  return v;
}

PickFilter PickFilterFor(const PickSituation& s) {
  PickFilter f;
  const PickRules& r = s.rules;
  if (s.candidateMode) {
    f.scope = PickFilter::Scope::Candidates;
    f.candidateCount = s.candidateCount;
  } else if (s.groupList) {
    f.scope = PickFilter::Scope::List;
    f.list = *s.groupList;
  }
  // List members are skipped while a chain or group list is being built, except while Group to
  // Chain is running.
  f.skipLinked = s.buildingList && !s.groupToChain;
  f.skipFree = r.membersOnly;
  if (r.skipSelections) {
    f.skipSlotA = s.firstSelection;
    f.skipSlotB = s.secondSelection;
  }
  // anyType takes precedence over makingChain, and both take precedence over the rule's own text
  // and annotation flags.
  if (r.anyType) {
    f.textPickable = f.annotationsPickable = true;
  } else if (r.makingChain) {
    f.textPickable = f.annotationsPickable = false;
  } else {
    f.textPickable = r.textPickable;
    f.annotationsPickable = r.annotationsPickable;
  }
  f.pointsOnly = r.pointsOnly;
  f.snapEnds = !s.midpointToggle;
  // With the toggle on, end snapping is off, and element picks give the midpoint unless the
  // command needs real ends.
  f.midpoint = s.midpointToggle && !r.needsEnds;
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
  // Turns back by the view rotation and reapplies the y sign, giving the drawing point on the
  // plane z = 0.
  return {rho * std::cos(alpha - map.rotation), rho * std::sin(alpha - map.rotation) * map.ySign};
}

double GridRound(double v, double grid) {
  // The test !(grid > 0) also catches a NaN grid, leaving v unchanged.
  if (!(grid > 0)) return v;
  // Halves round up: with grid 5, v = 7 gives floor(9.5/5)*5 = 5, v = 7.5 gives 10, and v = -2.5
  // gives 0.
  return std::floor((v + grid / 2) / grid) * grid;
}

DrawingPoint GridRound(DrawingPoint p, double grid) { return {GridRound(p.x, grid), GridRound(p.y, grid)}; }

bool PickPoint(PickState& st, ElementStore& store, const PickView& view, const PickFilter& filter, double level,
               const TextMeasure* measure) {
  if (SnapPoint(st, store, view, filter, level)) {
    const PickRecord& r = st.record;
    // A snapped point element counts only when its layer is shown; the origin and end points are
    // always accepted. Otherwise the code falls through to an element pick.
    if (r.kind != PickHit::Point || pick_detail::LayerShown(store, store.layerAt(r.slot))) return true;
  }
  return PickElement(st, store, view, filter, measure);
}

}  // namespace zk
