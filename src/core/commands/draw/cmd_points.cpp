// The Points menu: one class per command, each making its points once its
// picks are in; the pitch-circle, points-on-line and point-by-values dialogs.

#include <memory>

#include "commands/command_list.h"
#include "geom/construct_points.h"
#include "commands/draw/construct_points_picks.h"
#include "commands/controller.h"
#include "commands/draw/dlg_pcd.h"
#include "commands/draw/dlg_point_values.h"
#include "geom/intersect.h"
#include "workspace/workspace.h"
#include "base/msg_ids.h"
#include "view/redraw.h"

namespace zk {

namespace {

// Thick lines count as lines, so picks on them are read as lines and not as arcs.
bool IsLineType(int type) { return type == et::Line || type == et::ThickLine; }

// Room for n more elements before the store stops growing.
bool StoreHasRoomFor(const ElementStore& store, int n) {
  // Written as a subtraction rather than count + n, so a very large typed n cannot overflow the
  // sum. With count at the ceiling less 10, n = 10 fits and n = 11 does not.
  return n <= ElementStore::kGrowthCeiling - store.count;
}

// All points share one append context; an empty list appends nothing.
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
    // Of the two ends, the one nearer the mouse at the pick is returned.
    return NearerEnd(l.a, l.b, pick.mouse);
  }
  const ArcGeom a = ArcOfSlot(store, pick.slot);
  return NearerEnd(ArcStartPoint(a), ArcEndPoint(a), pick.mouse);
}

Point2 PickedMiddle(Controller& c, const CommandPick& pick) {
  const ElementStore& store = c.workspace().store;
  if (IsLineType(pick.type)) {
    const LineGeom l = LineOfSlot(store, pick.slot);
    // The plain average of the ends: (0,0) to (4,2) gives (2,1).
    return {(l.a.x + l.b.x) / 2, (l.a.y + l.b.y) / 2};
  }
  return ArcMidPoint(ArcOfSlot(store, pick.slot));
}

using P = PickKind;

// A single pick that gives one point to append; the command repeats.
class OnePointCommand : public Command {
 public:
  using Command::Command;
  // Each pick appends one point and restarts, so the command repeats until Esc.
  void onPicks(Controller& c) override {
    AppendPoint(c, pointOf(c, c.picks().at(0)));
    c.restartCommand();
  }

 protected:
  // The point a subclass makes from the pick.
  virtual Point2 pointOf(Controller& c, const CommandPick& pick) const = 0;
};

class Sketch final : public OnePointCommand {
 public:
  Sketch() : OnePointCommand(Info(cmd::Sketch, "mnuPSketch", msg::SketchPointPrompt, P::Free)) {}
  Point2 pointOf(Controller& c, const CommandPick& p) const override {
    // The point comes from the mouse and the view's grid, not from any element.
    return zk::SketchPoint(p.mouse, c.workspace().view.grid);
  }
};

class EndPoint final : public OnePointCommand {
 public:
  EndPoint() : OnePointCommand(Info(cmd::EndPoint, "mnuPEndPoint", msg::PickEndPoint, P::LineOrArc)) {
    // Set only by this command among the ones here, for the pick of an element's ends.
    pickRules_.needsEnds = true;
  }
  Point2 pointOf(Controller& c, const CommandPick& p) const override { return PickedEnd(c, p); }
};

class MidPoint final : public OnePointCommand {
 public:
  MidPoint() : OnePointCommand(Info(cmd::MidPoint, "mnuPMidPoint", msg::PickMidPoint, P::LineOrArc)) {}
  Point2 pointOf(Controller& c, const CommandPick& p) const override { return PickedMiddle(c, p); }
};

class PointCentre final : public OnePointCommand {
 public:
  PointCentre() : OnePointCommand(Info(cmd::PointCentre, "mnuPCentre", msg::PickArc, P::Arc)) {}
  Point2 pointOf(Controller& c, const CommandPick& p) const override {
    // The centre of the picked arc's circle.
    return ArcOfSlot(c.workspace().store, p.slot).centre;
  }
};

// A point at the centre of every arc of the picked arc's radius.
class PointOnCentres final : public Command {
 public:
  PointOnCentres() : Command(Info(cmd::PointOnCentres, "mnuPOnCentres", msg::PickArc, P::Arc)) {}
  void onPicks(Controller& c) override {
    ElementStore& store = c.workspace().store;
    // The picked arc's radius, compared exactly against every arc in the store.
    const double r = ArcOfSlot(store, c.picks().at(0).slot).r;
    std::vector<Point2> centres;
    WorkElem e;
    // Scanning starts after the scratch slots and runs up to the last stored element.
    for (int32_t n = kScratchSlots + 1; n <= store.count; ++n) {
      if (store.typeAt(n) != et::Arc) continue;
      ReadSlot(store, n, e);
      // x[1], x[2] hold an arc's centre and x[4] its radius; an arc in the scanned range with the
      // picked arc's radius adds its centre, so the picked arc matches itself.
      if (e.x[4] == r) centres.push_back({e.x[1], e.x[2]});  // exact: the same stored radius
    }
    AppendPoints(c, centres);
    c.restartCommand();
  }
};

// Two-element intersections.
class PointLineLine final : public Command {
 public:
  PointLineLine()
      : Command(Info(cmd::PointLineLine, "mnuPLineLine", msg::PickFirstLine, P::Line),
                {{P::Line, msg::PickSecondLine}}) {}
  void onPicks(Controller& c) override {
    const ElementStore& store = c.workspace().store;
    const LineGeom a = LineOfSlot(store, c.picks().at(0).slot);
    const LineGeom b = LineOfSlot(store, c.picks().at(1).slot);
    // Both lines are taken in normal form; x is true only when they meet within the tolerance, and
    // its error is passed on either way.
    const Intersection x = IntersectLines(LineNormal(a.a, a.b), LineNormal(b.a, b.b), IntersectionTolerance(c));
    PointSolutions s;
    s.error = x.error;
    if (x) s.points.push_back(x.p);
    // FinishWithPoints gets at most one point here.
    FinishWithPoints(c, s);
  }
};

class PointLineArc final : public Command {
 public:
  PointLineArc()
      : Command(Info(cmd::PointLineArc, "mnuPLineArc", msg::PickLine, P::Line), {{P::Arc, msg::PickArc}}) {}
  void onPicks(Controller& c) override {
    const ElementStore& store = c.workspace().store;
    const LineGeom line = LineOfSlot(store, c.picks().at(0).slot);
    const ArcGeom arc = ArcOfSlot(store, c.picks().at(1).slot);
    FinishWithPoints(c, LineArcPoints(line, arc.centre, arc.r, IntersectionTolerance(c)));
  }
};

class PointArcArc final : public Command {
 public:
  PointArcArc()
      : Command(Info(cmd::PointArcArc, "mnuPArcArc", msg::PickFirstArc, P::Arc), {{P::Arc, msg::PickSecondArc}}) {}
  void onPicks(Controller& c) override {
    const ElementStore& store = c.workspace().store;
    const ArcGeom a = ArcOfSlot(store, c.picks().at(0).slot);
    const ArcGeom b = ArcOfSlot(store, c.picks().at(1).slot);
    FinishWithPoints(c, ArcArcPoints(a.centre, a.r, b.centre, b.r, IntersectionTolerance(c)));
  }
};

// "Chain": the points just made, slots first..last, become one point chain
// in the order they were made.
void ChainThePoints(Workspace& app, int32_t first, int32_t last) {
  // An empty range makes no chain and leaves the chain menus as they were.
  if (first > last) return;
  // Any chain still being built is ended first, so these points begin one of their own.
  app.chains.endChainInProgress();
  ChainAssembler& a = *app.chains.assembler;
  // The start marker is switched off only for this chain and switched back on afterwards.
  a.groupMode = a.pointChain = false;
  a.noStartMarker = true;
  const Slot& s = app.store.slot(first);
  // The chain starts at the first new point's own location; the rest are added only if that start
  // works.
  if (a.start(StartPickNear(app.store, first, {s.x[1], s.x[2]})) == StartStatus::Started) {
    for (int32_t n = first + 1; n <= last; ++n) a.addPoint(n);
    a.closeChainFile();
  }
  a.noStartMarker = false;
  // The chain menus are refreshed whether or not the chain started.
  app.refreshChainMenus();
}

class PointOnPitchCircle final : public Command {
 public:
  // The chain choice is kept in a PointsOption shared through a pointer, so it lasts from one use
  // to the next.
  explicit PointOnPitchCircle(std::shared_ptr<PointsOption> option)
      : Command(Info(cmd::PointOnPCD, "mnuPOnPCD", msg::PickCentrePoint, P::Point)), option_(std::move(option)) {}
  // The pick of the centre only opens the dialog, with the last chain choice filled in.
  void onPicks(Controller& c) override { c.openDialog(dialog_.model(c.workspace().texts, option_->chain)); }
  void onDialog(Controller& c, const std::vector<double>&) override {
    PitchCircleInput in;
    // If accept fails the method returns and the dialog is not reopened.
    if (!dialog_.accept(c.dialog(), in, [&c](int code) { c.showGeometryError(code); })) return;
    // Saved before the pick check, so the choice is kept even if nothing is made.
    option_->chain = in.chain;
    if (c.picks().empty()) return;
    Workspace& app = c.workspace();
    // Only exactly zero is refused here; the command restarts for a new centre.
    if (in.radius == 0.0 || in.count < 1) {  // exact: a typed zero
      c.beep();
      c.restartCommand();
      return;
    }
    // A count that would not fit the store is refused before anything is made.
    if (!StoreHasRoomFor(app.store, in.count)) {
      // The command is not restarted on this path.
      c.showGeometryError(static_cast<int>(GeoError::NumberOutsideRange));
      return;
    }
    const std::vector<Point2> points =
        PitchCirclePoints(c.picks().front().point.xy(), in.radius, in.count, in.startDeg, in.incrementDeg);
    // One fit for the whole circle instead of one per point.
    AppendContext ctx = c.appendContext();
    // Remembers whether automatic fitting was on, then switches it off for the points made below.
    const bool fit = static_cast<bool>(ctx.autoFit);
    ctx.autoFit = nullptr;
    // New points go in the slots after the last one, so first to store.count afterwards is exactly
    // the range made.
    const int32_t first = app.store.count + 1;
    for (const Point2& p : points) AddPoint(app.store, ctx, p.x, p.y);
    if (in.chain) ChainThePoints(app, first, app.store.count);
    c.restartCommand();
    // The single fit comes last, after the points and any chain exist.
    if (fit) app.viewCommands.zoomFit();
  }

 private:
  std::shared_ptr<PointsOption> option_;
  PitchCircleDialog dialog_;
};

class PointsOnLine final : public Command {
 public:
  explicit PointsOnLine(std::shared_ptr<PointsOption> option)
      : Command(Info(cmd::PointOnLine, "mnuPOnLine", msg::PickLine, P::Line)), option_(std::move(option)) {}
  void onPicks(Controller& c) override { c.openDialog(dialog_.model(c.workspace().texts, option_->chain)); }
  void onDialog(Controller& c, const std::vector<double>&) override {
    PointsOnLineInput in;
    if (!dialog_.accept(c.dialog(), in, [&c](int code) { c.showGeometryError(code); })) return;
    option_->chain = in.chain;
    if (c.picks().empty()) return;
    // Fewer than two points are refused with a beep, and the command restarts.
    if (in.count < 2) {
      c.beep();
      c.restartCommand();
      return;
    }
    if (!StoreHasRoomFor(c.workspace().store, in.count)) {
      c.showGeometryError(static_cast<int>(GeoError::NumberOutsideRange));
      return;
    }
    const CommandPick pick = c.picks().front();
    const LineGeom line = LineOfSlot(c.workspace().store, pick.slot);
    // Points run from the end nearer the mouse to the other end; the exact test below relies on
    // NearerEnd returning one of the two ends unchanged.
    const Point2 from = NearerEnd(line.a, line.b, pick.mouse);
    const Point2 to = from.x == line.a.x && from.y == line.a.y ? line.b : line.a;
    c.restartCommand();  // the line's highlight goes first
    Workspace& app = c.workspace();
    const int32_t first = app.store.count + 1;
    // PointsAlongLine builds in.count points from from to to, appended in that order so a chain
    // follows it.
    AppendPoints(c, PointsAlongLine(from, to, in.count));
    if (in.chain) ChainThePoints(app, first, app.store.count);
  }

 private:
  std::shared_ptr<PointsOption> option_;
  PointsOnLineDialog dialog_;
};

// The pick becomes the current point and opens the two-value dialog.
class PolarPoint final : public Command {
 public:
  // Takes the shared current point, which the pick moves, so line commands can draw from it.
  explicit PolarPoint(std::shared_ptr<CurrentPoint> current)
      : Command(Info(cmd::PolarPoint, "mnuPPolarPoint", msg::PickPoint, P::Point)), current_(std::move(current)) {}
  void onPicks(Controller& c) override {
    current_->at = c.picks().at(0).point.xy();
    c.openValueDialog(DialogPurpose::PolarPoint);
  }
  void onDialog(Controller& c, const std::vector<double>& v) override {
    // Nothing happens without the pick or with fewer than two values.
    if (c.picks().empty() || v.size() < 2) return;
    Workspace& app = c.workspace();
    const double radius = v[0], angle = v[1];
    // The negated comparison refuses NaN along with zero and negative radii.
    if (!(radius > 0)) {
      c.beep();
      app.host.messageBox(app.texts(msg::ZeroRadius), app.texts(msg::GeometryError), mb::Ok + mb::Exclamation);
      return;
    }
    // The new point is placed relative to the pick; the current point stays at the pick.
    AppendPoint(c, PolarOffset(c.picks().front().point.xy(), radius, angle));
  }

 private:
  std::shared_ptr<CurrentPoint> current_;
};

// Point by values: OK makes the point and leaves the dialog up for the next one.
class PointValues final : public Command {
 public:
  // Runs only through its dialog, which shows the append context's level.
  PointValues() : Command(Info(0, "mnuPValues", 0, P::None)) {}
  bool run(Controller& c) override {
    c.escape();
    c.openDialog(dialog_.model(c.workspace().texts, c.appendContext().level));
    return true;
  }
  void onDialog(Controller& c, const std::vector<double>&) override {
    Point2 p;
    // A point is appended only when accept reads the fields; the dialog reopens either way.
    if (dialog_.accept(c.dialog(), p, [&c](int code) { c.showGeometryError(code); })) AppendPoint(c, p);
    c.openDialog(dialog_.model(c.workspace().texts, c.appendContext().level));
  }

 private:
  PointValuesDialog dialog_;
};

}  // namespace

// Each factory returns its command behind the Command interface; the pitch-circle and
// points-on-line commands share one PointsOption when given the same pointer.
std::unique_ptr<Command> SketchCommand() { return std::make_unique<Sketch>(); }
std::unique_ptr<Command> EndPointCommand() { return std::make_unique<EndPoint>(); }
std::unique_ptr<Command> MidPointCommand() { return std::make_unique<MidPoint>(); }
std::unique_ptr<Command> PointCentreCommand() { return std::make_unique<PointCentre>(); }
std::unique_ptr<Command> PointLineLineCommand() { return std::make_unique<PointLineLine>(); }
std::unique_ptr<Command> PointLineArcCommand() { return std::make_unique<PointLineArc>(); }
std::unique_ptr<Command> PointArcArcCommand() { return std::make_unique<PointArcArc>(); }
std::unique_ptr<Command> PointOnPitchCircleCommand(std::shared_ptr<PointsOption> option) {
  return std::make_unique<PointOnPitchCircle>(std::move(option));
}
std::unique_ptr<Command> PointsOnLineCommand(std::shared_ptr<PointsOption> option) {
  return std::make_unique<PointsOnLine>(std::move(option));
}
std::unique_ptr<Command> PolarPointCommand(std::shared_ptr<CurrentPoint> current) {
  return std::make_unique<PolarPoint>(std::move(current));
}
std::unique_ptr<Command> PointOnCentresCommand() { return std::make_unique<PointOnCentres>(); }
std::unique_ptr<Command> PointValuesCommand() { return std::make_unique<PointValues>(); }

}  // namespace zk
