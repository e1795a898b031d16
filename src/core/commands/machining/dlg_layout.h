#pragma once
// The Auto Layout dialog (frmLayout, "Auto Layout"): the seven boxes of the
// grid or rotation, "Horizontal", the file to lay out and the file that
// receives the layout, and the counts of the last run.

#include <functional>
#include <string>

#include "base/dialog_model.h"
#include "exchange/backplot.h"
#include "toolpath/auto_layout.h"

namespace zk {

class MessageTable;
class RegistryStore;

namespace layoutdlg {
inline constexpr const char* kInput = "txtInput";
inline constexpr const char* kOutput = "txtOutput";
inline constexpr const char* kChangeInput = "cmdInput";
inline constexpr const char* kChangeOutput = "cmdOutput";
inline constexpr const char* kHorizontal = "chkHorizontal";
inline constexpr const char* kRepeatsY = "Text1(6)";
inline constexpr const char* kAngle = "Text1(7)";
inline constexpr const char* kInputCount = "txtInCount";
inline constexpr const char* kOutputCount = "txtOutCount";
inline constexpr const char* kPreview = "picPreview";
inline constexpr const char* kWidth = "txtXL";
inline constexpr const char* kHeight = "txtYL";
inline constexpr int kPreviewWidth = 240;
inline constexpr int kPreviewHeight = 160;
}  // namespace layoutdlg

struct LayoutRequest {
  LayoutGrid grid;
  std::string input, output;
};

class LayoutDialog {
 public:
  // Kept while the program runs.
  std::string boxes[7] = {"0", "0", "0", "0", "1", "1", "0"};
  // Set by accept when a count of copies was refused.
  bool repeatsRefused = false;

  // `input` and `output` are the files shown; "Horizontal" comes from
  // LayoutDirection.
  DialogModel model(const MessageTable& texts, const RegistryStore* store, const std::string& input,
                    const std::string& output) const;
  // Box 6 is the number of turned copies while box 7 holds an angle.
  static void AngleLeft(DialogModel& m, const MessageTable& texts);
  // False (the reason given to `onError`) for a box that is no number, or a
  // count that is not a whole number from 1 up.
  bool accept(DialogModel& m, LayoutRequest& out, const std::function<void(int)>& onError);
  static void Store(RegistryStore& store, const DialogModel& m);
  // The preview shows a toolpath's moves, with its width and height in XL
  // and YL; no moves clear it.
  static void ShowPreview(DialogModel& m, const std::vector<BackplotMove>& moves);
};

}  // namespace zk
