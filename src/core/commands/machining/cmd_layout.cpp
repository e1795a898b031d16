// Auto Layout, from the function bar: the dialog's file and grid, the layout
// run, the acceptance and the write into the receiving file.

#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "base/app_name.h"
#include "base/message_table.h"
#include "base/msg_ids.h"
#include "base/paths.h"
#include "commands/dlg_fields.h"
#include "commands/command_list.h"
#include "commands/controller.h"
#include "commands/machining/function_bar.h"
#include "commands/machining/dlg_layout.h"
#include "exchange/backplot_picture.h"
#include "files/file_system.h"
#include "toolpath/auto_layout.h"
#include "view/image_writers.h"
#include "workspace/workspace.h"

namespace zk {

namespace {

constexpr int kLayoutButton = 4;
// The input may be any of the three toolpath kinds; the output choice at the button is offered
// ".pst" only.
constexpr const char* kLayoutFilter =
    "Toolpath Files *.pst|*.pst|V3 Toolpath Files *.cnk|*.cnk|DOS Toolpath Files *.lnk|*.lnk";

// The command stays with its dialog: each OK runs a layout, offers it and reopens the dialog,
// while input_ and output_ carry the two paths from one opening to the next.
class AutoLayout final : public Command {
 public:
  AutoLayout() : Command(FunctionButtonInfo(kLayoutButton)) {}

  bool run(Controller& c) override {
    Workspace& app = c.workspace();
    LeaveFunctionBar(app);
    c.escape();
    // A first opening takes the machining target's file, and later ones keep the paths that keep()
    // stored; an empty target leaves the input empty to be tried again next time.
    if (input_.empty()) input_ = app.machining.target.path;
    if (output_.empty()) output_ = JoinPath(app.folders.toolpath, "Layout.pst");
    DialogModel m = dialog_.model(app.texts, app.registry.get(), input_, output_);
    // The preview is filled before the dialog first shows, so an unreadable input opens with an
    // empty picture.
    preview(app, m, input_);
    c.openDialog(m);
    return true;
  }

  void onDialogButton(Controller& c, DialogModel& m, const std::string& name) override {
    Workspace& app = c.workspace();
    // Any button but the input's is taken as the output's: a save request, ".pst" only.
    const bool input = name == layoutdlg::kChangeInput;
    FileRequest req;
    req.save = !input;
    req.title = app.texts(input ? msg::ToolpathToLayout : msg::ToolpathToReceiveLayout);
    req.filter = input ? kLayoutFilter : "Toolpath Files *.pst|*.pst";
    req.initialDir = app.folders.toolpath;
    req.defaultExt = "pst";
    const FileAnswer a = app.host.chooseFile(req);
    if (a.accepted) {
      // Only the input must exist; the output may be new, since the write creates it.
      if (input && !FileExists(a.path)) {
        app.host.messageBox(app.texts(msg::FileOpenBracket) + a.path + app.texts(msg::NotFound),
                            app.texts(msg::SystemError), mb::Ok + mb::Exclamation);
      } else if (DialogField* f = m.field(input ? layoutdlg::kInput : layoutdlg::kOutput)) {
        f->text = a.path;
        // Only a new input changes the preview; a new output leaves it alone.
        if (input) preview(app, m, a.path);
      }
    }
    // Reshown whatever the answer, a cancelled choice included.
    c.reshowDialog();
  }

  void onDialogFieldLeft(Controller& c, DialogModel& m, const std::string& name) override {
    if (name == layoutdlg::kInput) {
      preview(c.workspace(), m, FieldText(m, layoutdlg::kInput));
      return c.reshowDialog();
    }
    if (name != layoutdlg::kAngle) return;
    LayoutDialog::AngleLeft(m, c.workspace().texts);
    c.reshowDialog();
  }

  // Cancel keeps the typed paths as OK does, so the next run() opens with them.
  bool onDialogCancel(Controller& c) override {
    keep(c, c.dialog());
    return false;
  }

  // OK: the layout is run and offered; the dialog stays for another.
  void onDialog(Controller& c, const std::vector<double>&) override {
    Workspace& app = c.workspace();
    DialogModel& m = c.dialog();
    // Kept first, so a run refused below still remembers what was typed.
    keep(c, m);
    const auto again = [&] { c.openDialog(m); };
    // A title of 0 means the application's name.
    const auto say = [&](const std::string& text, int title, int style) {
      app.host.messageBox(text, title ? app.texts(title) : std::string(kAppName), mb::Ok + style);
    };
    LayoutRequest r;
    if (!dialog_.accept(m, r, [&c](int code) { c.showGeometryError(code); })) {
      if (dialog_.repeatsRefused) say(app.texts(msg::LayoutRepeatsWhole), msg::OperationError, mb::Exclamation);
      return again();
    }
    if (r.input.empty() || r.output.empty()) {
      say(app.texts(msg::SelectToolpathFiles), msg::OperationError, mb::Exclamation);
      return again();
    }
    // The same file under two spellings would be read and overwritten in one run.
    if (SameFile(r.input, r.output)) {
      say(app.texts(msg::FilenamesMustDiffer), msg::OperationError, mb::Critical);
      return again();
    }
    std::string bytes;
    // ReadWholeFile answers true on failure, as at every call here.
    if (ReadWholeFile(r.input, bytes)) {
      say(app.texts(msg::FileOpenBracket) + r.input + app.texts(msg::NotFound), msg::SystemError, mb::Exclamation);
      return again();
    }
    // The flag is cleared before each run; the callback pumps the window's events and tells the
    // layout to stop once they set it.
    app.store.abort = false;
    app.host.setWaitCursor(true);
    const LayoutResult res = LayOutToolpath(bytes, r.grid, [&app] {
      if (app.host.pumpEvents()) app.store.abort = true;
      return !app.store.abort;
    });
    app.host.setWaitCursor(false);
    if (res.problem == LayoutProblem::TooLong) say(app.texts(msg::MaxElementsExceeded), 0, mb::Exclamation);
    if (res.problem == LayoutProblem::Empty || res.problem == LayoutProblem::Damaged)
      say(app.texts(msg::LayoutNothing) + r.input + "]", msg::OperationError, mb::Exclamation);
    // Every problem, an over-long result included, reopens the dialog with nothing written.
    if (res.problem) return again();
    if (DialogField* f = m.field(layoutdlg::kInputCount)) f->text = std::to_string(res.passes);
    if (DialogField* f = m.field(layoutdlg::kOutputCount)) f->text = std::to_string(res.copies);
    // Decided before the question, whose caption says whether machining starts or continues.
    const bool append = FileExists(r.output);
    const int answer = app.host.messageBox(app.texts(msg::AcceptToolpath),
                                           app.texts(append ? msg::MachiningContinued : msg::MachiningStart),
                                           mb::YesNo + mb::Question);
    if (answer == mb::AnsYes) {
      std::string text;
      // The new layout goes after what the file holds: a file holding A, with B laid out, becomes
      // A then B; a new file gets B alone.
      if (append && ReadWholeFile(r.output, text)) {
        say(app.texts(msg::FileOpenBracket) + r.output + app.texts(msg::NotFound), msg::SystemError, mb::Exclamation);
        return again();
      }
      text += res.text;
      if (const FsError e = WriteFileAtomically(r.output, text)) {
        say(e.description + " [" + r.output + "]", msg::OperationError, mb::Critical);
        return again();
      }
      // The preview now shows the whole file, earlier content included, and that picture is what
      // keepPicture saves.
      preview(app, m, r.output);  // what the file holds now
      keepPicture(app, m, r.output);
    } else {
      // "No" writes nothing and returns the preview to the input.
      preview(app, m, r.input);
    }
    again();
  }

 private:
  static bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    // The error code keeps a missing file from throwing; such a pair counts as different unless
    // the strings match.
    return a == b || std::filesystem::equivalent(a, b, ec);
  }

  // The file's moves in the preview; a file that is no toolpath (a desktop
  // link saved under the name, say) leaves it empty and is said.
  static void preview(Workspace& app, DialogModel& m, const std::string& path) {
    std::string bytes;
    // An empty path or an unreadable file clears the preview.
    if (path.empty() || ReadWholeFile(path, bytes)) return LayoutDialog::ShowPreview(m, {});
    // Any file whose first byte is 'L' or 'l' is refused as a shortcut.
    if (!bytes.empty() && (bytes[0] == 'L' || bytes[0] == 'l')) {
      app.host.messageBox(app.texts(msg::WindowsShortcut), app.texts(msg::FileOpenBracket) + FileNameOf(path) + "]",
                          mb::Ok + mb::Exclamation);
      return LayoutDialog::ShowPreview(m, {});
    }
    LayoutDialog::ShowPreview(m, ReplayMoves(bytes, BackplotOptionsFromSettings(app.settings), app.texts));
  }

  // The preview as the layout's picture, for the browsers of toolpath files:
  // "tmb" beside the toolpath folder's files, the name in capitals. A
  // picture that cannot be written costs nothing but the picture.
  static void keepPicture(Workspace& app, const DialogModel& m, const std::string& output) {
    for (const DialogPicture& p : m.pictures) {
      // Only the preview picture, and only when it has pixels; an output titled "Layout" gives
      // tmb/LAYOUT.TMB.
      if (p.name != layoutdlg::kPreview || p.pixels.empty()) continue;
      const std::string folder = JoinPath(app.folders.toolpath, "tmb");
      std::string name = FileTitleOf(output);
      for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      // Neither the folder's creation nor the bitmap's write is checked.
      MakeFolder(folder);
      WriteBmp({p.pixels.width, p.pixels.height, p.pixels.pixels.data()}, JoinPath(folder, name + ".TMB"));
    }
  }

  // What the user typed and chose stays for the next opening.
  void keep(Controller& c, const DialogModel& m) {
    input_ = FieldText(m, layoutdlg::kInput);
    output_ = FieldText(m, layoutdlg::kOutput);
    // Without a registry the paths stay only in this command object.
    if (c.workspace().registry) LayoutDialog::Store(*c.workspace().registry, m);
  }

  LayoutDialog dialog_;
  std::string input_, output_;
};

}  // namespace

// Each call makes a new command, so the kept paths last only as long as the object the caller
// holds.
std::unique_ptr<Command> AutoLayoutCommand() { return std::make_unique<AutoLayout>(); }

}  // namespace zk
