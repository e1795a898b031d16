#pragma once
// The drawing surface the core draws on. The Qt program wraps a widget's
// pixmap, the command-line tool and the tests use the raster or recording
// canvas. Coordinates are device pixels, y growing downwards; the core has
// already clamped them to what the surface accepts.

#include <cstdint>
#include <string>
#include <vector>

namespace zk {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The classic colour value: red + 256 green + 65536 blue, as settings store it.
inline int32_t ColourValue(Rgb c) { return c.r + 256 * c.g + 65536 * c.b; }
inline Rgb RgbOfValue(int32_t v) {
  return Rgb{static_cast<uint8_t>(v & 255), static_cast<uint8_t>((v >> 8) & 255),
             static_cast<uint8_t>((v >> 16) & 255)};
}

enum class PenStyle { Solid, Dot, Dash, DashDot };
// CopyPen paints the pen colour; NotXorPen paints ~(pen ^ pixel), so drawing
// the same thing twice restores the picture (rubber bands, axes, highlights).
enum class DrawMode { CopyPen, NotXorPen };

struct Pixel {
  int32_t x = 0, y = 0;
  friend bool operator==(const Pixel&, const Pixel&) = default;
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  virtual int width() const = 0;
  virtual int height() const = 0;

  // Fills the whole surface and makes the colour its background.
  virtual void clear(Rgb background) = 0;

  virtual void setColour(Rgb c) = 0;
  virtual void setWidth(int pixels) = 0;  // below 1 counts as 1
  virtual void setStyle(PenStyle s) = 0;  // styles apply to width-1 pens only
  virtual void setMode(DrawMode m) = 0;

  // A line from (x1, y1) towards (x2, y2); the end pixel itself is not set,
  // so joined lines in not-XOR mode do not cancel at their joints.
  virtual void line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) = 0;
  // One pixel in the pen colour (and mode).
  virtual void point(int32_t x, int32_t y) = 0;
  // Joined lines through the points; the last point is not set.
  virtual void polyline(const std::vector<Pixel>& pts) {
    for (size_t i = 1; i < pts.size(); ++i) line(pts[i - 1].x, pts[i - 1].y, pts[i].x, pts[i].y);
  }
  // Circle outline of radius r around (cx, cy), in the pen colour.
  virtual void circle(int32_t cx, int32_t cy, int32_t r) = 0;
  // Solid rectangle in the pen colour, w by h pixels from (x, y).
  virtual void fillRect(int32_t x, int32_t y, int32_t w, int32_t h) = 0;
  // Text with its baseline start at (x, y); height in pixels, angle in
  // degrees counter-clockwise. Surfaces without fonts may ignore it.
  virtual void text(const std::string& /*s*/, int32_t /*x*/, int32_t /*y*/, double /*height*/,
                    double /*angle*/) {}
  // Drawing is complete for now: a windowed surface may repaint.
  virtual void flush() {}
};

}  // namespace zk
