#pragma once
// The construction and editing commands plug into the controller through its
// finishers, dialog handlers and actions. Each module installs its own; the
// controller calls InstallCommandModules once when it is made.

namespace zk {

class Controller;

void InstallPointCommands(Controller& c);      // Points menu
void InstallLineCommands(Controller& c);       // Lines menu
void InstallCircleCommands(Controller& c);     // Circles menu
void InstallEditCommands(Controller& c);       // trim, breaks, chamfer, offsets
void InstallTransformCommands(Controller& c);  // transforms, mirror, move, datum

inline void InstallCommandModules(Controller& c) {
  InstallPointCommands(c);
  InstallLineCommands(c);
  InstallCircleCommands(c);
  InstallEditCommands(c);
  InstallTransformCommands(c);
}

}  // namespace zk
