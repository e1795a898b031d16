#pragma once
// Turns what the window hands the controller into script lines, so a session
// can be replayed headless (`zelkora-cli run`). Call each method just before
// passing the same event on: answers to questions asked while that event runs
// are then written in front of its line, where a replay has to queue them.

#include <functional>
#include <string>
#include <vector>

#include "commands/input_events.h"
#include "commands/input_recorder.h"
#include "base/dialog_model.h"
#include "base/host.h"

namespace zk {

class ScriptRecorder final : public InputRecorder {
 public:
  // Every finished line goes to `sink` (a file, a list); without one they
  // collect in lines().
  explicit ScriptRecorder(std::function<void(const std::string&)> sink = {});
  ~ScriptRecorder() override;

  void window(int width, int height);
  void open(const std::string& path);
  void save(const std::string& path);
  void newDrawing();
  void activate(const std::string& control, int index = -1) override;
  void mouse(const MouseEvent& e) override;
  void key(const KeyEvent& e) override;
  // The dialog as the user leaves it: options, check boxes, then its fields
  // and OK, or Cancel.
  void dialog(const DialogModel& d, bool accepted) override;
  // A push button or a list of the open dialog: the fields as typed so far
  // first, so that replaying the button sees them.
  void dialogButton(const DialogModel& d, const std::string& name, ButtonClick click) override;
  void dialogChoice(const DialogModel& d, const std::string& name, const std::string& text) override;
  // A field left with what it holds: a `field` line, which leaves it again
  // when replayed.
  void dialogFieldLeft(const DialogModel& d, const std::string& name) override;
  // A question was answered while the last recorded event ran.
  void answer(int answer);
  // A file chooser was answered (or cancelled) while the last recorded event
  // ran. The path is written as chosen: the dialog's absolute paths replay
  // to the same files.
  void chooseFile(const FileAnswer& choice);
  // A colour chooser was answered (nothing: cancelled).
  void chooseColour(std::optional<int32_t> colour);
  // An entry was chosen from a pop-up menu ("": it was dismissed).
  void chooseMenu(const std::string& entry);
  void comment(const std::string& text);

  // Writes the line still held back for answers.
  void flush();
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  void hold(std::string line, bool isMove = false);
  void writeLine(const std::string& line);

  std::function<void(const std::string&)> sink_;
  std::vector<std::string> lines_;
  std::vector<std::string> held_;   // the last event's line(s), answers not yet known
  std::vector<std::string> answers_;
  bool heldIsMove_ = false;
};

}  // namespace zk
