#pragma once
// The drawing window's surface: a persistent image the core draws into, so
// the window keeps its picture between redraws and rubber bands drawn in the
// inverting pen can be removed by drawing them again. Lines, circles and
// rectangles are set by the core's rasteriser straight into the image's
// pixels; only texts go through a painter, for the fonts.

#include <QImage>
#include <QPainter>
#include <functional>
#include <memory>

#include "view/canvas.h"
#include "view/raster_canvas.h"

namespace zkapp {

class ImageCanvas : public zk::Canvas {
 public:
  ImageCanvas(int width, int height, zk::Rgb background = {});
  ~ImageCanvas() override;

  int width() const override { return image_.width(); }
  int height() const override { return image_.height(); }
  void clear(zk::Rgb background) override;
  void setColour(zk::Rgb c) override;
  void setWidth(int pixels) override { raster_.setWidth(pixels); }
  void setStyle(zk::PenStyle s) override { raster_.setStyle(s); }
  void setMode(zk::DrawMode m) override;
  void line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
  void point(int32_t x, int32_t y) override;
  void polyline(const std::vector<zk::Pixel>& pts) override;
  void circle(int32_t cx, int32_t cy, int32_t r) override;
  void fillRect(int32_t x, int32_t y, int32_t w, int32_t h) override;
  void text(const std::string& s, int32_t x, int32_t y, double height, double angle) override;
  void flush() override;

  // Keeps the picture in the top left corner; new area gets the background.
  void resize(int width, int height);
  // Ends the painter so the image can be shown or copied.
  const QImage& image();
  zk::Rgb background() const { return background_; }
  zk::DrawMode mode() const { return raster_.mode(); }

  // Called whenever the picture changed (the window schedules a repaint).
  std::function<void()> changed;
  // Face of the annotation font.
  QString fontFamily;

 private:
  QPainter& painter();
  void endPainting();
  // Points the rasteriser at the image's pixels, first giving the image its
  // own copy of them if a copy handed out still shares them.
  void attachPixels();
  zk::RasterCanvas& raster() {
    if (handedOut_) attachPixels();
    return raster_;
  }
  void touched();

  QImage image_;
  zk::RasterCanvas raster_;
  std::unique_ptr<QPainter> painter_;
  zk::Rgb background_{};
  bool handedOut_ = false;  // image() was called: someone may hold a shallow copy
  bool penDirty_ = true;
};

}  // namespace zkapp
