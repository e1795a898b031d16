#pragma once
// Reading the numbers users type into dialogs, the grid value, the level boxes
// and the layout fields.
//
// ParseValue evaluates the text as an expression (kernel/expression.h) and, when
// that works, rewrites the text to the result, so the field shows "2.5" after
// the user typed 10/4. The text is then read by QZRVAL (declared in
// kernel/support.h, defined in value_text.cpp), which accepts:
//   - any expression EvaluateExpression accepts ("12.5", " -3 ", "pi/2", "V4");
//   - otherwise a leading number followed by blanks and/or a letter and anything
//     after it: "2X" and "2 X5" read as 2, since users type axis letters;
//     the number may use an E or D exponent ("1D3" is 1000).
// QZRVAL's error codes (set above 0 when the text cannot be read):
//   kValueEmpty        nothing but blanks; value 0
//   kValueTrailingText a number followed by something that is neither a blank
//                      nor a letter ("2+", "1,5", "3)"); value the number
//   kValueUnknownName  the text starts with a letter but is no expression
//                      ("abc", "X2", "pi X"); value 0
//   kValueNotANumber   anything else that is no number ("*", "(2", "- 2"); value 0
//   kValueOutOfRange   the text is or evaluates to a number beyond the double
//                      range, or divides by zero, or leaves a function's
//                      domain ("1E999", "1/0", "Sqr(-1)"); value 0
// QZRVAL never returns NaN or an infinite value, and leaves the text unchanged.

#include <cstdint>
#include <functional>
#include <string>

#include "base/geometry_error.h"
#include "base/support.h"

namespace zk {

inline constexpr int16_t kValueEmpty = 1;
inline constexpr int16_t kValueTrailingText = 2;
inline constexpr int16_t kValueUnknownName = 3;
inline constexpr int16_t kValueNotANumber = 4;
inline constexpr int16_t kValueOutOfRange = 5;

// The geometry error code ParseValue reports for an unreadable text
// ("Text box structure incorrect!").
inline constexpr int kGeometryTextStructure = static_cast<int>(GeoError::TextBoxStructure);

// The variable table with V0 = pi and the arc values cleared.
ValueVariables DefaultValueVariables();

// The text ParseValue puts back into a field: the value rounded to 15
// significant digits (so 0.1+0.2 shows as 0.3, not 0.30000000000000004), in
// the shortest form that reads back to it, "." as the point, and with a
// leading zero, which reads better in a dialog box: "2.5", "0.5", "-0.25",
// "6", "1E-05", "1.5E+20". Not-finite values give "0".
std::string ValueText(double v);

// The value of a typed text; see the header comment. Evaluates the text, writes
// the result back into `text` when the evaluation succeeded, reads the text
// with QZRVAL, and calls onError(kGeometryTextStructure) when QZRVAL could not
// read it; the value QZRVAL returned is returned in every case. `onError` may
// be empty.
double ParseValue(std::string& text, const ValueVariables& vars,
                  const std::function<void(int)>& onError);

}  // namespace zk
