#pragma once
// What machining keeps while the program runs: whether the window shows the
// machining panel, the panel's offset number and electrolyte toggle (the
// other panel texts are working state in RegistryValues), the toolpath file
// the operations write to, and the program number chosen with it.

#include <map>
#include <string>
#include <vector>

#include "exchange/backplot.h"
#include "machining/toolpath_output.h"

namespace zk {

enum class Operation { None, Profile, Destruct, FourAxis };

struct MachiningWork {
  bool machiningMode = false;  // the tool panel shows in place of the drawing toggles
  bool functionBar = false;    // the bar of companion functions shows
  std::string toolNumber = "1";  // pnlToolNumber: the offset number
  bool electrolyte = true;       // chkCool down

  ToolpathTarget target;
  bool fileChosen = false;      // a toolpath file was chosen since start-up (or File New)
  bool fileReceived = false;    // ... and took an accepted toolpath: the captions say "Continue"
  double programNumber = 0;     // parameter 1 of the next operation
  bool firstOperation = true;   // ContinueQuestion is read and the run counters reset once
  int continueQuestion = 0;     // ToolPathWire/ContinueQuestion
  Operation active = Operation::None;
  // The moves of the last accepted run, drawn over the drawing until the
  // next drawing is started.
  std::vector<BackplotMove> shownPath;
  // Operations the arrange tool left unticked, by toolpath file: the backplot
  // replays them without drawing them.
  std::map<std::string, std::vector<int>> hiddenOperations;
  // The wire setup's material was chosen since it opened: its OK brings the
  // material's pass preset into the profile's pass table.
  bool materialChosen = false;
  int passPresets = 0;  // counts the presets stored, so open dialogs take the newest
};

}  // namespace zk
