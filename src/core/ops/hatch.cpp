/*
 * Hatching turns a list of closed chains into one region, fills it with parallel segments at the
 * given spacing and angle, and appends each segment as a hatch line tagged with a new hatch
 * number. The store's hatchMax counter is raised only when at least one line was made, so an empty
 * run leaves the number free for the next. HatchToLines later finds the tagged lines by that
 * number and retypes them as ordinary lines.
 */
#include "ops/hatch.h"

#include "base/tolerances.h"
#include "ops/append.h"
#include "store/element_store.h"

namespace zk {

namespace {

bool IsClosedChain(const PathList& chain) {
  // An empty chain never counts as closed; otherwise its last entry must end on the chain's start
  // point.
  return !chain.entries.empty() && SamePoint(chain.start.to.xy(), EntryEnd(chain.entries.back()).xy());
}

// Slot of the hatch line made, 0 when the store refused it.
int32_t AddHatchLine(ElementStore& store, AppendContext& ctx, const FillSegment& s, int hatchNumber) {
  WorkElem e;
  e.type = et::Hatch;
  e.x = {0, s.from.x, s.from.y, 0, s.to.x, s.to.y, 0};
  e.layer = ctx.layer;
  e.colour = ctx.colour;
  e.link = static_cast<int16_t>(hatchNumber);
  const int32_t slot = AppendWorkElem(store, e);
  // A slot whose stored type came back negative counts as refused too.
  if (slot <= 0 || store.typeAt(slot) < 0) return 0;
  if (ctx.draw) {
    ctx.draw(slot);
  } else {
    store.listener().drawElement(slot, kOwnColour);
  }
  if (ctx.autoFit) ctx.autoFit(CharacteristicPoints(e, ctx.view));
  return slot;
}

}  // namespace

HatchOutcome HatchChains(ElementStore& store, AppendContext& ctx, const std::vector<PathList>& chains,
                         double spacing, double angle, const std::function<bool()>& abort) {
  HatchOutcome out;
  RegionList region;
  for (size_t k = 0; k < chains.size(); ++k) {
    if (!IsClosedChain(chains[k])) {
      out.status = HatchStatus::NotClosed;
      out.notClosedChain = static_cast<int>(k) + 1;
      return out;
    }
    AppendChain(region, chains[k]);
  }
  // The negated test also catches a NaN spacing.
  if (!(std::fabs(spacing) > 0)) {
    out.status = HatchStatus::ZeroSpacing;
    return out;
  }
  FillInput in;
  in.angle = angle;
  in.step = spacing;
  in.segmentsOnly = true;
  in.abort = abort;
  const FillResult fill = FillRegion(region, in);
  if (fill.status == FillStatus::ZeroStep) {
    out.status = HatchStatus::ZeroSpacing;
    return out;
  }
  // An escaped or failed search still keeps the segments it found, and they are added below.
  if (fill.status == FillStatus::Escaped || fill.status == FillStatus::SearchFailed) out.status = HatchStatus::Abandoned;
  const int number = store.hatchMax + 1;
  for (const FillSegment& s : fill.segments)
    if (AddHatchLine(store, ctx, s, number) > 0) ++out.lines;
  if (out.lines > 0) {
    store.hatchMax = number;
    out.hatchNumber = number;
  }
  return out;
}

int HatchToLines(ElementStore& store, int hatchNumber) {
  int changed = 0;
  for (int32_t n = kScratchSlots + 1; n <= store.count; ++n) {
    if (store.typeAt(n) != et::Hatch || store.slot(n).link != hatchNumber) continue;
    store.LoadElem(n);
    store.el.type = et::Line;
    store.el.link = 0;
    store.SaveElem(n);
    store.countElement(et::Hatch, -1);
    store.countElement(et::Line, +1);
    store.modified = true;
    ++changed;
  }
  return changed;
}

}  // namespace zk
