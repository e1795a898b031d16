#include "base/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/support.h"
#include "base/value_text.h"

namespace zk {
namespace {

struct Pattern {
  std::string prefix, suffix;  // literal characters around the number
  int intMin = 0;              // integer digits always shown
  bool point = false;
  int fracMin = 0, fracMax = 0;
  bool hasPlaceholder = false;
};

Pattern ReadPattern(std::string_view p) {
  Pattern out;
  int intCount = 0;
  int firstIntZero = -1;
  for (char c : p) {
    const bool digit = c == '#' || c == '0';
    if (digit) {
      out.hasPlaceholder = true;
      if (out.point) {
        ++out.fracMax;
        if (c == '0') out.fracMin = out.fracMax;
      } else {
        if (c == '0' && firstIntZero < 0) firstIntZero = intCount;
        ++intCount;
      }
    } else if (c == '.') {
      if (out.point) continue;  // a second point has no meaning
      out.point = true;
      out.hasPlaceholder = true;
    } else if (c == ',') {
      continue;
    } else if (out.hasPlaceholder) {
      out.suffix += c;
    } else {
      out.prefix += c;
    }
  }
  if (firstIntZero >= 0) out.intMin = intCount - firstIntZero;
  return out;
}

// |v| rounded half away from zero to `places` decimals, as the decimal digit
// string of the whole number |v|·10^places without leading zeros (none for
// 0), written into `out` (room for 340 + places characters); returns its
// length. The value is taken at 15 significant digits first, the digits a
// user sees.
size_t ScaledDigitsInto(double v, int places, char* out) {
  // Most values settle without the digit text: |v|·10^places away from a
  // half rounds the same way whichever of the two roundings comes first,
  // since the 15 digits move it by at most 0.005 and the product is exact
  // to 0.003 here. Arcs are written by the ten thousand.
  constexpr double kPow10[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
  const double x = std::fabs(v);
  if (places >= 0 && places <= 9 && x < 1e4) {
    const double scaled = x * kPow10[places];
    const double whole = std::floor(scaled), part = scaled - whole;
    if (std::fabs(part - 0.5) >= 0.01) {
      const auto units = static_cast<uint64_t>(whole) + (part > 0.5 ? 1 : 0);
      if (units == 0) return 0;
      return static_cast<size_t>(std::to_chars(out, out + 24, units).ptr - out);
    }
  }
  char buf[64];
  const auto w = std::to_chars(buf, buf + sizeof buf - 1, std::fabs(v), std::chars_format::scientific, 14);
  *w.ptr = '\0';
  const char* e = std::strchr(buf, 'e');
  char digits[20];  // 15 digits, value 0.ddd... × 10^(exp + 1)
  size_t count = 0;
  for (const char* q = buf; q < e; ++q)
    if (*q != '.') digits[count++] = *q;
  const long keep = std::atol(e + 1) + 1 + places;  // digits left of the rounding position
  if (keep <= 0) {
    if (keep == 0 && digits[0] >= '5') {
      out[0] = '1';
      return 1;
    }
    return 0;
  }
  size_t n = static_cast<size_t>(keep);
  if (n >= count) {
    std::memcpy(out, digits, count);
    std::memset(out + count, '0', n - count);
  } else {
    std::memcpy(out, digits, n);
    if (digits[n] >= '5') {
      size_t i = n;
      while (i > 0 && out[i - 1] == '9') out[--i] = '0';
      if (i == 0) {
        std::memmove(out + 1, out, n);
        out[0] = '1';
        ++n;
      } else {
        ++out[i - 1];
      }
    }
  }
  size_t first = 0;
  while (first < n && out[first] == '0') ++first;
  if (first == n) return 0;
  std::memmove(out, out + first, n - first);
  return n - first;
}

std::string NotFiniteText(double v) {
  if (std::isnan(v)) return "NaN";
  return v < 0 ? "-Inf" : "Inf";
}

std::string Trim(std::string s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  const size_t b = s.find_last_not_of(' ');
  return s.substr(a, b - a + 1);
}

// The first "," becomes "." — the rule every formatted number follows. The
// formatter never writes a locale comma; this keeps literal pattern text in
// line with it.
std::string CommaRule(std::string s) {
  const size_t c = s.find(',');
  if (c != std::string::npos) s[c] = '.';
  return s;
}

// "1.23E+08": the exponent form with as many mantissa digits as fit `width`.
std::string ExponentText(double v, int width) {
  std::string best;
  for (int precision = 14; precision >= 0; --precision) {
    char buf[64];
    const auto w = std::to_chars(buf, buf + sizeof buf - 1, v, std::chars_format::scientific, precision);
    *w.ptr = '\0';
    char* e = std::strchr(buf, 'e');
    std::string mantissa(buf, e);
    if (mantissa.find('.') != std::string::npos) {
      while (mantissa.back() == '0') mantissa.pop_back();
      if (mantissa.back() == '.') mantissa.pop_back();
    }
    const int exponent = std::atoi(e + 1);
    std::string exp = std::to_string(std::abs(exponent));
    if (exp.size() < 2) exp.insert(exp.begin(), '0');
    best = mantissa + 'E' + (exponent < 0 ? '-' : '+') + exp;
    if (static_cast<int>(best.size()) <= width) break;
  }
  return best;
}

// A formatted text cut to the width of the box, decimals dropped without
// rounding, or the exponent form when the integer part alone overflows it.
std::string CutToWidth(const std::string& text, double v, int axisLabelLength) {
  const int width = std::max(1, 8 - axisLabelLength);
  if (!std::isfinite(v)) return text.substr(0, static_cast<size_t>(width));
  const size_t point = text.find('.');
  const size_t intLength = point == std::string::npos ? text.size() : point;
  if (static_cast<int>(intLength) > width) return ExponentText(v, width);
  return text.substr(0, static_cast<size_t>(width));
}

}  // namespace

std::string FormatValue(std::string_view pattern, double v) {
  std::string out;
  NumberPattern(pattern).append(out, v);
  return out;
}

NumberPattern::NumberPattern(std::string_view pattern) : pattern_(pattern) {
  const Pattern p = ReadPattern(pattern);
  prefix_ = p.prefix;
  suffix_ = p.suffix;
  intMin_ = p.intMin;
  point_ = p.point;
  fracMin_ = p.fracMin;
  fracMax_ = p.fracMax;
  hasPlaceholder_ = p.hasPlaceholder;
}

void NumberPattern::append(std::string& to, double v) const {
  if (!std::isfinite(v)) {
    to += NotFiniteText(v);
    return;
  }
  if (!hasPlaceholder_) {
    if (!pattern_.empty()) to += prefix_;  // literal text only
    else to += ValueText(v);               // no pattern at all: the general form
    return;
  }
  // Numbers are written by the hundred thousand into chain and toolpath
  // files: the digits go through a buffer on the stack, not a string each.
  const int places = std::max(fracMax_, 0);
  char stack[400];
  std::string heap;
  char* digits = stack;
  if (places > 40) {
    heap.resize(static_cast<size_t>(340 + places));
    digits = heap.data();
  }
  const size_t len = ScaledDigitsInto(v, places, digits);
  const size_t frac = static_cast<size_t>(places);
  const size_t intLen = len > frac ? len - frac : 0;
  // The fraction is the last `frac` digits, padded with zeros in front.
  size_t fracLen = frac;
  const auto fracDigit = [&](size_t k) { return k + len >= frac ? digits[len - frac + k] : '0'; };
  while (static_cast<int>(fracLen) > fracMin_ && fracLen > 0 && fracDigit(fracLen - 1) == '0') --fracLen;

  const size_t start = to.size();
  if (v < 0 && len > 0) to += '-';
  to += prefix_;
  if (static_cast<int>(intLen) < intMin_) to.append(static_cast<size_t>(intMin_) - intLen, '0');
  to.append(digits, intLen);
  if (point_) {
    to += '.';
    const size_t zeros = std::min(fracLen, frac > len ? frac - len : 0);  // the padding in front
    to.append(zeros, '0');
    if (fracLen > zeros) to.append(digits + (len + zeros - frac), fracLen - zeros);
  }
  to += suffix_;
  // The comma rule, on what was appended: only literal text can hold one.
  if (prefix_.empty() && suffix_.empty()) return;
  const size_t c = to.find(',', start);
  if (c != std::string::npos) to[c] = '.';
}

std::string FormatCoordinate(double v, int axisLabelLength) {
  return CutToWidth(Trim(FormatValue("#######0.0000", v)), v, axisLabelLength);
}

std::string FormatDialogValue(double v, int axisLabelLength) {
  return CommaRule(CutToWidth(Trim(FormatValue("#######0.0###", v)), v, axisLabelLength));
}

std::string FormatCompact(std::string_view pattern, double v) {
  std::string s = CommaRule(QZREMOVE(FormatValue(pattern, v), " "));
  // Trailing zeros are decimals only after a point; "10" stays "10".
  if (std::isfinite(v) && s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  if (s.empty() || s == "-") return "0";
  return s;
}

std::string FormatInteger(double v) {
  std::string s = QZREMOVE(FormatValue("#####0", v), " ");
  return s.empty() ? "0" : s;
}

}  // namespace zk
