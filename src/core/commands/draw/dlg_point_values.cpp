/*
 * Builds the point-by-values dialog with the remembered X and Y and the current level in a
 * read-only Z field. On OK it remembers the typed X and Y before reading them as the point.
 */
#include "commands/draw/dlg_point_values.h"

#include <vector>

#include "commands/dlg_fields.h"
#include "base/message_table.h"
#include "base/msg_ids.h"

namespace zk {

DialogModel PointValuesDialog::model(const MessageTable& t, double level) const {
  DialogModel m;
  m.form = "frmPointValues";
  m.caption = t(msg::PointByValuesCaption);
  m.fields = {{"txtX", t(msg::XPositionLabel) + " ", x, true},
              {"txtY", t(msg::YPositionLabel) + " ", y, true},
              {"txtZ", t(msg::ZPositionLabel) + " ", DialogNumber(level), false}};
  m.focus = "txtX";
  return m;
}

bool PointValuesDialog::accept(DialogModel& m, Point2& out, const std::function<void(int)>& onError) {
  std::vector<double> v;
  const bool ok = ReadDialogNumbers(m, {"txtX", "txtY"}, v, onError);
  x = FieldText(m, "txtX");
  y = FieldText(m, "txtY");
  if (!ok) return false;
  out = {v[0], v[1]};
  return true;
}

}  // namespace zk
