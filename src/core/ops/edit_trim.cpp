// Trim or extend: the first element ends where it meets the second, keeping
// the part on the side where it was picked.

#include <algorithm>
#include <cmath>
#include <utility>

#include "ops/edit_ops.h"
#include "ops/edit_support.h"
#include "geom/intersect.h"
#include "base/msg_ids.h"

namespace zk {

using namespace edit;

namespace {

// Where element a is to end: a point, or a join of two concentric arcs.
// Where the elements cross twice, `other` is the crossing not chosen: a full
// circle has no end to move and is cut at both.
struct TrimTarget {
  GeoError error = GeoError::None;
  bool join = false;
  Point2 x;
  bool crossesTwice = false;
  Point2 other;
};

void SetCrossings(TrimTarget& t, Point2 k, Point2 p1, Point2 p2) {
  const bool firstNearer = Dist(k, p1) <= Dist(k, p2);
  t.x = firstNearer ? p1 : p2;
  t.other = firstNearer ? p2 : p1;
  t.crossesTwice = !SamePoint(p1, p2);
}

TrimTarget FindTarget(ElementStore& store, const EditContext& ctx, int32_t a, int32_t b,
                      const ElementPick& pickB) {
  const double tol = ctx.tol.intersection;
  store.LoadElem(a);
  const WorkElem ea = store.el;
  store.LoadElem(b);
  const WorkElem eb = store.el;
  TrimTarget t;
  if (IsLineType(ea.type) && IsLineType(eb.type)) {
    const Intersection x = IntersectLines(LineNormal(StartOf(ea).xy(), EndOf(ea).xy()),
                                          LineNormal(StartOf(eb).xy(), EndOf(eb).xy()), tol);
    t.error = x.error;
    t.x = x.p;
    return t;
  }
  if (ea.type == et::Arc && eb.type == et::Arc) {
    const Point2 ca = CentreOf(ea), cb = CentreOf(eb);
    const double d = Dist(ca, cb);
    if (d < tol) {
      if (SameRadius(ea.x[4], eb.x[4])) {
        t.join = true;
      } else {
        t.error = GeoError::ConcentricCircles;
      }
      return t;
    }
    const Intersection x1 = IntersectCircles(ca, ea.x[4], cb, eb.x[4], d, +1, tol);
    const Intersection x2 = IntersectCircles(ca, ea.x[4], cb, eb.x[4], d, -1, tol);
    if (!x1 || !x2) {
      t.error = x1 ? x2.error : x1.error;
      return t;
    }
    SetCrossings(t, pickB.on, x1.p, x2.p);
    return t;
  }
  // One line, one arc, in either order.
  const WorkElem& line = IsLineType(ea.type) ? ea : eb;
  const WorkElem& arc = IsLineType(ea.type) ? eb : ea;
  const LineNormalForm f = LineNormal(StartOf(line).xy(), EndOf(line).xy());
  const Intersection x1 = IntersectLineCircle(f, CentreOf(arc), arc.x[4], +1, tol);
  const Intersection x2 = IntersectLineCircle(f, CentreOf(arc), arc.x[4], -1, tol);
  if (!x1 || !x2) {
    t.error = GeoError::LineCircleMiss;
    return t;
  }
  SetCrossings(t, pickB.on, x1.p, x2.p);
  return t;
}

// Two arcs on one circle become one: a takes in b, and b is deleted. Where b
// runs on from a's end (or leads into a's start) across 0°, the join follows
// it round instead of comparing the stored angles, which would close a into a
// full circle.
void JoinConcentricArcs(ElementStore& store, int32_t a, int32_t b) {
  store.LoadElem(b);
  const double bStart = store.el.x[5], bEnd = store.el.x[6];
  store.LoadElem(a);
  double s = store.el.x[5], e = store.el.x[6];
  double bs = bStart;
  while (bs < s) bs += 360;
  while (bs >= s + 360) bs -= 360;
  const double be = bs + (bEnd - bStart);
  if (bs <= e + kArcJoinAngleTolerance) {
    e = std::max(e, be);             // b continues a
    if (e - s >= 360 - kArcJoinAngleTolerance) e = s + 360;
  } else if (be >= s + 360 - kArcJoinAngleTolerance) {
    s = bs;                          // b leads into a across its start
    e += 360;
  } else if (bEnd > e) {             // apart: b's nearer side by the stored angles
    e = bEnd;
  } else {
    s = bStart;
  }
  store.listener().eraseElement(a);
  NormaliseArc(s, e);
  store.el.x[5] = s;
  store.el.x[6] = e;
  store.SaveElem(a);
  store.listener().drawElement(a, kOwnColour);

  store.LoadElem(b);
  store.listener().eraseElement(b);
  store.el.type = static_cast<int16_t>(et::deleted(et::Arc));
  store.SaveElem(b);
  store.countElement(et::Arc, -1);
}

// The side test: the line keeps the part on the side of its pick and becomes
// the line from x to the kept end.
bool TrimLine(ElementStore& store, int32_t slot, const ElementPick& pick, Point2 x, double z) {
  store.LoadElem(slot);
  Point2 n = pick.nearEnd.xy(), f = pick.farEnd.xy();
  double diff = std::fabs(DirDeg(pick.on, x) - DirDeg(n, f));
  if (diff >= kSideTestFullTurn) diff -= kSideTestFullTurn;
  if (diff > kSideTestSwapAngle) std::swap(n, f);
  // The kept end is taken from the element itself, with its own z.
  const Point3 s = StartOf(store.el), e = EndOf(store.el);
  const Point3 keep = Dist(n, s.xy()) <= Dist(n, e.xy()) ? s : e;
  WorkElem changed = store.el;
  changed.x[1] = x.x;
  changed.x[2] = x.y;
  changed.x[4] = keep.x;
  changed.x[5] = keep.y;
  if (changed.type == et::Line) {
    changed.x[3] = z;
    changed.x[6] = keep.z;
  }
  if (ZeroLengthLine(changed)) return false;
  store.listener().eraseElement(slot);
  store.el = changed;
  store.SaveElem(slot);
  store.listener().drawElement(slot, kOwnColour);
  return true;
}

// The loaded arc (working element) takes its new angles, in its own turning
// sense when the pick reversed it, and is drawn again.
void StoreArcAngles(ElementStore& store, const EditContext& ctx, int32_t slot, double s, double e) {
  if (ctx.arcFlip) std::swap(s, e);
  NormaliseArc(s, e);
  store.listener().eraseElement(slot);
  store.el.x[5] = s;
  store.el.x[6] = e;
  store.SaveElem(slot);
  store.listener().drawElement(slot, kOwnColour);
}

// Moves the arc end on the side of x away from the pick to x.
void TrimArc(ElementStore& store, const EditContext& ctx, int32_t slot, Point2 k, Point2 x) {
  store.LoadElem(slot);
  const Point2 c = CentreOf(store.el);
  double s = store.el.x[5], e = store.el.x[6];
  double ak = DirDeg(c, k), ax = DirDeg(c, x);
  if (!(ak > s && ak < e)) ak += 360;
  if (!(ax > s && ax < e)) ax += 360;
  // The new end lies within half a turn of the pick: extending an arc that
  // starts just after 0° backwards across 0° moves its start, not its end.
  while (ax - ak > 180) ax -= 360;
  while (ak - ax > 180) ax += 360;
  if (ax < ak) {
    s = ax;
  } else {
    e = ax;
  }
  StoreArcAngles(store, ctx, slot, s, e);
}

bool IsFullCircleAt(ElementStore& store, int32_t slot) {
  if (store.typeAt(slot) != et::Arc) return false;
  store.LoadElem(slot);
  return IsFullTurn(store.el.x[6] - store.el.x[5]);
}

// A full circle keeps the part picked at k: from the crossing behind k
// (counter-clockwise) to the one ahead of it, less than a turn.
void TrimFullCircle(ElementStore& store, const EditContext& ctx, int32_t slot, Point2 k, Point2 x1, Point2 x2) {
  store.LoadElem(slot);
  const Point2 c = CentreOf(store.el);
  const double ak = DirDeg(c, k), a1 = DirDeg(c, x1), a2 = DirDeg(c, x2);
  auto behind = [ak](double a) { return std::fmod(ak - a + 720.0, 360.0); };
  double s = behind(a1) <= behind(a2) ? a1 : a2;
  double e = s == a1 ? a2 : a1;
  StoreArcAngles(store, ctx, slot, s, e);
}

// Trims one element of a pair to its target: a full circle to both crossings.
EditResult TrimToTarget(ElementStore& store, EditContext& ctx, int32_t slot, const ElementPick& pick,
                        const TrimTarget& t, double z) {
  if (t.crossesTwice && IsFullCircleAt(store, slot)) {
    TrimFullCircle(store, ctx, slot, pick.on, t.x, t.other);
    return {};
  }
  return TrimElementToPoint(store, ctx, slot, pick, t.x, z);
}

}  // namespace

EditResult TrimElementToPoint(ElementStore& store, EditContext& ctx, int32_t slot,
                              const ElementPick& pick, Point2 x, double z) {
  if (!LiveSlot(store, slot)) return Refused();
  const int type = store.typeAt(slot);
  if (IsLineType(type)) {
    if (!TrimLine(store, slot, pick, x, z)) {
      ShowGeometryMessage(store, msg::ZeroLength);
      return FailedWithMessage(msg::ZeroLength);
    }
  } else if (type == et::Arc) {
    TrimArc(store, ctx, slot, pick.on, x);
  } else {
    store.host().beep();
    return Refused();
  }
  return {};
}

EditResult TrimElements(ElementStore& store, EditContext& ctx, int32_t a, const ElementPick& pickA,
                        int32_t b, const ElementPick& pickB, TrimMode mode) {
  auto usable = [&](int32_t n) {
    return LiveSlot(store, n) && (IsLineType(store.typeAt(n)) || store.typeAt(n) == et::Arc);
  };
  if (a == b || !usable(a) || !usable(b)) {
    store.host().beep();
    return Refused();
  }
  const double z = pickB.nearEnd.z;  // the last pick's z

  TrimTarget first = FindTarget(store, ctx, a, b, pickB);
  if (first.error != GeoError::None) {
    ReportError(store, ctx, first.error);
    return Failed(first.error);
  }
  // Oops record, before anything changes.
  TrimRecord rec;
  rec.active = true;
  store.LoadElem(a);
  rec.slot1 = a;
  rec.x1 = CoordsOf(store.el);
  store.LoadElem(b);
  rec.slot2 = b;
  rec.x2 = CoordsOf(store.el);
  store.trim = rec;

  if (first.join) {
    JoinConcentricArcs(store, a, b);
    store.listener().refreshMenus();
    return {};
  }
  EditResult r = TrimToTarget(store, ctx, a, pickA, first, z);
  if (!r.done()) {
    store.trim = {};
    return r;
  }
  if (mode == TrimMode::Double) {
    const TrimTarget second = FindTarget(store, ctx, b, a, pickA);
    if (second.error != GeoError::None) {
      ReportError(store, ctx, second.error);
      return Failed(second.error);
    }
    r = TrimToTarget(store, ctx, b, pickB, second, z);
  } else {
    store.listener().drawElement(b, kOwnColour);  // its selection highlight goes
  }
  return r;
}

}  // namespace zk
