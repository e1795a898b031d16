#pragma once
// What a geometry file carries besides its elements: the view at the time of
// saving, the layer table, the annotation font and the wire-guide levels. The
// reader fills it and the writer reads it; the main window applies it.

#include <array>
#include <string>

#include "base/default_colours.h"

namespace zk {

struct ViewHeader {
  double xMin = 0, xMax = 0, yMin = 0, yMax = 0;  // extents in view coordinates
  double originX = 0, originY = 0;                // pixels of the drawing origin
  float scale = 2;                                // pixels per drawing unit
  double rotation = 0, tilt = 0;                  // radians
};

struct LayerTable {
  std::array<std::string, 10> names{{"Layer 0", "Layer 1", "Layer 2", "Layer 3", "Layer 4",
                                     "Layer 5", "Layer 6", "Layer 7", "Layer 8", "Layer 9"}};
  std::array<int, 10> colours = kDefaultLayerColours;
};

struct FontState {
  std::string face = "Arial";
  double height = 10;  // annotation height
  int places = 3;      // decimal places of dimensions
};

// The header layouts the reader knows; the older ones drop the z of text.
enum class FileLayout { Current, Intermediate, Oldest };

struct DrawingState {
  ViewHeader view;
  LayerTable layers;
  FontState font;
  int currentLayer = 0;
  int currentColour = 0;
  bool axesVisible = true;
  std::string levelXY = "0";  // the XY and UV level boxes, as typed
  std::string levelUV = "0";
  bool uvLevel = false;       // the UV option is chosen: new elements take the UV level
  // The layout of the last file read. Every file read starts it afresh; reads
  // of text in memory (the machining fonts) keep to it.
  FileLayout layout = FileLayout::Current;
};

}  // namespace zk
