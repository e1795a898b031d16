/*
 * Stateless numeric, string and file helpers. Angles are in radians, and QZANG maps directions
 * into one turn. QZTIMER spins for a fixed 20 ms slice and returns how many additions it made.
 */
#include "base/support.h"

#include "base/tolerances.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace zk {

double QZDEGTORAD(double degrees) { return degrees * (kPi / 180.0); }
double QZRADTODEG(double radians) { return radians * (180.0 / kPi); }

double QZANG(double dx, double dy) {
  if (dx == 0.0 && dy == 0.0) return 0.0;  // exact: a zero vector has no direction
  double a = std::atan2(dy, dx);
  // atan2 returns values in (-pi, pi], so negative angles get a full turn added. A tiny negative
  // can round to exactly 2pi after that addition, and the next line folds it to 0.
  if (a < 0.0) a += 2.0 * kPi;
  if (a >= 2.0 * kPi) a = 0.0;
  return a;
}

double QZRAD(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }

double QZFR(double x) { return x > 0.0 ? std::sqrt(x) : 0.0; }

double QZMOD(double value, double divisor) {
  // A zero divisor returns the value unchanged, where fmod would give NaN.
  if (divisor == 0.0) return value;
  return std::fmod(value, divisor);
}

double QZROUND(double value, int places) {
  static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  // The table covers 0..15 decimals only, so a request for 20 rounds at 15.
  if (places < 0) places = 0;
  if (places > 15) places = 15;
  if (!std::isfinite(value)) return value;
  const double p = kPow10[places];
  const double scaled = value * p;
  if (std::fabs(scaled) >= 4503599627370496.0) return value;  // 2^52: no fraction left to round
  // std::round rounds halves away from zero: QZROUND(1.23456, 3) scales to 1234.56, rounds to 1235
  // and gives 1.235.
  return std::round(scaled) / p;
}

std::string QZREMOVE(std::string_view text, std::string_view chars) {
  std::string out;
  if (chars.empty()) return std::string(text);
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    // chars is matched as a whole substring, and matches do not overlap: QZREMOVE("aaa", "aa")
    // gives "a".
    if (text.compare(i, chars.size(), chars) == 0) {
      i += chars.size();
    } else {
      out.push_back(text[i++]);
    }
  }
  return out;
}

bool QZEXIST(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  // With the error_code overload, a missing path or an access error returns false instead of
  // throwing, and so does a directory.
  return std::filesystem::is_regular_file(path, ec);
}

void QZDOROTATE(double& x, double& y, double& z, double rotation, double tilt) {
  const double cr = std::cos(rotation), sr = std::sin(rotation);
  const double xr = x * cr - y * sr;
  const double yr = x * sr + y * cr;
  x = xr;
  y = yr * std::cos(tilt) + z * std::sin(tilt);
}

double QZSLIP(double tolerance) {
  // The negated test also rejects NaN, so zero, negative, NaN and infinite tolerances all give the
  // default.
  if (!(tolerance > 0.0) || !std::isfinite(tolerance)) return kDefaultIntersectionTolerance;
  return tolerance;
}

double QZTIMER() {
  using clock = std::chrono::steady_clock;
  const auto end = clock::now() + std::chrono::milliseconds(20);
  // volatile keeps the additions from being optimised away. The clock is read only once per 1000
  // additions, so the count is always a multiple of 1000.
  volatile double acc = 0;
  double count = 0;
  while (clock::now() < end) {
    for (int i = 0; i < 1000; ++i) acc = acc + 1.0;
    count += 1000;
  }
  return count;
}

}  // namespace zk
