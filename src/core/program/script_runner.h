#pragma once
// Runs a parsed script on an Application and its Controller, printing the
// transcript as it goes: every message box and status text as the host
// records it, and what `dump` and `state` print.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commands/script/script.h"

namespace zk {

class Application;
class Controller;
class RasterCanvas;
class RecordingHost;
class ShellDialogs;

struct ScriptOptions {
  std::string scriptFolder;  // relative `open` paths start here (unless the run saved that name)
  std::string outFolder;     // relative `save` paths start here
  int windowWidth = 800;     // drawing window until a `window` line
  int windowHeight = 600;
};

struct ScriptOutcome {
  std::optional<ScriptError> error;  // the line that stopped the run
  int unmetExpectations = 0;
  bool ok() const { return !error && unmetExpectations == 0; }
};

class ScriptRunner {
 public:
  using Print = std::function<void(const std::string&)>;

  // Takes over the host's echo for the transcript and binds a drawing window
  // of the default size. `controller` may be null: then only the verbs that
  // need the Application alone run.
  ScriptRunner(Application& app, RecordingHost& host, Controller* controller, Print print,
               ScriptOptions options = {});
  ~ScriptRunner();
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  // Runs the lines in order; stops at the first line that cannot be carried
  // out. Unmet expectations are printed and counted but do not stop the run.
  ScriptOutcome run(const std::vector<ScriptLine>& lines);
  // One line; returns the error that stops the run, if any.
  std::optional<std::string> step(const ScriptLine& line);
  std::optional<std::string> tickBackplot();

 private:
  std::optional<std::string> bindWindow(int width, int height);
  std::optional<std::string> setSetting(const std::string& section, const std::string& key,
                                        const std::string& value);
  std::optional<std::string> mouseLine(const ScriptLine& line, bool pixels);
  std::optional<std::string> dialogLine(const ScriptLine& line);
  std::optional<std::string> expectLine(const ScriptLine& line);
  std::string resolve(const std::string& path, const std::string& folder) const;
  void print(const std::string& text) { print_(text); }
  // Each line of a text, without its line end.
  void printLines(const std::string& text);

  Application& app_;
  RecordingHost& host_;
  Controller* controller_;
  Print print_;
  ScriptOptions options_;
  std::unique_ptr<RasterCanvas> canvas_;
  std::unique_ptr<ShellDialogs> shellDialogs_;  // the Settings and login dialogs of the run's menus
  std::map<std::string, std::string> saved_;  // names `save` used, and where they went
  std::string settingsCopy_;  // the run's own copy of the settings file, once a `set` made one
  int unmet_ = 0;
  int defaultedInLine_ = 0;
  int queuedAnswers_ = 0;  // queued by the script, not yet taken by a question
};

// The live elements: slots 11 to the element count that are not deleted or invalid.
int LiveElementCount(const Application& app);

}  // namespace zk
