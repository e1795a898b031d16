#pragma once
// The transform dialog (frmXform, caption "Xform") and the mirror dialog
// (frmMirror, caption "Mirror") as the window shows them: fields, options and
// the rotation centre, and the texts and choices taken back from the window.
// What their OK computes is in transform_dialogs.h beside it.

#include "base/point.h"
#include "commands/edit/transform_dialogs.h"
#include "base/dialog_model.h"

namespace zk {

class MessageTable;

DialogModel XformModel(const XformDialog& d, Point2 centre, const MessageTable& texts);
void TakeXform(const DialogModel& m, XformDialog& d);

DialogModel MirrorModel(const MirrorDialog& d, Point2 centre, const MessageTable& texts);
void TakeMirror(const DialogModel& m, MirrorDialog& d);

}  // namespace zk
