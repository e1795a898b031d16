// The Lines menu: what each command makes once its picks are in, and the
// line-by-values and rectangle-by-values dialogs.

#include <cmath>
#include <memory>

#include "commands/command_modules.h"
#include "geom/construct_lines.h"
#include "commands/construct_points_picks.h"
#include "commands/controller.h"
#include "commands/dlg_fields.h"
#include "commands/dlg_lval.h"
#include "commands/dlg_rect.h"
#include "workspace/workspace.h"
#include "base/msg_ids.h"

namespace zk {

namespace {

struct LineMemory {
  // The current point: the last point picked by these commands or by Polar
  // Point, moved on by the value dialogs. Lines by values start here.
  Point2 current;
  Point2 chainFrom;  // Point Point: where the next line starts
  LineValuesDialog lval;
  RectangleDialog rect;
  bool selecting = false;  // frmLVal's Select Point waits for a pick
  // Horizontal and vertical lines: the line shown while the dialog is up.
  WorkElem preview;
  bool previewShown = false;
};

AppendResult AppendLine(Controller& c, Point2 a, Point2 b) {
  AppendContext ctx = c.appendContext();
  return AddLine(c.workspace().store, ctx, a.x, a.y, b.x, b.y);
}

void ShowPreview(Controller& c, LineMemory& mem, Point2 a, Point2 b) {
  Renderer& r = c.workspace().renderer;
  mem.preview = WorkElem{};
  mem.preview.type = et::Line;
  mem.preview.colour = static_cast<int16_t>(c.workspace().drawing.currentColour);
  mem.preview.x = {0, a.x, a.y, 0, b.x, b.y, 0};
  r.drawElement(mem.preview, kOwnColour);
  mem.previewShown = true;
}

void ErasePreview(Controller& c, LineMemory& mem) {
  if (!mem.previewShown) return;
  c.workspace().renderer.eraseElement(mem.preview);
  mem.previewShown = false;
}

void InstallPointLines(Controller& c, const std::shared_ptr<LineMemory>& mem) {
  // Point Point: the first pick starts a chain of lines, every later pick ends
  // one and starts the next, until Esc.
  c.setFinisher(cmd::LinePointPoint, [mem](Controller& ctl) {
    const Workspace& app = ctl.workspace();
    const Point2 p = ctl.picks().at(0).point.xy();
    const bool first = ctl.firstPrompt() == app.texts(msg::PickFirstPoint);
    std::string next;
    if (first) {
      mem->chainFrom = p;
      next = "Pick Second Point";
    } else if (AppendLine(ctl, mem->chainFrom, p)) {
      mem->chainFrom = p;
      next = app.texts(msg::PickNextPoint);
    } else {
      next = ctl.firstPrompt();  // refused (zero length): the chain stays where it was
    }
    mem->current = p;
    ctl.restartCommand();
    ctl.showPrompt(next);
  });

  c.setFinisher(cmd::LinePointAngle, [mem](Controller& ctl) {
    mem->current = ctl.picks().at(0).point.xy();
    ctl.openValueDialog("frmDouble", 2);
  });
  c.setDialogHandler("frmDouble", 2, [](Controller& ctl, const std::vector<double>& v) {
    if (ctl.picks().empty() || v.size() < 2) return;
    if (!(v[0] > 0)) {
      ctl.showGeometryError(static_cast<int>(GeoError::ZeroLength));
      return;
    }
    const Point2 p = ctl.picks().front().point.xy();
    AppendLine(ctl, p, PolarOffset(p, v[0], v[1]));
  });

  c.setFinisher(cmd::Perpendicular, [mem](Controller& ctl) {
    const LineGeom line = LineOfSlot(ctl.workspace().store, ctl.picks().at(0).slot);
    const Point2 p = ctl.picks().at(1).point.xy();
    mem->current = p;
    const Segment s = PerpendicularFrom(line, p);
    // A point on the line itself gives no direction to draw away from.
    if (std::hypot(s.b.x - s.a.x, s.b.y - s.a.y) < IntersectionTolerance(ctl)) {
      ctl.showGeometryError(static_cast<int>(GeoError::ZeroLength));
      return;
    }
    AppendLine(ctl, s.a, s.b);
    ctl.restartCommand();
  });

  // Polar Point's pick is also how frmLVal's Select Point picks the current point.
  c.setFinisher(cmd::PolarPoint, [mem](Controller& ctl) {
    mem->current = ctl.picks().at(0).point.xy();
    const bool select = mem->selecting;
    mem->selecting = false;
    if (!select) {
      ctl.openValueDialog("frmDouble", 1);
      return;
    }
    ctl.escape();
    ctl.openDialog(mem->lval.model(ctl.workspace().texts, mem->current));
  });
}

// Tangent lines offered as candidates.
void InstallTangents(Controller& c, const std::shared_ptr<LineMemory>& mem) {
  const auto offerTangents = [](Controller& ctl, const Circle& a, const Circle& b, bool twoArcs) {
    const TangentLines t = TangentsBetween(a, b, twoArcs);
    const double tol = IntersectionTolerance(ctl);
    std::vector<Segment> lines;
    // A point on the circle touches it along no length: no tangent from it.
    for (const Segment& s : t.lines)
      if (std::hypot(s.b.x - s.a.x, s.b.y - s.a.y) >= tol) lines.push_back(s);
    OfferLines(ctl, lines, t.error == GeoError::None ? GeoError::TangencyNotPossible : t.error);
  };
  c.setFinisher(cmd::LinePointArc, [mem, offerTangents](Controller& ctl) {
    const Point2 p = ctl.picks().at(0).point.xy();
    mem->current = p;
    const ArcGeom arc = ArcOfSlot(ctl.workspace().store, ctl.picks().at(1).slot);
    offerTangents(ctl, {p, 0}, {arc.centre, arc.r}, false);
  });
  c.setFinisher(cmd::LineArcArc, [offerTangents](Controller& ctl) {
    const ElementStore& store = ctl.workspace().store;
    const ArcGeom a = ArcOfSlot(store, ctl.picks().at(0).slot);
    const ArcGeom b = ArcOfSlot(store, ctl.picks().at(1).slot);
    offerTangents(ctl, {a.centre, a.r}, {b.centre, b.r}, true);
  });

  // Arc Angle: the pick opens the two-value dialog (the controller's own step).
  c.setDialogHandler("frmDouble", 3, [](Controller& ctl, const std::vector<double>& v) {
    if (ctl.picks().empty() || v.size() < 2) return;
    if (!(v[0] > 0)) {
      ctl.showGeometryError(static_cast<int>(GeoError::ZeroLength));
      return;
    }
    const ArcGeom arc = ArcOfSlot(ctl.workspace().store, ctl.picks().front().slot);
    OfferLines(ctl, ArcAngleLines({arc.centre, arc.r}, v[0], v[1]), GeoError::OperationNotPossible);
  });
}

// Horizontal and vertical lines: two picks give the ends, the dialog the
// height (or the x); offered is the first pick's own.
void InstallAxisLines(Controller& c, const std::shared_ptr<LineMemory>& mem) {
  for (const bool horizontal : {true, false}) {
    const int number = horizontal ? cmd::LineHorizontal : cmd::LineVertical;
    const int purpose = horizontal ? 6 : 7;
    c.setFinisher(number, [mem, horizontal, purpose](Controller& ctl) {
      const Point2 a = ctl.picks().at(0).point.xy(), b = ctl.picks().at(1).point.xy();
      mem->current = b;
      ShowPreview(ctl, *mem, a, horizontal ? Point2{b.x, a.y} : Point2{a.x, b.y});
      ctl.openValueDialog("frmSingle", purpose);
      DialogModel& d = ctl.dialog();
      if (!d.fields.empty()) {
        d.fields.front().text = DialogNumber(horizontal ? a.y : a.x);
        ctl.workspace().host.dialogChanged(d);
      }
    });
    c.setDialogHandler("frmSingle", purpose, [mem, horizontal](Controller& ctl, const std::vector<double>& v) {
      ErasePreview(ctl, *mem);
      if (ctl.picks().size() < 2 || v.empty()) return;
      const Point2 a = ctl.picks().at(0).point.xy(), b = ctl.picks().at(1).point.xy();
      if (horizontal) AppendLine(ctl, {a.x, v[0]}, {b.x, v[0]});
      else AppendLine(ctl, {v[0], a.y}, {v[0], b.y});
    });
  }
}

// Appends a rectangle's pieces; false when the store refused one.
void AppendRectangle(Controller& c, const RectangleShape& shape) {
  Workspace& app = c.workspace();
  AppendContext ctx = c.appendContext();
  for (const RectPiece& p : shape.pieces) {
    if (p.arc) AddArc(app.store, ctx, p.centre.x, p.centre.y, p.r, p.start, p.end);
    else AddLine(app.store, ctx, p.line.a.x, p.line.a.y, p.line.b.x, p.line.b.y);
  }
}

void InstallRectangles(Controller& c, const std::shared_ptr<LineMemory>& mem) {
  c.setFinisher(cmd::RectPoints, [mem](Controller& ctl) {
    const Point2 a = ctl.picks().at(0).point.xy(), b = ctl.picks().at(1).point.xy();
    mem->current = b;
    if (a.x == b.x || a.y == b.y) {  // exact: a flat rectangle has sides of no length
      ctl.showGeometryError(static_cast<int>(GeoError::ZeroLength));
      return;
    }
    AppendRectangle(ctl, RectangleFromCorners(a, b));
    ctl.restartCommand();
  });

  Controller* owner = &c;  // the controller owns its actions
  c.setAction("mnuLRectValues", [owner, mem](int) {
    owner->escape();
    owner->openDialog(mem->rect.model(owner->workspace().texts));
    return true;
  });
  // The dialog comes back after every OK until Cancel.
  c.setDialogHandler("frmRect", 0, [mem](Controller& ctl, const std::vector<double>&) {
    Workspace& app = ctl.workspace();
    RectangleInput in;
    if (mem->rect.accept(ctl.dialog(), in, [&ctl](int code) { ctl.showGeometryError(code); })) {
      const RectangleShape shape = RectangleFromValues(in.datum, in.where, in.lengthX, in.lengthY, in.radius);
      if (!shape.ok) {
        ctl.beep();
        app.host.messageBox(app.texts(msg::RadiusMustBeLess), app.texts(msg::GeometryError), mb::Ok + mb::Exclamation);
      } else if (in.lengthX == 0.0 || in.lengthY == 0.0) {  // exact: typed zeros
        ctl.showGeometryError(static_cast<int>(GeoError::ZeroLength));
      } else {
        AppendRectangle(ctl, shape);
        mem->current = shape.upperRight;
      }
    }
    ctl.openDialog(mem->rect.model(app.texts));
  });
}

void InstallLineValues(Controller& c, const std::shared_ptr<LineMemory>& mem) {
  Controller* owner = &c;  // the controller owns its actions
  c.setAction("mnuLValues", [owner, mem](int) {
    owner->escape();
    mem->selecting = false;
    owner->openDialog(mem->lval.model(owner->workspace().texts, mem->current));
    return true;
  });
  // OK draws the next line of a polyline and leaves the dialog up.
  c.setDialogHandler("frmLVal", 0, [mem](Controller& ctl, const std::vector<double>&) {
    LineValuesInput in;
    const bool read = mem->lval.accept(ctl.dialog(), in, [&ctl](int code) { ctl.showGeometryError(code); });
    if (read && in.select) {
      // Hidden until the current point is picked (Polar Point's pick).
      if (ctl.activate("mnuPPolarPoint")) {
        mem->selecting = true;
        return;
      }
      ctl.beep();  // nothing to pick from yet
    } else if (read) {
      const LineValuesStep step = NextLineEnd(mem->current, in);
      if (step.makeLine && AppendLine(ctl, mem->current, step.end)) mem->current = step.end;
    }
    ctl.openDialog(mem->lval.again(ctl.dialog()));
  });
}

}  // namespace

void InstallLineCommands(Controller& c) {
  auto mem = std::make_shared<LineMemory>();
  // Esc (and Cancel in a dialog) ends a pending Select Point and takes the
  // preview of a horizontal or vertical line off the screen.
  Controller* owner = &c;  // the controller owns its hooks
  c.addEscapeHook([owner, mem] {
    mem->selecting = false;
    ErasePreview(*owner, *mem);
  });
  InstallPointLines(c, mem);
  InstallTangents(c, mem);
  InstallAxisLines(c, mem);
  InstallRectangles(c, mem);
  InstallLineValues(c, mem);
}

}  // namespace zk
