// The main toolbar's "Backplot" button: starts a backplot when none runs;
// while one runs it replays to the next operation, and while a finished
// analysis stays up ("Cancel") it closes it. The replay itself is the
// controller's BackplotSession, paced by the window.

#include "commands/backplot_session.h"
#include "commands/command_list.h"
#include "commands/controller.h"
#include "exchange/backplot_dialog.h"

namespace zk {

namespace {

class BackplotButton final : public Command {
 public:
  BackplotButton() : Command(Info(0, kBackplotControl, 0, PickKind::None)) {}
  bool run(Controller& c) override {
    BackplotSession& b = c.backplot();
    if (b.running()) {
      b.control(kNextOperationButton, true);
      return true;
    }
    if (b.shown()) {
      b.close();
      return true;
    }
    c.endCommand();
    return b.start();
  }
  // Esc and the cancel command end a replay where it is; its window stays
  // with what it had shown.
  void onEscape(Controller& c) override { c.backplot().stop(); }
};

}  // namespace

std::unique_ptr<Command> BackplotCommand() { return std::make_unique<BackplotButton>(); }

}  // namespace zk
