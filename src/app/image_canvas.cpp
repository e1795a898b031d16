/*
 * Implements the core's canvas over a QImage. Lines, points, polylines, circles and rectangles go
 * through a RasterCanvas that writes directly into the image's pixels, while text goes through a
 * QPainter created on first use. The painter must be ended before the image is shown, copied or
 * replaced, which image(), flush() and resize() do. handedOut_ makes the next raster write
 * re-attach to the image's own pixels, and penDirty_ carries colour and mode into the painter
 * lazily. Every call that draws ends with touched(), which fires changed.
 */
#include "image_canvas.h"

#include <QFont>
#include <algorithm>
#include <cstring>

namespace zkapp {

namespace {
QColor ToQColor(zk::Rgb c) { return QColor(c.r, c.g, c.b); }

// The rasteriser writes 0xAARRGGBB words; an RGB32 image is exactly that with
// the alpha byte always 0xFF.
constexpr QImage::Format kFormat = QImage::Format_RGB32;
constexpr uint8_t kOpaque = 0xFF;

// Far beyond any window, still safe for the painter's fixed-point maths.
constexpr int32_t kLimit = 1 << 20;
// Keeps text origins within kLimit of zero in both directions.
int32_t Clamp(int32_t v) { return std::clamp(v, -kLimit, kLimit); }
}  // namespace

// Sizes below 1 become 1; the rasteriser holds no pixels until attachPixels.
ImageCanvas::ImageCanvas(int width, int height, zk::Rgb background)
    : image_(std::max(width, 1), std::max(height, 1), kFormat), raster_(nullptr, 0, 0, 0, kOpaque) {
  attachPixels();
  clear(background);
}

// Ends a painter left open from text drawing.
ImageCanvas::~ImageCanvas() { endPainting(); }

void ImageCanvas::attachPixels() {
  // bits() detaches a shared image, so the rasteriser never writes into a copy.
  raster_.attach(reinterpret_cast<uint32_t*>(image_.bits()), image_.width(), image_.height(),
                 static_cast<int>(image_.bytesPerLine() / 4));
  handedOut_ = false;
}

QPainter& ImageCanvas::painter() {
  if (!painter_) {
    painter_ = std::make_unique<QPainter>(&image_);
    painter_->setRenderHint(QPainter::Antialiasing, false);
    attachPixels();  // beginning a painter may have detached the image
    // A new painter has default settings, so it must receive the current colour and mode.
    penDirty_ = true;
  }
  if (penDirty_) {
    painter_->setPen(QPen(ToQColor(raster_.colour())));
    painter_->setBrush(Qt::NoBrush);
    // The not-XOR raster op makes drawing the same thing twice restore the pixels; any other mode
    // paints normally.
    painter_->setCompositionMode(mode() == zk::DrawMode::NotXorPen ? QPainter::RasterOp_NotSourceXorDestination
                                                                  : QPainter::CompositionMode_SourceOver);
    penDirty_ = false;
  }
  return *painter_;
}

void ImageCanvas::endPainting() {
  if (painter_) {
    painter_->end();
    painter_.reset();
  }
}

void ImageCanvas::touched() {
  if (changed) changed();
}

void ImageCanvas::clear(zk::Rgb background) {
  background_ = background;
  // raster() re-attaches first if the image was handed out.
  raster().clear(background);
  touched();
}

void ImageCanvas::setColour(zk::Rgb c) {
  if (c != raster_.colour()) {
    raster_.setColour(c);
    penDirty_ = true;
  }
}

void ImageCanvas::setMode(zk::DrawMode m) {
  if (m != raster_.mode()) {
    raster_.setMode(m);
    penDirty_ = true;
  }
}

void ImageCanvas::line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  raster().line(x1, y1, x2, y2);
  touched();
}

void ImageCanvas::point(int32_t x, int32_t y) {
  raster().point(x, y);
  touched();
}

void ImageCanvas::polyline(const std::vector<zk::Pixel>& pts) {
  // Fewer than two points draws nothing and does not fire changed.
  if (pts.size() < 2) return;
  raster().polyline(pts);
  touched();
}

void ImageCanvas::circle(int32_t cx, int32_t cy, int32_t r) {
  raster().circle(cx, cy, r);
  touched();
}

void ImageCanvas::fillRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  if (w <= 0 || h <= 0) return;
  raster().fillRect(x, y, w, h);
  touched();
}

void ImageCanvas::text(const std::string& s, int32_t x, int32_t y, double height, double angle) {
  // The negated test also rejects a NaN height; heights outside 1 to 4000 pixels draw nothing.
  if (s.empty() || !(height >= 1) || height > 4000) return;
  QPainter& p = painter();
  QFont font(fontFamily.isEmpty() ? QStringLiteral("Sans Serif") : fontFamily);
  // Rounded to the nearest pixel: 11.6 gives 12.
  font.setPixelSize(static_cast<int>(height + 0.5));
  p.save();
  // Shaded edges would not cancel out when a not-XOR label is drawn again.
  if (mode() == zk::DrawMode::NotXorPen) p.setRenderHint(QPainter::TextAntialiasing, false);
  p.setFont(font);
  p.translate(Clamp(x), Clamp(y));
  // Qt rotates clockwise on the y-down screen, so a positive angle turns the text anticlockwise.
  p.rotate(-angle);
  QString text = QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
  // Bytes that are not valid UTF-8 give replacement characters, so the string is read again as
  // Latin-1, one character per byte.
  if (text.contains(QChar::ReplacementCharacter)) text = QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
  p.drawText(0, 0, text);
  p.restore();
  touched();
}

void ImageCanvas::flush() {
  // Ending the painter puts pending text into the image.
  endPainting();
  touched();
}

void ImageCanvas::resize(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  // An unchanged size keeps the painter and does not fire changed.
  if (width == image_.width() && height == image_.height()) return;
  endPainting();
  QImage next(width, height, kFormat);
  next.fill(ToQColor(background_));
  const int rows = std::min(height, image_.height());
  // Only the overlap is copied: going from 800 by 600 to 640 by 700 copies 600 rows of 640 × 4
  // bytes, and the rest keeps the background fill.
  const size_t bytes = static_cast<size_t>(std::min(width, image_.width())) * 4;
  for (int y = 0; y < rows; ++y) std::memcpy(next.scanLine(y), image_.constScanLine(y), bytes);
  image_ = std::move(next);
  attachPixels();
  touched();
}

const QImage& ImageCanvas::image() {
  endPainting();
  // Marks the image as handed out, so the next raster write detaches and cannot write into a
  // caller's shallow copy.
  handedOut_ = true;
  return image_;
}

}  // namespace zkapp
