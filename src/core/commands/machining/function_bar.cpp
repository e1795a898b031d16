/*
 * Helpers for the function bar's buttons: their command info differs only by the control index,
 * and leaving the bar clears its flag and the status line.
 */
#include "commands/machining/function_bar.h"

#include "base/msg_ids.h"
#include "workspace/workspace.h"

namespace zk {

CommandInfo FunctionButtonInfo(int index) {
  CommandInfo info = Command::Info(0, kFunctionBar, 0, PickKind::None);
  info.controlIndex = index;
  return info;
}

void LeaveFunctionBar(Workspace& app) {
  app.machining.functionBar = false;
  app.host.setStatus("");
  app.host.stateChanged();
}

void StartCompanion(Workspace& app, const CompanionLaunch& launch) {
  // Only a NotFound result shows a message; other results pass silently.
  if (app.host.startCompanion(launch) == CompanionStart::NotFound)
    app.host.messageBox(CompanionNotFoundText(launch, app.texts(msg::NotFound)), "", mb::Ok);
}

}  // namespace zk
