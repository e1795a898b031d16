#include "edit/command_modules.h"
#include "edit/controller.h"

namespace zk {

void InstallEditCommands(Controller& /*c*/) {}

}  // namespace zk
