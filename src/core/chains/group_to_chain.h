#pragma once
// Group to Chain without picks (branch checking off): every group becomes
// chains, each contour walked from its first member in storage order, point
// members joined in storage order, and each closed chain turned so that
// contours on even and odd layers run in opposite senses.

#include "chains/chain_context.h"

namespace zk {

class ChainAssembler;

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

}  // namespace zk
