/*
 * Turns picked slots into plain line and arc geometry and hands construction results back to the
 * controller. A single point is appended to the store with the ordinary append context, and the
 * command restarts. Several points, or any lines, are appended on the internal layer as candidates
 * between beginCandidates and offerCandidates, for the user to choose from.
 */
#include "commands/draw/construct_points_picks.h"

#include "commands/controller.h"
#include "base/tolerances.h"
#include "workspace/workspace.h"
#include "store/element_store.h"
#include "view/redraw.h"

namespace zk {

LineGeom LineOfSlot(const ElementStore& store, int32_t slot) {
  WorkElem e;
  ReadSlot(store, slot, e);
  // Reads x[1], x[2] as the first end and x[4], x[5] as the second; x[3] is not used.
  return {{e.x[1], e.x[2]}, {e.x[4], e.x[5]}};
}

ArcGeom ArcOfSlot(const ElementStore& store, int32_t slot) {
  WorkElem e;
  ReadSlot(store, slot, e);
  ArcGeom a;
  a.centre = {e.x[1], e.x[2]};
  a.r = e.x[4];
  a.start = e.x[5];
  a.end = e.x[6];
  return a;
}

double IntersectionTolerance(Controller& c) { return c.editContext().tol.intersection; }

AppendContext CandidateContext(Controller& c) {
  AppendContext ctx = c.appendContext();
  ctx.layer = kInternalLayer;
  ctx.autoFit = nullptr;  // candidates come and go: the view stays
  return ctx;
}

void FinishWithPoints(Controller& c, const PointSolutions& s) {
  if (s.error != GeoError::None || s.points.empty()) {
    // An empty list with no error is still reported, as OperationNotPossible.
    c.showGeometryError(static_cast<int>(s.error == GeoError::None ? GeoError::OperationNotPossible : s.error));
    return;
  }
  ElementStore& store = c.workspace().store;
  if (s.points.size() == 1) {
    AppendContext ctx = c.appendContext();
    AddPoint(store, ctx, s.points.front().x, s.points.front().y);
    c.restartCommand();
    return;
  }
  c.beginCandidates();
  AppendContext ctx = CandidateContext(c);
  for (const Point2& p : s.points) AddPoint(store, ctx, p.x, p.y);
  c.offerCandidates(PickKind::Point);
}

void OfferLines(Controller& c, const std::vector<Segment>& lines, GeoError noneError) {
  if (lines.empty()) {
    c.showGeometryError(static_cast<int>(noneError));
    return;
  }
  ElementStore& store = c.workspace().store;
  c.beginCandidates();
  AppendContext ctx = CandidateContext(c);
  for (const Segment& l : lines) AddLine(store, ctx, l.a.x, l.a.y, l.b.x, l.b.y);
  c.offerCandidates(PickKind::Line);
}

}  // namespace zk
