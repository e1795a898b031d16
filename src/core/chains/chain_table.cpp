/*
 * ChainTable keeps one Point3 per number in a vector of maximum+1 rows. Row 0 is never used, and a
 * row is free when its x equals kFreeMarker. allocate, free and setStart change rows, while the
 * public counters are changed only here by reset and otherwise by callers.
 */
#include "chains/chain_table.h"

#include <algorithm>

#include "chains/chain_files.h"

namespace zk {

ChainTable::ChainTable(int maximumChains)
    : rows_(static_cast<size_t>(std::max(maximumChains, 0)) + 1, Point3{kFreeMarker, 0, 0}) {}

int ChainTable::allocate() {
  // A linear scan upward, so after free(3) the next allocate gives 3 again if 1 and 2 are in use.
  for (int n = 1; n <= maximum(); ++n) {
    if (rows_[static_cast<size_t>(n)].x == kFreeMarker) {  // exact: the marker is written, never computed
      rows_[static_cast<size_t>(n)] = Point3{};
      // allocations is a uint16_t, so it counts modulo 65536.
      ++allocations;
      return n;
    }
  }
  return 0;
}

void ChainTable::free(int number) {
  // Numbers outside 1..maximum() are ignored here, in setStart and in used.
  if (inRange(number)) rows_[static_cast<size_t>(number)] = Point3{kFreeMarker, 0, 0};
}

bool ChainTable::used(int number) const {
  return inRange(number) && rows_[static_cast<size_t>(number)].x != kFreeMarker;
}

bool ChainTable::anyUsed() const {
  for (int n = 1; n <= maximum(); ++n) {
    if (used(n)) return true;
  }
  return false;
}

void ChainTable::setStart(int number, Point3 p) {
  if (inRange(number)) rows_[static_cast<size_t>(number)] = p;
}

Point3 ChainTable::start(int number) const {
  // An out-of-range number reads as a free row.
  return inRange(number) ? rows_[static_cast<size_t>(number)] : Point3{kFreeMarker, 0, 0};
}

void ChainTable::reset(ChainFileSystem& fs, const std::string& tempDirectory) {
  for (int n = 1; n <= maximum(); ++n) free(n);
  allocations = 0;
  groupCount = 0;
  // Every file in the folder with the chain extension is deleted, whatever number its name
  // carries.
  for (const std::string& path : fs.list(tempDirectory, kChainFileExtension)) fs.remove(path);
}

}  // namespace zk
