#include "base/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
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
// string of the whole number |v|·10^places without leading zeros ("" for 0).
// The value is taken at 15 significant digits first, the digits a user sees.
std::string ScaledDigits(double v, int places) {
  char buf[64];
  const auto w = std::to_chars(buf, buf + sizeof buf - 1, std::fabs(v), std::chars_format::scientific, 14);
  *w.ptr = '\0';
  const char* e = std::strchr(buf, 'e');
  std::string digits;  // 15 digits, value 0.ddd... × 10^(exp + 1)
  for (const char* q = buf; q < e; ++q)
    if (*q != '.') digits += *q;
  const long keep = std::atol(e + 1) + 1 + places;  // digits left of the rounding position
  if (keep <= 0) return keep == 0 && digits[0] >= '5' ? "1" : "";
  std::string n;
  if (keep >= static_cast<long>(digits.size())) {
    n = digits;
    n.append(static_cast<size_t>(keep) - digits.size(), '0');
  } else {
    n = digits.substr(0, static_cast<size_t>(keep));
    if (digits[static_cast<size_t>(keep)] >= '5') {
      size_t i = n.size();
      while (i > 0 && n[i - 1] == '9') n[--i] = '0';
      if (i == 0) n.insert(n.begin(), '1');
      else ++n[i - 1];
    }
  }
  const size_t first = n.find_first_not_of('0');
  return first == std::string::npos ? "" : n.substr(first);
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
  if (!std::isfinite(v)) return NotFiniteText(v);
  const Pattern p = ReadPattern(pattern);
  if (!p.hasPlaceholder) {
    if (!pattern.empty()) return p.prefix;  // literal text only
    return ValueText(v);  // no pattern at all: the general form
  }
  const std::string n = ScaledDigits(v, p.fracMax);
  const size_t frac = static_cast<size_t>(p.fracMax);
  std::string intDigits, fracDigits;
  if (n.size() > frac) {
    intDigits = n.substr(0, n.size() - frac);
    fracDigits = n.substr(n.size() - frac);
  } else {
    fracDigits = std::string(frac - n.size(), '0') + n;
  }
  while (static_cast<int>(fracDigits.size()) > p.fracMin && !fracDigits.empty() && fracDigits.back() == '0')
    fracDigits.pop_back();
  if (static_cast<int>(intDigits.size()) < p.intMin)
    intDigits.insert(0, static_cast<size_t>(p.intMin) - intDigits.size(), '0');

  std::string out;
  if (v < 0 && !n.empty()) out += '-';
  out += p.prefix;
  out += intDigits;
  if (p.point) {
    out += '.';
    out += fracDigits;
  }
  out += p.suffix;
  return CommaRule(std::move(out));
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
