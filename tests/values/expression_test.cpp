/*
 * Exercises EvaluateExpression, which turns a text into a double using the variables V0 to V11 and
 * otherwise reports an ExprError with a position and name; DescribeExpressionError renders that as
 * text. The cases cover number syntax, precedence and associativity, functions working in degrees,
 * pi and variables, and each failure kind. They also cover limits on nesting and text length, and
 * a random run checking that any result is finite or a failure valued 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "base/expression.h"
#include "base/value_text.h"

namespace zk {
namespace {

// V0 keeps its default, which PiAndVariables shows is pi. Every other variable gets a distinct
// value, 10·i+0.5, so reading the wrong index shows up.
ValueVariables ArcVariables() {
  ValueVariables v = DefaultValueVariables();
  for (size_t i = 1; i < v.size(); ++i) v[i] = 10.0 * static_cast<double>(i) + 0.5;  // V1 = 10.5 ... V11 = 110.5
  return v;
}

struct ValueCase {
  const char* text;
  double value;
};

// The tolerance is 1e-12 relative, with an absolute floor of 1e-12 below magnitude 1. For 512 it
// allows 5.12e-10, which lets 0.1+0.2 match 0.3.
void ExpectValues(const ValueCase* begin, const ValueCase* end) {
  const ValueVariables vars = ArcVariables();
  for (const ValueCase* c = begin; c != end; ++c) {
    const ExprResult r = EvaluateExpression(c->text, vars);
    ASSERT_TRUE(r.ok()) << c->text << ": " << DescribeExpressionError(r);
    EXPECT_NEAR(r.value, c->value, 1e-12 * std::max(1.0, std::fabs(c->value))) << c->text;
  }
}

// Unary minus binds looser than ^, so -2^2 is -4 and 2*-3^2 is -18. ^ groups to the right: 2^3^2
// is 2^9 = 512. - and / group to the left (8-2-1 = 5). A literal that underflows, such as 1e-400,
// is 0, not an error.
TEST(Expression, NumbersAndPrecedence) {
  const ValueCase cases[] = {
      {"12", 12}, {" 12.5 ", 12.5}, {".5", 0.5}, {"1.", 1}, {"1E3", 1000}, {"2.5e-2", 0.025},
      {"1e+2", 100}, {"10/4", 2.5}, {"2*3", 6}, {"1+2*3", 7}, {"(1+2)*3", 9}, {"8-2-1", 5},
      {"16/4/2", 2}, {"-2^2", -4}, {"(-2)^2", 4}, {"2^3^2", 512}, {"2^-1", 0.5}, {"-2*-3", 6},
      {"--2", 2}, {"+-+2", -2}, {"2*-3^2", -18}, {"\t3 *\t( 4 - 1 )", 9}, {"1e-400", 0},
      {"0.1+0.2", 0.3}, {"((((((7))))))", 7},
  };
  ExpectValues(std::begin(cases), std::end(cases));
}

TEST(Expression, FunctionsTakeDegrees) {
  const ValueCase cases[] = {
      {"Sin(30)", 0.5}, {"sin(90)", 1}, {"SIN(180)", 0}, {"Sin(-90)", -1}, {"Sin(390)", 0.5},
      {"Cos(60)", 0.5}, {"Cos(90)", 0}, {"Cos(180)", -1}, {"Tan(45)", 1}, {"Tan(-45)", -1},
      {"Atn(1)", 45}, {"Sqr(2)^2", 2}, {"Abs(-3.5)", 3.5}, {"Int(-2.5)", -3}, {"Fix(-2.5)", -2},
      {"Int(2.7)", 2}, {"Log(Exp(2))", 2}, {"Sgn(-4)", -1}, {"Sgn(0)", 0}, {"Round(2.5)", 3},
      {"Round(-2.5)", -3}, {"Round(1.23456, 2)", 1.23}, {"Sin(30)*2+Cos(0)", 2},
      {"Sqr(3^2+4^2)", 5}, {"Sin(Atn(1))", std::sqrt(0.5)},
  };
  ExpectValues(std::begin(cases), std::end(cases));
  // Exact zeros where users expect them, not 1.2e-16.
  const ValueVariables vars = DefaultValueVariables();
  EXPECT_EQ(EvaluateExpression("Cos(90)", vars).value, 0.0);
  EXPECT_EQ(EvaluateExpression("Sin(360)", vars).value, 0.0);
}

TEST(Expression, PiAndVariables) {
  const ValueCase cases[] = {
      {"pi", M_PI}, {"PI/2", M_PI / 2}, {"2*Pi", 2 * M_PI}, {"V0", M_PI}, {"v1", 10.5},
      {"V4", 40.5}, {"V11", 110.5}, {"V1+V2", 31}, {"-V3^2", -30.5 * 30.5},
  };
  ExpectValues(std::begin(cases), std::end(cases));
}

TEST(Expression, FailuresAreReported) {
  struct Case {
    const char* text;
    ExprError error;
  };
  // A variable name must be V followed by 0 to 11 with no leading zero. A comma is valid only
  // between function arguments, so "1,5" is a syntax error. 0^-1 counts as division by zero. Round
  // accepts 2 decimals but rejects both 1.5 and 16.
  const Case cases[] = {
      {"", ExprError::Empty},          {"   ", ExprError::Empty},
      {"1/0", ExprError::DivisionByZero}, {"1/(2-2)", ExprError::DivisionByZero},
      {"0^-1", ExprError::DivisionByZero}, {"1e999", ExprError::Overflow},
      {"10^400", ExprError::Overflow}, {"Exp(1000)", ExprError::Overflow},
      {"1e308*10", ExprError::Overflow}, {"Sqr(-1)", ExprError::Domain},
      {"Log(0)", ExprError::Domain},   {"Tan(90)", ExprError::Domain},
      {"Tan(-270)", ExprError::Domain}, {"(-8)^(1/3)", ExprError::Domain},
      {"Round(1, 1.5)", ExprError::Domain}, {"Round(1, 16)", ExprError::Domain},
      {"foo", ExprError::UnknownName}, {"2+x", ExprError::UnknownName},
      {"V12", ExprError::UnknownName}, {"V01", ExprError::UnknownName},
      {"V", ExprError::UnknownName},   {"2X", ExprError::Syntax},
      {"2 3", ExprError::Syntax},      {"1+", ExprError::Syntax},
      {"*2", ExprError::Syntax},       {"(1", ExprError::Syntax},
      {"1)", ExprError::Syntax},       {"()", ExprError::Syntax},
      {"Sin 30", ExprError::Syntax},   {"Sin()", ExprError::Syntax},
      {"Sqr(1,2)", ExprError::Syntax}, {".", ExprError::Syntax},
      {"1.5.3", ExprError::Syntax},    {"1e", ExprError::Syntax},
      {"1,5", ExprError::Syntax},      {"2^", ExprError::Syntax},
      {"\"2\"", ExprError::Syntax},    {"1;2", ExprError::Syntax},
  };
  const ValueVariables vars = DefaultValueVariables();
  for (const Case& c : cases) {
    const ExprResult r = EvaluateExpression(c.text, vars);
    EXPECT_EQ(r.error, c.error) << c.text << " gave " << DescribeExpressionError(r);
    if (!r.ok()) {
      EXPECT_EQ(r.value, 0.0) << c.text;
    }
  }
  // position is the zero-based index of the unknown name's first character: "1 + " takes four. The
  // description gives it counted from one, as 5.
  const ExprResult unknown = EvaluateExpression("1 + CreateObject(1)", vars);
  EXPECT_EQ(unknown.name, "CreateObject");
  EXPECT_EQ(unknown.position, 4u);
  EXPECT_EQ(DescribeExpressionError(unknown), "unknown name 'CreateObject' at 5");
}

// A NaN or infinite variable fails only when the text uses it; V6, still at its default, evaluates
// normally.
TEST(Expression, VariableThatIsNotFiniteIsRejected) {
  ValueVariables vars = DefaultValueVariables();
  vars[4] = std::nan("");
  vars[5] = INFINITY;
  EXPECT_FALSE(EvaluateExpression("V4", vars).ok());
  EXPECT_FALSE(EvaluateExpression("V5-1", vars).ok());
  EXPECT_TRUE(EvaluateExpression("V6", vars).ok());
}

// Depth 100 passes and depth 1000 is TooDeep. A chain of 1000 powers is TooDeep too, because right
// grouping nests each ^ inside the one before.
TEST(Expression, NestingAndLengthAreBounded) {
  const ValueVariables vars = DefaultValueVariables();
  auto nested = [](int depth) {
    return std::string(static_cast<size_t>(depth), '(') + "1" + std::string(static_cast<size_t>(depth), ')');
  };
  EXPECT_TRUE(EvaluateExpression(nested(100), vars).ok());
  EXPECT_EQ(EvaluateExpression(nested(1000), vars).error, ExprError::TooDeep);
  std::string powers = "1";
  for (int i = 0; i < 1000; ++i) powers += "^1";
  EXPECT_EQ(EvaluateExpression(powers, vars).error, ExprError::TooDeep);
  // Signs are not nesting: a long run is fine as long as the text is not too long.
  EXPECT_DOUBLE_EQ(EvaluateExpression(std::string(2000, '-') + "3", vars).value, 3.0);
  // 100000 open brackets are reported as TooLong, not TooDeep.
  EXPECT_EQ(EvaluateExpression(std::string(100000, '('), vars).error, ExprError::TooLong);
  EXPECT_EQ(EvaluateExpression(std::string(kMaxExpressionLength + 1, '1'), vars).error, ExprError::TooLong);
  // A long run of digits within the limit is still a number.
  EXPECT_TRUE(EvaluateExpression(std::string(400, '9'), vars).error == ExprError::Overflow);
  EXPECT_DOUBLE_EQ(EvaluateExpression("0." + std::string(400, '0') + "1", vars).value, 0.0);
}

// Random bytes and random mixes of the language's own tokens must never crash,
// hang or yield a value that is not finite.
TEST(Expression, RandomTextsNeverCrash) {
  // A fixed seed makes every run see the same texts.
  std::mt19937 rng(20240611);
  const ValueVariables vars = DefaultValueVariables();
  const char* tokens[] = {"(", ")", "+", "-", "*", "/", "^", "1", "0", ".", "9e9", "1e308", "E",
                          "pi", "V3", "Sin(", "Tan(", "Sqr(", "Round(", ",", " ", "Log(", "Exp(", "X"};
  for (int n = 0; n < 20000; ++n) {
    std::string text;
    const int len = static_cast<int>(rng() % 40);
    for (int k = 0; k < len; ++k) {
      // Even-numbered rounds build up to 39 random bytes; odd-numbered rounds join up to 39 of the
      // language's tokens.
      if (n % 2 == 0) text += static_cast<char>(rng() % 256);
      else text += tokens[rng() % std::size(tokens)];
    }
    const ExprResult r = EvaluateExpression(text, vars);
    if (r.ok()) {
      ASSERT_TRUE(std::isfinite(r.value)) << text;
    } else {
      // A failure must still leave value at 0 and a position no further than the end of the text.
      ASSERT_EQ(r.value, 0.0) << text;
      ASSERT_LE(r.position, text.size()) << text;
    }
  }
}

}  // namespace
}  // namespace zk
