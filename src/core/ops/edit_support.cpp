/*
 * Shows a geometry message after a beep, and tests line ends for coincidence; a thick line's ends
 * are compared in x and y only, as both share one z.
 */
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
  if (e.type == et::ThickLine) return SamePoint(StartOf(e).xy(), EndOf(e).xy());
  return SamePoint(StartOf(e), EndOf(e));
}

}  // namespace zk::edit
