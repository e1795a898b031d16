/*
 * Steps a spin field's value up or down, snapping it to the step grid and wrapping past either
 * end.
 */
#include "base/dialog_model.h"

#include <cmath>

#include "base/number_format.h"
#include "base/number_text.h"
#include "base/value_text.h"

namespace zk {

std::string SpinStep(const DialogField& field, bool up) {
  const SpinRange& r = field.spin;
  if (!r.on()) return field.text;
  double v = Val(field.text);
  if (!std::isfinite(v)) v = r.min;
  v += up ? r.step : -r.step;
  // Steps of a tenth or a hundredth add up to 0.30000000000000004.
  v = std::round(v / r.step) * r.step;
  const double slack = r.step * 1e-6;
  // With min 0, max 1 and step .1, "1" stepped up gives 1.1, past the top, so it wraps to 0.
  if (v > r.max + slack) v = r.min;
  if (v < r.min - slack) v = r.max;
  return r.pattern.empty() ? ValueText(v) : FormatCompact(r.pattern, v);
}

}  // namespace zk
