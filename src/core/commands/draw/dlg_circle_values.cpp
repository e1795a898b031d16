/*
 * Builds the circle-by-values dialog from five remembered texts, copies the typed texts back after
 * the dialog, and converts them to numbers through a reader the caller supplies. The order is
 * centre X, centre Y, radius, start, end.
 */
#include "commands/draw/dlg_circle_values.h"

#include "base/message_table.h"
#include "base/msg_ids.h"

namespace zk {

namespace {

constexpr const char* kNames[5] = {"txtCentreX", "txtCentreY", "txtRadius", "txtStartAngle", "txtEndAngle"};

}  // namespace

DialogModel CircleValuesDialog::model(const MessageTable& texts) const {
  DialogModel m;
  m.form = "frmCircleValues";
  m.caption = texts(msg::CircleByValuesCaption);
  const std::string centre = texts(msg::CentreOption);
  m.fields = {
      {kNames[0], centre + " X ", centreX, true},
      {kNames[1], centre + " Y ", centreY, true},
      {kNames[2], texts(msg::RadiusLabel) + " ", radius, true},
      {kNames[3], texts(msg::StartAngleLabel) + " ", start, true},
      {kNames[4], "End Angle ", end, true},
  };
  m.focus = kNames[0];
  return m;
}

void CircleValuesDialog::take(const DialogModel& m) {
  std::string* texts[5] = {&centreX, &centreY, &radius, &start, &end};
  for (int i = 0; i < 5; ++i) {
    // A field missing from the model leaves the remembered text as it was; if two fields share a
    // name, the later one wins.
    for (const DialogField& f : m.fields)
      if (f.name == kNames[i]) *texts[i] = f.text;
  }
}

bool CircleValuesDialog::read(const Reader& reader, CircleValues& out) {
  std::string* texts[5] = {&centreX, &centreY, &radius, &start, &end};
  double* values[5] = {&out.cx, &out.cy, &out.radius, &out.start, &out.end};
  // Stops at the first field that fails; values read before it are already in out.
  for (int i = 0; i < 5; ++i)
    if (!reader(*texts[i], *values[i])) return false;
  return true;
}

}  // namespace zk
