#pragma once
// A canvas on a QPainter: the printer's page and the PDF writer's. Units are
// the paint device's own (dots at its resolution), so a page composed at so
// many units per millimetre lands on the paper at its true size. There is no
// inverting pen on paper: not-XOR drawing paints like the copy pen.

#include <QPainter>

#include "view/canvas.h"

namespace zkprint {

class PainterCanvas : public zk::Canvas {
 public:
  // The painter is the caller's and must be active on a device of the given size.
  PainterCanvas(QPainter& painter, int width, int height);

  int width() const override { return w_; }
  int height() const override { return h_; }
  void clear(zk::Rgb background) override;
  void setColour(zk::Rgb c) override;
  void setWidth(int units) override;
  void setStyle(zk::PenStyle s) override;
  void setMode(zk::DrawMode) override {}
  void line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
  void point(int32_t x, int32_t y) override;
  void polyline(const std::vector<zk::Pixel>& pts) override;
  void circle(int32_t cx, int32_t cy, int32_t r) override;
  void fillRect(int32_t x, int32_t y, int32_t w, int32_t h) override;
  void text(const std::string& s, int32_t x, int32_t y, double height, double angle) override;

  // A pen of width 1 is drawn this many units wide, so hairlines stay visible
  // on a high-resolution device.
  double thinPen = 1;

 private:
  void applyPen();

  QPainter& p_;
  int w_, h_;
  QColor colour_{Qt::black};
  int width_ = 1;
  zk::PenStyle style_ = zk::PenStyle::Solid;
};

}  // namespace zkprint
