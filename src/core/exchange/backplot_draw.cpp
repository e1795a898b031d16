#include "exchange/backplot_draw.h"

#include "view/redraw.h"

namespace zk {

namespace {
constexpr int kContourStartMarkPixels = 6;

WorkElem StraightElement(const Point3& a, const Point3& b, double wireDiameter, bool wide) {
  WorkElem e;
  e.layer = kInternalLayer;
  e.type = static_cast<int16_t>(wide ? et::ThickLine : et::Line);
  e.x[1] = a.x;
  e.x[2] = a.y;
  e.x[3] = a.z;
  e.x[4] = b.x;
  e.x[5] = b.y;
  e.x[6] = wide ? wireDiameter / 2 : b.z;
  return e;
}
}  // namespace

WorkElem BackplotMoveElement(const BackplotMove& m) {
  const bool wide = m.wireDiameter > 0;
  switch (m.kind) {
    case BackplotMoveKind::Rapid: return StraightElement(m.from, m.to, 0, false);
    case BackplotMoveKind::Line: return StraightElement(m.from, m.to, m.wireDiameter, wide);
    case BackplotMoveKind::WireLine:
      // A taper move: drawn flat, from the lower guide to the upper one.
      return StraightElement({m.to.x, m.to.y, 0}, {m.upper.x, m.upper.y, 0}, 0, false);
    case BackplotMoveKind::Arc: {
      WorkElem e;
      e.layer = kInternalLayer;
      e.x[1] = m.centre.x;
      e.x[2] = m.centre.y;
      // The renderer takes a negative radius as the arc through the opposite
      // points, so a clockwise move is drawn as the counter-clockwise arc back.
      const bool clockwise = m.radius < 0;
      e.x[4] = clockwise ? -m.radius : m.radius;
      e.x[5] = clockwise ? m.endAngle : m.startAngle;
      e.x[6] = clockwise ? m.startAngle : m.endAngle;
      if (wide) {
        e.type = et::ThickArc;
        e.x[3] = m.wireDiameter / 2;
      } else {
        e.type = et::Arc;
        e.x[3] = m.to.z;
      }
      return e;
    }
    case BackplotMoveKind::Drill: {
      WorkElem e;
      e.layer = kInternalLayer;
      e.type = et::Arc;
      e.x[1] = m.to.x;
      e.x[2] = m.to.y;
      e.x[3] = m.to.z;
      e.x[4] = m.wireDiameter / 2;
      e.x[5] = 0;
      e.x[6] = 360;
      return e;
    }
  }
  return {};
}

void DrawBackplotMove(Renderer& renderer, const BackplotMove& m) {
  if (!m.visible) return;
  const WorkElem e = BackplotMoveElement(m);
  switch (m.kind) {
    case BackplotMoveKind::Rapid: renderer.drawToolpathMove(e, cc::Rapid, PenStyle::Dot); break;
    case BackplotMoveKind::WireLine:
      // The lower guide's own travel, then the wire up to the upper guide.
      renderer.drawToolpathMove(StraightElement(m.from, m.to, m.wireDiameter, m.wireDiameter > 0), cc::Feed);
      renderer.drawToolpathMove(e, cc::Taper);
      break;
    case BackplotMoveKind::Drill:
      if (m.wireDiameter > 0) renderer.drawToolpathMove(e, cc::Feed);
      renderer.drawToolpathPoint(m.to.x, m.to.y, m.to.z);
      break;
    case BackplotMoveKind::Line:
    case BackplotMoveKind::Arc: renderer.drawToolpathMove(e, m.colour); break;
  }
  // Where the wire meets the contour after its lead-in: a ring wide enough
  // to stand out round the path drawn over it.
  if (m.contourStart) renderer.drawToolpathPoint(m.from.x, m.from.y, m.from.z, kContourStartMarkPixels);
}

}  // namespace zk
