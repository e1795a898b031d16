#pragma once
// Numbers as the program's text files carry them: "." as decimal point
// whatever the locale, the shortest text that reads back to the same value.

#include <string>
#include <string_view>

namespace zk {

// Appends the number in its shortest round-trip form, without a leading zero
// before the point (".5", "-.25") and in exponent form for magnitudes
// below 1E-04 and from 1E+15 on ("1E-05", "1.5E+20"). No leading blank.
void AppendNumber(std::string& out, double v);
std::string NumberText(double v);
// The same for a 32-bit real: its own shortest digits (2.345678, not 2.3456780910...).
void AppendNumber(std::string& out, float v);

// The `str` convention of the geometry file: a leading blank when the value
// is not negative.
void AppendStr(std::string& out, double v);
std::string Str(double v);

// Leading-number conversion: reads the longest prefix of `text` that forms a
// number (sign, digits, point, exponent with E or D); blanks and tabs before it
// are skipped. Text that does not start with a number reads as 0; magnitudes
// beyond the double range read as +-1.7976931348623157E+308. If `used` is
// given it receives the number of characters consumed (0 when none).
double Val(std::string_view text, size_t* used = nullptr);

}  // namespace zk
