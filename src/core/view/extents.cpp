#include "view/extents.h"

#include <algorithm>
#include <cmath>

#include "base/support.h"
#include "store/element_store.h"
#include "view/redraw.h"

namespace zk {

PixelSize EstimateTextSize(const std::string& text, double pixelHeight) {
  size_t chars = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++chars;  // count UTF-8 characters, not bytes
  return {0.6 * pixelHeight * static_cast<double>(chars), pixelHeight};
}

namespace {
struct Folder {
  const ScreenMap& map;
  Extents& box;
  // Returns true when this point set a new x max.
  bool add(double x, double y, double z) {
    double vx, vy;
    map.project(x, y, z, vx, vy);
    vy *= map.ySign;  // the box is kept without the Y direction sign
    bool newMax = false;
    if (vx > box.xMax) {
      box.xMax = vx;
      newMax = true;
    }
    box.xMin = std::min(box.xMin, vx);
    box.yMax = std::max(box.yMax, vy);
    box.yMin = std::min(box.yMin, vy);
    return newMax;
  }
  // An arc's box: its two ends and the points of its sweep where the
  // projected x or y turns. The projection is affine in the arc's plane, so
  // each view coordinate runs as k + a cos(theta) + b sin(theta) and turns at
  // atan2(b, a) and half a turn on; in the XY view those are the axis
  // crossings, in a rotated view they are not.
  void arc(double cx, double cy, double cz, double r, double a0, double a1) {
    auto pt = [&](double deg) {
      const double a = QZDEGTORAD(deg);
      add(cx + r * std::cos(a), cy + r * std::sin(a), cz);
    };
    pt(a0);
    pt(a1);
    // A negative radius runs clockwise from a0 to a1, its points taken at
    // r (cos, sin) of the angle: the angles it passes are those from a1 up to a0.
    double lo = a0, hi = a1;
    if (r < 0) std::swap(lo, hi);
    if (!(hi > lo)) hi += 360 * std::ceil((lo - hi) / 360 + 1e-12);
    if (!(hi > lo)) hi = lo + 360;
    hi = std::min(hi, lo + 720);
    double kx, ky, x0, y0, x90, y90;
    map.project(cx, cy, cz, kx, ky);
    map.project(cx + r, cy, cz, x0, y0);
    map.project(cx, cy + r, cz, x90, y90);
    for (const double turn : {QZRADTODEG(std::atan2(x90 - kx, x0 - kx)), QZRADTODEG(std::atan2(y90 - ky, y0 - ky))}) {
      for (const double t : {turn, turn + 180}) {
        // The first angle of this turning point's family above lo.
        double k = t + 360 * std::ceil((lo - t) / 360);
        if (!(k > lo)) k += 360;
        for (; k < hi; k += 360) pt(k);
      }
    }
  }
};
}  // namespace

Extents ComputeExtents(const ElementStore& store, const ViewState& view, const DisplaySettings& settings,
                       const TextMeasure& measure, bool readingPreview) {
  Extents box;
  // Projection only: scale and origin play no part.
  ScreenMap map = ScreenMap::For(view, kMainWindow, settings);
  const double mainScale = view.windows[kMainWindow].now.scale;
  Folder f{map, box};
  const int32_t last = store.lastSlotToWrite();
  WorkElem e;
  for (int32_t n = readingPreview ? 2 : 1; n <= last; ++n) {
    const int type = store.typeAt(n);
    if (type < 0) continue;
    const int layer = store.layerAt(n);
    if (layer < kInternalLayer && !store.layerVisible[static_cast<size_t>(layer)]) continue;
    ReadSlot(store, n, e);
    const auto& x = e.x;
    switch (type) {
      case et::Point:
      case et::ChainStart:
      case et::SplineMarker:
        if (f.add(x[1], x[2], x[3])) box.dependsOnScale = false;
        break;
      case et::Line:
      case et::Hatch: {
        const bool a = f.add(x[1], x[2], x[3]);
        const bool b = f.add(x[4], x[5], x[6]);
        if (type == et::Line && (a || b)) box.dependsOnScale = false;
        break;
      }
      case et::Arc: f.arc(x[1], x[2], x[3], x[4], x[5], x[6]); break;
      case et::ThickLine:
        f.add(x[1], x[2], x[3]);
        f.add(x[4], x[5], x[3]);
        break;
      case et::ThickArc: f.arc(x[1], x[2], 0, x[4] + std::copysign(std::fabs(x[3]), x[4]), x[5], x[6]); break;
      case et::Dimension:
      case et::Dimension2:
        for (const Point2& p : DimensionPoints(x)) f.add(p.x, p.y, 0);
        break;
      case et::Text: {
        f.add(x[1], x[2], x[3]);
        const double s = mainScale > 0 ? mainScale : 1;
        const PixelSize size = (measure ? measure : EstimateTextSize)(e.text, std::fabs(x[6]) * s);
        f.add(x[1] + size.width / s, x[2] + size.height / s, x[3]);
        box.dependsOnScale = true;
        break;
      }
      default: break;
    }
  }
  return box;
}

}  // namespace zk
