#pragma once
// The screen rotation dialog's logic: rotation and tilt in 5 degree steps,
// the four preset views, and Set, which fits the drawing in the chosen view.

#include <string>

namespace zk {

class ViewCommands;
struct ViewState;

class SpinControl {
 public:
  // Takes the angles of the view when the dialog is shown.
  void load(const ViewState& view);

  void rotateXPlus();   // Spin3 "Rotate axes X+"
  void rotateXMinus();  // Spin4 "Rotate axes X-"
  void rotateYPlus();   // Spin1 "Rotate axes Y+"
  void rotateYMinus();  // Spin5 "Rotate axes Y-"

  // Presets. Each returns true when the angles were already the preset's:
  // the button then acts as Set (the caller applies and hides the dialog).
  bool setXY();
  bool setZX();
  bool setZY();
  bool setISO();

  // Set: fits the drawing with these angles and ticks View XY / ISO.
  void apply(ViewCommands& commands) const;

  double rotationDegrees() const { return rotation_; }
  double tiltDegrees() const { return tilt_; }
  // The panels' "##0" form.
  std::string rotationText() const;
  std::string tiltText() const;

 private:
  bool preset(double r, double t);
  double rotation_ = 0;  // "Rotation angle in X"
  double tilt_ = 0;      // "Rotation angle in Y"
};

}  // namespace zk
