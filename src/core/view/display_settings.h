#pragma once
// The settings the view and the renderer read. Start-up fills this from the
// settings file; the defaults are those of a missing file.

namespace zk {

struct DisplaySettings {
  // View.
  double scale = 2;                    // ToolPathWire/Scale: pixels per unit of the empty view
  double gravityField = 8;             // pick aperture in pixels (0 means 8)
  double printerScaleModifier = 205;   // drawing units across the window for Zoom Size
  double aspect = 1;                   // pixel aspect correction
  bool axesDotted = true;
  bool zoomDotted = false;
  bool bigScreen = false;              // 32-bit pixel coordinates, no 16-bit clamping
  bool autoFit = true;                 // AutoFit ticked at start
  double grid = 0;                     // snap grid spacing, 0 none
  // Renderer.
  double arcDrawStep = 0.25;           // arc segmentation deviation in pixels
  bool lineStyle = false;              // honour the value field's line style
  bool showOutline = false;            // thick lines and arcs as outlines
  bool openTool = false;               // thick lines drawn thin
  int maximumChains = 99;              // groups are links -1 .. -maximumChains

  double gravity() const { return gravityField == 0 ? 8 : gravityField; }
};

}  // namespace zk
