// The keyboard of the drawing window: yes/no answers, Insert and Delete,
// the Ctrl shortcuts and the single-letter shortcuts.

#include <cctype>
#include <filesystem>
#include <fstream>

#include "commands/controller_impl.h"
#include "workspace/workspace.h"
#include "view/image_writers.h"
#include "view/raster_canvas.h"
#include "view/redraw.h"

namespace zk {

namespace {

// The shortcut letters in their original order; a typed letter found at position i of the
// translated letter string acts as the letter at position i here, so one found at position 1 acts
// as 'A'.
constexpr const char* kShortcutLetters = "VACDFHMRSTUWZPLBE";

// std::toupper needs a value that fits in unsigned char, hence the cast before the call.
char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// Saves the drawing window as "Bitmaps\<drawing>.bmp" in the program folder.
bool SaveWindowBitmap(Workspace& app) {
  Canvas* shown = app.renderer.canvasOf(kMainWindow);
  const int w = shown ? shown->width() : 0, h = shown ? shown->height() : 0;
  // With no canvas or an empty window there is nothing to draw, so no file is written and the
  // result is false.
  if (w <= 0 || h <= 0) return false;
  RasterCanvas image(w, h, app.renderer.background());
  // The redraw paints into whatever the main window's slot holds, so the off-screen image takes
  // that slot and becomes current for one full redraw; the previous canvas and current window are
  // put back afterwards, whether or not useWindow succeeded.
  Canvas* before = app.view.canvases[kMainWindow];
  const int current = app.view.current;
  app.view.canvases[kMainWindow] = &image;
  app.view.current = kMainWindow;
  if (app.renderer.useWindow(kMainWindow)) {
    image.clear(app.renderer.background());
    app.renderer.fullRedraw();
  }
  app.view.canvases[kMainWindow] = before;
  app.view.current = current;
  app.renderer.useWindow(current);

  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::path(app.location.programFolder) / "Bitmaps";
  // Errors land in ec instead of being thrown, and ec is not checked, so the write is tried even
  // when the folder could not be made.
  std::filesystem::create_directories(folder, ec);
  std::string name = std::filesystem::path(app.fileName()).stem().string();
  // A drawing with no file name yet is saved under a fixed name.
  if (name.empty()) name = "New File";
  return WriteBmp(ImageOf(image), (folder / (name + ".bmp")).string());
}

}  // namespace

void Controller::Impl::key(const KeyEvent& e) {
  const std::string& k = e.key;
  // A key going down only records whether Ctrl or Alt is held; nothing is carried out until the
  // key comes up.
  if (e.kind == KeyEvent::Kind::Down) {
    if (k == "Ctrl") reverseKey = true;
    if (k == "Alt") altKey = true;
    return;
  }
  reverseKey = altKey = false;  // any key going up clears both
  // Only the remaining event kind goes on to carry out the key.
  if (e.kind == KeyEvent::Kind::Up) return;
  // Without Ctrl, a shown backplot gets each key first, and a key it takes goes no further.
  if (!e.ctrl && backplot.key(k)) return;

  // What a key does as it goes up.
  if (k == "Insert") {
    oops();
    return;
  }
  if (k == "Delete") {
    if (Command* del = commands.find(cmd::Delete)) startCommand(*del);
    return;
  }
  if (k == "Left" || k == "Right" || k == "Up" || k == "Down") return;
  if (k == "Esc") {
    escape();
    return;
  }
  // While the store is busy the letter and Ctrl shortcuts are ignored, though Insert, Delete and
  // Esc above still act.
  if (app.store.busy) return;
  // Named keys longer than one character (function keys, for instance) end here.
  if (k.size() != 1) return;

  char c = Upper(k[0]);
  if (!e.ctrl) {
    // Without Ctrl, N and Y answer a pending question and never reach the letter shortcuts; they
    // are tested before the translation step.
    if (c == 'N') {
      answer = mb::AnsNo;
      return;
    }
    if (c == 'Y') {
      answer = mb::AnsYes;
      return;
    }
  }
  // A translated table moves the shortcut letters: look the typed letter up
  // in the translated string and act as its original.
  if (std::isalpha(static_cast<unsigned char>(c))) {
    const std::string& translated = app.texts(msg::VacdLetters);
    const size_t at = translated.find(c);
    // Only positions inside the 17 original letters map; a letter found further along a longer
    // translated string keeps its own value.
    if (!translated.empty() && at != std::string::npos && at < std::char_traits<char>::length(kShortcutLetters)) {
      c = kShortcutLetters[at];
    }
  }
  if (e.ctrl) {
    // With Ctrl shortcuts turned off in the settings, a Ctrl key is swallowed rather than handed
    // to the plain-letter shortcuts.
    if (app.settings.allowCTRL) ctrlKey(c);
    return;
  }
  letterKey(c);
}

// Carries out a Ctrl shortcut and returns whether one acted; an unknown letter returns false.
bool Controller::Impl::ctrlKey(char c) {
  switch (c) {
    case 'A': {
      // The running command's own shortcut (select everything it works on).
      bool used = false;
      if (Command* c = active) dispatch(*c, [&] { used = c->onCtrlKey(self, 'A'); });
      return used;
    }
    case 'B':
      // The save's result is not checked: the beep sounds either way.
      SaveWindowBitmap(app);
      app.host.beep();
      return true;
    case 'C': return activate("mnuMChainLinesArcs", -1);
    case 'G': return activate("mnuMChainAllElements", -1);
    case 'E': return activate("mnuWEndpoints", -1);
    case 'O': {
      // Each Ctrl+O flips the analyse output; opening it first truncates the named file in the
      // program folder to empty.
      analyseOpen = !analyseOpen;
      if (analyseOpen) {
        const std::filesystem::path file = std::filesystem::path(app.location.programFolder) / app.texts(msg::AnalyseFile);
        std::ofstream(file, std::ios::trunc);
      }
      self.showPrompt(app.texts(analyseOpen ? msg::AnalyseOpened : msg::AnalyseClosed));
      app.host.beep();
      return true;
    }
    case 'P': return activate("mnuFPrint", -1);
    case 'R':
      app.redraw();
      return true;
    case 'S':
      // An empty drawing is not saved: with no end points, lines or arcs the shortcut returns
      // false.
      if (app.store.counters.endPoints + app.store.counters.lines + app.store.counters.arcs <= 0) return false;
      app.fileSave();
      return true;
    case 'Z':
      oops();
      return true;
    default:
      return false;
  }
}

// Maps a plain letter, already translated, to a menu entry, a tool button or a zoom step.
void Controller::Impl::letterKey(char c) {
  switch (c) {
    case 'A': activate("mnuWAxis", -1); break;
    case 'C': activate("btnChain", -1); break;
    case 'D': zoomEntry(kZoomDouble); break;
    case 'E': activate("mnuWEndpoints", -1); break;
    case 'F': zoomEntry(kZoomFit); break;
    case 'H': zoomEntry(kZoomHalf); break;
    case 'M': activate("mnuMBreakAtMiddle", -1); break;
    case 'P': activate("mnuMBreakAtPoint", -1); break;
    case 'R': app.redraw(); break;
    case 'T': activate("mnuMTrimOrExtend", -1); break;
    case 'U': activate("mnuMUndoChain", -1); break;
    // The action is called directly rather than through activate, so the entry's enabled and
    // visible state is not consulted.
    case 'V':
      // The rotation dialog, whether or not the menu shows its entry.
      if (auto a = actions.find("mnuWRotate"); a != actions.end() && a->second) a->second(-1);
      break;
    case 'W': zoomEntry(kZoomLast); break;
    case 'Z': zoomEntry(kZoomWindow); break;
    default: break;  // blank, "+", "-", B and S steer a backplot
  }
}

}  // namespace zk
