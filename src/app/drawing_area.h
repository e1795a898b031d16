#pragma once
// The main drawing window: shows the canvas picture and hands every mouse
// and key event to a receiver in window pixels. It keeps no drawing state
// of its own.

#include <QWidget>

class QPainter;
#include <functional>

#include "commands/controller.h"
#include "commands/input_events.h"
#include "image_canvas.h"

namespace zkapp {

// Key name as the core reads it ("Esc", "F5", "A", "+"); empty when the
// key means nothing to the drawing window (a lone modifier).
zk::KeyEvent KeyEventOf(int qtKey, Qt::KeyboardModifiers mods, const QString& text);

class DrawingArea : public QWidget {
  Q_OBJECT
 public:
  explicit DrawingArea(QWidget* parent = nullptr);

  ImageCanvas& canvas() { return canvas_; }
  // Brings the picture to the widget's size (done after resizes settle).
  void fitCanvasToWidget();

  std::function<void(const zk::MouseEvent&)> onMouse;
  std::function<void(const zk::KeyEvent&)> onKey;
  // The wheel turned over the window: the pixel under the pointer and the
  // notches turned, positive away from the user (fractions on fine wheels).
  std::function<void(double px, double py, double notches)> onWheel;
  // The window selection in progress, drawn over the picture with the
  // inverting pen: cross-hair, rubber rectangle, the pan marker and line.
  std::function<zk::RubberBand()> rubberBand;
  // The running command's rubber band (Line Point Point's next line).
  std::function<zk::PreviewLine()> preview;
  int gravityPixels = 8;
  bool dottedBand = false;

 signals:
  void resized();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  void sendMouse(QMouseEvent* event, zk::MouseEvent::Kind kind);
  void paintBand(QPainter& p, const zk::RubberBand& band);

  ImageCanvas canvas_;
  QPointF panStart_;
  bool repaintPending_ = false;  // one repaint request per burst of drawing
};

}  // namespace zkapp
