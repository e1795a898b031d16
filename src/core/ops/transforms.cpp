/*
 * Moves, turns, scales and mirrors selected elements. MapPoints sends each defining point of an
 * element through a function, TransformElement and MirrorElement add what points alone cannot
 * carry (radii, widths, arc angles), and the selection routines load each slot into the working
 * element, change a copy and save it back, appending duplicates in copy mode. Repeated copies
 * build one PointTransform per pass from the typed values, and scaling along X or Y first turns
 * arcs into chords.
 */
#include "ops/transforms.h"

#include <algorithm>
#include <cmath>

#include "ops/append.h"
#include "ops/edit_support.h"
#include "base/support.h"
#include "base/host.h"
#include "base/message_table.h"
#include "base/msg_ids.h"
#include "store/element_store.h"

namespace zk {

namespace {

// Calls f on every defining point of an element and stores what it returns.
template <class F>
void MapPoints(WorkElem& e, F&& f) {
  auto& x = e.x;
  switch (e.type) {
    case et::Line:
    case et::Hatch: {
      const Point3 a = f(Point3{x[1], x[2], x[3]});
      const Point3 b = f(Point3{x[4], x[5], x[6]});
      x = {0, a.x, a.y, a.z, b.x, b.y, b.z};
      break;
    }
    case et::ThickLine: {  // one z for both ends; x[6] is the half-width
      const Point3 a = f(Point3{x[1], x[2], x[3]});
      const Point3 b = f(Point3{x[4], x[5], x[3]});
      x[1] = a.x, x[2] = a.y, x[3] = a.z, x[4] = b.x, x[5] = b.y;
      break;
    }
    case et::ThickArc: {  // x[3] is the half-width, not a z
      const Point3 c = f(Point3{x[1], x[2], 0});
      x[1] = c.x, x[2] = c.y;
      break;
    }
    case et::Dimension:
    case et::Dimension2: {  // moved and turned by their two defining points
      const Point3 a = f(Point3{x[1], x[2], 0});
      const Point3 b = f(Point3{x[3], x[4], 0});
      x[1] = a.x, x[2] = a.y, x[3] = b.x, x[4] = b.y;
      break;
    }
    default: {  // points, arc centres, text insertion points, markers
      const Point3 p = f(Point3{x[1], x[2], x[3]});
      x[1] = p.x, x[2] = p.y, x[3] = p.z;
      break;
    }
  }
}

bool IsSelectedMember(int type) { return type != et::Hatch; }  // hatch lines keep their hatch number

void SortSlots(std::vector<int32_t>& selection) { std::sort(selection.begin(), selection.end()); }

// Stores the working element back into its slot. An element the transform
// made invalid (a radius scaled to 0, a coordinate out of range) no longer counts.
void StoreBack(ElementStore& store, int32_t slot, int typeBefore) {
  store.SaveElem(slot);
  if (store.typeAt(slot) < 0) store.countElement(typeBefore, -1);
}

bool HasArcs(const ElementStore& store, const std::vector<int32_t>& selection) {
  return std::any_of(selection.begin(), selection.end(), [&](int32_t n) {
    return edit::LiveSlot(store, n) && store.typeAt(n) == et::Arc;
  });
}

}  // namespace

Point3 PointTransform::apply(Point3 p) const {
  // With a scale axis set, only that coordinate is scaled and shifted, and the rotation is
  // skipped.
  switch (axis) {
    case ScaleAxis::X: p.x = scale * p.x + dx; return p;
    case ScaleAxis::Y: p.y = scale * p.y + dy; return p;
    case ScaleAxis::Z: p.z = scale * p.z + dz; return p;
    case ScaleAxis::None: break;
  }
  if (angle != 0.0) {  // exact: no turn, no rounding noise
    const double r = QZRAD(p.x - centre.x, p.y - centre.y);
    const double phi = QZANG(p.x - centre.x, p.y - centre.y) + QZDEGTORAD(angle);
    p.x = centre.x + r * std::cos(phi);
    p.y = centre.y + r * std::sin(phi);
  }
  // Scaling is about the origin; Repetition folds the centre into dx and dy.
  p.x = scale * p.x + dx;
  p.y = scale * p.y + dy;
  p.z = scale * p.z + dz;
  return p;
}

PointTransform PointTransform::Repetition(const XformValues& v, Point2 centre, int i) {
  PointTransform t;
  t.centre = centre;
  t.axis = v.axis;
  t.angle = i * v.angle;
  // Scale grows linearly with the pass, not as a power: a typed 2 gives 2, 3, 4. The offsets keep
  // the centre fixed: scale 2 about (10,0) gives dx −10, and 2·10 − 10 = 10; pass 2 gives scale 3,
  // dx −20, still 10. z is scaled about 0.
  t.scale = 1.0 + i * (v.scale - 1.0);
  double dx = v.dx, dy = v.dy;
  if (v.scale != 1.0) {  // exact: a typed 1 does not scale
    if (v.axis != ScaleAxis::Y && v.axis != ScaleAxis::Z) dx += (1.0 - v.scale) * centre.x;
    if (v.axis != ScaleAxis::X && v.axis != ScaleAxis::Z) dy += (1.0 - v.scale) * centre.y;
  }
  t.dx = i * dx;
  t.dy = i * dy;
  t.dz = i * v.dz;
  return t;
}

void TransformElement(WorkElem& e, const PointTransform& t) {
  MapPoints(e, [&](Point3 p) { return t.apply(p); });
  // An axis scale changes no radius, width or angle; TransformSelection turns arcs into chords
  // before an X or Y scale.
  if (t.axis != ScaleAxis::None) return;
  auto& x = e.x;
  switch (e.type) {
    case et::ThickLine:
      // The half-width stays positive under a negative scale.
      x[6] *= std::fabs(t.scale);
      break;
    case et::Arc:
    case et::ThickArc: {
      double r = x[4] * t.scale;
      double start = x[5] + t.angle, end = x[6] + t.angle;
      // Repetition can make the scale negative for a typed scale below 1: 0.5 at pass 3 gives
      // −0.5, so radius 4 becomes 2 with both angles turned by 180.
      if (r < 0) {  // a negative scale turns the arc through the centre
        r = -r;
        start += 180;
        end += 180;
      }
      x[4] = r;
      if (e.type == et::ThickArc) x[3] *= std::fabs(t.scale);
      NormaliseArc(start, end);
      x[5] = start;
      x[6] = end;
      break;
    }
    default:
      break;
  }
}

void MirrorElement(WorkElem& e, Point2 centre, MirrorAxes axes) {
  const bool inX = axes != MirrorAxes::YOnly;
  const bool inY = axes != MirrorAxes::XOnly;
  MapPoints(e, [&](Point3 p) {
    if (inX) p.x = 2 * centre.x - p.x;
    if (inY) p.y = 2 * centre.y - p.y;
    return p;
  });
  if (e.type != et::Arc && e.type != et::ThickArc) return;
  double start = e.x[5], end = e.x[6];
  // Each reflection reverses the direction of travel; exchanging the ends
  // keeps the arc counter-clockwise.
  if (inX) {
    // Example: reflecting in x, an arc from 0 to 90 becomes one from 90 to 180.
    const double s = 180 - end, t = 180 - start;
    start = s, end = t;
  }
  if (inY) {
    const double s = 360 - end, t = 360 - start;
    start = s, end = t;
  }
  NormaliseArc(start, end);
  e.x[5] = start;
  e.x[6] = end;
}

std::vector<int32_t> ArcsToChords(ElementStore& store, std::vector<int32_t>& selection,
                                  double deviation) {
  // A zero, negative or NaN deviation falls back to the default.
  if (!(deviation > 0)) deviation = kDefaultChordalDeviation;
  std::vector<int32_t> chords;
  std::vector<int32_t> kept;
  for (int32_t slot : selection) {
    if (!edit::LiveSlot(store, slot) || store.typeAt(slot) != et::Arc) {
      kept.push_back(slot);
      continue;
    }
    store.LoadElem(slot);
    const WorkElem arc = store.el;
    const double r = arc.x[4];
    const double span = QZDEGTORAD(arc.x[6] - arc.x[5]);
    int count = 1;
    // A radius below the deviation gives one chord. Example: span π/2 and chord angle 0.5 give 1 +
    // round(3.14) = 4 chords.
    if (r >= deviation) {
      const double chordAngle = QZANG(r - deviation, 2.0 * QZFR(r * r - (r - deviation) * (r - deviation)));
      if (chordAngle > 0) count = 1 + static_cast<int>(std::lround(span / chordAngle));
    }
    std::vector<int32_t> made;
    for (int k = 0; k < count; ++k) {
      const Point2 a = edit::ArcPoint(arc, arc.x[5] + (arc.x[6] - arc.x[5]) * k / count);
      const Point2 b = edit::ArcPoint(arc, arc.x[5] + (arc.x[6] - arc.x[5]) * (k + 1) / count);
      WorkElem chord = arc;
      chord.type = et::Line;
      // Each chord copies the arc's other fields and puts both ends at the arc's x[3].
      chord.x = {0, a.x, a.y, arc.x[3], b.x, b.y, arc.x[3]};
      const int32_t n = AppendWorkElem(store, chord);
      if (n == 0) continue;  // a chord too short to keep, or no room
      store.listener().drawElement(n, cc::Group);
      made.push_back(n);
    }
    if (made.empty()) {  // nothing replaced it: the arc stays
      kept.push_back(slot);
      continue;
    }
    store.LoadElem(slot);
    store.listener().eraseElement(slot);
    // The arc stays in its slot under the deleted type, and the arc count is lowered.
    store.el.type = static_cast<int16_t>(et::deleted(et::Arc));
    store.SaveElem(slot);
    store.countElement(et::Arc, -1);
    kept.insert(kept.end(), made.begin(), made.end());
    chords.insert(chords.end(), made.begin(), made.end());
  }
  // Chords stand in the selection where their arc was, so the passes transform them instead.
  selection = kept;
  store.listener().refreshMenus();
  return chords;
}

TransformResult TransformSelection(ElementStore& store, std::vector<int32_t>& selection,
                                   const XformValues& values, bool copy,
                                   const TransformSettings& settings) {
  TransformResult res;
  Host& host = store.host();
  const MessageTable& texts = store.texts();
  // Zero or negative repetitions mean one pass.
  const int n = values.repetitions <= 0 ? 1 : values.repetitions;
  if (!copy && n > 1) {
    host.messageBox(texts(msg::MoveWithRepetitions), texts(msg::Error), mb::Ok);
    res.status = TransformStatus::MoveWithRepetitions;
    return res;
  }
  XformValues v = values;
  // A negative typed scale acts as positive, and zero as no scaling.
  v.scale = std::fabs(v.scale);
  if (v.scale == 0.0) v.scale = 1;  // exact: an empty or zero field means no scaling
  if ((v.axis == ScaleAxis::X || v.axis == ScaleAxis::Y) && HasArcs(store, selection)) {
    host.beep();
    // Cancel leaves the selection untouched; otherwise the selected arcs become chords.
    if (host.messageBox(texts(msg::ArcsToLines), texts(msg::ModifyGeometry), mb::OkCancel) ==
        mb::AnsCancel) {
      res.status = TransformStatus::Cancelled;
      return res;
    }
    ArcsToChords(store, selection, settings.chordalDeviation);
  }
  SortSlots(selection);

  for (int i = 1; i <= n; ++i) {
    // Events are pumped between passes only, never before the first; a true answer sets the
    // store's abort flag.
    if (i > 1 && host.pumpEvents()) store.abort = true;
    if (store.abort) {
      res.status = TransformStatus::Aborted;
      break;
    }
    const PointTransform t = PointTransform::Repetition(v, settings.centre, i);
    // The slot is a reference: in copy mode it is rewritten to the duplicate, which becomes the
    // next pass's source.
    for (int32_t& slot : selection) {
      if (!edit::LiveSlot(store, slot)) continue;
      store.LoadElem(slot);
      const WorkElem before = store.el;
      WorkElem after = before;
      TransformElement(after, t);
      // A line scaled onto one point cannot be stored; it stays as it was.
      if (edit::ZeroLengthLine(after)) continue;
      if (copy) {
        // The duplicate is the untransformed element and the original slot takes the transformed
        // one, so after three passes the original slot holds pass 1's result, the first two
        // duplicates passes 2 and 3, and the last duplicate the untouched element.
        const int32_t dup = AppendWorkElem(store, before);
        if (dup == 0) {  // the store is full
          store.abort = true;
          break;
        }
        store.listener().drawElement(dup, cc::Group);
        res.created.push_back(dup);
        // A copy's link is set to 0 here and a moved element's link negated below; hatch lines
        // keep their link, which is their hatch number.
        if (IsSelectedMember(after.type)) after.link = 0;
        store.el = after;
        StoreBack(store, slot, before.type);
        store.listener().drawElement(slot, kOwnColour);
        slot = dup;
      } else {
        store.listener().eraseElement(slot);
        if (IsSelectedMember(after.type)) after.link = static_cast<int16_t>(-std::abs(after.link));
        store.el = after;
        StoreBack(store, slot, before.type);
        store.listener().drawElement(slot, cc::Group);
      }
    }
    // A pass broken off by a full store still counts in passes.
    if (store.abort) {
      res.status = TransformStatus::Aborted;
      ++res.passes;
      break;
    }
    ++res.passes;
  }
  // The abort flag is cleared so the next command starts without it.
  store.abort = false;
  store.listener().refreshMenus();
  return res;
}

TransformResult MirrorSelection(ElementStore& store, std::vector<int32_t>& selection,
                                MirrorAxes axes, bool copy, Point2 centre) {
  TransformResult res;
  SortSlots(selection);
  for (int32_t& slot : selection) {
    if (!edit::LiveSlot(store, slot)) continue;
    store.LoadElem(slot);
    WorkElem original = store.el;
    WorkElem mirrored = original;
    MirrorElement(mirrored, centre, axes);
    if (IsSelectedMember(mirrored.type)) mirrored.link = static_cast<int16_t>(-std::abs(mirrored.link));
    if (copy) {
      // Copy mode keeps the original in place with its link cleared, redrawn in its own colour,
      // and the selection moves on to the mirrored copies.
      store.listener().drawElement(slot, kOwnColour);
      if (IsSelectedMember(original.type)) original.link = 0;
      store.el = original;
      store.SaveElem(slot);
      const int32_t dup = AppendWorkElem(store, mirrored);
      // A full store ends the loop; elements after it stay unmirrored.
      if (dup == 0) break;  // the store is full
      store.listener().drawElement(dup, cc::Highlight);
      res.created.push_back(dup);
      slot = dup;
    } else {
      store.listener().eraseElement(slot);
      store.el = mirrored;
      StoreBack(store, slot, original.type);
      store.listener().drawElement(slot, cc::Highlight);
    }
  }
  res.passes = 1;
  store.listener().refreshMenus();
  return res;
}

TransformResult MoveByPoint(ElementStore& store, std::vector<int32_t>& selection, Point2 from,
                            Point2 to, bool copy) {
  XformValues v;
  v.dx = to.x - from.x;
  v.dy = to.y - from.y;
  // A pure shift by to − from, through the general routine.
  return TransformSelection(store, selection, v, copy, {});
}

int SetAsDatum(ElementStore& store, Point2 p) {
  PointTransform t;
  // Shifting everything by −p puts p at the origin.
  t.dx = -p.x;
  t.dy = -p.y;
  int moved = 0;
  for (int32_t slot = kScratchSlots + 1; slot <= store.count; ++slot) {
    if (store.typeAt(slot) < 0) continue;
    store.LoadElem(slot);
    const int type = store.el.type;
    TransformElement(store.el, t);
    StoreBack(store, slot, type);
    // Counts every live element, including any the store rejected after the shift.
    ++moved;
  }
  store.listener().refreshMenus();
  return moved;
}

}  // namespace zk
