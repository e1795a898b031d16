#include "edit/command_modules.h"
#include "edit/controller.h"

namespace zk {

void InstallPointCommands(Controller& /*c*/) {}

}  // namespace zk
