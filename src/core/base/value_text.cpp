/*
 * Turns typed dialog text into numbers, and numbers back into display text. ParseValue first lets
 * the expression evaluator rewrite a valid text to its rounded result. QZRVAL then reads that text
 * again and, when it is no expression, falls back to a leading number followed by an axis letter.
 * Each failure maps to one of the value error codes.
 */
#include "base/value_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "base/expression.h"
#include "base/number_text.h"

namespace zk {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::string_view Trimmed(std::string_view t) {
  while (!t.empty() && IsBlank(t.front())) t.remove_prefix(1);
  while (!t.empty() && IsBlank(t.back())) t.remove_suffix(1);
  return t;
}

// The double nearest to v written with 15 significant digits.
double RoundToSignificant15(double v) {
  char buf[64];
  // Scientific form with precision 14 gives 15 significant digits. Reading them back yields the
  // nearest double, and r keeps v if that read fails.
  const auto w = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
  double r = v;
  std::from_chars(buf, w.ptr, r, std::chars_format::scientific);
  return r;
}

}  // namespace

ValueVariables DefaultValueVariables() {
  // The table is value-initialised, so every variable except V0 starts at zero.
  ValueVariables vars{};
  vars[0] = kPi;
  return vars;
}

std::string ValueText(double v) {
  if (!std::isfinite(v)) return "0";
  std::string s = NumberText(RoundToSignificant15(v));
  // Texts starting with "." or "-." get a zero: ".5" becomes "0.5" and "-.25" becomes "-0.25".
  if (s.front() == '.') s.insert(s.begin(), '0');
  else if (s.size() > 1 && s[0] == '-' && s[1] == '.') s.insert(s.begin() + 1, '0');
  return s;
}

double QZRVAL(std::string& text, const ValueVariables& vars, int16_t& error) {
  error = 0;
  const std::string_view t = Trimmed(text);
  if (t.empty()) {
    error = kValueEmpty;
    return 0;
  }
  const ExprResult r = EvaluateExpression(t, vars);
  if (r.ok()) return r.value;
  if (r.error == ExprError::DivisionByZero || r.error == ExprError::Overflow ||
      r.error == ExprError::Domain) {
    error = kValueOutOfRange;
    return 0;
  }
  // Not an expression: a leading number followed by an axis letter still reads.
  if (IsLetter(t.front())) {
    error = kValueUnknownName;
    return 0;
  }
  size_t used = 0;
  const double v = Val(t, &used);
  if (used == 0) {
    error = kValueNotANumber;
    return 0;
  }
  if (!std::isfinite(v) || std::fabs(v) == std::numeric_limits<double>::max()) {
    error = kValueOutOfRange;  // Val's answer for a number beyond the double range
    return 0;
  }
  size_t k = used;
  while (k < t.size() && IsBlank(t[k])) ++k;
  // Blanks followed by a letter are accepted, so "2 X5" reads 2 with no error. Any other trailing
  // character keeps the value but sets kValueTrailingText, so "2+" gives 2 with error 2.
  if (k < t.size() && !IsLetter(t[k])) error = kValueTrailingText;
  return v;
}

double ParseValue(std::string& text, const ValueVariables& vars,
                  const std::function<void(int)>& onError) {
  const ExprResult r = EvaluateExpression(text, vars);
  if (r.ok()) text = ValueText(r.value);
  int16_t error = 0;
  const double v = QZRVAL(text, vars, error);
  // Any code above 0, kValueEmpty included, is reported as the single structure error.
  if (error > 0 && onError) onError(kGeometryTextStructure);
  return v;
}

}  // namespace zk
