// Machining mode: the panel's buttons, the wire setup, and the operation
// buttons Profile, Destruct and 4 Axis with their dialogs: the toolpath file
// chosen first, the dialog shown with its file's name, and on OK the
// generator run over the waiting chains, the toolpath accepted and drawn.

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

#include "base/companion_channel.h"
#include "base/companions.h"
#include "base/ini_file.h"
#include "base/ini_text.h"
#include "base/recording_host.h"
#include "base/msg_ids.h"
#include "base/number_text.h"
#include "base/registry_store.h"
#include "chains/groups.h"
#include "commands/command_list.h"
#include "commands/controller.h"
#include "commands/controller_impl.h"
#include "commands/machining/dlg_destruct.h"
#include "commands/dlg_fields.h"
#include "commands/machining/dlg_four_axis.h"
#include "commands/machining/dlg_operation.h"
#include "commands/machining/dlg_profile.h"
#include "commands/machining/dlg_wire_setup.h"
#include "commands/machining/function_bar.h"
#include "commands/machining/pass_table.h"
#include "commands/machining/toolpath_choice.h"
#include "exchange/backplot.h"
#include "exchange/backplot_picture.h"
#include "machining/chain_folder_profile.h"
#include "machining/destruct.h"
#include "machining/four_axis.h"
#include "machining/register_check.h"
#include "ops/transforms.h"
#include "toolpath/record_reader.h"
#include "workspace/workspace.h"

namespace zk {

namespace {

using P = PickKind;
constexpr const char* kToolbar = "tbButton";
constexpr int kMachiningModeButton = 10;
constexpr int kFunctionBarButton = 0;
constexpr int kProfileButton = 1;
constexpr int kDestructButton = 2;
constexpr int kFourAxisButton = 3;
constexpr const char* kTabs = "tabMach";
constexpr const char* kCoolant = "chkCoolant";

CommandInfo ControlInfo(const char* control, int index) {
  CommandInfo info = Command::Info(0, control, 0, P::None);
  info.controlIndex = index;
  return info;
}

std::function<void(int)> ErrorsTo(Controller& c) {
  return [&c](int code) { c.showGeometryError(code); };
}

// A box that is no number, named by its label: the reader has just given it
// the focus.
std::function<void(int)> BoxErrorsTo(Controller& c, const DialogModel& m) {
  return [&c, &m](int code) {
    const DialogField* box = m.field(m.focus);
    c.showBoxError(code, box ? std::string(ini::Trim(box->label)) : std::string());
  };
}

// The moves of accepted records, as the backplot reads them.
std::vector<BackplotMove> MovesOf(Workspace& app, const std::string& records) {
  return ReplayMoves(records, BackplotOptionsFromSettings(app.settings), app.texts);
}

// A run's path drawn while its acceptance question waits, as the writer
// draws each move it writes; withdrawn when the run is not accepted.
PathPreview PreviewIn(Workspace& app) {
  // The path an earlier accepted run left drawn comes back when this one is
  // not accepted.
  auto before = std::make_shared<std::vector<BackplotMove>>();
  PathPreview p;
  p.show = [&app, before](const std::string& records) {
    *before = app.machining.shownPath;
    app.showToolpath(MovesOf(app, records));
  };
  p.hide = [&app, before] {
    app.machining.shownPath = std::move(*before);
    app.view.toolpathDisplayed = !app.machining.shownPath.empty();
    app.redraw();
  };
  return p;
}

// After an accepted run: the file is the one to post, a running
// post-processor hears of it, and the path drawn for the question stays.
void AfterAcceptance(Workspace& app, const std::string& records) {
  MachiningWork& m = app.machining;
  m.fileReceived = true;
  if (app.ini) app.ini->write("PostProcessor", "ToolFileUsed", m.target.path);
  if (app.settings.updateToolpath) app.host.sendToCompanion(ChannelEnd::Post, PostNotifyText(m.target.path));
  // "Completed Output of [...]" stands on the status line from the write.
  if (m.shownPath.empty()) app.showToolpath(MovesOf(app, records));
}

// The chain number a chain file carries in its name ("00007.CW$").
int ChainNumberOfFile(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  int n = 0;
  for (char ch : name) {
    if (ch < '0' || ch > '9') break;
    n = n * 10 + (ch - '0');
    if (n > 1'000'000) return 0;
  }
  return n;
}

// "Undo Chain(s)": the run's chains are given up, their elements free again.
void UndoChainsOfRun(Workspace& app, const std::vector<std::string>& files) {
  ChainContext ctx = app.chains.context();
  for (const std::string& f : files)
    if (const int n = ChainNumberOfFile(f); n > 0) UnlinkChainOrGroup(ctx, n, UnlinkMode::Undo);
  app.refreshMenus();
  app.refreshChainMenus();
}

// --- the panel ---------------------------------------------------------------------

// A button of the panel that turns one of the machining state's switches.
class PanelToggle final : public Command {
 public:
  PanelToggle(const char* control, int index, bool MachiningWork::*flag)
      : Command(ControlInfo(control, index)), flag_(flag) {}
  bool run(Controller& c) override {
    MachiningWork& m = c.workspace().machining;
    m.*flag_ = !(m.*flag_);
    c.workspace().host.stateChanged();
    return true;
  }

 private:
  bool MachiningWork::*flag_;
};

// A function button: the bar hides and the companion starts or comes forward.
class CompanionButton final : public Command {
 public:
  explicit CompanionButton(Companion which) : Command(FunctionButtonInfo(static_cast<int>(which))), which_(which) {}
  bool run(Controller& c) override {
    Workspace& app = c.workspace();
    LeaveFunctionBar(app);
    std::string post;
    if (app.ini) post = app.ini->read("PostProcessor", "Program");
    StartCompanion(app, CompanionLaunchFor(which_, app.folders.program, post));
    app.host.stateChanged();
    return true;
  }

 private:
  Companion which_;
};

// The wire setup's hooks, shared by its own button and the operation
// dialogs' "Change Tool".
struct WireSetupFlow {
  static void Open(Controller& c) {
    Workspace& app = c.workspace();
    app.machining.materialChosen = false;
    c.openDialog(WireSetupDialog::Model(app.texts, app.machining, app.reg, app.ini.get()));
  }
  // OK: false when the dialog stays up for a correction.
  static bool Accept(Controller& c) {
    Workspace& app = c.workspace();
    DialogModel& m = c.dialog();
    if (!WireSetupDialog::Accept(m, app.machining, app.reg, app.ini.get(), ErrorsTo(c))) {
      c.openDialog(m);
      return false;
    }
    // A wire material chosen brings its passes: the profile's pass table
    // takes them. Only looking at the setup leaves the table alone.
    if (app.registry && app.machining.materialChosen)
      if (const auto passes = ParsePassList(WireSetupDialog::ChosenPasses(m, app.reg, app.ini.get()))) {
        StorePassPreset(*app.registry, *passes);
        ++app.machining.passPresets;
      }
    app.machining.materialChosen = false;
    app.host.stateChanged();
    return true;
  }
  static void Button(Controller& c, DialogModel& m, const std::string& name) {
    Workspace& app = c.workspace();
    WireSetupDialog::Button(m, name, app.ini.get(), app.reg, app.host, app.texts);
    c.reshowDialog();
  }
  static void Choice(Controller& c, DialogModel& m) {
    Workspace& app = c.workspace();
    WireSetupDialog::MaterialChosen(m, app.reg, app.ini.get());
    app.machining.materialChosen = true;
    c.reshowDialog();
  }
};

class WireSetup final : public Command {
 public:
  WireSetup() : Command(ControlInfo("imgTool", -1)) {}
  bool run(Controller& c) override {
    c.escape();
    WireSetupFlow::Open(c);
    return true;
  }
  void onDialog(Controller& c, const std::vector<double>&) override { WireSetupFlow::Accept(c); }
  void onDialogButton(Controller& c, DialogModel& m, const std::string& name) override {
    WireSetupFlow::Button(c, m, name);
  }
  void onDialogChoice(Controller& c, DialogModel& m, const std::string&) override { WireSetupFlow::Choice(c, m); }
};

// The tabbed toolpath dialog opens on the tab used last.
class ToolpathTabs final : public Command {
 public:
  ToolpathTabs() : Command(ControlInfo("btnToolPath", -1)) {}
  bool run(Controller& c) override {
    Workspace& app = c.workspace();
    int tab = 1;
    if (app.registry) tab = static_cast<int>(Val(app.registry->get("ToolPathWire", "LastTab", "1")));
    return c.activate(kToolbar, std::clamp(tab, 1, 3));
  }
};

// --- the operations ------------------------------------------------------------------

class OperationCommand : public Command {
 public:
  OperationCommand(int button, Operation kind) : Command(ControlInfo(kToolbar, button)), kind_(kind) {}

  bool run(Controller& c) override {
    c.escape();
    Workspace& app = c.workspace();
    MachiningWork& m = app.machining;
    m.active = kind_;
    activating_ = true;
    if (!m.fileChosen && !chooseFile(c)) return true;
    if (m.firstOperation) {
      m.firstOperation = false;
      if (app.ini) m.continueQuestion = static_cast<int>(Val(app.ini->read("ToolPathWire", "ContinueQuestion")));
    }
    if (stage_ != Stage::ProgramNumber) show(c);
    return true;
  }

  void onDialog(Controller& c, const std::vector<double>& values) override {
    Workspace& app = c.workspace();
    switch (stage_) {
      case Stage::Arrange:
        arrange_->onDialog(c, values);
        arrangeStep(c);
        return;
      case Stage::ProgramNumber:
        if (!AcceptProgramNumber(app, c.dialog(), ErrorsTo(c))) {
          c.openDialog(c.dialog());
          return;
        }
        show(c);
        return;
      case Stage::WireSetup:
        if (WireSetupFlow::Accept(c)) show(c);
        return;
      case Stage::Operation:
        model_ = c.dialog();
        if (!applyTabbedSetup(c, model_)) {
          c.openDialog(model_);
          return;
        }
        accepted(c);
        return;
      case Stage::PickHome:
      case Stage::PickThread:
      case Stage::PickTab:
        return;
    }
  }

  bool onDialogCancel(Controller& c) override {
    // The arranged file stays as it was; the operation goes on appending.
    if (stage_ == Stage::Arrange) {
      arrangeDone(c);
      return true;
    }
    // The wire setup called from the dialog returns to it.
    if (stage_ == Stage::WireSetup) {
      show(c);
      return true;
    }
    return false;
  }

  void onDialogOption(Controller& c, DialogModel& m, const std::string& name) override {
    if (stage_ == Stage::Arrange) {
      arrange_->onDialogOption(c, m, name);
      return arrangeStep(c);
    }
    if (name == kCoolant) {
      Workspace& app = c.workspace();
      const DialogOption* o = m.option(kCoolant);
      app.machining.electrolyte = o && o->checked;
      app.host.stateChanged();
      return;
    }
    toggled(m, name);
    c.reshowDialog();
  }

  // The tabbed dialog's setup boxes act as soon as they are left: the offset
  // number chooses the material entry, and every box goes to the panel and
  // the settings file. A box that holds no number yet is told at OK, not
  // while the user moves through the boxes.
  void onDialogFieldLeft(Controller& c, DialogModel& m, const std::string& name) override {
    if (stage_ != Stage::Operation || !m.field("Text1(0)") || !WireSetupDialog::IsSetupBox(name)) return;
    Workspace& app = c.workspace();
    const int entryBefore = app.reg.wireToolInUse;
    if (name == "Text1(0)") WireSetupDialog::EntryChosen(m, app.reg, app.ini.get());
    // Another entry chosen brings its passes, as choosing a material in the
    // wire setup does; going through the box without a change leaves the
    // table as the user left it.
    if (app.registry && app.reg.wireToolInUse != entryBefore)
      if (const auto passes = ParsePassList(WireSetupDialog::ChosenPasses(m, app.reg, app.ini.get()))) {
        StorePassPreset(*app.registry, *passes);
        ++app.machining.passPresets;
        takeStoredPasses(app, m);
      }
    // The window takes the boxes' new texts from the model as the focus
    // goes on; showing the dialog afresh would take the focus back.
    if (WireSetupDialog::Accept(m, app.machining, app.reg, app.ini.get(), [](int) {})) app.host.stateChanged();
  }

  void onDialogButton(Controller& c, DialogModel& m, const std::string& name) override {
    if (stage_ == Stage::Arrange) {
      arrange_->onDialogButton(c, m, name);
      return arrangeStep(c);
    }
    if (stage_ == Stage::WireSetup) {
      WireSetupFlow::Button(c, m, name);
      return;
    }
    model_ = m;
    Workspace& app = c.workspace();
    if (name == opdlg::kChangePath) {
      c.hideDialog();
      // A cancelled choice keeps the file chosen before; the arrange tool
      // or the program number may come first.
      if (chooseFile(c) || stage_ == Stage::Operation) show(c);
    } else if (name == opdlg::kChangeTool) {
      stage_ = Stage::WireSetup;
      WireSetupFlow::Open(c);
    } else if (name == opdlg::kSelect || name == kSelectThread || name == passdlg::kSelectTab) {
      c.hideDialog();
      stage_ = name == opdlg::kSelect ? Stage::PickHome : name == kSelectThread ? Stage::PickThread : Stage::PickTab;
      // The tab lies on the line nearest the point: it is taken where the
      // user clicks, not snapped to an end the two lines of a corner share.
      if (!c.borrowPick(*this, stage_ == Stage::PickTab ? "mnuPSketch" : "mnuPPolarPoint")) {
        c.beep();
        show(c);
        return;
      }
      c.showPrompt(app.texts(stage_ == Stage::PickHome    ? msg::PickPoint
                             : stage_ == Stage::PickThread ? msg::PickThreadPoint
                                                           : msg::PickTabPoint));
    }
  }

  void onDialogChoice(Controller& c, DialogModel& m, const std::string& name) override {
    if (stage_ == Stage::Arrange) {
      arrange_->onDialogChoice(c, m, name);
      return arrangeStep(c);
    }
    if (stage_ == Stage::WireSetup) {
      WireSetupFlow::Choice(c, m);
      return;
    }
    if (name != kTabs) return;
    model_ = m;
    Workspace& app = c.workspace();
    if (!applyTabbedSetup(c, model_)) {
      model_.tab = static_cast<int>(kind_) - static_cast<int>(Operation::Profile);
      c.openDialog(model_);
      return;
    }
    const int tab = std::clamp(m.tab, 0, 2) + 1;
    if (app.registry) app.registry->set("ToolPathWire", "LastTab", std::to_string(tab));
    if (tab == static_cast<int>(kind_)) return;
    c.hideDialog();
    c.activate(kToolbar, tab);
  }

  void onBorrowedPick(Controller& c, const CommandPick& pick) override {
    const char* xBox = stage_ == Stage::PickHome ? opdlg::kHomeX : stage_ == Stage::PickTab ? passdlg::kTabX : kThreadX;
    const char* yBox = stage_ == Stage::PickHome ? opdlg::kHomeY : stage_ == Stage::PickTab ? passdlg::kTabY : kThreadY;
    if (DialogField* x = model_.field(xBox)) x->text = DialogNumber(pick.point.x);
    if (DialogField* y = model_.field(yBox)) y->text = DialogNumber(pick.point.y);
    c.escape();
    show(c);
  }

 protected:
  enum class Stage { Operation, ProgramNumber, WireSetup, PickHome, PickThread, PickTab, Arrange };

  virtual DialogModel buildModel(Controller& c, const std::string& caption, bool okEnabled) = 0;
  virtual void toggled(DialogModel& m, const std::string& name) = 0;
  virtual void accepted(Controller& c) = 0;

  // The operation dialog. On activation it is laid out afresh (entry
  // counts, the stored home point) and keeps what the user typed and chose
  // before while the program runs; returning from a pick or the wire setup
  // shows it as the user left it. The caption and OK follow the file and
  // the chains.
  void show(Controller& c) {
    Workspace& app = c.workspace();
    const std::string caption = OperationCaption(app.texts, app.machining.target.path, app.machining.fileReceived);
    const bool okEnabled = app.chains.anyChainFile();
    if (activating_ || model_.form.empty()) {
      DialogModel fresh = buildModel(c, caption, okEnabled);
      if (!model_.form.empty()) carryOver(fresh, model_);
      model_ = std::move(fresh);
      activating_ = false;
    } else {
      model_.caption = caption;
      model_.okEnabled = okEnabled;
    }
    // A material's passes chosen since the dialog last showed replace the
    // pass rows kept from then.
    if (passPresets_ != app.machining.passPresets) takeStoredPasses(app, model_);
    if (app.settings.zelkoraV5Style) AsTab(app, model_);
    stage_ = Stage::Operation;
    c.openDialog(model_);
  }

  // The pass table as a material's preset left it in the store.
  void takeStoredPasses(Workspace& app, DialogModel& m) {
    passPresets_ = app.machining.passPresets;
    DialogModel stored;
    AddPassTable(stored, app.texts, app.registry.get());
    for (const DialogField& f : stored.fields)
      if (DialogField* mine = m.field(f.name)) mine->text = f.text;
    for (const DialogOption& o : stored.options)
      if (DialogOption* mine = m.option(o.name)) mine->checked = o.checked;
  }

  // The tabbed way in: the three operations as tabs beside the wire setup's
  // boxes and a Coolant toggle; "Change Tool" is not needed there.
  void AsTab(Workspace& app, DialogModel& m) const {
    const MessageTable& t = app.texts;
    m.tabsName = kTabs;
    m.tabs = {t(msg::ProfileCaption), t(msg::DestructCaption), t(msg::FourAxesCaption)};
    m.tab = static_cast<int>(kind_) - static_cast<int>(Operation::Profile);
    if (DialogButton* b = m.button(opdlg::kChangeTool)) b->visible = false;
    if (!m.field("Text1(0)")) {
      const DialogModel setup = WireSetupDialog::Model(t, app.machining, app.reg, app.ini.get());
      for (const DialogField& f : setup.fields) m.fields.push_back(f);
      m.options.push_back({kCoolant, t(msg::CoolantCheck), app.machining.electrolyte, -1, true, true,
                           t(msg::ToolingDataFrame)});
    }
  }

  // The tabbed dialog's setup boxes go to the panel before anything runs.
  bool applyTabbedSetup(Controller& c, DialogModel& m) {
    if (!m.field("Text1(0)")) return true;
    Workspace& app = c.workspace();
    if (!WireSetupDialog::Accept(m, app.machining, app.reg, app.ini.get(), ErrorsTo(c))) return false;
    app.host.stateChanged();
    return true;
  }

  // What an operation's dialog takes afresh on every opening instead of
  // keeping it from the last showing.
  virtual bool takenAfreshOnOpening(const std::string&) const { return false; }

  // Typed boxes and chosen options of the last showing; the home point
  // comes from the store and shown values from the drawing.
  void carryOver(DialogModel& to, const DialogModel& from) const {
    for (DialogField& f : to.fields) {
      if (f.readOnly || f.name == opdlg::kHomeX || f.name == opdlg::kHomeY || takenAfreshOnOpening(f.name)) continue;
      if (const DialogField* old = from.field(f.name)) {
        f.text = old->text;
        f.enabled = old->enabled;
      }
    }
    for (DialogOption& o : to.options)
      if (const DialogOption* old = from.option(o.name); old && o.enabled && !takenAfreshOnOpening(o.name)) {
        o.checked = old->checked;
        o.enabled = old->enabled;
      }
  }

  // True when the file is chosen and the operation dialog may show; false
  // when nothing was chosen, or the arrange tool or the program number
  // dialog comes first (they show the operation dialog when they are done).
  bool chooseFile(Controller& c) {
    Workspace& app = c.workspace();
    const ToolpathChoice choice = ChooseToolpathFileFor(app);
    if (choice == ToolpathChoice::Cancelled) return false;
    needsProgramNumber_ = choice == ToolpathChoice::NeedsProgramNumber;
    // "No" to "Destroy existing File": the user sees and may rearrange what
    // is in the file before more is appended to it.
    if (app.machining.target.appending) {
      stage_ = Stage::Arrange;
      arrange_ = ArrangeCommandOn(app.machining.target.path);
      arrange_->run(c);
      if (c.dialog().open) return false;
      finishArrange(c);
    }
    return fileReady(c);
  }

  // The program number dialog when the settings hold no number; true when
  // the operation dialog may show.
  bool fileReady(Controller& c) {
    if (!needsProgramNumber_) return true;
    needsProgramNumber_ = false;
    stage_ = Stage::ProgramNumber;
    c.openDialog(ProgramNumberModel(c.workspace()));
    return false;
  }

  // After an event forwarded to the arrange tool: its dialog closed means
  // it is done (written, or handed to the grid editor).
  void arrangeStep(Controller& c) {
    if (!c.dialog().open) arrangeDone(c);
  }
  void arrangeDone(Controller& c) {
    finishArrange(c);
    if (fileReady(c)) show(c);
  }
  // The arranged file decides the next header: its last offset number, or
  // a fresh file when every operation was deleted.
  void finishArrange(Controller& c) {
    MachiningWork& m = c.workspace().machining;
    arrange_.reset();
    RefreshAppendTarget(m.target);
    m.fileReceived = m.target.appending;
    stage_ = Stage::Operation;
  }

  // What the dialog shows cannot be run (`why` says so, a message id): it
  // stays up for a correction. False when there is nothing to refuse.
  bool refused(Controller& c, int why) { return why != 0 && refused(c, c.workspace().texts(why)); }
  bool refused(Controller& c, const std::string& why) {
    if (why.empty()) return false;
    Workspace& app = c.workspace();
    app.host.messageBox(why, app.texts(msg::MachiningError), mb::Ok + mb::Exclamation);
    c.openDialog(model_);
    return true;
  }

  // Wire diameters of 0 or below cut nothing a machine can run.
  bool wireUsable(Controller& c) {
    Workspace& app = c.workspace();
    if (Val(app.reg.diameter) > 0) return true;
    app.host.messageBox(app.texts(msg::WireDiameterNotPositive), app.texts(msg::MachiningError),
                        mb::Ok + mb::Exclamation);
    c.openDialog(model_);
    return false;
  }

  // "Repeat with a new Edge Allowance" after a run that left one, else
  // "Undo Chain(s)".
  void followUp(Controller& c, const OperationParams& p, const std::vector<std::string>& files) {
    Workspace& app = c.workspace();
    const std::string caption = app.texts(msg::Machining);
    if (p.edgeAllowance != 0 && CompensationOn(p)) {
      if (app.host.messageBox(app.texts(msg::RepeatNewEdgeAllowance), caption, mb::YesNo + mb::Question) ==
          mb::AnsYes) {
        show(c);
        return;
      }
    } else if (app.host.messageBox(app.texts(msg::UndoChains), caption, mb::YesNo + mb::Question) == mb::AnsYes) {
      UndoChainsOfRun(app, files);
    }
    c.endCommand();
  }

  // The waiting chains as the generator takes them; stopped (and said why)
  // when a chain file cannot be read or Escape was pressed.
  static ChainFolderLoad LoadChains(Workspace& app, const ChainLoadOptions& options) {
    app.chains.endChainInProgress();
    return LoadChainFolder(app.chains.files, app.host, app.texts, app.chains.settings.tempDirectory, options);
  }

  Operation kind_;
  Stage stage_ = Stage::Operation;
  DialogModel model_;
  bool activating_ = true;
  int passPresets_ = 0;  // the material pass presets this dialog has taken
  // The arrange tool opened on the file appended to, and whether the
  // program number is still to be asked once it is done.
  std::unique_ptr<Command> arrange_;
  bool needsProgramNumber_ = false;
};

// Where the wire diameter plays no part, a 0 in the panel stops nothing:
// an uncompensated profile, a four-axis cut the control offsets (or one
// not offset at all). Destruct spaces its passes by the wire.
bool UsesWireDiameter(const ProfileBoxes& b) { return b.compensation != kCompensationOff; }
bool UsesWireDiameter(const DestructSetup&) { return true; }
bool UsesWireDiameter(const FourAxisBoxes& b) {
  return b.params.compensation != kCompensationOff && (!b.byCnc || b.run.compMode == CompMode::Control);
}

// An operation with its dialog class: the option rules, the boxes read on
// OK and what follows an accepted run.
template <class Dialog>
class OperationWith : public OperationCommand {
 public:
  using OperationCommand::OperationCommand;

 protected:
  void toggled(DialogModel& m, const std::string& name) override { dialog_.toggled(m, name); }

  // False, with the dialog shown again, when a box is no number or the wire
  // cannot cut.
  template <class Boxes>
  bool read(Controller& c, Boxes& out) {
    Workspace& app = c.workspace();
    if (!dialog_.accept(model_, app.machining, app.reg, out, BoxErrorsTo(c, model_))) {
      c.openDialog(model_);
      return false;
    }
    return !UsesWireDiameter(out) || wireUsable(c);
  }

  // An accepted run: the boxes kept, the path shown, the follow-up question.
  void finish(Controller& c, const std::string& records, const OperationParams& p,
              const std::vector<std::string>& files) {
    Workspace& app = c.workspace();
    if (app.registry) Dialog::Store(*app.registry, model_);
    // The index record is in the file now: a repeat or the next run would
    // index the machine a second time.
    if (DialogOption* index = model_.option(opdlg::kIndex); index && index->checked) {
      index->checked = false;
      CommonToggled(model_, opdlg::kIndex);
    }
    AfterAcceptance(app, records);
    followUp(c, p, files);
  }

  Dialog dialog_;
};

class ProfileOperation final : public OperationWith<ProfileDialog> {
 public:
  ProfileOperation() : OperationWith(kProfileButton, Operation::Profile) {}

 protected:
  DialogModel buildModel(Controller& c, const std::string& caption, bool okEnabled) override {
    Workspace& app = c.workspace();
    return dialog_.model(app.texts, app.registry.get(), caption, okEnabled);
  }
  void accepted(Controller& c) override {
    Workspace& app = c.workspace();
    ProfileBoxes boxes;
    if (!read(c, boxes)) return;
    if (boxes.offsetNumber == 0) {
      boxes.offsetNumber = 1;
      app.machining.toolNumber = "1";
      app.host.stateChanged();
    }
    const ProfileSetup setup = ProfileParameters(boxes);
    if (setup.needsEntryExit) {
      app.host.messageBox(app.texts(msg::NeedEntryExit), app.texts(msg::MachiningError), mb::Ok + mb::Exclamation);
      c.openDialog(model_);
      return;
    }
    // Two passes the control offsets cannot share a register with two
    // values; nor can a pass and an operation already in the file.
    const MachiningWork& work = app.machining;
    if (const std::optional<RegisterClash> clash =
            RunRegisterClash(ProfileRegisterUses(setup.params, setup.run.compMode, dialog_.passes), work.target.path,
                             work.target.appending)) {
      if (!dialog_.passes.empty()) model_.focus = PassOffsetNumberBoxOf(model_, dialog_.passDefaults, clash->offsetNumber);
      if (refused(c, RegisterClashText(app.texts, *clash))) return;
    }
    app.chains.endChainInProgress();
    ChainFolderProfileInput in;
    in.folder = app.chains.settings.tempDirectory;
    in.maximumElements = app.settings.maximumElements;
    in.profile.params = setup.params;
    in.profile.run = setup.run;
    in.profile.settings.stopBeforeMove = app.settings.stopBeforeMove;
    in.profile.settings.forceRapids = app.settings.forceRapids;
    in.profile.settings.chainingTolerance = app.chains.settings.chainingTolerance;
    in.profile.settings.start = dialog_.start;
    in.profile.settings.side = dialog_.side;
    in.profile.preview = PreviewIn(app);
    in.profile.passes = dialog_.passes;
    in.profile.tab = dialog_.tab;
    const std::set<int>& picked = app.chains.pickedStarts;
    in.startPicked = [&picked](const std::string& file) { return picked.count(ChainNumberOfFile(file)) > 0; };
    const ChainFolderProfileResult result =
        ProfileChainFolder(app.chains.files, in, app.machining.target, app.host, app.texts);
    if (result.run.outcome != RunOutcome::Accepted) {
      c.endCommand();
      return;
    }
    // A run of passes ends at the finish: there is no allowance left to repeat with.
    OperationParams done = setup.params;
    if (!dialog_.passes.empty()) done.edgeAllowance = 0;
    finish(c, result.run.records, done, result.loaded.files);
  }
};

class DestructOperation final : public OperationWith<DestructDialog> {
 public:
  DestructOperation() : OperationWith(kDestructButton, Operation::Destruct) {}

 protected:
  DialogModel buildModel(Controller& c, const std::string& caption, bool okEnabled) override {
    Workspace& app = c.workspace();
    return dialog_.model(app.texts, app.registry.get(), caption, okEnabled);
  }
  void accepted(Controller& c) override {
    Workspace& app = c.workspace();
    DestructSetup setup;
    if (!read(c, setup) || refused(c, DestructDialog::Refusal(setup))) return;
    const ChainFolderLoad loaded = LoadChains(app, DestructLoadOptions(app.settings.maximumElements));
    if (loaded.stopped) {
      c.endCommand();
      return;
    }
    DestructInput in;
    in.threadPoint = DestructPathStart(loaded.threadPoints);
    in.preview = PreviewIn(app);
    in.params = setup.params;
    in.run = setup.run;
    in.stepoverFraction = setup.run.stepoverFraction;
    in.pocketingAngle = setup.run.pocketingAngle;
    in.autoSelect = setup.autoSelect;
    in.cut = setup.climb ? CutDirection::Climb : CutDirection::Conventional;
    in.chainingTolerance = app.chains.settings.chainingTolerance;
    const DestructRunResult r = RunDestruct(loaded.chains, in, app.machining.target, app.host, app.texts);
    // Auto Select turned these chains for the cut: their files follow. A
    // chain file that starts at a thread point stays as chained: turned
    // whole, it would start at the contour and end at the thread point.
    ChainContext ctx = app.chains.context();
    for (size_t i = 0; i < r.reversed.size() && i < loaded.files.size(); ++i)
      if (r.reversed[i] && !loaded.threadPoints[i])
        ReverseChain(ctx, ChainNumberOfFile(loaded.files[i]), ChainReport::Quiet);
    if (r.outcome != RunOutcome::Accepted) {
      c.endCommand();
      return;
    }
    finish(c, r.records, setup.params, loaded.files);
  }
};

class FourAxisOperation final : public OperationWith<FourAxisDialog> {
 public:
  FourAxisOperation() : OperationWith(kFourAxisButton, Operation::FourAxis) {}

  // A level box left goes to the main window's box of the same name, the
  // chordal deviation to the settings; either way the chains are looked at
  // again, as the offset without "By CNC" or the XY level check may now
  // find something else.
  void onDialogFieldLeft(Controller& c, DialogModel& m, const std::string& name) override {
    OperationWith::onDialogFieldLeft(c, m, name);
    if (stage_ != Stage::Operation) return;
    const bool level = FourAxisDialog::IsLevelBox(name);
    if (!level && !FourAxisDialog::IsChordBox(name)) return;
    const std::optional<double> v = FourAxisDialog::BoxValue(m, name);
    if (!v) return;
    Workspace& app = c.workspace();
    if (level) {
      (FourAxisDialog::IsXYLevelBox(name) ? app.drawing.levelXY : app.drawing.levelUV) = DialogNumber(*v);
      app.host.stateChanged();
    } else {
      if (app.ini) app.ini->write("Options", "ChordalDeviation", DialogNumber(*v));
      app.settings.chordalDeviation = *v > 0 ? *v : kDefaultChordalDeviation;
    }
    dialog_.readOptions(m);
    const FourAxisAnalysis a = analyse(app);
    for (const FourAxisNotice& n : a.notices)
      if (!n.openingOnly) Tell(app, n);
    FourAxisDialog::ShowCounts(m, {a.xyEntries, a.uvEntries, a.syncEnabled});
  }

 protected:
  // On opening the two chains are looked at, with "By CNC" ticked as the
  // dialog opens: their entry counts, whether they can be synchronised, and
  // what stands in the way of a run.
  DialogModel buildModel(Controller& c, const std::string& caption, bool okEnabled) override {
    Workspace& app = c.workspace();
    dialog_.byCnc = dialog_.byCncOnOpening(app.registry.get());
    const FourAxisAnalysis a = analyse(app);
    for (const FourAxisNotice& n : a.notices) Tell(app, n);
    return dialog_.model(app.texts, app.registry.get(), app.reg, app.drawing, caption, okEnabled && a.okEnabled,
                         {a.xyEntries, a.uvEntries, a.syncEnabled}, app.settings.chordalDeviation);
  }

  bool takenAfreshOnOpening(const std::string& name) const override {
    return FourAxisDialog::TakenAfreshOnOpening(name);
  }

  static void Tell(Workspace& app, const FourAxisNotice& n) {
    app.host.messageBox(app.texts(n.text), n.title ? app.texts(n.title) : std::string(), mb::Ok + n.style);
  }

  FourAxisSetup setupOf(const Workspace& app) const {
    FourAxisSetup s;
    s.xyLevel = Val(app.drawing.levelXY);
    s.uvLevel = Val(app.drawing.levelUV);
    s.chordalDeviation = app.settings.chordalDeviation;
    s.byCnc = dialog_.byCnc;
    s.wireDiameter = Val(app.reg.diameter);
    s.compensation = dialog_.compensation;
    return s;
  }

  FourAxisAnalysis analyse(Workspace& app) {
    const ChainFolderLoad loaded = LoadChains(app, FourAxisLoadOptions(app.settings.maximumElements));
    chains_ = loaded.chains;
    files_ = loaded.files;
    return AnalyseFourAxis(chains_, setupOf(app));
  }
  void accepted(Controller& c) override {
    Workspace& app = c.workspace();
    FourAxisBoxes boxes;
    if (!read(c, boxes) || refused(c, FourAxisDialog::Refusal(boxes))) return;
    const ToolpathTarget& target = app.machining.target;
    if (const std::optional<RegisterClash> clash = RunRegisterClash(
            FourAxisRegisterUses(boxes.params.offsetNumber, boxes.params.wireDiameter, boxes.run.compMode),
            target.path, target.appending);
        clash && refused(c, RegisterClashText(app.texts, *clash)))
      return;
    app.drawing.levelXY = DialogNumber(boxes.levelXY);
    app.drawing.levelUV = DialogNumber(boxes.levelUV);
    FourAxisInput in;
    in.preview = PreviewIn(app);
    in.setup = setupOf(app);
    in.setup.chordalDeviation = boxes.chordalDeviation;
    in.settings.extraZ = app.reg.extraZ;
    in.settings.extraW = app.reg.extraW;
    in.settings.skipLine = app.settings.skipLine;
    in.settings.stopBeforeMove = app.settings.stopBeforeMove;
    in.synchronise = boxes.synchronise;
    in.uLimit = Val(app.reg.uAxis);
    in.vLimit = Val(app.reg.vAxis);
    in.homeX = boxes.params.homeX;
    in.homeY = boxes.params.homeY;
    in.threadX = boxes.threadX;
    in.threadY = boxes.threadY;
    in.comment = boxes.run.comment;
    in.offsetNumber = boxes.params.offsetNumber;
    in.generatorRegister = boxes.params.generatorRegister;
    in.wireText = app.reg.diameter.empty() ? "0" : app.reg.diameter;
    in.feedText = app.reg.feedrate.empty() ? "0" : app.reg.feedrate;
    in.electrolyteOn = app.machining.electrolyte;
    in.compMode = boxes.run.compMode;
    in.files = &app.chains.files;
    in.tempFolder = app.chains.settings.tempDirectory;
    analyse(app);
    const FourAxisRunResult r = RunFourAxis(chains_, in, app.machining.target, app.host, app.texts);
    // The run has said why the program cannot offset a chain; the dialog
    // stays for "By CNC" or another side.
    if (r.status == FourAxisStatus::OffsetFailed) {
      c.openDialog(model_);
      return;
    }
    if (r.outcome != RunOutcome::Accepted) {
      c.endCommand();
      return;
    }
    finish(c, r.records, boxes.params, files_);
  }

 private:
  std::vector<PathList> chains_;
  std::vector<std::string> files_;
};

}  // namespace

void MachiningControlState(const Workspace& app, const std::string& c, int index, ControlState& s) {
  const MachiningWork& m = app.machining;
  if (c == kToolbar) {
    if (index == kMachiningModeButton) {
      s.checked = m.machiningMode;
      s.caption = app.texts(m.machiningMode ? msg::GotoDrawingMode : msg::GotoMachiningMode);
    }
    if (index == kProfileButton || index == kDestructButton || index == kFourAxisButton) s.visible = m.machiningMode;
    if (index == kFunctionBarButton) s.checked = m.functionBar;
  }
  if (c == kFunctionBar) s.visible = m.functionBar;
  if (c == "chkCool") s.checked = m.electrolyte;
  if (c == "btnToolPath") s.visible = app.settings.zelkoraV5Style;
}

std::unique_ptr<Command> MachiningModeCommand() {
  return std::make_unique<PanelToggle>(kToolbar, kMachiningModeButton, &MachiningWork::machiningMode);
}
std::unique_ptr<Command> FunctionBarCommand() {
  return std::make_unique<PanelToggle>(kToolbar, kFunctionBarButton, &MachiningWork::functionBar);
}
std::unique_ptr<Command> ElectrolyteCommand() {
  return std::make_unique<PanelToggle>("chkCool", -1, &MachiningWork::electrolyte);
}
std::unique_ptr<Command> WireSetupCommand() { return std::make_unique<WireSetup>(); }
std::unique_ptr<Command> ToolpathTabsCommand() { return std::make_unique<ToolpathTabs>(); }
std::unique_ptr<Command> ProfileCommand() { return std::make_unique<ProfileOperation>(); }
std::unique_ptr<Command> DestructCommand() { return std::make_unique<DestructOperation>(); }
std::unique_ptr<Command> FourAxisCommand() { return std::make_unique<FourAxisOperation>(); }
std::unique_ptr<Command> CompanionCommand(Companion which) { return std::make_unique<CompanionButton>(which); }

}  // namespace zk
