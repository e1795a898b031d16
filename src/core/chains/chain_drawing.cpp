/*
 * Draws and erases single elements by passing the slot on to the store's listener.
 */
#include "chains/chain_drawing.h"

#include "store/element_store.h"

namespace zk {

void ChainDrawer::element(int32_t slot, int colour) { store_.listener().drawElement(slot, colour); }
void ChainDrawer::erase(int32_t slot) { store_.listener().eraseElement(slot); }

}  // namespace zk
