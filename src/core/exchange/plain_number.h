#pragma once
// The common case of a number in a DXF or IGES file, read in place: a plain
// decimal (optional "-", digits, ".", an "E" exponent) filling the whole
// text. Anything else is left to the general reading (Val), which takes a
// "+", a "D" exponent, text after the number and numbers out of range.

#include <charconv>
#include <cmath>
#include <string_view>

namespace zk {

// True with the value in `out` when `text` is exactly a plain decimal.
inline bool ReadPlainDecimal(std::string_view text, double& out) {
  if (text.empty()) return false;
  const char* const end = text.data() + text.size();
  const char* const digits = text.data() + (text.front() == '-');
  if (digits == end || !((*digits >= '0' && *digits <= '9') || *digits == '.')) return false;
  const std::from_chars_result r = std::from_chars(text.data(), end, out);
  return r.ec == std::errc() && r.ptr == end && std::isfinite(out);
}

}  // namespace zk
