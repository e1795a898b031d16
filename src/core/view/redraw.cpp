/*
 * Renders stored drawing elements onto a window's canvas. ReadSlot copies a store slot into a
 * WorkElem. render resolves its colour through the palette, caching the last result, applies any
 * line style, and dispatches by type to the point, line and arc primitives, which project through
 * the window's ScreenMap and clip before calling the canvas. useWindow must succeed before
 * anything is drawn, and the public entry points usually leave the canvas in NotXorPen mode.
 * fullRedraw paints free geometry, then chain and group members, then annotations, and polls host
 * events so the user can abort.
 */
#include "view/redraw.h"

#include <algorithm>
#include <cmath>

#include "base/tolerances.h"
#include "base/support.h"
#include "base/host.h"
#include "base/message_table.h"
#include "base/msg_ids.h"
#include "store/element_store.h"

namespace zk {

namespace {
// Compared against differences of host_.nowMs(), so the value is in milliseconds.
constexpr double kPollMs = 1200;         // events run this often during a redraw
constexpr int kBackgroundLink = 32765;   // a thick line with this link draws in the background
constexpr int kMaxArcSegments = 200000;  // a huge circle deep in a zoom stays bounded
constexpr double kClipTolerance = 0.0002;

// Accepts non-negative types up to ThickArc, plus Hatch; pass 3 skips Hatch, so hatches are drawn
// only in the first two passes.
bool IsDrawableFree(int type) { return type >= 0 && (type <= et::ThickArc || type == et::Hatch); }

// lrint rounds in the current rounding mode, which by default sends halves to the even neighbour:
// 2.5 gives 2 and 3.5 gives 4.
int CInt(double v) { return static_cast<int>(std::lrint(v)); }

// The colour of a member: group colour for links -1 .. -MaximumChains, else chain.
int MemberColour(int link, int ownColour, int maximumChains) {
  // With maximumChains 10, link -3 gives Group while links -11 and 4 give Chain; an own colour
  // carrying the dimension flag passes the flag on to the result.
  const int c = (link < 0 && link >= -maximumChains) ? cc::Group : cc::Chain;
  return ownColour >= cc::DimensionFlag ? c + cc::DimensionFlag : c;
}
}  // namespace

// Texts keep their string and get value 0, and every other type takes num as its value. taper
// holds that value only for Taper-coloured elements and is 0 otherwise.
void ReadSlot(const ElementStore& store, int32_t n, WorkElem& e) {
  const Slot& s = store.slot(n);
  e.type = static_cast<int16_t>(TypeOfCode(s.code));
  e.x = s.x;
  e.layer = static_cast<int16_t>(LayerOfCode(s.code));
  e.link = s.link;
  e.colour = s.colour;
  if (e.type == et::Text || e.type == et::DeletedText) {
    e.text = s.text;
    e.value = 0;
  } else {
    e.value = s.num;
  }
  e.taper = e.colour == cc::Taper ? e.value : 0;
}

// d is the step tolerance in drawing units: arcDrawStep pixels divided by the scale, where a
// non-positive scale counts as 1, and 15 times finer for toolpath moves. A radius below d gets one
// segment. Otherwise the step angle comes from r - d and the chord, and the count is sweep / step
// + 1, capped at kMaxArcSegments. The count is halved while a dash style is active, and it is
// never less than 1.
int ArcSegmentCount(double radius, double sweep, double scale, double arcDrawStep, bool halved,
                    bool wirePath) {
  const double r = std::fabs(radius);
  double d = arcDrawStep / (scale > 0 ? scale : 1);
  if (wirePath) d /= 15;
  int n = 1;
  if (!(r < d)) {
    const double step = QZANG(r - d, 2 * std::sqrt(std::max(0.0, r * r - (r - d) * (r - d))));
    const double want = step > 0 ? std::fabs(sweep) / step + 1 : 1;
    n = want > kMaxArcSegments ? kMaxArcSegments : CInt(want);
  }
  if (halved) n = CInt(n / 2.0);
  return std::max(n, 1);
}

Renderer::Renderer(ElementStore& store, Host& host, const MessageTable& texts,
                   const DisplaySettings& settings, ViewState& view, Palette& palette)
    : store_(store), host_(host), texts_(texts), settings_(settings), view_(view), palette_(palette) {}

// A canvas set in the view state takes precedence over the host's canvas for that window; an
// out-of-range index gives null.
Canvas* Renderer::canvasOf(int window) const {
  if (window < 0 || window >= kWindowCount) return nullptr;
  if (Canvas* c = view_.canvases[static_cast<size_t>(window)]) return c;
  return host_.canvas(window);
}

bool Renderer::useWindow(int window) {
  // The colour cache is dropped because resolution depends on the thumbnail flag, which the cache
  // key does not include.
  cacheValid_ = false;
  canvas_ = canvasOf(window);
  window_ = window;
  // canvas_ stays null on failure, so every primitive called afterwards returns at once.
  if (!canvas_) return false;
  map_ = ScreenMap::For(view_, window, settings_);
  width_ = canvas_->width();
  height_ = canvas_->height();
  thumbnail_ = window == kThumbnailWindow;
  return true;
}

void Renderer::setColour(Rgb c) {
  // The renderer keeps its own copies of pen, width and style so that render can compare them and
  // restore the defaults, even when no canvas is attached.
  pen_ = c;
  if (canvas_) canvas_->setColour(c);
}
void Renderer::setWidth(int w) {
  penWidth_ = std::max(w, 1);
  if (canvas_) canvas_->setWidth(penWidth_);
}
void Renderer::setStyle(PenStyle s) {
  style_ = s;
  if (canvas_) canvas_->setStyle(s);
}
void Renderer::setMode(DrawMode m) {
  // The mode is passed through without being stored.
  if (canvas_) canvas_->setMode(m);
}

bool Renderer::visibleLayer(int layer) const {
  // Negative layers and layers from kInternalLayer up are always visible; any other layer indexes
  // layerVisible.
  if (layer >= kInternalLayer || layer < 0) return true;
  return store_.layerVisible[static_cast<size_t>(layer)];
}

bool Renderer::lineStyleActive() const { return style_ == PenStyle::Dot || style_ == PenStyle::DashDot; }

// --- primitives ---------------------------------------------------------------------

void Renderer::drawPoint(double x, double y, double z, Rgb c) {
  if (!canvas_) return;
  // Draws a cross with arms u pixels long (2 on the thumbnail, 4 elsewhere). It is skipped when
  // the point lies beyond the draw limit or more than u pixels outside the window.
  const int u = thumbnail_ ? 2 : 4;
  const PixelD p = map_.toScreenD(x, y, z);
  const double lim = map_.drawLimit();
  if (!(std::fabs(p.x) <= lim && std::fabs(p.y) <= lim)) return;
  if (p.x < -u || p.y < -u || p.x > width_ + u || p.y > height_ + u) return;
  const Pixel q = map_.toPixel(p);
  setColour(c);
  // The horizontal arm runs from x - u + 1 to x + u and the vertical arm from y + u - 1 to y - u,
  // so each arm is 2u pixels long.
  canvas_->line(q.x - u + 1, q.y, q.x + u, q.y);
  canvas_->line(q.x, q.y + u - 1, q.x, q.y - u);
  // The centre pixel is cleared to the background so the cross reads as hollow; the pen is then
  // set back to c for the caller.
  setColour(targetBackground());
  canvas_->point(q.x, q.y);
  setColour(c);
}

void Renderer::endpointDot(Pixel p) {
  // The square is 5 pixels for heavy lines and 3 otherwise, placed by integer halving: for a
  // 5-pixel square the top-left corner is at p - 2.
  const int s = heavy_ ? 5 : 3;
  canvas_->fillRect(p.x - s / 2, p.y - s / 2, s, s);
}

void Renderer::drawLine(double x1, double y1, double x2, double y2, double z1, double z2, Rgb c) {
  if (!canvas_) return;
  PixelD a = map_.toScreenD(x1, y1, z1);
  PixelD b = map_.toScreenD(x2, y2, z2);
  const double w = width_, h = height_;
  // Quick rejection when both ends lie beyond the same edge of the window.
  if ((a.x < 0 && b.x < 0) || (a.x > w && b.x > w) || (a.y < 0 && b.y < 0) || (a.y > h && b.y > h)) return;
  if (!(std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y))) return;
  // Far ends are cut back to the circle through the window's corners, in
  // floating point, so that the drawn part keeps its true direction.
  const double cx = w / 2, cy = h / 2, r2 = (w * w + h * h) / 4;
  auto outside = [&](const PixelD& p) { return (p.x - cx) * (p.x - cx) + (p.y - cy) * (p.y - cy) > r2; };
  // Solves |a + t(b - a) - centre|² = r2 for t. A slightly negative discriminant, within the
  // tolerance, is treated as a tangent. Example: in an 800x600 window the centre is (400, 300) and
  // r2 is 250000, so the radius is 500.
  if (outside(a) || outside(b)) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double fx = a.x - cx, fy = a.y - cy;
    const double qa = dx * dx + dy * dy;
    if (qa == 0) return;
    const double qb = 2 * (fx * dx + fy * dy);
    const double qc = fx * fx + fy * fy - r2;
    double disc = qb * qb - 4 * qa * qc;
    if (disc < 0) {
      if (disc < -kClipTolerance * 4 * qa) return;  // misses the circle
      disc = 0;
    }
    const double sq = std::sqrt(disc);
    // Clamping to [0, 1] leaves an end that is already inside the circle where it is.
    const double t0 = std::max(0.0, (-qb - sq) / (2 * qa));
    const double t1 = std::min(1.0, (-qb + sq) / (2 * qa));
    if (t0 > t1) return;
    const PixelD na{a.x + t0 * dx, a.y + t0 * dy};
    const PixelD nb{a.x + t1 * dx, a.y + t1 * dy};
    a = na;
    b = nb;
  }
  const Pixel pa = map_.toPixel(a), pb = map_.toPixel(b);
  setColour(c);
  canvas_->line(pa.x, pa.y, pb.x, pb.y);
  // The end pixel is plotted on its own after the line.
  canvas_->point(pb.x, pb.y);
  if (endpointsVisible) {
    endpointDot(pa);
    endpointDot(pb);
  }
}

void Renderer::drawArc(double cx, double cy, double cz, double start, double end, double radius, Rgb c) {
  if (!canvas_ || radius == 0 || !std::isfinite(radius)) return;
  // Wholly outside the window: no projection makes a circle bigger than its radius.
  const PixelD pc = map_.toScreenD(cx, cy, cz);
  // This bound uses the larger of 1 and the aspect, so stretching along one axis cannot make a
  // visible arc fail the test.
  const double rp = std::fabs(radius) * map_.scale * std::max(1.0, map_.aspect);
  if (!(pc.x + rp >= 0 && pc.x - rp <= width_ && pc.y + rp >= 0 && pc.y - rp <= height_)) return;
  if (!(std::isfinite(start) && std::isfinite(end))) return;
  // Positive radii run counter-clockwise from start to end, negative ones clockwise.
  if (radius > 0) {
    // Example: start 350 and end 10 give ceil(340/360 + tiny) = 1, so end becomes 370, a sweep of
    // 20°. Equal angles give a full 360° turn. The second test catches any case where rounding
    // still leaves end <= start.
    if (end <= start) end += 360 * std::ceil((start - end) / 360 + 1e-12);
    if (end <= start) end += 360;
  } else {
    // Negative radii move start above end instead, so a1 - a0 comes out negative and the turning
    // below runs clockwise.
    if (start <= end) start += 360 * std::ceil((end - start) / 360 + 1e-12);
    if (start <= end) start += 360;
  }
  const double a0 = QZDEGTORAD(start), a1 = QZDEGTORAD(end);
  const int n = ArcSegmentCount(radius, a1 - a0, map_.scale, settings_.arcDrawStep, lineStyleActive(),
                                wirePath_);
  setColour(c);
  const double lim = map_.drawLimit();
  const double w = width_, h = height_;
  // Points by turning the radius vector one step at a time (no trigonometry
  // per point); the last one is taken at the exact end angle.
  const double stepCos = std::cos((a1 - a0) / n), stepSin = std::sin((a1 - a0) / n);
  double ux = radius * std::cos(a0), uy = radius * std::sin(a0);
  run_.clear();
  PixelD prev = map_.toScreenD(cx + ux, cy + uy, cz);
  const PixelD first = prev;
  PixelD last = prev;
  // Consecutive screen points join the current run while the step is in range and does not lie
  // wholly beyond one edge. A step that fails either test ends the run as one polyline, so arcs
  // that leave the window are drawn in pieces.
  for (int i = 1; i <= n; ++i) {
    if (i == n) {
      ux = radius * std::cos(a1);
      uy = radius * std::sin(a1);
    } else {
      const double t = ux * stepCos - uy * stepSin;
      uy = ux * stepSin + uy * stepCos;
      ux = t;
    }
    const PixelD cur = map_.toScreenD(cx + ux, cy + uy, cz);
    const bool offEdge = (prev.x < 0 && cur.x < 0) || (prev.x > w && cur.x > w) || (prev.y < 0 && cur.y < 0) ||
                         (prev.y > h && cur.y > h);
    const bool inRange = std::fabs(prev.x) <= lim && std::fabs(prev.y) <= lim && std::fabs(cur.x) <= lim &&
                         std::fabs(cur.y) <= lim;
    if (!offEdge && inRange) {
      if (run_.empty()) run_.push_back(map_.toPixel(prev));
      run_.push_back(map_.toPixel(cur));
    } else if (!run_.empty()) {
      canvas_->polyline(run_);
      run_.clear();
    }
    prev = cur;
    last = cur;
  }
  if (!run_.empty()) canvas_->polyline(run_);
  if (endpointsVisible) {
    // The dots mark the arc's first and last computed points, each only if it lies within the draw
    // limit.
    if (std::fabs(first.x) <= lim && std::fabs(first.y) <= lim) endpointDot(map_.toPixel(first));
    if (std::fabs(last.x) <= lim && std::fabs(last.y) <= lim) endpointDot(map_.toPixel(last));
  }
}

// --- the element renderer -------------------------------------------------------------

int Renderer::render(const WorkElem& e, int colour) {
  // Returns the resolved colour code, or the code it was given when nothing is drawn.
  if (!canvas_) return colour;
  // While a toolpath is displayed, elements on hidden layers are still drawn.
  if (!visibleLayer(e.layer) && !view_.toolpathDisplayed) return colour;
  ColourContext ctx;
  ctx.thumbnail = thumbnail_;
  ctx.printing = view_.printing;
  ctx.erasing = erasing_;
  ctx.currentColour = currentColour;
  ctx.previous = previousRgb_;
  if (thumbnail_) ctx.background = kThumbnailBackground;
  // Consecutive elements mostly share a code: resolve only when it changes.
  if (!(cacheValid_ && colour == cacheCode_ && !erasing_ && previousRgb_ == cacheResult_.rgb &&
        targetBackground() == cacheBackground_ && currentColour == cacheCurrent_)) {
    cacheResult_ = palette_.resolve(colour, ctx);
    cacheCode_ = colour;
    cacheBackground_ = targetBackground();
    cacheCurrent_ = currentColour;
    cacheValid_ = !erasing_ && colour >= 0 && colour < 24;  // 24..99 depend on the previous element
  }
  colour = cacheResult_.code;
  const Rgb rgb = cacheResult_.rgb;
  // The next element's context sees this colour as its previous colour, and the cache test
  // compares against it.
  previousRgb_ = rgb;

  heavy_ = false;
  const bool textType = e.type == et::Text || e.type == et::DeletedText;
  // The line style comes from the value field, except for texts and taper elements, whose value
  // means something else; see ReadSlot.
  if (settings_.lineStyle && !textType && e.colour != cc::Taper) {
    if (e.value == ls::Dashed) {
      setStyle(PenStyle::Dot);
    } else if (e.value == ls::Centre) {
      setStyle(PenStyle::DashDot);
    } else if (e.value == ls::Heavy) {
      setStyle(PenStyle::Solid);
      setWidth(3);
      heavy_ = true;
    }
  }

  switch (e.type) {
    case et::Point:
    case et::ChainStart:
    case et::SplineMarker: drawPoint(e.x[1], e.x[2], e.x[3], rgb); break;
    case et::Line:
    case et::Hatch: drawLine(e.x[1], e.x[2], e.x[4], e.x[5], e.x[3], e.x[6], rgb); break;
    // Arc fields: x[1..3] are the centre, x[4] is the radius, and x[5] and x[6] are the start and
    // end angles in degrees.
    case et::Arc: drawArc(e.x[1], e.x[2], e.x[3], e.x[5], e.x[6], e.x[4], rgb); break;
    case et::ThickLine: renderThickLine(e, rgb); break;
    case et::ThickArc: renderThickArc(e, rgb); break;
    case et::Dimension:
    case et::Dimension2:
      if (dimensionRenderer) dimensionRenderer(*this, e, colour);
      break;
    case et::Text:
      setColour(rgb);
      renderText(e);
      break;
    default:
      // Types -1 to -18 are skipped silently; any other unknown type beeps and shows an error box.
      if (e.type < 0 && e.type >= -18) break;  // deleted or invalid: never drawn
      host_.beep();
      host_.messageBox(texts_(msg::ErrorType) + std::to_string(e.type) + texts_(msg::Unknown),
                       texts_(msg::TypeError), mb::Exclamation);
      break;
  }
  // Width and style go back to 1 and baseStyle_ after each element, so a heavy or dashed element
  // does not carry over into the next one.
  heavy_ = false;
  if (penWidth_ != 1) setWidth(1);
  if (style_ != baseStyle_) setStyle(baseStyle_);
  return colour;
}

void Renderer::renderText(const WorkElem& e) {
  if (map_.rotated()) return;  // texts lie in the XY plane only
  std::string s = e.text;
  // Character 172 ends the visible part (dimension scaling marker).
  size_t cut = s.find("\xC2\xAC");
  // The two-byte UTF-8 form of character 172 is searched first, then the single byte, so the text
  // is cut in either encoding.
  if (cut == std::string::npos) cut = s.find('\xAC');
  if (cut != std::string::npos) s.resize(cut);
  const Pixel p = map_.toScreen(e.x[1], e.x[2], 0);
  // The text height is |x[6]| in drawing units scaled to pixels; the angle is always 0.
  canvas_->text(s, p.x, p.y, std::fabs(e.x[6]) * map_.scale, 0);
}

void Renderer::renderThickLine(const WorkElem& e, Rgb rgb) {
  double w = e.x[6];
  // x[6] is the half-width. Linked thick lines drop its sign; a negative width, a rotated view or
  // openTool draws only an outline or the centre line.
  if (e.link > 0) w = std::fabs(w);
  const double x1 = e.x[1], y1 = e.x[2], z = e.x[3], x2 = e.x[4], y2 = e.x[5];
  const Rgb outlineRgb = erasing_ ? palette_.special.background : Rgb{0, 0, 0};
  if (map_.rotated() || w < 0 || settings_.openTool) {
    if (!view_.toolpathDisplayed && settings_.showOutline) {
      outlineThickLine(x1, y1, x2, y2, z, w, outlineRgb);
    } else {
      drawLine(x1, y1, x2, y2, z, z, rgb);
    }
    return;
  }
  // The pen spans the full width in pixels: half-width 0.5 at scale 10 gives 10. With a non-unit
  // aspect the pen is 1 pixel wide, and when outlines are shown the stroke is skipped entirely.
  int width = std::max(1, CInt(std::fabs(w) * 2 * map_.scale));
  bool outlineOnly = false;
  if (settings_.aspect != 1) {
    width = 1;
    outlineOnly = settings_.showOutline;
  }
  if (!outlineOnly) {
    setWidth(width);
    // A thick line with kBackgroundLink is stroked in the background colour.
    drawLine(x1, y1, x2, y2, z, z, e.link == kBackgroundLink ? targetBackground() : rgb);
    setWidth(1);
  }
  if (settings_.showOutline && !view_.toolpathDisplayed) outlineThickLine(x1, y1, x2, y2, z, w, outlineRgb);
  // For positive widths both ends get a cross in the background colour, unless a toolpath is
  // displayed.
  if (w > 0 && !view_.toolpathDisplayed) {
    drawPoint(x1, y1, z, targetBackground());
    drawPoint(x2, y2, z, targetBackground());
  }
}

void Renderer::outlineThickLine(double x1, double y1, double x2, double y2, double z, double w, Rgb c) {
  w = std::fabs(w);
  const double dir = QZRADTODEG(QZANG(x2 - x1, y2 - y1));
  // The outline is two half circles of radius w around the ends plus two sides offset by the
  // normal (nx, ny), which has length w.
  const double nx = -std::sin(QZDEGTORAD(dir)) * w, ny = std::cos(QZDEGTORAD(dir)) * w;
  drawArc(x2, y2, z, dir - 90, dir + 90, w, c);
  drawArc(x1, y1, z, dir + 90, dir + 270, w, c);
  drawLine(x1 + nx, y1 + ny, x2 + nx, y2 + ny, z, z, c);
  drawLine(x1 - nx, y1 - ny, x2 - nx, y2 - ny, z, z, c);
}

void Renderer::renderThickArc(const WorkElem& e, Rgb rgb) {
  const double cx = e.x[1], cy = e.x[2], hw = e.x[3], r = e.x[4], a0 = e.x[5], a1 = e.x[6];
  const Rgb outlineRgb = erasing_ ? palette_.special.background : Rgb{0, 0, 0};
  if (map_.rotated() || hw < 0 || settings_.openTool) {
    if (!view_.toolpathDisplayed && settings_.showOutline) {
      outlineThickArc(cx, cy, r, hw, a0, a1, outlineRgb);
    } else {
      drawArc(cx, cy, 0, a0, a1, r, rgb);
    }
    return;
  }
  int width = std::max(1, CInt(hw * 2 * map_.scale));
  bool outlineOnly = false;
  if (settings_.aspect != 1) {
    width = 1;
    outlineOnly = settings_.showOutline;
  }
  if (!outlineOnly) {
    setWidth(width);
    drawArc(cx, cy, 0, a0, a1, r, rgb);
    setWidth(1);
  }
  if (settings_.showOutline && !view_.toolpathDisplayed) outlineThickArc(cx, cy, r, hw, a0, a1, outlineRgb);
}

void Renderer::outlineThickArc(double cx, double cy, double r, double hw, double a0, double a1, Rgb c) {
  hw = std::fabs(hw);
  // An edge is drawn only if its radius is nonzero and has the same sign as r: r = 5 and hw = 6
  // give -1, so that inner edge is skipped.
  for (double rr : {r + hw, r - hw})
    if (rr != 0 && (rr > 0) == (r > 0)) drawArc(cx, cy, 0, a0, a1, rr, c);
  // Caps: half circles beyond each end, facing along the direction of travel.
  const double turn = r > 0 ? 90 : -90;
  const double tEnd = a1 + turn, tStart = a0 + turn;
  const double ex = cx + r * std::cos(QZDEGTORAD(a1)), ey = cy + r * std::sin(QZDEGTORAD(a1));
  const double sx = cx + r * std::cos(QZDEGTORAD(a0)), sy = cy + r * std::sin(QZDEGTORAD(a0));
  drawArc(ex, ey, 0, tEnd - 90, tEnd + 90, hw, c);
  drawArc(sx, sy, 0, tStart + 90, tStart + 270, hw, c);
}

// --- single elements --------------------------------------------------------------------

int Renderer::drawElement(const WorkElem& e, int colour) {
  if (!visibleLayer(e.layer)) return colour;
  // kOwnColour means the element's own stored colour.
  if (colour == kOwnColour) colour = e.colour;
  // Texts live in the main window only.
  const int window = e.type == et::Text ? kMainWindow : view_.current;
  if (!useWindow(window)) return colour;
  // Drawing happens in CopyPen, and afterwards the mode is left at NotXorPen, as the other entry
  // points leave it.
  setMode(DrawMode::CopyPen);
  colour = render(e, colour);
  setMode(DrawMode::NotXorPen);
  // Texts are flushed at once, since they are drawn outside a full redraw.
  if (e.type == et::Text) canvas_->flush();
  return colour;
}

int Renderer::drawWorkingElement(int colour) { return drawElement(store_.el, colour); }

void Renderer::eraseElement(const WorkElem& e) {
  const int window = view_.current;
  if (!useWindow(window)) return;
  erasing_ = true;
  setMode(DrawMode::CopyPen);
  // Erasing redraws the element in the background code and keeps the dimension flag, so dimensions
  // take the same path as when they were drawn.
  render(e, e.colour >= cc::DimensionFlag ? cc::Background + cc::DimensionFlag : cc::Background);
  setMode(DrawMode::NotXorPen);
  erasing_ = false;
}

void Renderer::drawSlot(int32_t slot, int colour) {
  if (!store_.validSlot(slot)) return;
  WorkElem e;
  ReadSlot(store_, slot, e);
  drawElement(e, colour);
}

void Renderer::eraseSlot(int32_t slot) {
  if (!store_.validSlot(slot)) return;
  WorkElem e;
  ReadSlot(store_, slot, e);
  eraseElement(e);
}

void Renderer::highlightSlot(int32_t slot) {
  if (!store_.validSlot(slot) || !useWindow(view_.current)) return;
  WorkElem e;
  ReadSlot(store_, slot, e);
  if (e.type < 0) return;
  // On RasterCanvas, NotXorPen sets a pixel to the complement of pen XOR pixel; applying it twice
  // restores the pixel, so a second highlight removes the first.
  setMode(DrawMode::NotXorPen);
  render(e, cc::Highlight);
}

// Drawn in NotXorPen, so drawing the same label again removes it. The label sits gravity pixels
// right of and above the point.
void Renderer::toggleLabel(const std::string& text, double x, double y, double z, int colour) {
  if (text.empty() || !useWindow(view_.current)) return;
  constexpr double kLabelPixels = 10;
  const Pixel p = map_.toScreen(x, y, z);
  const auto g = static_cast<int32_t>(std::lround(settings_.gravity()));
  setMode(DrawMode::NotXorPen);
  setColour(palette_.colourOf(colour, {}));
  canvas_->text(text, p.x + g, p.y - g, kLabelPixels, 0);
  canvas_->flush();
}

// --- toolpath moves ---------------------------------------------------------------------

void Renderer::drawToolpathMove(const WorkElem& e, int colour, PenStyle style) {
  if (!visibleLayer(e.layer)) return;
  const int window = e.type == et::Text ? kMainWindow : view_.current;
  if (!useWindow(window)) return;
  setMode(DrawMode::CopyPen);
  // Setting baseStyle_ makes render restore this move's style, not Solid, after each element.
  baseStyle_ = style;
  setStyle(style);
  // wirePath_ makes arcs in this move use a step 15 times finer.
  wirePath_ = true;
  render(e, colour);
  wirePath_ = false;
  baseStyle_ = PenStyle::Solid;
  setStyle(PenStyle::Solid);
  setMode(DrawMode::NotXorPen);

  DrawingPoint start{e.x[1], e.x[2]}, end{e.x[4], e.x[5]};
  // For arcs the ends are computed from the centre, radius and angles; for other types x[1..2] and
  // x[4..5] are the ends.
  if (e.type == et::Arc || e.type == et::ThickArc) {
    const double r = e.x[4];
    start = {e.x[1] + r * std::cos(QZDEGTORAD(e.x[5])), e.x[2] + r * std::sin(QZDEGTORAD(e.x[5]))};
    end = {e.x[1] + r * std::cos(QZDEGTORAD(e.x[6])), e.x[2] + r * std::sin(QZDEGTORAD(e.x[6]))};
  }
  if (view_.toolpathDisplayed)
    lastMoveJoined = SameCoordinate(start.x, lastMoveEnd.x) && SameCoordinate(start.y, lastMoveEnd.y);
  lastMoveEnd = end;
}

void Renderer::drawToolpathPoint(double x, double y, double z, int pixels) {
  if (!useWindow(view_.current)) return;
  const PixelD p = map_.toScreenD(x, y, z);
  const double lim = map_.drawLimit();
  if (!(std::fabs(p.x) <= lim && std::fabs(p.y) <= lim)) return;
  setMode(DrawMode::CopyPen);
  setColour(palette_.special.stop);
  const Pixel q = map_.toPixel(p);
  canvas_->circle(q.x, q.y, pixels);
  setMode(DrawMode::NotXorPen);
}

// --- full redraw -----------------------------------------------------------------------

bool Renderer::pollAbort(double& lastPoll) {
  const double now = host_.nowMs();
  // Events are pumped at most once per kPollMs; pumpEvents returning true sets the store's abort
  // flag, which then stays set.
  if (now - lastPoll >= kPollMs) {
    lastPoll = now;
    if (host_.pumpEvents()) store_.abort = true;
  }
  return store_.abort;
}

void Renderer::fullRedraw() {
  if (!useWindow(view_.current)) return;
  store_.busy = true;
  store_.abort = false;
  double lastPoll = host_.nowMs();
  baseStyle_ = PenStyle::Solid;
  setStyle(PenStyle::Solid);
  setWidth(1);
  setMode(DrawMode::CopyPen);
  host_.setWaitCursor(true);

  // The scan ends at the parked slot when it is at least 11, otherwise at the element count. It
  // starts at 11, or at 12 when a preview is being read.
  const int32_t last = store_.parked >= 11 ? store_.parked : store_.count;
  const int32_t first = readingPreview ? 12 : 11;
  int32_t firstLinked = 0, lastLinked = -1, firstNote = 0, lastNote = -1;
  WorkElem e;

  // Pass 1: free geometry.
  for (int32_t n = first; n <= last; ++n) {
    // The clock is read only every 64 slots, keeping the cost of polling low.
    if ((n & 63) == 0 && pollAbort(lastPoll)) break;
    if (store_.abort) break;
    const int type = store_.typeAt(n);
    if (type > et::ThickArc) {
      // The range of annotation slots is recorded here even for layers that are hidden, and pass 3
      // checks visibility again.
      if (firstNote == 0) firstNote = n;
      lastNote = n;
    }
    if (!IsDrawableFree(type) || !visibleLayer(store_.layerAt(n))) continue;
    ReadSlot(store_, n, e);
    // Thumbnails and hatches with a positive link are unlinked, so they draw in their own colour
    // in this pass.
    if (thumbnail_) e.link = 0;
    if (e.type == et::Hatch && e.link > 0) e.link = 0;
    if (e.link != 0) {
      // Linked elements only widen the range for pass 2 here.
      if (firstLinked == 0) firstLinked = n;
      lastLinked = n;
      continue;
    }
    render(e, e.colour);
  }

  // Pass 2: chain and group members over the free geometry.
  for (int32_t n = firstLinked; n <= lastLinked && !store_.abort; ++n) {
    if ((n & 63) == 0 && pollAbort(lastPoll)) break;
    const int type = store_.typeAt(n);
    if (!IsDrawableFree(type) || !visibleLayer(store_.layerAt(n))) continue;
    ReadSlot(store_, n, e);
    if (e.type == et::Hatch && e.link > 0) e.link = 0;
    // Unlinked elements were already drawn in pass 1.
    if (e.link == 0) continue;
    render(e, MemberColour(e.link, e.colour, settings_.maximumChains));
  }

  // Pass 3: annotations over everything.
  for (int32_t n = firstNote; n <= lastNote && !store_.abort; ++n) {
    if ((n & 63) == 0 && pollAbort(lastPoll)) break;
    const int type = store_.typeAt(n);
    // Pass 3 draws types from Dimension up, except Hatch, which the earlier passes handle. Texts
    // are skipped in rotated views.
    if (type < et::Dimension || type == et::Hatch || !visibleLayer(store_.layerAt(n))) continue;
    ReadSlot(store_, n, e);
    if (thumbnail_) e.link = 0;
    if (e.type == et::Text && map_.rotated()) continue;
    render(e, e.link == 0 ? e.colour : MemberColour(e.link, e.colour, settings_.maximumChains));
  }

  if (!store_.abort) {
    // A selection of more than one slot is redrawn dotted in the chain colour, on top of the three
    // passes.
    if (selection.size() > 1) {
      baseStyle_ = PenStyle::Dot;
      setStyle(PenStyle::Dot);
      for (int32_t n : selection) {
        if (!store_.validSlot(n) || store_.typeAt(n) < 0) continue;
        ReadSlot(store_, n, e);
        render(e, cc::Chain);
      }
      baseStyle_ = PenStyle::Solid;
      setStyle(PenStyle::Solid);
    }
    if (floatingText) floatingText(*this);
    // Scratch candidates and highlights are drawn in NotXorPen.
    setMode(DrawMode::NotXorPen);
    if (candidatesShown) {
      for (int32_t n = 1; n <= kScratchSlots; ++n) {
        ReadSlot(store_, n, e);
        if (e.type >= 0) render(e, cc::Highlight);
      }
    }
    for (int32_t n : highlighted) {
      if (n <= 0 || !store_.validSlot(n)) continue;
      ReadSlot(store_, n, e);
      if (e.type >= 0) render(e, cc::Highlight);
    }
  } else {
    setMode(DrawMode::NotXorPen);
  }

  // An aborted redraw returns without the final event pump and without flushing the canvas.
  if (store_.abort) {
    store_.busy = false;
    store_.abort = false;
    host_.setWaitCursor(false);
    return;
  }
  // Events are pumped once more before the canvas is flushed.
  host_.pumpEvents();
  store_.busy = false;
  canvas_->flush();
  host_.setWaitCursor(false);
}

}  // namespace zk
