#pragma once
// The Modify/Arrange Toolpath dialog (frmScroll): the toolpath files of the
// toolpath folder, the operations of the chosen one in their order, and the
// panel of the selected operation with its boxes and the buttons that move
// or delete it. The operations themselves are a core ArrangedToolpath.

#include <functional>
#include <string>
#include <vector>

#include "base/dialog_model.h"
#include "toolpath/operation_list.h"

namespace zk {

class MessageTable;

namespace arrangedlg {
inline constexpr const char* kFile = "cboFile";
inline constexpr const char* kOperations = "lstOperations";
inline constexpr const char* kProgram = "txtProgram";
inline constexpr const char* kComment = "txtComment";
inline constexpr const char* kOffset = "txtTool";
inline constexpr const char* kHomeX = "txtHomeX";
inline constexpr const char* kHomeY = "txtHomeY";
inline constexpr const char* kRegister = "txtSpindle";
inline constexpr const char* kFeed = "txtFeed";
inline constexpr const char* kElectrolyte = "chkElectrolyte";
inline constexpr const char* kUp = "cmdUp";
inline constexpr const char* kDown = "cmdDown";
inline constexpr const char* kDelete = "cmdDelete";
inline constexpr const char* kRefresh = "cmdRefresh";
inline constexpr const char* kAdd = "cmdAdd";
inline constexpr const char* kGrid = "cmdGrid";
inline constexpr const char* kPicture = "picOperation";  // + "(i)": an operation's picture
inline constexpr const char* kShown = "chkShown";        // + "(i)": drawn by the backplot
inline constexpr int kPictureWidth = 96;
inline constexpr int kPictureHeight = 64;
}  // namespace arrangedlg

class ArrangeDialog {
 public:
  std::string path;                 // the file being arranged ("" none)
  std::vector<std::string> files;   // the toolpath folder's *.pst, sorted
  ArrangedToolpath toolpath;
  std::vector<DialogImage> pictures;  // one per operation, in their order
  int selected = -1;

  DialogModel model(const MessageTable& texts) const;
  // The list and the panel again from the state (after a move, a delete, a
  // new file).
  void refresh(DialogModel& m, const MessageTable& texts) const;
  // The panel's boxes into the selected operation and the program number;
  // false (the box given the focus) when one is no number.
  bool readPanel(DialogModel& m, const std::function<void(int)>& onError);
  // "Move Operation Up" / "Down" / "Delete Selected Operation".
  void move(bool up);
  void removeSelected();
  // The operations left unticked, numbered from 1 in their present order.
  std::vector<int> hiddenOperations() const;
  // Each operation's path drawn small, as the backplot draws it.
  static DialogImage Picture(const ToolpathOperation& op, const MessageTable& texts);
};

}  // namespace zk
