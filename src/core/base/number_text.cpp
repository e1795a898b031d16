#include "base/number_text.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace zk {

namespace {
template <typename Real>
void AppendShortest(std::string& out, Real v) {
  if (!std::isfinite(v)) {  // never written by the program; keep files readable anyway
    out += '0';
    return;
  }
  if (v == 0) {  // exact: also folds -0 into 0
    out += '0';
    return;
  }
  char buf[64];
  // Shortest digits in scientific form: d.dddde[+-]xx
  auto r = std::to_chars(buf, buf + sizeof buf - 1, v, std::chars_format::scientific);
  *r.ptr = '\0';
  const char* p = buf;
  const bool neg = *p == '-';
  if (neg) ++p;
  const char* e = std::strchr(p, 'e');
  // Digits without the point, trailing zeros dropped; held on the stack since
  // writers call this for every coordinate of every element.
  char digits[32];
  size_t nd = 0;
  for (const char* q = p; q < e && nd < sizeof digits; ++q)
    if (*q != '.') digits[nd++] = *q;
  const int exp10 = std::atoi(e + 1);
  while (nd > 1 && digits[nd - 1] == '0') --nd;

  if (neg) out += '-';
  if (exp10 < -4 || exp10 >= 15) {
    out += digits[0];
    if (nd > 1) {
      out += '.';
      out.append(digits + 1, nd - 1);
    }
    out += 'E';
    out += exp10 < 0 ? '-' : '+';
    const int a = std::abs(exp10);
    if (a < 10) out += '0';
    out += std::to_string(a);
    return;
  }
  if (exp10 < 0) {
    out += '.';
    out.append(static_cast<size_t>(-exp10 - 1), '0');
    out.append(digits, nd);
    return;
  }
  const size_t intDigits = static_cast<size_t>(exp10) + 1;
  if (nd <= intDigits) {
    out.append(digits, nd);
    out.append(intDigits - nd, '0');
  } else {
    out.append(digits, intDigits);
    out += '.';
    out.append(digits + intDigits, nd - intDigits);
  }
}
}  // namespace

void AppendNumber(std::string& out, double v) { AppendShortest(out, v); }
void AppendNumber(std::string& out, float v) { AppendShortest(out, v); }

std::string NumberText(double v) {
  std::string s;
  AppendNumber(s, v);
  return s;
}

void AppendStr(std::string& out, double v) {
  if (!(v < 0.0)) out += ' ';
  AppendNumber(out, v);
}

std::string Str(double v) {
  std::string s;
  AppendStr(s, v);
  return s;
}

double Val(std::string_view t, size_t* used) {
  if (used) *used = 0;
  size_t i = 0;
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
  bool neg = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
    neg = t[i] == '-';
    ++i;
  }
  const size_t mantissa = i;
  size_t digits = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return 0.0;
  size_t end = i;
  // Exponent, only when digits follow it.
  if (i < t.size() && (t[i] == 'E' || t[i] == 'e' || t[i] == 'D' || t[i] == 'd')) {
    size_t k = i + 1;
    if (k < t.size() && (t[k] == '+' || t[k] == '-')) ++k;
    const size_t expDigits = k;
    while (k < t.size() && t[k] >= '0' && t[k] <= '9') ++k;
    if (k > expDigits) end = k;
  }
  // from_chars wants "E" and no sign in front; copy to a small buffer.
  char buf[128];
  size_t n = 0;
  for (size_t k = mantissa; k < end && n < sizeof buf - 1; ++k) {
    char c = t[k];
    if (c == 'D' || c == 'd') c = 'E';
    buf[n++] = c;
  }
  if (end - mantissa >= sizeof buf - 1) {
    // Absurdly long digit runs: fall back to strtod on a string copy.
    std::string s(t.substr(mantissa, end - mantissa));
    for (char& c : s)
      if (c == 'D' || c == 'd') c = 'E';
    double v = std::strtod(s.c_str(), nullptr);
    if (used) *used = end;
    return neg ? -v : v;
  }
  double v = 0;
  auto r = std::from_chars(buf, buf + n, v, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    // Distinguish overflow from underflow by the exponent's sign.
    const char* ex = std::strpbrk(buf, "Ee");
    const bool under = ex && ex[1] == '-';
    v = under ? 0.0 : std::numeric_limits<double>::max();
  } else if (r.ec != std::errc()) {
    return 0.0;
  }
  if (used) *used = end;
  return neg ? -v : v;
}

}  // namespace zk
