/*
 * Writes the store as text, one line per live slot, with the fields slot, type, layer, colour,
 * link, X1 to X6 and value; texts and deleted texts add " | " and their string.
 */
#include "files/dump_format.h"

#include "base/number_text.h"
#include "store/element_store.h"

namespace zk {

std::string DumpLine(const ElementStore& store, int32_t j) {
  const Slot& s = store.slot(j);
  const int type = store.typeAt(j);
  std::string line = std::to_string(j);
  line += ' ';
  line += std::to_string(type);
  line += ' ';
  line += std::to_string(store.layerAt(j));
  line += ' ';
  line += std::to_string(s.colour);
  line += ' ';
  line += std::to_string(s.link);
  for (int i = 1; i <= 6; ++i) {
    line += ' ';
    AppendNumber(line, s.x[i]);
  }
  line += ' ';
  AppendNumber(line, s.num);
  if (type == et::Text || type == et::DeletedText) {
    line += " | ";
    line += s.text;
  }
  return line;
}

std::string DumpStore(const ElementStore& store) {
  std::string out;
  // Scratch slots up to kScratchSlots are never dumped, and slots with a negative type are left
  // out.
  for (int32_t j = kScratchSlots + 1; j <= store.count; ++j) {
    if (store.typeAt(j) < 0) continue;
    out += DumpLine(store, j);
    out += '\n';
  }
  return out;
}

}  // namespace zk
