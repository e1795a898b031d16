#pragma once
// The backplot's control window (frmAnalyse) as a dialog model: caption
// "Plot" while the replay runs and "Backplot Complete" at the end, the
// replay's mode as three option buttons ("Next move", "Backplot path to the
// next operation", "Automatic (backplot all)") with "Stop Backplot" beside
// them, the check boxes "Plot to end" and "Simulate Feedrate for Tool moves",
// and the locked analysis text.

#include <string>

#include "base/dialog_model.h"
#include "exchange/backplot.h"

namespace zk {

class MessageTable;

inline constexpr const char* kAnalyseForm = "frmAnalyse";
inline constexpr const char* kAnalyseText = "pnlAnalyse";
inline constexpr const char* kNextMoveButton = "cmdNextMove";
inline constexpr const char* kNextOperationButton = "cmdNextOperation";
inline constexpr const char* kAutomaticButton = "cmdAutomatic";
inline constexpr const char* kStopButton = "cmdStop";
inline constexpr const char* kPlotToEndCheck = "chkPlotToEnd";
inline constexpr const char* kSimulateCheck = "chkSimulate";

// The window for the replay as it stands. The analysis box shows the last
// move's text while running and the analysis at the end; its label is the
// box's tool tip. When the tool filter hid operations the plot buttons are
// hidden at the end.
DialogModel AnalyseDialogModel(const Backplot& b, bool simulateFeedrate, const MessageTable& texts);

// What a click on one of the window's controls asks of the replay; None for
// the check box of feed simulation and controls it does not know.
BackplotKey AnalyseControlKey(const std::string& control);

}  // namespace zk
