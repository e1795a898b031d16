#pragma once
// A canvas that draws nothing and keeps every call with the pen in force, so
// tests can ask what was drawn, in what colour and in which order.

#include <string>
#include <vector>

#include "view/canvas.h"

namespace zk {

class RecordingCanvas : public Canvas {
 public:
  enum class Kind { Clear, Line, Point, Polyline, Circle, FillRect, Text, Flush };
  struct Call {
    Kind kind = Kind::Line;
    std::vector<Pixel> pts;  // line: 2, point: 1, polyline: all, circle/rect: corner or centre
    int32_t radius = 0;      // circle
    int32_t w = 0, h = 0;    // fillRect
    Rgb colour{};
    int width = 1;
    PenStyle style = PenStyle::Solid;
    DrawMode mode = DrawMode::CopyPen;
    std::string text;
    double height = 0, angle = 0;
    // Segments drawn by this call (lines 1, polylines points - 1).
    int segments() const;
  };

  RecordingCanvas(int width = 800, int height = 600) : w_(width), h_(height) {}

  int width() const override { return w_; }
  int height() const override { return h_; }
  void clear(Rgb background) override;
  void setColour(Rgb c) override { colour_ = c; }
  void setWidth(int pixels) override { width_ = pixels < 1 ? 1 : pixels; }
  void setStyle(PenStyle s) override { style_ = s; }
  void setMode(DrawMode m) override { mode_ = m; }
  void line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
  void point(int32_t x, int32_t y) override;
  void polyline(const std::vector<Pixel>& pts) override;
  void circle(int32_t cx, int32_t cy, int32_t r) override;
  void fillRect(int32_t x, int32_t y, int32_t w, int32_t h) override;
  void text(const std::string& s, int32_t x, int32_t y, double height, double angle) override;
  void flush() override;

  std::vector<Call> calls;
  Rgb background{};

  // Calls of one kind; all calls in a colour.
  std::vector<const Call*> of(Kind k) const;
  std::vector<const Call*> inColour(Rgb c) const;
  // One line per call, for failure messages.
  std::string describe() const;
  void reset() { calls.clear(); }

 private:
  Call make(Kind k) const;
  int w_, h_;
  Rgb colour_{};
  int width_ = 1;
  PenStyle style_ = PenStyle::Solid;
  DrawMode mode_ = DrawMode::CopyPen;
};

}  // namespace zk
