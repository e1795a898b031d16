#pragma once
// Input as the core sees it: the window (or a script) translates its mouse and
// key events into these, with positions in window pixels or in drawing units.

#include <string>

namespace zk {

enum class MouseButton { None = 0, Left = 1, Right = 2, Middle = 4 };

struct MouseEvent {
  enum class Kind { Press, Release, Move };
  Kind kind = Kind::Move;
  MouseButton button = MouseButton::None;
  // Position in window pixels; when `drawing` is set, x and y are drawing
  // coordinates instead (scripts) and the pixel position is derived.
  double x = 0, y = 0;
  bool drawing = false;
  bool shift = false, ctrl = false, alt = false;
};

// Keys of the drawing window by name: "Esc", "Delete", "Insert", "Enter",
// "F1".."F12", "Left", "Right", "Up", "Down", "PageUp", "PageDown", "Home",
// "End", or a single character ("A", "y", "+").
// A key event is normally a whole keystroke (Typed). A window that reports
// presses and releases separately may also send Down and Up for "Ctrl" and
// "Alt": holding Ctrl reverses the pick search order until any key goes up.
struct KeyEvent {
  enum class Kind { Typed, Down, Up };
  std::string key;
  bool ctrl = false, shift = false, alt = false;
  Kind kind = Kind::Typed;
};

}  // namespace zk
