#include "image_canvas.h"

#include <QFont>
#include <algorithm>

namespace zkapp {

namespace {
QColor ToQColor(zk::Rgb c) { return QColor(c.r, c.g, c.b); }

Qt::PenStyle ToQtStyle(zk::PenStyle s) {
  switch (s) {
    case zk::PenStyle::Solid: return Qt::SolidLine;
    case zk::PenStyle::Dot: return Qt::DotLine;
    case zk::PenStyle::Dash: return Qt::DashLine;
    case zk::PenStyle::DashDot: return Qt::DashDotLine;
  }
  return Qt::SolidLine;
}

// Far beyond any window, still safe for the rasteriser's fixed-point maths.
constexpr int32_t kLimit = 1 << 20;
int32_t Clamp(int32_t v) { return std::clamp(v, -kLimit, kLimit); }
}  // namespace

ImageCanvas::ImageCanvas(int width, int height, zk::Rgb background)
    : image_(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32) {
  clear(background);
}

ImageCanvas::~ImageCanvas() { endPainting(); }

QPainter& ImageCanvas::painter() {
  if (!painter_) {
    painter_ = std::make_unique<QPainter>(&image_);
    painter_->setRenderHint(QPainter::Antialiasing, false);
    penDirty_ = true;
  }
  if (penDirty_) applyPen();
  return *painter_;
}

void ImageCanvas::endPainting() {
  if (painter_) {
    painter_->end();
    painter_.reset();
  }
}

void ImageCanvas::applyPen() {
  // Wide pens are solid with round ends, as a classic wide pen is; thin pens
  // leave the last pixel of a line alone (see Canvas::line).
  QPen pen(colour_);
  if (width_ > 1) {
    pen.setWidth(width_);
    pen.setStyle(Qt::SolidLine);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
  } else {
    pen.setWidth(0);
    pen.setStyle(ToQtStyle(style_));
    pen.setCapStyle(Qt::FlatCap);
  }
  painter_->setPen(pen);
  painter_->setBrush(Qt::NoBrush);
  painter_->setCompositionMode(mode_ == zk::DrawMode::NotXorPen ? QPainter::RasterOp_NotSourceXorDestination
                                                                : QPainter::CompositionMode_SourceOver);
  penDirty_ = false;
}

void ImageCanvas::touched() {
  if (changed) changed();
}

void ImageCanvas::clear(zk::Rgb background) {
  endPainting();
  background_ = background;
  image_.fill(ToQColor(background));
  touched();
}

void ImageCanvas::setColour(zk::Rgb c) {
  const QColor q = ToQColor(c);
  if (q != colour_) {
    colour_ = q;
    penDirty_ = true;
  }
}

void ImageCanvas::setWidth(int pixels) {
  pixels = std::max(pixels, 1);
  if (pixels != width_) {
    width_ = pixels;
    penDirty_ = true;
  }
}

void ImageCanvas::setStyle(zk::PenStyle s) {
  if (s != style_) {
    style_ = s;
    penDirty_ = true;
  }
}

void ImageCanvas::setMode(zk::DrawMode m) {
  if (m != mode_) {
    mode_ = m;
    penDirty_ = true;
  }
}

void ImageCanvas::line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  painter().drawLine(Clamp(x1), Clamp(y1), Clamp(x2), Clamp(y2));
  touched();
}

void ImageCanvas::point(int32_t x, int32_t y) {
  if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return;
  painter().drawPoint(x, y);
  touched();
}

void ImageCanvas::polyline(const std::vector<zk::Pixel>& pts) {
  if (pts.size() < 2) return;
  QPainter& p = painter();
  // One call per segment keeps the not-XOR joints from cancelling out, as a
  // joined path would not.
  for (size_t i = 1; i < pts.size(); ++i)
    p.drawLine(Clamp(pts[i - 1].x), Clamp(pts[i - 1].y), Clamp(pts[i].x), Clamp(pts[i].y));
  touched();
}

void ImageCanvas::circle(int32_t cx, int32_t cy, int32_t r) {
  if (r < 0) r = -r;
  painter().drawEllipse(QPoint(Clamp(cx), Clamp(cy)), Clamp(r), Clamp(r));
  touched();
}

void ImageCanvas::fillRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  if (w <= 0 || h <= 0) return;
  painter().fillRect(QRect(Clamp(x), Clamp(y), Clamp(w), Clamp(h)), colour_);
  touched();
}

void ImageCanvas::text(const std::string& s, int32_t x, int32_t y, double height, double angle) {
  if (s.empty() || !(height >= 1) || height > 4000) return;
  QPainter& p = painter();
  QFont font(fontFamily.isEmpty() ? QStringLiteral("Sans Serif") : fontFamily);
  font.setPixelSize(static_cast<int>(height + 0.5));
  p.save();
  p.setFont(font);
  p.translate(Clamp(x), Clamp(y));
  p.rotate(-angle);
  QString text = QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
  if (text.contains(QChar::ReplacementCharacter)) text = QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
  p.drawText(0, 0, text);
  p.restore();
  touched();
}

void ImageCanvas::flush() {
  endPainting();
  touched();
}

void ImageCanvas::resize(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (width == image_.width() && height == image_.height()) return;
  endPainting();
  QImage next(width, height, QImage::Format_RGB32);
  next.fill(ToQColor(background_));
  {
    QPainter p(&next);
    p.drawImage(0, 0, image_);
  }
  image_ = std::move(next);
  touched();
}

const QImage& ImageCanvas::image() {
  endPainting();
  return image_;
}

}  // namespace zkapp
