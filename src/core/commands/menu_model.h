#pragma once
// The main window's menus as data: every entry by control name with its
// caption from the message table, in display order. The Qt window builds its
// menus from this tree and scripts name the same controls, so both start
// commands through one door (Controller::activate).

#include <string>
#include <vector>

namespace zk {

class MessageTable;

struct MenuItem {
  std::string name;          // control name ("mnuFOpen"); "-" for a separator
  int index = -1;            // control-array index ("mnuFRecentFile" 0..7), -1 for none
  int captionMsg = 0;        // message-table number of the caption ("&Open...")
  std::string caption;       // used when captionMsg is 0
  std::string shortcut;      // "Ctrl+S", empty for none
  bool checkable = false;
  std::vector<MenuItem> children;  // a sub-menu when not empty
  // Separators only: shown and hidden together with this control (the
  // Macro entry's separator), empty for an ordinary separator.
  std::string visibleWith;

  bool separator() const { return name == "-"; }
};

// Top-level menus of the main window, as the children of the returned item.
const MenuItem& MainMenuTree();
// The drawing window's right-button menu (`mnuPopup`).
const MenuItem& PopupMenuTree();

// The caption of an item, "&" accelerators kept.
std::string CaptionOf(const MenuItem& item, const MessageTable& texts);

// The item of a control anywhere in the main menu tree (or the pop-up tree),
// null when there is none. For control arrays any index finds the first.
const MenuItem* FindMenuItem(const std::string& name, int index = -1);

// The tool bar controls that are not menu entries ("barSelect", "barToggle",
// "btnChain", "btnBackplot").
const std::vector<std::string>& ToolBarControls();
// True for a name a menu entry, sub-menu or tool bar control has: what a
// script may activate. Separators and the trees' roots are not controls.
bool IsKnownControl(const std::string& name);
// The known control a misspelt name most likely meant, empty when none is
// close enough to suggest.
std::string NearestControl(const std::string& name);

// The Zoom entries of the Screen menu, the indices of `mnuZoomZoom`.
enum ZoomEntry { kZoomFit = 0, kZoomHalf = 1, kZoomDouble = 2, kZoomLast = 3, kZoomWindow = 4, kZoomSize = 5 };

// What a window shows of a control right now.
struct ControlState {
  bool enabled = true;
  bool visible = true;
  bool checked = false;
  std::string caption;  // empty: keep the tree's caption
};

}  // namespace zk
