#pragma once
// The line-based script language that replays what is done in the drawing
// window: one verb per line, blanks between arguments, "double quotes" around
// an argument with blanks, "#" to the end of the line a comment. Parsing
// checks every line before anything runs, so a script with a typo does
// nothing at all.

#include <string>
#include <string_view>
#include <vector>

#include "commands/input_events.h"

namespace zk {

struct ScriptLine {
  int number = 0;  // 1-based line of the file
  std::string verb;
  std::vector<std::string> args;
};

struct ScriptError {
  int line = 0;  // 0: not tied to a line
  std::string message;
};

struct ParsedScript {
  std::vector<ScriptLine> lines;
  std::vector<ScriptError> errors;
  bool ok() const { return errors.empty(); }
};

ParsedScript ParseScript(std::string_view text);

// Splits one line into arguments: blanks separate, double quotes group, an
// unquoted "#" ends the line. False (and `error` set) for an unclosed quote.
bool SplitScriptLine(std::string_view line, std::vector<std::string>& out, std::string& error);

// Quotes an argument when it needs it (blanks, quotes, "#", empty).
std::string QuoteScriptArg(const std::string& arg);

// Script words for mouse buttons ("left", "right", "middle").
const char* ButtonWord(MouseButton b);
bool ParseButtonWord(std::string_view word, MouseButton& out);

// A key as scripts write it: "Esc", "A", "Ctrl+A", "Shift+Ctrl+F1". Returns
// false for a name the drawing window has no key for.
bool ParseKeyName(std::string_view name, KeyEvent& out);
std::string KeyName(const KeyEvent& e);

// Answer words ("yes", "no", "cancel", "ok", "abort", "retry", "ignore") and
// the message box answer codes they stand for.
bool ParseAnswerWord(std::string_view word, int& answer);
const char* AnswerWord(int answer);

// A number as scripts write it: decimal point ".", no trailing junk.
bool ParseScriptNumber(std::string_view text, double& out);
bool ParseScriptInt(std::string_view text, int& out);
// Shortest text that reads back as the same number.
std::string ScriptNumber(double v);

}  // namespace zk
