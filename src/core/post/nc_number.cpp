/*
 * Turns coordinates into integer counts of the last decimal and formats such counts as NC text,
 * and pads register and program numbers with zeros. NcUnitsText splits a count with the same power
 * of ten that NcUnits multiplied by, so the text shows exactly the count.
 */
#include "post/nc_number.h"

#include <cmath>

namespace zk {

namespace {
// This is exact integer arithmetic, and n of 0 or less gives 1.
long long PowerOfTen(int n) {
  long long p = 1;
  while (n-- > 0) p *= 10;
  return p;
}
}  // namespace

std::optional<long long> NcUnits(double v, int decimals) {
  if (!(std::fabs(v) < kLargestNcValue)) return std::nullopt;  // also NaN
  // Rounds halves away from zero, so 1.23456 at 4 decimals gives 12346.
  return std::llround(v * static_cast<double>(PowerOfTen(decimals)));
}

std::string NcUnitsText(long long units, const NcNumberStyle& style) {
  const long long scale = PowerOfTen(style.decimals);
  const unsigned long long magnitude = units < 0 ? 0ULL - static_cast<unsigned long long>(units) : units;
  const unsigned long long whole = magnitude / scale, part = magnitude % scale;
  std::string frac = std::to_string(part);
  frac.insert(0, static_cast<size_t>(style.decimals) - frac.size(), '0');
  if (!style.trailingZeros) {
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
  }
  std::string out = units < 0 ? "-" : "";
  // The whole part is left out only when it is 0, leadingZero is off and a fraction remains. At 4
  // decimals, 5000 units give ".5" or "0.5", and 0 units with trailing zeros off give "0.".
  if (whole != 0 || style.leadingZero || frac.empty()) out += std::to_string(whole);
  out += '.';
  out += frac;
  return out;
}

std::string PaddedNumber(long long v, int digits) {
  std::string s = std::to_string(v < 0 ? -v : v);
  if (static_cast<int>(s.size()) < digits) s.insert(0, static_cast<size_t>(digits) - s.size(), '0');
  return v < 0 ? "-" + s : s;
}

}  // namespace zk
