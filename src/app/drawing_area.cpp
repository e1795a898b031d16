/*
 * Turns Qt input on the drawing window into the core's key and mouse events and paints the canvas
 * picture with the overlays over it. Mouse, key and wheel events are converted here and passed to
 * the onMouse, onKey and onWheel callbacks; nothing is handled locally apart from noting where a
 * middle-button press began, for the pan marker. The canvas's changed callback sets
 * repaintPending_ and calls update(); paintEvent clears the flag, copies the exposed part of the
 * image and draws the rubber band and preview line straight onto the widget. A resize only emits
 * resized(), and the canvas is brought to the new size later through fitCanvasToWidget.
 */
#include "drawing_area.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace zkapp {

// Modifiers are read first, so every path below returns them. Named keys come from the switch,
// then F-keys, then letters by key code, then a single printable character of the text, and last
// the key code itself. A key matching none of these, such as a lone Shift, leaves key empty.
zk::KeyEvent KeyEventOf(int qtKey, Qt::KeyboardModifiers mods, const QString& text) {
  zk::KeyEvent e;
  e.ctrl = mods.testFlag(Qt::ControlModifier);
  e.shift = mods.testFlag(Qt::ShiftModifier);
  e.alt = mods.testFlag(Qt::AltModifier);
  switch (qtKey) {
    case Qt::Key_Escape: e.key = "Esc"; return e;
    case Qt::Key_Delete: e.key = "Delete"; return e;
    case Qt::Key_Insert: e.key = "Insert"; return e;
    case Qt::Key_Return:
    case Qt::Key_Enter: e.key = "Enter"; return e;
    case Qt::Key_Left: e.key = "Left"; return e;
    case Qt::Key_Right: e.key = "Right"; return e;
    case Qt::Key_Up: e.key = "Up"; return e;
    case Qt::Key_Down: e.key = "Down"; return e;
    case Qt::Key_PageUp: e.key = "PageUp"; return e;
    case Qt::Key_PageDown: e.key = "PageDown"; return e;
    case Qt::Key_Home: e.key = "Home"; return e;
    case Qt::Key_End: e.key = "End"; return e;
    // Space is passed as a blank character, not as a name.
    case Qt::Key_Space: e.key = " "; return e;
    default: break;
  }
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) {
    // Qt numbers F1 to F12 in a row, so Key_F5 gives 5 - 1 + 1 = 5 and the name "F5".
    e.key = "F" + std::to_string(qtKey - Qt::Key_F1 + 1);
    return e;
  }
  // Letters by key, so Ctrl+letter still names the letter; the case follows
  // Shift (the core reads letters in either case).
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
    // Key_C gives "c", or "C" with Shift held; Ctrl+C still gives "c" even though its text is a
    // control character.
    const char c = static_cast<char>((e.shift ? 'A' : 'a') + (qtKey - Qt::Key_A));
    e.key = std::string(1, c);
    return e;
  }
  // Punctuation such as "+" comes from the text, so it follows the keyboard layout; control
  // characters below 32 fall through to the key code.
  if (text.size() == 1 && text[0].unicode() >= 32 && text[0].unicode() < 127) {
    e.key = std::string(1, static_cast<char>(text[0].unicode()));
    return e;
  }
  // Used when the text is empty or not printable, for example with Ctrl held; in this range a Qt
  // key code is the character's ASCII value.
  if (qtKey >= 32 && qtKey < 127) e.key = std::string(1, static_cast<char>(qtKey));
  return e;
}

// The canvas starts at 640 by 480 until fitCanvasToWidget is called. Strong focus lets keys
// arrive, mouse tracking reports moves with no button held, and the opaque attribute holds because
// paintEvent covers every pixel itself.
DrawingArea::DrawingArea(QWidget* parent) : QWidget(parent), canvas_(640, 480) {
  setObjectName(QStringLiteral("DrawingWindow"));
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setCursor(Qt::CrossCursor);
  setMinimumSize(120, 80);
  // Many drawing calls in a row ask for a single update(); the flag is cleared again by
  // paintEvent.
  canvas_.changed = [this] {
    if (repaintPending_) return;
    repaintPending_ = true;
    update();
  };
}

// The canvas keeps its top-left picture on resize, so this can run after a burst of resizes rather
// than on each one.
void DrawingArea::fitCanvasToWidget() { canvas_.resize(width(), height()); }

void DrawingArea::paintEvent(QPaintEvent* event) {
  // Cleared first, so a change made after this paint schedules a new one.
  repaintPending_ = false;
  QPainter p(this);
  // image() ends the canvas painter, so text drawn through it is already in the pixels.
  const QImage& img = canvas_.image();
  // Only the exposed rectangle is copied, at the same position in the image and the widget.
  p.drawImage(event->rect().topLeft(), img, event->rect());
  // Until the picture follows a resize, the uncovered part shows the background.
  const zk::Rgb bg = canvas_.background();
  const QColor back(bg.r, bg.g, bg.b);
  if (img.width() < width()) p.fillRect(img.width(), 0, width() - img.width(), height(), back);
  // This strip spans only the image's width because the strip on the right already filled the full
  // height.
  if (img.height() < height()) p.fillRect(0, img.height(), img.width(), height() - img.height(), back);
  // Overlays go onto the widget, not into the canvas image, so the next paint starts without them.
  if (rubberBand) paintBand(p, rubberBand());
  if (preview) {
    const zk::PreviewLine line = preview();
    if (line.shown) {
      // The same inverting pen as the window band: visible on any colour,
      // and it never becomes part of the picture.
      p.setPen(QPen(Qt::black, 0));
      p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
      // With no path the line runs from (x1, y1) to (x2, y2); otherwise only the path points are
      // drawn.
      if (line.path.empty()) {
        p.drawLine(QLineF(line.x1, line.y1, line.x2, line.y2));
      } else {
        QPolygonF poly;
        for (const auto& [x, y] : line.path) poly << QPointF(x, y);
        p.drawPolyline(poly);
      }
    }
  }
}

// None and ScreenCentre draw nothing. FirstCorner draws a full-window cross-hair at the pointer
// (x2, y2), the second-corner modes draw it at the fixed first corner (x1, y1), Dragging draws the
// rectangle between the two points, and Pan draws a marker at the middle-button press point with a
// line to the pointer.
void DrawingArea::paintBand(QPainter& p, const zk::RubberBand& band) {
  if (band.mode == zk::WindowMode::None || band.mode == zk::WindowMode::ScreenCentre) return;
  // Black in the inverting pen shows on any background.
  QPen pen(Qt::black, 0, dottedBand ? Qt::DotLine : Qt::SolidLine);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
  const double w = width(), h = height();
  switch (band.mode) {
    case zk::WindowMode::FirstCorner:
      p.drawLine(QLineF(0, band.y2, w, band.y2));
      p.drawLine(QLineF(band.x2, 0, band.x2, h));
      break;
    case zk::WindowMode::SecondCorner:
    case zk::WindowMode::SecondCornerAfterRelease:
      p.drawLine(QLineF(0, band.y1, w, band.y1));
      p.drawLine(QLineF(band.x1, 0, band.x1, h));
      break;
    case zk::WindowMode::Dragging:
      // Normalised so that dragging up or to the left still gives a positive rectangle.
      p.drawRect(QRectF(QPointF(band.x1, band.y1), QPointF(band.x2, band.y2)).normalized());
      break;
    case zk::WindowMode::Pan: {
      // A gravity of 0 or less falls back to 8 pixels for the marker's radius; the inner circle is
      // a third of it.
      const double g = gravityPixels > 0 ? gravityPixels : 8;
      p.drawEllipse(panStart_, g, g);
      p.drawEllipse(panStart_, g / 3, g / 3);
      p.drawLine(QLineF(panStart_.x() - g, panStart_.y(), panStart_.x() + g, panStart_.y()));
      p.drawLine(QLineF(panStart_.x(), panStart_.y() - g, panStart_.x(), panStart_.y() + g));
      p.drawLine(QLineF(panStart_, QPointF(band.x2, band.y2)));
      break;
    }
    default:
      break;
  }
}

void DrawingArea::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The canvas is not resized here; the receiver of resized() decides when to call
  // fitCanvasToWidget.
  emit resized();
}

namespace {
// Buttons other than left, right and middle become None, and sendMouse drops presses and releases
// of them.
zk::MouseButton ButtonOf(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return zk::MouseButton::Left;
    case Qt::RightButton: return zk::MouseButton::Right;
    case Qt::MiddleButton: return zk::MouseButton::Middle;
    default: return zk::MouseButton::None;
  }
}
// When several buttons are held the first match wins: Left, then Middle, then Right.
zk::MouseButton HeldButton(Qt::MouseButtons b) {
  if (b & Qt::LeftButton) return zk::MouseButton::Left;
  if (b & Qt::MiddleButton) return zk::MouseButton::Middle;
  if (b & Qt::RightButton) return zk::MouseButton::Right;
  return zk::MouseButton::None;
}
}  // namespace

void DrawingArea::sendMouse(QMouseEvent* event, zk::MouseEvent::Kind kind) {
  zk::MouseEvent e;
  e.kind = kind;
  // A move has no button of its own (event->button() is NoButton), so the held buttons are used
  // instead.
  e.button = kind == zk::MouseEvent::Kind::Move ? HeldButton(event->buttons()) : ButtonOf(event->button());
  const QPointF pos = event->position();
  e.x = pos.x();
  e.y = pos.y();
  e.shift = event->modifiers().testFlag(Qt::ShiftModifier);
  e.ctrl = event->modifiers().testFlag(Qt::ControlModifier);
  e.alt = event->modifiers().testFlag(Qt::AltModifier);
  // Moves are always forwarded, even with nothing held; a press or release of an unmapped button,
  // such as a side button, is dropped.
  if (kind != zk::MouseEvent::Kind::Move && e.button == zk::MouseButton::None) return;
  if (onMouse) onMouse(e);
}

void DrawingArea::mousePressEvent(QMouseEvent* event) {
  // A click gives the window the keyboard focus, so keys then reach the core.
  setFocus(Qt::MouseFocusReason);
  // Stored before the press is sent, so the pan marker has its centre when the band is next
  // painted.
  if (event->button() == Qt::MiddleButton) panStart_ = event->position();
  sendMouse(event, zk::MouseEvent::Kind::Press);
}

void DrawingArea::mouseReleaseEvent(QMouseEvent* event) { sendMouse(event, zk::MouseEvent::Kind::Release); }

// A double click is a second press for the core.
void DrawingArea::mouseDoubleClickEvent(QMouseEvent* event) { sendMouse(event, zk::MouseEvent::Kind::Press); }

void DrawingArea::mouseMoveEvent(QMouseEvent* event) { sendMouse(event, zk::MouseEvent::Kind::Move); }

void DrawingArea::keyPressEvent(QKeyEvent* event) {
  const zk::KeyEvent e = KeyEventOf(event->key(), event->modifiers(), event->text());
  if (e.key.empty()) {
    // Unnamed keys go to the base class, which lets the parent see them.
    QWidget::keyPressEvent(event);
    return;
  }
  if (onKey) onKey(e);
  // Accepted even when no onKey receiver is set.
  event->accept();
}

void DrawingArea::wheelEvent(QWheelEvent* event) {
  // A notch is 120 eighths of a degree; touch pads send smaller amounts.
  const double notches = event->angleDelta().y() / 120.0;
  if (notches == 0 || !onWheel) {
    // Ignored, so the parent widget may use the event instead.
    event->ignore();
    return;
  }
  const QPointF pos = event->position();
  onWheel(pos.x(), pos.y(), notches);
  event->accept();
}

// Tab stays in the drawing window instead of walking the tool bars.
bool DrawingArea::focusNextPrevChild(bool) { return false; }

}  // namespace zkapp
