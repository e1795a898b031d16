/*
 * Checks the conversion between numbers and the text of value fields. ValueText formats a double,
 * QZRVAL reads typed text into a value and an error code while leaving the text alone, and
 * ParseValue joins the two: it rewrites the field with the formatted result or reports unreadable
 * text through a callback with code 16. The last tests need the two halves to agree, so that text
 * shown by ParseValue reads back to exactly the value it came from.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/value_text.h"

namespace zk {
namespace {

// The cases show the format: at most 15 significant digits (1/3 gives fifteen 3s), an exponent
// written as E with a sign and two digits, and negative zero, NaN and infinity all shown as "0".
// For example, 0.1 + 0.2 is 0.30000000000000004 in binary, and rounding to 15 digits leaves "0.3".
TEST(ValueText, ShortestFormWithLeadingZero) {
  struct Case {
    double v;
    const char* text;
  };
  const Case cases[] = {
      {2.5, "2.5"},     {6, "6"},           {0.5, "0.5"},      {-0.25, "-0.25"},
      {0, "0"},         {-0.0, "0"},        {1e-5, "1E-05"},   {-1.5e20, "-1.5E+20"},
      {0.1 + 0.2, "0.3"}, {1.0 / 3, "0.333333333333333"}, {123456.789, "123456.789"},
      {NAN, "0"},       {INFINITY, "0"},
  };
  // Streaming c.v names the failing number in the message.
  for (const Case& c : cases) EXPECT_EQ(ValueText(c.v), c.text) << c.v;
}

TEST(Qzrval, ReadsNumbersExpressionsAndAxisLetters) {
  struct Case {
    const char* text;
    double value;
    int16_t error;
  };
  // An axis letter after a number ends the read without an error ("2X" and "2 X5" both give 2),
  // but a letter before any number is an unknown name. "1D3" reads D as an exponent, giving 1000.
  // When there is an error, the value read so far is still returned ("2+" gives 2, "1,5" gives 1).
  // "1E999X" shows that the range error wins over the letter that follows.
  const Case cases[] = {
      {"12.5", 12.5, 0},         {"  -3  ", -3, 0},        {"0.5", 0.5, 0},
      {".5", 0.5, 0},            {"2X", 2, 0},             {"2 X5", 2, 0},
      {"-1.5Y", -1.5, 0},        {"1D3", 1000, 0},         {"10/4", 2.5, 0},
      {"pi", M_PI, 0},           {"V1*2", 21, 0},          {"1E-05", 1e-5, 0},
      {"", 0, kValueEmpty},      {"  \t ", 0, kValueEmpty},
      {"2+", 2, kValueTrailingText}, {"1,5", 1, kValueTrailingText},
      {"3)", 3, kValueTrailingText},
      {"abc", 0, kValueUnknownName}, {"X2", 0, kValueUnknownName}, {"pi X", 0, kValueUnknownName},
      {"*", 0, kValueNotANumber},  {"(2", 0, kValueNotANumber},  {"-", 0, kValueNotANumber},
      {"1E999", 0, kValueOutOfRange}, {"1/0", 0, kValueOutOfRange}, {"Sqr(-1)", 0, kValueOutOfRange},
      {"1E999X", 0, kValueOutOfRange},
  };
  ValueVariables vars = DefaultValueVariables();
  // Setting entry 1 to 10.5 is what makes "V1*2" evaluate to 21.
  vars[1] = 10.5;
  for (const Case& c : cases) {
    std::string text = c.text;
    // The error code starts at -7, so a call that never sets it fails every case, including the
    // ones that expect 0.
    int16_t error = -7;
    const double v = QZRVAL(text, vars, error);
    EXPECT_EQ(error, c.error) << '"' << c.text << '"';
    EXPECT_DOUBLE_EQ(v, c.value) << '"' << c.text << '"';
    EXPECT_EQ(text, c.text) << "QZRVAL leaves the text as typed";
  }
}

// Holds one ParseValue expectation: the typed text, the text left in the field, the value
// returned, and whether the error callback fired.
struct ParseCase {
  const char* typed;
  const char* shown;  // the field's text afterwards
  double value;
  bool reported;      // onError(16) was called
};

TEST(ParseValue, RewritesEvaluatedTextAndReportsUnreadableText) {
  // Evaluated text is replaced by its ValueText form ("2*3" becomes "6"). Text ending in an axis
  // letter keeps its typed form ("7.5 Y"). Unreadable text also stays as typed and is reported
  // once, while the partial value is still returned.
  const ParseCase cases[] = {
      {"2*3", "6", 6, false},          {"10/4", "2.5", 2.5, false},
      {" 12.50 ", "12.5", 12.5, false}, {"1/2", "0.5", 0.5, false},
      {"-1/4", "-0.25", -0.25, false}, {"0.1+0.2", "0.3", 0.3, false},
      {"Sin(30)", "0.5", 0.5, false},  {"pi", "3.14159265358979", 3.14159265358979, false},
      {"1/100000", "1E-05", 1e-5, false}, {"2X", "2X", 2, false},
      {"7.5 Y", "7.5 Y", 7.5, false},  {"", "", 0, true},
      {"abc", "abc", 0, true},         {"2+", "2+", 2, true},
      {"1/0", "1/0", 0, true},         {"1,5", "1,5", 1, true},
  };
  const ValueVariables vars = DefaultValueVariables();
  for (const ParseCase& c : cases) {
    std::string text = c.typed;
    std::vector<int> codes;
    // Collecting the codes lets the test require exactly one report with code 16, and no report on
    // success.
    const double v = ParseValue(text, vars, [&](int code) { codes.push_back(code); });
    EXPECT_EQ(text, c.shown) << '"' << c.typed << '"';
    EXPECT_DOUBLE_EQ(v, c.value) << '"' << c.typed << '"';
    if (c.reported) {
      EXPECT_EQ(codes, std::vector<int>{16}) << '"' << c.typed << '"';
    } else {
      EXPECT_TRUE(codes.empty()) << '"' << c.typed << '"';
    }
  }
}

TEST(ParseValue, ShownTextReadsBackToTheSameValue) {
  // A field shown again and confirmed unchanged must not drift.
  const ValueVariables vars = DefaultValueVariables();
  // Each input produces a value whose shown text has to be rounded: long fractions, an exponent, a
  // root and more digits than are shown.
  for (const char* typed : {"10/3", "-2/7", "1e20/3", "Sqr(2)", "1/300000", "123456789.123456789"}) {
    std::string text = typed;
    // The second parse reads the text the first one wrote, so its value must equal the first bit
    // for bit (EXPECT_EQ, not a tolerance), and the text must not change again.
    const double first = ParseValue(text, vars, {});
    const std::string shown = text;
    const double second = ParseValue(text, vars, {});
    EXPECT_EQ(text, shown) << typed;
    EXPECT_EQ(first, second) << typed;
  }
}

TEST(ParseValue, EmptyCallbackIsAllowed) {
  // An empty std::function must simply be skipped on the error path, and the unreadable text
  // yields 0.
  std::string text = "nonsense";
  EXPECT_EQ(ParseValue(text, DefaultValueVariables(), {}), 0.0);
}

}  // namespace
}  // namespace zk
