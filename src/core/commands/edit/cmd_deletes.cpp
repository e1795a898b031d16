// The delete commands: a point, a line, an arc, or whatever element the
// delete button picks. The element goes into the delete history; the last of
// its kind ends the command.

#include "commands/command_list.h"
#include "commands/controller.h"
#include "base/msg_ids.h"
#include "workspace/workspace.h"

namespace zk {

namespace {

using P = PickKind;

class DeleteCommand final : public Command {
 public:
  DeleteCommand(CommandInfo info, int allOfType, bool annotations = false) : Command(info), allOfType_(allOfType) {
    pickRules_.annotationsPickable = annotations;  // the general delete also takes dimensions and hatch lines
  }

  void onPicks(Controller& c) override {
    const CommandPick p = c.picks().front();
    if (number() == cmd::PointDelete && (p.type != et::Point || p.slot > c.workspace().store.count)) {
      c.beep();
      c.restartCommand();
      return;
    }
    deletePicked(c, p);
    if (c.command() == number()) c.restartCommand();
  }

  // Ctrl+A: every element of the kind at once.
  bool onCtrlKey(Controller& c, char key) override {
    if (key != 'A' || allOfType_ < 0) return false;
    Workspace& app = c.workspace();
    app.store.deleteAllOfType(allOfType_);
    c.endCommand();
    app.refreshMenus();
    return true;
  }

 private:
  bool deletePicked(Controller& c, const CommandPick& p) {
    Workspace& app = c.workspace();
    ElementStore& store = app.store;
    if (p.slot <= kScratchSlots || p.slot > store.count) {
      c.beep();
      return false;
    }
    DeleteKind kind = DeleteKind::Line;
    if (number() == cmd::PointDelete) kind = DeleteKind::Point;
    else if (number() == cmd::CircleDelete) kind = DeleteKind::Arc;
    else if (number() == cmd::Delete) kind = DeleteKindOf(store.typeAt(p.slot));
    // The highlight goes before the element does.
    c.clearSelections();
    const DeleteResult r = store.deleteElement(p.slot, kind, 0, number() == cmd::Delete);
    if (r == DeleteResult::DeletedLastOfKind) {
      c.endCommand();
      app.refreshMenus();
      return true;
    }
    app.refreshMenus();
    return r == DeleteResult::Deleted;
  }

  int allOfType_;  // the type Ctrl+A deletes; -1 none
};

}  // namespace

std::unique_ptr<Command> PointDeleteCommand() {
  const CommandInfo info = Command::Info(cmd::PointDelete, "mnuPDelete", msg::PickPoint, P::Point);
  return std::make_unique<DeleteCommand>(info, et::Point);
}
std::unique_ptr<Command> LineDeleteCommand() {
  const CommandInfo info = Command::Info(cmd::LineDelete, "mnuLDelete", msg::PickLineToDelete, P::Line);
  return std::make_unique<DeleteCommand>(info, et::Line);
}
std::unique_ptr<Command> CircleDeleteCommand() {
  const CommandInfo info = Command::Info(cmd::CircleDelete, "mnuCDelete", msg::PickArcToDelete, P::Arc);
  return std::make_unique<DeleteCommand>(info, -1);
}
std::unique_ptr<Command> DeleteElementCommand() {
  CommandInfo info = Command::Info(cmd::Delete, "barSelect", msg::SelectElementToDelete, P::Element);
  info.controlIndex = 5;
  return std::make_unique<DeleteCommand>(info, -1, true);
}

}  // namespace zk
