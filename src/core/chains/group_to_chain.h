#pragma once
// Group to Chain without picks (branch checking off): every group becomes
// chains, each contour walked from its first member in storage order, point
// members joined in storage order, and each closed chain turned so that
// contours on even and odd layers run in opposite senses.

#include <cstdint>

#include "base/point.h"
#include "chains/chain_assembler.h"
#include "chains/chain_context.h"

namespace zk {

struct GroupToChainResult {
  int chainsMade = 0;
  bool full = false;         // no chain number left: "Maximum number of elements exceeded"
  bool abandoned = false;    // Escape
  bool hiddenMet = false;    // a member on a hidden layer stayed in its group
};

// Runs once per layer 0..9 when byLayer (WindowPathByLayer), else once for all.
GroupToChainResult GroupToChain(ChainContext& ctx, ChainAssembler& assembler, bool byLayer);

// The sense test of one chain: true when the chain file was turned round.
bool OrientChainByLayer(ChainContext& ctx, int number, int layer);

// Pieces of the pick-driven variant (branch checking on), which the command
// drives: it labels the group, waits for the pick, then starts and follows
// the chain in group mode.
//
// The first live member of the group on a visible layer (and on `layer`
// unless it is -1); 0 when none is left.
int32_t FirstGroupMember(const ElementStore& store, int group, int layer = -1);
// The member with an end point nearest `reference` (ties: the later slot),
// picked at that end, so an arc whose end is nearer runs clockwise.
StartPick NearestGroupMember(const ElementStore& store, int group, Point2 reference);
// Point chains: the group's remaining point nearest `from`; 0 when none.
int32_t NearestGroupPoint(const ElementStore& store, int group, Point2 from);

}  // namespace zk
