#pragma once
// The profile dialog (frmWire, "Wire"): compensation side, corner style and
// entry style with their enabling rules, the lead, taper, land and edge
// allowance boxes, and the shared operation controls (dlg_operation.h).

#include <functional>
#include <string>

#include "base/dialog_model.h"
#include "commands/machining/pass_table.h"
#include "machining/profile_passes.h"
#include "machining/profile_tabs.h"
#include "machining/chain_start.h"
#include "machining/contour_side.h"
#include "toolpath/operation_params.h"

namespace zk {

class MessageTable;
class RegistryStore;
struct MachiningWork;
struct RegistryValues;

class ProfileDialog {
 public:
  // Option states kept while the program runs.
  double compensation = kCompensationLeft;
  double corner = kCornerRoll;
  EntryStyle entry = EntryStyle::Radius;
  // The entry style in force before compensation Off chose None.
  EntryStyle entryBeforeOff = EntryStyle::Radius;
  // Where closed contours start (automatic or as chained) and which side
  // is cut; stored with the boxes, kept while the program runs.
  ChainStart start = ChainStart::Auto;
  ContourSide side = ContourSide::Part;
  // Who offsets the wire; stored with the boxes, kept while the program runs.
  CompMode compMode = CompMode::Wear;
  // The pass table and the tab as the last OK read them (pass_table.h):
  // no passes when the rough's allowance is empty.
  std::vector<WirePass> passes;
  TabRequest tab;
  // What the table's empty boxes stood for at that OK.
  PassDefaults passDefaults;

  // The boxes take their stored values (0 when none).
  DialogModel model(const MessageTable& texts, const RegistryStore* store, const std::string& caption,
                    bool okEnabled);
  // An option changed: compensation Off selects entry None and disables the
  // entry frame, the edge allowance and the corner frame; Left or Right
  // bring back the entry style chosen before; the entry style enables its
  // boxes.
  void toggled(DialogModel& m, const std::string& name);
  // OK: the boxes and the panel as the parameter filling reads them. False
  // after onError when a box is no number.
  bool accept(DialogModel& m, const MachiningWork& panel, const RegistryValues& reg, ProfileBoxes& out,
              const std::function<void(int)>& onError);
  // After an accepted toolpath: the boxes, the start and side choices and
  // the home point are stored.
  static void Store(RegistryStore& store, const DialogModel& m);

 private:
  bool loaded_ = false;  // start and side were read from the store
};

}  // namespace zk
