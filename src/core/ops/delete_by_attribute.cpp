/*
 * Deletes every element of one layer or one colour. DeleteWhere scans all slots after the scratch
 * slots, loads each deletable one and asks a predicate; the two public functions supply only that
 * predicate and the layer rule. The history size taken before the scan lets closeDeleteBatch join
 * all of the deletions into one batch.
 */
#include "ops/delete_by_attribute.h"

#include <functional>

namespace zk {

namespace {

bool Deletable(int type) {
  // Any other type is skipped without loading, including the negative value of a slot that is not
  // live.
  switch (type) {
    case et::Point:
    case et::Line:
    case et::ThickLine:
    case et::Arc:
    case et::Text:
    case et::Dimension:
    case et::Dimension2:
    case et::Hatch: return true;
    default: return false;
  }
}

int DeleteWhere(ElementStore& store, const std::function<bool(const WorkElem&)>& wanted) {
  int deleted = 0;
  const size_t historyBefore = store.history.size();
  for (int32_t n = kScratchSlots + 1; n <= store.count; ++n) {
    const int type = store.typeAt(n);
    if (!Deletable(type)) continue;
    store.LoadElem(n);
    const WorkElem& e = store.el;
    // Chain members stay: deleting one would break its chain, and a message
    // for each would bury the answer.
    if (e.link > 0 && type != et::Hatch) continue;
    if (!wanted(e)) continue;
    // A refused deletion is not counted and does not stop the scan.
    if (store.deleteElement(n, DeleteKindOf(type), 1, true) == DeleteResult::Refused) continue;
    ++deleted;
  }
  store.closeDeleteBatch(historyBefore);
  return deleted;
}

bool Visible(const ElementStore& store, int layer) {
  // The layer is bounds-checked before it indexes layerVisible.
  return layer >= 0 && layer < kLayerCount && store.layerVisible[static_cast<size_t>(layer)];
}

}  // namespace

int DeleteLayerElements(ElementStore& store, int layer) {
  // Layers from kInternalLayer up are never deleted here, even when visible.
  if (layer < 0 || layer >= kInternalLayer || !Visible(store, layer)) return 0;
  return DeleteWhere(store, [layer](const WorkElem& e) { return e.layer == layer; });
}

int DeleteColourElements(ElementStore& store, int colour) {
  return DeleteWhere(store, [&store, colour](const WorkElem& e) {
    // A dimension keeps its colour above the dimension flag.
    const int own = e.colour >= cc::DimensionFlag ? e.colour - cc::DimensionFlag : e.colour;
    return own == colour && Visible(store, e.layer);
  });
}

}  // namespace zk
