#include "edit/command_modules.h"
#include "edit/controller.h"

namespace zk {

void InstallCircleCommands(Controller& /*c*/) {}

}  // namespace zk
