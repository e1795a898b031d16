#pragma once
// The DXF writer: the drawing as ASCII DXF (R12 entities), read back by our
// own reader and by other CAD programs. The text is built in memory from a
// plain list of elements; WriteDxfFile adds the store, the questions and the
// file.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "geom/dimension_shape.h"
#include "store/element.h"

namespace zk {

class ElementStore;

// One element to write: the store's working element, and for a text its
// rotation (degrees clockwise, as the reader hands it over).
struct DxfElement {
  WorkElem el;
  double textRotation = 0;
};

struct DxfWriteOptions {
  bool suppressHeader = false;   // only the ENTITIES section (SuppressHeader)
  bool autoBreakCircle = false;  // a full circle as two half arcs (DXFAutoBreakCircle)
  double dimModifier = 0.75;     // text heights are multiplied by it (DXFDimModifier)
  double unitFactor = 1;         // millimetres per drawing unit: 25.4 in an inch drawing
  std::string fontName = "Arial";
  // Elements on a switched-off layer are left out (and counted).
  std::array<bool, kLayerCount> layerVisible{{true, true, true, true, true, true, true, true, true, true, true}};
  // Dimensions are written as the lines, arcs and texts that draw them; the
  // drawing of a dimension is its renderer's, so without one they are left
  // out (and counted). Nothing is written for them while the view's scale is
  // above kDimensionScaleLimit, as nothing is drawn then.
  std::function<std::vector<DxfElement>(const WorkElem& dimension)> explodeDimension;
  // Without an explodeDimension of the caller's, dimensions are drawn by
  // their shape (geom/dimension_shape.h) in this style at viewScale.
  std::optional<DimensionStyle> dimensionStyle;
  double viewScale = 1;
};

inline constexpr double kDimensionScaleLimit = 2400;

struct DxfWriteCount {
  int elements = 0;         // elements written (a dimension counts once)
  int entities = 0;         // DXF entities written
  int hiddenLayer = 0;      // left out: their layer is switched off
  int dimensions = 0;       // dimensions left out: nothing draws them
  int notWritable = 0;      // left out: a coordinate that is not a number, or a type DXF has no entity for
};

// The whole file: header (unless suppressed), one entity per element, EOF.
std::string DxfText(const std::vector<DxfElement>& elements, const DxfWriteOptions& o,
                    DxfWriteCount* count = nullptr);

// A dimension as the lines, arcs and text that draw it at the view's
// scale, in the dimension's layer and colour.
std::vector<DxfElement> ExplodedDimension(const WorkElem& dimension, double viewScale, const DimensionStyle& style);

// The live elements of slots 11 to the last the store writes, in slot order.
std::vector<DxfElement> DxfElementsOfStore(ElementStore& store);

struct DxfWriteResult {
  bool written = false;
  bool declined = false;  // the user kept the existing file
  DxfWriteCount count;
};

// The export: asks before replacing an existing file and before writing over
// a read-only one, writes the file whole or not at all, shows progress and
// "Save of [path] completed" on the status line, and tells once when
// elements on switched-off layers were left out. Failures are shown through
// the store's host.
DxfWriteResult WriteDxfFile(ElementStore& store, const std::string& path, const DxfWriteOptions& o);

}  // namespace zk
