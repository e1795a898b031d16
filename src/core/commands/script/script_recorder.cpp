/*
 * Turns live user actions into script lines that ParseScript accepts, passing each line to the
 * sink as it is written and keeping all of them in lines_. Event lines are held rather than
 * written at once. Answers to questions an event raised (answer, choose-file, choose-colour,
 * choose-menu) collect in answers_ until the next event or comment flushes them, and they are
 * written before the held event. A run of mouse moves collapses to its last move. Dialog results,
 * button clicks, choices and field edits flush first and then hold their lines. The destructor
 * flushes whatever is left.
 */
#include "commands/script/script_recorder.h"

#include "commands/script/script.h"

namespace zk {

ScriptRecorder::ScriptRecorder(std::function<void(const std::string&)> sink) : sink_(std::move(sink)) {}

ScriptRecorder::~ScriptRecorder() { flush(); }

// The sink is optional; lines_ keeps every written line either way.
void ScriptRecorder::writeLine(const std::string& line) {
  if (sink_) sink_(line);
  lines_.push_back(line);
}

void ScriptRecorder::flush() {
  // A replay queues answers before the line whose event asks the question.
  for (const std::string& a : answers_) writeLine(a);
  for (const std::string& l : held_) writeLine(l);
  answers_.clear();
  held_.clear();
  // Reset here, or the next move would replace held_.back() in an empty list.
  heldIsMove_ = false;
}

// A held move is replaced only while no answers wait. Answers belong to the held move's event, so
// replacing that move would tie them to a later move.
void ScriptRecorder::hold(std::string line, bool isMove) {
  // Only the last of a run of moves matters to the controller's state.
  if (isMove && heldIsMove_ && answers_.empty()) {
    held_.back() = std::move(line);
    return;
  }
  flush();
  held_.push_back(std::move(line));
  heldIsMove_ = isMove;
}

void ScriptRecorder::window(int width, int height) {
  hold("window " + std::to_string(width) + " " + std::to_string(height));
}

void ScriptRecorder::open(const std::string& path) { hold("open " + QuoteScriptArg(path)); }

void ScriptRecorder::save(const std::string& path) { hold("save " + QuoteScriptArg(path)); }

void ScriptRecorder::newDrawing() { hold("new"); }

void ScriptRecorder::activate(const std::string& control, int index) {
  hold("menu " + QuoteScriptArg(control) + (index >= 0 ? " " + std::to_string(index) : std::string()));
}

void ScriptRecorder::mouse(const MouseEvent& e) {
  const char* action = e.kind == MouseEvent::Kind::Press     ? "press"
                       : e.kind == MouseEvent::Kind::Release ? "release"
                                                             : "move";
  // Events in drawing coordinates use the bare verb. Others get the "pixel" prefix, which
  // PixelArgs expects in front of press, release or move.
  std::string line = e.drawing ? std::string(action) : std::string("pixel ") + action;
  line += " " + ScriptNumber(e.x) + " " + ScriptNumber(e.y);
  // MouseButton::None is left out, matching the optional button word in MouseArgs.
  if (e.button != MouseButton::None) line += std::string(" ") + ButtonWord(e.button);
  if (e.ctrl) line += " ctrl";
  if (e.shift) line += " shift";
  if (e.alt) line += " alt";
  hold(std::move(line), e.kind == MouseEvent::Kind::Move);
}

void ScriptRecorder::key(const KeyEvent& e) {
  std::string line = "key " + QuoteScriptArg(KeyName(e));
  if (e.kind == KeyEvent::Kind::Down) line += " down";
  if (e.kind == KeyEvent::Kind::Up) line += " up";
  hold(std::move(line));
}

void ScriptRecorder::dialog(const DialogModel& d, bool accepted) {
  flush();
  if (!accepted) {
    held_.push_back("cancel");
    return;
  }
  // Options with a group of 0 or more are written only when checked, naming the one picked.
  // Options with a negative group are written as check on or off.
  for (const DialogOption& o : d.options) {
    if (o.group >= 0) {
      if (o.checked) held_.push_back("option " + QuoteScriptArg(o.name));
    } else {
      held_.push_back("check " + QuoteScriptArg(o.name) + (o.checked ? " on" : " off"));
    }
  }
  std::string values = "values";
  // Every field is added in model order, quoted as needed. An empty text becomes "", so later
  // fields keep their places.
  for (const DialogField& f : d.fields) values += " " + QuoteScriptArg(f.text);
  held_.push_back(values);
}

namespace {
// Only fields a user could type in, enabled and not read-only, are replayed.
void HoldFields(std::vector<std::string>& held, const DialogModel& d) {
  for (const DialogField& f : d.fields)
    if (f.enabled && !f.readOnly) held.push_back("field " + QuoteScriptArg(f.name) + " " + QuoteScriptArg(f.text));
}
}  // namespace

void ScriptRecorder::dialogButton(const DialogModel& d, const std::string& name, ButtonClick click) {
  flush();
  HoldFields(held_, d);
  // A single left click adds no word, matching ButtonArgs' one-argument form.
  const char* how = click == ButtonClick::Double ? " double" : click == ButtonClick::Right ? " right" : "";
  held_.push_back("button " + QuoteScriptArg(name) + how);
}

void ScriptRecorder::dialogChoice(const DialogModel& d, const std::string& name, const std::string& text) {
  flush();
  HoldFields(held_, d);
  held_.push_back("item " + QuoteScriptArg(name) + " " + QuoteScriptArg(text));
}

// Unknown names write nothing, but the flush still happens.
void ScriptRecorder::dialogFieldLeft(const DialogModel& d, const std::string& name) {
  flush();
  if (const DialogField* f = d.field(name)) held_.push_back("field " + QuoteScriptArg(name) + " " + QuoteScriptArg(f->text));
}

void ScriptRecorder::answer(int answer) {
  answers_.push_back(std::string("answer ") + AnswerWord(answer));
}

void ScriptRecorder::chooseFile(const FileAnswer& choice) {
  // A refused choice and an empty path are both recorded as cancel.
  if (!choice.accepted || choice.path.empty()) {
    answers_.push_back("choose-file cancel");
    return;
  }
  // A bare "cancel" would read back as the cancelled choice.
  const std::string path = choice.path == "cancel" ? "./cancel" : choice.path;
  std::string line = "choose-file " + QuoteScriptArg(path);
  // Filter 1 or less is left out; ChooseFileArgs accepts only 1 or more as a second argument.
  if (choice.filterIndex > 1) line += " " + std::to_string(choice.filterIndex);
  answers_.push_back(std::move(line));
}

void ScriptRecorder::chooseColour(std::optional<int32_t> colour) {
  if (!colour) {
    answers_.push_back("choose-colour cancel");
    return;
  }
  const int32_t c = *colour;
  // Red is the low byte: 255 is written as "255 0 0" and 65536 as "0 0 1".
  answers_.push_back("choose-colour " + std::to_string(c & 255) + " " + std::to_string((c >> 8) & 255) + " " +
                     std::to_string((c >> 16) & 255));
}

void ScriptRecorder::chooseMenu(const std::string& entry) {
  // An empty entry is recorded as a cancelled menu choice.
  answers_.push_back("choose-menu " + (entry.empty() ? std::string("cancel") : QuoteScriptArg(entry)));
}

// Flushing first keeps the comment after the lines recorded before it.
void ScriptRecorder::comment(const std::string& text) {
  flush();
  writeLine("# " + text);
}

}  // namespace zk
