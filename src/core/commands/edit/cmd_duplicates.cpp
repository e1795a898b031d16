// Delete Duplicate, by the smart or the exact method: no picks, the whole
// drawing is checked at once (ops/delete_duplicates.h).

#include "commands/command_list.h"
#include "commands/controller.h"
#include "ops/delete_duplicates.h"
#include "workspace/workspace.h"

namespace zk {

namespace {

class DeleteDuplicates final : public Command {
 public:
  using Method = int (*)(ElementStore&);
  DeleteDuplicates(const char* control, Method method)
      : Command(Info(0, control, 0, PickKind::None)), method_(method) {}
  bool run(Controller& c) override {
    c.escape();
    Workspace& app = c.workspace();
    method_(app.store);
    app.refreshMenus();
    return true;
  }

 private:
  Method method_;
};

}  // namespace

std::unique_ptr<Command> DeleteDuplicatesSmartCommand() {
  return std::make_unique<DeleteDuplicates>("mnuMDeleteDuplicateSmart", DeleteDuplicatesSmart);
}
std::unique_ptr<Command> DeleteDuplicatesExactCommand() {
  return std::make_unique<DeleteDuplicates>("mnuMDeleteDuplicateExact", DeleteDuplicatesExact);
}

}  // namespace zk
