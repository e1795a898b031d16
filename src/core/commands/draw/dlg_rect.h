#pragma once
// The rectangle-by-values dialog (frmRect, "Rectangle by Values"): datum,
// lengths, corner radius and which point of the rectangle the datum is.

#include <functional>
#include <string>

#include "geom/construct_lines.h"
#include "base/dialog_model.h"

namespace zk {

class MessageTable;

struct RectangleInput {
  Point2 datum;
  double lengthX = 0;
  double lengthY = 0;
  double radius = 0;
  RectDatum where = RectDatum::Centre;
};

class RectangleDialog {
 public:
  // Remembered while the program runs.
  std::string datumX = "0";
  std::string datumY = "0";
  std::string lengthX = "150";
  std::string lengthY = "100";
  std::string radius = "0";
  int datumOption = 4;  // 0 lower left, 1 upper left, 2 upper right, 3 lower right, 4 centre

  DialogModel model(const MessageTable& texts) const;
  bool accept(DialogModel& m, RectangleInput& out, const std::function<void(int)>& onError);
};

}  // namespace zk
