/*
 * Builds a print job. PreparePrint makes a fresh Display over the workspace's store and copies the
 * palette and view direction, with axes and endpoint marks hidden. It fills the request with the
 * drawing's title, the date and the scale. For AsShown, the request also gets the area the main
 * window shows. When a toolpath is displayed, the request gets the box around its visible moves
 * and a callback that draws the moves.
 */
#include "program/print_job.h"

#include <algorithm>

#include "base/paths.h"
#include "exchange/backplot_draw.h"
#include "workspace/workspace.h"

namespace zk {

namespace {

void Widen(Extents& box, double x, double y) {
  box.xMin = std::min(box.xMin, x);
  box.xMax = std::max(box.xMax, x);
  box.yMin = std::min(box.yMin, y);
  box.yMax = std::max(box.yMax, y);
}

// The part of the drawing the main window shows, in view coordinates.
Extents ShownArea(const Workspace& ws) {
  Extents box;
  const Canvas* c = ws.renderer.canvasOf(kMainWindow);
  // Without a main-window canvas, the view's extents stand in for the shown area.
  if (!c) return ws.view.extents;
  const ScreenMap map = ScreenMap::For(ws.view, kMainWindow, ws.display);
  const double top = std::max(0, ws.view.toolStripHeight);
  // The canvas corners below the tool strip, mapped to view coordinates, bound the shown area.
  for (double px : {0.0, static_cast<double>(c->width())})
    for (double py : {top, static_cast<double>(c->height())}) {
      double vx = 0, vy = 0;
      map.toView(px, py, vx, vy);
      // Boxes carry y before the Y direction sign, as the extents do.
      Widen(box, vx, vy * (ws.view.ySign < 0 ? -1 : 1));
    }
  return box;
}

}  // namespace

PrintJob PreparePrint(Workspace& ws, PrintScale scale, const std::string& date) {
  PrintJob job;
  job.display = std::make_unique<Display>(ws.store, ws.host, ws.texts, ws.display);
  Display& d = *job.display;
  d.palette = ws.palette;
  d.view.rotation = ws.view.rotation;
  d.view.tilt = ws.view.tilt;
  d.view.ySign = ws.view.ySign;
  d.view.axesVisible = false;
  d.renderer.endpointsVisible = false;

  PrintRequest& r = job.request;
  r.scale = scale;
  r.date = date;
  r.drawingName = FileTitleOf(ws.fileName());
  if (scale == PrintScale::AsShown) r.shownArea = ShownArea(ws);
  if (ws.view.toolpathDisplayed && !ws.machining.shownPath.empty()) {
    const std::vector<BackplotMove>* moves = &ws.machining.shownPath;
    for (const BackplotMove& m : *moves)
      if (m.visible) {
        Widen(r.toolpathBox, m.from.x, m.from.y);
        Widen(r.toolpathBox, m.to.x, m.to.y);
        if (m.radius > 0) {  // the whole circle: an arc's bulge may pass the ends
          Widen(r.toolpathBox, m.centre.x - m.radius, m.centre.y - m.radius);
          Widen(r.toolpathBox, m.centre.x + m.radius, m.centre.y + m.radius);
        }
      }
    // Only visible moves widen the box, but the callback passes every move to DrawBackplotMove. It
    // holds a pointer into ws.machining, so that path must still be there when the job prints.
    r.drawToolpath = [moves](Renderer& renderer) {
      for (const BackplotMove& m : *moves) DrawBackplotMove(renderer, m);
    };
  }
  return job;
}

}  // namespace zk
