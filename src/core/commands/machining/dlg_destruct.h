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

  DialogModel model(const MessageTable& texts, const RegistryStore* store, const std::string& caption,
                    bool okEnabled) const;
  void toggled(DialogModel& m, const std::string& name);
  // OK: the parameter set and run values of a destruct run. False after
  // onError when a box is no number.
  bool accept(DialogModel& m, const MachiningWork& panel, const RegistryValues& reg, DestructSetup& out,
              const std::function<void(int)>& onError);
  static void Store(RegistryStore& store, const DialogModel& m);
};

}  // namespace zk
