// The Circles menu: the constructions (one class for the family, the number
// telling them apart), the candidate arcs they offer, automatic trimming of
// the references to the chosen arc, On Corner and the circle-by-values dialog.

#include <cmath>
#include <memory>

#include "commands/command_list.h"
#include "geom/construct_circles.h"
#include "commands/controller.h"
#include "geom/joint.h"
#include "commands/controller_impl.h"
#include "commands/draw/dlg_circle_values.h"
#include "ops/append.h"
#include "ops/edit_ops.h"
#include "base/support.h"
#include "base/tolerances.h"
#include "base/value_text.h"
#include "workspace/workspace.h"
#include "base/msg_ids.h"
#include "view/redraw.h"

namespace zk {

namespace {

// A reference the user picked for a construction.
struct Reference {
  // Also 0 for a pick that is not a stored line or arc, so trimming skips it.
  int32_t slot = 0;   // 0: a point that is not trimmed
  bool line = false;
  bool arc = false;
  LineRef lineRef;
  CircleRef circle;   // an arc's circle, or the point with radius 0
  double z = 0;
  ElementPick pick;
};

// What a construction keeps between the radius dialog and the choice.
struct CircleMemory {
  std::vector<CircleSolution> offered;  // in the order of the candidate slots
  Reference ref1, ref2;
};

bool IsLineType(int t) { return t == et::Line || t == et::ThickLine; }
bool IsArcType(int t) { return t == et::Arc || t == et::ThickArc; }

// A stored line or arc above the scratch slots becomes a line or circle reference with its z;
// anything else, including a candidate arc in a scratch slot, becomes a point held as a circle of
// radius 0 at the picked point.
Reference ReferenceOf(Controller& c, const CommandPick& p) {
  Reference r;
  r.pick = p.element();
  const ElementStore& store = c.workspace().store;
  if (p.slot > kScratchSlots && p.slot <= store.count && (IsLineType(p.type) || IsArcType(p.type))) {
    WorkElem e;
    ReadSlot(store, p.slot, e);
    r.slot = p.slot;
    r.z = e.x[3];
    if (IsLineType(e.type)) {
      r.line = true;
      r.lineRef = {{e.x[1], e.x[2]}, {e.x[4], e.x[5]}};
    } else {
      r.arc = true;
      // The radius is stored with a sign, hence fabs.
      r.circle = {{e.x[1], e.x[2]}, std::fabs(e.x[4])};
    }
    return r;
  }
  r.circle = {p.point.xy(), 0};
  r.z = p.point.z;
  return r;
}

// Appends the solutions as candidate arcs and offers them, or reports the
// construction's last error when there is none.
void Offer(Controller& c, CircleMemory& m, const CircleSolutions& sols, bool dropSameCentre) {
  Workspace& app = c.workspace();
  m.offered.clear();
  AppendContext ctx = c.appendContext();
  // A maximum radius of 0 means none is set and the default limit applies.
  const double limit = ctx.maximumRad == 0.0 ? kDefaultMaximumRad : ctx.maximumRad;
  // Only the first solution's radius is checked; a NaN radius also fails the <= test and is
  // refused.
  if (!sols.list.empty() && !(sols.list.front().r <= limit)) {
    c.showGeometryError(static_cast<int>(GeoError::RadiusAboveMaximum));
    return;
  }
  c.beginCandidates();
  // Candidates go on the internal layer without fitting the view to them.
  ctx.layer = kInternalLayer;
  ctx.autoFit = {};
  for (const CircleSolution& s : sols.list) {
    // At most kScratchSlots - 1 candidates are offered; further solutions are dropped.
    if (m.offered.size() >= static_cast<size_t>(kScratchSlots - 1)) break;
    // With dropSameCentre, a solution whose centre matches one already offered is skipped.
    if (dropSameCentre) {
      bool seen = false;
      for (const CircleSolution& o : m.offered) seen = seen || SamePickedPoint(o.centre, s.centre);
      if (seen) continue;
    }
    double a = s.s, b = s.e;
    OrderArcAngles(a, b, c.toggle(1));
    // Only arcs AddArc accepted are remembered, so an index into offered matches the candidate
    // chosen.
    if (AddArc(app.store, ctx, s.centre.x, s.centre.y, s.r, a, b)) m.offered.push_back(s);
  }
  c.offerCandidates(PickKind::Arc);
  if (m.offered.empty()) {
    // With no candidate, the construction's own last error is shown, or OperationNotPossible when
    // it recorded none.
    const GeoError code = sols.lastError == GeoError::None ? GeoError::OperationNotPossible : sols.lastError;
    c.showGeometryError(static_cast<int>(code));
  }
}

// A full circle appended at once (the radius-0 variants).
void AppendCircle(Controller& c, CircleRef circle, double z) {
  AppendContext ctx = c.appendContext();
  ctx.level = z;
  AddArc(c.workspace().store, ctx, circle.c.x, circle.c.y, circle.r, 0, 360);
  c.refreshMenus();
}

void ZeroRadius(Controller& c) {
  Workspace& app = c.workspace();
  c.beep();
  app.host.messageBox(app.texts(msg::ZeroRadius), app.texts(msg::GeometryError), mb::Ok + mb::Exclamation);
}

// The radius dialog's OK for the construction running now.
void Construct(Controller& c, CircleMemory& m, double radius) {
  // Builds the circle for the running construction; the radius's sign is dropped, and a radius of
  // 0 asks for the circle the references fix themselves (e.g. two points (0,0) and (6,8) give a
  // circle centred at (3,4) passing through both).
  const int command = c.command();
  const std::vector<CommandPick> picks = c.picks();
  const KernelTolerances tol = c.editContext().tol;
  const double R = std::fabs(radius);
  const double level = c.appendContext().level;
  if (command == cmd::CircleCentrePoint) {
    if (picks.empty()) return;
    if (R == 0.0) {  // exact: a typed 0
      ZeroRadius(c);
      return;
    }
    AppendCircle(c, {picks[0].point.xy(), R}, level);
    return;
  }
  // Every construction below needs two picks.
  if (picks.size() < 2) return;
  m.ref1 = ReferenceOf(c, picks[0]);
  m.ref2 = ReferenceOf(c, picks[1]);
  const Reference& a = m.ref1;
  const Reference& b = m.ref2;
  switch (command) {
    case cmd::CircleTwoPoints: {
      m.ref1.slot = m.ref2.slot = 0;  // points are never trimmed
      const Point2 p1 = picks[0].point.xy(), p2 = picks[1].point.xy();
      if (R == 0.0) {
        const Point2 mid{(p1.x + p2.x) / 2, (p1.y + p2.y) / 2};
        AppendCircle(c, {mid, QZRAD(p2.x - p1.x, p2.y - p1.y) / 2}, level);
        return;
      }
      Offer(c, m, CirclesThroughTwoPoints(p1, p2, R, tol), false);
      return;
    }
    case cmd::CirclePointArc:
      // The first pick is a point and is never trimmed.
      m.ref1.slot = 0;
      if (!b.arc) break;
      if (R == 0.0) {
        AppendCircle(c, CircleAboutPointToCircle(a.circle.c, b.circle), a.z);
        return;
      }
      Offer(c, m, CirclesTouchingTwoCircles(a.circle, b.circle, R, true, tol), true);
      return;
    case cmd::CircleArcArc:
      if (!a.arc || !b.arc) break;
      if (R == 0.0) {
        AppendCircle(c, CircleInGap(a.circle, b.circle), a.z);
        return;
      }
      Offer(c, m, CirclesTouchingTwoCircles(a.circle, b.circle, R, false, tol), true);
      return;
    case cmd::CircleLineLine:
      if (!a.line || !b.line) break;
      // Two lines fix no single circle, so radius 0 only beeps.
      if (R == 0.0) {
        c.beep();
        return;
      }
      Offer(c, m, CirclesTouchingTwoLines(a.lineRef, b.lineRef, R, tol), true);
      return;
    case cmd::CircleLineArc:
    case cmd::CircleLinePoint: {
      const bool withPoint = command == cmd::CircleLinePoint;
      // The second pick is a point, held as a circle of radius 0, and is never trimmed.
      if (withPoint) m.ref2.slot = 0;
      if (!a.line || (!withPoint && !b.arc)) break;
      if (R == 0.0) {
        AppendCircle(c, CircleAboutCentreToLine(a.lineRef, b.circle.c), level);
        return;
      }
      Offer(c, m, CirclesTouchingLineAndCircle(a.lineRef, b.circle, R, withPoint, tol), true);
      return;
    }
    default:
      return;
  }
  // Reached by break when a pick is not of the type the construction needs.
  c.beep();  // the picks do not fit the construction
}

// Automatic trimming: each picked line or arc ends at the chosen arc.
void TrimReferences(Controller& c, const CircleMemory& m, int index) {
  // Runs only with toggle 4 on and an index that names an offered arc; each reference is trimmed
  // to where the chosen arc touches it, skipping points, scratch slots and elements deleted
  // meanwhile.
  if (!c.toggle(4) || index < 0 || static_cast<size_t>(index) >= m.offered.size()) return;
  const CircleSolution& s = m.offered[static_cast<size_t>(index)];
  Workspace& app = c.workspace();
  EditContext ctx = c.editContext();
  const double z = ctx.append.level;
  const Reference* refs[2] = {&m.ref1, &m.ref2};
  const Point2 touches[2] = {s.touch1, s.touch2};
  for (int i = 0; i < 2; ++i) {
    const Reference& r = *refs[i];
    if (r.slot <= kScratchSlots || app.store.typeAt(r.slot) < 0) continue;
    TrimElementToPoint(app.store, ctx, r.slot, r.pick, touches[i], z);
  }
  c.refreshMenus();
}

void ThreePoints(Controller& c) {
  const std::vector<CommandPick> picks = c.picks();
  // Fewer than three picks restarts the command; a construction error is shown without restarting.
  if (picks.size() < 3) {
    c.restartCommand();
    return;
  }
  const ThreePointArc arc =
      ArcThroughThreePoints(picks[0].point.xy(), picks[1].point.xy(), picks[2].point.xy(), c.editContext().tol);
  if (arc.error != GeoError::None) {
    c.showGeometryError(static_cast<int>(arc.error));
    return;
  }
  AppendContext ctx = c.appendContext();
  AddArc(c.workspace().store, ctx, arc.centre.x, arc.centre.y, arc.r, arc.start, arc.end);
  c.refreshMenus();
  c.restartCommand();
}

// --- On Corner --------------------------------------------------------------------------------

// Whether p, a point of the line's or arc's own line or circle, lies within it.
bool OnLine(const LineRef& l, Point2 p, double tolerance) {
  // t is the distance along the line from a to p's projection; p counts as within when t lies from
  // -tolerance to len + tolerance, so on (0,0)-(10,0) with tolerance 1 the point (10.5,0) is
  // within. A line of no length is never within.
  const double dx = l.b.x - l.a.x, dy = l.b.y - l.a.y;
  const double len = std::hypot(dx, dy);
  if (len <= 0) return false;
  const double t = ((p.x - l.a.x) * dx + (p.y - l.a.y) * dy) / len;
  return t >= -tolerance && t <= len + tolerance;
}

bool OnArc(const WorkElem& e, Point2 p, double tolerance) {
  // p's angle about the centre, in degrees; slack turns the tolerance length into an angle at the
  // arc's radius, using kNegligibleRadius for a tiny radius to avoid dividing by zero.
  double a = QZRADTODEG(QZANG(p.x - e.x[1], p.y - e.x[2]));
  const double slack = QZRADTODEG(tolerance / std::max(std::fabs(e.x[4]), kNegligibleRadius));
  while (a < e.x[5] - slack) a += 360;
  return a <= e.x[6] + slack;
}

// A point on the part of the element that a fillet touching it at `touch`
// keeps: halfway between the touching point and the end away from the corner.
ElementPick KeptSide(const WorkElem& e, Point2 corner, Point2 touch) {
  // For a line the end nearer the corner is the corner end (a on a tie); the pick runs from the
  // far end and its point lies midway between the far end and the touch, e.g. line (0,0)-(10,0),
  // corner (0,0), touch (2,0) gives (6,0).
  ElementPick pick;
  if (IsLineType(e.type)) {
    const Point2 a{e.x[1], e.x[2]}, b{e.x[4], e.x[5]};
    const bool cornerAtA = std::hypot(a.x - corner.x, a.y - corner.y) <= std::hypot(b.x - corner.x, b.y - corner.y);
    const Point2 far = cornerAtA ? b : a, near = cornerAtA ? a : b;
    pick.nearEnd = {far.x, far.y, 0};
    pick.farEnd = {near.x, near.y, 0};
    pick.on = {(far.x + touch.x) / 2, (far.y + touch.y) / 2};
    return pick;
  }
  const double r = std::fabs(e.x[4]);
  const double start = e.x[5], end = e.x[6];
  const auto at = [&](double deg) {
    const double rad = QZDEGTORAD(deg);
    return Point2{e.x[1] + r * std::cos(rad), e.x[2] + r * std::sin(rad)};
  };
  const Point2 ps = at(start), pe = at(end);
  const bool cornerAtStart =
      std::hypot(ps.x - corner.x, ps.y - corner.y) <= std::hypot(pe.x - corner.x, pe.y - corner.y);
  // The touch angle is brought into the arc's start-to-end range in turns of 360 before the
  // midpoint toward the far end is taken.
  double t = QZRADTODEG(QZANG(touch.x - e.x[1], touch.y - e.x[2]));
  while (t < start) t += 360;
  while (t > end) t -= 360;
  const double mid = cornerAtStart ? (t + end) / 2 : (start + t) / 2;
  const Point2 far = cornerAtStart ? pe : ps;
  pick.nearEnd = {far.x, far.y, 0};
  pick.farEnd = {corner.x, corner.y, 0};
  pick.on = at(mid);
  return pick;
}

struct Corner {
  CommandPick first, second;
  int found = 0;  // elements meeting at the pick: 1, 2 or 3 (three or more)
};

// The free lines and arcs under the cursor that end where the first one does.
Corner FindCorner(Controller& c, const CommandPick& first) {
  Workspace& app = c.workspace();
  Corner k;
  k.first = first;
  k.found = 1;
  // Locates again at the first pick's cursor, skipping the elements already found; a hit counts
  // only if it is a free stored element whose picked point is the first pick's point.
  const auto meets = [&](int32_t skipA, int32_t skipB, CommandPick& out) {
    LocateOptions opt;
    opt.rules.skipSelections = true;
    opt.reverse = c.reverseSearch();
    opt.firstSelection = skipA;
    opt.secondSelection = skipB;
    if (!LocateHit(app, first.mouse, PickKind::Corner, opt, out)) return false;
    if (out.slot <= kScratchSlots || out.slot > app.store.count || app.store.slot(out.slot).link != 0) return false;
    return SamePickedPoint(out.point.xy(), first.point.xy());
  };
  if (!meets(first.slot, 0, k.second)) return k;
  k.found = 2;
  CommandPick third;
  // A third element at the same point makes the corner ambiguous.
  if (meets(first.slot, k.second.slot, third)) k.found = 3;
  return k;
}

JointSide SideOf(const Reference& r) {
  JointSide s;
  s.arc = r.arc;
  s.a = r.lineRef.a;
  s.b = r.lineRef.b;
  s.centre = r.circle.c;
  return s;
}

void CornerPicked(Controller& c, CircleMemory& m) {
  Workspace& app = c.workspace();
  const CommandPick first = c.picks().at(0);
  // The first pick must be a free stored element, not chained or a scratch slot.
  if (first.slot <= kScratchSlots || first.slot > app.store.count || app.store.slot(first.slot).link != 0) {
    c.beep();
    c.restartCommand();
    return;
  }
  const Corner k = FindCorner(c, first);
  if (k.found == 3) {
    c.restartCommand();
    c.showPrompt(app.texts(msg::MultipleChoiceCorner));
    c.beep();
    return;
  }
  if (k.found < 2) {
    c.beep();
    c.restartCommand();
    return;
  }
  // A line comes before an arc.
  const bool swap = IsArcType(k.first.type) && IsLineType(k.second.type);
  m.ref1 = ReferenceOf(c, swap ? k.second : k.first);
  m.ref2 = ReferenceOf(c, swap ? k.first : k.second);
  // Where one element runs straight on into the other (collinear lines, a
  // tangent arc, an S-joint) every touching circle touches at the joint
  // itself: there is no corner, as with two parallel lines.
  if (IsSmoothJoint(SideOf(m.ref1), SideOf(m.ref2), m.ref1.pick.nearEnd.xy())) {
    m.ref1 = m.ref2 = {};
    c.showGeometryError(static_cast<int>(GeoError::ParallelLines));
    return;
  }
  // The radius comes from the dialog; RoundCorner uses the references kept here.
  c.openValueDialog(DialogPurpose::CornerRadius);
}

void RoundCorner(Controller& c, CircleMemory& m, double radius) {
  Workspace& app = c.workspace();
  const double R = std::fabs(radius);
  const Reference a = m.ref1, b = m.ref2;
  // The references are cleared at once so a later dialog cannot reuse this corner.
  m.ref1 = m.ref2 = {};
  c.restartCommand();  // the corner's highlight goes before the elements change
  // A slot of 0 means no corner was kept, as after a smooth joint.
  if (a.slot == 0 || b.slot == 0) return;
  if (R == 0.0) {  // exact: a typed 0
    c.beep();
    return;
  }
  EditContext ctx = c.editContext();
  // The in-element test never uses less slack than kMinimumOnElementSlack.
  const double tol = std::max(ctx.tol.intersection, kMinimumOnElementSlack);
  CircleSolutions sols;
  if (a.line && b.line) sols = CirclesTouchingTwoLines(a.lineRef, b.lineRef, R, ctx.tol);
  else if (a.line && b.arc) sols = CirclesTouchingLineAndCircle(a.lineRef, b.circle, R, false, ctx.tol);
  else if (a.arc && b.arc) sols = CirclesTouchingTwoCircles(a.circle, b.circle, R, false, ctx.tol);

  WorkElem ea, eb;
  ReadSlot(app.store, a.slot, ea);
  ReadSlot(app.store, b.slot, eb);
  const Point2 corner = a.pick.nearEnd.xy();
  const auto within = [&](const Reference& r, const WorkElem& e, Point2 p) {
    return r.line ? OnLine(r.lineRef, p, tol) : OnArc(e, p, tol);
  };
  const CircleSolution* best = nullptr;
  double bestDistance = 0;
  // Of the solutions touching both elements within their extent, the one whose two touch points
  // lie closest to the corner in sum wins: distances 3 + 4 = 7 beat 10.
  for (const CircleSolution& s : sols.list) {
    if (!within(a, ea, s.touch1) || !within(b, eb, s.touch2)) continue;
    const double d = std::hypot(s.touch1.x - corner.x, s.touch1.y - corner.y) +
                     std::hypot(s.touch2.x - corner.x, s.touch2.y - corner.y);
    if (!best || d < bestDistance) {
      best = &s;
      bestDistance = d;
    }
  }
  if (!best) {
    c.showGeometryError(static_cast<int>(sols.lastError == GeoError::None ? GeoError::OperationNotPossible
                                                                           : sols.lastError));
    return;
  }
  const CircleSolution fillet = *best;
  double s = fillet.s, e = fillet.e;
  OrderArcAngles(s, e, false);
  AppendContext actx = c.appendContext();
  // If the fillet cannot be added, neither element is trimmed.
  if (!AddArc(app.store, actx, fillet.centre.x, fillet.centre.y, fillet.r, s, e)) return;
  ctx.arcFlip = false;  // the fillet keeps each element's own direction
  // Each element is trimmed at its own z, keeping the part away from the corner.
  TrimElementToPoint(app.store, ctx, a.slot, KeptSide(ea, corner, fillet.touch1), fillet.touch1, ea.x[3]);
  TrimElementToPoint(app.store, ctx, b.slot, KeptSide(eb, corner, fillet.touch2), fillet.touch2, eb.x[3]);
  c.refreshMenus();
}

// --- the commands -------------------------------------------------------------------------------

using P = PickKind;

// The constructions whose picks are followed by the radius dialog.
class CircleConstruction final : public Command {
 public:
  using Command::Command;
  // After the picks the radius dialog opens; its first value drives Construct.
  void onPicks(Controller& c) override { c.openValueDialog(DialogPurpose::Radius); }
  void onDialog(Controller& c, const std::vector<double>& v) override {
    if (!v.empty()) Construct(c, memory_, v[0]);
  }
  // The candidate index matches the order of the offered solutions.
  void onCandidateChosen(Controller& c, int32_t, int index) override { TrimReferences(c, memory_, index); }
  // Centre Point: the circle of the radius being typed, about the centre.
  Preview preview(const Controller& c, Point2) const override {
    // Only Centre Point previews, once the centre is picked and while the dialog holds a parseable
    // positive finite radius; typed "-3" about (5,5) previews to (8,5) because the sign is
    // dropped.
    if (number() != cmd::CircleCentrePoint || c.picks().empty()) return {};
    const DialogModel& d = c.dialog();
    if (!d.open || d.fields.empty()) return {};
    std::string text = d.fields.front().text;
    bool bad = false;
    const double r = std::fabs(ParseValue(text, DefaultValueVariables(), [&](int) { bad = true; }));
    if (bad || !(r > 0) || !std::isfinite(r)) return {};
    const Point2 centre = c.picks().front().point.xy();
    return {true, centre, {centre.x + r, centre.y}, true};
  }

 private:
  CircleMemory memory_;
};

class CircleThreePoints final : public Command {
 public:
  CircleThreePoints()
      : Command(Info(cmd::CircleThreePoints, "mnuCThreePoints", msg::PickFirstPoint, P::Point),
                {{P::Point, msg::PickSecondPoint}, {P::Point, msg::PickLastPoint}}) {}
  void onPicks(Controller& c) override { ThreePoints(c); }
};

class OnCorner final : public Command {
 public:
  OnCorner() : Command(Info(cmd::OnCorner, "mnuCCorner", msg::PickCorner, P::Corner)) {
    // Elements already highlighted as selections are passed over when picking the corner.
    pickRules_.skipSelections = true;
  }
  void onPicks(Controller& c) override { CornerPicked(c, memory_); }
  void onDialog(Controller& c, const std::vector<double>& v) override {
    if (!v.empty()) RoundCorner(c, memory_, v[0]);
  }

 private:
  CircleMemory memory_;
};

// Circle by values: the dialog stays for the next circle.
class CircleByValues final : public Command {
 public:
  // Number 0 makes activate call run() directly instead of starting picks.
  CircleByValues() : Command(Info(0, "mnuCValues", 0, P::None)) {}
  bool run(Controller& c) override {
    c.openDialog(dialog_.model(c.workspace().texts));
    return true;
  }
  void onDialog(Controller& c, const std::vector<double>&) override {
    Workspace& app = c.workspace();
    dialog_.take(c.dialog());
    bool bad = false;
    CircleValues v;
    dialog_.read(
        [&](std::string& text, double& value) {
          value = ParseValue(text, DefaultValueVariables(), [&](int) { bad = true; });
          return !bad;
        },
        v);
    // Any field that does not parse adds nothing and reports the text-structure error.
    if (bad) {
      ReportGeometryError(app.host, app.texts, GeoError::TextBoxStructure);
    } else {
      AppendContext ctx = c.appendContext();
      AddArc(app.store, ctx, v.cx, v.cy, v.radius, v.start, v.end);
      c.refreshMenus();
    }
    // The dialog opens again either way, ready for the next circle.
    c.openDialog(dialog_.model(app.texts));
  }

 private:
  CircleValuesDialog dialog_;
};

// Every radius construction shares one class; the command number chooses the construction in
// Construct.
std::unique_ptr<Command> Construction(int number, const char* control, int prompt, PickKind first,
                                      std::vector<CommandStep> later) {
  return std::make_unique<CircleConstruction>(Command::Info(number, control, prompt, first), std::move(later));
}

}  // namespace

std::unique_ptr<Command> OnCornerCommand() { return std::make_unique<OnCorner>(); }
std::unique_ptr<Command> CircleCentrePointCommand() {
  return Construction(cmd::CircleCentrePoint, "mnuCCentrePoint", msg::PickCentrePoint, P::Point, {});
}
std::unique_ptr<Command> CircleTwoPointsCommand() {
  return Construction(cmd::CircleTwoPoints, "mnuCTwoPoints", msg::PickFirstPoint, P::Point,
                      {{P::Point, msg::PickSecondPoint}});
}
std::unique_ptr<Command> CircleThreePointsCommand() { return std::make_unique<CircleThreePoints>(); }
std::unique_ptr<Command> CirclePointArcCommand() {
  return Construction(cmd::CirclePointArc, "mnuCPointArc", msg::PickPoint, P::Point, {{P::Arc, msg::PickArc}});
}
std::unique_ptr<Command> CircleArcArcCommand() {
  return Construction(cmd::CircleArcArc, "mnuCArcArc", msg::PickFirstArc, P::Arc, {{P::Arc, msg::PickSecondArc}});
}
std::unique_ptr<Command> CircleLineLineCommand() {
  return Construction(cmd::CircleLineLine, "mnuCLineLine", msg::PickFirstLine, P::Line,
                      {{P::Line, msg::PickSecondLine}});
}
std::unique_ptr<Command> CircleLineArcCommand() {
  return Construction(cmd::CircleLineArc, "mnuCLineArc", msg::PickLine, P::Line, {{P::Arc, msg::PickArc}});
}
// The line is picked first and the point second; the point is never trimmed.
std::unique_ptr<Command> CircleLinePointCommand() {
  return Construction(cmd::CircleLinePoint, "mnuCLinePoint", msg::PickLine, P::Line, {{P::Point, msg::PickPoint}});
}
std::unique_ptr<Command> CircleValuesCommand() { return std::make_unique<CircleByValues>(); }

}  // namespace zk
