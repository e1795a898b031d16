// Hatch fills the area inside the waiting chains (the first the outline, the
// others islands) with hatch lines of a new hatch number; Hatch to Lines turns
// the hatch lines of a picked hatch into ordinary lines.

#include "base/host.h"
#include "base/ini_file.h"
#include "base/msg_ids.h"
#include "base/number_text.h"
#include "base/registry_store.h"
#include "chains/chain_files.h"
#include "commands/command_list.h"
#include "commands/controller.h"
#include "machining/chain_folder_profile.h"
#include "ops/hatch.h"
#include "workspace/workspace.h"

namespace zk {

namespace {

using P = PickKind;

// Settings section and keys the two values are kept under.
constexpr const char* kOptionsSection = "Options";
// The keys under kOptionsSection where spacing and angle are written after each hatch dialog.
constexpr const char* kHatchSpacingKey = "HatchSpacing";
constexpr const char* kHatchAngleKey = "HatchAngle";

// No picks: begin opens the hatch dialog, and OK saves the values, loads the waiting chains,
// hatches them and ends the command.
class HatchArea final : public Command {
 public:
  HatchArea() : Command(Info(cmd::Hatch, "mnuDHatch", 0, P::None)) {}

  void begin(Controller& c) override { c.openValueDialog(DialogPurpose::Hatch); }

  void onDialog(Controller& c, const std::vector<double>& values) override {
    // With fewer than two values, nothing is saved and the command does not end.
    if (values.size() < 2) return;
    Workspace& app = c.workspace();
    const double spacing = values[0], angle = values[1];
    // Kept with the user's other working values, and offered next time.
    app.reg.hatchSpacing = spacing;
    app.reg.hatchAngle = angle;
    // registry may be null; then only app.reg keeps the values.
    if (app.registry) {
      app.registry->set(kOptionsSection, kHatchSpacingKey, NumberText(spacing));
      app.registry->set(kOptionsSection, kHatchAngleKey, NumberText(angle));
    }
    app.chains.endChainInProgress();
    ChainLoadOptions lo;
    // splitArcs and quiet are the only load options set.
    lo.splitArcs = true;
    lo.quiet = true;
    const ChainFolderLoad loaded =
        LoadChainFolder(app.chains.files, app.host, app.texts, app.chains.settings.tempDirectory, lo);
    // When the load was stopped, no message is shown and nothing is hatched; a load that finished
    // but found no chains beeps and says that none exist.
    if (!loaded.stopped && loaded.chains.empty()) {
      app.host.beep();
      app.host.messageBox(app.texts(msg::NoChainExisting), app.texts(msg::Information), mb::Ok + mb::Information);
    }
    if (!loaded.stopped && !loaded.chains.empty()) run(c, loaded.chains, spacing, angle);
    // Menus are refreshed and the command ends whatever the load or hatch did.
    app.refreshMenus();
    c.endCommand();
  }

 private:
  static void run(Controller& c, const std::vector<PathList>& chains, double spacing, double angle) {
    Workspace& app = c.workspace();
    AppendContext ctx = c.appendContext();
    app.host.setWaitCursor(true);
    // The wait cursor covers HatchChains only; the callback runs pumpEvents and returns its result
    // to HatchChains each time it is called.
    const HatchOutcome o = HatchChains(app.store, ctx, chains, spacing, angle, [&] { return app.host.pumpEvents(); });
    app.host.setWaitCursor(false);
    switch (o.status) {
      case HatchStatus::NotClosed:
        // The status line names the open chain by its number, between the opening text and the
        // suffix.
        app.host.setStatus(app.texts(msg::ChainOpening) + std::to_string(o.notClosedChain) +
                           app.texts(msg::NotClosedSuffix));
        app.host.beep();
        break;
      case HatchStatus::ZeroSpacing:
        app.host.beep();
        app.host.messageBox(app.texts(msg::StepSizeZero), app.texts(msg::MachiningError), mb::Ok + mb::Critical);
        break;
      case HatchStatus::Done:
      // Done and Abandoned show no message.
      case HatchStatus::Abandoned: break;
    }
    // The drawing is marked modified whenever at least one hatch line was made, whatever the
    // status.
    if (o.lines > 0) app.store.modified = true;
  }
};

class HatchLinesToLines final : public Command {
 public:
  HatchLinesToLines() : Command(Info(cmd::HatchToLines, "mnuDHatchToLines", msg::SelectElementToChange, P::HatchLine)) {
    // AnyTypeRules replaces the pick rules, so any element can be picked; the type check below
    // then turns away anything that is not a hatch element.
    pickRules_ = AnyTypeRules();
  }
  void onPicks(Controller& c) override {
    Workspace& app = c.workspace();
    const int32_t slot = c.picks().at(0).slot;
    c.clearSelections();
    // An invalid slot or a non-hatch element beeps and restarts, after the selection is already
    // cleared.
    if (!app.store.validSlot(slot) || app.store.typeAt(slot) != et::Hatch) {
      c.beep();
      c.restartCommand();
      return;
    }
    // The slot's link is passed as the hatch to convert; the view is redrawn only when
    // HatchToLines returns a positive count.
    if (HatchToLines(app.store, app.store.slot(slot).link) > 0) app.redraw();
    app.refreshMenus();
    c.restartCommand();
  }
};

}  // namespace

std::unique_ptr<Command> HatchCommand() { return std::make_unique<HatchArea>(); }
std::unique_ptr<Command> HatchToLinesCommand() { return std::make_unique<HatchLinesToLines>(); }

}  // namespace zk
