#pragma once
// Drawing coordinates to pixels of one window and back.

#include <cstdint>
#include <string>

#include "view/canvas.h"
#include "view/display_settings.h"
#include "view/view_state.h"

namespace zk {

class MessageTable;

// The 16-bit range pixel values are clamped to outside printing and big-screen
// mode, and the slightly smaller range the primitives accept.
inline constexpr double kPixelLimit16 = 32767;
inline constexpr double kDrawLimit16 = 32757;

struct PixelD {
  double x = 0, y = 0;
};

// Pixel value to integer: rounded half to even; clamped to +-32767 unless
// `wide`, where it only has to fit 32 bits. Not-a-number goes to the limit.
int32_t PixelToInt(double v, bool wide);

struct ScreenMap {
  double scale = 1;
  double originX = 0, originY = 0;
  double rotation = 0, tilt = 0;
  int ySign = 1;
  bool wide = false;       // printing or big screen: 32-bit pixels
  bool mirrorX = false;    // window 3
  double aspect = 1;       // device pixels per logical pixel across
  double cosTilt = 1, sinTilt = 0, cosRot = 1, sinRot = 0;

  static ScreenMap For(const ViewState& state, int window, const DisplaySettings& settings);

  bool rotated() const { return rotation != 0 || tilt != 0; }
  // View coordinates: y times the Y direction sign, then the projection.
  void project(double x, double y, double z, double& vx, double& vy) const;
  PixelD toScreenD(double x, double y, double z) const;
  Pixel toScreen(double x, double y, double z) const;
  Pixel toPixel(PixelD p) const { return {PixelToInt(p.x, wide), PixelToInt(p.y, wide)}; }
  // Drawing coordinates of a pixel on the plane z = 0 (z is not recovered).
  DrawingPoint toDrawing(double px, double py) const;
  // View coordinates of a pixel (no inverse projection), as fit boxes use.
  void toView(double px, double py, double& vx, double& vy) const;
  // Largest pixel value a primitive accepts.
  double drawLimit() const { return wide ? 2.0e9 : kDrawLimit16; }
};

// The coordinate panel text: "  X" label trimmed, value, two blanks, "  Y"
// label trimmed, value; snapped to the grid when the spacing is positive.
std::string CoordinateText(DrawingPoint p, double grid, const MessageTable& texts);

}  // namespace zk
