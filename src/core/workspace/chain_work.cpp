/*
 * Draws chain markers into the drawing window as small elements and owns the chain table and
 * assembler, rebuilding both whenever the settings are taken. The assembler holds references to
 * the table, the chain files, the settings and the drawer, so any replacement of the table must
 * come with a new assembler. Ending a chain in progress comes before the table is reset, so a
 * chain being made is written out rather than left half done.
 */
#include "workspace/chain_work.h"

#include "base/paths.h"
#include "base/settings.h"
#include "store/element.h"
#include "store/element_store.h"
#include "view/redraw.h"
#include "view/view_state.h"

namespace zk {

void ViewChainDrawer::pointMarker(Point3 p, int colour) {
  WorkElem e;
  e.type = et::Point;
  e.x = {0, p.x, p.y, p.z, 0, 0, 0};
  renderer_.drawElement(e, colour);
}

void ViewChainDrawer::circle(Point3 p, double pixels, int colour) {
  // The circle's size is given in pixels and turned into drawing units by dividing by the current
  // scale: at scale 4 a 2-pixel circle gets radius 0.5. A zero, negative or NaN scale draws
  // nothing.
  const double scale = view_.view().now.scale;
  if (!(scale > 0)) return;
  WorkElem e;
  e.type = et::Arc;
  e.x = {0, p.x, p.y, p.z, pixels / scale, 0, 360};
  renderer_.drawElement(e, colour);
}

void ViewChainDrawer::stopMarker(Point3 p, bool twoCircles) {
  circle(p, 2, cc::Stop);
  if (twoCircles) circle(p, 1, cc::Stop);
}

ChainWork::ChainWork(ElementStore& store, Renderer& renderer, const ViewState& view)
    : table(std::make_unique<ChainTable>(settings.maximumChains)), drawer(store, renderer, view), store_(store) {
  assembler = std::make_unique<ChainAssembler>(store_, *table, files, settings, drawer);
}

ChainWork::~ChainWork() = default;

void ChainWork::configure(const Settings& s, const std::string& temporaryFolder) {
  settings = ChainSettingsFrom(s, {});
  // Chain file names are this folder with the name appended.
  settings.tempDirectory = JoinPath(temporaryFolder, "");
  // The old assembler goes first, because it refers to the table that the next line destroys.
  assembler.reset();
  table = std::make_unique<ChainTable>(settings.maximumChains);
  assembler = std::make_unique<ChainAssembler>(store_, *table, files, settings, drawer);
}

void ChainWork::endChainInProgress() {
  if (assembler->waiting()) assembler->abandon();
  if (assembler->inProgress()) assembler->closeChainFile();
}

void ChainWork::reset() {
  // The chain in progress is ended before the table reset, so its file is closed before the reset
  // deals with the temporary folder's chain files.
  endChainInProgress();
  table->reset(files, settings.tempDirectory);
  pickedStarts.clear();
}

ChainContext ChainWork::context() { return {store_, *table, files, settings, drawer}; }

bool ChainWork::anyChainFile() const {
  // A chain being made counts as a file even before its file is on disk.
  return assembler->inProgress() || !files.list(settings.tempDirectory, ".CW$").empty();
}

}  // namespace zk
