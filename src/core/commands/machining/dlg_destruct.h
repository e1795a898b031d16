#pragma once
// The destruct dialog (frmRough, "Destruct"): cutting direction, "Auto
// Select", corner style, stepover in percent of the wire, pocketing angle,
// edge allowance, and the shared operation controls (dlg_operation.h).

#include <functional>
#include <string>

#include "base/dialog_model.h"
#include "toolpath/operation_params.h"

namespace zk {

class MessageTable;
class RegistryStore;
struct MachiningWork;
struct RegistryValues;

struct DestructSetup {
  OperationParams params;
  RunValues run;
  bool autoSelect = true;
  bool climb = true;
};

class DestructDialog {
 public:
  bool climb = true;
  bool autoSelect = true;
  double corner = kCornerRoll;
  // Who offsets the wire; stored, kept while the program runs.
  CompMode compMode = CompMode::Wear;

  DialogModel model(const MessageTable& texts, const RegistryStore* store, const std::string& caption,
                    bool okEnabled);
  void toggled(DialogModel& m, const std::string& name);
  // OK: the parameter set and run values of a destruct run. False after
  // onError when a box is no number.
  bool accept(DialogModel& m, const MachiningWork& panel, const RegistryValues& reg, DestructSetup& out,
              const std::function<void(int)>& onError);
  static void Store(RegistryStore& store, const DialogModel& m);
  // Why OK cannot run what the dialog shows (a message id), 0 when it can:
  // the control cannot offset the passes of a destruct, which are no contour.
  static int Refusal(const DestructSetup& setup);

 private:
  bool loaded_ = false;  // the mode was read from the store
};

}  // namespace zk
