#pragma once
// Numbers formatted with the classic BASIC digit patterns the program uses for
// dialogs, the mouse-coordinate box and its fixed-layout files
// ("#######0.0000", "#####.###", "##0", "0.000" ...). The decimal point is
// always ".", whatever the system's locale.
//
// Pattern characters:
//   '#'  optional digit: shows a digit of the number, nothing when there is none
//   '0'  required digit: shows a digit of the number, or 0
//   '.'  the decimal point (only the first one counts)
//   ','  ignored (the program's patterns never group thousands)
//   any other character is copied as it stands, before or after the number
//   according to where it appears in the pattern.
// The integer part shows every digit of the number, padded with zeros up to the
// count of placeholders from the first '0' before the point; a value that
// rounds to zero with only '#' before the point shows nothing there
// (0.5 with "#.##" gives ".5"). The fraction shows at most as many digits as
// there are placeholders after the point and at least up to the last '0'; a
// point with no digits after it stays ("12." for 12 with "#.##").
// Rounding is half away from zero on the value's 15 significant digits, the
// digits the user sees, so 2.675 with "0.00" gives "2.68". A value that rounds
// to zero shows no minus sign. NaN and infinities give "NaN", "Inf" and "-Inf";
// very large values give all their digits. An empty pattern gives the general
// form of ValueText (kernel/value_text.h).

#include <string>
#include <string_view>

namespace zk {

std::string FormatValue(std::string_view pattern, double v);

// A pattern read once for numbers written by the hundred thousand (the arc
// fields of toolpath records): append(out, v) adds what FormatValue(pattern,
// v) gives.
class NumberPattern {
 public:
  explicit NumberPattern(std::string_view pattern);
  void append(std::string& out, double v) const;

 private:
  std::string pattern_;
  std::string prefix_, suffix_;  // literal characters around the number
  int intMin_ = 0;               // integer digits always shown
  bool point_ = false;
  int fracMin_ = 0, fracMax_ = 0;
  bool hasPlaceholder_ = false;
};

// The mouse-coordinate box: "#######0.0000", cut to 8 - axisLabelLength
// characters (at least 1), axisLabelLength being the length of the drawing
// window's first axis label (0 for the main window). The cut drops decimals
// without rounding: -1234.56789 gives "-1234.56". A number whose integer part
// does not fit is shown in exponent form instead ("1.23E+08"), since cutting
// its digits would show a different number; that form may exceed the width
// when even "1E+08" does not fit.
std::string FormatCoordinate(double v, int axisLabelLength = 0);

// Dialog fields: "#######0.0###", cut like FormatCoordinate.
std::string FormatDialogValue(double v, int axisLabelLength = 0);

// The pattern's text with blanks removed and, when it has a decimal point,
// trailing zeros and then a trailing point removed: 12.5 with "#####.###"
// gives "12.5", 12 gives "12". A number that shows nothing gives "0".
std::string FormatCompact(std::string_view pattern, double v);

// The whole number ("#####0"): "0" for zero, "-13" for -12.5.
std::string FormatInteger(double v);

}  // namespace zk
