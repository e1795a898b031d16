/*
 * Composes a printed sheet on a canvas measured in units per millimetre. It clears the canvas to
 * white, draws the frame and title-block rules, binds the display's main window to the canvas with
 * a scale and origin that centre the chosen box in the drawing area, renders the drawing and the
 * optional toolpath, then writes the title texts. The display is switched to print settings for
 * this, and only the window binding is undone before returning.
 */
#include "view/print_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/message_table.h"
#include "base/msg_ids.h"
#include "view/view.h"

namespace zk {

namespace {

constexpr Rgb kPaper{255, 255, 255};
constexpr Rgb kInk{0, 0, 0};
constexpr double kLabelMm = 2.5;   // text height of a title cell's label
constexpr double kValueMm = 4.0;   // and of its value
constexpr double kSpanFloor = 1e-9;

// Up to two decimals, without trailing zeros.
std::string Short(double v) {
  // Example: 2.5 formats as 2.50 and is cut to 2.5; 4 becomes 4.00, then 4.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

// An empty side contributes nothing, so an empty toolpath box leaves the drawing's box unchanged.
Extents Union(Extents a, const Extents& b) {
  if (b.empty()) return a;
  if (a.empty()) return b;
  a.xMin = std::min(a.xMin, b.xMin);
  a.xMax = std::max(a.xMax, b.xMax);
  a.yMin = std::min(a.yMin, b.yMin);
  a.yMax = std::max(a.yMax, b.yMax);
  return a;
}

int32_t Units(double v) { return static_cast<int32_t>(std::lround(v)); }

void Rectangle(Canvas& c, double x0, double y0, double x1, double y1) {
  c.polyline({{Units(x0), Units(y0)}, {Units(x1), Units(y0)}, {Units(x1), Units(y1)}, {Units(x0), Units(y1)},
              {Units(x0), Units(y0)}});
  c.point(Units(x0), Units(y0));
}

}  // namespace

std::string ScaleText(double mmPerUnit) {
  // Zero, negative, NaN and infinite scales all show as 1:1, as do scales within 0.005 of it;
  // otherwise 0.4 gives 1:2.5 and 4 gives 4:1.
  if (!(mmPerUnit > 0) || !std::isfinite(mmPerUnit)) return "1:1";
  if (std::fabs(mmPerUnit - 1) < 0.005) return "1:1";
  if (mmPerUnit < 1) return "1:" + Short(1 / mmPerUnit);
  return Short(mmPerUnit) + ":1";
}

PrintedPage ComposePrintPage(Display& display, Canvas& canvas, const PrintRequest& request,
                             const MessageTable& texts, const PrintLayout& layout) {
  // Without a positive unit count, one canvas unit is taken as one millimetre.
  const double u = request.unitsPerMm > 0 ? request.unitsPerMm : 1;
  const double pageW = canvas.width(), pageH = canvas.height();
  canvas.setMode(DrawMode::CopyPen);
  canvas.clear(kPaper);

  // Frame and title block.
  const double fx0 = layout.marginMm * u, fy0 = layout.marginMm * u;
  const double fx1 = pageW - layout.marginMm * u, fy1 = pageH - layout.marginMm * u;
  // The title strip is the foot of the frame, from ty0 to fy1; its three cells take half, a
  // quarter and a quarter of the frame's width.
  const double ty0 = fy1 - layout.titleHeightMm * u;
  canvas.setColour(kInk);
  canvas.setStyle(PenStyle::Solid);
  canvas.setWidth(std::max(1, Units(0.35 * u)));
  Rectangle(canvas, fx0, fy0, fx1, fy1);
  canvas.setWidth(std::max(1, Units(0.25 * u)));
  canvas.line(Units(fx0), Units(ty0), Units(fx1), Units(ty0));
  const double cellW = (fx1 - fx0) / 4;
  const double nameEnd = fx0 + 2 * cellW, dateEnd = fx0 + 3 * cellW;
  canvas.line(Units(nameEnd), Units(ty0), Units(nameEnd), Units(fy1));
  canvas.line(Units(dateEnd), Units(ty0), Units(dateEnd), Units(fy1));

  // The drawing's area and its transform.
  const double ax0 = fx0 + layout.insetMm * u, ax1 = fx1 - layout.insetMm * u;
  const double ay0 = fy0 + layout.insetMm * u, ay1 = ty0 - layout.insetMm * u;
  const double areaWmm = std::max(0.0, (ax1 - ax0) / u), areaHmm = std::max(0.0, (ay1 - ay0) / u);

  // These display settings stay set after the call returns; only the window binding at the end is
  // undone.
  display.settings.aspect = 1;
  display.view.printing = true;
  display.view.current = kMainWindow;
  display.view.toolStripHeight = 0;
  display.palette.special.background = kPaper;
  display.bind(kMainWindow, &canvas);

  // AsShown prints the window's area alone; the other scales use the drawing's extents widened by
  // the toolpath box.
  Extents box = request.scale == PrintScale::AsShown ? request.shownArea : display.commands.computeExtents();
  if (request.scale != PrintScale::AsShown) box = Union(box, request.toolpathBox);
  const int s = display.view.ySign < 0 ? -1 : 1;
  const double spanX = box.empty() ? 0 : box.xMax - box.xMin;
  const double spanY = box.empty() ? 0 : box.yMax - box.yMin;

  PrintedPage out;
  out.mmPerUnit = 1;
  // An axis with no span gets a huge ratio, so the other axis decides. Example: a 180 by 100 mm
  // area and a box 360 by 50 units give 0.5 and 2, so 0.5, shown as 1:2. OneToOne or an empty box
  // keeps 1.
  if (request.scale != PrintScale::OneToOne && spanX + spanY > kSpanFloor) {
    const double kx = spanX > kSpanFloor ? areaWmm / spanX : 1e300;
    const double ky = spanY > kSpanFloor ? areaHmm / spanY : 1e300;
    out.mmPerUnit = std::min(kx, ky);
  }
  // Only 1:1 reports clipping; there one unit is one millimetre, so the spans compare directly
  // with the area's millimetres.
  out.clipped = request.scale == PrintScale::OneToOne && (spanX > areaWmm || spanY > areaHmm);
  out.scaleText = ScaleText(out.mmPerUnit);

  const double k = out.mmPerUnit * u;
  const double midX = box.empty() ? 0 : (box.xMin + box.xMax) / 2;
  const double midV = box.empty() ? 0 : s * (box.yMin + box.yMax) / 2;
  WindowView& win = display.view.windows[kMainWindow];
  win.now.scale = static_cast<float>(k);
  // The float scale rounds; the origin is placed with the scale actually used.
  const double used = win.now.scale;
  // These place the box's centre at the centre of the drawing area; the y centre takes the Y
  // direction sign first because the box is kept without it.
  win.now.originX = (ax0 + ax1) / 2 - midX * used;
  win.now.originY = (ay0 + ay1) / 2 + midV * used;

  // The drawing, then the toolpath over it.
  display.view.toolpathDisplayed = static_cast<bool>(request.drawToolpath);
  // Nothing is rendered, not even the toolpath, when the main window cannot be used.
  if (display.renderer.useWindow(kMainWindow)) {
    display.renderer.fullRedraw();
    if (request.drawToolpath) request.drawToolpath(display.renderer);
  }

  // Title block texts last, so nothing of the drawing covers them.
  canvas.setColour(kInk);
  canvas.setWidth(1);
  canvas.setStyle(PenStyle::Solid);
  const double pad = 1.5 * u;
  // Labels sit near the strip's top edge and values near its bottom; the text heights are given in
  // canvas units.
  const double labelBase = ty0 + pad + kLabelMm * u;
  const double valueBase = fy1 - pad - 0.5 * u;
  // Each cell refers to its value instead of copying it, which holds because the request and out
  // outlive the loop.
  const struct {
    double x;
    int label;
    const std::string& value;
  } cells[] = {{fx0, msg::PrintDrawingLabel, request.drawingName},
               {nameEnd, msg::PrintDateLabel, request.date},
               {dateEnd, msg::ScaleLabel, out.scaleText}};
  for (const auto& cell : cells) {
    canvas.text(texts.get(cell.label), Units(cell.x + pad), Units(labelBase), kLabelMm * u, 0);
    canvas.text(cell.value, Units(cell.x + pad), Units(valueBase), kValueMm * u, 0);
  }
  canvas.flush();
  // Unbinding leaves the display with no pointer to a canvas that may not outlive the call.
  display.bind(kMainWindow, nullptr);
  return out;
}

}  // namespace zk
