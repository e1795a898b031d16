#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "base/chord_length.h"
#include "base/number_format.h"
#include "base/pause.h"
#include "base/recording_host.h"

namespace zk {
namespace {

struct FormatCase {
  const char* pattern;
  double v;
  const char* text;
};

TEST(FormatValue, ClassicPatterns) {
  const FormatCase cases[] = {
      {"#######0.0000", 12.5, "12.5000"},
      {"#######0.0000", -1234.56789, "-1234.5679"},
      {"#######0.0000", 0, "0.0000"},
      {"#######0.0000", 0.00004, "0.0000"},
      {"#######0.0000", 0.00005, "0.0001"},
      {"#######0.0000", -0.00004, "0.0000"},  // no "-0.0000"
      {"#######0.0000", 123456789012.0, "123456789012.0000"},
      {"#####.###", 12.5, "12.5"},
      {"#####.###", 12, "12."},
      {"#####.###", 0, "."},
      {"#####.###", 0.0005, ".001"},
      {"#####.###", -0.0004, "."},
      {"#.##", 0.5, ".5"},
      {"#.##", -0.5, "-.5"},
      {"#.##", 123.456, "123.46"},
      {"#######0.0###########", 1.0 / 3, "0.333333333333"},
      {"#######0.0###########", 2, "2.0"},
      {"######0.0########", 0.1 + 0.2, "0.3"},
      {"##0", 0, "0"},
      {"##0", 12345.5, "12346"},
      {"##0", -0.5, "-1"},
      {"##0", 0.49, "0"},
      {"#####0", 2.5, "3"},
      {"#####0", -2.5, "-3"},
      {"#######0.0###", 1.23456, "1.2346"},
      {"#######0.0###", 1.2, "1.2"},
      {"0.000", 0.5, "0.500"},
      {"0.000", 2.675, "2.675"},
      {"0.00", 2.675, "2.68"},   // half away from zero on the visible digits
      {"0.00", -2.675, "-2.68"},
      {"0.00", 1.005, "1.01"},
      {"0.00", 9.995, "10.00"},
      {"000", 7, "007"},
      {"#", 0, ""},
      {"#", 0.4, ""},
      {"0.0", 99.96, "100.0"},
      {"#,##0.00", 1234.5, "1234.50"},  // no grouping
      {"X#0.0mm", 3.25, "X3.3mm"},
      {"#.#.#", 1.25, "1.25"},  // a second point is ignored
      {"", 2.5, "2.5"},
  };
  for (const FormatCase& c : cases) EXPECT_EQ(FormatValue(c.pattern, c.v), c.text) << c.pattern << " " << c.v;
}

TEST(FormatValue, ExtremeValuesGiveText) {
  EXPECT_EQ(FormatValue("#####0", std::nan("")), "NaN");
  EXPECT_EQ(FormatValue("#####0", INFINITY), "Inf");
  EXPECT_EQ(FormatValue("0.00", -INFINITY), "-Inf");
  EXPECT_EQ(FormatValue("#####0", 1e20), "100000000000000000000");
  EXPECT_EQ(FormatValue("0.0", -1.5e16), "-15000000000000000.0");
  const std::string huge = FormatValue("#######0.0000", std::numeric_limits<double>::max());
  EXPECT_EQ(huge.size(), 309u + 5u);
  EXPECT_EQ(huge.substr(0, 15), "179769313486232");
  EXPECT_EQ(FormatValue("0.0000", std::numeric_limits<double>::denorm_min()), "0.0000");
}

TEST(FormatValue, PointIsDotWhateverTheLocale) {
  const char* old = std::setlocale(LC_ALL, nullptr);
  const std::string saved = old ? old : "C";
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "fr_FR.UTF-8"))
    GTEST_SKIP() << "no comma locale installed (scripts/deps.sh generates de_DE.UTF-8)";
  // The C library itself now writes a comma, so a formatter that used it would show one.
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 12.5);
  EXPECT_STREQ(probe, "12,5");
  EXPECT_EQ(FormatValue("#######0.0000", 12.5), "12.5000");
  EXPECT_EQ(FormatCompact("#####.###", 12.5), "12.5");
  EXPECT_EQ(FormatCoordinate(-1234.56789), "-1234.56");
  std::setlocale(LC_ALL, saved.c_str());
}

TEST(FormatCoordinate, CutToTheBox) {
  struct Case {
    double v;
    int label;
    const char* text;
  };
  const Case cases[] = {
      {-1234.56789, 0, "-1234.56"},  // eight characters, cut not rounded
      {12.5, 0, "12.5000"},
      {0, 0, "0.0000"},
      {1.23456789, 0, "1.2346"},
      {1.23456789, 3, "1.234"},
      {12345678.9, 0, "12345678"},
      {-0.99994, 0, "-0.9999"},
      {-0.999999, 0, "-1.0000"},
      {123456789, 0, "1.23E+08"},    // cutting would show a number ten times smaller
      {-123456789, 0, "-1.2E+08"},
      {1e300, 0, "1E+300"},
      {99999999.99999, 0, "1E+08"},
      {std::nan(""), 0, "NaN"},
      {5.5, 10, "5"},                // a label as wide as the box still leaves a digit
  };
  for (const Case& c : cases) EXPECT_EQ(FormatCoordinate(c.v, c.label), c.text) << c.v << " label " << c.label;
}

TEST(FormatDialogValue, OptionalDecimalsAndCut) {
  struct Case {
    double v;
    int label;
    const char* text;
  };
  const Case cases[] = {
      {12.5, 0, "12.5"},          {12, 0, "12.0"},          {0.25, 0, "0.25"},
      {1.23456, 0, "1.2346"},     {-1234.56789, 0, "-1234.56"}, {12345.6789, 0, "12345.67"},
      {-0.00001, 0, "0.0"},       {12345.6789, 3, "12345"}, {1e12, 0, "1E+12"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDialogValue(c.v, c.label), c.text) << c.v << " label " << c.label;
}

TEST(FormatCompact, NoBlanksNoTrailingZeros) {
  const FormatCase cases[] = {
      {"#####.###", 12.5, "12.5"},  {"#####.###", 12, "12"},      {"#####.###", 10, "10"},
      {"#####.###", 0, "0"},        {"#####.###", -0.25, "-.25"}, {"0.000", 0, "0"},
      {"0.000", 100, "100"},        {"##0", 10, "10"},            {"##0", 100, "100"},
      {"#######0.0000", 1.5, "1.5"}, {" ##0.00 ", 3.1, "3.1"},
  };
  for (const FormatCase& c : cases) EXPECT_EQ(FormatCompact(c.pattern, c.v), c.text) << c.pattern << " " << c.v;
  EXPECT_EQ(FormatCompact("#.##", std::nan("")), "NaN");
}

TEST(FormatInteger, WholeNumbers) {
  const std::pair<double, const char*> cases[] = {
      {0, "0"}, {0.4, "0"}, {-0.4, "0"}, {12.5, "13"}, {-12.5, "-13"}, {123456789, "123456789"},
  };
  for (const auto& [v, text] : cases) EXPECT_EQ(FormatInteger(v), text) << v;
}

// Random values through every formatter: no crash, and the pattern text reads
// back within half a unit of its last place.
TEST(FormatValue, RandomValuesReadBack) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
  std::uniform_int_distribution<int> exponent(-12, 12);
  for (int i = 0; i < 5000; ++i) {
    const double v = mantissa(rng) * std::pow(10.0, exponent(rng));
    const std::string s = FormatValue("#######0.0000", v);
    ASSERT_NEAR(std::stod(s), v, 0.00005 + std::fabs(v) * 1e-14) << v;
    ASSERT_LE(FormatCoordinate(v).size(), 8u) << v;
    ASSERT_FALSE(FormatCompact("#####.###", v).empty()) << v;
    ASSERT_FALSE(FormatDialogValue(v, 3).empty()) << v;
  }
}

// The digits a pattern shows, worked out the slow way: the value's 15
// significant digits as text, then rounded half away from zero at `places`.
std::string FifteenDigitRounding(double v, int places) {
  char buf[64];
  const auto w = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 14);
  const std::string text(buf, w.ptr);
  const size_t e = text.find('e');
  std::string digits = text.substr(0, 1) + text.substr(2, e - 2);  // d.ddd… without the point
  const int exp10 = std::stoi(text.substr(e + 1));
  // digits[i] has the weight 10^(exp10 - i); keep those down to 10^-places.
  const int keep = exp10 + 1 + places;
  if (keep < 0) return "0";
  std::string whole = "0" + digits.substr(0, std::min<size_t>(static_cast<size_t>(keep), digits.size()));
  while (static_cast<int>(whole.size()) < keep + 1) whole += '0';
  if (static_cast<size_t>(keep) < digits.size() && digits[static_cast<size_t>(keep)] >= '5') {
    size_t i = whole.size();
    for (; whole[i - 1] == '9'; --i) whole[i - 1] = '0';
    ++whole[i - 1];
  }
  const size_t first = whole.find_first_not_of('0');
  return first == std::string::npos ? "0" : whole.substr(first);
}

// The whole number a pattern shows for |v|·10^places, read off its text.
std::string ShownUnits(const std::string& text) {
  std::string units;
  for (char c : text)
    if (c >= '0' && c <= '9') units += c;
  const size_t first = units.find_first_not_of('0');
  return first == std::string::npos ? "0" : units.substr(first);
}

// Values a hair either side of a half in the last shown place, where a
// formatter that rounded the value itself instead of its 15 digits would
// differ, and values of every size: each rounds as its 15 digits do.
TEST(FormatValue, RoundsTheFifteenDigitsNearAHalf) {
  std::mt19937_64 rng(11);
  std::uniform_int_distribution<int64_t> units(0, 99999999999);
  std::uniform_int_distribution<int> nudge(-40, 40);
  std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
  std::uniform_int_distribution<int> exponent(-12, 8);
  const struct {
    const char* pattern;
    int places;
  } patterns[] = {{"######0.000000000", 9}, {"0.0000", 4}, {"##0", 0}};
  for (const auto& p : patterns) {
    const double scale = std::pow(10.0, p.places);
    for (int i = 0; i < 20000; ++i) {
      double v = (static_cast<double>(units(rng) / (p.places == 9 ? 1 : 1000)) + 0.5) / scale;
      for (int k = nudge(rng); k != 0; k += k > 0 ? -1 : 1) v = std::nextafter(v, k > 0 ? INFINITY : 0.0);
      if (i % 3 == 0) v = mantissa(rng) * std::pow(10.0, exponent(rng));
      if (i % 2 == 1) v = -v;
      ASSERT_EQ(ShownUnits(FormatValue(p.pattern, v)), FifteenDigitRounding(v, p.places)) << p.pattern << " " << v;
    }
  }
}

TEST(ChordLength, SagittaGivesChord) {
  EXPECT_DOUBLE_EQ(ChordLength(5, 1), 6);    // 2·√(25 − 16)
  EXPECT_DOUBLE_EQ(ChordLength(5, 5), 10);   // the diameter
  EXPECT_DOUBLE_EQ(ChordLength(5, 0), 0);
  EXPECT_DOUBLE_EQ(ChordLength(5, 10), 0);
  EXPECT_EQ(ChordLength(5, -1), 0.0);        // no real root
  EXPECT_EQ(ChordLength(5, 11), 0.0);
  EXPECT_EQ(ChordLength(std::nan(""), 1), 0.0);
  EXPECT_EQ(ChordLength(INFINITY, 1), 0.0);
}

TEST(Pause, WaitsByTheHostClockPumpingEvents) {
  RecordingHost host;
  host.scriptedClock = true;
  host.clock = 1000;
  host.clockStep = 100;  // each reading of the clock is 100 ms later
  EXPECT_FALSE(Pause(1.0, host));
  EXPECT_EQ(host.pumps, 10);
  EXPECT_GE(host.clock, 2000);
}

TEST(Pause, StopsAndReportsAnAbort) {
  RecordingHost host;
  host.scriptedClock = true;
  host.clockStep = 1;
  host.abortRequested = true;
  EXPECT_TRUE(Pause(3600.0, host));
  EXPECT_EQ(host.pumps, 1);
}

TEST(Pause, NoDurationStillLetsEventsRun) {
  for (double s : {0.0, -1.0, std::nan(""), double(INFINITY)}) {
    RecordingHost host;
    host.scriptedClock = true;
    EXPECT_FALSE(Pause(s, host));
    EXPECT_EQ(host.pumps, 1) << s;
  }
}

}  // namespace
}  // namespace zk
