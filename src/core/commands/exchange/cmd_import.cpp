// File > Import: choosing the file, the question about the drawing and the
// reading are the application's Import flow (Workspace::fileImport).

#include "commands/command_list.h"
#include "commands/controller.h"
#include "workspace/workspace.h"

namespace zk {

namespace {

class Import final : public Command {
 public:
  Import() : Command(Info(0, "mnuFImport", 0, PickKind::None)) {}
  bool run(Controller& c) override {
    c.escape();
    c.workspace().fileImport();
    return true;
  }
};

class Export final : public Command {
 public:
  Export() : Command(Info(0, "mnuFExport", 0, PickKind::None)) {}
  bool run(Controller& c) override {
    c.escape();
    c.workspace().fileExport();
    return true;
  }
};

}  // namespace

std::unique_ptr<Command> ImportCommand() { return std::make_unique<Import>(); }
std::unique_ptr<Command> ExportCommand() { return std::make_unique<Export>(); }

}  // namespace zk
