// The Points menu: what each command makes once its picks are in, and the
// pitch-circle, points-on-line and point-by-values dialogs.

#include <memory>

#include "commands/command_modules.h"
#include "geom/construct_points.h"
#include "commands/construct_points_picks.h"
#include "commands/controller.h"
#include "commands/dlg_pcd.h"
#include "commands/dlg_point_values.h"
#include "geom/intersect.h"
#include "workspace/workspace.h"
#include "base/msg_ids.h"
#include "view/redraw.h"

namespace zk {

namespace {

// Dialog values offered again while the program runs.
struct PointMemory {
  PitchCircleDialog pcd;
  PointsOnLineDialog pol;
  PointValuesDialog values;
  // Chain or Points, shared by the pitch-circle and on-line dialogs. Chains
  // are made by the chain module; until it takes them over the points are
  // made as plain points either way.
  bool chain = true;
};

bool IsLineType(int type) { return type == et::Line || type == et::ThickLine; }

// Room for n more elements before the store stops growing.
bool StoreHasRoomFor(const ElementStore& store, int n) {
  return n <= ElementStore::kGrowthCeiling - store.count;
}

void AppendPoints(Controller& c, const std::vector<Point2>& points) {
  Workspace& app = c.workspace();
  AppendContext ctx = c.appendContext();
  for (const Point2& p : points) AddPoint(app.store, ctx, p.x, p.y);
}

void AppendPoint(Controller& c, Point2 p) { AppendPoints(c, {p}); }

// The end of the picked element nearer the cursor.
Point2 PickedEnd(Controller& c, const CommandPick& pick) {
  const ElementStore& store = c.workspace().store;
  if (IsLineType(pick.type)) {
    const LineGeom l = LineOfSlot(store, pick.slot);
    return NearerEnd(l.a, l.b, pick.mouse);
  }
  const ArcGeom a = ArcOfSlot(store, pick.slot);
  return NearerEnd(ArcStartPoint(a), ArcEndPoint(a), pick.mouse);
}

Point2 PickedMiddle(Controller& c, const CommandPick& pick) {
  const ElementStore& store = c.workspace().store;
  if (IsLineType(pick.type)) {
    const LineGeom l = LineOfSlot(store, pick.slot);
    return {(l.a.x + l.b.x) / 2, (l.a.y + l.b.y) / 2};
  }
  return ArcMidPoint(ArcOfSlot(store, pick.slot));
}

// Single-pick commands that append one point and repeat.
void InstallSimplePoints(Controller& c) {
  c.setFinisher(cmd::Sketch, [](Controller& ctl) {
    const CommandPick& p = ctl.picks().at(0);
    AppendPoint(ctl, SketchPoint(p.mouse, ctl.workspace().view.grid));
    ctl.restartCommand();
  });
  c.setFinisher(cmd::EndPoint, [](Controller& ctl) {
    AppendPoint(ctl, PickedEnd(ctl, ctl.picks().at(0)));
    ctl.restartCommand();
  });
  c.setFinisher(cmd::MidPoint, [](Controller& ctl) {
    AppendPoint(ctl, PickedMiddle(ctl, ctl.picks().at(0)));
    ctl.restartCommand();
  });
  c.setFinisher(cmd::PointCentre, [](Controller& ctl) {
    AppendPoint(ctl, ArcOfSlot(ctl.workspace().store, ctl.picks().at(0).slot).centre);
    ctl.restartCommand();
  });
  c.setFinisher(cmd::PointOnCentres, [](Controller& ctl) {
    ElementStore& store = ctl.workspace().store;
    const double r = ArcOfSlot(store, ctl.picks().at(0).slot).r;
    std::vector<Point2> centres;
    WorkElem e;
    for (int32_t n = kScratchSlots + 1; n <= store.count; ++n) {
      if (store.typeAt(n) != et::Arc) continue;
      ReadSlot(store, n, e);
      if (e.x[4] == r) centres.push_back({e.x[1], e.x[2]});  // exact: the same stored radius
    }
    AppendPoints(ctl, centres);
    ctl.restartCommand();
  });
}

// Two-element intersections.
void InstallIntersections(Controller& c) {
  c.setFinisher(cmd::PointLineLine, [](Controller& ctl) {
    const ElementStore& store = ctl.workspace().store;
    const LineGeom a = LineOfSlot(store, ctl.picks().at(0).slot);
    const LineGeom b = LineOfSlot(store, ctl.picks().at(1).slot);
    const Intersection x = IntersectLines(LineNormal(a.a, a.b), LineNormal(b.a, b.b), IntersectionTolerance(ctl));
    PointSolutions s;
    s.error = x.error;
    if (x) s.points.push_back(x.p);
    FinishWithPoints(ctl, s);
  });
  c.setFinisher(cmd::PointLineArc, [](Controller& ctl) {
    const ElementStore& store = ctl.workspace().store;
    const LineGeom line = LineOfSlot(store, ctl.picks().at(0).slot);
    const ArcGeom arc = ArcOfSlot(store, ctl.picks().at(1).slot);
    FinishWithPoints(ctl, LineArcPoints(line, arc.centre, arc.r, IntersectionTolerance(ctl)));
  });
  c.setFinisher(cmd::PointArcArc, [](Controller& ctl) {
    const ElementStore& store = ctl.workspace().store;
    const ArcGeom a = ArcOfSlot(store, ctl.picks().at(0).slot);
    const ArcGeom b = ArcOfSlot(store, ctl.picks().at(1).slot);
    FinishWithPoints(ctl, ArcArcPoints(a.centre, a.r, b.centre, b.r, IntersectionTolerance(ctl)));
  });
}

void InstallPitchCircleAndLine(Controller& c, const std::shared_ptr<PointMemory>& mem) {
  c.setFinisher(cmd::PointOnPCD, [mem](Controller& ctl) {
    ctl.openDialog(mem->pcd.model(ctl.workspace().texts, mem->chain));
  });
  c.setDialogHandler("frmPCD", 0, [mem](Controller& ctl, const std::vector<double>&) {
    PitchCircleInput in;
    if (!mem->pcd.accept(ctl.dialog(), in, [&ctl](int code) { ctl.showGeometryError(code); })) return;
    mem->chain = in.chain;
    if (ctl.picks().empty()) return;
    Workspace& app = ctl.workspace();
    if (in.radius == 0.0 || in.count < 1) {  // exact: a typed zero
      ctl.beep();
      ctl.restartCommand();
      return;
    }
    // A count that would not fit the store is refused before anything is made.
    if (!StoreHasRoomFor(app.store, in.count)) {
      ctl.showGeometryError(static_cast<int>(GeoError::NumberOutsideRange));
      return;
    }
    const std::vector<Point2> points =
        PitchCirclePoints(ctl.picks().front().point.xy(), in.radius, in.count, in.startDeg, in.incrementDeg);
    // One fit for the whole circle instead of one per point.
    AppendContext ctx = ctl.appendContext();
    const bool fit = static_cast<bool>(ctx.autoFit);
    ctx.autoFit = nullptr;
    for (const Point2& p : points) AddPoint(app.store, ctx, p.x, p.y);
    ctl.restartCommand();
    if (fit) app.viewCommands.zoomFit();
  });

  c.setFinisher(cmd::PointOnLine, [mem](Controller& ctl) {
    ctl.openDialog(mem->pol.model(ctl.workspace().texts, mem->chain));
  });
  c.setDialogHandler("frmPOL", 0, [mem](Controller& ctl, const std::vector<double>&) {
    PointsOnLineInput in;
    if (!mem->pol.accept(ctl.dialog(), in, [&ctl](int code) { ctl.showGeometryError(code); })) return;
    mem->chain = in.chain;
    if (ctl.picks().empty()) return;
    if (in.count < 2) {
      ctl.beep();
      ctl.restartCommand();
      return;
    }
    if (!StoreHasRoomFor(ctl.workspace().store, in.count)) {
      ctl.showGeometryError(static_cast<int>(GeoError::NumberOutsideRange));
      return;
    }
    const CommandPick pick = ctl.picks().front();
    const LineGeom line = LineOfSlot(ctl.workspace().store, pick.slot);
    const Point2 from = NearerEnd(line.a, line.b, pick.mouse);
    const Point2 to = from.x == line.a.x && from.y == line.a.y ? line.b : line.a;
    ctl.restartCommand();  // the line's highlight goes first
    AppendPoints(ctl, PointsAlongLine(from, to, in.count));
  });
}

void InstallPolarAndValues(Controller& c, const std::shared_ptr<PointMemory>& mem) {
  // The pick opens the two-value dialog (the controller's own step).
  c.setDialogHandler("frmDouble", 1, [](Controller& ctl, const std::vector<double>& v) {
    if (ctl.picks().empty() || v.size() < 2) return;
    Workspace& app = ctl.workspace();
    const double radius = v[0], angle = v[1];
    if (!(radius > 0)) {
      ctl.beep();
      app.host.messageBox(app.texts(msg::ZeroRadius), app.texts(msg::GeometryError), mb::Ok + mb::Exclamation);
      return;
    }
    AppendPoint(ctl, PolarOffset(ctl.picks().front().point.xy(), radius, angle));
  });

  // Point by values: OK makes the point and leaves the dialog up for the next one.
  Controller* owner = &c;  // the controller owns its actions
  c.setAction("mnuPValues", [owner, mem](int) {
    owner->escape();
    owner->openDialog(mem->values.model(owner->workspace().texts, owner->appendContext().level));
    return true;
  });
  c.setDialogHandler("frmPointValues", 0, [mem](Controller& ctl, const std::vector<double>&) {
    Point2 p;
    if (mem->values.accept(ctl.dialog(), p, [&ctl](int code) { ctl.showGeometryError(code); })) AppendPoint(ctl, p);
    ctl.openDialog(mem->values.model(ctl.workspace().texts, ctl.appendContext().level));
  });
}

}  // namespace

void InstallPointCommands(Controller& c) {
  auto mem = std::make_shared<PointMemory>();
  InstallSimplePoints(c);
  InstallIntersections(c);
  InstallPitchCircleAndLine(c, mem);
  InstallPolarAndValues(c, mem);
}

}  // namespace zk
