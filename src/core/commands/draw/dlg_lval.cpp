/*
 * Works out the end of each line typed in the endpoint-values dialog. It keeps what the dialog
 * showed when it opened, so that accept can tell an untouched field from a typed one. model
 * records the current point and its shown text, again reopens the typed state with Select Point
 * cleared, and accept reads the options and then the fields.
 */
#include "commands/draw/dlg_lval.h"

#include <vector>

#include "commands/dlg_fields.h"
#include "base/message_table.h"
#include "base/msg_ids.h"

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
  s.makeLine = in.value.x != current.x || in.value.y != current.y;  // exact: the typed point itself
  return s;
}

DialogModel LineValuesDialog::model(const MessageTable& t, Point2 current) {
  shown_ = current;
  shownX_ = DialogNumber(current.x);
  shownY_ = DialogNumber(current.y);
  shownValid_ = true;
  DialogModel m;
  m.form = "frmLVal";
  m.caption = t(msg::EndpointValues);
  m.fields = {{"txtX", t(msg::PositionLabel) + " X ", shownX_, true},
              {"txtY", t(msg::PositionLabel) + " Y ", shownY_, true}};
  m.options = {{"optAbsolute", t(msg::AbsoluteOption), !incremental, 0, true},
               {"optIncremental", t(msg::IncrementalOption), incremental, 0, true},
               {"cmdSelect", t(msg::SelectPointTip), false, -1, true}};
  m.focus = "txtX";
  return m;
}

DialogModel LineValuesDialog::again(const DialogModel& m) const {
  DialogModel next = m;
  next.open = false;
  if (DialogOption* o = next.option("cmdSelect")) o->checked = false;
  next.focus = "txtX";
  return next;
}

bool LineValuesDialog::accept(DialogModel& m, LineValuesInput& out, const std::function<void(int)>& onError) {
  incremental = OptionChecked(m, "optIncremental");
  out.incremental = incremental;
  out.select = OptionChecked(m, "cmdSelect");
  if (out.select) return true;  // the fields are not read: they show the point picked next
  const bool asShown = shownValid_ && !incremental;
  // This applies only in absolute mode: an increment whose text equals the shown text means that
  // increment, not the current point.
  const bool xShown = asShown && FieldText(m, "txtX") == shownX_;
  const bool yShown = asShown && FieldText(m, "txtY") == shownY_;
  // Cleared before reading, so after again() the fields are taken as typed, even when unchanged.
  shownValid_ = false;
  std::vector<double> v;
  if (!ReadDialogNumbers(m, {"txtX", "txtY"}, v, onError)) return false;
  out.value = {xShown ? shown_.x : v[0], yShown ? shown_.y : v[1]};
  return true;
}

}  // namespace zk
