#pragma once
// Arithmetic expressions typed into value fields ("10/4", "Sqr(2)*25",
// "V4+0.5"). A small evaluator of our own: it reads numbers, operators,
// parentheses, a few functions and the value variables, and nothing else, so a
// typed text can never run code.
//
// Language (names are case-insensitive, blanks and tabs may separate tokens):
//   numbers      12  12.5  .5  1.  1E3  2.5e-4   ("." is always the decimal point)
//   operators    + - * /  and ^ (power, right-associative: 2^3^2 = 512)
//   precedence   ^ binds tighter than a sign, as in classic BASIC: -2^2 = -4,
//                2^-1 = 0.5; then * and /; then + and -
//   parentheses  ( )
//   constant     pi
//   variables    V0 .. V11: the value variable table (V0 pi; V1 .. V11 the
//                last backplotted arc: centre X, Y, Z, radius, start and end
//                angle, start X, Y, end X, Y, length)
//   functions    Sin Cos Tan Atn Sqr Abs Int Fix Log Exp Sgn Round
//                Sin, Cos and Tan take DEGREES and Atn answers in degrees,
//                since users type angles in degrees. Int rounds down, Fix
//                towards zero, Log is the natural logarithm, Sqr the square
//                root. Round(x) and Round(x, places) round half away from zero
//                (places 0 to 15).
//
// Failures are reported, never thrown: division by zero, a result too large
// for a double, a value outside a function's domain (Sqr(-1), Log(0),
// Tan(90)), unknown names, syntax errors, nesting deeper than
// kMaxExpressionDepth and texts longer than kMaxExpressionLength.

#include <cstddef>
#include <string>
#include <string_view>

#include "base/support.h"

namespace zk {

inline constexpr size_t kMaxExpressionLength = 4096;
// Parentheses, function arguments and chained powers each count one level.
inline constexpr int kMaxExpressionDepth = 200;

enum class ExprError {
  None,
  Empty,           // nothing but blanks
  Syntax,          // unexpected character or token, missing ")" ...
  UnknownName,     // a name that is neither pi, a variable nor a function
  DivisionByZero,  // x/0, 0^-1
  Overflow,        // a number or a result beyond the double range
  Domain,          // Sqr(-1), Log(0), Tan(90), (-8)^(1/3)
  TooDeep,         // nesting beyond kMaxExpressionDepth
  TooLong,         // text beyond kMaxExpressionLength
};

struct ExprResult {
  double value = 0;                   // meaningful only when ok()
  ExprError error = ExprError::None;
  size_t position = 0;                // offset in the text where the fault was found
  std::string name;                   // the unknown name, for UnknownName

  bool ok() const { return error == ExprError::None; }
};

// Evaluates the whole text; trailing text after a complete expression is a
// syntax error ("2X" does not evaluate). `vars` answers V0 .. V11.
ExprResult EvaluateExpression(std::string_view text, const ValueVariables& vars);

// A one-line description of a failure, for logs and the command-line tool:
// "unknown name 'foo' at 1".
std::string DescribeExpressionError(const ExprResult& result);

}  // namespace zk
