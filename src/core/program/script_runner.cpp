/*
 * Plays a test script against the application through a recording host. step dispatches each
 * line's verb to handlers for files, menus, mouse, keys, dialogs, queued answers, settings and
 * inspection, and output goes through print_. The constructor hooks the host's echo, file
 * resolution and clock. As a result, questions print with their answers, relative names read
 * beside the script and write to the output folder, and time moves only by script. run advances
 * the clock per line, lets idle work finish, prints beeps and stops at the first error. At the
 * end, queued answers or choices never consumed count as unmet expectations, alongside failed
 * expect lines.
 */
#include "program/script_runner.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>

#include "chains/chain_files.h"
#include "commands/backplot_session.h"
#include "commands/controller.h"
#include "files/dump_format.h"
#include "files/file_system.h"
#include "program/application.h"
#include "program/shell_dialogs.h"
#include "base/ini_file.h"
#include "base/recording_host.h"
#include "view/raster_canvas.h"

namespace zk {

namespace {

constexpr double kLineMs = 1000;  // script time between two lines
constexpr int kMaxDefaultedQuestions = 10;
constexpr int kMostIdleSteps = 100000;  // idle work that never ends still ends the line

// Only trailing spaces and tabs go; prompts are compared in this form.
std::string TrimRight(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return s;
}

// Joins the words from index `from` on, single-spaced: {"a","b","c"} from 1 gives "b c".
std::string Join(const std::vector<std::string>& words, size_t from = 0) {
  std::string s;
  for (size_t i = from; i < words.size(); ++i) {
    if (i > from) s += ' ';
    s += words[i];
  }
  return s;
}

struct MouseWords {
  MouseButton button = MouseButton::None;
  bool ctrl = false, shift = false, alt = false;
};

// Modifier and button words may come in any order. Unknown words are ignored, and a later button
// word overrides an earlier one.
MouseWords ReadMouseWords(const std::vector<std::string>& a, size_t from) {
  MouseWords w;
  for (size_t i = from; i < a.size(); ++i) {
    MouseButton b;
    if (a[i] == "ctrl") w.ctrl = true;
    else if (a[i] == "shift") w.shift = true;
    else if (a[i] == "alt") w.alt = true;
    else if (ParseButtonWord(a[i], b)) w.button = b;
  }
  return w;
}

}  // namespace

// Counts the slots after the scratch ones, up to store.count, leaving out any slot whose type is
// negative.
int LiveElementCount(const Application& app) {
  int n = 0;
  for (int32_t j = kScratchSlots + 1; j <= app.store.count; ++j)
    if (app.store.typeAt(j) >= 0) ++n;
  return n;
}

ScriptRunner::ScriptRunner(Application& app, RecordingHost& host, Controller* controller, Print print,
                           ScriptOptions options)
    : app_(app), host_(host), controller_(controller), print_(std::move(print)), options_(std::move(options)) {
  host_.echo = [this](const std::string& line) {
    // A question's line carries the answer it got, queued or default.
    if (line.rfind("message ", 0) == 0 && !host_.messages.empty()) {
      const RecordingHost::Message& m = host_.messages.back();
      // Only questions, with buttons beyond OK alone, print their answer and may use up a queued
      // one.
      if ((m.style & mb::ButtonMask) != mb::Ok) {
        print_(line + " -> " + AnswerWord(m.answer));
        if (!m.defaulted) --queuedAnswers_;
        // A question the program keeps asking (Save Changes when no file
        // name can be chosen) would loop for ever on default answers: after
        // a few, Cancel ends it and the line fails.
        if (m.defaulted && ++defaultedInLine_ == kMaxDefaultedQuestions) {
          host_.queueAnswer(mb::AnsCancel);
          ++queuedAnswers_;
        }
        return;
      }
    }
    print_(line);
  };
  // A chosen file's relative name is read beside the script and written
  // into the output folder, as `open` and `save` do.
  host_.resolveFile = [this](const FileRequest& req, const std::string& path) {
    // Save and folder choices resolve into the output folder and are remembered under the typed
    // name. A later open or file choice of that name then finds the written file.
    if (req.save || req.folder) {
      const std::string resolved = resolve(path, options_.outFolder);
      saved_[path] = resolved;
      return resolved;
    }
    const auto saved = saved_.find(path);
    return saved != saved_.end() ? saved->second : resolve(path, options_.scriptFolder);
  };
  // A script's time is its own: each line comes a second after the one
  // before (well past the mouse bounce guard), and every look at the clock
  // moves it on a millisecond, so a replay never depends on machine speed.
  host_.scriptedClock = true;
  host_.clockStep = 1;
  // ShellDialogs needs a controller, so without one it is never made.
  if (controller_) shellDialogs_ = std::make_unique<ShellDialogs>(app_, *controller_);
  bindWindow(options_.windowWidth, options_.windowHeight);
}

ScriptRunner::~ScriptRunner() {
  // The main window is unhooked only if it still points at this runner's canvas, which dies with
  // the runner.
  if (app_.view.canvases[kMainWindow] == canvas_.get()) app_.view.canvases[kMainWindow] = nullptr;
  host_.echo = nullptr;
  host_.resolveFile = nullptr;
  // The whole temporary folder made by setSetting is removed; errors are swallowed through ec.
  if (!settingsCopy_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::path(settingsCopy_).parent_path(), ec);
  }
}

ScriptOutcome ScriptRunner::run(const std::vector<ScriptLine>& lines) {
  ScriptOutcome out;
  for (const ScriptLine& line : lines) {
    host_.clock += kLineMs;
    const int beepsBefore = host_.beeps;
    // The limit on defaulted questions counts per line, so it restarts here.
    defaultedInLine_ = 0;
    std::optional<std::string> e = step(line);
    // The script waits between lines as a user looking at a dialog would:
    // the work it does meanwhile (a browser page's pictures) gets done.
    if (!e && controller_)
      for (int n = 0; n < kMostIdleSteps && controller_->idle(); ++n) {
      }
    // A rejected pick only beeps: show it where it happened.
    for (int i = beepsBefore; i < host_.beeps; ++i) print("beep");
    if (!e && defaultedInLine_ >= kMaxDefaultedQuestions)
      e = "a question kept coming back without a queued answer; it was cancelled";
    if (e) {
      out.error = ScriptError{line.number, line.verb + ": " + *e};
      break;
    }
  }
  // An answer nobody asked for means the run went differently from the script.
  if (!out.error && queuedAnswers_ > 0) {
    // Each kind of leftover queue adds one to unmet_, whatever its size: two leftover answers and
    // one leftover file choice add 2.
    ++unmet_;
    print("unmet: " + std::to_string(queuedAnswers_) + " queued answer" + (queuedAnswers_ == 1 ? " was" : "s were") +
          " never asked for");
  }
  if (!out.error && host_.queuedFiles() > 0) {
    ++unmet_;
    const size_t n = host_.queuedFiles();
    print("unmet: " + std::to_string(n) + " queued file choice" + (n == 1 ? " was" : "s were") + " never asked for");
  }
  if (!out.error && host_.queuedColours() > 0) {
    ++unmet_;
    const size_t n = host_.queuedColours();
    print("unmet: " + std::to_string(n) + " queued colour choice" + (n == 1 ? " was" : "s were") + " never asked for");
  }
  if (!out.error && host_.queuedPopups() > 0) {
    ++unmet_;
    const size_t n = host_.queuedPopups();
    print("unmet: " + std::to_string(n) + " queued menu choice" + (n == 1 ? " was" : "s were") + " never asked for");
  }
  out.unmetExpectations = unmet_;
  return out;
}

// Absolute paths, and any path when the folder is empty, come back unchanged; otherwise "a.geo"
// with folder "out" gives "out" joined with "a.geo".
std::string ScriptRunner::resolve(const std::string& path, const std::string& folder) const {
  const std::filesystem::path p(path);
  if (p.is_absolute() || folder.empty()) return path;
  return (std::filesystem::path(folder) / p).string();
}

// Replaces the runner's canvas and points the main window at it. It never reports an error, so
// step can return its result directly.
std::optional<std::string> ScriptRunner::bindWindow(int width, int height) {
  canvas_ = std::make_unique<RasterCanvas>(width, height, app_.renderer.background());
  app_.view.canvases[kMainWindow] = canvas_.get();
  // As a resized window does: fit when AutoFit is ticked, else redraw.
  if (app_.view.autoFit) {
    app_.viewCommands.zoomFit();
  } else {
    app_.redraw();
  }
  return std::nullopt;
}

std::optional<std::string> ScriptRunner::setSetting(const std::string& section, const std::string& key,
                                                    const std::string& value) {
  // The run changes its own copy of the settings file, never the user's.
  if (settingsCopy_.empty() && !app_.usesSettingsCopies()) {
    std::random_device rd;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zk-run-" + std::to_string(rd()) + std::to_string(rd()));
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return "cannot make a folder for the run's settings: " + ec.message();
    const std::string name = app_.ini ? std::filesystem::path(app_.ini->path()).filename().string() : "";
    settingsCopy_ = (folder / (name.empty() ? std::string(kAppName) + ".INI" : name)).string();
    const std::string text = app_.ini ? app_.ini->text() : std::string();
    // A true result from WriteFileAtomically is taken as failure.
    if (WriteFileAtomically(settingsCopy_, text)) return "cannot write " + settingsCopy_;
    // From here app_.ini reads and writes the copy, which the destructor deletes with its folder.
    app_.ini = std::make_unique<IniFile>(settingsCopy_, host_, app_.texts);
  }
  if (!app_.ini->write(section, key, value)) return "cannot change " + section + "/" + key;
  // Each change is applied at once, as a running program would take it.
  app_.applySettings();
  return std::nullopt;
}

std::optional<std::string> ScriptRunner::mouseLine(const ScriptLine& line, bool pixels) {
  if (!controller_) return "the drawing window is not available";
  const auto& a = line.args;
  // With pixel, the first argument is the action and the coordinates follow it; otherwise the verb
  // is the action. e.drawing tells whether x and y are drawing or pixel coordinates.
  const size_t at = pixels ? 1 : 0;
  const std::string action = pixels ? a[0] : line.verb;
  double x = 0, y = 0;
  ParseScriptNumber(a[at], x);
  ParseScriptNumber(a[at + 1], y);
  const MouseWords w = ReadMouseWords(a, at + 2);
  MouseEvent e;
  e.x = x;
  e.y = y;
  e.drawing = !pixels;
  e.ctrl = w.ctrl;
  e.shift = w.shift;
  e.alt = w.alt;
  e.button = w.button;
  // Every action except move defaults to the left button when none is named.
  if (action != "move" && e.button == MouseButton::None) e.button = MouseButton::Left;
  if (action == "move") {
    e.kind = MouseEvent::Kind::Move;
    controller_->mouse(e);
  } else if (action == "press") {
    e.kind = MouseEvent::Kind::Press;
    controller_->mouse(e);
  } else if (action == "release") {
    e.kind = MouseEvent::Kind::Release;
    controller_->mouse(e);
  } else {
    // click, and any unrecognised action word after pixel, is a press followed by a release at the
    // same point.
    e.kind = MouseEvent::Kind::Press;
    controller_->mouse(e);
    e.kind = MouseEvent::Kind::Release;
    controller_->mouse(e);
  }
  return std::nullopt;
}

std::optional<std::string> ScriptRunner::dialogLine(const ScriptLine& line) {
  if (!controller_) return "dialogs are not available";
  DialogModel& d = controller_->dialog();
  if (!d.open) return "no dialog is open";
  const auto& a = line.args;
  if (line.verb == "values") {
    // values fills the fields in order and then presses OK. Fewer words than fields leave the
    // remaining fields as they are.
    if (a.size() > d.fields.size())
      return d.form + " has " + std::to_string(d.fields.size()) + " fields, not " + std::to_string(a.size());
    for (size_t i = 0; i < a.size(); ++i) d.fields[i].text = a[i];
    controller_->dialogResult(true);
  } else if (line.verb == "cancel") {
    controller_->dialogResult(false);
  } else if (line.verb == "field") {
    DialogField* f = d.field(a[0]);
    if (!f) return d.form + " has no field " + a[0];
    if (!f->enabled || f->readOnly) return a[0] + " is disabled";
    // Typed, then left for the next box, as a user moves on.
    controller_->dialogFieldLeft(a[0], a[1]);
  } else if (line.verb == "button") {
    DialogButton* b = d.button(a[0]);
    if (!b) return d.form + " has no button " + a[0];
    if (!b->visible || !b->enabled) return a[0] + " is disabled";
    // With no second word the click is single; "double" gives a double click; any other word gives
    // a right click.
    const ButtonClick click = a.size() < 2 ? ButtonClick::Single
                              : a[1] == "double" ? ButtonClick::Double
                                                 : ButtonClick::Right;
    controller_->dialogButton(a[0], click);
  } else if (line.verb == "item" && !d.tabsName.empty() && a[0] == d.tabsName) {
    if (!controller_->dialogChoice(a[0], -1, a[1])) return d.form + " has no tab " + a[1];
  } else if (line.verb == "item") {
    DialogChoice* c = d.choice(a[0]);
    if (!c) return d.form + " has no list " + a[0];
    if (!c->enabled) return a[0] + " is disabled";
    // A text not in the list goes on with index -1. When the text repeats, the last matching item
    // is used.
    int index = -1;
    for (size_t i = 0; i < c->items.size(); ++i)
      if (c->items[i] == a[1]) index = static_cast<int>(i);
    controller_->dialogChoice(a[0], index, a[1]);
  } else {
    DialogOption* o = d.option(a[0]);
    if (!o) return d.form + " has no option or check box " + a[0];
    if (line.verb == "option" && o->group < 0) return a[0] + " is a check box: use check";
    if (line.verb == "check" && o->group >= 0) return a[0] + " is an option button: use option";
    if (!o->visible) return a[0] + " is not shown";
    if (!o->enabled) return a[0] + " is disabled";
    // option always turns its button on; check turns the box on only for "on".
    controller_->dialogOptionToggled(a[0], line.verb == "option" || a[1] == "on");
  }
  return std::nullopt;
}

// A trailing newline adds no empty last line, while an empty line in the middle prints empty:
// "a\n\nb" prints "a", "" and "b".
void ScriptRunner::printLines(const std::string& text) {
  size_t from = 0;
  while (from < text.size()) {
    size_t nl = text.find('\n', from);
    if (nl == std::string::npos) nl = text.size();
    std::string line = text.substr(from, nl - from);
    if (!line.empty() && line.back() == '\r') line.pop_back();  // chain files end lines in CR LF
    print(line);
    from = nl + 1;
  }
}

std::optional<std::string> ScriptRunner::expectLine(const ScriptLine& line) {
  const auto& a = line.args;
  std::string failure;
  // An expect line never stops the run: a mismatch prints an unmet line and adds one to unmet_.
  if (line.verb == "expect-count") {
    int want = 0;
    ParseScriptInt(a[0], want);
    const int have = LiveElementCount(app_);
    if (have != want) failure = std::to_string(have) + " elements";
  } else {
    if (!controller_) return "the command state is not available";
    if (line.verb == "expect-state") {
      int cmd = 0, stage = 0;
      ParseScriptInt(a[0], cmd);
      ParseScriptInt(a[1], stage);
      const int have = static_cast<int>(controller_->stage());
      if (controller_->command() != cmd || have != stage)
        failure = "command " + std::to_string(controller_->command()) + " stage " + std::to_string(have);
    } else {
      // Any expect- verb other than expect-count and expect-state compares the prompt with the
      // joined arguments.
      const std::string have = TrimRight(controller_->prompt());
      if (have != TrimRight(Join(a))) failure = "prompt \"" + have + "\"";
    }
  }
  if (!failure.empty()) {
    ++unmet_;
    print("unmet line " + std::to_string(line.number) + ": " + line.verb + " " + Join(a) + " (have " + failure + ")");
  }
  return std::nullopt;
}

// What the window's timer does for a running backplot, without the waits:
// the replay goes on until it waits for a key or a button, or ends. Then
// the control window is printed as it stands.
std::optional<std::string> ScriptRunner::tickBackplot() {
  if (!controller_) return "the drawing window is not available";
  BackplotSession& b = controller_->backplot();
  if (!b.shown()) return "no backplot window is up";
  constexpr int kMostTicks = 1000000;  // a replay that never waits still ends the line
  // The replay advances until it waits for input or reaches kMostTicks.
  for (int n = 0; b.delayMs() != kWaitForInput && n < kMostTicks; ++n) b.advance();
  const DialogModel& m = b.model();
  print("backplot " + m.caption + ": " + std::to_string(b.drawn().size()) + " moves drawn");
  if (!m.fields.empty()) {
    std::string text = m.fields.front().text;
    // Carriage returns are stripped so that getline splits on bare newlines.
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    std::istringstream lines(text);
    for (std::string l; std::getline(lines, l);) print("  " + l);
  }
  return std::nullopt;
}

std::optional<std::string> ScriptRunner::step(const ScriptLine& line) {
  const std::string& v = line.verb;
  const auto& a = line.args;
  if (v == "window") {
    int w = 0, h = 0;
    ParseScriptInt(a[0], w);
    ParseScriptInt(a[1], h);
    return bindWindow(w, h);
  }
  if (v == "open") {
    // A name this run saved under opens what it saved; others are found
    // beside the script.
    const auto saved = saved_.find(a[0]);
    // The lookup uses the name as typed, the same key save stores under.
    const std::string path = saved != saved_.end() ? saved->second : resolve(a[0], options_.scriptFolder);
    if (!FileExists(path)) return "cannot read '" + path + "'";
    // Any command in progress is escaped first, so the open is not taken as input to it.
    if (controller_) controller_->escape();
    app_.fileOpen(path);
    return std::nullopt;
  }
  if (v == "save") {
    const std::string path = resolve(a[0], options_.outFolder);
    if (!app_.fileSaveAs(path)) return "'" + path + "' was not written";
    saved_[a[0]] = path;
    return std::nullopt;
  }
  if (v == "new") {
    if (controller_) controller_->escape();
    app_.fileNew();
    return std::nullopt;
  }
  if (v == "menu") {
    if (!controller_) return "menus are not available";
    int index = -1;
    if (a.size() == 2) ParseScriptInt(a[1], index);
    // A refused menu is printed, not treated as an error, so the script goes on.
    if (!controller_->activate(a[0], index)) print("refused " + Join(a));
    return std::nullopt;
  }
  if (v == "press" || v == "release" || v == "click" || v == "move") return mouseLine(line, false);
  if (v == "pixel") return mouseLine(line, true);
  if (v == "key") {
    if (!controller_) return "the drawing window is not available";
    KeyEvent k;
    ParseKeyName(a[0], k);
    if (a.size() == 2) k.kind = a[1] == "down" ? KeyEvent::Kind::Down : KeyEvent::Kind::Up;
    controller_->key(k);
    return std::nullopt;
  }
  if (v == "values" || v == "cancel" || v == "option" || v == "check" || v == "field" || v == "button" ||
      v == "item")
    return dialogLine(line);
  if (v == "answer") {
    int code = 0;
    ParseAnswerWord(a[0], code);
    host_.queueAnswer(code);
    ++queuedAnswers_;
    return std::nullopt;
  }
  if (v == "choose-file") {
    FileAnswer f;
    if (a[0] != "cancel") {
      f.accepted = true;
      f.path = a[0];
      if (a.size() == 2) ParseScriptInt(a[1], f.filterIndex);
    }
    host_.queueFile(std::move(f));
    return std::nullopt;
  }
  if (v == "choose-colour") {
    std::optional<int32_t> c;
    if (a[0] != "cancel") {
      int r = 0, g = 0, b = 0;
      ParseScriptInt(a[0], r);
      ParseScriptInt(a[1], g);
      ParseScriptInt(a[2], b);
      // The channels are packed red lowest: 255 0 0 gives 255, and 0 0 255 gives 16711680.
      c = r + 256 * g + 65536 * b;
    }
    host_.queueColour(c);
    return std::nullopt;
  }
  if (v == "choose-menu") {
    // cancel queues an empty name for the pop-up choice.
    host_.queuePopup(a[0] == "cancel" ? std::string() : a[0]);
    return std::nullopt;
  }
  if (v == "set") return setSetting(a[0], a[1], a[2]);
  if (v == "setting") {
    // What the settings file holds now, as the next start would read it.
    const std::optional<std::string> value = app_.ini ? app_.ini->find(a[0], a[1]) : std::nullopt;
    print("setting " + a[0] + " " + a[1] + (value ? " = " + *value : " is not set"));
    return std::nullopt;
  }
  if (v == "dump") {
    printLines(DumpStore(app_.store));
    return std::nullopt;
  }
  if (v == "chains") {
    // Every chain file, in name order, under the number of its chain.
    const ChainWork& chains = app_.chains;
    // Each chain file in the temporary folder is headed by the number in its stem; a stem that
    // does not begin with digits gives 0.
    for (const std::string& f : chains.files.list(chains.settings.tempDirectory, ".CW$")) {
      print("chain " + std::to_string(std::atoi(ChainFileStem(f).c_str())));
      if (const std::optional<std::string> text = chains.files.read(f)) printLines(*text);
    }
    return std::nullopt;
  }
  if (v == "state") {
    if (!controller_) return "the command state is not available";
    std::string s = "state " + std::to_string(controller_->command()) + " " +
                    std::to_string(static_cast<int>(controller_->stage()));
    // A window selection in progress says so: its mode is part of the state.
    if (const WindowMode mode = controller_->windowMode(); mode != WindowMode::None)
      s += " [window " + std::to_string(static_cast<int>(mode)) + "]";
    const std::string prompt = TrimRight(controller_->prompt());
    if (!prompt.empty()) s += " " + prompt;
    print(s);
    return std::nullopt;
  }
  if (v == "tick") return tickBackplot();
  if (v.rfind("expect-", 0) == 0) return expectLine(line);
  return "unknown verb";
}

}  // namespace zk
