/*
 * Offsets a chain file's path and appends the results as new elements. OffsetChain loads the file
 * in direction-test mode and repeats OffsetOnce on a working list, each pass offsetting the
 * previous pass's result. AppendEntries turns each result into store elements and draws them. For
 * a fillet the single pass runs out, back twice as far and out again, with the chain deleted in
 * between. A negative newLink names a group whose table entry is freed or given a start
 * afterwards.
 */
#include "chains/chain_offset.h"

#include <cmath>

#include "base/host.h"
#include "base/message_table.h"
#include "base/tolerances.h"
#include "chains/chain_drawing.h"
#include "chains/chain_files.h"
#include "chains/chain_load.h"
#include "chains/chain_settings.h"
#include "chains/chain_table.h"
#include "chains/groups.h"
#include "ops/append.h"
#include "store/element_store.h"

namespace zk {

namespace {

OffsetOptions OptionsFor(const ChainContext& ctx, const ChainOffsetRequest& r) {
  OffsetOptions o;
  o.corners = r.corners;
  o.cornerConstruction = r.cornerConstruction;
  o.keepJointZ = false;
  o.chainingTolerance = ctx.settings.chainingTolerance;
  o.intersectionTolerance = KernelTolerances::FromChainingTolerance(ctx.settings.chainingTolerance).intersection;
  Host* host = &ctx.store.host();
  // Reports false whenever the host's event pump returns true.
  o.progress = [host](int) { return !host->pumpEvents(); };
  return o;
}

// One offset of the working list; false when the run must stop.
bool OffsetOnce(PathList& list, double d, const OffsetOptions& o, OffsetState& state, ChainOffsetResult& result) {
  // Every offset carries the side bias. Aborted leaves the list untouched, while Swallowed or
  // InvalidInput empties it.
  OffsetResult r = Offset(list, d + kOffsetSideBias, o, state);
  result.status = r.status;
  if (r.status == OffsetStatus::Aborted) {
    result.aborted = true;
    return false;
  }
  if (r.status == OffsetStatus::Swallowed || r.status == OffsetStatus::InvalidInput) {
    list.entries.clear();
    return false;
  }
  list = std::move(r.list);
  return true;
}

void AppendEntries(ChainContext& ctx, const AppendContext& append, const PathList& list, int link, bool asGroup,
                   ChainOffsetResult& result) {
  ElementStore& store = ctx.store;
  const double level = list.start.from.z;
  for (const PathEntry& p : list.entries) {
    WorkElem e;
    e.layer = append.layer;
    e.link = static_cast<int16_t>(link);
    e.colour = static_cast<int16_t>(p.colour);
    const bool taper = p.colour == cc::Taper;
    switch (p.kind) {
      case PathKind::Line:
        e.type = et::Line;
        e.x = {0, p.from.x, p.from.y, p.from.z, p.to.x, p.to.y, p.to.z};
        if (taper) {
          e.value = p.to.z;
          // A taper line is stored at the start's level in both Z fields, with its own end Z kept
          // in value and taper.
          e.x[3] = e.x[6] = level;
        }
        break;
      case PathKind::Point:
        e.type = et::Point;
        e.x = {0, p.to.x, p.to.y, p.to.z, 0, 0, 0};
        break;
      case PathKind::Arc: {
        double a1 = p.a1, a2 = p.a2;
        // A negative radius has its angles swapped before normalising, and the stored radius is
        // its absolute value.
        if (p.radius < 0) std::swap(a1, a2);  // stored counter-clockwise
        NormaliseArc(a1, a2);
        e.type = et::Arc;
        e.x = {0, p.centre.x, p.centre.y, p.z, std::fabs(p.radius), a1, a2};
        if (taper) {
          e.value = p.z;
          e.x[3] = level;
        }
        break;
      }
      case PathKind::Start:
        continue;
    }
    if (taper) e.taper = e.value;
    const int32_t slot = AppendWorkElem(store, e);
    // Slot 0 means the append failed: an abort ends the whole call, otherwise only this entry is
    // left out.
    if (slot == 0) {
      if (store.abort) return;
      continue;
    }
    result.created.push_back(slot);
    ctx.drawer.element(slot, asGroup ? cc::Group : kOwnColour);
  }
  // created gathers slots across all repetitions, so earlier passes count here too.
  if (!result.created.empty()) store.modified = true;
}

}  // namespace

ChainOffsetResult OffsetChain(ChainContext& ctx, AppendContext& append, const ChainOffsetRequest& request) {
  ChainOffsetResult result;
  const std::string file = ctx.chainFile(request.chain);
  // A zero or non-finite distance, or a missing file, returns with ran false and nothing created.
  if (request.distance == 0.0 || !std::isfinite(request.distance) || !ctx.files.exists(file)) return result;
  ChainLoadOptions lo;
  lo.directionTest = true;
  lo.initialCapacity = ctx.settings.maximumElements;
  LoadedChain chain = LoadChainFile(ctx.files, ctx.store.host(), ctx.store.texts(), file, lo);
  if (!chain.ok()) return result;
  result.ran = true;

  const double d = request.distance;
  const OffsetOptions options = OptionsFor(ctx, request);
  OffsetState state;
  PathList list = chain.list;
  int link = request.newLink;
  // Each repetition offsets the previous result, so distance 2 with 3 repetitions gives contours
  // near 2, 4 and 6; a fillet always runs once.
  const int repetitions = request.fillet ? 1 : std::max(request.repetitions, 1);
  for (int rep = 0; rep < repetitions; ++rep) {
    if (!OffsetOnce(list, d, options, state, result)) break;
    if (request.fillet) {
      if (!OffsetOnce(list, -2.0 * d, options, state, result)) break;
      DeleteChainKeepFile(ctx, request.chain);
      link = request.newLink;
      if (!OffsetOnce(list, d, options, state, result)) break;
    }
    AppendEntries(ctx, append, list, link, request.fillet, result);
    if (ctx.store.abort) break;
  }
  // A fillet's result is a group: it keeps its number only when it has members.
  if (request.newLink < 0) {
    // Example: newLink -5 addresses group 5. With no members its number is freed and the
    // allocation count drops, never below 0; otherwise the group starts at the first new element's
    // X and Y with Z 0.
    const int group = -request.newLink;
    if (result.created.empty()) {
      ctx.table.free(group);
      if (ctx.table.allocations > 0) --ctx.table.allocations;
    } else {
      const Slot& first = ctx.store.slot(result.created.front());
      ctx.table.setStart(group, {first.x[1], first.x[2], 0});
      ++ctx.table.groupCount;
    }
  }
  return result;
}

}  // namespace zk
