/*
 * Runs the toolpath-file choice for the machining state. ChooseToolpathFileFor checks that the
 * drawing holds elements and asks the host for a save path. ChooseToolpathFile then settles the
 * target on a copy, and only after that is the copy written into app.machining. A non-empty ProgNo
 * in the ini file supplies the program number. Otherwise the caller shows ProgramNumberModel and
 * finishes with AcceptProgramNumber; both use the shared kProgramBox field.
 */
#include "commands/machining/toolpath_choice.h"

#include <cmath>
#include <vector>

#include "base/ini_file.h"
#include "base/msg_ids.h"
#include "base/number_text.h"
#include "base/paths.h"
#include "commands/dlg_fields.h"
#include "machining/toolpath_output.h"
#include "workspace/workspace.h"

namespace zk {

namespace {
constexpr const char* kProgramBox = "txtSingle";
constexpr const char* kGeometryExtension = ".Geo";
}  // namespace

ToolpathChoice ChooseToolpathFileFor(Workspace& app) {
  MachiningWork& m = app.machining;
  // A store at or below its empty count holds no geometry, so the user is warned and the previous
  // choice stays untouched.
  if (app.store.count <= ElementStore::kEmptyCount) {
    app.host.messageBox(app.texts(msg::NeedGeometry), app.texts(msg::GeometrySaveError), mb::Ok + mb::Exclamation);
    return ToolpathChoice::Cancelled;
  }
  FileRequest req;
  req.save = true;
  req.title = app.texts(msg::SaveJob);
  req.filter = app.texts(msg::ToolpathSaveFilter);
  // Opens in the current target's folder, or in the toolpath folder when no target has been chosen
  // yet.
  req.initialDir = m.target.path.empty() ? app.folders.toolpath : FolderOf(m.target.path);
  req.defaultExt = "pst";
  const FileAnswer answer = app.host.chooseFile(req);
  if (!answer.accepted || answer.path.empty()) return ToolpathChoice::Cancelled;
  // Works on a copy, so a refusal in ChooseToolpathFile leaves m.target exactly as it was.
  ToolpathTarget chosen = m.target;
  if (!ChooseToolpathFile(answer.path, chosen, app.host, app.texts)) return ToolpathChoice::Cancelled;
  m.target = chosen;
  m.fileChosen = true;
  m.fileReceived = chosen.appending;
  if (!chosen.appending) {
    // The drawing the toolpath comes from goes with it.
    const std::string beside = FolderOf(chosen.path) + FileTitleOf(chosen.path) + kGeometryExtension;
    app.saveDrawingCopy(beside);
  }
  if (app.ini) {
    // Only a non-empty ProgNo under ToolPathWire counts; a missing ini, key or value leaves the
    // number to the user.
    if (std::optional<std::string> prog = app.ini->find("ToolPathWire", "ProgNo"); prog && !prog->empty()) {
      m.programNumber = Val(*prog);
      return ToolpathChoice::Chosen;
    }
  }
  return ToolpathChoice::NeedsProgramNumber;
}

DialogModel ProgramNumberModel(const Workspace& app) {
  DialogModel d;
  d.form = "frmProgramNumber";
  d.caption = app.texts(msg::ProgramNumberCaption);
  d.fields.push_back({kProgramBox, app.texts(msg::NumberLabel2), DialogNumber(app.machining.programNumber), true});
  d.focus = kProgramBox;
  return d;
}

bool AcceptProgramNumber(Workspace& app, DialogModel& m, const std::function<void(int)>& onError) {
  std::vector<double> v;
  if (!ReadDialogNumbers(m, {kProgramBox}, v, onError)) return false;
  // Rounded to the nearest whole number and made non-negative: 12.6 gives 13, and -4.2 gives 4.
  app.machining.programNumber = std::fabs(std::round(v[0]));
  return true;
}

}  // namespace zk
