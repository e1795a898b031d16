/*
 * Draws the canvas primitives through a caller's QPainter. Colour, width and style are kept in
 * members, and every setter rebuilds the painter's pen from all three through applyPen, so the pen
 * always reflects the latest combination. Text sets its own font, pen and transform inside save
 * and restore, leaving the shared pen as applyPen left it.
 */
#include "painter_canvas.h"

#include <QFont>
#include <QPolygon>

namespace zkprint {

PainterCanvas::PainterCanvas(QPainter& painter, int width, int height) : p_(painter), w_(width), h_(height) {
  // Applying the pen here means anything drawn before a setter is called comes out black, width 1
  // and solid.
  p_.setRenderHint(QPainter::Antialiasing, true);
  applyPen();
}

void PainterCanvas::clear(zk::Rgb background) {
  p_.fillRect(0, 0, w_, h_, QColor(background.r, background.g, background.b));
}

void PainterCanvas::setColour(zk::Rgb c) {
  colour_ = QColor(c.r, c.g, c.b);
  applyPen();
}

void PainterCanvas::setWidth(int units) {
  // Widths below 1 are clamped, so 0 or -3 both become 1.
  width_ = units < 1 ? 1 : units;
  applyPen();
}

void PainterCanvas::setStyle(zk::PenStyle s) {
  style_ = s;
  applyPen();
}

void PainterCanvas::applyPen() {
  // A width-1 pen is drawn thinPen units wide, for example 8.5 units when thinPen is 8.5, while
  // wider pens use their own width in device units.
  const double w = width_ <= 1 ? thinPen : width_;
  QPen pen(colour_, w);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  // Dash styles apply only to thin pens; any wider pen is drawn solid whatever style_ holds.
  if (width_ <= 1) {
    switch (style_) {
      case zk::PenStyle::Solid: pen.setStyle(Qt::SolidLine); break;
      case zk::PenStyle::Dot: pen.setStyle(Qt::DotLine); break;
      case zk::PenStyle::Dash: pen.setStyle(Qt::DashLine); break;
      case zk::PenStyle::DashDot: pen.setStyle(Qt::DashDotLine); break;
    }
  }
  p_.setPen(pen);
  // With no brush, circle draws only an outline.
  p_.setBrush(Qt::NoBrush);
}

void PainterCanvas::line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { p_.drawLine(QPointF(x1, y1), QPointF(x2, y2)); }

void PainterCanvas::point(int32_t x, int32_t y) { p_.drawPoint(QPointF(x, y)); }

void PainterCanvas::polyline(const std::vector<zk::Pixel>& pts) {
  // A single point or an empty list draws nothing.
  if (pts.size() < 2) return;
  QPolygonF poly;
  poly.reserve(static_cast<qsizetype>(pts.size()));
  for (const zk::Pixel& q : pts) poly << QPointF(q.x, q.y);
  p_.drawPolyline(poly);
}

void PainterCanvas::circle(int32_t cx, int32_t cy, int32_t r) { p_.drawEllipse(QPointF(cx, cy), r, r); }

void PainterCanvas::fillRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  // Fills with colour_ rather than the pen, so width and style have no effect; a zero or negative
  // size draws nothing.
  if (w <= 0 || h <= 0) return;
  p_.fillRect(QRectF(x, y, w, h), colour_);
}

void PainterCanvas::text(const std::string& s, int32_t x, int32_t y, double height, double angle) {
  // Written as a negated comparison so that a NaN height is also refused.
  if (s.empty() || !(height >= 1)) return;
  QFont font(QStringLiteral("Sans Serif"));
  // Rounds to the nearest pixel size, so a height of 9.6 gives 10.
  font.setPixelSize(static_cast<int>(height + 0.5));
  p_.save();
  p_.setFont(font);
  p_.setPen(colour_);
  p_.translate(x, y);
  // Qt's y axis points down, so the angle is negated to turn positive angles counter-clockwise as
  // seen.
  p_.rotate(-angle);
  QString t = QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
  // Bytes that are not valid UTF-8 are read as Latin-1 instead, one character per byte.
  if (t.contains(QChar::ReplacementCharacter)) t = QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
  p_.drawText(0, 0, t);
  p_.restore();
}

}  // namespace zkprint
