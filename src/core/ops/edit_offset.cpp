// Line and arc offset: a parallel copy on the side the user clicked, or the
// element itself moved there.

#include <cmath>

#include "ops/edit_ops.h"
#include "ops/edit_support.h"
#include "base/msg_ids.h"

namespace zk {

using namespace edit;

EditResult LineOffset(ElementStore& store, EditContext& ctx, int32_t line, const ElementPick& pick,
                      Point2 q, double distance, OffsetMode mode) {
  if (!LiveSlot(store, line) || !IsLineType(store.typeAt(line))) {
    store.host().beep();
    return Refused();
  }
  // The sign of the distance is ignored; the side comes only from the click q.
  const double d = std::fabs(distance);
  if (d == 0.0) {  // exact: only a typed zero is no offset
    ShowGeometryMessage(store, msg::ZeroLength);
    return FailedWithMessage(msg::ZeroLength);
  }
  const Point2 n = pick.nearEnd.xy(), f = pick.farEnd.xy();
  const double theta = DirDeg(n, f);
  double alpha = DirDeg(n, q);
  // Brings alpha within half a turn of theta. Example: theta 350, alpha 10 becomes 370, so theta <
  // alpha and side is -1.
  if (std::fabs(theta - alpha) > 180) alpha += alpha < theta ? 360 : -360;
  const double side = theta > alpha ? 1.0 : theta < alpha ? -1.0 : 0.0;
  if (side == 0.0) {  // a click on the line itself names no side
    store.host().beep();
    return Refused();
  }
  // The offset vector points at theta + 90·side and is subtracted, so the line moves to the
  // click's side. Example: line (0,0) to (10,0), click (5,−3): side 1, phi 90°, both ends move to
  // y = −d.
  const double phi = QZDEGTORAD(theta + 90.0 * side);
  const double ox = d * std::cos(phi), oy = d * std::sin(phi);

  store.LoadElem(line);
  EditResult r;
  if (mode == OffsetMode::Copy) {
    // The copy takes the line's value field and is built from the pick's two ends.
    const double style = store.el.value;
    store.listener().drawElement(line, kOwnColour);
    const AppendResult copy = AddLine(store, ctx.append, n.x - ox, n.y - oy, f.x - ox, f.y - oy, style);
    if (!copy) return Failed(copy.error);
    r.created.push_back(copy.slot);
  } else {
    // Move shifts only x and y of both ends; z stays.
    store.listener().eraseElement(line);
    store.el.x[1] -= ox;
    store.el.x[2] -= oy;
    store.el.x[4] -= ox;
    store.el.x[5] -= oy;
    store.SaveElem(line);
    store.listener().drawElement(line, kOwnColour);
  }
  return r;
}

EditResult ArcOffset(ElementStore& store, EditContext& ctx, int32_t arc, Point2 q, double distance,
                     OffsetMode mode) {
  if (!LiveSlot(store, arc) || store.typeAt(arc) != et::Arc) {
    store.host().beep();
    return Refused();
  }
  const double d = std::fabs(distance);
  // Unlike a line, a zero arc offset only beeps, without a message.
  if (d == 0.0) {  // exact: only a typed zero is no offset
    store.host().beep();
    return Refused();
  }
  store.LoadElem(arc);
  const WorkElem a = store.el;
  const double r0 = a.x[4];
  // A click farther from the centre than the radius grows the arc. Example: radius 5, distance 2:
  // outside gives 7, inside 3; distance 6 inside gives −1, refused below, as is exactly 0.
  const double r = Dist(CentreOf(a), q) > r0 ? r0 + d : r0 - d;
  if (r <= 0) {
    ReportError(store, ctx, GeoError::OffsetGreaterThanRadius);
    return Failed(GeoError::OffsetGreaterThanRadius);
  }
  EditResult res;
  if (mode == OffsetMode::Copy) {
    store.listener().drawElement(arc, kOwnColour);
    // The copy keeps the centre and both angles; only the radius differs.
    const AppendResult copy = AddArc(store, ctx.append, a.x[1], a.x[2], r, a.x[5], a.x[6]);
    if (!copy) return Failed(copy.error);
    res.created.push_back(copy.slot);
  } else {
    store.listener().eraseElement(arc);
    store.el.x[4] = r;
    store.SaveElem(arc);
    store.listener().drawElement(arc, kOwnColour);
  }
  return res;
}

}  // namespace zk
