#pragma once
// Numeric and string support routines used all over the kernel. They keep no
// state: the intersection tolerance that QZSLIP validates is held by the
// caller (the document's kernel settings).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zk {

inline constexpr double kPi = 3.14159265358979323846;

double QZDEGTORAD(double degrees);
double QZRADTODEG(double radians);
// Direction of (dx, dy) in radians in [0, 2pi); 0 for the zero vector.
double QZANG(double dx, double dy);
double QZRAD(double dx, double dy);
// Square root; negative input gives 0 rather than NaN.
double QZFR(double x);
// Remainder taking the sign of the value (fmod), as callers bring angles into one turn.
double QZMOD(double value, double divisor);
// Rounds half away from zero to `places` decimals. Values whose scaled form is
// beyond exact integer range are already as precise as a double allows and come
// back unchanged, which keeps rounding idempotent.
double QZROUND(double value, int places);
std::string QZREMOVE(std::string_view text, std::string_view chars);
bool QZEXIST(const std::string& path);
// Projects (x, y, z) into view coordinates in place.
void QZDOROTATE(double& x, double& y, double& z, double rotation, double tilt);
// Validates an intersection tolerance and returns the one in force.
double QZSLIP(double tolerance);

// Variable table handed to QZRVAL: index 0 pi, 1..11 the last backplotted arc.
using ValueVariables = std::array<double, 12>;
// Reads the numeric value of `text`. `error` is set above 0 when the text
// cannot be read. The text may be rewritten to its canonical form.
double QZRVAL(std::string& text, const ValueVariables& vars, int16_t& error);
// A positive count that grows with machine speed (loop iterations in a short
// fixed time slice).
double QZTIMER();

}  // namespace zk
