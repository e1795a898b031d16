/*
 * GroupToChain scans the store once and collects each group's visible chainable members. It then
 * starts chains on the assembler in group mode and follows them, either for each layer 0..9 or
 * once for all layers. Point members are joined into point chains in storage order.
 * OrientChainByLayer sets each walked chain's sense: by signed area when the chain is closed, by a
 * small test offset when it is open. The assembler flags are set for the run and restored
 * afterwards. The group numbers are freed, reused or restored so that the table stays consistent.
 * The other functions pick a start member or point for the pick-driven variant.
 */
#include "chains/group_to_chain.h"

#include <cmath>
#include <vector>

#include "base/host.h"
#include "base/message_table.h"
#include "base/msg_ids.h"
#include "base/tolerances.h"
#include "chains/chain_assembler.h"
#include "chains/chain_files.h"
#include "chains/chain_load.h"
#include "chains/chain_settings.h"
#include "chains/chain_table.h"
#include "geom/path_offset.h"
#include "geom/region_fill.h"
#include "store/element_store.h"

namespace zk {

namespace {

// The sense test offsets by this much and compares the lengths.
constexpr double kSenseTestOffset = 0.002;
// Host events are checked once every 17 chains made.
constexpr int kEventsEvery = 17;
constexpr int kAllLayers = -1;

// Only these four kinds can become part of a chain.
bool Chainable(int type) { return type == et::Point || type == et::Line || type == et::Arc || type == et::ThickLine; }

// Lines by their length, arcs by 2 pi |r| |dA| / 360.
double ChainLength(const PathList& list) {
  double sum = 0;
  for (const PathEntry& e : list.entries) {
    if (e.kind == PathKind::Arc) {
      // Example: radius 10 from 0 to 90 degrees adds 2*pi*10*90/360, about 15.71.
      sum += 2.0 * M_PI * std::fabs(e.radius) * std::fabs(e.a2 - e.a1) / 360.0;
    } else {
      sum += std::hypot(e.to.x - e.from.x, e.to.y - e.from.y);
    }
  }
  return sum;
}

// The pick's near end is the stored start, so the walk follows each element's stored direction.
// Arcs also carry their radius and angles.
StartPick StoredDirectionPick(const ElementStore& store, int32_t slot) {
  StartPick p;
  p.slot = slot;
  Point3 s, e;
  ChainEnds(store, slot, s, e);
  p.nearEnd = s;
  p.farEnd = e;
  if (store.typeAt(slot) == et::Arc) {
    const Slot& a = store.slot(slot);
    p.radius = a.x[4];
    p.a1 = a.x[5];
    p.a2 = a.x[6];
  }
  return p;
}

// An open chain is offset a little to its left: whether that makes it
// shorter says which way it bends.
bool OpenChainTurns(const ChainContext& ctx, const PathList& chain, bool evenLayer) {
  const double before = ChainLength(chain);
  OffsetOptions opts;
  opts.corners = CornerStyle::Sharp;
  opts.keepJointZ = false;
  opts.chainingTolerance = ctx.settings.chainingTolerance;
  opts.intersectionTolerance = KernelTolerances::FromChainingTolerance(ctx.settings.chainingTolerance).intersection;
  OffsetState state;
  const OffsetResult r = Offset(chain, kSenseTestOffset, opts, state);
  // A failed or aborted offset leaves the chain as it is.
  if (r.status == OffsetStatus::InvalidInput || r.status == OffsetStatus::Aborted) return false;
  // A chain that the offset swallows completely counts as length 0, so it counts as shorter.
  const double after = r.status == OffsetStatus::Swallowed ? 0.0 : ChainLength(r.list);
  // On an even layer the chain is turned when the offset shortens it; on an odd layer, when the
  // offset lengthens it.
  return evenLayer ? after < before : after > before;
}

}  // namespace

bool OrientChainByLayer(ChainContext& ctx, int number, int layer) {
  Host& host = ctx.store.host();
  const std::string file = ctx.chainFile(number);
  ChainLoadOptions o;
  o.directionTest = true;
  o.quiet = true;
  o.initialCapacity = ctx.settings.maximumElements;
  LoadedChain chain = LoadChainFile(ctx.files, host, ctx.store.texts(), file, o);
  if (!chain.ok() || chain.list.entries.empty()) return false;
  // Layer 0 gives (0+1)%2 == 1, which is even; layer 1 gives 0, which is odd.
  const bool evenLayer = (layer + 1) % 2 == 1;
  bool turn = false;
  if (IsClosedPath(chain.list)) {
    // A closed contour offset to its left grows shorter exactly when its
    // inside lies to the left: counter-clockwise, a positive area. The area
    // says so without offsetting a contour of thousands of elements.
    const bool shorter = SignedArea(chain.list) > 0;
    turn = evenLayer ? shorter : !shorter;
  } else {
    turn = OpenChainTurns(ctx, chain.list, evenLayer);
  }
  if (!turn) return false;
  const Point3 start = ctx.table.start(number);
  const RewriteResult w =
      RewriteReversed(ctx.files, host, ctx.store.texts(), chain, file, start.xy(), ctx.settings.snapTolerance);
  if (w != RewriteResult::Written) return false;
  // The reversed chain begins where its first entry now starts, so the table's start follows it.
  ctx.table.setStart(number, chain.list.start.from);
  return true;
}

GroupToChainResult GroupToChain(ChainContext& ctx, ChainAssembler& assembler, bool byLayer) {
  GroupToChainResult result;
  ElementStore& store = ctx.store;
  Host& host = store.host();
  // With no number in use there can be no group, and the empty result is returned at once.
  if (!ctx.table.anyUsed()) return result;
  host.setWaitCursor(true);
  assembler.closeChainFile();

  // Members of every group in storage order, found in one scan.
  const int groups = std::min<int>(ctx.table.allocations, ctx.table.maximum());
  std::vector<std::vector<int32_t>> members(static_cast<size_t>(groups) + 1);
  for (int32_t j = kScratchSlots + 1; j <= store.count; ++j) {
    const Slot& s = store.slot(j);
    if (s.link >= 0 || -s.link > groups || !Chainable(TypeOfCode(s.code))) continue;
    // A member on a hidden layer keeps its group and sets hiddenMet.
    if (!store.layerVisible[static_cast<size_t>(LayerOfCode(s.code))]) {
      result.hiddenMet = true;
      continue;
    }
    members[static_cast<size_t>(-s.link)].push_back(j);
  }

  // Branch checking and keepIndex are saved here and restored after the run.
  const bool saveBranch = assembler.branchChecking, saveKeep = assembler.keepIndex;
  assembler.branchChecking = false;
  assembler.groupMode = true;
  assembler.keepIndex = true;
  // madeHere marks the numbers that became chains in this call. A group number reused by its first
  // chain is then neither restored nor freed as a group.
  std::vector<bool> madeHere(static_cast<size_t>(ctx.table.maximum()) + 1, false);
  int steps = 0;

  const int firstLayer = byLayer ? 0 : kAllLayers, lastLayer = byLayer ? 9 : kAllLayers;
  for (int layer = firstLayer; layer <= lastLayer && !result.full && !result.abandoned; ++layer) {
    for (int i = 1; i <= groups && !result.full && !result.abandoned; ++i) {
      const std::vector<int32_t>& list = members[static_cast<size_t>(i)];
      assembler.groupNumber = i;
      for (size_t k = 0; k < list.size(); ++k) {
        const int32_t slot = list[k];
        // Members taken by an earlier chain no longer carry link -i, and deleted members have a
        // negative type; both are skipped.
        if (store.slot(slot).link != -i || store.typeAt(slot) < 0) continue;
        if (layer != kAllLayers && store.layerAt(slot) != layer) continue;
        // The group's own number goes to its first chain.
        if (!madeHere[static_cast<size_t>(i)]) ctx.table.free(i);
        // A start is tried only while fewer numbers are in use than the table holds.
        const bool started = ctx.table.allocations < ctx.table.maximum() &&
                             assembler.start(StoredDirectionPick(store, slot)) == StartStatus::Started;
        if (!started) {
          // The members left keep their group, and the group its number.
          if (!madeHere[static_cast<size_t>(i)]) ctx.table.markUsed(i);
          result.full = true;
          break;
        }
        const int number = assembler.chainNumber();
        madeHere[static_cast<size_t>(number)] = true;
        ++result.chainsMade;
        if (store.typeAt(slot) == et::Point) {
          // A point chain: the points that follow in storage order.
          for (size_t m = k + 1; m < list.size(); ++m) {
            const int32_t next = list[m];
            if (store.slot(next).link != -i) continue;
            if (layer != kAllLayers && store.layerAt(next) != layer) continue;
            // A point chain ends at the first following member that is not a point.
            if (store.typeAt(next) != et::Point) break;
            assembler.addPoint(next);
          }
          assembler.closeChainFile();
        } else {
          const FollowResult f = assembler.follow(std::nullopt);
          // An Escape during the walk stops every loop, but only when store.abort is set as well.
          if (f.how == ChainEnd::Escaped && store.abort) result.abandoned = true;
          // With all layers walked together, the sense follows the first member's own layer.
          OrientChainByLayer(ctx, number, layer == kAllLayers ? store.layerAt(slot) : layer);
        }
        // pumpEvents returning true is treated as a request to stop.
        if (++steps % kEventsEvery == 0 && host.pumpEvents()) {
          result.abandoned = true;
          break;
        }
      }
      // A group whose members all became chains gives its number back.
      if (!madeHere[static_cast<size_t>(i)] && ctx.table.used(i)) {
        bool left = false;
        // The number is freed only when no live member still carries link -i.
        for (int32_t slot : list) left = left || (store.slot(slot).link == -i && store.typeAt(slot) >= 0);
        if (!left) ctx.table.free(i);
      }
    }
  }
  assembler.groupMode = false;
  assembler.groupNumber = 0;
  assembler.branchChecking = saveBranch;
  assembler.keepIndex = saveKeep;
  assembler.closeChainFile();
  if (result.full) {
    host.messageBox(store.texts()(msg::MaxElementsExceeded), store.texts()(msg::ChainError), mb::Information);
  }
  // The group count is cleared only when every group was turned into chains completely.
  if (!result.abandoned && !result.hiddenMet && !result.full) ctx.table.groupCount = 0;
  host.setWaitCursor(false);
  return result;
}

namespace {
// A live member is linked to the group, is a chainable kind and sits on a visible layer.
bool LiveMember(const ElementStore& store, int32_t j, int group) {
  const Slot& s = store.slot(j);
  return s.link == -group && Chainable(TypeOfCode(s.code)) &&
         store.layerVisible[static_cast<size_t>(LayerOfCode(s.code))];
}
// Squared distances keep the order of nearness without taking a square root.
double Distance2(Point2 a, Point2 b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }
}  // namespace

int32_t FirstGroupMember(const ElementStore& store, int group, int layer) {
  for (int32_t j = kScratchSlots + 1; j <= store.count; ++j) {
    if (LiveMember(store, j, group) && (layer < 0 || store.layerAt(j) == layer)) return j;
  }
  return 0;
}

StartPick NearestGroupMember(const ElementStore& store, int group, Point2 reference) {
  int32_t best = 0;
  double bestD = 0;
  Point2 bestEnd;
  for (int32_t j = kScratchSlots + 1; j <= store.count; ++j) {
    if (!LiveMember(store, j, group)) continue;
    Point3 s, e;
    ChainEnds(store, j, s, e);
    for (const Point3& p : {s, e}) {
      const double d = Distance2(p.xy(), reference);
      // With <=, an equal distance moves the pick to the later slot, and within one element to its
      // far end.
      if (best == 0 || d <= bestD) {  // ties go to the later slot
        best = j;
        bestD = d;
        bestEnd = p.xy();
      }
    }
  }
  // StartPickNear starts the member at the chosen end. With no live member, an empty StartPick
  // comes back.
  return best ? StartPickNear(store, best, bestEnd) : StartPick{};
}

int32_t NearestGroupPoint(const ElementStore& store, int group, Point2 from) {
  int32_t best = 0;
  double bestD = 0;
  for (int32_t j = kScratchSlots + 1; j <= store.count; ++j) {
    if (!LiveMember(store, j, group) || store.typeAt(j) != et::Point) continue;
    const Slot& s = store.slot(j);
    const double d = Distance2({s.x[1], s.x[2]}, from);
    // Here the test is strict, so a tie keeps the earlier slot.
    if (best == 0 || d < bestD) {
      best = j;
      bestD = d;
    }
  }
  return best;
}

}  // namespace zk
