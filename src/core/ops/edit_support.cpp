#include "ops/edit_support.h"

#include "base/host.h"
#include "base/message_table.h"
#include "base/msg_ids.h"

namespace zk::edit {

void ShowGeometryMessage(ElementStore& store, int message) {
  store.host().beep();
  store.host().messageBox(store.texts()(message), store.texts()(msg::GeometryError), mb::Information);
}

bool ZeroLengthLine(const WorkElem& e) {
  if (!IsLineType(e.type)) return false;
  const bool flat = QZROUND(e.x[1] - e.x[4], 4) == 0.0 && QZROUND(e.x[2] - e.x[5], 4) == 0.0;
  if (e.type == et::ThickLine) return flat;
  return flat && QZROUND(e.x[3] - e.x[6], 4) == 0.0;
}

}  // namespace zk::edit
