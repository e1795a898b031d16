#pragma once
// Per-window views and the view state every window shares. Plain data: the
// operations live in screen_map.h, extents.h and zoom.h.

#include <array>
#include <optional>

#include "view/canvas.h"

namespace zk {

inline constexpr int kWindowCount = 5;
inline constexpr int kMainWindow = 0;
inline constexpr int kAuxWindow = 1;
inline constexpr int kMirrorWindow = 3;     // mirrors x on input
inline constexpr int kThumbnailWindow = 4;

inline constexpr double kNoPan = -9999999;
inline constexpr float kMaxScale = 95400.0f;
inline constexpr float kMinScale = 0.0001f;

struct ViewTransform {
  float scale = 1;        // pixels per drawing unit
  double originX = 0;     // pixel column of the drawing origin
  double originY = 0;     // pixel row of the drawing origin
};

struct WindowView {
  ViewTransform now;
  ViewTransform last;     // for Zoom Last
  float aperture = 8;     // pick radius in drawing units
};

// A box in view coordinates (after rotation; y not yet flipped).
struct Extents {
  double xMin = 9999999, xMax = -9999999, yMin = 9999999, yMax = -9999999;
  bool dependsOnScale = false;  // texts were measured in pixels
  bool empty() const { return xMax < xMin || yMax < yMin; }
};

// The area the last fit or zoom framed; top and bottom already carry the
// Y direction sign.
struct ShownWindow {
  double xMax = 0, xMin = 0, top = 0, bottom = 0;
};

struct DrawingPoint {
  double x = 0, y = 0;
};

struct ViewState {
  std::array<WindowView, kWindowCount> windows{};
  // Surfaces bound by the program; a null entry falls back to Host::canvas.
  std::array<Canvas*, kWindowCount> canvases{};
  int current = kMainWindow;

  double rotation = 0;    // radians
  double tilt = 0;        // radians
  int ySign = 1;          // -1 when Y is inverted
  bool axesVisible = true;
  double grid = 0;
  std::optional<DrawingPoint> rotationCentre;

  Extents extents;
  ShownWindow shown;
  double pendingPanX = kNoPan;
  double pendingPanY = kNoPan;
  int toolStripHeight = 0;       // pixels of the main window the tool strip covers
  double backplotPanelHeight = 0;

  bool autoFit = true;           // menu tick in force
  bool autoFitChosen = true;     // what the user ticked; Zoom Fit brings it back
  bool autoFitEnabled = true;    // menu entry enabled
  bool viewXYTicked = true;
  bool viewISOTicked = false;
  bool dimensionCommandsShown = true;

  bool printing = false;
  bool previewing = false;       // a file preview is being read
  bool toolpathDisplayed = false;

  bool rotated() const { return rotation != 0 || tilt != 0; }
  WindowView& view() { return windows[static_cast<size_t>(current)]; }
  const WindowView& view() const { return windows[static_cast<size_t>(current)]; }
};

}  // namespace zk
