#include "edit/command_modules.h"
#include "edit/controller.h"

namespace zk {

void InstallTransformCommands(Controller& /*c*/) {}

}  // namespace zk
