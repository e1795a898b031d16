#include "base/expression.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace zk {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameName(std::string_view a, std::string_view upper) {
  if (a.size() != upper.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != upper[i]) return false;
  return true;
}

// Angles in degrees are reduced to one turn first, so that the quadrant
// angles users type most (0, 90, 180, 270, and 30) give exact results and
// Tan(90) is recognised as undefined instead of a huge number.
double SinDegrees(double degrees) {
  double a = std::fmod(degrees, 360.0);
  if (a < 0) a += 360.0;
  double sign = 1.0;
  if (a >= 180.0) {
    a -= 180.0;
    sign = -1.0;
  }
  if (a > 90.0) a = 180.0 - a;
  double s;
  if (a == 0.0) s = 0.0;  // exact multiples of the quadrant
  else if (a == 90.0) s = 1.0;
  else if (a == 30.0) s = 0.5;
  else s = std::sin(QZDEGTORAD(a));
  return sign * s;
}

double CosDegrees(double degrees) { return SinDegrees(std::fmod(degrees, 360.0) + 90.0); }

enum class Func { Sin, Cos, Tan, Atn, Sqr, Abs, Int, Fix, Log, Exp, Sgn, Round };

struct FuncName {
  std::string_view name;
  Func func;
};
constexpr FuncName kFunctions[] = {
    {"SIN", Func::Sin}, {"COS", Func::Cos}, {"TAN", Func::Tan}, {"ATN", Func::Atn},
    {"SQR", Func::Sqr}, {"ABS", Func::Abs}, {"INT", Func::Int}, {"FIX", Func::Fix},
    {"LOG", Func::Log}, {"EXP", Func::Exp}, {"SGN", Func::Sgn}, {"ROUND", Func::Round},
};

// Recursive descent over the text. Every failure records the first fault and
// makes the remaining steps return at once, so a bad text is rejected without
// exceptions and without further work.
class Parser {
 public:
  Parser(std::string_view text, const ValueVariables& vars) : t_(text), vars_(vars) {}

  ExprResult run() {
    ExprResult r;
    skipBlanks();
    if (i_ == t_.size()) {
      fail(ExprError::Empty);
    } else {
      const double v = expression();
      skipBlanks();
      if (ok() && i_ != t_.size()) fail(ExprError::Syntax);
      // A variable may carry a value that is not finite; never hand it on.
      r.value = ok() ? checked(v, 0) : 0;
    }
    r.error = error_;
    r.position = errorAt_;
    r.name = std::move(name_);
    if (!r.ok()) r.value = 0;
    return r;
  }

 private:
  bool ok() const { return error_ == ExprError::None; }

  double fail(ExprError e, size_t at) {
    if (ok()) {
      error_ = e;
      errorAt_ = at;
    }
    return 0;
  }
  double fail(ExprError e) { return fail(e, i_); }

  // A finite check after every operation: an infinite result is an overflow,
  // NaN an argument outside the domain.
  double checked(double v, size_t at) {
    if (std::isnan(v)) return fail(ExprError::Domain, at);
    if (std::isinf(v)) return fail(ExprError::Overflow, at);
    return v;
  }

  void skipBlanks() {
    while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\t')) ++i_;
  }

  // Peeks the next non-blank character (0 at the end).
  char peek() {
    skipBlanks();
    return i_ < t_.size() ? t_[i_] : '\0';
  }

  struct DepthGuard {
    Parser& p;
    explicit DepthGuard(Parser& parser) : p(parser) { ++p.depth_; }
    ~DepthGuard() { --p.depth_; }
    bool tooDeep() const { return p.depth_ > kMaxExpressionDepth; }
  };

  // expression := term (('+' | '-') term)*
  double expression() {
    DepthGuard guard(*this);
    if (guard.tooDeep()) return fail(ExprError::TooDeep);
    double v = term();
    while (ok()) {
      const char c = peek();
      if (c != '+' && c != '-') break;
      const size_t at = i_++;
      const double rhs = term();
      if (!ok()) break;
      v = checked(c == '+' ? v + rhs : v - rhs, at);
    }
    return v;
  }

  // term := signed (('*' | '/') signed)*
  double term() {
    double v = signedFactor();
    while (ok()) {
      const char c = peek();
      if (c != '*' && c != '/') break;
      const size_t at = i_++;
      const double rhs = signedFactor();
      if (!ok()) break;
      if (c == '*') {
        v = checked(v * rhs, at);
      } else {
        if (rhs == 0.0) return fail(ExprError::DivisionByZero, at);  // exact: only a true zero divides badly
        v = checked(v / rhs, at);
      }
    }
    return v;
  }

  // signed := ('+' | '-')* power. Signs are counted in a loop rather than by
  // recursion, so a run of thousands of signs cannot exhaust the stack.
  double signedFactor() {
    bool negative = false;
    for (char c = peek(); c == '+' || c == '-'; c = peek()) {
      if (c == '-') negative = !negative;
      ++i_;
    }
    const double v = power();
    return negative ? -v : v;
  }

  // power := primary ('^' signed)?   — right-associative through signed().
  double power() {
    const double base = primary();
    if (!ok() || peek() != '^') return base;
    const size_t at = i_++;
    DepthGuard guard(*this);
    if (guard.tooDeep()) return fail(ExprError::TooDeep);
    const double exponent = signedFactor();
    if (!ok()) return 0;
    if (base == 0.0 && exponent < 0.0) return fail(ExprError::DivisionByZero, at);
    return checked(std::pow(base, exponent), at);
  }

  // primary := number | '(' expression ')' | name | name '(' arguments ')'
  double primary() {
    const char c = peek();
    if (IsDigit(c) || c == '.') return number();
    if (c == '(') {
      ++i_;
      const double v = expression();
      if (!ok()) return 0;
      if (peek() != ')') return fail(ExprError::Syntax);
      ++i_;
      return v;
    }
    if (IsLetter(c)) return name();
    return fail(ExprError::Syntax);
  }

  double number() {
    const size_t start = i_;
    size_t leadingZeros = 0;  // zeros before the first significant digit
    size_t intDigits = 0, fracDigits = 0;
    bool significant = false;
    while (i_ < t_.size() && IsDigit(t_[i_])) {
      if (t_[i_] != '0') significant = true;
      if (significant) ++intDigits;
      ++i_;
    }
    if (i_ < t_.size() && t_[i_] == '.') {
      ++i_;
      while (i_ < t_.size() && IsDigit(t_[i_])) {
        if (t_[i_] != '0') significant = true;
        if (!significant) ++leadingZeros;
        ++fracDigits;
        ++i_;
      }
    }
    if (i_ - start == 1 && t_[start] == '.') return fail(ExprError::Syntax, start);
    long long exponent = 0;
    if (i_ < t_.size() && (t_[i_] == 'E' || t_[i_] == 'e')) {
      size_t k = i_ + 1;
      bool expNegative = false;
      if (k < t_.size() && (t_[k] == '+' || t_[k] == '-')) expNegative = t_[k++] == '-';
      const size_t expStart = k;
      while (k < t_.size() && IsDigit(t_[k])) {
        if (exponent < 100000) exponent = exponent * 10 + (t_[k] - '0');
        ++k;
      }
      if (k == expStart) return fail(ExprError::Syntax, i_);  // "1E" or "1E+" without digits
      if (expNegative) exponent = -exponent;
      i_ = k;
    }
    // from_chars reads "." as the point whatever the locale.
    double v = 0;
    const auto r = std::from_chars(t_.data() + start, t_.data() + i_, v, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
      // Tell overflow from underflow by the decimal magnitude of the text.
      const long long magnitude =
          (intDigits > 0 ? static_cast<long long>(intDigits) : -static_cast<long long>(leadingZeros)) +
          exponent;
      if (significant && magnitude > 0) return fail(ExprError::Overflow, start);
      return 0.0;
    }
    if (r.ec != std::errc() || r.ptr != t_.data() + i_) return fail(ExprError::Syntax, start);
    return v;
  }

  double name() {
    const size_t start = i_;
    while (i_ < t_.size() && (IsLetter(t_[i_]) || IsDigit(t_[i_]))) ++i_;
    const std::string_view id = t_.substr(start, i_ - start);
    if (SameName(id, "PI")) return kPi;
    if (id.size() >= 2 && id.size() <= 3 && Upper(id[0]) == 'V') {
      int index = 0;
      bool digits = true;
      for (size_t k = 1; k < id.size(); ++k) {
        if (!IsDigit(id[k])) digits = false;
        else index = index * 10 + (id[k] - '0');
      }
      // "V01" is not a variable name: one spelling per variable.
      if (digits && index < static_cast<int>(vars_.size()) && !(id.size() == 3 && id[1] == '0'))
        return vars_[static_cast<size_t>(index)];
    }
    for (const FuncName& f : kFunctions)
      if (SameName(id, f.name)) return call(f.func, start);
    name_ = std::string(id.substr(0, 64));
    return fail(ExprError::UnknownName, start);
  }

  double call(Func f, size_t at) {
    if (peek() != '(') return fail(ExprError::Syntax);
    ++i_;
    const double x = expression();
    if (!ok()) return 0;
    double places = 0;
    bool hasPlaces = false;
    if (f == Func::Round && peek() == ',') {
      ++i_;
      places = expression();
      if (!ok()) return 0;
      hasPlaces = true;
    }
    if (peek() != ')') return fail(ExprError::Syntax);
    ++i_;
    switch (f) {
      case Func::Sin: return SinDegrees(x);
      case Func::Cos: return CosDegrees(x);
      case Func::Tan: {
        const double c = CosDegrees(x);
        if (c == 0.0) return fail(ExprError::Domain, at);  // exact: the quadrant reduction gives a true 0
        return checked(SinDegrees(x) / c, at);
      }
      case Func::Atn: return QZRADTODEG(std::atan(x));
      case Func::Sqr:
        if (x < 0.0) return fail(ExprError::Domain, at);
        return std::sqrt(x);
      case Func::Abs: return std::fabs(x);
      case Func::Int: return std::floor(x);
      case Func::Fix: return std::trunc(x);
      case Func::Log:
        if (x <= 0.0) return fail(ExprError::Domain, at);
        return std::log(x);
      case Func::Exp: return checked(std::exp(x), at);
      case Func::Sgn: return x > 0.0 ? 1.0 : (x < 0.0 ? -1.0 : 0.0);
      case Func::Round:
        if (hasPlaces && (places < 0.0 || places > 15.0 || places != std::floor(places)))
          return fail(ExprError::Domain, at);
        return QZROUND(x, static_cast<int>(places));
    }
    return fail(ExprError::Syntax, at);
  }

  std::string_view t_;
  const ValueVariables& vars_;
  size_t i_ = 0;
  int depth_ = 0;
  ExprError error_ = ExprError::None;
  size_t errorAt_ = 0;
  std::string name_;
};

}  // namespace

ExprResult EvaluateExpression(std::string_view text, const ValueVariables& vars) {
  if (text.size() > kMaxExpressionLength) {
    ExprResult r;
    r.error = ExprError::TooLong;
    r.position = kMaxExpressionLength;
    return r;
  }
  return Parser(text, vars).run();
}

std::string DescribeExpressionError(const ExprResult& result) {
  std::string what;
  switch (result.error) {
    case ExprError::None: return "no error";
    case ExprError::Empty: what = "empty expression"; break;
    case ExprError::Syntax: what = "syntax error"; break;
    case ExprError::UnknownName: what = "unknown name '" + result.name + "'"; break;
    case ExprError::DivisionByZero: what = "division by zero"; break;
    case ExprError::Overflow: what = "number too large"; break;
    case ExprError::Domain: what = "value outside the function's range"; break;
    case ExprError::TooDeep: what = "expression nested too deeply"; break;
    case ExprError::TooLong: what = "expression too long"; break;
  }
  return what + " at " + std::to_string(result.position + 1);
}

}  // namespace zk
