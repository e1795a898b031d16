#pragma once
// Choosing the toolpath file the operations write to: the save dialog
// "Save job", the "Destroy existing File" question for an existing file, the
// drawing saved beside a new file, and the program number from ProgNo or
// from the user.

#include <functional>

#include "base/dialog_model.h"

namespace zk {

class Workspace;

enum class ToolpathChoice {
  Cancelled,             // nothing chosen; the previous choice stays
  Chosen,                // the file and the program number are set
  NeedsProgramNumber,    // the file is set; ask with ProgramNumberModel
};
ToolpathChoice ChooseToolpathFileFor(Workspace& app);

// The single-value dialog " Program Number" with its "Number " box.
DialogModel ProgramNumberModel(const Workspace& app);
// Its OK: false (the error reported) when the box is no number.
bool AcceptProgramNumber(Workspace& app, DialogModel& m, const std::function<void(int)>& onError);

}  // namespace zk
