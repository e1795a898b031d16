// The Modify menu's transforms: the transform and mirror dialogs and Move by
// Point act on the selection, every live element that belongs to a chain or
// a group (hatch lines count as free). Centre of Rotation and Set as Datum
// need no more than the controller's own wiring.

#include <memory>

#include "commands/command_modules.h"
#include "commands/controller.h"
#include "commands/dlg_transforms.h"
#include "base/geometry_error.h"
#include "commands/transform_dialogs.h"
#include "ops/transforms.h"
#include "base/value_text.h"
#include "workspace/workspace.h"

namespace zk {

namespace {

struct TransformMemory {
  XformDialog xform;
  MirrorDialog mirror;
};

// Links below -1000 belong to deleted elements.
constexpr int kDeletedLinks = -1000;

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

Point2 RotationCentre(const Workspace& app) {
  if (!app.view.rotationCentre) return {};
  return {app.view.rotationCentre->x, app.view.rotationCentre->y};
}

// The Copy/Move toggle follows the option chosen in a dialog.
void FollowCopyOption(Controller& c, bool copy) {
  if (c.toggle(5) != copy) c.activate("barToggle", 5);
}

void XformOk(Controller& c, TransformMemory& m) {
  Workspace& app = c.workspace();
  TakeXform(c.dialog(), m.xform);
  // Every field must read before anything moves.
  bool bad = false;
  const ValueReader reader = [&bad](std::string& text) {
    return ParseValue(text, DefaultValueVariables(), [&bad](int) { bad = true; });
  };
  XformDialog probe = m.xform;
  probe.read(reader);
  if (bad) {
    ReportGeometryError(app.host, app.texts, GeoError::TextBoxStructure);
    c.openDialog(XformModel(m.xform, RotationCentre(app), app.texts));
    return;
  }
  std::vector<int32_t> selection = Selection(app.store);
  TransformSettings settings;
  settings.centre = RotationCentre(app);
  settings.chordalDeviation = app.settings.chordalDeviation;
  bool copy = c.toggle(5);
  m.xform.visible = true;
  const TransformResult r = m.xform.ok(app.store, selection, settings, copy, reader);
  if (r.status == TransformStatus::MoveWithRepetitions) {
    c.openDialog(XformModel(m.xform, RotationCentre(app), app.texts));  // the dialog stays
    return;
  }
  FollowCopyOption(c, copy);
  app.store.modified = app.store.modified || r.status != TransformStatus::Cancelled;
  c.refreshMenus();
}

void MirrorOk(Controller& c, TransformMemory& m) {
  Workspace& app = c.workspace();
  TakeMirror(c.dialog(), m.mirror);
  std::vector<int32_t> selection = Selection(app.store);
  bool copy = c.toggle(5);
  m.mirror.ok(app.store, selection, RotationCentre(app), copy);
  FollowCopyOption(c, copy);
  app.store.modified = true;
  c.refreshMenus();
}

void MovePicked(Controller& c) {
  Workspace& app = c.workspace();
  const std::vector<CommandPick> picks = c.picks();
  if (picks.size() < 2) {
    c.restartCommand();
    return;
  }
  std::vector<int32_t> selection = Selection(app.store);
  c.restartCommand();
  if (selection.empty()) {
    c.beep();
    return;
  }
  MoveByPoint(app.store, selection, picks[0].point.xy(), picks[1].point.xy(), c.toggle(5));
  app.store.modified = true;
  c.refreshMenus();
}

}  // namespace

void InstallTransformCommands(Controller& c) {
  auto m = std::make_shared<TransformMemory>();

  c.setAction("mnuMXformChain", [m, &c](int) {
    Workspace& app = c.workspace();
    m->xform.open(c.toggle(5));
    c.openDialog(XformModel(m->xform, RotationCentre(app), app.texts));
    return true;
  });
  c.setDialogHandler("frmXform", 0, [m](Controller& ctl, const std::vector<double>&) { XformOk(ctl, *m); });

  c.setAction("mnuMMirrorChain", [m, &c](int) {
    Workspace& app = c.workspace();
    m->mirror.open(c.toggle(5));
    c.openDialog(MirrorModel(m->mirror, RotationCentre(app), app.texts));
    return true;
  });
  c.setDialogHandler("frmMirror", 0, [m](Controller& ctl, const std::vector<double>&) { MirrorOk(ctl, *m); });

  c.setFinisher(cmd::MoveByPoint, MovePicked);
}

}  // namespace zk
