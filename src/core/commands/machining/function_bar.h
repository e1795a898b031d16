#pragma once
// The bar of function buttons ("tbFunction"): the companions, Modify/Arrange
// and Auto Layout. Every button of it starts the same way.

#include "base/companions.h"
#include "commands/command.h"

namespace zk {

class Workspace;

inline constexpr const char* kFunctionBar = "tbFunction";

// The command started by function button `index`.
CommandInfo FunctionButtonInfo(int index);

// Pressing a function button first hides the bar and brings the main bar back.
void LeaveFunctionBar(Workspace& app);

// Starts a companion (or brings its running copy forward); one that is not
// there is said by name.
void StartCompanion(Workspace& app, const CompanionLaunch& launch);

}  // namespace zk
