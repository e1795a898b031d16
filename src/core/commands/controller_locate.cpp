// What a click hits, through the pick services: PickPoint for point picks,
// PickElement and a type check for element picks.

#include <algorithm>

#include "commands/controller_impl.h"
#include "commands/pick.h"
#include "workspace/workspace.h"

namespace zk {

namespace {

bool Accepts(PickKind kind, int type, int link) {
  switch (kind) {
    case PickKind::Line: return type == et::Line || type == et::ThickLine;
    case PickKind::Arc: return type == et::Arc || type == et::ThickArc;
    case PickKind::LineOrArc:
    case PickKind::Corner:
      return type == et::Line || type == et::ThickLine || type == et::Arc || type == et::ThickArc;
    case PickKind::HatchLine: return type == et::Hatch;
    case PickKind::ChainMember: return link != 0;
    case PickKind::Element:
    case PickKind::Point:
    case PickKind::PointOnElement:
      return type >= 0;
    case PickKind::None:
    case PickKind::Free:
    case PickKind::Window:
      return false;
  }
  return false;
}

CommandPick FromRecord(const ElementStore& store, const PickRecord& r, Point2 mouse) {
  CommandPick p;
  p.slot = r.slot;
  p.type = r.slot >= 1 && r.slot <= store.count ? store.typeAt(r.slot) : -1;
  p.point = {r.x, r.y, r.z};
  p.farEnd = {r.farX, r.farY, r.farZ};
  p.on = {r.onX, r.onY};
  p.mouse = mouse;
  return p;
}

// The picked element's point at the cursor; on a line its z follows the line.
Point3 PointAtCursor(const ElementStore& store, const PickRecord& r) {
  Point3 p{r.onX, r.onY, r.z};
  if (r.slot < 1 || r.slot > store.count || store.typeAt(r.slot) != et::Line) return p;
  const double dx = r.farX - r.x, dy = r.farY - r.y;
  const double len2 = dx * dx + dy * dy;
  if (len2 > 0) {  // exact: only a line of no length has no direction
    const double t = ((r.onX - r.x) * dx + (r.onY - r.y) * dy) / len2;
    p.z = r.z + t * (r.farZ - r.z);
  }
  return p;
}

}  // namespace

bool LocateHit(Workspace& app, Point2 mouse, PickKind kind, const LocateOptions& opt, CommandPick& out) {
  out = {};
  out.mouse = mouse;
  if (kind == PickKind::None || kind == PickKind::Window) return false;
  if (kind == PickKind::Free) {
    out.point = {mouse.x, mouse.y, 0};
    out.on = mouse;
    return true;
  }

  PickSituation situation;
  situation.rules = opt.rules;
  if (!opt.rules.onlySlots.empty()) situation.groupList = &opt.rules.onlySlots;
  situation.midpointToggle = opt.midpoint;
  situation.candidateMode = opt.candidatesOnly;
  situation.candidateCount = opt.candidateCount;
  situation.firstSelection = opt.firstSelection;
  situation.secondSelection = opt.secondSelection;
  const PickFilter filter = PickFilterFor(situation);
  const PickView view = PickView::For(app.view, app.display, app.view.current);

  PickState state;
  state.mouse = {mouse.x, mouse.y};
  state.reverse = opt.reverse;
  ElementStore& store = app.store;
  if (kind == PickKind::Point && !opt.candidatesOnly) {
    PickPoint(state, store, view, filter, opt.level);
    out = FromRecord(store, state.record, mouse);
    return true;  // nothing found: the mouse position itself
  }
  if (kind == PickKind::PointOnElement) {
    PickPoint(state, store, view, filter, opt.level);
    out = FromRecord(store, state.record, mouse);
    // An element found with no snap point in the box: its point at the
    // cursor, not its nearer end.
    if (state.record.kind == PickHit::Element) out.point = PointAtCursor(store, state.record);
    return true;
  }
  // Commands that take point elements (chains, Analyse) find a point in the
  // box before any element under the cursor.
  if (filter.pointsOnly && !opt.candidatesOnly && SnapPoint(state, store, view, filter, opt.level) &&
      state.record.kind == PickHit::Point) {
    const auto& only = opt.rules.onlySlots;
    const int32_t slot = state.record.slot;
    const bool allowed = only.empty() || std::find(only.begin(), only.end(), slot) != only.end();
    const int link = slot >= 1 && slot <= store.count ? store.slot(slot).link : 0;
    if (allowed && (!filter.skipFree || link != 0) && (!filter.skipLinked || link == 0)) {
      out = FromRecord(store, state.record, mouse);
      if (Accepts(kind, out.type, link)) return true;
    }
    // A point this command may not take: the element pick starts again from
    // the cursor, not from the point the snap moved to.
    state.record = {};
    state.mouse = {mouse.x, mouse.y};
  }
  if (!PickElement(state, store, view, filter)) return false;
  out = FromRecord(store, state.record, mouse);
  const int link = out.slot >= 1 && out.slot <= store.count ? store.slot(out.slot).link : 0;
  return Accepts(kind, out.type, link);
}

}  // namespace zk
