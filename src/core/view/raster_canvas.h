#pragma once
// A canvas on an RGB pixel buffer: what the command-line tool renders into,
// what the thumbnail bitmaps are written from, and what the desktop window
// draws its image with.

#include <cstdint>
#include <span>
#include <vector>

#include "view/canvas.h"

namespace zk {

// Pixels are 32-bit words 0xAARRGGBB. A canvas either owns its pixels
// (alpha 0, rows packed) or draws into memory a window owns, such as an
// opaque 32-bit image: there every pixel it writes carries the given alpha so
// the image stays opaque.
class RasterCanvas : public Canvas {
 public:
  RasterCanvas(int width, int height, Rgb background = {});
  // Draws into `pixels`, `stride` words per row, which the caller keeps alive
  // until the canvas is attached elsewhere or destroyed. Nothing is cleared.
  RasterCanvas(uint32_t* pixels, int width, int height, int stride, uint8_t alpha = 0);
  // Moves the canvas to other memory (the window's image was reallocated).
  void attach(uint32_t* pixels, int width, int height, int stride);

  int width() const override { return w_; }
  int height() const override { return h_; }
  void clear(Rgb background) override;
  void setColour(Rgb c) override { pen_ = Pack(c) | alpha_; }
  void setWidth(int pixels) override { width_ = pixels < 1 ? 1 : pixels; }
  void setStyle(PenStyle s) override { style_ = s; }
  void setMode(DrawMode m) override { mode_ = m; }

  void line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
  void point(int32_t x, int32_t y) override;
  void polyline(const std::vector<Pixel>& pts) override;
  void circle(int32_t cx, int32_t cy, int32_t r) override;
  void fillRect(int32_t x, int32_t y, int32_t w, int32_t h) override;

  Rgb pixel(int x, int y) const { return Unpack(px_[static_cast<size_t>(y) * stride_ + x]); }
  Rgb background() const { return Unpack(bg_); }
  Rgb colour() const { return Unpack(pen_); }
  DrawMode mode() const { return mode_; }
  // Pixels row by row from the top, stride() words a row, 0x00RRGGBB when
  // the canvas owns them.
  std::span<const uint32_t> pixels() const {
    return {px_, h_ > 0 ? static_cast<size_t>(h_ - 1) * stride_ + w_ : 0};
  }
  int stride() const { return stride_; }

  static uint32_t Pack(Rgb c) { return (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b; }
  static Rgb Unpack(uint32_t v) {
    return {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
  }

 private:
  void thinLine(double x1, double y1, double x2, double y2, bool lastPixel);
  void wideLine(double x1, double y1, double x2, double y2);
  void span(int y, int x0, int x1);
  void plot(int x, int y) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    uint32_t& p = px_[static_cast<size_t>(y) * stride_ + x];
    p = mode_ == DrawMode::CopyPen ? pen_ : ((~(pen_ ^ p)) & 0xFFFFFFu) | alpha_;
  }
  bool patternOn();
  void farCircle(double cx, double cy, double r);

  std::vector<uint32_t> own_;  // empty when drawing into the caller's memory
  uint32_t* px_ = nullptr;
  int w_ = 1, h_ = 1, stride_ = 1;
  uint32_t alpha_ = 0;         // top byte of every pixel written
  uint32_t bg_ = 0;
  uint32_t pen_ = 0;
  int width_ = 1;
  PenStyle style_ = PenStyle::Solid;
  DrawMode mode_ = DrawMode::CopyPen;
  unsigned phase_ = 0;  // position in the dash pattern
};

}  // namespace zk
