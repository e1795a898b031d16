// What a click hits: the nearest element inside the gravity box, or the
// nearest point to snap to. A compact stand-in with the precedence the
// commands rely on; the pick services replace it as a whole.

#include <cmath>

#include "edit/controller_impl.h"
#include "shell/application.h"
#include "view/redraw.h"

namespace zk {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Decides which element types a pick kind takes. Lines and arcs count in both their plain and
// thick forms, and a chain member needs a non-zero link. Element and Point take any non-negative
// type except chain starts and spline markers. None, Free and Window take nothing; LocateHit
// settles those kinds before any element is scanned.
bool Accepts(PickKind kind, int type, int link) {
  switch (kind) {
    case PickKind::Line: return type == et::Line || type == et::ThickLine;
    case PickKind::Arc: return type == et::Arc || type == et::ThickArc;
    case PickKind::LineOrArc:
    case PickKind::Corner:
      return type == et::Line || type == et::ThickLine || type == et::Arc || type == et::ThickArc;
    case PickKind::HatchLine: return type == et::Hatch;
    case PickKind::ChainMember: return link != 0 && type >= 0 && type != et::ChainStart;
    case PickKind::Element:
    case PickKind::Point:
      return type >= 0 && type != et::ChainStart && type != et::SplineMarker;
    case PickKind::None:
    case PickKind::Free:
    case PickKind::Window:
      return false;
  }
  return false;
}

bool IsArc(int type) { return type == et::Arc || type == et::ThickArc; }
// Hatch counts as a line so that Measure treats it as a segment; SnapAt excludes it again by name
// when collecting end points.
bool IsLine(int type) { return type == et::Line || type == et::ThickLine || type == et::Hatch; }

struct Geometry {
  Point3 start, end, mid;
  Point2 on;       // nearest point of the element to the mouse
  bool hasEnds = false;
};

// The nearest point of an element to m, with its ends and midpoint.
Geometry Measure(const WorkElem& e, Point2 m) {
  // A line projects m onto the segment with t clamped to 0..1: for (0,0)-(10,0) and m=(15,3),
  // t=1.5 becomes 1 and on=(10,0), and a zero-length line gives t=0. An arc takes its centre from
  // x[1..3], its radius from abs(x[4]) and its start and end angles in degrees from x[5] and x[6].
  // The mouse angle is moved into [a0, a0+2π); past a1 the nearer end stands in, so a 0° to 90°
  // arc with the mouse at 180° gets an end. Every other type is a single point.
  Geometry g;
  const auto& x = e.x;
  if (IsLine(e.type)) {
    g.hasEnds = true;
    g.start = {x[1], x[2], x[3]};
    g.end = {x[4], x[5], e.type == et::ThickLine ? x[3] : x[6]};
    g.mid = {(x[1] + x[4]) / 2, (x[2] + x[5]) / 2, (g.start.z + g.end.z) / 2};
    const double dx = x[4] - x[1], dy = x[5] - x[2];
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((m.x - x[1]) * dx + (m.y - x[2]) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    g.on = {x[1] + t * dx, x[2] + t * dy};
  } else if (IsArc(e.type)) {
    g.hasEnds = true;
    const double r = std::fabs(x[4]);
    const double a0 = x[5] * kPi / 180, a1 = x[6] * kPi / 180;
    g.start = {x[1] + r * std::cos(a0), x[2] + r * std::sin(a0), x[3]};
    g.end = {x[1] + r * std::cos(a1), x[2] + r * std::sin(a1), x[3]};
    const double am = (a0 + a1) / 2;
    g.mid = {x[1] + r * std::cos(am), x[2] + r * std::sin(am), x[3]};
    double a = std::atan2(m.y - x[2], m.x - x[1]);
    while (a < a0) a += 2 * kPi;
    while (a >= a0 + 2 * kPi) a -= 2 * kPi;
    if (a <= a1) {
      g.on = {x[1] + r * std::cos(a), x[2] + r * std::sin(a)};
    } else {
      const double ds = std::hypot(m.x - g.start.x, m.y - g.start.y);
      const double de = std::hypot(m.x - g.end.x, m.y - g.end.y);
      g.on = ds <= de ? g.start.xy() : g.end.xy();
    }
  } else {
    g.start = g.end = g.mid = {x[1], x[2], x[3]};
    g.on = {x[1], x[2]};
  }
  return g;
}

// Inside the square gravity box around m; the distance when so.
bool InBox(Point2 p, Point2 m, double b, double& dist) {
  // The square test rejects far points before the distance is taken, so a point in a box corner
  // counts even though it can be up to b times √2 away.
  if (std::fabs(p.x - m.x) > b || std::fabs(p.y - m.y) > b) return false;
  dist = std::hypot(p.x - m.x, p.y - m.y);
  return true;
}

template <typename F>
void ForEachSlot(const ElementStore& store, const LocateOptions& opt, F f) {
  // Candidate picks scan only the scratch slots 2..kScratchSlots, capped by the store's count;
  // ordinary picks scan the slots after them.
  const int32_t first = opt.candidatesOnly ? 2 : kScratchSlots + 1;  // a preview starts at 2
  const int32_t last = opt.candidatesOnly ? std::min<int32_t>(kScratchSlots, store.count) : store.count;
  // Callers reject ties with d >= best, so among equal distances the first slot visited wins;
  // reverse makes that the higher-numbered slot.
  if (opt.reverse) {
    for (int32_t n = last; n >= first; --n) f(n);
  } else {
    for (int32_t n = first; n <= last; ++n) f(n);
  }
}

bool Visible(const ElementStore& store, const WorkElem& e, bool candidates) {
  // Candidates are shown whatever their layer, and an element whose layer lies outside
  // 0..kLayerCount-1 counts as visible.
  if (candidates) return true;
  const int layer = e.layer;
  return layer < 0 || layer >= kLayerCount || store.layerVisible[static_cast<size_t>(layer)];
}

bool PickElementAt(const Application& app, Point2 m, PickKind kind, const LocateOptions& opt, CommandPick& out) {
  // Keeps the nearest accepted, visible element whose nearest point falls inside the box. out is
  // cleared on each improvement, so nothing from a farther candidate remains. For an element with
  // ends, point is the midpoint when one is asked for, otherwise the end nearer the mouse (the
  // start on a tie), and farEnd is the other end.
  const ElementStore& store = app.store;
  double best = 1e300;
  bool found = false;
  WorkElem e;
  ForEachSlot(store, opt, [&](int32_t n) {
    if (store.typeAt(n) < 0) return;
    ReadSlot(store, n, e);
    if (!Accepts(kind, e.type, e.link) || !Visible(store, e, opt.candidatesOnly)) return;
    const Geometry g = Measure(e, m);
    double d = 0;
    if (!InBox(g.on, m, opt.aperture, d) || d >= best) return;
    best = d;
    found = true;
    out = {};
    out.slot = n;
    out.type = e.type;
    out.on = g.on;
    out.mouse = m;
    if (g.hasEnds) {
      const bool nearStart = std::hypot(m.x - g.start.x, m.y - g.start.y) <= std::hypot(m.x - g.end.x, m.y - g.end.y);
      out.point = opt.midpoint ? g.mid : (nearStart ? g.start : g.end);
      out.farEnd = nearStart ? g.end : g.start;
    } else {
      out.point = out.farEnd = g.start;
    }
  });
  return found;
}

bool SnapAt(const Application& app, Point2 m, const LocateOptions& opt, CommandPick& out) {
  // Snaps in a fixed order: the nearest visible point element, else the drawing origin, else
  // (unless a midpoint is wanted) the nearest line or arc end. Each stage runs only when the
  // stages before it found nothing.
  const ElementStore& store = app.store;
  WorkElem e;
  double best = 1e300;
  bool found = false;
  // A visible point element first.
  ForEachSlot(store, opt, [&](int32_t n) {
    if (store.typeAt(n) != et::Point) return;
    ReadSlot(store, n, e);
    if (!Visible(store, e, false)) return;
    double d = 0;
    if (!InBox({e.x[1], e.x[2]}, m, opt.aperture, d) || d >= best) return;
    best = d;
    found = true;
    out = {};
    out.slot = n;
    out.type = et::Point;
    out.point = out.farEnd = {e.x[1], e.x[2], e.x[3]};
    out.on = {e.x[1], e.x[2]};
  });
  if (found) return true;
  // The drawing origin.
  double d = 0;
  if (InBox({0, 0}, m, opt.aperture, d)) {
    out = {};
    // The origin is reported with slot count+1, one past the last scanned slot, and with point
    // left at its cleared default.
    out.slot = store.count + 1;
    out.type = et::Point;
    return true;
  }
  // When a midpoint is wanted, ends are not snapped, so LocateHit falls through to the element
  // pick, which returns the midpoint.
  if (opt.midpoint) return false;
  // End points of lines and arcs.
  ForEachSlot(store, opt, [&](int32_t n) {
    const int type = store.typeAt(n);
    if (!(IsLine(type) || IsArc(type)) || type == et::Hatch) return;
    ReadSlot(store, n, e);
    if (!Visible(store, e, false)) return;
    const Geometry g = Measure(e, m);
    for (int k = 0; k < 2; ++k) {
      const Point3 p = k == 0 ? g.start : g.end;
      double dist = 0;
      if (!InBox(p.xy(), m, opt.aperture, dist) || dist >= best) continue;
      best = dist;
      found = true;
      out = {};
      out.slot = n;
      out.type = type;
      out.point = p;
      out.farEnd = k == 0 ? g.end : g.start;
      out.on = p.xy();
    }
  });
  return found;
}

}  // namespace

bool LocateHit(const Application& app, Point2 mouse, PickKind kind, const LocateOptions& opt, CommandPick& out) {
  // Outside candidate mode a Point pick always returns true: it gives a snap, else the nearest
  // element of any accepted type, else the bare mouse position at z 0.
  out = {};
  out.mouse = mouse;
  switch (kind) {
    case PickKind::None:
    case PickKind::Window:
      return false;
    case PickKind::Free:
      out.point = {mouse.x, mouse.y, 0};
      out.on = mouse;
      return true;
    case PickKind::Point:
      if (!opt.candidatesOnly && SnapAt(app, mouse, opt, out)) {
        // SnapAt clears out, which loses the mouse position set above.
        out.mouse = mouse;
        return true;
      }
      if (opt.candidatesOnly) return PickElementAt(app, mouse, kind, opt, out);
      if (PickElementAt(app, mouse, PickKind::Element, opt, out)) return true;
      out = {};
      out.mouse = out.on = mouse;
      out.point = {mouse.x, mouse.y, 0};
      return true;
    default:
      return PickElementAt(app, mouse, kind, opt, out);
  }
}

}  // namespace zk
