/*
 * Builds the rectangle-by-values dialog from its remembered texts and datum choice. On OK it
 * remembers all five texts and the checked datum option before converting the numbers into a
 * RectangleInput. The texts are kept even when a number cannot be read.
 */
#include "commands/draw/dlg_rect.h"

#include <vector>

#include "commands/dlg_fields.h"
#include "base/message_table.h"
#include "base/msg_ids.h"

namespace zk {

DialogModel RectangleDialog::model(const MessageTable& t) const {
  DialogModel m;
  m.form = "frmRect";
  m.caption = t(msg::RectangleByValuesCaption);
  const std::string length = t(msg::LengthLabel), corner = t(msg::CornerRadiusLabel);
  m.fields = {{"txtDatumX", "Datum Value X ", datumX, true},
              {"txtDatumY", "Datum Value Y ", datumY, true},
              {"txtLengthX", length + " X ", lengthX, true},
              {"txtLengthY", length + " Y ", lengthY, true},
              {"txtRadius", corner + " ", radius, true}};
  // The "Datum Location" frame.
  const std::string captions[5] = {"Lower Left", "Upper Left", "Upper Right", "Lower Right", t(msg::CentreOption)};
  for (int i = 0; i < 5; ++i)
    m.options.push_back({"optDatum" + std::to_string(i), captions[i], i == datumOption, 0, true});
  m.focus = "txtDatumX";
  return m;
}

bool RectangleDialog::accept(DialogModel& m, RectangleInput& out, const std::function<void(int)>& onError) {
  std::vector<double> v;
  const bool ok = ReadDialogNumbers(m, {"txtDatumX", "txtDatumY", "txtLengthX", "txtLengthY", "txtRadius"}, v, onError);
  datumX = FieldText(m, "txtDatumX");
  datumY = FieldText(m, "txtDatumY");
  lengthX = FieldText(m, "txtLengthX");
  lengthY = FieldText(m, "txtLengthY");
  radius = FieldText(m, "txtRadius");
  const int option = CheckedIndex(m, "optDatum", 5);
  // A negative index from CheckedIndex keeps the previous choice.
  if (option >= 0) datumOption = option;
  if (!ok) return false;
  out.datum = {v[0], v[1]};
  out.lengthX = v[2];
  out.lengthY = v[3];
  out.radius = v[4];
  // Cast straight from the option index, so RectDatum's values must follow the caption order
  // above.
  out.where = static_cast<RectDatum>(datumOption);
  return true;
}

}  // namespace zk
