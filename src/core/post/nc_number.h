#pragma once
// Numbers of an NC program: fixed decimals, counted in whole units of the
// last decimal so that increments add up to exactly the absolute positions
// (an incremental program never drifts from the path).

#include <optional>
#include <string>

#include "post/post_dialect.h"

namespace zk {

// Values at or beyond this magnitude are no coordinate a wire machine has.
inline constexpr double kLargestNcValue = 1e9;

// The value in units of the last decimal; nothing for a value out of range.
std::optional<long long> NcUnits(double v, int decimals);
// The text of a value given in units: "12.5", "12.5000", "0.5" or ".5";
// a whole number keeps its point ("12.") so no machine reads it as units.
std::string NcUnitsText(long long units, const NcNumberStyle& style);
// A register or program number padded with zeros to `digits`.
std::string PaddedNumber(long long v, int digits);

}  // namespace zk
