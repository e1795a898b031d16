#pragma once
// The Layers dialog (frmLayer) and the Colour Selector (frmColour) as models:
// one row per layer (its option, name box, colour swatch, has-data mark and
// visibility box), and the sixteen palette swatches under "Drawing Colour".
// What their clicks do is the screen commands' business.

#include <array>
#include <string>

#include "base/dialog_model.h"

namespace zk {

class Workspace;

namespace layerdlg {
inline constexpr const char* kForm = "frmLayer";
inline constexpr const char* kOption = "selLayerOn";
inline constexpr const char* kName = "txtLayer";
inline constexpr const char* kSwatch = "pctColour";
inline constexpr const char* kData = "pctData";
inline constexpr const char* kVisible = "chkVisable";
inline constexpr const char* kNextLayer = "SSPanel1";
inline constexpr const char* kAllVisible = "SSPanel2";
inline constexpr const char* kColour = "cmdColour";
inline constexpr const char* kAutoLayer = "chkAutoLayer";
inline constexpr int kNameLength = 16;
inline constexpr int kLayers = 10;
}  // namespace layerdlg

namespace colourdlg {
inline constexpr const char* kForm = "frmColour";
inline constexpr const char* kPanel = "pnlColour";
inline constexpr int kColours = 16;
}  // namespace colourdlg

// What the Layers dialog keeps between its clicks.
struct LayerDialogState {
  int selected = 0;                      // the layer the option marks
  std::array<bool, 10> visibleOnOpen{};  // what Cancel restores
  bool deleteMode = false;               // opened while Delete runs
};

namespace LayerDialog {
// The dialog as it opens: the current layer selected, the boxes from the
// layers' visible flags.
DialogModel Model(const Workspace& app, const LayerDialogState& s);
// The option, swatches and marks again from the workspace and the state,
// keeping what is typed in the name boxes.
void Refresh(DialogModel& m, const Workspace& app, const LayerDialogState& s);
// The first name box holding a comma or a line break (they would break the
// drawing's LAYER line), -1 when none does.
int BadName(const DialogModel& m);
}  // namespace LayerDialog

namespace ColourDialog {
// The sixteen swatches, `chosen` pressed in.
DialogModel Model(const Workspace& app, int chosen, bool deleteMode);
void Select(DialogModel& m, int chosen);
}  // namespace ColourDialog

}  // namespace zk
