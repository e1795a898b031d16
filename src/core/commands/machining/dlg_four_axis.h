#pragma once
// The four-axis dialog (frmPoints, "4 Axes"): the entry counts of the XY and
// UV chains with their levels, the chordal deviation and the
// synchronisation toggle, compensation with "By CNC", the wire thread
// position with its own "Select Point", the guide extensions shown, and the
// shared operation controls (dlg_operation.h).

#include <functional>
#include <string>

#include "base/dialog_model.h"
#include "toolpath/operation_params.h"

namespace zk {

class MessageTable;
class RegistryStore;
struct MachiningWork;
struct RegistryValues;

inline constexpr const char* kSelectThread = "cmdSelectThread";
inline constexpr const char* kThreadX = "ThreadX";
inline constexpr const char* kThreadY = "ThreadY";

// What the dialog shows on opening about the two chains.
struct FourAxisChainsShown {
  int xyEntries = 0;
  int uvEntries = 0;
  bool syncEnabled = false;
};

struct FourAxisBoxes {
  OperationParams params;
  RunValues run;
  double levelXY = 0, levelUV = 0;
  double chordalDeviation = 0.01;
  bool synchronise = false;
  bool byCnc = true;
  double threadX = 0, threadY = 0;
};

class FourAxisDialog {
 public:
  double compensation = kCompensationLeft;
  bool byCnc = true;
  bool synchronise = false;

  // `chordalDeviation` is Options/ChordalDeviation (0.01 when missing or 0).
  DialogModel model(const MessageTable& texts, const RegistryStore* store, const RegistryValues& reg,
                    const std::string& caption, bool okEnabled, const FourAxisChainsShown& chains,
                    double chordalDeviation) const;
  void toggled(DialogModel& m, const std::string& name);
  bool accept(DialogModel& m, const MachiningWork& panel, const RegistryValues& reg, FourAxisBoxes& out,
              const std::function<void(int)>& onError);
  // The levels go to the working state, the thread and home points to the store.
  static void Store(RegistryStore& store, const DialogModel& m);
};

}  // namespace zk
