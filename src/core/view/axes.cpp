/*
 * Draws the axes, the rotation-centre marker and the grid dots in black, not-XOR mode. Each
 * drawing function first selects the view's current window through useWindow and gives up when
 * that fails. The axes are drawn in one of two ways. In an unrotated view, or in any window but
 * the main one, they are screen segments running from the origin to the edges. In a rotated main
 * view they are drawing-space lines with a circle around the origin. The grid sets one pixel for
 * each multiple of the spacing that falls inside the window.
 */
#include "view/axes.h"

#include <algorithm>
#include <cmath>

#include "base/tolerances.h"
#include "base/support.h"
#include "view/redraw.h"

namespace zk {

namespace {
constexpr Rgb kBlack{0, 0, 0};
constexpr double kAxisReach = 2660;   // pixels an axis runs out to in a rotated view
constexpr long kMaxGridDots = 4000000;

// Only the axes can be dashed, and only when settings.axesDotted is set; the rotation-centre
// marker is always solid. The width is 1 because pen styles apply only to width-1 pens.
void Begin(Renderer& r, const DisplaySettings& settings, bool dotted) {
  r.setMode(DrawMode::NotXorPen);
  r.setStyle(dotted && settings.axesDotted ? PenStyle::DashDot : PenStyle::Solid);
  r.setWidth(1);
  r.setColour(kBlack);
}
// Restores the solid style, so the renderer's later drawing is not dashed.
void End(Renderer& r) { r.setStyle(PenStyle::Solid); }
}  // namespace

bool GridShown(double spacing, double scale) {
  // A spacing of 0 is never shown. For example, a spacing of 0.5 at scale 8 gives 4 pixels, so the
  // grid is hidden; at scale 10 it gives 5 pixels and is shown.
  return spacing != 0 && std::fabs(spacing) * scale >= kMinGridPixels;
}

bool DrawAxes(Renderer& r, const ViewState& view, const DisplaySettings& settings) {
  if (!r.useWindow(view.current)) return false;
  Canvas& c = *r.canvas();
  const double g2 = settings.gravity() / 2;
  Begin(r, settings, true);
  if (!view.rotated() || view.current != kMainWindow) {
    const double w = c.width(), h = c.height();
    const PixelD o = r.map().toScreenD(0, 0, 0);
    // A far-off origin is pulled to 10 pixels past the edge, so the arms that cross the window
    // still start from a reachable point.
    const double ox = std::clamp(o.x, -10.0, w + 10), oy = std::clamp(o.y, -10.0, h + 10);
    auto seg = [&](double x1, double y1, double x2, double y2) {
      const Pixel a = r.map().toPixel({x1, y1}), b = r.map().toPixel({x2, y2});
      c.line(a.x, a.y, b.x, b.y);
    };
    // Four arms from the origin to the edges, each stopping short of both.
    if (ox + g2 < w - g2) seg(ox + g2, oy, w - g2, oy);
    // Each arm is drawn only when it keeps some length after a gap of g2 at both ends. For
    // example, with ox = 3 and g2 = 5, the left arm is skipped.
    if (ox - g2 > g2) seg(ox - g2, oy, g2, oy);
    if (oy - g2 > g2) seg(ox, oy - g2, ox, g2);
    if (oy + g2 < h - g2) seg(ox, oy + g2, ox, h - g2);
  } else {
    const double s = r.map().scale;
    // Dividing by the scale turns pixel lengths into drawing lengths, so the gap stays g2 pixels
    // at any zoom. For example, g2 = 5 at scale 10 gives near = 0.5.
    const double near = g2 / s, far = kAxisReach / s;
    r.drawLine(near, 0, far, 0, 0, 0, kBlack);
    r.drawLine(-near, 0, -far, 0, 0, 0, kBlack);
    r.drawLine(0, near, 0, far, 0, 0, kBlack);
    r.drawLine(0, -near, 0, -far, 0, 0, kBlack);
    r.drawArc(0, 0, 0, 0, 360, near, kBlack);
  }
  End(r);
  return true;
}

bool DrawRotationCentre(Renderer& r, const ViewState& view, const DisplaySettings& settings) {
  if (!view.rotationCentre || !r.useWindow(view.current)) return false;
  const PixelD p = r.map().toScreenD(view.rotationCentre->x, view.rotationCentre->y, 0);
  Canvas& c = *r.canvas();
  // The marker is drawn only when the centre lies on the surface.
  if (p.x < 0 || p.y < 0 || p.x > c.width() || p.y > c.height()) return false;
  Begin(r, settings, false);
  const Pixel q = r.map().toPixel(p);
  c.circle(q.x, q.y, static_cast<int32_t>(std::lrint(settings.gravity() / 2)));
  End(r);
  return true;
}

long DrawGrid(Renderer& r, const ViewState& view) {
  const double g = std::fabs(view.grid);
  if (!r.useWindow(view.current)) return 0;
  const ScreenMap& m = r.map();
  if (!GridShown(g, m.scale)) return 0;
  // A plane tilted edge-on would crowd its dots into a line, so no grid is drawn.
  if (m.rotated() && IsEdgeOn(std::cos(m.tilt))) return 0;  // the plane is seen edge-on
  Canvas& c = *r.canvas();
  const double w = c.width(), h = c.height();
  // 16-bit surfaces: a grid that would need pixels beyond the range is left out.
  if (!m.wide && (w > kDrawLimit16 || h > kDrawLimit16)) return 0;
  // The drawing-space box the window covers.
  double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
  // Taking the minimum and maximum over all four mapped corners also covers a rotated window.
  for (const PixelD& corner : {PixelD{0, 0}, PixelD{w, 0}, PixelD{0, h}, PixelD{w, h}}) {
    const DrawingPoint d = m.toDrawing(corner.x, corner.y);
    x0 = std::min(x0, d.x), x1 = std::max(x1, d.x), y0 = std::min(y0, d.y), y1 = std::max(y1, d.y);
  }
  // Only multiples of g inside the box are kept. For example, x0 = -2.3, x1 = 7.9 and g = 1 give i
  // from -2 to 7.
  const double i0 = std::ceil(x0 / g), i1 = std::floor(x1 / g);
  const double j0 = std::ceil(y0 / g), j1 = std::floor(y1 / g);
  if (i1 < i0 || j1 < j0 || (i1 - i0 + 1) * (j1 - j0 + 1) > kMaxGridDots) return 0;
  r.setMode(DrawMode::NotXorPen);
  r.setColour(kBlack);
  long dots = 0;
  for (double i = i0; i <= i1; ++i) {
    for (double j = j0; j <= j1; ++j) {
      const PixelD p = m.toScreenD(i * g, j * g, 0);
      // Corners of the box that a rotated window does not cover are skipped and not counted.
      if (p.x < 0 || p.y < 0 || p.x >= w || p.y >= h) continue;
      const Pixel q = m.toPixel(p);
      c.point(q.x, q.y);
      ++dots;
    }
  }
  return dots;
}

void DrawAxesAndGrid(Renderer& r, const ViewState& view, const DisplaySettings& settings) {
  // The rotation centre and the grid are drawn whether or not the axes are visible.
  if (view.axesVisible) DrawAxes(r, view, settings);
  DrawRotationCentre(r, view, settings);
  DrawGrid(r, view);
}

}  // namespace zk
