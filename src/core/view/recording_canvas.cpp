/*
 * Records each drawing call as a Call that carries the colour, width, style and mode in force at
 * that moment, built through make from the private pen fields that the setters update. Clear also
 * stores the new background. Nothing is drawn, so tests read `calls` directly, or filter it by
 * kind or colour, and describe turns the list into text for failure messages. reset empties the
 * list but keeps the pen state.
 */
#include "view/recording_canvas.h"

#include <sstream>

namespace zk {

int RecordingCanvas::Call::segments() const {
  if (kind == Kind::Line) return 1;
  // A polyline with n points counts n - 1 segments, so both an empty polyline and a single point
  // give 0.
  if (kind == Kind::Polyline) return pts.empty() ? 0 : static_cast<int>(pts.size()) - 1;
  return 0;
}

RecordingCanvas::Call RecordingCanvas::make(Kind k) const {
  Call c;
  c.kind = k;
  c.colour = colour_;
  c.width = width_;
  c.style = style_;
  c.mode = mode_;
  return c;
}

void RecordingCanvas::clear(Rgb bg) {
  background = bg;
  Call c = make(Kind::Clear);
  // Clear records the background as its colour instead of the pen, and inColour skips Clear calls.
  c.colour = bg;
  calls.push_back(std::move(c));
}

void RecordingCanvas::line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  Call c = make(Kind::Line);
  c.pts = {{x1, y1}, {x2, y2}};
  calls.push_back(std::move(c));
}

void RecordingCanvas::point(int32_t x, int32_t y) {
  Call c = make(Kind::Point);
  c.pts = {{x, y}};
  calls.push_back(std::move(c));
}

void RecordingCanvas::polyline(const std::vector<Pixel>& pts) {
  Call c = make(Kind::Polyline);
  c.pts = pts;
  calls.push_back(std::move(c));
}

void RecordingCanvas::circle(int32_t cx, int32_t cy, int32_t r) {
  Call c = make(Kind::Circle);
  c.pts = {{cx, cy}};
  c.radius = r;
  calls.push_back(std::move(c));
}

void RecordingCanvas::fillRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  Call c = make(Kind::FillRect);
  c.pts = {{x, y}};
  c.w = w;
  c.h = h;
  calls.push_back(std::move(c));
}

void RecordingCanvas::text(const std::string& s, int32_t x, int32_t y, double height, double angle) {
  Call c = make(Kind::Text);
  c.pts = {{x, y}};
  c.text = s;
  c.height = height;
  c.angle = angle;
  calls.push_back(std::move(c));
}

void RecordingCanvas::flush() { calls.push_back(make(Kind::Flush)); }

// The returned pointers point into `calls`, so they are invalid once a later call grows the list
// or reset clears it.
std::vector<const RecordingCanvas::Call*> RecordingCanvas::of(Kind k) const {
  std::vector<const Call*> out;
  for (const Call& c : calls)
    if (c.kind == k) out.push_back(&c);
  return out;
}

std::vector<const RecordingCanvas::Call*> RecordingCanvas::inColour(Rgb col) const {
  std::vector<const Call*> out;
  // Clear and Flush draw nothing in the pen colour, so they are left out even when their stored
  // colour matches.
  for (const Call& c : calls)
    if (c.kind != Kind::Clear && c.kind != Kind::Flush && c.colour == col) out.push_back(&c);
  return out;
}

std::string RecordingCanvas::describe() const {
  // Indexed by the Kind value, so this list must keep the same order as the enum declaration.
  static const char* kNames[] = {"clear", "line", "point", "polyline", "circle", "rect", "text", "flush"};
  std::ostringstream s;
  for (const Call& c : calls) {
    s << kNames[static_cast<int>(c.kind)] << " rgb(" << int(c.colour.r) << ',' << int(c.colour.g) << ','
      << int(c.colour.b) << ") w" << c.width << " style" << static_cast<int>(c.style)
      << (c.mode == DrawMode::NotXorPen ? " xor" : "");
    for (const Pixel& p : c.pts) s << ' ' << p.x << ',' << p.y;
    if (c.kind == Kind::Circle) s << " r" << c.radius;
    if (c.kind == Kind::FillRect) s << ' ' << c.w << 'x' << c.h;
    if (c.kind == Kind::Text) s << " \"" << c.text << '"';
    s << '\n';
  }
  return s.str();
}

}  // namespace zk
