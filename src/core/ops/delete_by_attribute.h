#pragma once
// Deleting a whole layer, or everything in one colour, as the Layers and
// Colour dialogs do while Delete runs. Each element goes through the store's
// delete of its own kind, so one Undelete brings the whole batch back.

#include "store/element_store.h"

namespace zk {

// Every live element of `layer` (0 to 9) that is not in a chain or group;
// nothing when the layer is hidden. Returns how many were deleted.
int DeleteLayerElements(ElementStore& store, int layer);
// Every live element of palette colour `colour` on a visible layer that is
// not in a chain or group. Returns how many were deleted.
int DeleteColourElements(ElementStore& store, int colour);

}  // namespace zk
