#pragma once
// The logic of the circle-by-values dialog (frmCircleValues, caption
// "Circle by Values"): its fields, the texts offered again and the arc its OK
// appends. The window shows the DialogModel it makes.

#include <functional>
#include <string>

#include "base/dialog_model.h"

namespace zk {

class MessageTable;

struct CircleValues {
  double cx = 0;
  double cy = 0;
  double radius = 0;
  double start = 0;
  double end = 0;
};

class CircleValuesDialog {
 public:
  // Field texts, kept between uses.
  std::string centreX = "0";
  std::string centreY = "0";
  std::string radius = "0";
  std::string start = "0";
  std::string end = "0";

  DialogModel model(const MessageTable& texts) const;
  // Takes the texts the user typed.
  void take(const DialogModel& model);
  // Reads every field with `read` (which may rewrite the text to its
  // evaluated form); false when a field could not be read.
  using Reader = std::function<bool(std::string& text, double& value)>;
  bool read(const Reader& read, CircleValues& out);
};

}  // namespace zk
