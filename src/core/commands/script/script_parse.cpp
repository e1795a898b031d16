// Reading script text: splitting lines, the verbs and their arguments.

#include <charconv>
#include <cmath>
#include <string>

#include "commands/menu_model.h"
#include "commands/script/script.h"
#include "base/host.h"

namespace zk {

namespace {

// Carriage return counts as a blank, so lines from text with CRLF endings split the same way as
// lines ending in a bare LF.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Exact, case-sensitive match against a fixed word list.
bool OneOf(std::string_view w, std::initializer_list<std::string_view> words) {
  for (std::string_view x : words)
    if (w == x) return true;
  return false;
}

// Modifiers may repeat and come in any order; MouseArgs does not check for duplicates.
bool IsModifierWord(std::string_view w) { return OneOf(w, {"ctrl", "shift", "alt"}); }

// What a line's arguments must look like; the empty text when they fit.
using Check = std::string (*)(const std::vector<std::string>& a);

// Returns the empty text when lo <= size <= hi. Otherwise it builds a message, for example "takes
// 1 argument" or "takes 1 to 2 arguments".
std::string Count(const std::vector<std::string>& a, size_t lo, size_t hi) {
  if (a.size() >= lo && a.size() <= hi) return {};
  if (lo == hi) return "takes " + std::to_string(lo) + (lo == 1 ? " argument" : " arguments");
  return "takes " + std::to_string(lo) + " to " + std::to_string(hi) + " arguments";
}

// Both helpers return the empty text when the text parses, and a message quoting the text when it
// does not.
std::string Number(const std::string& s) {
  double v;
  return ParseScriptNumber(s, v) ? std::string() : "'" + s + "' is not a number";
}

std::string Integer(const std::string& s) {
  int v;
  return ParseScriptInt(s, v) ? std::string() : "'" + s + "' is not a whole number";
}

// X Y [button] [ctrl|shift|alt ...]
std::string MouseArgs(const std::vector<std::string>& a, size_t from) {
  // Checks X and Y as numbers starting at index from, then the words after them. At most one
  // button word is allowed: "3 4 ctrl left" passes, but in "3 4 left right" the second button word
  // fails the modifier test and is refused.
  if (a.size() < from + 2) return "needs X and Y";
  for (size_t i = from; i < from + 2; ++i)
    if (std::string e = Number(a[i]); !e.empty()) return e;
  bool button = false;
  for (size_t i = from + 2; i < a.size(); ++i) {
    MouseButton b;
    if (!button && ParseButtonWord(a[i], b)) {
      button = true;
      continue;
    }
    if (!IsModifierWord(a[i])) return "'" + a[i] + "' is not a button (left, right, middle) or ctrl, shift, alt";
  }
  return {};
}

std::string NoArgs(const std::vector<std::string>& a) { return Count(a, 0, 0); }
std::string OnePath(const std::vector<std::string>& a) { return Count(a, 1, 1); }
std::string AnyArgs(const std::vector<std::string>&) { return {}; }

// Each side must be a whole number from 1 to 20000. A side that does not parse reuses Integer's
// message.
std::string WindowArgs(const std::vector<std::string>& a) {
  if (std::string e = Count(a, 2, 2); !e.empty()) return e;
  for (const std::string& s : a) {
    int v;
    if (!ParseScriptInt(s, v)) return Integer(s);
    if (v < 1 || v > 20000) return "a window side of " + s + " pixels is outside 1 to 20000";
  }
  return {};
}

// The first argument must name a known control. Any second argument must be a whole number, of any
// sign.
std::string MenuArgs(const std::vector<std::string>& a) {
  if (std::string e = Count(a, 1, 2); !e.empty()) return e;
  // A misspelt name would only be refused when the line runs, after the
  // lines before it had changed the drawing: catch it with the other typos.
  if (!IsKnownControl(a[0])) {
    std::string e = "'" + a[0] + "' is not a menu entry or tool bar control";
    if (const std::string near = NearestControl(a[0]); !near.empty()) e += " (did you mean " + near + "?)";
    return e;
  }
  // A missing index is allowed here; a present one must parse as an integer.
  return a.size() == 2 ? Integer(a[1]) : std::string();
}

std::string PointerArgs(const std::vector<std::string>& a) { return MouseArgs(a, 0); }

// The first word is the action and the mouse arguments follow from index 1. This matches the
// recorder's "pixel press X Y ..." lines.
std::string PixelArgs(const std::vector<std::string>& a) {
  if (a.empty() || !OneOf(a[0], {"press", "release", "click", "move"}))
    return "needs press, release, click or move first";
  return MouseArgs(a, 1);
}

// The key name is checked with ParseKeyName. An optional second word, down or up, gives a
// one-sided event.
std::string KeyArgs(const std::vector<std::string>& a) {
  if (std::string e = Count(a, 1, 2); !e.empty()) return e;
  KeyEvent k;
  if (!ParseKeyName(a[0], k)) return "'" + a[0] + "' is not a key of the drawing window";
  if (a.size() == 2 && !OneOf(a[1], {"down", "up"})) return "'" + a[1] + "' is not down or up";
  return {};
}

std::string OptionArgs(const std::vector<std::string>& a) { return Count(a, 1, 1); }

// The second argument must be exactly on or off; the first, the box's name, is not checked here.
std::string CheckArgs(const std::vector<std::string>& a) {
  if (std::string e = Count(a, 2, 2); !e.empty()) return e;
  return OneOf(a[1], {"on", "off"}) ? std::string() : "'" + a[1] + "' is not on or off";
}

// The word must be one of the kAnswers words; its code is worked out only to test it.
std::string AnswerArgs(const std::vector<std::string>& a) {
  if (std::string e = Count(a, 1, 1); !e.empty()) return e;
  int code;
  return ParseAnswerWord(a[0], code) ? std::string() : "'" + a[0] + "' is not yes, no, cancel, ok, abort, retry or ignore";
}

// PATH [FILTER], or cancel.
std::string ChooseFileArgs(const std::vector<std::string>& a) {
  // An empty path, for example from "" in the script, is refused. "cancel" with a file type, as in
  // "cancel 2", is also refused, so that a real file named cancel must be written another way; the
  // recorder writes it as ./cancel.
  if (std::string e = Count(a, 1, 2); !e.empty()) return e;
  if (a[0].empty()) return "needs a path, or cancel";
  if (a.size() == 1) return {};
  if (a[0] == "cancel") return "a cancelled choice takes no file type";
  int filter = 0;
  if (!ParseScriptInt(a[1], filter)) return Integer(a[1]);
  return filter >= 1 ? std::string() : "file type " + a[1] + " is not 1 or more";
}

// R G B (0 to 255 each), or cancel.
std::string ChooseColourArgs(const std::vector<std::string>& a) {
  // A lone "cancel" passes. Any other shape must be exactly three whole numbers, each from 0 to
  // 255, so "cancel 1 2" gets the R G B message.
  if (a.size() == 1 && a[0] == "cancel") return {};
  if (std::string e = Count(a, 3, 3); !e.empty()) return "needs R G B, or cancel";
  for (const std::string& t : a) {
    int v = 0;
    if (!ParseScriptInt(t, v)) return Integer(t);
    if (v < 0 || v > 255) return t + " is not 0 to 255";
  }
  return {};
}

// A button's name, then how it was clicked when not once with the left button.
std::string ButtonArgs(const std::vector<std::string>& a) {
  // A single argument means one left click; a second must be double or right.
  if (std::string e = Count(a, 1, 2); !e.empty()) return e;
  if (a.size() == 2 && a[1] != "double" && a[1] != "right") return "'" + a[1] + "' is not double or right";
  return {};
}

std::string SetArgs(const std::vector<std::string>& a) { return Count(a, 3, 3); }

// Both arguments must be whole numbers; the first bad one gives the message.
std::string ExpectStateArgs(const std::vector<std::string>& a) {
  if (std::string e = Count(a, 2, 2); !e.empty()) return e;
  if (std::string e = Integer(a[0]); !e.empty()) return e;
  return Integer(a[1]);
}

std::string ExpectCountArgs(const std::vector<std::string>& a) {
  if (std::string e = Count(a, 1, 1); !e.empty()) return e;
  return Integer(a[0]);
}

std::string FieldArgs(const std::vector<std::string>& a) { return Count(a, 2, 2); }

// Pairs a verb with the check its arguments must pass at parse time.
struct Verb {
  const char* name;
  Check check;
};

// Looked up by a linear scan in ParseScript. The names are all distinct, so at most one entry
// matches a line's verb.
constexpr Verb kVerbs[] = {
    {"window", WindowArgs},   {"open", OnePath},          {"save", OnePath},
    {"new", NoArgs},          {"menu", MenuArgs},         {"press", PointerArgs},
    {"release", PointerArgs}, {"click", PointerArgs},     {"move", PointerArgs},
    {"pixel", PixelArgs},     {"key", KeyArgs},           {"values", AnyArgs},
    {"cancel", NoArgs},       {"option", OptionArgs},     {"check", CheckArgs},
    {"answer", AnswerArgs},   {"choose-file", ChooseFileArgs}, {"choose-colour", ChooseColourArgs},
    {"set", SetArgs},         {"setting", FieldArgs},     {"dump", NoArgs},
    {"chains", NoArgs},       {"field", FieldArgs},       {"button", ButtonArgs},
    {"item", FieldArgs},      {"choose-menu", OnePath},
    {"state", NoArgs},        {"expect-state", ExpectStateArgs}, {"expect-count", ExpectCountArgs},
    {"expect-prompt", AnyArgs}, {"tick", NoArgs},
};

}  // namespace

// For example, `set "a b" x#c` gives set, a b, x. A quote in the middle of an unquoted word is
// kept as a plain character, while `"ab"cd` gives two arguments, ab and cd. The output is cleared
// first, so an empty or comment-only line gives an empty list.
bool SplitScriptLine(std::string_view line, std::vector<std::string>& out, std::string& error) {
  out.clear();
  size_t i = 0;
  while (i < line.size()) {
    if (IsBlank(line[i])) {
      ++i;
      continue;
    }
    // A "#" at the start of an argument ends the line. Inside quotes it is plain text.
    if (line[i] == '#') break;
    std::string arg;
    if (line[i] == '"') {
      // A quoted argument; "" inside stands for one quote.
      ++i;
      bool closed = false;
      while (i < line.size()) {
        if (line[i] == '"') {
          // A doubled quote inside quotes adds one quote and does not close the argument.
          if (i + 1 < line.size() && line[i + 1] == '"') {
            arg += '"';
            i += 2;
            continue;
          }
          ++i;
          closed = true;
          break;
        }
        arg += line[i++];
      }
      if (!closed) {
        error = "unclosed quote";
        return false;
      }
    } else {
      while (i < line.size() && !IsBlank(line[i]) && line[i] != '#') arg += line[i++];
    }
    out.push_back(std::move(arg));
  }
  return true;
}

std::string QuoteScriptArg(const std::string& arg) {
  // Empty text is quoted too, so it reads back as an empty argument rather than vanishing. For
  // example, a"b becomes "a""b".
  const bool plain = !arg.empty() && arg.find_first_of(" \t\"#") == std::string::npos;
  if (plain) return arg;
  std::string q = "\"";
  for (char c : arg) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + '"';
}

// Reads line by line and checks every line before returning. Each failing line adds an error with
// its 1-based number, and checking carries on, so one call reports every typo. The caller runs
// lines only when ok().
ParsedScript ParseScript(std::string_view text) {
  ParsedScript p;
  int number = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view raw = text.substr(pos, end - pos);
    pos = end + 1;
    ++number;
    std::vector<std::string> words;
    std::string error;
    // A line with an unclosed quote is reported and not checked further.
    if (!SplitScriptLine(raw, words, error)) {
      p.errors.push_back({number, error});
      continue;
    }
    // Blank and comment-only lines produce nothing but still count in the numbering.
    if (words.empty()) continue;
    // The first word is the verb and the rest are its arguments.
    ScriptLine line{number, words[0], {words.begin() + 1, words.end()}};
    const Verb* verb = nullptr;
    for (const Verb& v : kVerbs)
      if (line.verb == v.name) verb = &v;
    if (!verb) {
      p.errors.push_back({number, "unknown verb '" + line.verb + "'"});
      continue;
    }
    // The check's message is prefixed with the verb, for example "window: takes 2 arguments".
    if (std::string e = verb->check(line.args); !e.empty()) {
      p.errors.push_back({number, line.verb + ": " + e});
      continue;
    }
    p.lines.push_back(std::move(line));
  }
  return p;
}

// MouseButton::None gives the empty word; the recorder leaves the button out in that case.
const char* ButtonWord(MouseButton b) {
  switch (b) {
    case MouseButton::Left: return "left";
    case MouseButton::Right: return "right";
    case MouseButton::Middle: return "middle";
    case MouseButton::None: return "";
  }
  return "";
}

// Case-sensitive. On failure, out is left unchanged.
bool ParseButtonWord(std::string_view w, MouseButton& out) {
  if (w == "left") out = MouseButton::Left;
  else if (w == "right") out = MouseButton::Right;
  else if (w == "middle") out = MouseButton::Middle;
  else return false;
  return true;
}

namespace {
// These are the multi-letter key names accepted as they stand; single characters and F1 to F12 are
// handled separately.
constexpr std::string_view kNamedKeys[] = {"Esc",    "Delete", "Insert",   "Enter", "Left", "Right",
                                           "Up",     "Down",   "PageUp",   "PageDown", "Home", "End",
                                           "Ctrl",   "Alt",    "Shift",    "Tab",   "Backspace"};
}

// For example, "Shift+Ctrl+F1" sets shift and ctrl and leaves "F1". "Ctrl++" sets ctrl and leaves
// "+". "a+" stops before the loop body and then matches nothing, so it is refused. Any text before
// a "+" other than Ctrl, Shift or Alt is refused.
bool ParseKeyName(std::string_view name, KeyEvent& out) {
  out = {};
  // Modifiers in front, joined by "+": "Ctrl+A", "Shift+Ctrl+F1". A lone "+"
  // (or one after a modifier, "Ctrl++") is the plus key itself.
  while (true) {
    const size_t plus = name.find('+');
    // A "+" at the start or at the end is the key itself, not a separator.
    if (plus == std::string_view::npos || plus == 0 || plus + 1 == name.size()) break;
    const std::string_view mod = name.substr(0, plus);
    if (mod == "Ctrl") out.ctrl = true;
    else if (mod == "Shift") out.shift = true;
    else if (mod == "Alt") out.alt = true;
    else return false;
    name.remove_prefix(plus + 1);
  }
  // Reached, for example, when nothing is left after the modifiers.
  if (name.empty()) return false;
  if (name == "Space") {  // a blank cannot stand in a script line on its own
    out.key = " ";
    return true;
  }
  // Single visible ASCII characters from "!" to "~" are keys as written, so "F" alone is the F
  // key. Control characters, the blank and bytes of 127 and above are refused.
  if (name.size() == 1) {
    const unsigned char c = static_cast<unsigned char>(name[0]);
    if (c <= ' ' || c >= 127) return false;
    out.key = std::string(name);
    return true;
  }
  for (std::string_view k : kNamedKeys)
    if (name == k) {
      out.key = std::string(name);
      return true;
    }
  // "F1" to "F12": at most three characters, and the number after F must be 1 to 12. "F13" and
  // "F0" are refused.
  if (name[0] == 'F' && name.size() <= 3) {
    int n = 0;
    if (ParseScriptInt(name.substr(1), n) && n >= 1 && n <= 12) {
      out.key = std::string(name);
      return true;
    }
  }
  return false;
}

// Always writes modifiers in the order Ctrl, Shift, Alt; ParseKeyName reads them in any order, so
// round trips give the same event.
std::string KeyName(const KeyEvent& e) {
  std::string s;
  if (e.ctrl) s += "Ctrl+";
  if (e.shift) s += "Shift+";
  if (e.alt) s += "Alt+";
  // The blank key is written as Space, the name ParseKeyName reads back.
  return s + (e.key == " " ? std::string("Space") : e.key);
}

namespace {
struct AnswerName {
  const char* word;
  int code;
};
constexpr AnswerName kAnswers[] = {{"ok", mb::AnsOk},       {"cancel", mb::AnsCancel}, {"abort", mb::AnsAbort},
                                   {"retry", mb::AnsRetry}, {"ignore", mb::AnsIgnore}, {"yes", mb::AnsYes},
                                   {"no", mb::AnsNo}};
}  // namespace

// Exact match only; out is unchanged on failure.
bool ParseAnswerWord(std::string_view word, int& answer) {
  for (const AnswerName& a : kAnswers)
    if (word == a.word) {
      answer = a.code;
      return true;
    }
  return false;
}

// A code with no word is written as "ok".
const char* AnswerWord(int answer) {
  for (const AnswerName& a : kAnswers)
    if (answer == a.code) return a.word;
  return "ok";
}

// Requires the whole text to be a finite number: "1.5x", "inf" and "nan" are refused. from_chars
// ignores the locale, so the decimal point is always ".".
bool ParseScriptNumber(std::string_view text, double& out) {
  if (text.empty()) return false;
  // from_chars takes no leading "+", so one is dropped first.
  if (text.front() == '+') text.remove_prefix(1);
  double v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// A value outside the int range makes from_chars fail, so it is refused; out is unchanged on any
// failure.
bool ParseScriptInt(std::string_view text, int& out) {
  if (text.empty()) return false;
  if (text.front() == '+') text.remove_prefix(1);
  int v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
  out = v;
  return true;
}

// to_chars with no format gives the shortest text that reads back as the same double. Thirty-two
// bytes hold the longest such text.
std::string ScriptNumber(double v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

}  // namespace zk
