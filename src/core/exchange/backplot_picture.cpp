#include "exchange/backplot_picture.h"

#include <algorithm>
#include <cmath>

#include "base/recording_host.h"
#include "toolpath/record_reader.h"
#include "view/raster_canvas.h"

namespace zk {

namespace {

constexpr int kMargin = 3;
constexpr double kDegree = 3.14159265358979323846 / 180.0;
// Enough segments that a picture-sized arc looks round.
constexpr int kArcSegmentsPerTurn = 72;

// The points a move passes through, arcs as short chords.
std::vector<Point2> Trace(const BackplotMove& m) {
  std::vector<Point2> pts{{m.from.x, m.from.y}};
  if (m.kind == BackplotMoveKind::Arc && m.radius != 0) {
    const double sweep = m.endAngle - m.startAngle;
    const int n = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / 360.0 * kArcSegmentsPerTurn)));
    const double r = std::fabs(m.radius);
    for (int i = 1; i < n; ++i) {
      const double a = (m.startAngle + sweep * i / n) * kDegree;
      pts.push_back({m.centre.x + r * std::cos(a), m.centre.y + r * std::sin(a)});
    }
  }
  pts.push_back({m.to.x, m.to.y});
  return pts;
}

}  // namespace

std::vector<BackplotMove> ReplayMoves(const std::string& records, const BackplotOptions& options,
                                      const MessageTable& texts) {
  BackplotOptions o = options;
  o.notPostOut = true;
  o.simulateFeedrate = false;
  RecordingHost quiet;
  Backplot plot(ReadToolpathRecords(records), {}, o, quiet, texts);
  plot.press(BackplotKey::PlotToEnd);
  std::vector<BackplotMove> moves;
  for (int guard = 0; !plot.finished() && guard < 10'000'000; ++guard) {
    BackplotStep step = plot.next();
    if (step.move) moves.push_back(*step.move);
    if (step.finished) break;
  }
  return moves;
}

DialogImage PictureOfMoves(const std::vector<BackplotMove>& moves, int width, int height,
                           const PictureColours& colours) {
  DialogImage image;
  if (width <= 2 * kMargin || height <= 2 * kMargin) return image;
  RasterCanvas canvas(width, height, colours.background);
  std::vector<std::vector<Point2>> traces;
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  for (const BackplotMove& m : moves) {
    if (m.kind == BackplotMoveKind::Drill || !m.visible) continue;
    traces.push_back(Trace(m));
    for (const Point2& p : traces.back()) {
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
  }
  if (!traces.empty()) {
    const double spanX = std::max(maxX - minX, 1e-9), spanY = std::max(maxY - minY, 1e-9);
    const double scale = std::min((width - 2 * kMargin) / spanX, (height - 2 * kMargin) / spanY);
    // Centred; y up as on the drawing.
    const double offX = (width - spanX * scale) / 2, offY = (height - spanY * scale) / 2;
    const auto pixel = [&](const Point2& p) {
      return Pixel{static_cast<int32_t>(std::lround(offX + (p.x - minX) * scale)),
                   static_cast<int32_t>(std::lround(height - offY - (p.y - minY) * scale))};
    };
    size_t t = 0;
    for (const BackplotMove& m : moves) {
      if (m.kind == BackplotMoveKind::Drill || !m.visible) continue;
      const bool rapid = m.kind == BackplotMoveKind::Rapid;
      canvas.setColour(rapid ? colours.rapid : colours.feed);
      canvas.setStyle(rapid ? PenStyle::Dot : PenStyle::Solid);
      std::vector<Pixel> line;
      for (const Point2& p : traces[t]) line.push_back(pixel(p));
      ++t;
      canvas.polyline(line);
    }
  }
  image.width = width;
  image.height = height;
  const std::span<const uint32_t> px = canvas.pixels();
  image.pixels.assign(px.begin(), px.end());
  return image;
}

}  // namespace zk
