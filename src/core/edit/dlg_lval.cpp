/*
 * Drives the endpoint-values dialog used while drawing lines: model fills it from the current
 * point, accept reads it back, and NextLineEnd turns the result into the next line end. accept
 * stores the absolute/incremental choice in the dialog object, so the next model or again shows
 * the same choice. When the select button is checked, accept returns before reading the fields and
 * the caller picks a point instead.
 */
#include "edit/dlg_lval.h"

#include <vector>

#include "edit/dlg_fields.h"
#include "shell/message_table.h"
#include "shell/msg_ids.h"

namespace zk {

LineValuesStep NextLineEnd(Point2 current, const LineValuesInput& in) {
  LineValuesStep s;
  if (in.incremental) {
    // A zero increment is left to the store, which refuses the line.
    s.end = {current.x + in.value.x, current.y + in.value.y};
    s.makeLine = true;
    return s;
  }
  s.end = in.value;
  // With the current point at (2,3), typing (2,3) makes no line; any other typed point makes one.
  s.makeLine = in.value.x != current.x || in.value.y != current.y;  // exact: the typed point itself
  return s;
}

DialogModel LineValuesDialog::model(const MessageTable& t, Point2 current) const {
  DialogModel m;
  m.form = "frmLVal";
  m.caption = t(msg::EndpointValues);
  m.fields = {{"txtX", t(msg::PositionLabel) + " X ", DialogNumber(current.x), true},
              {"txtY", t(msg::PositionLabel) + " Y ", DialogNumber(current.y), true}};
  m.options = {{"optAbsolute", t(msg::AbsoluteOption), !incremental, 0, true},
               {"optIncremental", t(msg::IncrementalOption), incremental, 0, true},
               {"cmdSelect", t(msg::SelectPointTip), false, -1, true}};
  m.focus = "txtX";
  return m;
}

DialogModel LineValuesDialog::again(const DialogModel& m) const {
  DialogModel next = m;
  next.open = false;
  // The select button is cleared, so the reopened dialog keeps the typed values without a pending
  // pick.
  if (DialogOption* o = next.option("cmdSelect")) o->checked = false;
  next.focus = "txtX";
  return next;
}

bool LineValuesDialog::accept(DialogModel& m, LineValuesInput& out, const std::function<void(int)>& onError) {
  incremental = OptionChecked(m, "optIncremental");
  out.incremental = incremental;
  out.select = OptionChecked(m, "cmdSelect");
  if (out.select) return true;  // the fields are not read: they show the point picked next
  std::vector<double> v;
  if (!ReadDialogNumbers(m, {"txtX", "txtY"}, v, onError)) return false;
  out.value = {v[0], v[1]};
  return true;
}

}  // namespace zk
