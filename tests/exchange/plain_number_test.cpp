// The in-place reading of plain decimals must give the very double the
// library conversion gives, bit for bit, or refuse the text.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "exchange/plain_number.h"

namespace zk {
namespace {

// What the general conversion makes of a whole text, or nothing.
bool Library(const std::string& text, double& out) {
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, out);
  return r.ec == std::errc() && r.ptr == end;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(PlainDecimal, AgreesWithTheLibraryOrRefuses) {
  struct Case {
    const char* text;
    bool plain;
  };
  const Case cases[] = {
      {"0", true}, {"-0", true}, {"-0.000000000000", true}, {"5.", true}, {".5", true}, {"-.25", true},
      {"11137.037036700000", true},          // seventeen digits, five of them trailing zeros
      {"9007199254740993", true},            // 2^53 + 1: beyond the exact range, rounds as the library does
      {"0.1", true}, {"0.30000000000000004", true}, {"123456789012345678", true},
      {"1234567890123456789012", true},      // more digits than a whole number holds
      {"1e5", true}, {"-1.5E-3", true}, {"12345678.87654321", true}, {"99999999", true},
      {"", false}, {"-", false}, {".", false}, {"+1", false}, {"1.2.3", false}, {"1,5", false},
      {"12 ", false}, {"0x10", false}, {"1D3", false}, {"abc", false}, {"1e999", false},
  };
  for (const Case& c : cases) {
    double ours = 0, theirs = 0;
    const bool read = ReadPlainDecimal(c.text, ours);
    EXPECT_EQ(read, c.plain) << c.text;
    if (read && Library(c.text, theirs)) {
      EXPECT_TRUE(SameBits(ours, theirs)) << c.text << " " << ours;
    }
  }
}

// Random decimals of every length and scale, as writers print them.
TEST(PlainDecimal, RandomDecimalsMatchBitForBit) {
  std::mt19937_64 rng(20261213);
  char buf[64];
  for (int i = 0; i < 200000; ++i) {
    const double magnitude = std::ldexp(static_cast<double>(rng() >> 11), -static_cast<int>(rng() % 60));
    const int places = static_cast<int>(rng() % 18);
    std::snprintf(buf, sizeof buf, "%s%.*f", (rng() & 1) ? "-" : "", places, magnitude);
    double ours = 0, theirs = 0;
    ASSERT_TRUE(ReadPlainDecimal(buf, ours)) << buf;
    ASSERT_TRUE(Library(buf, theirs)) << buf;
    ASSERT_TRUE(SameBits(ours, theirs)) << buf;
  }
}

}  // namespace
}  // namespace zk
