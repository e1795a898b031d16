/*
 * Builds and runs the Settings dialog. load() reads the current Settings and the ini file into one
 * full model, all_, holding every tab's options, fields and buttons, and tabOf_ records which tab
 * each control name sits on. shown() cuts that model down to the current tab for the Controller.
 * keep() copies the user's changes back into all_ before every tab switch, folder pick or OK, so
 * edits on hidden tabs survive. On OK, accept() checks the draw delays and writes the ini keys and
 * edition folders, then the Application applies the settings and close() runs the callback given
 * to open(), which must be called first.
 */
#include "program/settings_dialog.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <tuple>

#include "base/ini_file.h"
#include "base/ini_text.h"
#include "base/msg_ids.h"
#include "base/on_screen_keyboard.h"
#include "base/paths.h"
#include "base/settings.h"
#include "base/number_text.h"
#include "commands/controller.h"
#include "program/application.h"

namespace zk {

namespace {

// Name of the tab strip control: a dialog choice under this name is a tab switch, and any other
// choice is ignored.
constexpr const char* kTabs = "tbsOptions";

// Control name with an index, e.g. Indexed("txtPath", 3) gives "txtPath(3)".
std::string Indexed(const char* name, int i) { return std::string(name) + "(" + std::to_string(i) + ")"; }
std::string Flag(bool on) { return on ? "1" : "0"; }

// A draw delay as typed: the number, or nothing for text that is none.
bool TypedDelay(const std::string& text, double& out) {
  // Val reports in used how much of the trimmed text it read; nothing read, or an infinite or NaN
  // result, means the text is no delay.
  const std::string_view t = ini::Trim(text);
  size_t used = 0;
  out = Val(t, &used);
  return used > 0 && std::isfinite(out);
}

// The error_code overload keeps a bad or unreachable path from throwing; such a path then reads as
// not a folder.
bool IsFolder(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}

std::string SearchPath() {
  const char* p = std::getenv("PATH");
  return p ? p : "";
}

}  // namespace

// One row per edition, built once: tab key, tab caption, ini section, sibling program file, delay
// box name, the txtPath indexes of its geometry and toolpath folders, and their captions. Wire
// names no program file, so installed() always counts it. The row order is not the tab order:
// load() orders tabs by key, while the folder fields and acceptFolders follow the rows.
const std::vector<Edition>& Editions() {
  static const std::vector<Edition> editions = {
      {"Group4", msg::OptionsTurningTab, "ToolPathTurn", "xturn.exe", "txtTurnDelay", 1, 3,
       msg::TurnGeometryCaption, msg::TurnToolpathCaption},
      {"Group3", msg::OptionsMillingTab, "ToolPathMill", "xmill.exe", "txtMillDelay", 0, 2,
       msg::MillGeometryCaption, msg::MillToolpathCaption},
      {"Group5", msg::WireCaption, "ToolPathWire", "", "txtWireDelay", 5, 4, msg::WireGeometryCaption,
       msg::WireToolpathCaption},
      {"Group6", msg::OptionsBurnTab, "ToolPathBurn", "xburn.exe", "txtBurnDelay", 6, 7, msg::BurnGeometryCaption,
       msg::BurnToolpathCaption},
  };
  return editions;
}

SettingsDialog::SettingsDialog(Application& app)
    : Command(Info(0, "mnuHSettings", 0, PickKind::None)), app_(app) {}

bool SettingsDialog::installed(const Edition& e) const {
  // This edition is always there; a sibling only when its program stands
  // beside this one.
  return !*e.programFile || !FindFileNoCase(app_.location.programFolder, e.programFile).empty();
}

std::string SettingsDialog::userSection(const char* section) const {
  return UserSection(app_.settings.currentUser, section);
}

// True only when load() added the Folder tab, that is, when the ini did not turn path changes off.
bool SettingsDialog::folderTab() const {
  for (const TabInfo& t : tabs_)
    if (t.kind == Tab::Folder) return true;
  return false;
}

std::vector<std::string> SettingsDialog::tabCaptions() const {
  std::vector<std::string> out;
  for (const TabInfo& t : tabs_) out.push_back(t.caption);
  return out;
}

// Rebuilds everything from scratch, so each open() starts from the stored settings and any edits
// from a cancelled run are gone.
void SettingsDialog::load() {
  const Settings& s = app_.settings;
  const MessageTable& t = app_.texts;
  const IniFile* ini = app_.ini.get();
  const auto raw = [&](const std::string& section, const char* key) {
    return ini ? ini->find(section, key) : std::optional<std::string>();
  };

  // Tab indexes are positions in tabs_, so General is always 0 and a missing Folder tab shifts the
  // edition tabs down by one.
  tabs_.clear();
  tabs_.push_back({Tab::General, nullptr, t(msg::OptionsGeneralTab)});
  // The folders are the administrator's to lock: only an explicit "no"
  // removes their tab.
  const std::optional<std::string> pathChanges = raw("Options", "AllowPathChanges");
  // An absent key, a blank value, or a value ParseSettingBool reads as true all keep the tab; e.g.
  // "AllowPathChanges=" keeps it.
  const bool folderTab = !pathChanges || ini::Trim(*pathChanges).empty() || ParseSettingBool(*pathChanges);
  if (folderTab) tabs_.push_back({Tab::Folder, nullptr, t(msg::OptionsFolderTab)});
  // Tabs in the order of the strip: Milling, Turning, Wire, Burn.
  for (const char* key : {"Group3", "Group4", "Group5", "Group6"})
    for (const Edition& e : Editions())
      if (std::string(e.tabKey) == key && installed(e)) tabs_.push_back({Tab::Edition, &e, t(e.tabCaption)});
  // Every load opens on the General tab.
  tab_ = 0;

  // all_ is reset as a whole, so the form, caption and tab strip name must be set again below.
  all_ = {};
  tabOf_.clear();
  loadedFolders_.clear();
  all_.form = "frmOptions";
  all_.caption = t(msg::SettingsCaption);
  all_.tabsName = kTabs;
  // Index of the tab with this kind and edition, or -1 when that tab was not added.
  const auto tabIndex = [&](Tab kind, const Edition* e) {
    for (size_t i = 0; i < tabs_.size(); ++i)
      if (tabs_[i].kind == kind && tabs_[i].edition == e) return static_cast<int>(i);
    return -1;
  };
  // These adders drop a control whose tab is -1, so without the Folder tab no txtPath fields or
  // cmdSelect buttons exist; acceptFolders relies on that to skip folders.
  const auto option = [&](int tab, DialogOption o) {
    if (tab < 0) return;
    tabOf_[o.name] = tab;
    all_.options.push_back(std::move(o));
  };
  const auto field = [&](int tab, DialogField f) {
    if (tab < 0) return;
    tabOf_[f.name] = tab;
    all_.fields.push_back(std::move(f));
  };
  const auto button = [&](int tab, DialogButton b) {
    if (tab < 0) return;
    tabOf_[b.name] = tab;
    all_.buttons.push_back(std::move(b));
  };

  // General.
  const int general = tabIndex(Tab::General, nullptr);
  const std::string frame = t(msg::OptionsGeneralTip);
  // The layout style only counts where the edition switch is on (start-up
  // reads it only then): elsewhere the box would change nothing.
  const bool styleShown = s.zelkoraV5;
  // The keyboard box shows only when a tablet keyboard or a keyboard on PATH is found; accept
  // writes OSK only for a shown box.
  const bool keyboard = TabletKeyboard(s).found() || SystemKeyboard(SearchPath()).found();
  option(general, {"chkOptions(0)", t(msg::BarLeftCheck), s.barLeft, -1, true, true, frame});
  option(general, {"chkOptions(1)", t(msg::DxfIntelligentCheck), s.dxfPolyline, -1, true, true, frame});
  option(general, {"chkOptions(9)", t(msg::LineStyleToggleCheck), s.lineStyle, -1, true, true, frame});
  option(general, {"chkOptions(10)", t(msg::DxfHeaderCheck), !s.suppressHeader, -1, true, true, frame});
  option(general, {"chkOptions(11)", t(msg::Zelkora2000StyleCheck), !s.zelkoraV5Style, -1, true, styleShown, frame});
  option(general, {"chkOptions(12)", t(msg::OnScreenKeyboardCheck), s.osk > 0, -1, true, keyboard, frame});
  option(general, {"chkOptions(14)", t(msg::PictureDialogCheck), s.pictureDialog, -1, true, true, frame});
  option(general, {"chkOptions(5)", t(msg::GraphicPointerCheck), s.pointerFinger > 0, -1, true, true, frame});
  const std::string mouse = t(msg::MouseCursorFrame);
  const bool crossHair = s.mouseCursor == kCrossHairPointer;
  option(general, {"optMouse(0)", t(msg::DefaultOption), !crossHair, 0, true, true, mouse});
  option(general, {"optMouse(1)", t(msg::CrossHairOption), crossHair, 0, true, true, mouse});

  // Folders: a folder not set shows where the program would look.
  const int folders = tabIndex(Tab::Folder, nullptr);
  for (const Edition& e : Editions()) {
    if (!installed(e)) continue;
    const std::string section = userSection(e.section);
    for (const auto& [index, caption, key] : {std::tuple{e.geometryIndex, e.geometryCaption, "GeometryDirectory"},
                                              std::tuple{e.toolpathIndex, e.toolpathCaption, "ToolPathDirectory"}}) {
      // A stored folder is shown trimmed, as stored; only an empty one gets the program folder
      // joined with the caption text.
      std::string value(ini::Trim(raw(section, key).value_or("")));
      if (value.empty()) value = JoinPath(app_.location.programFolder, t(caption));
      // The loaded text is kept so that acceptFolders can tell whether the user changed the
      // folder.
      loadedFolders_[Indexed("txtPath", index)] = value;
      field(folders, {Indexed("txtPath", index), "", value, true, t(caption)});
      button(folders, {Indexed("cmdSelect", index), t(msg::SelectFolderButton), true, true, t(caption)});
    }
  }

  // Each edition's own tab.
  for (const Edition& e : Editions()) {
    if (!installed(e)) continue;
    const int tab = tabIndex(Tab::Edition, &e);
    // Wire's delay comes from the live Settings; the others come from their ini section as stored,
    // which may be empty.
    const bool wire = std::string(e.section) == "ToolPathWire";
    const std::string delay =
        wire ? std::to_string(s.drawDelay) : std::string(ini::Trim(raw(userSection(e.section), "DrawDelay").value_or("")));
    const std::string own = wire ? t(msg::OptionsWireTip) : std::string();
    field(tab, {e.delayBox, t(msg::DrawDelayLabel), delay, true, own});
    if (wire) option(tab, {"chkOptions(7)", t(msg::XYUVLayerCheck), s.autoLayerSelection > 0, -1, true, true, own});
  }
}

// Copies all_ but keeps only the controls whose tabOf_ entry is the current tab; focus goes to the
// tab's first field, or to OK on a tab with no fields.
DialogModel SettingsDialog::shown() const {
  DialogModel m = all_;
  m.fields.clear();
  m.options.clear();
  m.buttons.clear();
  const auto here = [&](const std::string& name) {
    const auto it = tabOf_.find(name);
    return it != tabOf_.end() && it->second == tab_;
  };
  for (const DialogField& f : all_.fields)
    if (here(f.name)) m.fields.push_back(f);
  for (const DialogOption& o : all_.options)
    if (here(o.name)) m.options.push_back(o);
  for (const DialogButton& b : all_.buttons)
    if (here(b.name)) m.buttons.push_back(b);
  m.tabs = tabCaptions();
  m.tab = tab_;
  m.focus = m.fields.empty() ? "cmdOK" : m.fields.front().name;
  return m;
}

// Writes back only text and check state, matched by name; a model of another form, or a name not
// in all_, changes nothing.
void SettingsDialog::keep(const DialogModel& m) {
  if (m.form != all_.form) return;
  for (const DialogField& f : m.fields)
    if (DialogField* a = all_.field(f.name)) a->text = f.text;
  for (const DialogOption& o : m.options)
    if (DialogOption* a = all_.option(o.name)) a->checked = o.checked;
}

// A name not in the model reads as unchecked.
bool SettingsDialog::checked(const std::string& name) const {
  const DialogOption* o = all_.option(name);
  return o && o->checked;
}

// A missing field gives empty text, which accept treats as a delay left unset.
std::string SettingsDialog::text(const std::string& name) const {
  const DialogField* f = all_.field(name);
  return f ? std::string(ini::Trim(f->text)) : std::string();
}

// False when no ini is loaded; accept does not look at the result.
bool SettingsDialog::write(const std::string& section, const char* key, const std::string& value) {
  return app_.ini && app_.ini->write(section, key, value);
}

// closed is held until close(), which runs it once, on OK or on cancel.
void SettingsDialog::open(Controller& c, std::function<void()> closed) {
  closed_ = std::move(closed);
  load();
  open_ = true;
  c.openDialog(shown(), *this);
}

void SettingsDialog::reopen(Controller& c) {
  // While up, the dialog changes in place rather than closing and opening.
  DialogModel& now = c.dialog();
  // shown() starts from all_, which is not marked open, so open is set again before the in-place
  // reshow.
  if (now.open && now.form == all_.form) {
    now = shown();
    now.open = true;
    c.reshowDialog();
    return;
  }
  c.openDialog(shown(), *this);
}

void SettingsDialog::close() {
  open_ = false;
  // closed_ is moved out and cleared before the call, so a callback that opens the dialog again
  // keeps the callback it sets.
  std::function<void()> then = std::move(closed_);
  closed_ = nullptr;
  if (then) then();
}

void SettingsDialog::onDialogChoice(Controller& c, DialogModel& model, const std::string& name) {
  if (name != kTabs) return;
  // The target tab is read first, because the rest of the model still holds the controls of the
  // tab being left.
  const int to = model.tab;
  model.tab = tab_;  // the controls shown still belong to the tab left
  keep(model);
  tab_ = to;
  reopen(c);
}

// Keeping the model first means no button loses an edit; only cmdSelect(n) buttons go on to open a
// folder picker.
void SettingsDialog::onDialogButton(Controller& c, DialogModel& model, const std::string& name) {
  keep(model);
  if (name.rfind("cmdSelect(", 0) != 0) return;
  // "cmdSelect(3)" gives "txtPath(3)": the index part is carried over unchanged.
  const std::string box = "txtPath" + name.substr(std::string("cmdSelect").size());
  DialogField* f = all_.field(box);
  if (!f) return;
  FileRequest req;
  req.folder = true;
  req.title = f->frame;  // "Wire Geometry", "Wire Toolpath" ...
  // The picker starts at the folder the box names, resolved against the program folder.
  req.initialDir = ResolveFolder(app_.location.programFolder, f->text, "");
  const FileAnswer a = app_.host.chooseFile(req);
  // A cancelled or empty answer leaves the box as it was; an accepted path loses its trailing
  // separator before it goes into the box.
  if (a.accepted && !a.path.empty()) f->text = WithoutTrailingSeparator(a.path);
  reopen(c);
}

bool SettingsDialog::onDialogCancel(Controller&) {
  close();
  return true;  // a command waiting for a pick keeps waiting
}

// When accept refuses, the dialog stays up and is reshown on the tab accept chose; settings are
// applied and the dialog closed only after a full accept.
void SettingsDialog::onDialog(Controller& c, const std::vector<double>&) {
  keep(c.dialog());
  if (!accept(c)) {
    reopen(c);
    return;
  }
  app_.applySettings();
  close();
}

// Returns false only for a delay that is not a number, and then before anything is written; every
// later step ends in true, even when a folder step stops.
bool SettingsDialog::accept(Controller& c) {
  const MessageTable& t = app_.texts;
  Settings& s = app_.settings;
  // A delay that is no number is said before anything is written, on the
  // tab that holds it.
  for (const Edition& e : Editions()) {
    if (!all_.field(e.delayBox)) continue;
    double v = 0;
    // An empty box keeps the delay there is (a sibling edition's not set yet).
    if (text(e.delayBox).empty() || TypedDelay(text(e.delayBox), v)) continue;
    app_.host.messageBox(t(msg::DrawDelayNotNumber) + text(e.delayBox), t(msg::SettingsCaption),
                         mb::Ok + mb::Exclamation);
    // The bad delay's tab becomes current, so the reopen in onDialog shows the box in error.
    tab_ = tabOf_[e.delayBox];
    (void)c;
    return false;
  }

  // Keys written under userSection are per user, while OSK, ZelkoraV5Style and SuppressHeader go
  // to the shared Options section.
  const std::string options = userSection("Options");
  const std::string wire = userSection("ToolPathWire");

  // The on-screen keyboard.
  if (const DialogOption* osk = all_.option("chkOptions(12)"); osk && osk->visible)
    write("Options", "OSK",
          std::to_string(KeyboardChoice(osk->checked, TabletKeyboard(s).found(), s.osk)));

  // Options, the layout style and the pointers.
  write(options, "PictureDialog", Flag(checked("chkOptions(14)")));
  if (const DialogOption* style = all_.option("chkOptions(11)"); style && style->visible)
    write("Options", "ZelkoraV5Style", Flag(!style->checked));
  const bool finger = checked("chkOptions(5)");
  write(options, "PointerFinger", Flag(finger));
  // The cross hair wins; otherwise the finger pointer selects the custom cursor, and with neither
  // the cursor is 0.
  const int cursor = checked("optMouse(1)") ? kCrossHairPointer : (finger ? kCustomPointer : 0);
  write(options, "MouseCursor", std::to_string(cursor));
  write(options, "DXFPolyline", Flag(checked("chkOptions(1)")));
  write("Options", "SuppressHeader", Flag(!checked("chkOptions(10)")));
  write(options, "LineStyle", Flag(checked("chkOptions(9)")));
  write(options, "BarLeft", Flag(checked("chkOptions(0)")));

  // Layer selection: without it the level boxes go back to nought.
  if (all_.option("chkOptions(7)")) {
    // This box exists only on the Wire tab, so this runs only when Wire is installed.
    const bool layers = checked("chkOptions(7)");
    write(wire, "AutoLayerSelection", Flag(layers));
    if (!layers) app_.drawing.levelXY = app_.drawing.levelUV = "0";
  }

  // Draw delays: never below 10 ms. The delay in effect is what is kept, so
  // that the next start does not measure the machine again for a 0.
  for (const Edition& e : Editions()) {
    if (!all_.field(e.delayBox) || text(e.delayBox).empty()) continue;
    double v = 0;
    TypedDelay(text(e.delayBox), v);
    // E.g. 3 gives 10 and 12.6 gives 13; the 2e9 cap keeps the rounded value inside int.
    const int delay = v < 10 ? 10 : static_cast<int>(std::lround(std::min(v, 2e9)));
    write(userSection(e.section), "DrawDelay", std::to_string(delay));
  }

  // Folders, edition by edition, when their tab is there to edit them; No
  // to creating them ends OK here.
  if (folderTab()) {
    // Installed editions in table order; the first No to creating folders skips every edition
    // after it.
    for (const Edition& e : Editions()) {
      if (!installed(e)) continue;
      bool stop = false;
      acceptFolders(e, stop);
      if (stop) break;
    }
  }
  return true;
}

// Returns true only when both folders were written; stop is set only when the user declines to
// create missing folders.
bool SettingsDialog::acceptFolders(const Edition& e, bool& stop) {
  const MessageTable& t = app_.texts;
  const std::string geometryBox = Indexed("txtPath", e.geometryIndex);
  const std::string toolpathBox = Indexed("txtPath", e.toolpathIndex);
  // Without the Folder tab these fields do not exist, and nothing is written.
  if (!all_.field(geometryBox) || !all_.field(toolpathBox)) return false;
  // Without the administrator's leave the folders are only taken when the
  // user changed them here, so an edit is never dropped and an untouched
  // tab asks nothing.
  if (!app_.settings.allowPathChanges && text(geometryBox) == loadedFolders_[geometryBox] &&
      text(toolpathBox) == loadedFolders_[toolpathBox])
    return false;
  const std::string program = app_.location.programFolder;
  const std::string geometry = ResolveFolder(program, text(geometryBox), t(e.geometryCaption));
  const std::string toolpath = ResolveFolder(program, text(toolpathBox), t(e.toolpathCaption));
  // If either folder is missing, the user is asked once for both; Yes then tries to make each in
  // turn.
  if (!IsFolder(geometry) || !IsFolder(toolpath)) {
    if (app_.host.messageBox(t(msg::CreateFolderStructure), t(msg::RequiredDirectoryMissing),
                             mb::YesNo + mb::Question) != mb::AnsYes) {
      stop = true;
      return false;
    }
    // At the first folder that cannot be made, neither path is written, but later editions are
    // still tried.
    for (const std::string& folder : {geometry, toolpath}) {
      if (MakeFolder(folder)) continue;
      // Folders that cannot be made are not taken: the old ones stay.
      app_.host.messageBox(t(msg::CannotCreateFolder) + folder + t(msg::FolderKeptSuffix),
                           t(msg::RequiredDirectoryMissing), mb::Ok + mb::Exclamation);
      return false;
    }
  }
  // The ini keeps the box text as typed, not the resolved path.
  const std::string section = userSection(e.section);
  write(section, "GeometryDirectory", text(geometryBox));
  write(section, "ToolPathDirectory", text(toolpathBox));
  return true;
}

}  // namespace zk
