#include "program/application.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <random>

#include "chains/chain_sections.h"
#include "files/file_system.h"
#include "base/number_text.h"
#include "base/ini_file.h"
#include "base/msg_ids.h"
#include "base/paths.h"
#include "program/import_flow.h"
#include "program/recent_files.h"
#include "base/registry_store.h"
#include "program/thumbnail.h"

namespace zk {

namespace {

Rgb RgbOf(int32_t v) {
  return {static_cast<uint8_t>(v & 255), static_cast<uint8_t>((v >> 8) & 255), static_cast<uint8_t>((v >> 16) & 255)};
}

std::string LowerCase(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool EndsWithNoCase(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && LowerCase(s.substr(s.size() - suffix.size())) == LowerCase(suffix);
}

std::string Trim(std::string s) {
  const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
  s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
  s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
  return s;
}

// A menu caption as a window title: accelerator marks go, "&&" stays one "&".
std::string WithoutAccelerators(const std::string& caption) {
  std::string s;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    s += caption[i];
  }
  return s;
}

// Removes every occurrence of a word, ignoring case.
std::string RemoveWordNoCase(std::string s, const std::string& word) {
  const std::string lw = LowerCase(word);
  for (size_t p = LowerCase(s).find(lw); p != std::string::npos; p = LowerCase(s).find(lw)) s.erase(p, word.size());
  return s;
}

}  // namespace

Application::Application(Host& h, Environment e) : Workspace(h, std::move(e)) {}

Application::~Application() {
  if (copiesFolder_.empty()) return;
  ini.reset();
  registry.reset();
  std::error_code ec;
  std::filesystem::remove_all(copiesFolder_, ec);
}

namespace {

// A copy of `file` (empty when it does not exist) in `folder`; its path.
std::string CopyInto(const std::string& folder, const std::string& file) {
  std::string bytes;
  if (FileExists(file)) ReadWholeFile(file, bytes);
  const std::string copy = JoinPath(folder, FileNameOf(file));
  WriteFileAtomically(copy, bytes);
  return copy;
}

std::string MakeCopiesFolder() {
  std::random_device rd;
  std::error_code ec;
  for (int attempt = 0; attempt < 8; ++attempt) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path(ec) /
                                         ("zk-settings-" + std::to_string(rd()) + std::to_string(rd()));
    if (std::filesystem::create_directory(folder, ec)) return folder.string();
  }
  return {};
}

}  // namespace

// --- start-up ------------------------------------------------------------------------

void Application::readSettings() {
  // ZELKORA_HOME may name a folder not made yet: the settings, the per-user
  // store and the chain files all live there, so it is made now (or the
  // user hears why it cannot be) rather than every later write failing.
  if (!env.zelkoraHome.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_directory(env.zelkoraHome, ec)) {
      std::filesystem::create_directories(env.zelkoraHome, ec);
      if (ec || !std::filesystem::is_directory(env.zelkoraHome))
        host.messageBox(texts(msg::CannotCreateFolder) + env.zelkoraHome + "]: " + ec.message(), texts(msg::Error),
                        mb::Ok + mb::Critical);
    }
  }
  const std::string start = StartProgramFolder(env);
  const MachineStore machine(env.machineIni);
  location = LocateSettingsFile(start, machine.iniFileFolder());
  std::string settingsFile = location.settingsFile;
  std::string registryFile = RegistryFilePath(env);
  if (settingsCopies_ && copiesFolder_.empty()) copiesFolder_ = MakeCopiesFolder();
  if (!copiesFolder_.empty()) {
    settingsFile = CopyInto(copiesFolder_, settingsFile);
    registryFile = CopyInto(copiesFolder_, registryFile);
  }
  ini = std::make_unique<IniFile>(settingsFile, host, texts);
  settings = ReadSettings(*ini);
  location.programFolder = ApplyAppPath(location.programFolder, settings.appPath);

  texts.applyLanguageFile(LanguageFilePath(location.programFolder));

  registry = std::make_unique<RegistryStore>(registryFile);
  reg = ReadRegistryValues(*registry);
  layerDefaultTicked = registry->get("Layer", "AutoLayer") == "1";

  display.autoFit = reg.autoFit != 1;
  display.grid = Val(reg.grid);
  applyDisplaySettings();
  folders = ResolveFolders(location.programFolder, settings);

  const ColourSettings& c = reg.colours;
  palette.special = {RgbOf(c.stop), RgbOf(c.chain), RgbOf(c.group), RgbOf(c.background),
                     RgbOf(c.rapid), RgbOf(c.feed), RgbOf(c.taper)};
  for (size_t i = 0; i < 10; ++i) {
    drawing.layers.names[i] = reg.layerNames[i];
    drawing.layers.colours[i] = reg.layerColours[i];
  }
  drawing.font.face = settings.fontName;
  drawing.font.height = reg.dimHeight;
  drawing.font.places = reg.dimPlaces;
  drawing.levelXY = reg.valXY;
  drawing.levelUV = reg.valUV;
  drawing.axesVisible = settings.axesDisplay;
  recent_ = ParseRecentList(settings.recent);
  // The chain files live where the other temporary files do.
  chains.configure(settings, folders.temporary);
}

void Application::startUp(const std::string& commandLine) {
  readSettings();
  view.autoFit = display.autoFit;
  view.axesVisible = drawing.axesVisible;
  view.grid = display.grid;
  clearDrawing();
  refreshChainMenus();

  drawing.currentLayer = std::clamp(reg.layerOn, 0, 9);
  drawing.currentColour = drawing.layers.colours[static_cast<size_t>(drawing.currentLayer)];
  // The settings file was read a moment ago: applied, not read again.
  applyReadSettings();

  std::string path = commandLine;
  path.erase(std::remove(path.begin(), path.end(), '"'), path.end());
  path = Trim(RemoveWordNoCase(RemoveWordNoCase(path, "develOpment"), "debug"));
  if (!path.empty() && EndsWithNoCase(path, ".cdi")) {
    // A thumbnail stands for the drawing beside its side folder.
    const std::filesystem::path p(path);
    path = (p.parent_path().parent_path() / p.stem()).string() + ".Geo";
  }
  if (!path.empty() && FileExists(path) && loadDrawing(path, true)) {
    store.modified = false;
  } else {
    setCaption("");
    redraw();
    // Framed as New frames it: a recording begun here replays on the same view.
    viewCommands.zoomFit();
  }
  refreshMenus();
}

void Application::applyDisplaySettings() {
  const Settings& s = settings;
  DisplaySettings& d = display;
  d.scale = s.scale;
  d.gravityField = s.gravityField;
  d.printerScaleModifier = s.printerScaleModifier;
  d.aspect = s.aspect;
  d.axesDotted = s.axesDotted;
  d.zoomDotted = s.zoomDotted > 0;
  d.bigScreen = s.bigScreen;
  d.arcDrawStep = s.arcDrawStep;
  d.lineStyle = s.lineStyle;
  d.showOutline = s.showOutline;
  d.openTool = s.openTool;
  d.maximumChains = s.maximumChains;
  // The pick aperture follows the gravity field at every window's scale.
  for (WindowView& w : view.windows)
    if (w.now.scale > 0) w.aperture = static_cast<float>(d.gravity() / w.now.scale);
}

void Application::applySettings() {
  if (!ini) return;
  settings = ReadSettings(*ini);
  applyReadSettings();
}

void Application::applyReadSettings() {
  location.programFolder = ApplyAppPath(location.programFolder, settings.appPath);
  folders = ResolveFolders(location.programFolder, settings);
  applyDisplaySettings();
  applyFixedLayers();
  host.stateChanged();
}

void Application::applyFixedLayers() {
  if (!fixedLevelLayers()) return;
  // The fixed layers keep their names whatever a drawing or the Layers
  // dialog would give them, and drawing starts on the XY layer.
  drawing.layers.names[0] = texts(msg::XYLayerName);
  drawing.layers.names[1] = texts(msg::UYLayerName);
  drawing.currentLayer = 0;
  drawing.currentColour = drawing.layers.colours[0];
  drawing.uvLevel = false;
}

void Application::removeTemporaryFiles() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folders.temporary, ec)) {
    const std::string name = entry.path().filename().string();
    for (const char* ext : {".ln$", ".rf$", ".rl$", ".dl$", ".M$$", ".CW$"}) {
      if (EndsWithNoCase(name, ext)) {
        std::filesystem::remove(entry.path(), ec);
        break;
      }
    }
  }
}

// --- drawing state ---------------------------------------------------------------------

void Application::clearDrawing() {
  store.clear();
  // Chains name slots of the drawing that goes: they go with it.
  chains.reset();
  // A path drawn over the drawing goes with it.
  machining.shownPath.clear();
  view.toolpathDisplayed = false;
  fileFlags.alreadyWritten = false;
  fileName_ = kNewFileName;
  view.pendingPanX = view.pendingPanY = kNoPan;
  for (WindowView& w : view.windows) w.now.scale = static_cast<float>(display.scale);
}

void Application::applyDrawingState() {
  view.rotation = drawing.view.rotation;
  view.tilt = drawing.view.tilt;
  view.viewXYTicked = !view.rotated();
  view.viewISOTicked = view.rotated();
  view.axesVisible = drawing.axesVisible;
  for (size_t i = 0; i < 10; ++i) palette.layerColour[i] = drawing.layers.colours[i];
  drawing.currentColour = drawing.layers.colours[static_cast<size_t>(std::clamp(drawing.currentLayer, 0, 9))];
}

void Application::setCaption(const std::string& title) {
  caption_ = title.empty() ? std::string(kTitlePrefix) : std::string(kTitlePrefix) + "[" + title + "]";
}


// --- File menu ---------------------------------------------------------------------------

bool Application::offerToSave(int titleMsg) {
  while (store.modified) {
    const int a = host.messageBox(texts(msg::SaveChanges), texts(titleMsg), mb::YesNoCancel + mb::Question);
    if (a == mb::AnsCancel) return false;
    if (a == mb::AnsNo) break;
    saveBeforeGoingOn();  // a cancelled Save As leaves the drawing modified: ask again
  }
  return true;
}

void Application::saveBeforeGoingOn() {
  offeringSave_ = true;
  fileSave();
  offeringSave_ = false;
}

bool Application::fileNew() {
  if (store.count > kScratchSlots) {
    if (!offerToSave(msg::New)) return false;
    if (host.messageBox("Delete all Geometry", texts(msg::Delete), mb::OkCancel + mb::Critical) != mb::AnsOk)
      return false;
  }
  clearDrawing();
  // A new drawing is a new job: the next operation asks for its toolpath
  // file again ("Destroy existing File" when it is there) instead of
  // silently starting the last one afresh. Its folder stays the chooser's.
  machining.fileChosen = false;
  machining.fileReceived = false;
  machining.target.appending = false;
  machining.target.previousOffsetNumber.reset();
  refreshChainMenus();
  setCaption("");
  redraw();
  viewCommands.zoomFit();
  view.autoFitEnabled = true;
  refreshMenus();
  if (!settings.layerDefault.empty() && layerDefaultTicked) {
    const std::string temp = JoinPath(location.programFolder, "MyTempZKR.Geo");
    if (!WriteFileAtomically(temp, "LAYER    " + settings.layerDefault + "\r\n")) {
      GeometryReadOptions o;
      o.quiet = true;
      ReadGeometryFile(store, drawing, temp, o);
      applyDrawingState();
    }
    RemoveFile(temp);
  }
  return true;
}

bool Application::loadDrawing(const std::string& path, bool asOpened) {
  GeometryReadOptions o;
  o.annotateHeights = settings.annotateHeights != 0;
  o.autoLayerSelection = settings.autoLayerSelection > 0;
  o.maximumChains = settings.maximumChains;
  // Elements are not drawn one by one as they are read: the fit below redraws
  // the whole drawing once, which is far quicker for large files.
  const bool wasModified = store.modified;
  readingDrawing_ = true;
  // The CHAIN sections of a chain export become chains again.
  ChainContext chainContext = chains.context();
  ChainSectionImport sections(chainContext);
  const GeometryReadResult r = ReadGeometryFile(store, drawing, path, o, sections.hooks());
  readingDrawing_ = false;
  refreshChainMenus();
  if (!r.opened) return false;
  applyDrawingState();
  if (r.layersRead || r.windowRead) {
    for (size_t i = 0; i < 10; ++i) {
      reg.layerNames[i] = drawing.layers.names[i];
      reg.layerColours[i] = drawing.layers.colours[i];
    }
    reg.layerOn = drawing.currentLayer;
    if (registry) WriteRegistryValues(*registry, reg);
  }
  if (asOpened) {
    fileName_ = path;
    fileFlags.alreadyWritten = false;
    setCaption(FileTitleOf(path));
    store.modified = false;
  } else {
    store.modified = wasModified || r.elementsRead > 0;
  }
  viewCommands.zoomFit();
  refreshMenus();
  return true;
}

bool Application::fileOpen(const std::string& pathIn) {
  std::string path = pathIn;
  if (path.empty() && !settings.pictureDialog && showFileList) {
    showFileList(false);  // its OK opens the drawing chosen
    return false;
  }
  if (path.empty()) {
    FileRequest req;
    req.title = WithoutAccelerators(texts(668));
    req.filter = texts(1164) + "|All Files (*.*)|*.*";
    req.initialDir = folders.geometry;
    const FileAnswer a = host.chooseFile(req);
    if (!a.accepted || a.path.empty()) return false;
    path = a.path;
  }
  if (!offerToSave(msg::New)) return false;
  if (store.count > kScratchSlots) {
    if (host.messageBox(texts(msg::DeleteCurrentGeometry), texts(msg::Delete), mb::YesNo + mb::Question) ==
        mb::AnsYes) {
      clearDrawing();
      redraw();
    }
  }
  const bool merging = store.count > kScratchSlots;
  if (!loadDrawing(path, !merging)) return false;
  if (merging) fileFlags.alreadyWritten = false;
  addRecent(path);
  return true;
}

GeometryWriteResult Application::writeDrawing(const std::string& path, bool plainSave, bool quiet) {
  GeometryWriteOptions o;
  o.plainSave = plainSave;
  o.quiet = quiet;
  o.zeroCircles = settings.zeroCircles;
  o.titlePrefix = kTitlePrefix;
  drawing.view.rotation = view.rotation;
  drawing.view.tilt = view.tilt;
  drawing.axesVisible = view.axesVisible;
  const WindowView& w = view.windows[kMainWindow];
  drawing.view.originX = w.now.originX;
  drawing.view.originY = w.now.originY;
  drawing.view.scale = w.now.scale;
  const Extents ex = viewCommands.computeExtents();
  if (!ex.empty()) {
    drawing.view.xMin = ex.xMin;
    drawing.view.xMax = ex.xMax;
    drawing.view.yMin = ex.yMin;
    drawing.view.yMax = ex.yMax;
  }
  GeometryFileHooks hooks;
  hooks.writeThumbnail = [this](const std::string& p) { writeThumbnail(p); };
  const GeometryWriteResult r = WriteGeometryFile(store, drawing, fileFlags, path, o, hooks);
  if (!r.caption.empty()) caption_ = r.caption;
  refreshMenus();
  return r;
}

bool Application::saveDrawingCopy(const std::string& path) {
  GeometryWriteOptions o;
  o.quiet = true;
  o.silent = true;
  o.zeroCircles = settings.zeroCircles;
  GeometryFileFlags flags;  // the drawing's own Save state is not this copy's
  const bool modified = store.modified;
  const GeometryWriteResult r = WriteGeometryFile(store, drawing, flags, path, o);
  store.modified = modified;
  return r.written;
}

bool Application::fileSave() {
  if (fileFlags.alreadyWritten && !EndsWithNoCase(fileName_, kNewFileName)) {
    return writeDrawing(fileName_, true).written;
  }
  return fileSaveAs();
}

bool Application::fileSaveAs(const std::string& pathIn) {
  std::string path = pathIn;
  if (path.empty() && !settings.pictureDialog && showFileList && !offeringSave_) {
    showFileList(true);  // its OK saves under the name given
    return false;
  }
  if (path.empty()) {
    FileRequest req;
    req.save = true;
    req.title = WithoutAccelerators(texts(176));
    req.filter = texts(1166) + "|All Files (*.*)|*.*";
    const bool zkr = EndsWithNoCase(fileName_, ".zkr");
    req.filterIndex = zkr ? 2 : 1;
    req.defaultExt = zkr ? "Zkr" : "Geo";
    if (fileName_.empty() || fileName_ == kNewFileName || fileName_.back() == '/') {
      req.initialDir = folders.geometry;
      req.initialName = fileName_.empty() || fileName_.back() == '/' ? "NoName" : FileTitleOf(fileName_);
    } else {
      // A drawing read from a file is saved again where it came from unless the user says otherwise.
      std::error_code ec;
      const std::filesystem::path own = std::filesystem::absolute(fileName_, ec);
      req.initialDir = (ec ? std::filesystem::path(fileName_) : own).parent_path().string();
      req.initialName = FileNameOf(fileName_);
    }
    const FileAnswer a = host.chooseFile(req);
    if (!a.accepted || a.path.empty()) return false;
    path = a.path;
    if (FileNameOf(path).find('.') == std::string::npos) path += a.filterIndex == 2 ? ".zkr" : ".geo";
  }
  fileFlags.alreadyWritten = false;
  const GeometryWriteResult r = writeDrawing(path, false);
  if (!r.written) return false;
  fileName_ = path;
  setCaption(FileTitleOf(path));
  addRecent(path);
  return true;
}

bool Application::openRecent(size_t index) {
  if (index >= recent_.size()) return false;
  const std::string path = RecentFilePath(recent_[index], folders.geometry);
  if (!FileExists(path)) {
    recent_ = RemoveRecentFile(recent_, recent_[index]);
    writeRecent();
    host.stateChanged();
    return false;
  }
  // A file that came in through Import comes in the same way again: the
  // drawing reader finds nothing it knows in it. A name the Import does not
  // know by its extension was opened as a drawing.
  if (ImportKindOf(path, kImportGeometryFilter) != ImportKind::Geometry) return fileImport(path);
  if (!offerToSave(msg::New)) return false;
  clearDrawing();
  redraw();
  if (!loadDrawing(path, true)) return false;
  folders.geometry = WithoutTrailingSeparator(FolderOf(path));
  addRecent(path);
  return true;
}

void Application::addRecent(const std::string& path) {
  recent_ = AddRecentFile(recent_, path);
  if (recent_.size() > kRecentMax) recent_.resize(kRecentMax);
  writeRecent();
}

void Application::writeRecent() {
  settings.recent = FormatRecentList(recent_);
  if (ini) ini->write("ToolPathWire", "Recent", settings.recent);
}

bool Application::shutdown() {
  while (store.modified) {
    const int a = host.messageBox(texts(msg::SaveChanges), texts(msg::Exit), mb::YesNoCancel + mb::Question);
    if (a == mb::AnsCancel) return false;
    if (a == mb::AnsNo) break;
    saveBeforeGoingOn();
  }
  reg.valXY = drawing.levelXY;
  reg.valUV = drawing.levelUV;
  reg.layerOn = drawing.currentLayer;
  if (registry) WriteWorkingState(*registry, reg);
  removeTemporaryFiles();
  host.closeCompanions();
  return true;
}

IncomingKind Application::companionText(const std::string& text) {
  const IncomingKind kind = ParseIncoming(text);
  if (kind == IncomingKind::LoadShape) {
    // The wizard is done with this shape: it closes, and the next press of
    // its button starts a fresh one (the macro's slot is forgotten too).
    host.releaseCompanion(static_cast<int>(Companion::ShapeWizard), true);
    host.releaseCompanion(static_cast<int>(Companion::ShapeMacro), false);
    // The shape wizard saved its shape in the temporary folder.
    const std::string shape = JoinPath(folders.temporary, "Shape.zkr");
    if (FileExists(shape) && loadDrawing(shape, false)) {
      if (view.autoFit) viewCommands.zoomFit();
      else redraw();
    }
  }
  return kind;
}

void Application::writeThumbnail(const std::string& drawingPath) { WriteThumbnail(*this, drawingPath); }

}  // namespace zk
