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
  void arc(double cx, double cy, double cz, double r, double a0, double a1) {
    auto pt = [&](double deg) {
      const double a = QZDEGTORAD(deg);
      add(cx + r * std::cos(a), cy + r * std::sin(a), cz);
    };
    pt(a0);
    pt(a1);
    if (!(a1 > a0)) a1 = a0 + 360;
    // Every axis crossing inside the sweep.
    for (double k = std::ceil(a0 / 90) * 90; k < a1 && k < a0 + 720; k += 90)
      if (k > a0) pt(k);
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
      case et::ThickArc: f.arc(x[1], x[2], 0, x[4] + std::fabs(x[3]), x[5], x[6]); break;
      case et::Dimension:
      case et::Dimension2:
        // The two defining points.
        f.add(x[1], x[2], 0);
        f.add(x[4], x[5], 0);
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
