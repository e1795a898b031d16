#pragma once
// The one-line-per-slot text of a drawing that `zelkora-cli dump` prints and
// scripts and tests compare against: stable, locale-free, round-trip reals.

#include <cstdint>
#include <string>

namespace zk {

class ElementStore;

// slot type layer colour link X1 X2 X3 X4 X5 X6 value [| text]
std::string DumpLine(const ElementStore& store, int32_t slot);

// One line (with its newline) per live slot from 11 to the element count.
std::string DumpStore(const ElementStore& store);

}  // namespace zk
