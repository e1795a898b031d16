#pragma once
// The chains and groups of the open drawing: the settings they were made
// under, the chain table, the chain files in the temporary folder and the
// assembler of the chain being made. Rebuilt whenever the settings are read
// (MaximumChains sizes the table) and reset by start-up and File New.

#include <memory>
#include <set>
#include <string>

#include "chains/chain_assembler.h"
#include "chains/chain_context.h"
#include "chains/chain_drawing.h"
#include "chains/chain_files.h"
#include "chains/chain_settings.h"
#include "chains/chain_table.h"

namespace zk {

class Renderer;
class ElementStore;
struct Settings;
struct ViewState;

// Markers drawn into the drawing window as small elements of their own: a
// point, and circles a few pixels wide at the current scale.
class ViewChainDrawer final : public ChainDrawer {
 public:
  ViewChainDrawer(ElementStore& store, Renderer& renderer, const ViewState& view)
      : ChainDrawer(store), renderer_(renderer), view_(view) {}
  void pointMarker(Point3 p, int colour) override;
  void stopMarker(Point3 p, bool twoCircles) override;

 private:
  void circle(Point3 p, double pixels, int colour);
  Renderer& renderer_;
  const ViewState& view_;
};

class ChainWork {
 public:
  ChainWork(ElementStore& store, Renderer& renderer, const ViewState& view);
  ~ChainWork();

  // Takes the chain settings (MaximumChains, tolerances) and the folder of
  // the chain files, and starts with an empty table. Chain files already in
  // the folder stay.
  void configure(const Settings& settings, const std::string& temporaryFolder);
  // Start-up, File New, undo or delete of all: every row free, every chain
  // file of the temporary folder gone, nothing in progress.
  void reset();
  // Ends the chain being made, as another command or Escape does: a branch
  // choice that waits is given up and the chain file written.
  void endChainInProgress();

  ChainSettings settings;
  DiskChainFiles files;
  std::unique_ptr<ChainTable> table;
  ViewChainDrawer drawer;
  std::unique_ptr<ChainAssembler> assembler;
  // The "Branch on/off" toggle: on at start-up, never saved.
  bool branchChecking = true;
  // Chains the user started where the element was picked (Ctrl+Alt): the
  // profile keeps their start. A number leaves when its row is used again.
  std::set<int> pickedStarts;

  ChainContext context();
  // A chain file of some chain exists, or one is being made.
  bool anyChainFile() const;

 private:
  ElementStore& store_;
};

}  // namespace zk
