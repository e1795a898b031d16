// Chamfer: two lines are cut back from their intersection and joined.

#include <cmath>

#include "ops/edit_ops.h"
#include "ops/edit_support.h"
#include "geom/intersect.h"
#include "base/msg_ids.h"

namespace zk {

using namespace edit;

namespace {

// The line with the end nearer the corner moved to x + c·u, u pointing from
// the pick k towards the end that stays.
WorkElem CutBack(const WorkElem& line, Point2 x, Point2 k, double c) {
  // alpha is the direction from the corner to the pick and beta from the pick to the first end;
  // SameChamferDirection compares the two.
  const Point2 first = StartOf(line).xy(), second = EndOf(line).xy();
  const double alpha = QZANG(k.x - x.x, k.y - x.y);
  const double beta = QZANG(first.x - k.x, first.y - k.y);
  // The first point lies beyond the pick, away from the corner: it stays.
  const bool moveSecond = SameChamferDirection(alpha, beta);
  const Point2 stays = moveSecond ? first : second;
  // Example: corner (0,0), pick (3,0), staying end (10,0), c 2: u is (1,0) and the end moves to
  // (2,0). A pick on the staying end itself gives length 0, and the end goes to the corner.
  const double ux = stays.x - k.x, uy = stays.y - k.y;
  const double len = QZRAD(ux, uy);
  const Point2 moved = len > 0 ? Point2{x.x + c * ux / len, x.y + c * uy / len} : x;
  WorkElem out = line;
  // Indices 1 and 2 hold the start's x and y, 4 and 5 the end's; the moved end keeps its z.
  const int ix = moveSecond ? 4 : 1;
  out.x[ix] = moved.x;
  out.x[ix + 1] = moved.y;
  return out;
}

Point2 MovedEnd(const WorkElem& before, const WorkElem& after) {
  // CutBack copies the unmoved end exactly, so any change in the start's x or y means the start
  // moved.
  return before.x[1] != after.x[1] || before.x[2] != after.x[2] ? StartOf(after).xy()
                                                                : EndOf(after).xy();
}

}  // namespace

EditResult Chamfer(ElementStore& store, EditContext& ctx, int32_t line1, Point2 k1, int32_t line2,
                   Point2 k2, double c1, double c2) {
  auto isLine = [&](int32_t n) { return LiveSlot(store, n) && IsLineType(store.typeAt(n)); };
  if (line1 == line2 || !isLine(line1) || !isLine(line2) || c1 == 0.0 || c2 == 0.0) {
    store.host().beep();
    return Refused();
  }
  // Each load overwrites the working element, so both lines are copied out first.
  store.LoadElem(line1);
  const WorkElem l1 = store.el;
  store.LoadElem(line2);
  const WorkElem l2 = store.el;
  auto unhighlight = [&] {
    store.listener().drawElement(line1, kOwnColour);
    store.listener().drawElement(line2, kOwnColour);
  };

  // Both lines count as unbounded, so the corner may lie beyond either line's ends.
  const Intersection x = IntersectLines(LineNormal(StartOf(l1).xy(), EndOf(l1).xy()),
                                        LineNormal(StartOf(l2).xy(), EndOf(l2).xy()),
                                        ctx.tol.intersection);
  if (!x) {
    ReportError(store, ctx, x.error);
    unhighlight();
    return Failed(x.error);
  }
  // Each distance is checked against its whole line, first line first; when both are too long only
  // the first message appears.
  const int tooLong = c1 >= Dist(StartOf(l1).xy(), EndOf(l1).xy())   ? msg::ChamferOneTooLong
                      : c2 >= Dist(StartOf(l2).xy(), EndOf(l2).xy()) ? msg::ChamferTwoTooLong
                                                                     : 0;
  if (tooLong != 0) {
    ShowGeometryMessage(store, tooLong);
    unhighlight();
    return FailedWithMessage(tooLong);
  }
  const WorkElem n1 = CutBack(l1, x.p, k1, c1);
  const WorkElem n2 = CutBack(l2, x.p, k2, c2);
  const Point2 m1 = MovedEnd(l1, n1), m2 = MovedEnd(l2, n2);
  // A corner far outside a line can cut it back onto its other end.
  if (ZeroLengthLine(n1) || ZeroLengthLine(n2) || SamePoint(m1, m2)) {
    ShowGeometryMessage(store, msg::ZeroLength);
    unhighlight();
    return FailedWithMessage(msg::ZeroLength);
  }

  // The Oops record is written only after every check passed, so a failed chamfer leaves the
  // previous record in place.
  store.listener().eraseElement(line1);
  store.listener().eraseElement(line2);
  TrimRecord rec;
  rec.active = true;
  rec.slot1 = line1;
  rec.x1 = CoordsOf(l1);
  rec.slot2 = line2;
  rec.x2 = CoordsOf(l2);
  store.trim = rec;
  for (auto [slot, e] : {std::pair{line1, n1}, std::pair{line2, n2}}) {
    store.el = e;
    store.SaveElem(slot);
    store.listener().drawElement(slot, kOwnColour);
  }
  EditResult r;
  // If the joining line cannot be appended, the cut lines stay and the result is still Done with
  // nothing created.
  const AppendResult joint = AddLine(store, ctx.append, m1.x, m1.y, m2.x, m2.y);
  if (joint) {
    store.trim.created = joint.slot;
    r.created.push_back(joint.slot);
  }
  return r;
}

}  // namespace zk
