#include "view/raster_canvas.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstdlib>

namespace zk {

namespace {
// Dash patterns in pixels, on and off alternately.
constexpr unsigned kDot[] = {3, 3};
constexpr unsigned kDash[] = {18, 6};
constexpr unsigned kDashDot[] = {9, 6, 3, 6};

template <size_t N>
bool PatternAt(const unsigned (&pat)[N], unsigned phase) {
  unsigned total = 0;
  for (unsigned v : pat) total += v;
  phase %= total;
  for (size_t i = 0; i < N; ++i) {
    if (phase < pat[i]) return i % 2 == 0;
    phase -= pat[i];
  }
  return true;
}

// Liang-Barsky: clips the segment to the box, returns false when nothing is left.
bool ClipToBox(double& x1, double& y1, double& x2, double& y2, double xmin, double ymin, double xmax,
               double ymax) {
  double t0 = 0, t1 = 1;
  const double dx = x2 - x1, dy = y2 - y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - xmin, xmax - x1, y1 - ymin, ymax - y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
  }
  const double ox = x1, oy = y1;
  x1 = ox + t0 * dx;
  y1 = oy + t0 * dy;
  x2 = ox + t1 * dx;
  y2 = oy + t1 * dy;
  return true;
}
}  // namespace

RasterCanvas::RasterCanvas(int width, int height, Rgb background) {
  const int w = std::max(width, 1), h = std::max(height, 1);
  own_.assign(static_cast<size_t>(w) * h, 0);
  attach(own_.data(), w, h, w);
  clear(background);
}

RasterCanvas::RasterCanvas(uint32_t* pixels, int width, int height, int stride, uint8_t alpha)
    : alpha_(uint32_t(alpha) << 24) {
  attach(pixels, width, height, stride);
  bg_ = alpha_;
  pen_ = alpha_;
}

void RasterCanvas::attach(uint32_t* pixels, int width, int height, int stride) {
  px_ = pixels;
  w_ = std::max(width, 0);
  h_ = std::max(height, 0);
  stride_ = std::max(stride, w_);
  if (!px_) w_ = h_ = 0;  // nothing to draw on: every primitive is clipped away
}

void RasterCanvas::clear(Rgb background) {
  bg_ = Pack(background) | alpha_;
  if (stride_ == w_) {
    std::fill(px_, px_ + static_cast<size_t>(w_) * h_, bg_);
  } else {
    for (int y = 0; y < h_; ++y) {
      uint32_t* row = px_ + static_cast<size_t>(y) * stride_;
      std::fill(row, row + w_, bg_);
    }
  }
}

bool RasterCanvas::patternOn() {
  const unsigned p = phase_++;
  switch (style_) {
    case PenStyle::Solid: return true;
    case PenStyle::Dot: return PatternAt(kDot, p);
    case PenStyle::Dash: return PatternAt(kDash, p);
    case PenStyle::DashDot: return PatternAt(kDashDot, p);
  }
  return true;
}

void RasterCanvas::point(int32_t x, int32_t y) { plot(x, y); }

void RasterCanvas::line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  phase_ = 0;
  if (width_ > 1) {
    wideLine(x1, y1, x2, y2);
  } else {
    thinLine(x1, y1, x2, y2, false);
  }
}

void RasterCanvas::polyline(const std::vector<Pixel>& pts) {
  phase_ = 0;
  for (size_t i = 1; i < pts.size(); ++i) {
    if (width_ > 1) {
      wideLine(pts[i - 1].x, pts[i - 1].y, pts[i].x, pts[i].y);
    } else {
      thinLine(pts[i - 1].x, pts[i - 1].y, pts[i].x, pts[i].y, false);
    }
  }
}

void RasterCanvas::thinLine(double fx1, double fy1, double fx2, double fy2, bool lastPixel) {
  // Far ends are cut back to a margin around the buffer first, so a line
  // of any length costs only the pixels it can show.
  int x, y, xe, ye;
  bool endCut = false;
  if (fx1 >= -2 && fy1 >= -2 && fx2 >= -2 && fy2 >= -2 && fx1 <= w_ + 1 && fx2 <= w_ + 1 && fy1 <= h_ + 1 &&
      fy2 <= h_ + 1) {
    // Already near the buffer (the usual case): whole pixels as given.
    x = static_cast<int>(fx1), y = static_cast<int>(fy1), xe = static_cast<int>(fx2), ye = static_cast<int>(fy2);
  } else {
    const double ox2 = fx2, oy2 = fy2;
    if (!ClipToBox(fx1, fy1, fx2, fy2, -2, -2, w_ + 1, h_ + 1)) return;
    endCut = fx2 != ox2 || fy2 != oy2;
    x = static_cast<int>(std::lround(fx1)), y = static_cast<int>(std::lround(fy1));
    xe = static_cast<int>(std::lround(fx2)), ye = static_cast<int>(std::lround(fy2));
  }
  const int dx = std::abs(xe - x), dy = -std::abs(ye - y);
  const int sx = x < xe ? 1 : -1, sy = y < ye ? 1 : -1;
  int err = dx + dy;
  const bool fast = style_ == PenStyle::Solid && mode_ == DrawMode::CopyPen;
  for (;;) {
    if (x == xe && y == ye) {
      if (lastPixel || endCut) plot(x, y);
      break;
    }
    if (fast) {
      if (static_cast<unsigned>(x) < static_cast<unsigned>(w_) &&
          static_cast<unsigned>(y) < static_cast<unsigned>(h_))
        px_[static_cast<size_t>(y) * stride_ + x] = pen_;
    } else if (patternOn()) {
      plot(x, y);
    }
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

void RasterCanvas::span(int y, int x0, int x1) {
  if (y < 0 || y >= h_) return;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, w_ - 1);
  for (int x = x0; x <= x1; ++x) plot(x, y);
}

void RasterCanvas::wideLine(double x1, double y1, double x2, double y2) {
  // The pen is a disc: every pixel within half the width of the segment, each
  // painted once so that not-XOR drawing stays reversible.
  const double off = width_ % 2 == 0 ? 0.5 : 0.0;
  const double r = width_ / 2.0 - 0.1;
  if (!ClipToBox(x1, y1, x2, y2, -r - 2, -r - 2, w_ + r + 1, h_ + r + 1)) return;
  x1 += off, y1 += off, x2 += off, y2 += off;
  const double dx = x2 - x1, dy = y2 - y1;
  const double len2 = dx * dx + dy * dy;
  const int yTop = std::max(0, static_cast<int>(std::ceil(std::min(y1, y2) - r)));
  const int yBot = std::min(h_ - 1, static_cast<int>(std::floor(std::max(y1, y2) + r)));
  for (int y = yTop; y <= yBot; ++y) {
    double lo = 1e300, hi = -1e300;
    auto disc = [&](double cx, double cy) {
      const double h = r * r - (y - cy) * (y - cy);
      if (h < 0) return;
      const double s = std::sqrt(h);
      lo = std::min(lo, cx - s);
      hi = std::max(hi, cx + s);
    };
    disc(x1, y1);
    disc(x2, y2);
    if (len2 > 0) {
      // Body: |cross(d, p - p1)| <= r |d| and 0 <= dot(d, p - p1) <= |d|^2,
      // each linear in x along this row.
      double a = -1e300, b = 1e300;
      auto band = [&](double k, double c, double cmin, double cmax) {
        // cmin <= k x + c <= cmax
        if (k == 0) {
          if (c < cmin || c > cmax) a = 1e300;
          return;
        }
        double u = (cmin - c) / k, v = (cmax - c) / k;
        if (u > v) std::swap(u, v);
        a = std::max(a, u);
        b = std::min(b, v);
      };
      const double len = std::sqrt(len2);
      const double ry = y - y1;
      band(-dy, dy * x1 + dx * ry, -r * len, r * len);  // cross = dx*ry - dy*(x - x1)
      band(dx, -dx * x1 + dy * ry, 0, len2);            // dot = dx*(x - x1) + dy*ry
      if (a <= b) {
        lo = std::min(lo, a);
        hi = std::max(hi, b);
      }
    }
    if (lo <= hi) span(y, static_cast<int>(std::ceil(lo)), static_cast<int>(std::floor(hi)));
  }
}

void RasterCanvas::circle(int32_t cx, int32_t cy, int32_t r) {
  if (r < 0) r = r == INT32_MIN ? INT32_MAX : -r;
  if (r == 0) {
    plot(cx, cy);
    return;
  }
  // Wholly off the buffer, or the buffer wholly inside the circle: nothing shows.
  const double x = cx, y = cy, rr = r;
  if (x + rr < 0 || y + rr < 0 || x - rr >= w_ || y - rr >= h_) return;
  const double nx = std::max(std::fabs(x), std::fabs(x - (w_ - 1)));
  const double ny = std::max(std::fabs(y), std::fabs(y - (h_ - 1)));
  if (nx * nx + ny * ny < (rr - 1) * (rr - 1)) return;
  if (rr > 4.0 * (w_ + h_)) {
    farCircle(x, y, rr);
    return;
  }
  // Midpoint circle; the points are collected first so that each is set once.
  std::vector<Pixel> pts;
  int px = r, py = 0, err = 1 - r;
  while (px >= py) {
    const Pixel oct[8] = {{px, py}, {py, px}, {-py, px}, {-px, py}, {-px, -py}, {-py, -px}, {py, -px}, {px, -py}};
    for (const Pixel& p : oct) pts.push_back({cx + p.x, cy + p.y});
    ++py;
    if (err < 0) {
      err += 2 * py + 1;
    } else {
      --px;
      err += 2 * (py - px) + 1;
    }
  }
  std::sort(pts.begin(), pts.end(), [](const Pixel& a, const Pixel& b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
  });
  pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
  for (const Pixel& p : pts) plot(p.x, p.y);
}

// A circle far bigger than the buffer: only the part crossing the buffer is
// worked out, where each row and each column meets it, so the cost follows
// the buffer's size and not the radius.
void RasterCanvas::farCircle(double cx, double cy, double r) {
  std::vector<Pixel> pts;
  auto add = [&](double px, double py) {
    const double rx = std::round(px), ry = std::round(py);
    if (rx >= 0 && ry >= 0 && rx < w_ && ry < h_) pts.push_back({static_cast<int32_t>(rx), static_cast<int32_t>(ry)});
  };
  for (int row = 0; row < h_; ++row) {
    const double d = r * r - (row - cy) * (row - cy);
    if (d < 0) continue;
    const double s = std::sqrt(d);
    add(cx - s, row);
    add(cx + s, row);
  }
  for (int col = 0; col < w_; ++col) {
    const double d = r * r - (col - cx) * (col - cx);
    if (d < 0) continue;
    const double s = std::sqrt(d);
    add(col, cy - s);
    add(col, cy + s);
  }
  std::sort(pts.begin(), pts.end(), [](const Pixel& a, const Pixel& b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
  });
  pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
  for (const Pixel& p : pts) plot(p.x, p.y);
}

void RasterCanvas::fillRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  for (int32_t row = std::max(y, 0); row < std::min<int64_t>(int64_t(y) + h, h_); ++row)
    span(row, x, static_cast<int>(std::min<int64_t>(int64_t(x) + w - 1, w_ - 1)));
}

}  // namespace zk
