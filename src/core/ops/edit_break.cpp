// Breaking a line or arc into pieces. The new pieces keep the colour, layer
// and line style of the element they come from.

#include <cmath>
#include <vector>

#include "ops/edit_ops.h"
#include "ops/edit_support.h"
#include "base/msg_ids.h"

namespace zk {

using namespace edit;

namespace {

// On a line this decides only the z of the new piece's start: the element's end z for AtPoint, the
// break point's interpolated z for AtMiddle.
enum class BreakKind { AtPoint, AtMiddle };

bool Breakable(int type) { return IsLineType(type) || type == et::Arc; }

// Used when the break point sits at an end or at the centre. The element, erased by Break, is
// redrawn and ZeroLength is reported, since one piece would have no length.
EditResult RefuseAtEnd(ElementStore& store, int32_t slot) {
  store.listener().drawElement(slot, kOwnColour);
  ShowGeometryMessage(store, msg::ZeroLength);
  return FailedWithMessage(msg::ZeroLength);
}

// Used for a point beyond the element: the element is redrawn and the host beeps, with no message.
EditResult RefuseOffElement(ElementStore& store, int32_t slot) {
  store.listener().drawElement(slot, kOwnColour);
  store.host().beep();
  return Refused();
}

// The Oops record of a break: the broken element's old coordinates and the piece.
void RecordBreak(ElementStore& store, int32_t slot, const std::array<double, 6>& old,
                 int32_t piece) {
  // This overwrites the previous trim record. old holds the six coordinates from before the
  // element was shortened, and created holds the piece, so Oops can restore both.
  TrimRecord rec;
  rec.active = true;
  rec.slot1 = slot;
  rec.x1 = old;
  rec.created = piece;
  store.trim = rec;
}

EditResult BreakLine(ElementStore& store, EditContext& ctx, int32_t slot, Point3 p, BreakKind kind) {
  // The copy is needed because appending the piece overwrites store.el.
  const WorkElem s = store.el;
  const Point3 a = StartOf(s), b = EndOf(s);
  if (SamePoint(p.xy(), a.xy()) || SamePoint(p.xy(), b.xy())) return RefuseAtEnd(store, slot);
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  // t is the projection parameter, 0 at a and 1 at b. For a = (0,0), b = (10,0) and p = (4,3), t
  // is 0.4.
  double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
  // A point on the line sees b in the line's own direction and is used as given. Otherwise it
  // moves to the foot: here (4,0), with z taken at 0.4 of the way.
  if (!SameAngle(DirDeg(p.xy(), b.xy()), DirDeg(a.xy(), b.xy()))) {
    // Off the line: the foot of the perpendicular, z in proportion.
    p = {a.x + t * dx, a.y + t * dy, a.z + t * (b.z - a.z)};
    if (SamePoint(p.xy(), a.xy()) || SamePoint(p.xy(), b.xy())) return RefuseAtEnd(store, slot);
  }
  // A point beyond either end would make overlapping pieces.
  if (!(t > 0.0 && t < 1.0)) return RefuseOffElement(store, slot);

  // The piece first: if the store refuses it the element stays whole.
  const double pieceZ = kind == BreakKind::AtPoint ? b.z : p.z;
  // A thick line's piece takes the element's single z and half width; only a line's piece carries
  // three-dimensional ends.
  const AppendResult piece =
      s.type == et::ThickLine
          ? AddThickLinePiece(store, ctx.append, p.xy(), b.xy(), s.x[3], s.x[6], LookOf(s))
          : AddLinePiece(store, ctx.append, {p.x, p.y, pieceZ}, b, LookOf(s));
  if (!piece) {
    store.listener().drawElement(slot, kOwnColour);
    return Failed(piece.error);
  }
  // The original goes back into the working element and is shortened to end at p. A thick line
  // keeps x[6], its half width.
  store.el = s;
  store.el.x[4] = p.x;
  store.el.x[5] = p.y;
  if (s.type == et::Line) store.el.x[6] = p.z;
  store.SaveElem(slot);
  store.listener().drawElement(slot, kOwnColour);
  RecordBreak(store, slot, CoordsOf(s), piece.slot);
  EditResult r;
  r.created.push_back(piece.slot);
  return r;
}

EditResult BreakArc(ElementStore& store, EditContext& ctx, int32_t slot, Point3 p) {
  const WorkElem s = store.el;
  const Point2 c = CentreOf(s);
  if (AtArcCentre(p.xy(), c)) return RefuseAtEnd(store, slot);
  const double start = s.x[5], end = s.x[6];
  // The angle of p around the centre is lifted by 360 when it lies below start, so it can be
  // compared with an end stored up to 720. With start 300 and end 420, a point at 30° becomes 390,
  // inside the arc.
  double a = DirDeg(c, p.xy());
  if (a < start) a += 360;
  // At an end one piece would be a whole circle; beyond the end there is no arc to split.
  if (SameAngle(a, start) || SameAngle(a, end) || SameAngle(a - 360, start)) {
    return RefuseAtEnd(store, slot);
  }
  // A point above end lies in the arc's gap.
  if (a > end) return RefuseOffElement(store, slot);

  const AppendResult piece =
      AddArcPiece(store, ctx.append, {c.x, c.y, s.x[3]}, s.x[4], a, end, LookOf(s));
  if (!piece) {
    store.listener().drawElement(slot, kOwnColour);
    return Failed(piece.error);
  }
  store.el = s;
  double ns = start, ne = a;
  // The angles are normalised again, since a may exceed 360 after the lift.
  NormaliseArc(ns, ne);
  store.el.x[5] = ns;
  store.el.x[6] = ne;
  store.SaveElem(slot);
  store.listener().drawElement(slot, kOwnColour);
  RecordBreak(store, slot, CoordsOf(s), piece.slot);
  EditResult r;
  r.created.push_back(piece.slot);
  return r;
}

EditResult Break(ElementStore& store, EditContext& ctx, int32_t slot, Point3 p, BreakKind kind) {
  // The check comes before anything is erased, so a refused slot stays drawn.
  if (!LiveSlot(store, slot) || !Breakable(store.typeAt(slot))) {
    store.host().beep();
    return Refused();
  }
  store.LoadElem(slot);
  // Erased before the split; every path of BreakLine and BreakArc redraws it.
  store.listener().eraseElement(slot);
  return store.el.type == et::Arc ? BreakArc(store, ctx, slot, p) : BreakLine(store, ctx, slot, p, kind);
}

}  // namespace

EditResult BreakAtPoint(ElementStore& store, EditContext& ctx, int32_t slot, Point3 p) {
  return Break(store, ctx, slot, p, BreakKind::AtPoint);
}

EditResult BreakAtMiddle(ElementStore& store, EditContext& ctx, int32_t slot) {
  if (!LiveSlot(store, slot) || !Breakable(store.typeAt(slot))) {
    store.host().beep();
    return Refused();
  }
  store.LoadElem(slot);
  const WorkElem& e = store.el;
  Point3 mid;
  if (e.type == et::Arc) {
    // The middle of an arc is at the mean of its angles, so an arc from 300 to 420 breaks at 360.
    const Point2 m = ArcPoint(e, (e.x[5] + e.x[6]) / 2);
    mid = {m.x, m.y, e.x[3]};
  } else {
    const Point3 a = StartOf(e), b = EndOf(e);
    mid = {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
  }
  return Break(store, ctx, slot, mid, BreakKind::AtMiddle);
}

EditResult BreakMultiple(ElementStore& store, EditContext& ctx, int32_t slot, int n) {
  // Fewer than two pieces would break nothing, so this refuses without a beep.
  if (n < 2) return Refused();
  if (!LiveSlot(store, slot) || !Breakable(store.typeAt(slot))) {
    store.host().beep();
    return Refused();
  }
  store.LoadElem(slot);
  const WorkElem s = store.el;
  const PieceLook look = LookOf(s);
  store.listener().eraseElement(slot);

  // The pieces first: should the store refuse one, the element stays whole.
  EditResult r;
  for (int k = 0; k < n; ++k) {
    AppendResult piece;
    // The pieces split the range evenly: n = 4 gives 0 to 0.25, 0.25 to 0.5, and so on. For an arc
    // the range is its angular span.
    const double t0 = static_cast<double>(k) / n, t1 = static_cast<double>(k + 1) / n;
    if (s.type == et::Arc) {
      const double span = s.x[6] - s.x[5];
      piece = AddArcPiece(store, ctx.append, {s.x[1], s.x[2], s.x[3]}, s.x[4], s.x[5] + t0 * span,
                          s.x[5] + t1 * span, look);
    } else {
      const Point3 a = StartOf(s), b = EndOf(s);
      auto at = [&](double t) {
        return Point3{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)};
      };
      piece = AddLinePiece(store, ctx.append, at(t0), at(t1), look);
    }
    if (!piece) {
      // Pieces already made are erased, marked deleted and uncounted; the original is then
      // reloaded and redrawn, so the drawing is as before.
      for (int32_t made : r.created) {
        store.LoadElem(made);
        store.listener().eraseElement(made);
        const int type = store.el.type;
        store.el.type = static_cast<int16_t>(et::deleted(type));
        store.SaveElem(made);
        store.countElement(type, -1);
      }
      store.LoadElem(slot);
      store.listener().drawElement(slot, kOwnColour);
      return Failed(piece.error);
    }
    r.created.push_back(piece.slot);
  }
  // Once all pieces exist, the original is marked deleted in its own slot and uncounted. It is not
  // redrawn, having been erased above.
  store.el = s;
  store.el.type = static_cast<int16_t>(et::deleted(s.type));
  store.SaveElem(slot);
  store.countElement(s.type, -1);
  // The replaced element is not one the trim record can bring back.
  store.trim = {};
  store.listener().refreshMenus();
  return r;
}

}  // namespace zk
