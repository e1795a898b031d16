#pragma once
// Chains and groups made the way the commands make them, for tests that need
// one to exist.

#include <cstdint>

#include "chains/chain_assembler.h"
#include "store/element_store.h"
#include "workspace/workspace.h"

namespace zk::test {

// `slot` becomes a chain of one element (picked as its start and as its last
// element); returns the chain number.
inline int ChainOfOne(Workspace& w, int32_t slot) {
  ChainAssembler& a = *w.chains.assembler;
  const Slot& s = w.store.slot(slot);
  a.start(StartPickNear(w.store, slot, {s.x[1], s.x[2]}));
  a.follow(slot);
  w.refreshChainMenus();
  return w.store.slot(slot).link;
}

// `slot` joins group n, whose row is taken.
inline void JoinGroup(Workspace& w, int32_t slot, int n) {
  w.store.LoadElem(slot);
  w.store.el.link = static_cast<int16_t>(-n);
  w.store.SaveElem(slot);
  if (!w.chains.table->used(n)) {
    w.chains.table->markUsed(n);
    ++w.chains.table->allocations;
    ++w.chains.table->groupCount;
  }
  w.refreshChainMenus();
}

}  // namespace zk::test
