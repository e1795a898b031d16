#include "workspace/workspace.h"

#include "base/ini_file.h"
#include "base/registry_store.h"
#include "chains/groups.h"
#include "exchange/backplot_draw.h"

namespace zk {

Workspace::Workspace(Host& h, Environment e)
    : host(h),
      env(std::move(e)),
      store(h, texts),
      renderer(store, h, texts, display, view, palette),
      viewCommands(store, h, texts, display, view, renderer),
      chains(store, renderer, view) {
  store.setListener(this);
  viewCommands.redrawToolpath = [this] {
    for (const BackplotMove& m : machining.shownPath) DrawBackplotMove(renderer, m);
  };
}

void Workspace::showToolpath(std::vector<BackplotMove> moves) {
  machining.shownPath = std::move(moves);
  view.toolpathDisplayed = !machining.shownPath.empty();
  for (const BackplotMove& m : machining.shownPath) DrawBackplotMove(renderer, m);
}

Workspace::~Workspace() { store.setListener(nullptr); }

void Workspace::redraw() { viewCommands.redraw(); }

void Workspace::refreshMenus() {
  enabling = ComputeCounterEnabling(store.counters);
  host.stateChanged();
}

void Workspace::undoChainOrGroup(int link) {
  ChainContext ctx = chains.context();
  RestoreDeletedChain(ctx, link);
  refreshChainMenus();
}

void Workspace::refreshChainMenus() {
  ChainContext ctx = chains.context();
  const bool any = AnyChain(ctx);
  const bool files = any && chains.anyChainFile();
  chainMenus.any = any;
  chainMenus.withFiles = files;
  chainMenus.groups = chains.table->groupCount > 0;
  host.stateChanged();
}

void Workspace::drawElement(int32_t slot, int colour) { renderer.drawSlot(slot, colour); }
void Workspace::eraseElement(int32_t slot) { renderer.eraseSlot(slot); }
void Workspace::firstElementStored() {
  // Framing the first element read would only be replaced by the fit of the
  // whole file, and would report a zoom limit for a view nobody sees (a lone
  // point fits at the maximum scale).
  if (view.autoFit && !readingDrawing_) viewCommands.zoomFit();
}

}  // namespace zk
