#pragma once
// The chain table: one row per chain or group number 1..MaximumChains holding
// the start point, the count of numbers handed out since the last reset, and
// the group count. Chains and groups share the numbering.

#include <cstdint>
#include <string>
#include <vector>

#include "base/point.h"

namespace zk {

class ChainFileSystem;

class ChainTable {
 public:
  // A row whose start X equals this exactly is free.
  static constexpr double kFreeMarker = 98765.56789;

  explicit ChainTable(int maximumChains);

  int maximum() const { return static_cast<int>(rows_.size()) - 1; }

  // The lowest free number, marked used (start X 0) and counted; 0 when every
  // row is used.
  int allocate();
  // Marks the row free. The allocation counter is left alone; callers that
  // give a number back lower it themselves.
  void free(int number);
  bool used(int number) const;
  bool anyUsed() const;
  void setStart(int number, Point3 p);
  Point3 start(int number) const;
  // Marks a row used without counting (Oops restoring a known number).
  void markUsed(int number) { setStart(number, {}); }

  // Frees every row, zeroes the counters and deletes every chain file of the
  // temporary folder.
  void reset(ChainFileSystem& fs, const std::string& tempDirectory);

  // Numbers handed out since the last reset (16 bits, as stored).
  uint16_t allocations = 0;
  // Groups made since the last reset.
  int16_t groupCount = 0;

 private:
  bool inRange(int n) const { return n >= 1 && n <= maximum(); }
  std::vector<Point3> rows_;  // index 0 unused
};

}  // namespace zk
