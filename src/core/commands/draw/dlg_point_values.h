#pragma once
// The point-by-values dialog (frmPointValues, "Point by Values"). Points are
// always made at the current level, so its "Z Position" field shows that
// level and cannot be edited.

#include <functional>
#include <string>

#include "base/point.h"
#include "base/dialog_model.h"

namespace zk {

class MessageTable;

class PointValuesDialog {
 public:
  std::string x = "0";  // "X Position", as last typed
  std::string y = "0";  // "Y Position"

  DialogModel model(const MessageTable& texts, double level) const;
  // OK: reads and remembers X and Y. False when one cannot be read.
  bool accept(DialogModel& m, Point2& out, const std::function<void(int)>& onError);
};

}  // namespace zk
