/*
 * Builds the model of the backplot's control window from the replay as it stands, and maps clicks
 * on that window back to backplot keys. The model is rebuilt on every call. The three plot buttons
 * share one option group, so only the one matching the current mode is ticked. kCheckBox marks
 * controls that belong to no group.
 */
#include "exchange/backplot_dialog.h"

#include "base/message_table.h"
#include "base/msg_ids.h"

namespace zk {

namespace {
constexpr int kModeGroup = 0;
constexpr int kCheckBox = -1;
}  // namespace

DialogModel AnalyseDialogModel(const Backplot& b, bool simulateFeedrate, const MessageTable& t) {
  DialogModel m;
  m.form = kAnalyseForm;
  m.open = true;
  const bool running = !b.finished();
  m.caption = t(running ? msg::Plot : msg::BackplotComplete);
  // The analysis text replaces the move text only when the replay ended by reaching the end of the
  // file, not when it was stopped.
  const std::string& text = running || b.stopped() ? b.moveText() : b.analysis();
  m.fields = {{kAnalyseText, t(msg::DoubleClickCopies), text, false}};
  const BackplotMode mode = b.mode();
  // The plot buttons are hidden only at the end of a replay in which the tool filter hid
  // something.
  const bool buttonsShown = !(b.finished() && b.someInvisible());
  // The plot controls follow `running`. "Plot to end" stays shown even when the buttons are
  // hidden, and the simulate box is always available.
  m.options = {
      {kNextMoveButton, t(msg::NextMove), mode == BackplotMode::Single, kModeGroup, running, buttonsShown},
      {kNextOperationButton, t(msg::PlotToNextOperation), mode == BackplotMode::ToNextOperation, kModeGroup,
       running, buttonsShown},
      {kAutomaticButton, t(msg::PlotAutomatic), mode == BackplotMode::Automatic, kModeGroup, running,
       buttonsShown},
      {kStopButton, t(msg::StopBackplot), false, kCheckBox, running, buttonsShown},
      {kPlotToEndCheck, t(msg::PlotToEnd), b.plotToEndTicked(), kCheckBox, running, true},
      {kSimulateCheck, t(msg::SimulateFeedrate), simulateFeedrate, kCheckBox, true, true},
  };
  m.focus = kNextMoveButton;
  return m;
}

BackplotKey AnalyseControlKey(const std::string& control) {
  if (control == kNextMoveButton) return BackplotKey::Step;
  if (control == kNextOperationButton) return BackplotKey::NextOperation;
  // The automatic button toggles automatic mode rather than only switching it on.
  if (control == kAutomaticButton) return BackplotKey::ToggleAutomatic;
  if (control == kStopButton) return BackplotKey::Stop;
  if (control == kPlotToEndCheck) return BackplotKey::PlotToEnd;
  // The simulate box lands here too: it is not a key for the replay.
  return BackplotKey::None;
}

}  // namespace zk
