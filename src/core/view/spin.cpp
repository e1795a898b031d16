/*
 * Keeps the rotation dialog's angles in degrees, steps them by 5 and wraps them into 0 to 360.
 * apply hands them to ViewCommands in radians. load takes the view's angles before use, and the
 * presets report whether the angles already matched so the caller can treat a second press as Set.
 */
#include "view/spin.h"

#include <cmath>

#include "base/support.h"
#include "view/view_state.h"
#include "view/zoom.h"

namespace zk {

namespace {
constexpr double kStep = 5;
// Corrects only one step out of range: -5 becomes 355 and 360 becomes 0.
double Wrap(double a) {
  if (a < 0) a += 360;
  if (a == 360) a = 0;  // exact: steps of 5 from whole degrees land on 360 exactly
  return a;
}
std::string Whole(double deg) { return std::to_string(static_cast<long>(std::lrint(deg))); }
}  // namespace

void SpinControl::load(const ViewState& view) {
  // Whole-degree angles come back exactly despite the trip through radians.
  rotation_ = QZROUND(QZRADTODEG(view.rotation), 9);
  tilt_ = QZROUND(QZRADTODEG(view.tilt), 9);
}

void SpinControl::rotateXPlus() { rotation_ = Wrap(rotation_ - kStep); }
void SpinControl::rotateXMinus() { rotation_ = Wrap(rotation_ + kStep); }
void SpinControl::rotateYPlus() { tilt_ = Wrap(tilt_ + kStep); }
void SpinControl::rotateYMinus() { tilt_ = Wrap(tilt_ - kStep); }

bool SpinControl::preset(double r, double t) {
  // The exact comparison holds because load rounds the angles and all steps and presets are whole
  // degrees.
  const bool already = rotation_ == r && tilt_ == t;
  rotation_ = r;
  tilt_ = t;
  return already;
}

bool SpinControl::setXY() { return preset(0, 0); }
bool SpinControl::setZX() { return preset(0, 90); }
bool SpinControl::setZY() { return preset(270, 90); }
bool SpinControl::setISO() { return preset(315, 60); }

void SpinControl::apply(ViewCommands& commands) const {
  commands.applyRotation(QZDEGTORAD(rotation_), QZDEGTORAD(tilt_));
}

std::string SpinControl::rotationText() const { return Whole(rotation_); }
std::string SpinControl::tiltText() const { return Whole(tilt_); }

}  // namespace zk
