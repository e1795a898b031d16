#pragma once
// The chain offset dialog (frmOffset, "Offset Chain"): distance, repetitions,
// side, rolled corners and the fillet mode that only rolled corners allow.

#include <functional>
#include <string>

#include "base/dialog_model.h"

namespace zk {

class MessageTable;

struct ChainOffsetInput {
  double distance = 0;  // signed: positive to the left of travel
  int repetitions = 1;
  bool roll = false;
  bool fillet = false;
};

class OffsetChainDialog {
 public:
  // Remembered while the program runs.
  std::string distance = "1";
  std::string repetitions = "1";
  bool right = false;

  // Every activation starts with the side panel shown, "Roll Corners" clear
  // and "Fillet Chain" hidden.
  DialogModel model(const MessageTable& texts) const;
  // A check box or side button changed: "Fillet Chain" is offered only with
  // rolled corners, and a fillet has no side to choose.
  static void Toggled(DialogModel& m, const std::string& name);
  bool accept(DialogModel& m, ChainOffsetInput& out, const std::function<void(int)>& onError);
};

}  // namespace zk
