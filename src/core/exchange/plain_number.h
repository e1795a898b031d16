#pragma once
// The common case of a number in a DXF or IGES file, read in place: a plain
// decimal (optional "-", digits, ".", an "E" exponent) filling the whole
// text. Anything else is left to the general reading (Val), which takes a
// "+", a "D" exponent, text after the number and numbers out of range.

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace zk {

namespace plain_number {

inline bool Digit(char c) { return static_cast<unsigned>(c - '0') < 10; }

// The digits at the start of `p` (up to eight; `end - p` >= 8) as their
// number, found and converted a word at a time rather than a byte at a
// time; returns how many there were.
inline int LeadingDigits(const char* p, uint64_t& out) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  // The top bit of each byte that is not a digit. Carries and borrows run
  // upwards only from bytes that are not digits, so the lowest mark is exact.
  const uint64_t other = ((v + 0x4646464646464646ull) | (v - 0x3030303030303030ull)) & 0x8080808080808080ull;
  const int n = other ? std::countr_zero(other) / 8 : 8;
  out = 0;
  if (n == 0) return 0;
  if (n < 8) v = (v << (8 * (8 - n))) | (0x3030303030303030ull >> (8 * n));  // "0"s before the digits
  v -= 0x3030303030303030ull;
  v = (v * 10) + (v >> 8);  // pairs of digits
  v = (((v & 0x000000FF000000FFull) * 0x000F424000000064ull) +
       (((v >> 16) & 0x000000FF000000FFull) * 0x0000271000000001ull)) >> 32;
  out = static_cast<uint32_t>(v);
  return n;
}

// Digits from `q` on, added to `m`; `count` counts them.
inline void Digits(const char*& q, const char* end, uint64_t& m, int& count) {
  static constexpr uint64_t kScale[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
  if constexpr (std::endian::native == std::endian::little) {
    for (uint64_t v; end - q >= 8;) {
      const int n = LeadingDigits(q, v);
      m = m * kScale[n] + v;
      q += n;
      count += n;
      if (n < 8) return;
    }
  }
  for (; q < end && Digit(*q); ++q, ++count) m = m * 10 + static_cast<unsigned>(*q - '0');
}

}  // namespace plain_number

// True with the value in `out` when `text` is exactly a plain decimal.
inline bool ReadPlainDecimal(std::string_view text, double& out) {
  if (text.empty()) return false;
  const char* const end = text.data() + text.size();
  const bool negative = text.front() == '-';
  const char* p = text.data() + negative;

  // Most coordinates have at most 15 or so digits and no exponent. Their
  // digits as a whole number divided by a power of ten is then exact up to
  // one rounding, the correctly rounded value the general conversion gives
  // too, at a fraction of its cost.
  static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  uint64_t m = 0;
  int digits = 0, whole = 0;
  const char* q = p;
  plain_number::Digits(q, end, m, whole);
  digits = whole;
  if (q < end && *q == '.') plain_number::Digits(++q, end, m, digits);
  if (q == end && digits > 0 && digits <= 19) {
    int scale = digits - whole;
    if (m > (uint64_t{1} << 53))
      while (scale > 0 && m % 10 == 0) {  // trailing zeros of the fraction
        m /= 10;
        --scale;
      }
    if (m <= (uint64_t{1} << 53) && scale <= 22) {
      const double v = static_cast<double>(m) / kPow10[scale];
      out = negative ? -v : v;
      return true;
    }
  }

  if (p == end || !((*p >= '0' && *p <= '9') || *p == '.')) return false;
  const std::from_chars_result r = std::from_chars(text.data(), end, out);
  return r.ec == std::errc() && r.ptr == end && std::isfinite(out);
}

}  // namespace zk
