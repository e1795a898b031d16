#pragma once
// The box, in view coordinates, of everything visible in the store.

#include <functional>
#include <string>

#include "view/display_settings.h"
#include "view/screen_map.h"
#include "view/view_state.h"

namespace zk {

class ElementStore;

struct PixelSize {
  double width = 0, height = 0;
};
// Pixel size of a text in the annotation font at a given pixel height.
using TextMeasure = std::function<PixelSize(const std::string& text, double pixelHeight)>;
// A stand-in for a font: characters six tenths as wide as they are high.
PixelSize EstimateTextSize(const std::string& text, double pixelHeight);

// Projects every live element on a visible layer (slots 1 to the last slot,
// from 2 while a preview is read) and folds it into the box. Texts add their
// measured size divided by the main window's scale, which marks the box as
// depending on the scale. The box's y values carry no Y direction sign.
Extents ComputeExtents(const ElementStore& store, const ViewState& view, const DisplaySettings& settings,
                       const TextMeasure& measure, bool readingPreview = false);

}  // namespace zk
