// Modify/Arrange Toolpath, from the function bar: a toolpath file split into
// its operations, which the user reorders, deletes and edits, and writes back
// on OK.

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "base/companions.h"
#include "base/ini_text.h"
#include "base/message_table.h"
#include "base/msg_ids.h"
#include "base/paths.h"
#include "commands/command_list.h"
#include "commands/controller.h"
#include "commands/dlg_fields.h"
#include "commands/machining/function_bar.h"
#include "commands/machining/dlg_arrange.h"
#include "files/file_system.h"
#include "workspace/workspace.h"

namespace zk {

namespace {

constexpr int kArrangeButton = 3;

// The toolpath folder's files ending in ".pst" (any case), sorted by name.
std::vector<std::string> ToolpathFiles(const std::string& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() > 4 && ini::EqualNoCase(name.substr(name.size() - 4), ".pst") && it->is_regular_file(ec))
      out.push_back(it->path().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

class Arrange final : public Command {
 public:
  Arrange() : Command(FunctionButtonInfo(kArrangeButton)) {}
  // Opened by another command on `path`: that command keeps running and
  // hands this one its dialog's events.
  explicit Arrange(std::string path) : Command(FunctionButtonInfo(kArrangeButton)), on_(std::move(path)) {}

  bool run(Controller& c) override {
    Workspace& app = c.workspace();
    if (on_.empty()) {
      LeaveFunctionBar(app);
      c.escape();
    }
    dialog_ = ArrangeDialog{};
    dialog_.files = ToolpathFiles(app.folders.toolpath);
    std::string first = on_.empty() ? app.machining.target.path : on_;
    if (first.empty() || !FileExists(first)) first = dialog_.files.empty() ? std::string() : dialog_.files.front();
    DialogModel m = dialog_.model(app.texts);
    if (!first.empty() && load(c, m, first, false) == Loaded::ToGridEditor) return true;
    c.openDialog(m);
    return true;
  }

  void onDialogChoice(Controller& c, DialogModel& m, const std::string& name) override {
    Workspace& app = c.workspace();
    if (name == arrangedlg::kOperations) {
      if (!dialog_.readPanel(m, errors(c))) return c.reshowDialog();
      if (const DialogChoice* list = m.choice(name)) dialog_.selected = list->selected;
    } else if (name == arrangedlg::kFile) {
      const DialogChoice* files = m.choice(name);
      if (files && files->selected >= 0 && files->selected < static_cast<int>(dialog_.files.size()))
        load(c, m, dialog_.files[static_cast<size_t>(files->selected)], false);
    }
    dialog_.refresh(m, app.texts);
    c.reshowDialog();
  }

  // A shown box only sets its operation's flag.
  void onDialogOption(Controller& c, DialogModel& m, const std::string& name) override {
    const int row = IndexOfName(name, arrangedlg::kShown);
    if (row < 0 || row >= static_cast<int>(dialog_.toolpath.operations.size())) return;
    const DialogOption* o = m.option(name);
    dialog_.toolpath.operations[static_cast<size_t>(row)].shown = o && o->checked;
    c.reshowDialog();
  }

  void onDialogButton(Controller& c, DialogModel& m, const std::string& name) override {
    using namespace arrangedlg;
    Workspace& app = c.workspace();
    if (const int row = IndexOfName(name, kPicture); row >= 0) {
      // A picture selects its operation, as the list does.
      if (!dialog_.readPanel(m, errors(c))) return c.reshowDialog();
      if (row < static_cast<int>(dialog_.toolpath.operations.size())) dialog_.selected = row;
      dialog_.refresh(m, app.texts);
      c.reshowDialog();
      return;
    }
    if (name == kGrid) {
      // The grid editor takes the file as it stands; the list is left unwritten.
      const std::string path = dialog_.path;
      c.hideDialog();
      startGridEditor(c, path);
      return;
    }
    if (!dialog_.readPanel(m, errors(c))) return c.reshowDialog();
    if (name == kUp || name == kDown) {
      dialog_.move(name == kUp);
    } else if (name == kDelete) {
      dialog_.removeSelected();
    } else if (name == kRefresh) {
      dialog_.files = ToolpathFiles(app.folders.toolpath);
      if (DialogChoice* f = m.choice(kFile)) {
        f->items.clear();
        for (const std::string& p : dialog_.files) f->items.push_back(FileNameOf(p));
      }
    } else if (name == kAdd) {
      FileRequest req;
      req.title = app.texts(msg::AddToolpath);
      req.filter = "Toolpath Files *.pst|*.pst";
      req.initialDir = app.folders.toolpath;
      const FileAnswer a = app.host.chooseFile(req);
      if (a.accepted) load(c, m, a.path, true);
    }
    dialog_.refresh(m, app.texts);
    c.reshowDialog();
  }

  // OK: the operations written back in their order; with none left the
  // file goes.
  void onDialog(Controller& c, const std::vector<double>&) override {
    Workspace& app = c.workspace();
    DialogModel& m = c.dialog();
    if (dialog_.path.empty()) return;
    if (!dialog_.readPanel(m, errors(c))) return c.openDialog(m);
    // The backplot leaves the unticked operations undrawn.
    if (std::vector<int> hidden = dialog_.hiddenOperations(); hidden.empty())
      app.machining.hiddenOperations.erase(dialog_.path);
    else
      app.machining.hiddenOperations[dialog_.path] = std::move(hidden);
    const std::string text = WriteArrangedToolpath(dialog_.toolpath);
    if (text.empty()) {
      RemoveFile(dialog_.path);
      // The next accepted run creates the file afresh.
      if (app.machining.target.path == dialog_.path) app.machining.fileReceived = false;
      return;
    }
    if (const FsError e = WriteFileAtomically(dialog_.path, text)) {
      app.host.messageBox(e.description + " [" + dialog_.path + "]", app.texts(msg::FileOpenBracket) + dialog_.path + "]",
                          mb::Ok + mb::Critical);
      c.openDialog(m);
    }
  }

 private:
  static void startGridEditor(Controller& c, const std::string& path) {
    Workspace& app = c.workspace();
    StartCompanion(app, CompanionLaunchFor(Companion::GridTool, app.folders.program, {}, path));
  }

  static std::function<void(int)> errors(Controller& c) {
    return [&c](int code) { c.showGeometryError(code); };
  }

  // The file split into operations (added after the present ones with
  // `append`); one that cannot be split is said and leaves the list as it is.
  enum class Loaded { Listed, Refused, ToGridEditor };
  Loaded load(Controller& c, DialogModel& m, const std::string& path, bool append) {
    Workspace& app = c.workspace();
    std::string bytes;
    SplitResult split;
    if (!ReadWholeFile(path, bytes)) split = SplitToolpath(bytes);
    if (!split.toolpath) {
      app.host.messageBox(app.texts(msg::InvalidToolpathFile), app.texts(msg::FileOpenBracket) + path + "]",
                          mb::Ok + mb::Exclamation);
      return Loaded::Refused;
    }
    // Too many to list: the grid editor is made for such files.
    if (!append && split.toolpath->operations.size() > kMostArrangedOperations) {
      startGridEditor(c, path);
      return Loaded::ToGridEditor;
    }
    std::vector<DialogImage> pictures = Pictures(app, split.toolpath->operations);
    if (append && !dialog_.path.empty()) {
      const int first = static_cast<int>(dialog_.toolpath.operations.size());
      for (ToolpathOperation& op : split.toolpath->operations) dialog_.toolpath.operations.push_back(std::move(op));
      for (DialogImage& p : pictures) dialog_.pictures.push_back(std::move(p));
      if (dialog_.selected < 0 && first < static_cast<int>(dialog_.toolpath.operations.size())) dialog_.selected = first;
    } else {
      dialog_.path = path;
      dialog_.toolpath = std::move(*split.toolpath);
      dialog_.pictures = std::move(pictures);
      // The flags left by the last OK on this file.
      if (auto h = app.machining.hiddenOperations.find(path); h != app.machining.hiddenOperations.end())
        for (int n : h->second)
          if (n >= 1 && n <= static_cast<int>(dialog_.toolpath.operations.size()))
            dialog_.toolpath.operations[static_cast<size_t>(n - 1)].shown = false;
      dialog_.selected = dialog_.toolpath.operations.empty() ? -1 : 0;
      if (DialogChoice* f = m.choice(arrangedlg::kFile)) f->text = FileNameOf(path);
    }
    dialog_.refresh(m, app.texts);
    return Loaded::Listed;
  }

  // Each operation drawn small, the progress bar following.
  static std::vector<DialogImage> Pictures(Workspace& app, const std::vector<ToolpathOperation>& ops) {
    std::vector<DialogImage> out;
    app.host.progressShow(static_cast<int>(ops.size()));
    for (const ToolpathOperation& op : ops) {
      out.push_back(ArrangeDialog::Picture(op, app.texts));
      app.host.progressValue(static_cast<int>(out.size()));
    }
    app.host.progressHide();
    return out;
  }

  std::string on_;
  ArrangeDialog dialog_;
};

}  // namespace

std::unique_ptr<Command> ArrangeCommand() { return std::make_unique<Arrange>(); }
std::unique_ptr<Command> ArrangeCommandOn(const std::string& path) { return std::make_unique<Arrange>(path); }

}  // namespace zk
