/*
 * Builds the DialogModel for the transform and mirror windows from an XformDialog or MirrorDialog,
 * and copies the window's texts and choices back. XformModel and MirrorModel add fields and
 * options by control name, with the rotation centre as two extra fields. TakeXform and TakeMirror
 * look those same names up again, so the names used to build a model and to take it back must
 * match. A control missing from the model leaves the dialog's text unchanged, or reads as
 * unchecked.
 */
#include "commands/edit/dlg_transforms.h"

#include "base/number_format.h"
#include "base/message_table.h"
#include "base/msg_ids.h"

namespace zk {

namespace {

// The rotation centre, shown but not typed into.
void AddCentre(DialogModel& m, Point2 centre, const MessageTable& texts) {
  const std::string frame = texts(msg::RotationCentreFrame);
  // The last member is false here, while every transform field passes true; with the comment
  // above, that marks these two as not typed into.
  m.fields.push_back({"pnlXrotCtr", frame + " X ", FormatDialogValue(centre.x), false});
  m.fields.push_back({"pnlYrotCtr", frame + " Y ", FormatDialogValue(centre.y), false});
}

void AddCopyMove(DialogModel& m, bool copy, int group, const MessageTable& texts) {
  // Both options get the same group number: 0 in the transform dialog, and 1 in the mirror dialog,
  // where group 0 holds the axis options.
  m.options.push_back({"optCopy", texts(msg::CopyOption), copy, group, true});
  m.options.push_back({"optMove", texts(msg::MoveOption), !copy, group, true});
}

// A linear search by name that returns null when no field has that name.
const std::string* FieldText(const DialogModel& m, const char* name) {
  for (const DialogField& f : m.fields)
    if (f.name == name) return &f.text;
  return nullptr;
}

bool Checked(const DialogModel& m, const char* name) {
  for (const DialogOption& o : m.options)
    if (o.name == name) return o.checked;
  // An option that is absent reads as unchecked.
  return false;
}

}  // namespace

DialogModel XformModel(const XformDialog& d, Point2 centre, const MessageTable& texts) {
  DialogModel m;
  m.form = "frmXform";
  m.caption = texts(msg::XformCaption);
  m.fields = {
      {"txtXOffset", "X Offset ", d.xOffset, true},
      {"txtYOffset", "Y Offset ", d.yOffset, true},
      {"txtZOffset", "Z Offset ", d.zOffset, true},
      {"txtScale", texts(msg::ScaleLabel) + " ", d.scale, true},
      {"txtRotation", "Rotation Angle ", d.rotation, true},
      {"txtRepetitions", texts(msg::RepetitionsLabel) + " ", d.repetitions, true},
  };
  AddCentre(m, centre, texts);
  AddCopyMove(m, d.copy, 0, texts);
  m.focus = "txtXOffset";
  return m;
}

void TakeXform(const DialogModel& m, XformDialog& d) {
  const std::pair<const char*, std::string*> fields[] = {
      {"txtXOffset", &d.xOffset}, {"txtYOffset", &d.yOffset},   {"txtZOffset", &d.zOffset},
      {"txtScale", &d.scale},     {"txtRotation", &d.rotation}, {"txtRepetitions", &d.repetitions},
  };
  for (const auto& [name, text] : fields)
    if (const std::string* t = FieldText(m, name)) *text = *t;
  // Copy is anything other than Move being checked, so a model with neither option checked comes
  // back as copy.
  d.copy = !Checked(m, "optMove");
}

DialogModel MirrorModel(const MirrorDialog& d, Point2 centre, const MessageTable& texts) {
  DialogModel m;
  m.form = "frmMirror";
  m.caption = texts(msg::MirrorCaption);
  AddCentre(m, centre, texts);
  m.options.push_back({"optXY", texts(msg::MirrorXAndY), d.axes == MirrorAxes::XAndY, 0, true});
  m.options.push_back({"optX", texts(msg::MirrorXOnly), d.axes == MirrorAxes::XOnly, 0, true});
  m.options.push_back({"optY", texts(msg::MirrorYOnly), d.axes == MirrorAxes::YOnly, 0, true});
  AddCopyMove(m, d.copy, 1, texts);
  m.focus = "cmdOK";
  return m;
}

void TakeMirror(const DialogModel& m, MirrorDialog& d) {
  // X Only is tested first, then Y Only; with neither checked, the result falls back to X and Y.
  d.axes = Checked(m, "optX") ? MirrorAxes::XOnly : Checked(m, "optY") ? MirrorAxes::YOnly : MirrorAxes::XAndY;
  d.copy = !Checked(m, "optMove");
}

}  // namespace zk
