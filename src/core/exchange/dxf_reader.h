#pragma once
// The DXF reader: ASCII DXF text in memory to elements and an import report.
// It never touches the store; AddImportedElements (import_store.h) does.

#include <array>
#include <functional>
#include <string_view>

#include "base/default_colours.h"
#include "exchange/import_result.h"

namespace zk {

// What the reader needs from the settings; the caller fills it.
struct DxfOptions {
  // Polyline bulges and closing segments, polyline flags, blocks and inserts,
  // layer list renaming. Every DXF written today needs it.
  bool polylines = true;
  bool text = false;              // TEXT and MTEXT become text elements
  bool flat = false;              // every Z becomes 0
  bool dimensionScaling = false;  // text height = group 40 / dimModifier
  double dimModifier = 0.75;
  double defaultTextHeight = 10;  // replaced by $DIMTXT x 1.5 when the header has it

  enum class Splines {
    Curve,          // the true curve, as arcs and lines
    ControlPoints,  // each control point a point; the spline counted unsupported
    Markers,        // spline control elements (type 10)
    Ignore,         // skipped
  };
  Splines splines = Splines::Curve;

  double chordalDeviation = 0.01;  // largest distance of fitted arcs from the curve
  double maximumRad = 100000;      // largest bulge arc radius
  int currentLayer = 0;            // kept when all ten layer slots are named
  std::array<int, 10> layerColours = kDefaultLayerColours;
  // Elements without their own colour take the DXF layer table's colour
  // (modulo 16) instead of the drawing's layer colour.
  bool dxfLayerColours = false;
  bool scaleToMillimetres = false;  // by $INSUNITS (inches, feet, cm, m ...)

  // Inserts inside block definitions: asked once per import when set,
  // else allowNestedBlocks decides.
  bool allowNestedBlocks = true;
  std::function<bool()> askNestedBlocks;

  // The store's room; the reader stops adding beyond it.
  size_t maxElements = 65492;
  // Entities visited, counting every copy made by inserts: a few nested
  // arrays of empty blocks would otherwise keep the reader busy for ever.
  long maxEntityVisits = 4000000;

  // Asked every few dozen lines with the bytes read of the whole text, and
  // every few thousand entities while blocks are expanded.
  ReadProgress progress;
};

ImportResult ReadDxf(std::string_view text, const DxfOptions& options);

// Each element handed to `take` as soon as it is made, in the order
// ReadDxf lists them; the result's element list stays empty. For a caller
// that puts them somewhere else, so they are not held twice.
using ElementTaker = std::function<void(ImportedElement&&)>;
ImportResult ReadDxf(std::string_view text, const DxfOptions& options, const ElementTaker& take);

}  // namespace zk
