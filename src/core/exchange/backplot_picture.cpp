/*
 * Replays toolpath records to the end without waiting and without a window, and draws the
 * resulting moves as a small raster picture. ReplayMoves runs the backplot under a recording host
 * and collects every move it returns. PictureOfMoves first traces each visible move that is not a
 * drill as points, with arcs as chords, and gathers their XY box. It then scales that box evenly
 * into the image inside the margin, centres it, and draws rapids dotted and feed moves solid.
 */
#include "exchange/backplot_picture.h"

#include <algorithm>
#include <cmath>

#include "base/recording_host.h"
#include "toolpath/record_reader.h"
#include "view/raster_canvas.h"

namespace zk {

namespace {

// Pixels kept free on each side of the picture.
constexpr int kMargin = 3;
constexpr double kDegree = 3.14159265358979323846 / 180.0;
// Enough segments that a picture-sized arc looks round.
constexpr int kArcSegmentsPerTurn = 72;

// The points a move passes through, arcs as short chords.
std::vector<Point2> Trace(const BackplotMove& m) {
  std::vector<Point2> pts{{m.from.x, m.from.y}};
  if (m.kind == BackplotMoveKind::Arc && m.radius != 0) {
    const double sweep = m.endAngle - m.startAngle;
    // A 90-degree sweep gives 90 / 360 * 72 = 18 chords. At least 2 are used, so even a tiny arc
    // gets a point in its middle.
    const int n = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / 360.0 * kArcSegmentsPerTurn)));
    const double r = std::fabs(m.radius);
    for (int i = 1; i < n; ++i) {
      // The sweep keeps its sign, so a clockwise arc is traced backwards from its start. The exact
      // end point is added after the loop.
      const double a = (m.startAngle + sweep * i / n) * kDegree;
      pts.push_back({m.centre.x + r * std::cos(a), m.centre.y + r * std::sin(a)});
    }
  }
  pts.push_back({m.to.x, m.to.y});
  return pts;
}

}  // namespace

std::vector<BackplotMove> ReplayMoves(const std::string& text, const BackplotOptions& options,
                                      const MessageTable& texts) {
  return ReplayMoves(ReadToolpathRecords(text), options, texts);
}

std::vector<BackplotMove> ReplayMoves(ToolpathReadResult records, const BackplotOptions& options,
                                      const MessageTable& texts) {
  BackplotOptions o = options;
  // NotPostOut keeps a finished replay from setting ToolFileUsed, and simulation is off so feed
  // moves are not drawn progressively.
  o.notPostOut = true;
  o.simulateFeedrate = false;
  RecordingHost quiet;
  Backplot plot(std::move(records), {}, o, quiet, texts);
  // Plot to end, so the replay does not wait for a key between moves.
  plot.press(BackplotKey::PlotToEnd);
  std::vector<BackplotMove> moves;
  // Ten million steps at most, so a replay that never reports its end cannot loop forever.
  for (int guard = 0; !plot.finished() && guard < 10'000'000; ++guard) {
    BackplotStep step = plot.next();
    if (step.move) moves.push_back(*step.move);
    if (step.finished) break;
  }
  return moves;
}

DialogImage PictureOfMoves(const std::vector<BackplotMove>& moves, int width, int height,
                           const PictureColours& colours, PictureBox* box) {
  DialogImage image;
  if (box) *box = {};
  // Too small to hold the margin: an empty image, with the box left empty.
  if (width <= 2 * kMargin || height <= 2 * kMargin) return image;
  RasterCanvas canvas(width, height, colours.background);
  struct Stroke {
    bool rapid;
    std::vector<Point2> points;
  };
  std::vector<Stroke> strokes;
  PictureBox b;
  for (const BackplotMove& m : moves) {
    if (m.kind == BackplotMoveKind::Drill || !m.visible) continue;
    strokes.push_back({m.kind == BackplotMoveKind::Rapid, Trace(m)});
    for (const Point2& p : strokes.back().points) {
      b.minX = std::min(b.minX, p.x), b.maxX = std::max(b.maxX, p.x);
      b.minY = std::min(b.minY, p.y), b.maxY = std::max(b.maxY, p.y);
    }
  }
  if (!strokes.empty()) {
    // The 1e-9 floor avoids a division by zero when every point shares an X or a Y, as on an
    // upright line; the other axis then sets the scale.
    const double spanX = std::max(b.maxX - b.minX, 1e-9), spanY = std::max(b.maxY - b.minY, 1e-9);
    // Example: a 100 x 60 image with spans 50 x 10 gives scale = min(94 / 50, 54 / 10) = 1.88,
    // offX = (100 - 94) / 2 = 3 and offY = (60 - 18.8) / 2 = 20.6.
    const double scale = std::min((width - 2 * kMargin) / spanX, (height - 2 * kMargin) / spanY);
    // Centred; y up as on the drawing.
    const double offX = (width - spanX * scale) / 2, offY = (height - spanY * scale) / 2;
    for (const Stroke& s : strokes) {
      canvas.setColour(s.rapid ? colours.rapid : colours.feed);
      canvas.setStyle(s.rapid ? PenStyle::Dot : PenStyle::Solid);
      std::vector<Pixel> line;
      for (const Point2& p : s.points)
        line.push_back({static_cast<int32_t>(std::lround(offX + (p.x - b.minX) * scale)),
                        static_cast<int32_t>(std::lround(height - offY - (p.y - b.minY) * scale))});
      canvas.polyline(line);
    }
    // The box is filled only when something was drawn; otherwise it stays empty as cleared above.
    if (box) *box = b;
  }
  image.width = width;
  image.height = height;
  const std::span<const uint32_t> px = canvas.pixels();
  image.pixels.assign(px.begin(), px.end());
  return image;
}

}  // namespace zk
