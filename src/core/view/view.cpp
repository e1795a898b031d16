/*
 * Builds a drawing's display. The renderer and commands get references to settings, view and
 * palette, which are declared, and so constructed, before them. resetViews then sets the start-up
 * views.
 */
#include "view/view.h"

namespace zk {

Display::Display(ElementStore& store, Host& host, const MessageTable& texts, const DisplaySettings& s)
    : settings(s), renderer(store, host, texts, settings, view, palette),
      commands(store, host, texts, settings, view, renderer) {
  resetViews();
}

void Display::resetViews() {
  // A Scale setting of zero or less falls back to 2.
  const float scale = static_cast<float>(settings.scale > 0 ? settings.scale : 2);
  for (WindowView& w : view.windows) {
    w.now = {scale, 0, 0};
    w.last = w.now;
    w.aperture = static_cast<float>(settings.gravity() / scale);
  }
  view.rotation = view.tilt = 0;
  view.viewXYTicked = true;
  view.viewISOTicked = false;
  view.dimensionCommandsShown = true;
  view.grid = settings.grid;
  view.autoFit = view.autoFitChosen = settings.autoFit;
  view.autoFitEnabled = true;
  view.pendingPanX = view.pendingPanY = kNoPan;
}

}  // namespace zk
