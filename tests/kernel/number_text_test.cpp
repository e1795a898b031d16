/*
 * Tests Str and Val from base/number_text.h. Str is checked against fixed strings, Val is checked
 * on the value it reads from leading text and on how many characters it uses, and a random round
 * trip requires Val to read back exactly the double that Str wrote.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "base/number_text.h"

namespace zk {
namespace {

// The expected strings fix the format: a space in place of a plus sign, no zero before the point,
// and an exponent written as E with a sign and at least two digits. -0.0 prints like 0.
TEST(NumberText, FileConventions) {
  struct Case { double v; const char* str; };
  const Case cases[] = {
      {1.5, " 1.5"}, {0, " 0"}, {-3, "-3"}, {12.5, " 12.5"}, {0.5, " .5"}, {-0.25, "-.25"},
      {1e-5, " 1E-05"}, {0.0001, " .0001"}, {123456789012345.0, " 123456789012345"},
      {1e15, " 1E+15"}, {-1.5e20, "-1.5E+20"}, {900000000, " 900000000"}, {10, " 10"},
      {0.1, " .1"}, {-0.0, " 0"}, {5.165, " 5.165"},
  };
  for (const Case& c : cases) EXPECT_EQ(Str(c.v), c.str) << c.v;
}

// A bare E with no digits after it is not consumed, so "1E" uses one character. D is read as an
// exponent letter, so "1D3" gives 1000.
TEST(NumberText, ValReadsLeadingNumbers) {
  struct Case { const char* text; double v; size_t used; };
  const Case cases[] = {
      {"12.5abc", 12.5, 4}, {"abc", 0, 0}, {"", 0, 0}, {"  -.5", -0.5, 5}, {"1E-05", 1e-5, 5},
      {"1E", 1, 1}, {"2X", 2, 1}, {"1.5.3", 1.5, 3}, {"+7", 7, 2}, {"-", 0, 0}, {".", 0, 0},
      {"1D3", 1000, 3}, {"nan", 0, 0}, {"inf", 0, 0}, {"1e-999", 0, 6},
  };
  for (const Case& c : cases) {
    // Starting at 99 makes a Val that never writes used fail even the rows expecting 0.
    size_t used = 99;
    EXPECT_EQ(Val(c.text, &used), c.v) << c.text;
    EXPECT_EQ(used, c.used) << c.text;
  }
  // Overflow clamps to the largest finite double and keeps the sign, while "1e-999" underflows to
  // 0 but still counts all six characters.
  EXPECT_EQ(Val("1e999"), std::numeric_limits<double>::max());
  EXPECT_EQ(Val("-1e999"), -std::numeric_limits<double>::max());
}

TEST(NumberText, RoundTripsRandomValues) {
  // The fixed seed keeps all 20000 values the same on every run. Exponents from -12 to 18 reach
  // both the plain and the E forms.
  std::mt19937_64 rng(12345);
  std::uniform_real_distribution<double> mant(-1.0, 1.0);
  std::uniform_int_distribution<int> ex(-12, 18);
  for (int i = 0; i < 20000; ++i) {
    const double v = mant(rng) * std::pow(10.0, ex(rng));
    const std::string s = Str(v);
    EXPECT_EQ(Val(s), v) << s;
  }
}

}  // namespace
}  // namespace zk
