/*
 * These functions change element links and the chain table together. A link of 0 means free, a
 * positive link is a chain number and a negative link is a group number. GroupByWindow links the
 * elements inside a window to a new group number. The unlink and delete functions clear links, or
 * delete members and back up their chain files. RestoreDeletedChain brings deleted members back
 * under a free number. Deleted elements carry a negative type code, and deleting a whole chain
 * also shifts member links by kDeletedLinkShift. The remaining functions recolour, relayer, mark
 * or reverse every member of a link, and AnyChain clears stale links once the table is empty.
 */
#include "chains/groups.h"

#include <cmath>
#include <cstdlib>

#include "base/host.h"
#include "base/message_table.h"
#include "base/support.h"
#include "chains/chain_drawing.h"
#include "chains/chain_files.h"
#include "chains/chain_load.h"
#include "chains/chain_settings.h"
#include "chains/chain_table.h"
#include "store/element_store.h"

namespace zk {

namespace {

// Subtracted from a deleted member's link so it no longer matches the live link. Example: chain 4
// becomes -1996, which RestoreDeletedChain accepts as 4 - 2000.
constexpr int kDeletedLinkShift = 2000;
constexpr int kEventsEvery = 17;

// Strict, so an element touching the window edge is left out.
bool Inside(Point2 p, Point2 lo, Point2 hi) { return p.x > lo.x && p.x < hi.x && p.y > lo.y && p.y < hi.y; }

// Example: the Lines filter accepts lines, thick lines and dimensions, and rejects points, arcs,
// hatches and texts. Dimensions pass every filter.
bool KindPasses(int type, GroupFilter f) {
  const bool pointsOnly = f == GroupFilter::Points, linesOnly = f == GroupFilter::Lines,
             arcsOnly = f == GroupFilter::Arcs, linesArcs = f == GroupFilter::LinesAndArcs;
  switch (type) {
    case et::Point: return !linesOnly && !arcsOnly && !linesArcs;
    case et::Line:
    case et::ThickLine: return !pointsOnly && !arcsOnly;
    case et::Hatch:
    case et::Text: return !pointsOnly && !arcsOnly && !linesOnly && !linesArcs;
    case et::Arc: return !pointsOnly && !linesOnly;
    case et::Dimension:
    case et::Dimension2: return true;
    default: return false;
  }
}

bool ColourPasses(int colour, const GroupWindow& w) {
  // A colour that carries the dimension flag counts as the same colour.
  const bool same = colour == w.currentColour || colour == w.currentColour + cc::DimensionFlag;
  if (w.filter == GroupFilter::Colour) return same;
  if (w.filter == GroupFilter::NotColour) return !same;
  return true;
}

// The points of an element that must lie inside the window.
int TestPoints(const WorkElem& e, Point3 out[3]) {
  const auto& x = e.x;
  switch (e.type) {
    case et::Point:
    case et::Text:  // its insertion point: the text box belongs to the renderer
      out[0] = {x[1], x[2], x[3]};
      return 1;
    case et::Line:
    case et::Hatch:
      out[0] = {x[1], x[2], x[3]};
      out[1] = {x[4], x[5], x[6]};
      return 2;
    case et::Dimension:
    case et::Dimension2: {
      const auto [a, b] = DimensionPoints(x);
      out[0] = {a.x, a.y, 0};
      out[1] = {b.x, b.y, 0};
      return 2;
    }
    case et::ThickLine:
      out[0] = {x[1], x[2], x[3]};
      out[1] = {x[4], x[5], x[3]};
      return 2;
    case et::Arc: {
      // An arc is tested at its start, its end and its mid angle. For example, angles 0 and 180
      // are tested at 0, 180 and 90 degrees.
      const double mid = (x[5] + x[6]) / 2.0;
      int n = 0;
      for (double a : {x[5], x[6], mid}) {
        const double r = QZDEGTORAD(a);
        out[n++] = {x[1] + x[4] * std::cos(r), x[2] + x[4] * std::sin(r), x[3]};
      }
      return 3;
    }
    default:
      return 0;
  }
}

bool IsLive(const ElementStore& s, int32_t j) { return s.typeAt(j) >= 0; }

void GiveBackNumber(ChainTable& table, int number) {
  table.free(number);
  // The counter stops at 0 rather than wrapping.
  if (table.allocations > 0) --table.allocations;
}

// The backup Oops brings a deleted chain back from.
void BackUpChainFile(ChainContext& ctx, const std::string& file) {
  if (!ctx.files.exists(file)) return;
  const std::string backup = ctx.backupFile();
  const std::optional<std::string> text = ctx.files.read(file);
  // The backup is written only when the read succeeds and MayWrite agrees.
  if (text && MayWrite(ctx.files, ctx.store.host(), ctx.store.texts(), backup)) ctx.files.write(backup, *text);
}

}  // namespace

int GroupByWindow(ChainContext& ctx, const GroupWindow& w) {
  ElementStore& store = ctx.store;
  Host& host = store.host();
  // The number is taken before the scan, so a full table groups nothing.
  const int n = ctx.table.allocate();
  if (n == 0) return 0;
  host.progressShow(std::max(0, store.count - kScratchSlots));
  const Point2 lo{std::min(w.corner1.x, w.corner2.x), std::min(w.corner1.y, w.corner2.y)};
  const Point2 hi{std::max(w.corner1.x, w.corner2.x), std::max(w.corner1.y, w.corner2.y)};
  bool any = false;
  for (int32_t j = kScratchSlots + 1; j <= store.count; ++j) {
    // Every 17th slot updates the progress bar. A pending stop sets store.abort, and the elements
    // grouped so far keep their link.
    if ((j - kScratchSlots) % kEventsEvery == 0) {
      host.progressValue(j - kScratchSlots);
      if (host.pumpEvents()) store.abort = true;
    }
    if (store.abort) break;
    if (!IsLive(store, j)) continue;
    store.LoadElem(j);
    WorkElem& e = store.el;
    if (!ColourPasses(e.colour, w) || !store.layerVisible[static_cast<size_t>(e.layer)]) continue;
    // A hatch line's positive link is its hatch number, so a hatch line still counts as free.
    const bool free = e.link == 0 || (e.type == et::Hatch && e.link > 0);
    if (!free || !KindPasses(e.type, w.filter)) continue;
    Point3 pts[3];
    const int count = TestPoints(e, pts);
    if (count == 0) continue;
    bool inside = true;
    for (int k = 0; k < count && inside; ++k) {
      // When toView is set, the window is tested in view coordinates.
      const Point2 p = w.toView ? w.toView(pts[k]) : pts[k].xy();
      inside = Inside(p, lo, hi);
    }
    if (!inside) continue;
    // The first test point of the first grouped element becomes the group's start.
    if (!any) ctx.table.setStart(n, pts[0]);  // an arc's start point, else X(1), X(2)
    any = true;
    e.link = static_cast<int16_t>(-n);
    store.SaveElem(j);
    ctx.drawer.element(j, cc::Group);
  }
  host.progressHide();
  // An empty window takes nothing, so its number goes back to the table.
  if (!any) {
    GiveBackNumber(ctx.table, n);
    return 0;
  }
  ++ctx.table.groupCount;
  return n;
}

// Returns true while any number is in use. Otherwise, leftover counters are zeroed and every live
// non-hatch element loses its link.
bool AnyChain(ChainContext& ctx) {
  if (ctx.table.anyUsed()) return true;
  ElementStore& store = ctx.store;
  if (ctx.table.allocations != 0 || ctx.table.groupCount != 0) {
    ctx.table.allocations = 0;
    ctx.table.groupCount = 0;
    for (int32_t j = kScratchSlots + 1; j <= store.count; ++j) {
      if (!IsLive(store, j) || store.slot(j).link == 0 || store.typeAt(j) == et::Hatch) continue;
      store.LoadElem(j);
      store.el.link = 0;
      store.SaveElem(j);
      ctx.drawer.element(j, kOwnColour);
    }
  }
  return false;
}

bool UnlinkChainOrGroup(ChainContext& ctx, int link, UnlinkMode mode) {
  if (link == 0) return false;
  ElementStore& store = ctx.store;
  bool any = false;
  for (int32_t j = kScratchSlots + 1; j <= store.count; ++j) {
    const Slot& s = store.slot(j);
    const int type = TypeOfCode(s.code);
    if (type == et::Hatch || s.link != link) continue;  // a hatch line's link is its hatch number
    // Deleted members are loaded with loadDeleted set and unlinked. They do not count toward
    // `any`, so deleted members alone return false.
    if (type < 0) {
      store.loadDeleted = true;
      store.LoadElem(j);
      store.loadDeleted = false;
      store.el.link = 0;
      store.SaveElem(j);
      continue;
    }
    store.LoadElem(j);
    any = true;
    if (mode == UnlinkMode::Undo) {
      store.el.link = 0;
      store.SaveElem(j);
      ctx.drawer.element(j, kOwnColour);
    } else {
      ctx.drawer.erase(j);
      store.el.type = static_cast<int16_t>(et::deleted(type));
      store.SaveElem(j);
      store.countElement(type, -1);
    }
  }
  if (!any) return false;
  store.modified = true;
  // Only groups, with negative links, lower the group count.
  if (link < 0 && ctx.table.groupCount > 0) --ctx.table.groupCount;
  const int number = std::abs(link);
  const std::string file = ctx.chainFile(number);
  // The backup is taken before the file is removed below.
  if (mode == UnlinkMode::Delete) BackUpChainFile(ctx, file);
  if (mode == UnlinkMode::Delete) {
    // Oops brings this chain back rather than an older single delete.
    store.lastChainOrGroup = link;
    store.lastDeleted = 0;
    store.trim = {};
  }
  // The chain file is removed in both modes.
  ctx.files.remove(file);
  GiveBackNumber(ctx.table, number);
  // When this was the last number in use, AnyChain clears whatever links remain.
  AnyChain(ctx);
  return true;
}

void UnlinkAll(ChainContext& ctx, UnlinkMode mode) {
  ElementStore& store = ctx.store;
  for (int32_t j = kScratchSlots + 1; j <= store.count; ++j) {
    const Slot& s = store.slot(j);
    const int type = TypeOfCode(s.code);
    if (type < 0 || type == et::Hatch || s.link == 0) continue;
    store.LoadElem(j);
    if (mode == UnlinkMode::Undo) {
      store.el.link = 0;
      store.SaveElem(j);
      ctx.drawer.element(j, kOwnColour);
    } else {
      ctx.drawer.erase(j);
      // The type becomes -(type+10) and the link is shifted, matching what RestoreDeletedChain
      // looks for.
      store.el.type = static_cast<int16_t>(-std::abs(type + 10));
      store.el.link = static_cast<int16_t>(store.el.link - kDeletedLinkShift);
      store.SaveElem(j);
      store.countElement(type, -1);
      store.modified = true;
    }
  }
  // Reset frees every row and deletes every chain file in the temp folder.
  ctx.table.reset(ctx.files, ctx.settings.tempDirectory);
  AnyChain(ctx);
}

int RestoreDeletedChain(ChainContext& ctx, int link) {
  if (link == 0) return 0;
  ElementStore& store = ctx.store;
  const int old = std::abs(link);
  const std::string backup = ctx.backupFile();
  // The members come back under the number that now holds their chain file;
  // their old number when it is still free.
  int number = old;
  // The old number comes back only when its row is free and no file already carries it.
  const bool oldFree = !ctx.table.used(old) && !ctx.files.exists(ctx.chainFile(old));
  if (oldFree) {
    ctx.table.markUsed(old);
    // markUsed does not count, so the allocation is counted here.
    ++ctx.table.allocations;
  } else {
    number = ctx.table.allocate();
    if (number == 0) return 0;
  }
  if (link > 0) {
    // For a chain, the backup becomes the file of the new number. Without a backup, no file is
    // written.
    const std::optional<std::string> text = ctx.files.read(backup);
    if (text) {
      ctx.files.write(ctx.chainFile(number), *text);
      ctx.files.remove(backup);
    }
  } else {
    ++ctx.table.groupCount;
  }
  const int newLink = link > 0 ? number : -number;
  store.loadDeleted = true;
  bool first = true;
  for (int32_t j = kScratchSlots + 1; j <= store.count; ++j) {
    const Slot& s = store.slot(j);
    const int type = TypeOfCode(s.code);
    // Deleted codes are -(type+10), so any code above -10 is skipped.
    if (type > -10) continue;  // live, or invalid
    // Matches members that were unlinked before deletion as well as shifted links. Example: link 5
    // also matches -1995.
    const bool member = s.link == link || s.link == link - kDeletedLinkShift;
    // Every deleted hatch line with a negative link is revived as well, and it keeps its own link.
    const bool hatch = type == et::deleted(et::Hatch) && s.link < 0;
    if (!member && !hatch) continue;
    store.LoadElem(j);
    const int live = std::abs(type) - 10;
    store.el.type = static_cast<int16_t>(live);
    if (!hatch) store.el.link = static_cast<int16_t>(newLink);
    store.SaveElem(j);
    store.countElement(live, +1);
    // A group's start becomes the first restored member's x[1], x[2] at height 0.
    if (first && link < 0) ctx.table.setStart(number, {store.el.x[1], store.el.x[2], 0});
    first = false;
    ctx.drawer.element(j, link > 0 ? cc::Chain : cc::Group);
  }
  store.loadDeleted = false;
  store.modified = true;
  // Clearing this stops a second Oops from restoring the same chain or group.
  store.lastChainOrGroup = 0;
  return number;
}

int ChangeColourOfLink(ChainContext& ctx, int link, int colour) {
  if (link == 0) return 0;
  ElementStore& store = ctx.store;
  int changed = 0;
  for (int32_t j = kScratchSlots + 1; j <= store.count; ++j) {
    if (!IsLive(store, j) || store.slot(j).link != link) continue;
    store.LoadElem(j);
    const bool dimension = store.el.type == et::Dimension || store.el.type == et::Dimension2;
    store.el.colour = static_cast<int16_t>(
        dimension && store.el.colour > cc::DimensionFlag ? colour + cc::DimensionFlag : colour);
    store.SaveElem(j);
    ctx.drawer.element(j, kOwnColour);
    ++changed;
  }
  if (changed) store.modified = true;
  return changed;
}

void ApplyLayerChange(WorkElem& e, const LayerChange& c) {
  const int from = e.layer;
  e.layer = static_cast<int16_t>(c.layer);
  if (c.colourLayer) e.colour = static_cast<int16_t>(c.colour);
  // Layers 0 and 1 are the XY and UV levels: what moves between them goes to that height.
  if (c.autoLayerSelection && ((from == 0 && c.layer == 1) || (from == 1 && c.layer == 0))) {
    const double z = c.layer == 1 ? c.levelUV : c.levelXY;
    e.x[3] = z;
    if (e.type == et::Line) e.x[6] = z;
  }
}

int ChangeLayerOfLink(ChainContext& ctx, int link, const LayerChange& c) {
  // Layers outside 0..kLayerCount-1 change nothing.
  if (link == 0 || c.layer < 0 || c.layer >= kLayerCount) return 0;
  ElementStore& store = ctx.store;
  int changed = 0;
  for (int32_t j = kScratchSlots + 1; j <= store.count; ++j) {
    if (!IsLive(store, j) || store.slot(j).link != link) continue;
    store.LoadElem(j);
    ApplyLayerChange(store.el, c);
    store.SaveElem(j);
    if (store.layerVisible[static_cast<size_t>(c.layer)]) {
      ctx.drawer.element(j, kOwnColour);
    } else {
      ctx.drawer.erase(j);
    }
    // The target layer is marked as holding data even when it is hidden.
    store.layerHasData[static_cast<size_t>(c.layer)] = true;
    ++changed;
  }
  if (changed) store.modified = true;
  return changed;
}

namespace {
bool SetMarker(ChainContext& ctx, int32_t slot, int colour, const double* value) {
  ElementStore& store = ctx.store;
  // Scratch slots, slots past the end and deleted slots are refused.
  if (slot <= kScratchSlots || slot > store.count || !IsLive(store, slot)) return false;
  store.LoadElem(slot);
  store.el.colour = static_cast<int16_t>(colour);
  if (value) store.el.value = *value;
  store.SaveElem(slot);
  store.modified = true;
  ctx.drawer.element(slot, colour);
  return true;
}
}  // namespace

bool SetStop(ChainContext& ctx, int32_t slot) { return SetMarker(ctx, slot, cc::Stop, nullptr); }
bool SetTaper(ChainContext& ctx, int32_t slot, double taper) {
  // A non-finite taper is refused before anything is written.
  if (!std::isfinite(taper)) return false;
  return SetMarker(ctx, slot, cc::Taper, &taper);
}

bool ReverseChain(ChainContext& ctx, int number, ChainReport report) {
  const std::string file = ctx.chainFile(number);
  if (!ctx.files.exists(file)) return false;
  ChainLoadOptions o;
  o.initialCapacity = ctx.settings.maximumElements;
  o.quiet = report == ChainReport::Quiet;
  LoadedChain chain = LoadChainFile(ctx.files, ctx.store.host(), ctx.store.texts(), file, o);
  if (!chain.ok()) return false;
  const Point3 start = ctx.table.start(number);
  const RewriteResult r = RewriteReversed(ctx.files, ctx.store.host(), ctx.store.texts(), chain, file,
                                          start.xy(), ctx.settings.snapTolerance);
  // A declined rewrite sets store.abort, so a running batch stops.
  if (r == RewriteResult::Declined) ctx.store.abort = true;
  if (r == RewriteResult::WriteFailed) ReportChainFileNotWritten(ctx.store.host(), ctx.store.texts(), file);
  if (r != RewriteResult::Written) return false;
  // The reversed chain starts where its first entry now begins.
  ctx.table.setStart(number, chain.list.start.from);
  for (int32_t j = kScratchSlots + 1; j <= ctx.store.count; ++j) {
    // Every live member of the chain is redrawn highlighted.
    if (IsLive(ctx.store, j) && ctx.store.slot(j).link == number) ctx.drawer.element(j, cc::Highlight);
  }
  return true;
}

int DeleteChainKeepFile(ChainContext& ctx, int number) {
  ElementStore& store = ctx.store;
  int deleted = 0;
  for (int32_t j = kScratchSlots + 1; j <= store.count; ++j) {
    const Slot& s = store.slot(j);
    const int type = TypeOfCode(s.code);
    // Members are deleted and their links shifted, but the chain file stays on disk.
    if (type < 0 || type == et::Hatch || s.link != number) continue;
    store.LoadElem(j);
    ctx.drawer.erase(j);
    store.el.type = static_cast<int16_t>(et::deleted(type));
    store.el.link = static_cast<int16_t>(store.el.link - kDeletedLinkShift);
    store.SaveElem(j);
    store.countElement(type, -1);
    ++deleted;
  }
  if (deleted) store.modified = true;
  // The number goes back even when no member was found.
  GiveBackNumber(ctx.table, number);
  // Recording the number lets Oops restore this chain rather than an older single delete.
  store.lastChainOrGroup = number;
  store.lastDeleted = 0;
  store.trim = {};
  AnyChain(ctx);
  return deleted;
}

}  // namespace zk

namespace zk {
bool RetireReplacedChainFile(ChainContext& ctx, int number) {
  // Still numbered: the fillet stopped before it took the chain away.
  if (number <= 0 || ctx.table.used(number)) return false;
  const std::string file = ctx.chainFile(number);
  if (!ctx.files.exists(file)) return false;
  // Backing up before the removal leaves Oops a copy of the file.
  BackUpChainFile(ctx, file);
  ctx.files.remove(file);
  return true;
}
}  // namespace zk
