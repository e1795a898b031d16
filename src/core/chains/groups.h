#pragma once
// The store work behind the group and chain editing commands: grouping by a
// window, undoing or deleting a chain or group (and all of them), restoring
// the last deleted one, changing the colour or layer of every member, and the
// stop and taper markers.

#include <cstdint>
#include <functional>

#include "base/point.h"
#include "chains/chain_context.h"
#include "store/element.h"

namespace zk {

enum class GroupFilter { All, Points, Lines, Arcs, LinesAndArcs, Colour, NotColour };

struct GroupWindow {
  Point2 corner1;
  Point2 corner2;
  GroupFilter filter = GroupFilter::All;
  int currentColour = 7;  // the Colour and Not Colour filters
  // Brings a drawing point into the rotated view; empty when the view is not
  // rotated.
  std::function<Point2(Point3)> toView;
};

// Groups the free elements inside the window. Returns the group number, 0
// when no number was free or nothing was inside (the number is given back).
int GroupByWindow(ChainContext& ctx, const GroupWindow& window);

// True while some chain or group number is in use. When none is and numbers
// were handed out, the counters are zeroed and every link is cleared.
bool AnyChain(ChainContext& ctx);

enum class UnlinkMode { Undo, Delete };

// Undoes (frees the members) or deletes (deletes the members) the chain or
// group with link value `link`; a deleted chain's file is kept as the backup
// for Oops. False when no live element carried the link.
bool UnlinkChainOrGroup(ChainContext& ctx, int link, UnlinkMode mode);
// Ctrl+A: every chain and group at once, then the reset of the chain table.
void UnlinkAll(ChainContext& ctx, UnlinkMode mode);
// Oops after Delete Chain/Group: the chain file comes back from the backup
// and the members are restored. Returns the number they carry again (0 when
// nothing was restored).
int RestoreDeletedChain(ChainContext& ctx, int link);

// Every member of a chain or group: the colour (a dimension keeps its
// +1000), or the layer (with ColourLayer also the colour).
int ChangeColourOfLink(ChainContext& ctx, int link, int colour);
struct LayerChange {
  int layer = 0;
  bool colourLayer = false;  // also give the current colour
  int colour = 7;
  // Automatic layer selection: moving between layers 0 and 1 brings Z to
  // the XY or UV level.
  bool autoLayerSelection = false;
  double levelXY = 0;
  double levelUV = 0;
};
int ChangeLayerOfLink(ChainContext& ctx, int link, const LayerChange& change);
// The same change on one element: a free element picked by Change Layer.
void ApplyLayerChange(WorkElem& e, const LayerChange& change);

// Machining markers of one element.
bool SetStop(ChainContext& ctx, int32_t slot);
bool SetTaper(ChainContext& ctx, int32_t slot, double taperDegrees);

// Reverse Chain: the chain file is loaded and written back reversed. Quiet
// when a machining run turns its chains: the loader's "Completed Input"
// would stand on the status line in place of the run's own news.
enum class ChainReport { Status, Quiet };
bool ReverseChain(ChainContext& ctx, int number, ChainReport report = ChainReport::Status);

}  // namespace zk

namespace zk {
// The deletion Fillet Chain makes of the chain it replaces: members deleted
// with their link lowered by 2000 (so Oops finds them), the number given back;
// the chain file stays.
int DeleteChainKeepFile(ChainContext& ctx, int number);
// What Fillet Chain does once its offset has run: the file of the chain it
// replaced goes to the backup Oops restores from, then away, as Delete Chain
// leaves it; a file left behind would still be cut by the next Profile.
// False when the chain still stands (the fillet stopped before replacing it).
bool RetireReplacedChainFile(ChainContext& ctx, int number);
}  // namespace zk
