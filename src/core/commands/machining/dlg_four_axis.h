#pragma once
// The four-axis dialog (frmPoints, "4 Axes"): the entry counts of the XY and
// UV chains with their levels, the chordal deviation and the
// synchronisation toggle, compensation with "By CNC", the wire thread
// position with its own "Select Point", the guide extensions shown, and the
// shared operation controls (dlg_operation.h).

#include <functional>
#include <optional>
#include <string>

#include "base/dialog_model.h"
#include "toolpath/operation_params.h"

namespace zk {

class MessageTable;
class RegistryStore;
struct DrawingState;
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
  // Who offsets the wire; stored, kept while the program runs. "Program
  // only" unticks By CNC and "Control" ticks it, on choosing and on opening.
  CompMode compMode = CompMode::Wear;

  // Opening ticks "By CNC" whatever it was (unless the program alone
  // offsets), and "Synchronisation" whenever
  // the two chains can be paired element by element.
  // The levels are the main window's boxes (`drawing`); `chordalDeviation`
  // is Options/ChordalDeviation (0.01 when missing or 0).
  DialogModel model(const MessageTable& texts, const RegistryStore* store, const RegistryValues& reg,
                    const DrawingState& drawing, const std::string& caption, bool okEnabled,
                    const FourAxisChainsShown& chains, double chordalDeviation);
  // By CNC as an opening ticks it: on, unless the stored mode has the
  // program offset alone.
  bool byCncOnOpening(const RegistryStore* store);
  // What the dialog takes afresh on every opening, never from its last
  // showing: the levels of the main window, the stored chordal deviation and
  // the two toggles the opening ticks.
  static bool TakenAfreshOnOpening(const std::string& name);
  void toggled(DialogModel& m, const std::string& name);
  // Compensation and "By CNC" as the dialog shows them.
  void readOptions(const DialogModel& m);
  bool accept(DialogModel& m, const MachiningWork& panel, const RegistryValues& reg, FourAxisBoxes& out,
              const std::function<void(int)>& onError);
  // The thread and home points go to the store.
  static void Store(RegistryStore& store, const DialogModel& m);
  // Why OK cannot run what the dialog shows (a message id), 0 when it can:
  // a mode that contradicts By CNC.
  static int Refusal(const FourAxisBoxes& boxes);

  // The entry counts of the analysis just run.
  static void ShowCounts(DialogModel& m, const FourAxisChainsShown& chains);
  static bool IsLevelBox(const std::string& name);  // txtXY or txtUV
  static bool IsXYLevelBox(const std::string& name);
  static bool IsChordBox(const std::string& name);
  // The box's value when its text reads as a number; a box that does not is
  // told at OK, not while the user moves through the boxes.
  static std::optional<double> BoxValue(const DialogModel& m, const std::string& name);

 private:
  bool loaded_ = false;  // the mode was read from the store
};

}  // namespace zk
