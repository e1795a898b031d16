// SnapPoint: a point element, else the origin, else the nearest end point.

#include <cmath>

#include "commands/pick.h"
#include "commands/pick_geometry.h"
#include "store/element_store.h"

namespace zk {

using pick_detail::ArcPoint;
using pick_detail::ForEachSlot;
using pick_detail::LayerShown;
using pick_detail::P3;

namespace {

constexpr double kNoDistance = 9999999;

struct Box {
  double mx, my, b;
  bool contains(double x, double y) const { return std::fabs(x - mx) <= b && std::fabs(y - my) <= b; }
  double distance(double x, double y) const { return std::hypot(x - mx, y - my); }
};

void SetSnap(PickRecord& r, PickHit kind, int32_t slot, const P3& p) {
  r = {};
  r.kind = kind;
  r.slot = slot;
  r.x = r.farX = r.onX = p.x;
  r.y = r.farY = r.onY = p.y;
  r.z = r.farZ = p.z;
}

}  // namespace

bool SnapPoint(PickState& st, const ElementStore& store, const PickView& view, const PickFilter& filter,
               double level) {
  st.record = {};
  const Box box{st.mouse.x, st.mouse.y, view.rotated() ? view.box * kRotatedBoxFactor : view.box};
  const int32_t last = store.lastSlotToWrite();

  // Point elements on visible layers; ties keep the first found.
  double best = kNoDistance;
  int32_t bestSlot = -1;
  ForEachSlot(kScratchSlots + 1, last, st.reverse, [&](int32_t n) {
    if (store.typeAt(n) != et::Point || !LayerShown(store, store.layerAt(n))) return true;
    const Slot& s = store.slot(n);
    DrawingPoint p{s.x[1], s.x[2]};
    // A raised point is found where the rotated view draws it.
    if (view.rotated() && s.x[3] != 0) p = ProjectBack(view.map, s.x[1], s.x[2], s.x[3]);
    if (!box.contains(p.x, p.y)) return true;
    const double d = box.distance(p.x, p.y);
    if (d < best) {
      best = d;
      bestSlot = n;
    }
    return true;
  });
  if (bestSlot >= 0) {
    const Slot& s = store.slot(bestSlot);
    SetSnap(st.record, PickHit::Point, bestSlot, {s.x[1], s.x[2], s.x[3]});
    st.mouse = {s.x[1], s.x[2]};
    return true;
  }
  if (filter.pointsOnly) return false;

  if (box.contains(0, 0)) {
    SetSnap(st.record, PickHit::Origin, store.count + 1, {0, 0, level});
    return true;
  }
  if (!filter.snapEnds) return false;

  // Ends of lines, arcs and thick lines on any layer: start first, then end.
  P3 bestEnd;
  ForEachSlot(kScratchSlots + 1, last, st.reverse, [&](int32_t n) {
    const int type = store.typeAt(n);
    if (type != et::Line && type != et::Arc && type != et::ThickLine) return true;
    const Slot& s = store.slot(n);
    P3 ends[2];
    if (type == et::Arc) {
      // Both ends lie within the radius of the centre.
      const double reach = std::fabs(s.x[4]) + box.b;
      if (std::fabs(s.x[1] - box.mx) > reach || std::fabs(s.x[2] - box.my) > reach) return true;
      ends[0] = ArcPoint(s.x[1], s.x[2], s.x[3], s.x[4], s.x[5]);
      ends[1] = ArcPoint(s.x[1], s.x[2], s.x[3], s.x[4], s.x[6]);
    } else {
      pick_detail::LineEnds(type, s, ends[0], ends[1]);
    }
    for (const P3& e : ends) {
      if (!box.contains(e.x, e.y)) continue;
      const double d = box.distance(e.x, e.y);
      if (d < best) {
        best = d;
        bestSlot = n;
        bestEnd = e;
      }
    }
    return true;
  });
  if (bestSlot < 0) return false;
  SetSnap(st.record, PickHit::EndPoint, bestSlot, bestEnd);
  return true;
}

}  // namespace zk
