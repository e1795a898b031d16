// libFuzzer target for the typed-value readers: the evaluator, QZRVAL,
// ParseValue and the pattern formatter must neither crash nor hand back a value
// that is not finite, whatever bytes a user pastes into a field.
//
// Built by `cmake -DZK_BUILD_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++` (target
// expression_fuzz); `scripts/test --fuzz` builds it and runs it briefly from
// fuzz/corpus/expression. For a longer run:  ./expression_fuzz -max_len=512

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/expression.h"
#include "base/number_format.h"
#include "base/value_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  zk::ValueVariables vars = zk::DefaultValueVariables();
  for (size_t i = 1; i < vars.size(); ++i) vars[i] = static_cast<double>(i) * 1.5;

  const zk::ExprResult r = zk::EvaluateExpression(input, vars);
  if (r.ok() && !std::isfinite(r.value)) std::abort();
  if (!r.ok() && r.position > input.size()) std::abort();

  std::string text(input);
  int16_t error = 0;
  const double q = zk::QZRVAL(text, vars, error);
  if (!std::isfinite(q) || error < 0 || text != input) std::abort();

  int reports = 0;
  const double v = zk::ParseValue(text, vars, [&](int) { ++reports; });
  if (!std::isfinite(v) || reports > 1) std::abort();

  // The first bytes double as a format pattern for the value just read.
  const std::string_view pattern = input.substr(0, std::min<size_t>(input.size(), 24));
  (void)zk::FormatValue(pattern, v);
  (void)zk::FormatCompact(pattern, v);
  (void)zk::FormatCoordinate(v, static_cast<int>(size % 12));
  (void)zk::FormatDialogValue(v);
  (void)zk::FormatInteger(v);
  return 0;
}
