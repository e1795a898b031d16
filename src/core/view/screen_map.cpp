/*
 * Maps drawing coordinates to one window's pixels and back, and formats the coordinate panel text.
 * For copies the window's current scale and origin and the shared rotation, tilt and Y sign into a
 * ScreenMap and works out their sines and cosines once. Forward, project turns a drawing point
 * into view coordinates, and toScreenD and toScreen turn those into pixels. Backward, toView gives
 * view coordinates and toDrawing undoes the projection on the z = 0 plane only. PixelToInt clamps
 * every pixel to the 16-bit range, or to 32 bits when wide.
 */
#include "view/screen_map.h"

#include <cmath>
#include <string>

#include "base/tolerances.h"
#include "base/number_format.h"
#include "base/number_text.h"
#include "base/support.h"
#include "base/message_table.h"

namespace zk {

// Not-a-number goes to the positive limit, and other values are clamped before lrint, which rounds
// half to even under the default rounding mode: 2.5 gives 2, and -40000 gives -32767 when not
// wide.
int32_t PixelToInt(double v, bool wide) {
  const double limit = wide ? 2147483000.0 : kPixelLimit16;
  if (std::isnan(v)) return static_cast<int32_t>(limit);
  if (v > limit) v = limit;
  if (v < -limit) v = -limit;
  return static_cast<int32_t>(std::lrint(v));
}

ScreenMap ScreenMap::For(const ViewState& state, int window, const DisplaySettings& settings) {
  ScreenMap m;
  const WindowView& w = state.windows[static_cast<size_t>(window)];
  m.scale = w.now.scale;
  m.originX = w.now.originX;
  m.originY = w.now.originY;
  m.rotation = state.rotation;
  m.tilt = state.tilt;
  m.ySign = state.ySign < 0 ? -1 : 1;
  m.wide = state.printing || settings.bigScreen;
  m.mirrorX = window == kMirrorWindow;
  m.aspect = settings.aspect > 0 ? settings.aspect : 1;
  m.cosRot = std::cos(m.rotation);
  m.sinRot = std::sin(m.rotation);
  m.cosTilt = std::cos(m.tilt);
  m.sinTilt = std::sin(m.tilt);
  return m;
}

void ScreenMap::project(double x, double y, double z, double& vx, double& vy) const {
  y *= ySign;
  // rotated is false only when both angles are exactly zero, and then z is dropped.
  if (rotated()) {
    // Same arithmetic as QZDOROTATE with the trigonometry done once per view.
    const double xr = x * cosRot - y * sinRot;
    const double yr = x * sinRot + y * cosRot;
    vx = xr;
    vy = yr * cosTilt + z * sinTilt;
  } else {
    vx = x;
    vy = y;
  }
}

PixelD ScreenMap::toScreenD(double x, double y, double z) const {
  double vx, vy;
  project(x, y, z, vx, vy);
  // Aspect scales the whole column, origin included, which is why toView divides by it first. Rows
  // grow downward from originY. With scale 2, originX 100 and aspect 1, x = 5 lands on column 110.
  return {(originX + vx * scale) * aspect, originY - vy * scale};
}

Pixel ScreenMap::toScreen(double x, double y, double z) const { return toPixel(toScreenD(x, y, z)); }

void ScreenMap::toView(double px, double py, double& vx, double& vy) const {
  vx = (px / aspect - originX) / scale;
  vy = (originY - py) / scale;
}

DrawingPoint ScreenMap::toDrawing(double px, double py) const {
  double xr, yr;
  toView(px, py, xr, yr);
  DrawingPoint d;
  if (!rotated()) {
    d = {xr, yr * ySign};
  } else {
    // Undo the tilt on the plane z = 0 (an edge-on plane has no inverse), then
    // the rotation, then the Y direction.
    if (!IsEdgeOn(std::cos(tilt))) yr = yr / std::cos(tilt);
    // Taking the polar form and subtracting the rotation undoes the turn project applied.
    const double rho = QZRAD(xr, yr);
    const double alpha = QZANG(xr, yr);
    d.x = rho * std::cos(alpha - rotation);
    d.y = rho * std::sin(alpha - rotation) * ySign;
  }
  // Only the reverse mapping negates x; toScreenD never mirrors.
  if (mirrorX) d.x = -d.x;
  return d;
}

std::string CoordinateText(DrawingPoint p, double grid, const MessageTable& texts) {
  if (grid > 0) {
    // Snaps to the nearest grid multiple: with grid 0.5, x = 1.3 gives floor(1.55 / 0.5) = 3,
    // which is 1.5.
    p.x = grid * std::floor((p.x + grid / 2) / grid);
    p.y = grid * std::floor((p.y + grid / 2) / grid);
  }
  auto trim = [](std::string s) {
    const auto a = s.find_first_not_of(' ');
    if (a == std::string::npos) return std::string();
    const auto b = s.find_last_not_of(' ');
    return s.substr(a, b - a + 1);
  };
  return trim(texts(13)) + " " + FormatCoordinate(p.x) + "  " + trim(texts(14)) + " " + FormatCoordinate(p.y);
}

}  // namespace zk
