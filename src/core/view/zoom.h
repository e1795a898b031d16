#pragma once
// The commands that change a window's view: fit, Zoom Fit / Half / Double /
// Last / Window / Size, Screen Centre, pan, AutoFit, the XY and ISO views.

#include <functional>

#include "view/display_settings.h"
#include "view/extents.h"
#include "view/view_state.h"

namespace zk {

class ElementStore;
class Host;
class MessageTable;
class Renderer;

// One notch of the mouse wheel scales the view by this much (in) or its
// inverse (out): half a Zoom Double step, so a notch is a small move.
inline constexpr double kWheelZoomStep = 1.189207115;  // the fourth root of 2
// The scale factor for notches turned (positive in, fractions allowed).
double WheelZoomFactor(double notches);

struct UsableSize {
  double width = 0, height = 0;
};

// The scale and origin that frame a box (x max, x min, y max, y min in view
// coordinates without the Y sign) in a window of the given size. Clamps the
// scale to 0.0001 .. 95400 with "Zoom is at Minimum" / "Zoom is at Maximum"
// (no message for the thumbnail window or while previewing). When `frame`
// is false (nothing visible) the default box of the `Scale` setting is used.
struct FitRequest {
  int window = kMainWindow;
  Extents box;
  bool frame = true;
  UsableSize size;
};
void FitView(ViewState& view, const DisplaySettings& settings, const FitRequest& req, Host* host,
             const MessageTable* texts);

class ViewCommands {
 public:
  ViewCommands(ElementStore& store, Host& host, const MessageTable& texts, const DisplaySettings& settings,
               ViewState& view, Renderer& renderer);

  // Measures texts for the extents; the estimate when not set.
  TextMeasure measureText;
  // Draws the displayed toolpath again after a zoom (toolpath display).
  std::function<void()> redrawToolpath;

  // The window's size less the tool strip (main window), in logical pixels.
  UsableSize usableSize(int window) const;
  Extents computeExtents() const;

  // Clears the current window and redraws the store into it.
  void redraw();

  // Each returns false when it did nothing (busy, or a rejected rectangle).
  bool zoomFit();
  bool zoomHalf();
  bool zoomDouble();
  bool zoomLast();
  // The rectangle between two pixel corners of the current window.
  bool zoomWindow(double px1, double py1, double px2, double py2);
  bool zoomSize();
  // Scales the view by `factor` about a pixel of the current window, so the
  // drawing under that pixel stays under it (the mouse wheel). The scale
  // stops quietly at its limits; a run of these counts as one zoom for Zoom
  // Last. AutoFit is turned off, as by any zoom the user frames.
  bool zoomAbout(double px, double py, double factor);
  // Puts the status prompt for the next click up; screenCentre takes the click.
  void beginScreenCentre();
  bool screenCentre(double px, double py);
  // Moves the origin by a pixel offset (middle-button drag); the first move
  // of a pan remembers where it started.
  void pan(double dx, double dy);
  // Menu AutoFit: toggles the tick; returns the registry value to store
  // ("0" when ticked, "1" when not).
  const char* toggleAutoFit();

  bool viewXY(bool backplotAllows = false);
  bool viewISO(bool backplotAllows = false);
  // Applies a rotation and tilt (radians) and fits: the rotation dialog's Set.
  void applyRotation(double rotation, double tilt);

 private:
  void setScale(WindowView& w, float scale);
  void centreShownWindow(int window);
  void foldPendingPan(int window);
  void autoFitOff();
  void fitNow(int window);

  // The view a zoomAbout left, to tell a run of wheel steps from a new zoom.
  ViewTransform wheelView_{};
  int wheelWindow_ = -1;

  ElementStore& store_;
  Host& host_;
  const MessageTable& texts_;
  const DisplaySettings& settings_;
  ViewState& view_;
  Renderer& renderer_;
};

}  // namespace zk
