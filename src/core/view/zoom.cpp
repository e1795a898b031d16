/*
 * Fits and zooms window views. FitView picks the scale and origin that centre a box in a window's
 * usable size and records that box as the shown window; the box is the drawing extents, or a
 * default area from the Scale setting. ViewCommands builds Fit, Half, Double, Last, Window, Size,
 * wheel zoom, Screen Centre and pan on top of it, and all but pan refuse while the store is busy.
 * pan only records the main window's origin before panning, and Half and Double later fold that
 * pending pan into the shown window before recentring. Double, Last, Window, Size and wheel zoom
 * switch AutoFit off, and Fit restores it.
 */
#include "view/zoom.h"

#include <algorithm>
#include <cmath>

#include "base/support.h"
#include "base/host.h"
#include "base/message_table.h"
#include "base/msg_ids.h"
#include "store/element_store.h"
#include "view/axes.h"
#include "view/redraw.h"
#include "view/screen_map.h"

namespace zk {

namespace {
// These are about 1/√2 and √2, so two Halfs roughly halve the scale and two Doubles roughly double
// it.
constexpr float kHalf = 0.7071f;
constexpr float kDouble = 1.412f;
constexpr double kMinSpan = 0.00001;
// The size used when the window has no surface.
constexpr UsableSize kHeadlessSize{640, 480};

void ZoomMessage(Host* host, const MessageTable* texts, int id) {
  if (host && texts) host->messageBox(texts->get(id), "", mb::Ok);
}
}  // namespace

void FitView(ViewState& view, const DisplaySettings& settings, const FitRequest& req, Host* host,
             const MessageTable* texts) {
  const double w = req.size.width, h = req.size.height;
  Extents box = req.box;
  // Without a frame, as with an empty drawing, the box is the window at the Scale setting around
  // the origin: 640×480 at scale 2 gives x from -160 to 160 and y from -120 to 120.
  if (!req.frame) {
    const double k = settings.scale > 0 ? settings.scale : 2;
    box.xMin = -w / (2 * k);
    box.xMax = w / (2 * k);
    box.yMin = -h / (2 * k);
    box.yMax = h / (2 * k);
  }
  const int s = view.ySign < 0 ? -1 : 1;
  // With ySign -1, top becomes -yMax and bottom becomes -yMin.
  view.shown = {box.xMax, box.xMin, box.yMax * s, box.yMin * s};
  WindowView& win = view.windows[static_cast<size_t>(req.window)];

  double a = view.shown.xMax - view.shown.xMin;
  double b = view.shown.top - view.shown.bottom;
  const float mainScale = view.windows[kMainWindow].now.scale;
  // The backplot panel's pixels are turned into drawing units at the main window's scale and added
  // to the height, so the fit leaves room for the panel.
  if (view.backplotPanelHeight > 0 && mainScale > 0) b += view.backplotPanelHeight / mainScale;
  // A zero span, such as a single point, would divide by zero. The tiny span instead gives a huge
  // ratio on that axis, and min then picks the other axis, or kMaxScale when both spans are zero.
  if (a == 0) a = kMinSpan;
  if (b == 0) b = kMinSpan;
  float scale = static_cast<float>(std::min(std::fabs(h / b), std::fabs(w / a)));
  // Leaves a 15% margin while a toolpath is shown and 5% otherwise.
  scale *= view.toolpathDisplayed ? 0.85f : 0.95f;
  if (!std::isfinite(scale)) scale = kMaxScale;

  // The thumbnail is neither clamped to the range nor messaged; only a scale that is not positive
  // is raised to kMinScale.
  if (req.window != kThumbnailWindow) {
    if (scale > kMaxScale) {
      scale = kMaxScale;
      // The maximum message is held back while a preview is read, but the minimum message is not.
      if (!view.previewing) ZoomMessage(host, texts, msg::ZoomAtMaximum);
    } else if (scale < kMinScale) {
      scale = kMinScale;
      ZoomMessage(host, texts, msg::ZoomAtMinimum);
    }
  } else if (!(scale > 0)) {
    scale = kMinScale;
  }
  win.now.scale = scale;
  win.aperture = static_cast<float>(settings.gravity() / scale);
  // Centres the box. With w 640, a 100 and scale 5, the spare 140 pixels split as 70 on each side;
  // with xMax 50, originX = 640 - 70 - 250 = 320, so xMin -50 lands on column 70.
  win.now.originX = w - (w - a * scale) / 2 - view.shown.xMax * scale;
  win.now.originY = h - (h - b * scale) / 2 + view.shown.bottom * scale;
  // A main-window fit replaces the origin, so any pending pan is dropped.
  if (req.window == kMainWindow) view.pendingPanX = view.pendingPanY = kNoPan;
}

ViewCommands::ViewCommands(ElementStore& store, Host& host, const MessageTable& texts,
                           const DisplaySettings& settings, ViewState& view, Renderer& renderer)
    : store_(store), host_(host), texts_(texts), settings_(settings), view_(view), renderer_(renderer) {}

UsableSize ViewCommands::usableSize(int window) const {
  const Canvas* c = renderer_.canvasOf(window);
  if (!c) return kHeadlessSize;
  UsableSize u{static_cast<double>(c->width()), static_cast<double>(c->height())};
  // The tool strip is taken from the main window only, and the width is turned into logical pixels
  // by the aspect.
  if (window == kMainWindow) u.height = std::max(0.0, u.height - view_.toolStripHeight);
  if (settings_.aspect > 0) u.width /= settings_.aspect;
  return u;
}

Extents ViewCommands::computeExtents() const {
  return ComputeExtents(store_, view_, settings_, measureText, renderer_.readingPreview);
}

void ViewCommands::redraw() {
  if (Canvas* c = renderer_.canvasOf(view_.current)) c->clear(renderer_.background());
  DrawAxesAndGrid(renderer_, view_, settings_);
  renderer_.fullRedraw();
  // A toolpath shown over the drawing stays through every redraw and zoom.
  if (view_.toolpathDisplayed && redrawToolpath) redrawToolpath();
}

void ViewCommands::setScale(WindowView& w, float scale) {
  w.now.scale = scale;
  w.aperture = static_cast<float>(settings_.gravity() / scale);
}

void ViewCommands::autoFitOff() {
  view_.autoFit = false;
  view_.autoFitEnabled = false;
}

void ViewCommands::fitNow(int window) {
  const Extents box = computeExtents();
  FitView(view_, settings_, {window, box, !box.empty(), usableSize(window)}, &host_, &texts_);
  view_.extents = box;
}

bool ViewCommands::zoomFit() {
  // busy also keeps other zoom commands out while the fit and its second text measurement run.
  if (store_.busy) return false;
  const int window = view_.current;
  store_.busy = true;
  host_.setWaitCursor(true);
  if (Canvas* c = renderer_.canvasOf(window)) c->clear(renderer_.background());
  fitNow(window);
  // The first extents measured text at the old scale, so a second fit measures it again at the new
  // scale.
  if (view_.extents.dependsOnScale) {
    // Texts were measured at the old scale: measure again at the new one.
    host_.setStatus(texts_(msg::RegenRequired));
    fitNow(window);
    host_.setStatus("");
  }
  store_.busy = false;
  redraw();
  WindowView& w = view_.windows[static_cast<size_t>(window)];
  w.last = w.now;
  store_.busy = false;
  host_.setWaitCursor(false);
  view_.autoFitEnabled = true;
  // AutoFit goes back to the user's own choice, which other zoom commands had switched off.
  view_.autoFit = view_.autoFitChosen;
  return true;
}

void ViewCommands::foldPendingPan(int window) {
  if (view_.pendingPanX == kNoPan) return;
  const WindowView& w = view_.windows[static_cast<size_t>(window)];
  // The callers have already stored the current view in last, so last's origin is the origin after
  // the pan.
  const double scale = w.last.scale > 0 ? w.last.scale : w.now.scale;
  // Pixels moved since the pan began, in drawing units: a pan of 50 pixels right at scale 5 gives
  // dx 10, so the shown x range moves 10 units left.
  const double dx = (w.last.originX - view_.pendingPanX) / scale;
  const double dy = (w.last.originY - view_.pendingPanY) / scale;
  view_.shown.xMax -= dx;
  view_.shown.xMin -= dx;
  view_.shown.top += dy;
  view_.shown.bottom += dy;
  view_.pendingPanX = view_.pendingPanY = kNoPan;
}

void ViewCommands::centreShownWindow(int window) {
  WindowView& w = view_.windows[static_cast<size_t>(window)];
  const UsableSize u = usableSize(window);
  const double scale = w.now.scale;
  const ShownWindow& sw = view_.shown;
  // Uses FitView's centring at the window's current scale, so Half and Double zoom about the shown
  // window's centre.
  w.now.originX = u.width - (u.width - (sw.xMax - sw.xMin) * scale) / 2 - sw.xMax * scale;
  w.now.originY = u.height - (u.height - (sw.top - sw.bottom) * scale) / 2 + sw.bottom * scale;
}

bool ViewCommands::zoomHalf() {
  if (store_.busy) return false;
  const int window = view_.current;
  if (Canvas* c = renderer_.canvasOf(window)) c->clear(renderer_.background());
  WindowView& w = view_.windows[static_cast<size_t>(window)];
  w.last = w.now;
  // Shrinking can cross only the lower limit, so only that is checked here; Double checks only the
  // upper.
  float scale = w.now.scale * kHalf;
  if (scale < kMinScale) {
    scale = kMinScale;
    ZoomMessage(&host_, &texts_, msg::ZoomAtMinimum);
  }
  setScale(w, scale);
  foldPendingPan(window);
  centreShownWindow(window);
  redraw();
  return true;
}

bool ViewCommands::zoomDouble() {
  if (store_.busy) return false;
  const int window = view_.current;
  if (Canvas* c = renderer_.canvasOf(window)) c->clear(renderer_.background());
  WindowView& w = view_.windows[static_cast<size_t>(window)];
  w.last = w.now;
  float scale = w.now.scale * kDouble;
  if (scale > kMaxScale) {
    scale = kMaxScale;
    ZoomMessage(&host_, &texts_, msg::ZoomAtMaximum);
  }
  setScale(w, scale);
  foldPendingPan(window);
  centreShownWindow(window);
  redraw();
  autoFitOff();
  return true;
}

// The shown window becomes what the window now shows, so that a later Half or
// Double keeps this centre rather than one framed before.
static void ShownFromView(ViewState& view, const WindowView& w, UsableSize u) {
  const double s = w.now.scale;
  // Inverts the pixel mapping at the window edges. With originX 320, scale 5 and width 640, column
  // 0 gives xMin -64 and column 640 gives xMax 64.
  view.shown.xMin = -w.now.originX / s;
  view.shown.xMax = (u.width - w.now.originX) / s;
  view.shown.top = w.now.originY / s;
  view.shown.bottom = (w.now.originY - u.height) / s;
}

bool ViewCommands::zoomLast() {
  if (store_.busy) return false;
  const int window = view_.current;
  WindowView& w = view_.windows[static_cast<size_t>(window)];
  if (!(w.last.scale > 0)) return false;  // no view before this one
  // Swapping means a second Last returns to the view the first one left.
  std::swap(w.now, w.last);
  setScale(w, w.now.scale);
  view_.pendingPanX = view_.pendingPanY = kNoPan;
  ShownFromView(view_, w, usableSize(window));
  redraw();
  autoFitOff();
  return true;
}

bool ViewCommands::zoomWindow(double px1, double py1, double px2, double py2) {
  if (store_.busy) return false;
  // A drag under 2 pixels on either axis, after rounding to one decimal, counts as a click and is
  // ignored.
  if (QZROUND(std::fabs(px2 - px1), 1) < 2 || QZROUND(std::fabs(py2 - py1), 1) < 2) return false;
  const int window = view_.current;
  WindowView& w = view_.windows[static_cast<size_t>(window)];
  const ScreenMap map = ScreenMap::For(view_, window, settings_);
  double x1, y1, x2, y2;
  map.toView(px1, py1, x1, y1);
  map.toView(px2, py2, x2, y2);
  Extents box;
  const int s = view_.ySign < 0 ? -1 : 1;
  box.xMin = std::min(x1, x2);
  box.xMax = std::max(x1, x2);
  // y is multiplied by the sign here and again in FitView, so the shown window ends up in the view
  // coordinates toView returned.
  box.yMin = std::min(y1 * s, y2 * s);
  box.yMax = std::max(y1 * s, y2 * s);
  w.last = w.now;
  FitView(view_, settings_, {window, box, true, usableSize(window)}, &host_, &texts_);
  redraw();
  autoFitOff();
  return true;
}

bool ViewCommands::zoomSize() {
  if (store_.busy) return false;
  const int window = view_.current;
  WindowView& w = view_.windows[static_cast<size_t>(window)];
  const UsableSize u = usableSize(window);
  // The window then shows m drawing units across: 820 pixels with m 205 gives scale 4.
  const double m = settings_.printerScaleModifier > 0 ? settings_.printerScaleModifier : 205;
  // Keep the middle of the window where it is.
  const double cx = (u.width / 2 - w.now.originX) / w.now.scale;
  const double cy = (w.now.originY - u.height / 2) / w.now.scale;
  w.last = w.now;
  float scale = static_cast<float>(u.width / m);
  scale = std::clamp(scale, kMinScale, kMaxScale);
  setScale(w, scale);
  w.now.originX = u.width / 2 - cx * scale;
  w.now.originY = u.height / 2 + cy * scale;
  ShownFromView(view_, w, u);
  redraw();
  autoFitOff();
  return true;
}

// A negative notch count gives the reciprocal power, which zooms out.
double WheelZoomFactor(double notches) { return std::pow(kWheelZoomStep, notches); }

bool ViewCommands::zoomAbout(double px, double py, double factor) {
  // A factor that is NaN, zero, negative or infinite is refused.
  if (store_.busy || !(factor > 0) || !std::isfinite(factor)) return false;
  const int window = view_.current;
  WindowView& w = view_.windows[static_cast<size_t>(window)];
  const float scale = std::clamp(static_cast<float>(w.now.scale * factor), kMinScale, kMaxScale);
  if (scale == w.now.scale) return false;  // already at the limit
  // The view coordinates under the pixel stay where they are.
  const ScreenMap map = ScreenMap::For(view_, window, settings_);
  double vx, vy;
  map.toView(px, py, vx, vy);
  // Wheel steps in one window with no other view change between them keep the view from before the
  // first step as last, so Zoom Last undoes the whole wheel zoom.
  const bool continuing = window == wheelWindow_ && w.now.scale == wheelView_.scale &&
                          w.now.originX == wheelView_.originX && w.now.originY == wheelView_.originY;
  if (!continuing) w.last = w.now;
  setScale(w, scale);
  // Solves toView's formula for the origin, so the same view point stays under the pixel.
  w.now.originX = px / map.aspect - vx * scale;
  w.now.originY = py + vy * scale;
  wheelView_ = w.now;
  wheelWindow_ = window;
  view_.pendingPanX = view_.pendingPanY = kNoPan;
  ShownFromView(view_, w, usableSize(window));
  redraw();
  autoFitOff();
  return true;
}

void ViewCommands::beginScreenCentre() { host_.setStatus(texts_(msg::PickScreenCentre)); }

bool ViewCommands::screenCentre(double px, double py) {
  if (store_.busy) return false;
  const int window = view_.current;
  WindowView& w = view_.windows[static_cast<size_t>(window)];
  const UsableSize u = usableSize(window);
  const double aspect = settings_.aspect > 0 ? settings_.aspect : 1;
  w.last = w.now;
  // Moves the picked pixel to the middle of the usable area, with px turned into logical columns.
  w.now.originX += u.width / 2 - px / aspect;
  w.now.originY += u.height / 2 - py;
  view_.pendingPanX = view_.pendingPanY = kNoPan;
  ShownFromView(view_, w, u);
  redraw();
  host_.setStatus("");
  return true;
}

void ViewCommands::pan(double dx, double dy) {
  WindowView& w = view_.windows[static_cast<size_t>(view_.current)];
  // Only the main window records, and only the first pan of a run saves the origin; later pans
  // keep it.
  if (view_.current == kMainWindow && view_.pendingPanX == kNoPan) {
    view_.pendingPanX = w.now.originX;
    view_.pendingPanY = w.now.originY;
  }
  w.now.originX += dx;
  w.now.originY += dy;
}

const char* ViewCommands::toggleAutoFit() {
  // Flips the tick in force and returns "0" when AutoFit is now on, "1" when it is off.
  view_.autoFitChosen = !view_.autoFit;
  view_.autoFit = view_.autoFitChosen;
  return view_.autoFit ? "0" : "1";
}

bool ViewCommands::viewXY(bool backplotAllows) {
  // backplotAllows lets the angles change while busy, but zoomFit still refuses then, so no refit
  // follows.
  if (store_.busy && !backplotAllows) return false;
  view_.viewXYTicked = true;
  view_.viewISOTicked = false;
  view_.rotation = view_.tilt = 0;
  view_.dimensionCommandsShown = true;
  zoomFit();
  return true;
}

bool ViewCommands::viewISO(bool backplotAllows) {
  if (store_.busy && !backplotAllows) return false;
  view_.viewXYTicked = false;
  view_.viewISOTicked = true;
  view_.rotation = QZDEGTORAD(315);
  view_.tilt = QZDEGTORAD(60);
  view_.dimensionCommandsShown = false;
  zoomFit();
  return true;
}

void ViewCommands::applyRotation(double rotation, double tilt) {
  view_.rotation = rotation;
  view_.tilt = tilt;
  zoomFit();
  // Rounding lets preset angles compare exactly after the trip through radians.
  const double r = QZROUND(QZRADTODEG(rotation), 6), t = QZROUND(QZRADTODEG(tilt), 6);
  view_.viewXYTicked = r == 0 && t == 0;
  view_.viewISOTicked = r == 315 && t == 60;
  view_.dimensionCommandsShown = view_.viewXYTicked;
}

}  // namespace zk
