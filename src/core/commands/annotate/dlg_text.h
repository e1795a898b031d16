#pragma once
// The machining fonts dialog (frmText, caption "Machining Fonts"): the font
// list, the text, its height and spacing, the location with "Select Point",
// and the two circle boxes. The boxes keep what was typed between uses.

#include <functional>
#include <string>
#include <vector>

#include "base/dialog_model.h"
#include "text/text_layout.h"

namespace zk {

class MessageTable;

namespace textdlg {
inline constexpr const char* kFont = "cboFont";
inline constexpr const char* kText = "Text1";
inline constexpr const char* kHeight = "Text2";
inline constexpr const char* kSpacing = "Text3";
inline constexpr const char* kX = "Text4";
inline constexpr const char* kY = "Text5";
inline constexpr const char* kTop = "chkTop";
inline constexpr const char* kBottom = "chkBottom";
inline constexpr const char* kSelectPoint = "cmdSelectPoint";
}  // namespace textdlg

class TextDialog {
 public:
  std::string font;
  std::string text;
  std::string height = "10";
  std::string spacing = "20";
  std::string x = "0";
  std::string y = "0";

  // Each showing starts with both circle boxes clear and the location open.
  DialogModel model(const MessageTable& texts, const std::vector<std::string>& fonts) const;
  // Takes the texts and the font the user chose or typed.
  void take(const DialogModel& model);
  // A circle box changed: the other one and the location follow it.
  static void optionChanged(DialogModel& model, const std::string& name);
  // Reads the request from the model (the texts are taken too). False with
  // the error code of the first field that is no number, or 0 for a height
  // that is not above 0.
  bool read(DialogModel& model, TextRequest& out, int& errorCode, std::string& badField);
};

}  // namespace zk
