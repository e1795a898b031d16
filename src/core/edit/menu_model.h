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

  bool separator() const { return name == "-"; }
};

// Top-level menus of the main window, as the children of the returned item.
const MenuItem& MainMenuTree();
// The drawing window's right-button menu (`mnuPopup`).
const MenuItem& PopupMenuTree();

// The caption of an item, "&" accelerators kept.
std::string CaptionOf(const MenuItem& item, const MessageTable& texts);

// What a window shows of a control right now.
struct ControlState {
  bool enabled = true;
  bool visible = true;
  bool checked = false;
  std::string caption;  // empty: keep the tree's caption
};

}  // namespace zk
