// The Lines menu: one class per command (horizontal and vertical lines share
// one), the line-by-values and rectangle-by-values dialogs.

#include <cmath>
#include <memory>

#include "commands/command_list.h"
#include "geom/construct_lines.h"
#include "commands/draw/construct_points_picks.h"
#include "commands/controller.h"
#include "commands/dlg_fields.h"
#include "commands/draw/dlg_lval.h"
#include "commands/draw/dlg_rect.h"
#include "workspace/workspace.h"
#include "base/msg_ids.h"

namespace zk {

namespace {

using P = PickKind;

// A line drawn on the screen but not in the drawing.
struct LinePreview {
  // The element last drawn as the preview, kept so ErasePreview can erase exactly what ShowPreview
  // put on the screen.
  WorkElem line;
  // Guards ErasePreview: erasing before anything is drawn, or twice, does nothing.
  bool shown = false;
};

// The result is tested as a bool by callers such as LinePointPoint and LineValues, to learn
// whether the store took the line.
AppendResult AppendLine(Controller& c, Point2 a, Point2 b) {
  AppendContext ctx = c.appendContext();
  return AddLine(c.workspace().store, ctx, a.x, a.y, b.x, b.y);
}

// Builds the preview from an empty WorkElem, so no field left from an earlier preview carries
// over, then draws it in the drawing's current colour.
void ShowPreview(Controller& c, LinePreview& preview, Point2 a, Point2 b) {
  Renderer& r = c.workspace().renderer;
  preview.line = WorkElem{};
  preview.line.type = et::Line;
  preview.line.colour = static_cast<int16_t>(c.workspace().drawing.currentColour);
  // The start point goes in x[1], x[2] and the end in x[4], x[5]; the other entries stay zero.
  preview.line.x = {0, a.x, a.y, 0, b.x, b.y, 0};
  r.drawElement(preview.line, kOwnColour);
  preview.shown = true;
}

// Does nothing unless a preview is up, so callers on every exit path can call it freely.
void ErasePreview(Controller& c, LinePreview& preview) {
  if (!preview.shown) return;
  c.workspace().renderer.eraseElement(preview.line);
  preview.shown = false;
}

// Appends a rectangle's pieces; false when the store refused one.
void AppendRectangle(Controller& c, const RectangleShape& shape) {
  // Each piece is added on its own and the Add results are ignored, so a refused piece does not
  // stop the pieces after it.
  Workspace& app = c.workspace();
  AppendContext ctx = c.appendContext();
  for (const RectPiece& p : shape.pieces) {
    if (p.arc) AddArc(app.store, ctx, p.centre.x, p.centre.y, p.r, p.start, p.end);
    else AddLine(app.store, ctx, p.line.a.x, p.line.a.y, p.line.b.x, p.line.b.y);
  }
}

// A command that moves the current point.
class LineCommand : public Command {
 public:
  // The later steps are the picks that follow the first one; commands built with the same
  // CurrentPoint pointer see each other's changes to it.
  LineCommand(CommandInfo info, std::vector<CommandStep> later, std::shared_ptr<CurrentPoint> current)
      : Command(info, std::move(later)), current_(std::move(current)) {}

 protected:
  // The point that a line or point command may start from next; it is written in onPicks or
  // onDialog.
  std::shared_ptr<CurrentPoint> current_;
};

// Point Point: the first pick starts a chain of lines, every later pick ends
// one and starts the next, until Esc.
class LinePointPoint final : public LineCommand {
 public:
  // There are no later steps, so each single pick completes the pick list and runs onPicks.
  explicit LinePointPoint(std::shared_ptr<CurrentPoint> current)
      : LineCommand(Info(cmd::LinePointPoint, "mnuLPointPoint", msg::PickFirstPoint, P::Point), {},
                    std::move(current)) {}
  // Each new run starts a new chain rather than continuing from the last one.
  void begin(Controller&) override { started_ = false; }
  // The first pick only records the start; each later pick appends a line from from_ and, only if
  // the store takes it, moves from_ to that pick. For picks A, B, C this makes the lines A-B and
  // B-C.
  void onPicks(Controller& c) override {
    const Workspace& app = c.workspace();
    const Point2 p = c.picks().at(0).point.xy();
    std::string next;
    if (!started_) {
      started_ = true;
      from_ = p;
      next = app.texts(msg::PickSecondPoint);
    } else if (AppendLine(c, from_, p)) {
      from_ = p;
      next = app.texts(msg::PickNextPoint);
    } else {
      next = c.prompt();  // refused (zero length): the chain stays where it was
      if (next.empty()) next = app.texts(msg::PickSecondPoint);
    }
    // The current point follows the pick even when the line was refused.
    current_->at = p;
    // The chosen prompt is shown after the restart, so it is the last prompt set.
    c.restartCommand();
    c.showPrompt(next);
  }
  // The rubber-band line from from_ to the mouse is only drawn once a start point exists.
  Preview preview(const Controller&, Point2 mouse) const override { return {started_, from_, mouse}; }

 private:
  bool started_ = false;
  Point2 from_;  // where the next line starts
};

class LinePointAngle final : public LineCommand {
 public:
  explicit LinePointAngle(std::shared_ptr<CurrentPoint> current)
      : LineCommand(Info(cmd::LinePointAngle, "mnuLPointAngle", msg::PickPoint, P::Point), {}, std::move(current)) {}
  // The pick becomes the current point at once, before the dialog gives the length and angle.
  void onPicks(Controller& c) override {
    current_->at = c.picks().at(0).point.xy();
    c.openValueDialog(DialogPurpose::LinePointAngle);
  }
  void onDialog(Controller& c, const std::vector<double>& v) override {
    // Nothing happens without the pick or with fewer than two values.
    if (c.picks().empty() || v.size() < 2) return;
    // Written as a negated comparison so that a NaN length is refused along with zero and negative
    // lengths.
    if (!(v[0] > 0)) {
      c.showGeometryError(static_cast<int>(GeoError::ZeroLength));
      return;
    }
    const Point2 p = c.picks().front().point.xy();
    AppendLine(c, p, PolarOffset(p, v[0], v[1]));
  }
};

// The first pick is a line and the second a point; the line drawn runs between the two ends of the
// segment PerpendicularFrom gives.
class Perpendicular final : public LineCommand {
 public:
  explicit Perpendicular(std::shared_ptr<CurrentPoint> current)
      : LineCommand(Info(cmd::Perpendicular, "mnuLPerpendicular", msg::PickLine, P::Line),
                    {{P::Point, msg::PickPoint}}, std::move(current)) {}
  void onPicks(Controller& c) override {
    const LineGeom line = LineOfSlot(c.workspace().store, c.picks().at(0).slot);
    const Point2 p = c.picks().at(1).point.xy();
    // The picked point becomes the current point whether or not a line is drawn.
    current_->at = p;
    const Segment s = PerpendicularFrom(line, p);
    // A point on the line itself gives no direction to draw away from.
    if (std::hypot(s.b.x - s.a.x, s.b.y - s.a.y) < IntersectionTolerance(c)) {
      // On this path the command is not restarted, unlike after a line is drawn.
      c.showGeometryError(static_cast<int>(GeoError::ZeroLength));
      return;
    }
    AppendLine(c, s.a, s.b);
    c.restartCommand();
  }
};

// Tangent lines offered as candidates.
void OfferTangents(Controller& c, const Circle& a, const Circle& b, bool twoArcs) {
  // The tangents are filtered with the same tolerance that intersections use, so very short
  // segments are dropped as if absent.
  const TangentLines t = TangentsBetween(a, b, twoArcs);
  const double tol = IntersectionTolerance(c);
  std::vector<Segment> lines;
  // A point on the circle touches it along no length: no tangent from it.
  for (const Segment& s : t.lines)
    if (std::hypot(s.b.x - s.a.x, s.b.y - s.a.y) >= tol) lines.push_back(s);
  // When TangentsBetween reports no error, TangencyNotPossible is passed instead, so OfferLines
  // has an error to show if filtering left nothing.
  OfferLines(c, lines, t.error == GeoError::None ? GeoError::TangencyNotPossible : t.error);
}

class LinePointArc final : public LineCommand {
 public:
  explicit LinePointArc(std::shared_ptr<CurrentPoint> current)
      : LineCommand(Info(cmd::LinePointArc, "mnuLPointArc", msg::PickPoint, P::Point), {{P::Arc, msg::PickArc}},
                    std::move(current)) {}
  // The point is treated as a circle of radius zero, and tangents are found from it to the picked
  // arc's full circle.
  void onPicks(Controller& c) override {
    const Point2 p = c.picks().at(0).point.xy();
    current_->at = p;
    const ArcGeom arc = ArcOfSlot(c.workspace().store, c.picks().at(1).slot);
    OfferTangents(c, {p, 0}, {arc.centre, arc.r}, false);
  }
};

// Not a LineCommand: it never touches the current point.
class LineArcArc final : public Command {
 public:
  LineArcArc()
      : Command(Info(cmd::LineArcArc, "mnuLArcArc", msg::PickFirstArc, P::Arc), {{P::Arc, msg::PickSecondArc}}) {}
  void onPicks(Controller& c) override {
    const ElementStore& store = c.workspace().store;
    const ArcGeom a = ArcOfSlot(store, c.picks().at(0).slot);
    const ArcGeom b = ArcOfSlot(store, c.picks().at(1).slot);
    // Both circles are real arcs here, so twoArcs is true, unlike LinePointArc.
    OfferTangents(c, {a.centre, a.r}, {b.centre, b.r}, true);
  }
};

class LineArcAngle final : public Command {
 public:
  LineArcAngle() : Command(Info(cmd::LineArcAngle, "mnuLArcAngle", msg::PickArc, P::Arc)) {}
  // The pick only opens the dialog; the arc is read when the values come back.
  void onPicks(Controller& c) override { c.openValueDialog(DialogPurpose::LineArcAngle); }
  void onDialog(Controller& c, const std::vector<double>& v) override {
    if (c.picks().empty() || v.size() < 2) return;
    if (!(v[0] > 0)) {
      c.showGeometryError(static_cast<int>(GeoError::ZeroLength));
      return;
    }
    const ArcGeom arc = ArcOfSlot(c.workspace().store, c.picks().front().slot);
    // ArcAngleLines builds the candidates from the arc's circle, the typed length v[0] and angle
    // v[1].
    OfferLines(c, ArcAngleLines({arc.centre, arc.r}, v[0], v[1]), GeoError::OperationNotPossible);
  }
};

// Horizontal and vertical lines: two picks give the ends, the dialog the
// height (or the x); offered is the first pick's own.
class AxisLine final : public LineCommand {
 public:
  // One class serves both commands; horizontal chooses the command id, the menu name, the dialog
  // and which coordinate the typed value replaces.
  AxisLine(bool horizontal, std::shared_ptr<CurrentPoint> current)
      : LineCommand(Info(horizontal ? cmd::LineHorizontal : cmd::LineVertical,
                         horizontal ? "mnuLHorizontal" : "mnuLVertical", msg::PickFirstPoint, P::Point),
                    {{P::Point, msg::PickSecondPoint}}, std::move(current)),
        horizontal_(horizontal) {}
  // Picks (1,2) and (5,7) with a horizontal line show a preview from (1,2) to (5,2) and put 2 in
  // the dialog's first field; OK with 3 appends (1,3) to (5,3).
  void onPicks(Controller& c) override {
    const Point2 a = c.picks().at(0).point.xy(), b = c.picks().at(1).point.xy();
    current_->at = b;
    ShowPreview(c, preview_, a, horizontal_ ? Point2{b.x, a.y} : Point2{a.x, b.y});
    c.openValueDialog(horizontal_ ? DialogPurpose::HorizontalLine : DialogPurpose::VerticalLine);
    DialogModel& d = c.dialog();
    // Only a dialog that has fields gets the first pick's coordinate, and only then is the host
    // told of the change.
    if (!d.fields.empty()) {
      d.fields.front().text = DialogNumber(horizontal_ ? a.y : a.x);
      c.workspace().host.dialogChanged(d);
    }
  }
  void onDialog(Controller& c, const std::vector<double>& v) override {
    // The preview is erased before the guards, so it goes even when nothing is appended.
    ErasePreview(c, preview_);
    if (c.picks().size() < 2 || v.empty()) return;
    const Point2 a = c.picks().at(0).point.xy(), b = c.picks().at(1).point.xy();
    if (horizontal_) AppendLine(c, {a.x, v[0]}, {b.x, v[0]});
    else AppendLine(c, {v[0], a.y}, {v[0], b.y});
  }
  // Esc (and Cancel in the dialog) takes the preview off the screen.
  void onEscape(Controller& c) override { ErasePreview(c, preview_); }

 private:
  // True for horizontal lines, false for vertical ones.
  bool horizontal_;
  LinePreview preview_;  // the line shown while the dialog is up
};

class RectangleByPoints final : public LineCommand {
 public:
  explicit RectangleByPoints(std::shared_ptr<CurrentPoint> current)
      : LineCommand(Info(cmd::RectPoints, "mnuLRectPoints", msg::PickFirstPoint, P::Point),
                    {{P::Point, msg::PickSecondPoint}}, std::move(current)) {}
  void onPicks(Controller& c) override {
    // The second corner becomes the current point even when the rectangle is refused.
    const Point2 a = c.picks().at(0).point.xy(), b = c.picks().at(1).point.xy();
    current_->at = b;
    if (a.x == b.x || a.y == b.y) {  // exact: a flat rectangle has sides of no length
      c.showGeometryError(static_cast<int>(GeoError::ZeroLength));
      return;
    }
    // The command restarts only after a rectangle is drawn; on the error path above it does not.
    AppendRectangle(c, RectangleFromCorners(a, b));
    c.restartCommand();
  }
};

// The dialog comes back after every OK until Cancel.
class RectangleValues final : public LineCommand {
 public:
  // No command id, prompt or pick: the command works only through its dialog.
  explicit RectangleValues(std::shared_ptr<CurrentPoint> current)
      : LineCommand(Info(0, "mnuLRectValues", 0, P::None), {}, std::move(current)) {}
  // Ends whatever command is running and opens the dialog; true tells the caller the command has
  // started.
  bool run(Controller& c) override {
    c.escape();
    c.openDialog(dialog_.model(c.workspace().texts));
    return true;
  }
  void onDialog(Controller& c, const std::vector<double>&) override {
    Workspace& app = c.workspace();
    RectangleInput in;
    // accept reads the fields into in and reports its own errors through showGeometryError; a
    // false result skips drawing but the dialog still reopens.
    if (dialog_.accept(c.dialog(), in, [&c](int code) { c.showGeometryError(code); })) {
      const RectangleShape shape = RectangleFromValues(in.datum, in.where, in.lengthX, in.lengthY, in.radius);
      // The shape is checked before the typed lengths, so an impossible corner radius is reported
      // even when a length is also zero.
      if (!shape.ok) {
        c.beep();
        app.host.messageBox(app.texts(msg::RadiusMustBeLess), app.texts(msg::GeometryError), mb::Ok + mb::Exclamation);
      } else if (in.lengthX == 0.0 || in.lengthY == 0.0) {  // exact: typed zeros
        c.showGeometryError(static_cast<int>(GeoError::ZeroLength));
      } else {
        AppendRectangle(c, shape);
        // The shape's upper right corner becomes the current point only after it is drawn.
        current_->at = shape.upperRight;
      }
    }
    // Reopened on every path, including errors, so only Cancel ends the command.
    c.openDialog(dialog_.model(app.texts));
  }

 private:
  RectangleDialog dialog_;
};

// OK draws the next line of a polyline from the current point and leaves the
// dialog up; Select Point hides it until Polar Point's pick gives a new
// current point.
class LineValues final : public LineCommand {
 public:
  // Like RectangleValues, it runs only through its dialog, which opens at the current point.
  explicit LineValues(std::shared_ptr<CurrentPoint> current)
      : LineCommand(Info(0, "mnuLValues", 0, P::None), {}, std::move(current)) {}
  bool run(Controller& c) override {
    c.escape();
    c.openDialog(dialog_.model(c.workspace().texts, current_->at));
    return true;
  }
  void onDialog(Controller& c, const std::vector<double>&) override {
    LineValuesInput in;
    const bool read = dialog_.accept(c.dialog(), in, [&c](int code) { c.showGeometryError(code); });
    // Select Point hands the pick to Polar Point; when that works the method returns without
    // reopening the dialog, and onBorrowedPick brings it back.
    if (read && in.select) {
      if (c.borrowPick(*this, "mnuPPolarPoint")) return;
      c.beep();  // nothing to pick from yet
    } else if (read) {
      // NextLineEnd works out the next end from the current point and the typed values; the
      // current point moves only when a line is made and the store takes it.
      const LineValuesStep step = NextLineEnd(current_->at, in);
      if (step.makeLine && AppendLine(c, current_->at, step.end)) current_->at = step.end;
    }
    // The dialog is rebuilt from the one just accepted, not from a fresh model.
    c.openDialog(dialog_.again(c.dialog()));
  }
  // The borrowed pick becomes the current point, and the dialog reopens at it.
  void onBorrowedPick(Controller& c, const CommandPick& pick) override {
    current_->at = pick.point.xy();
    c.escape();
    c.openDialog(dialog_.model(c.workspace().texts, current_->at));
  }

 private:
  LineValuesDialog dialog_;
};

}  // namespace

// Each factory returns its command behind the Command interface; commands made from the same
// CurrentPoint pointer share one current point.
std::unique_ptr<Command> LinePointPointCommand(std::shared_ptr<CurrentPoint> current) {
  return std::make_unique<LinePointPoint>(std::move(current));
}
std::unique_ptr<Command> LinePointAngleCommand(std::shared_ptr<CurrentPoint> current) {
  return std::make_unique<LinePointAngle>(std::move(current));
}
std::unique_ptr<Command> LinePointArcCommand(std::shared_ptr<CurrentPoint> current) {
  return std::make_unique<LinePointArc>(std::move(current));
}
std::unique_ptr<Command> LineArcAngleCommand() { return std::make_unique<LineArcAngle>(); }
std::unique_ptr<Command> RectangleByPointsCommand(std::shared_ptr<CurrentPoint> current) {
  return std::make_unique<RectangleByPoints>(std::move(current));
}
std::unique_ptr<Command> HorizontalLineCommand(std::shared_ptr<CurrentPoint> current) {
  return std::make_unique<AxisLine>(true, std::move(current));
}
std::unique_ptr<Command> VerticalLineCommand(std::shared_ptr<CurrentPoint> current) {
  return std::make_unique<AxisLine>(false, std::move(current));
}
std::unique_ptr<Command> LineArcArcCommand() { return std::make_unique<LineArcArc>(); }
std::unique_ptr<Command> PerpendicularCommand(std::shared_ptr<CurrentPoint> current) {
  return std::make_unique<Perpendicular>(std::move(current));
}
std::unique_ptr<Command> LineValuesCommand(std::shared_ptr<CurrentPoint> current) {
  return std::make_unique<LineValues>(std::move(current));
}
std::unique_ptr<Command> RectangleValuesCommand(std::shared_ptr<CurrentPoint> current) {
  return std::make_unique<RectangleValues>(std::move(current));
}

}  // namespace zk
