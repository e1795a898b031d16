#pragma once
// The pitch-circle dialog (frmPCD, "Pitch Circle Diameter") and the
// points-on-line dialog (frmPOL, "Points on Line"): their fields, the values
// they remember while the program runs, and what OK reads back.

#include <functional>
#include <string>

#include "base/dialog_model.h"

namespace zk {

class MessageTable;

// A typed count as a whole number, kept inside the int range.
int WholeCount(double v);

struct PitchCircleInput {
  double radius = 0;
  int count = 0;
  double startDeg = 0;
  double incrementDeg = 0;  // 0: 360 / count
  bool chain = true;
};

class PitchCircleDialog {
 public:
  // "Radius", "Number of Points", "Start Angle", "Angular Increment", as last typed.
  std::string radius = "10";
  std::string count = "4";
  std::string start = "0";
  std::string increment = "0";

  // The dialog with the remembered fields and the shared Chain / Points choice.
  DialogModel model(const MessageTable& texts, bool chain) const;
  // OK: reads and remembers the fields. False when a field cannot be read
  // (onError has the geometry error code).
  bool accept(DialogModel& m, PitchCircleInput& out, const std::function<void(int)>& onError);
};

struct PointsOnLineInput {
  int count = 0;
  bool chain = true;
};

class PointsOnLineDialog {
 public:
  std::string count = "2";  // "Number of Points", the last number used

  DialogModel model(const MessageTable& texts, bool chain) const;
  bool accept(DialogModel& m, PointsOnLineInput& out, const std::function<void(int)>& onError);
};

}  // namespace zk
