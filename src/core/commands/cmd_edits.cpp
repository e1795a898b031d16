// The dialogs of the editing commands offer the values used last: one offset
// distance shared by Line Offset and Arc Offset, and the last break count (at
// least 2). Trim, the breaks at a point and at the middle, and Chamfer need
// no more than the controller's own wiring.

#include <cmath>
#include <memory>

#include "commands/command_modules.h"
#include "commands/controller.h"
#include "ops/edit_ops.h"
#include "base/number_format.h"
#include "workspace/workspace.h"

namespace zk {

namespace {

// A value as the value dialogs show it: no trailing zeros or point.
std::string FieldText(double v) {
  std::string s = FormatDialogValue(v);
  if (s.find('.') != std::string::npos) {
    size_t keep = s.find_last_not_of('0');
    if (keep != std::string::npos && s[keep] == '.') --keep;
    s.erase(keep == std::string::npos ? 0 : keep + 1);
  }
  if (s.empty() || s == "-") return "0";
  return s;
}

// Opens the single-value dialog for a purpose with `value` in its field.
void OpenWith(Controller& c, int purpose, double value) {
  c.openValueDialog("frmSingle", purpose);
  DialogModel& d = c.dialog();
  if (!d.open || d.fields.empty()) return;
  d.fields.front().text = FieldText(value);
  c.workspace().host.dialogChanged(d);
}

OffsetMode Mode(const Controller& c) { return c.toggle(5) ? OffsetMode::Copy : OffsetMode::Move; }

}  // namespace

void InstallEditCommands(Controller& c) {
  auto defaults = std::make_shared<EditDefaults>();

  c.setFinisher(cmd::LineOffset, [defaults](Controller& ctl) { OpenWith(ctl, 3, defaults->offset); });
  c.setFinisher(cmd::ArcOffset, [defaults](Controller& ctl) { OpenWith(ctl, 4, defaults->offset); });
  c.setFinisher(cmd::BreakMultiple, [defaults](Controller& ctl) { OpenWith(ctl, 2, defaults->breakCount); });

  c.setDialogHandler("frmSingle", 3, [defaults](Controller& ctl, const std::vector<double>& v) {
    if (ctl.picks().size() < 2 || v.empty()) return;
    defaults->rememberOffset(v[0]);
    const CommandPick line = ctl.picks()[0], side = ctl.picks()[1];
    EditContext ctx = ctl.editContext();
    ctl.restartCommand();  // the highlight goes before the line changes
    LineOffset(ctl.workspace().store, ctx, line.slot, line.element(), side.mouse, v[0], Mode(ctl));
    ctl.refreshMenus();
  });
  c.setDialogHandler("frmSingle", 4, [defaults](Controller& ctl, const std::vector<double>& v) {
    if (ctl.picks().size() < 2 || v.empty()) return;
    defaults->rememberOffset(v[0]);
    const CommandPick arc = ctl.picks()[0], side = ctl.picks()[1];
    EditContext ctx = ctl.editContext();
    ctl.restartCommand();
    ArcOffset(ctl.workspace().store, ctx, arc.slot, side.mouse, v[0], Mode(ctl));
    ctl.refreshMenus();
  });
  c.setDialogHandler("frmSingle", 2, [defaults](Controller& ctl, const std::vector<double>& v) {
    if (ctl.picks().empty() || v.empty()) return;
    const double typed = v[0];
    const int n = std::isfinite(typed) && std::fabs(typed) < 1e6 ? static_cast<int>(std::lround(typed)) : 0;
    defaults->rememberBreakCount(n);
    const int32_t slot = ctl.picks().front().slot;
    EditContext ctx = ctl.editContext();
    ctl.restartCommand();
    BreakMultiple(ctl.workspace().store, ctx, slot, n);
    ctl.refreshMenus();
  });
}

}  // namespace zk
