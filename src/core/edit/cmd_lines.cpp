#include "edit/command_modules.h"
#include "edit/controller.h"

namespace zk {

void InstallLineCommands(Controller& /*c*/) {}

}  // namespace zk
