// The Modify menu's transforms: the transform and mirror dialogs and Move by
// Point act on the selection, every live element that belongs to a chain or
// a group (hatch lines count as free); Centre of Rotation and Set as Datum
// move the drawing's reference points.

#include <memory>

#include "commands/command_list.h"
#include "commands/controller.h"
#include "commands/edit/dlg_transforms.h"
#include "base/geometry_error.h"
#include "commands/edit/transform_dialogs.h"
#include "ops/transforms.h"
#include "base/value_text.h"
#include "base/msg_ids.h"
#include "view/redraw.h"
#include "workspace/workspace.h"

namespace zk {

namespace {

// Links below -1000 belong to deleted elements.
constexpr int kDeletedLinks = -1000;

// Every slot after the scratch slots is scanned. Negative types and hatch elements are skipped,
// and the rest are kept when their link is nonzero and above kDeletedLinks: link 0 is skipped,
// link 3 and link -5 are kept, and link -1001 is skipped.
std::vector<int32_t> Selection(const ElementStore& store) {
  std::vector<int32_t> out;
  for (int32_t n = kScratchSlots + 1; n <= store.count; ++n) {
    const int type = store.typeAt(n);
    if (type < 0 || type == et::Hatch) continue;
    const int link = store.slot(n).link;
    if (link != 0 && link > kDeletedLinks) out.push_back(n);
  }
  return out;
}

// With no centre set, the default-constructed Point2 is used.
Point2 RotationCentre(const Workspace& app) {
  if (!app.view.rotationCentre) return {};
  return {app.view.rotationCentre->x, app.view.rotationCentre->y};
}

// The Copy/Move toggle follows the option chosen in a dialog.
void FollowCopyOption(Controller& c, bool copy) {
  // Toggle 5 is activated only when its state differs from the dialog's choice, so that afterwards
  // it matches copy.
  if (c.toggle(5) != copy) c.activate("barToggle", 5);
}

void XformOk(Controller& c, XformDialog& xform) {
  Workspace& app = c.workspace();
  TakeXform(c.dialog(), xform);
  // Every field must read before anything moves.
  bool bad = false;
  // The reader evaluates each text with ParseValue; the error callback does nothing but set bad.
  const ValueReader reader = [&bad](std::string& text) {
    return ParseValue(text, DefaultValueVariables(), [&bad](int) { bad = true; });
  };
  // A copy is read first, so if any field fails, xform keeps the texts as typed and the dialog
  // reopens showing them.
  XformDialog probe = xform;
  probe.read(reader);
  if (bad) {
    ReportGeometryError(app.host, app.texts, GeoError::TextBoxStructure);
    c.openDialog(XformModel(xform, RotationCentre(app), app.texts));
    return;
  }
  std::vector<int32_t> selection = Selection(app.store);
  TransformSettings settings;
  settings.centre = RotationCentre(app);
  settings.chordalDeviation = app.settings.chordalDeviation;
  bool copy = c.toggle(5);
  // Set before ok, which clears it unless Move was chosen with several repetitions.
  xform.visible = true;
  // copy goes in holding the toggle state and comes back holding the dialog's Copy/Move option.
  const TransformResult r = xform.ok(app.store, selection, settings, copy, reader);
  // Move with repetitions reopens the dialog; the toggle is not updated and the drawing is not
  // marked modified.
  if (r.status == TransformStatus::MoveWithRepetitions) {
    c.openDialog(XformModel(xform, RotationCentre(app), app.texts));  // the dialog stays
    return;
  }
  FollowCopyOption(c, copy);
  // An existing modified mark is kept; otherwise it is set for any status but Cancelled.
  app.store.modified = app.store.modified || r.status != TransformStatus::Cancelled;
  c.refreshMenus();
}

// The mirror dialog has no typed fields to check, so OK always mirrors the selection and marks the
// drawing modified.
void MirrorOk(Controller& c, MirrorDialog& mirror) {
  Workspace& app = c.workspace();
  TakeMirror(c.dialog(), mirror);
  std::vector<int32_t> selection = Selection(app.store);
  bool copy = c.toggle(5);
  mirror.ok(app.store, selection, RotationCentre(app), copy);
  FollowCopyOption(c, copy);
  app.store.modified = true;
  c.refreshMenus();
}

void MovePicked(Controller& c) {
  Workspace& app = c.workspace();
  const std::vector<CommandPick> picks = c.picks();
  // With fewer than two picks, the command restarts without moving anything.
  if (picks.size() < 2) {
    c.restartCommand();
    return;
  }
  std::vector<int32_t> selection = Selection(app.store);
  // The selection is gathered first; the command then restarts before the move and also when
  // nothing is selected, in which case it only beeps.
  c.restartCommand();
  if (selection.empty()) {
    c.beep();
    return;
  }
  // Only x and y of the two picked points are used; toggle 5 chooses between copy and move.
  MoveByPoint(app.store, selection, picks[0].point.xy(), picks[1].point.xy(), c.toggle(5));
  app.store.modified = true;
  c.refreshMenus();
}

using P = PickKind;

class CentreOfRotation final : public Command {
 public:
  CentreOfRotation() : Command(Info(cmd::RotationCentre, "mnuMRotationCentre", msg::PickRotationCentre, P::Point)) {}
  void onPicks(Controller& c) override {
    Workspace& app = c.workspace();
    const Point3 p = c.picks().at(0).point;
    // Only x and y of the picked point become the rotation centre; the redraw shows the new
    // centre.
    app.view.rotationCentre = DrawingPoint{p.x, p.y};
    app.redraw();
    c.restartCommand();
  }
};

class SetDatum final : public Command {
 public:
  SetDatum() : Command(Info(cmd::SetDatum, "mnuMSetDatum", msg::PickPoint, P::Point)) {}
  void onPicks(Controller& c) override {
    Workspace& app = c.workspace();
    const Point3 p = c.picks().at(0).point;
    // The view is zoomed to fit only when SetAsDatum returns a positive count.
    if (SetAsDatum(app.store, p.xy()) > 0) app.viewCommands.zoomFit();
    c.restartCommand();
  }
};

// The Copy/Move toggle shows in front of the first prompt.
class MoveByPoints final : public Command {
 public:
  MoveByPoints()
      : Command(Info(cmd::MoveByPoint, "mnuMMove", msg::PickFirstPoint, P::Point),
                {{P::Point, msg::PickSecondPoint}}) {}
  std::string startPrompt(const Controller& c) const override {
    const MessageTable& t = c.workspace().texts;
    // The Copy or Move prefix chosen by toggle 5, followed by the command's own first prompt.
    return t(c.toggle(5) ? msg::CopyPrefix : msg::MovePrefix) + t(info().promptMsg);
  }
  void onPicks(Controller& c) override { MovePicked(c); }
  void onToggle(Controller& c, int tag) override {
    if (tag != 5) return;
    const std::string first = startPrompt(c);
    c.setFirstPrompt(first);
    // In the first-pick stage the new prompt is shown at once; at a later stage the current prompt
    // stays on screen, and only the stored first prompt changes for the next restart.
    c.showPrompt(c.stage() == Stage::FirstPick ? first : c.prompt());
  }
};

class Transform final : public Command {
 public:
  // Command number 0 and no picks: run opens the dialog straight away.
  Transform() : Command(Info(0, "mnuMXformChain", 0, P::None)) {}
  bool run(Controller& c) override {
    Workspace& app = c.workspace();
    // The dialog's Copy/Move option starts from toggle 5.
    xform_.open(c.toggle(5));
    c.openDialog(XformModel(xform_, RotationCentre(app), app.texts));
    return true;
  }
  void onDialog(Controller& c, const std::vector<double>&) override { XformOk(c, xform_); }

 private:
  // Lives as long as the command object, so its field texts carry over from one OK to the next
  // run.
  XformDialog xform_;
};

class Mirror final : public Command {
 public:
  Mirror() : Command(Info(0, "mnuMMirrorChain", 0, P::None)) {}
  bool run(Controller& c) override {
    Workspace& app = c.workspace();
    mirror_.open(c.toggle(5));
    c.openDialog(MirrorModel(mirror_, RotationCentre(app), app.texts));
    return true;
  }
  void onDialog(Controller& c, const std::vector<double>&) override { MirrorOk(c, mirror_); }

 private:
  MirrorDialog mirror_;
};

}  // namespace

std::unique_ptr<Command> RotationCentreCommand() { return std::make_unique<CentreOfRotation>(); }
std::unique_ptr<Command> SetDatumCommand() { return std::make_unique<SetDatum>(); }
std::unique_ptr<Command> MoveByPointCommand() { return std::make_unique<MoveByPoints>(); }
std::unique_ptr<Command> TransformCommand() { return std::make_unique<Transform>(); }
std::unique_ptr<Command> MirrorCommand() { return std::make_unique<Mirror>(); }

}  // namespace zk
