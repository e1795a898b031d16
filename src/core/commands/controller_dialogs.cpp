// The single-value and two-value dialogs (frmSingle, frmDouble): captions
// and labels by purpose, the last values offered again, the focus rules,
// and OK / Cancel / Esc.

#include <cmath>

#include "commands/controller_impl.h"
#include "base/number_format.h"
#include "base/value_text.h"
#include "workspace/workspace.h"

namespace zk {

namespace {

// Message ids for a value dialog's caption and field labels. An id of zero means no message: the
// caption then falls back to captionText, and the label becomes just its suffix followed by a
// space.
struct Purpose {
  int caption = 0;
  std::string captionText;  // when the caption is joined from parts
  int label1 = 0;
  std::string suffix1;      // joined to the first label (" X", " Y")
  int label2 = 0;
  std::string suffix2;
};

// Maps a purpose to its caption and label ids. Single-value purposes leave label2 at zero. A value
// that no case covers returns an all-zero Purpose, which gives an empty caption and labels made
// only of a space.
Purpose PurposeTexts(DialogPurpose purpose) {
  using D = DialogPurpose;
  switch (purpose) {
    case D::GridSpacing: return {0, "", msg::GridValueLabel, "", 0, ""};  // caption "Snap Grid" is joined below
    case D::BreakCount: return {msg::BreakCaption, "", msg::NumberLabel, "", 0, ""};
    case D::LineOffset: return {msg::LineOffsetCaption, "", msg::OffsetDistanceLabel, "", 0, ""};
    case D::ArcOffset: return {msg::ArcOffsetCaption, "", msg::OffsetDistanceLabel, "", 0, ""};
    case D::Radius: return {msg::ArcCaption, "", msg::RadiusLabel, "", 0, ""};
    case D::HorizontalLine: return {msg::LineHorizontalCaption, "", msg::PositionLabel, " Y", 0, ""};
    case D::VerticalLine: return {msg::LineVerticalCaption, "", msg::PositionLabel, " X", 0, ""};
    case D::HandRough: return {msg::HandRoughCaption, "", msg::ToolDiameterLabel, "", 0, ""};
    case D::Taper: return {msg::TaperCaption, "", msg::TaperValueLabel, "", 0, ""};
    case D::FilletRadius: return {msg::FilletChainCheck, "", msg::RadiusLabel, "", 0, ""};
    case D::CornerRadius: return {msg::CornerCaption, "", msg::RadiusLabel, "", 0, ""};
    case D::PolarPoint: return {msg::PolarPointCaption, "", msg::RadiusLabel, "", msg::AngleLabel, ""};
    case D::LinePointAngle: return {msg::LinePointAngleCaption, "", msg::LengthLabel, "", msg::AngleLabel, ""};
    case D::LineArcAngle: return {msg::LineArcAngleCaption, "", msg::LengthLabel, "", msg::AngleLabel, ""};
    case D::Chamfer: return {msg::ChamferCaption, "", msg::FirstChamfer, "", msg::SecondChamfer, ""};
    case D::OffsetChain: return {msg::OffsetChainCaption, "", msg::DistanceLabel, "", msg::RepetitionsLabel, ""};
    case D::Hatch: return {msg::ContinueCaption, "", msg::SpacingLabel, "", msg::AngleLabel, ""};
    case D::EndpointValues: return {msg::EndpointValues, "", msg::PositionLabel, " X", msg::PositionLabel, " Y"};
    case D::Annotate: return {msg::AnnotateCaption, "", msg::TextStringLabel, "", msg::TextHeightLabel, ""};
  }
  // Reached only for a purpose value that none of the cases names.
  return {};
}

// A value as a dialog offers it: the dialog pattern without trailing zeros
// or point.
std::string DialogText(double v) {
  // Trailing zeros are cut only when the text has a point, so "100" keeps its zeros. For example,
  // "2.500" becomes "2.5", and "3.000" becomes "3." and then "3".
  std::string s = FormatDialogValue(v);
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  // Trimming ".000" leaves nothing, and "-.0" leaves a lone minus sign; both are offered as "0".
  if (s.empty() || s == "-") s = "0";
  return s;
}

// Fields that hold text rather than a number.
bool IsTextField(DialogPurpose purpose, size_t field) { return purpose == DialogPurpose::Annotate && field == 0; }

}  // namespace

// Builds the value dialog from scratch: the caption, one or two fields filled from the last
// accepted text or from a start value, the owner that will receive the values, and the focus. It
// then shows the dialog through the host.
void Controller::Impl::openValueDialog(DialogPurpose purpose) {
  using D = DialogPurpose;
  // The purpose alone decides between frmSingle (one field) and frmDouble (two fields).
  const bool single = !IsTwoValueDialog(purpose);
  const Purpose p = PurposeTexts(purpose);
  const MessageTable& t = app.texts;

  // The reset drops any fields, focus and flags left over from the previous dialog, so nothing
  // carries across purposes.
  dialog = {};
  dialog.form = DialogForm(purpose);
  dialog.caption = p.caption > 0 ? t(p.caption) : p.captionText;
  if (purpose == D::GridSpacing) dialog.caption = t(msg::SnapCaption) + " " + t(msg::GridCaption);
  valuePurpose = purpose;
  // The command whose hook is running when the dialog opens gets the values in dialogResult; with
  // no hook running, the active command gets them.
  dialogOwner = running ? running : active;

  // For example, PositionLabel with suffix " Y" gives the position message, then " Y", then a
  // space.
  const auto label = [&](int n, const std::string& suffix) { return (n > 0 ? t(n) : std::string()) + suffix + " "; };
  if (single) {
    std::string text;
    // Text stored by dialogResult after a successful parse wins over the start value.
    if (auto it = singleValues.find(purpose); it != singleValues.end()) {
      text = it->second;
    } else {
      // The start values are the current grid for the grid spacing, 2 for the break count, 1 for
      // either offset, and 0 for everything else.
      const double start = purpose == D::GridSpacing                             ? app.view.grid
                           : purpose == D::BreakCount                            ? 2
                           : (purpose == D::LineOffset || purpose == D::ArcOffset) ? 1
                                                                                   : 0;
      text = DialogText(start);
    }
    dialog.fields.push_back({"txtSingle", label(p.label1, p.suffix1), text, true});
  } else {
    // Both fields start at "0" unless a branch below overrides them.
    std::array<std::string, 2> texts{{DialogText(0), DialogText(0)}};
    // The text field of Annotate starts empty rather than "0".
    if (IsTextField(purpose, 0)) texts[0].clear();
    // Hatching starts from the stored spacing and angle.
    if (purpose == D::Hatch) texts = {DialogText(app.reg.hatchSpacing), DialogText(app.reg.hatchAngle)};
    // Remembered texts replace both the zeros and the stored hatch spacing and angle.
    if (auto it = doubleValues.find(purpose); it != doubleValues.end()) texts = it->second;
    dialog.fields.push_back({"txtDouble1", label(p.label1, p.suffix1), texts[0], true});
    dialog.fields.push_back({"txtDouble2", label(p.label2, p.suffix2), texts[1], true});
    // Only the two-value branch puts the command back to Idle.
    stage = Stage::Idle;
  }

  // Focus: a marked field first; then OK when the same command shows the
  // same purpose again (so Enter repeats the last value); else the first field.
  const std::pair<int, DialogPurpose> now{commandNumber(), purpose};
  // A mark is used up only when its field exists in this dialog; a mark that names no field stays
  // in the map.
  auto mark = marked.find(dialog.form);
  if (mark != marked.end() && dialog.field(mark->second)) {
    dialog.focus = mark->second;
    marked.erase(mark);
  } else if (!app.settings.textFocus && lastShown.count(dialog.form) && lastShown[dialog.form] == now) {
    dialog.focus = "cmdOK";
  } else {
    // Both branches above add at least one field, so front() always has an element here.
    dialog.focus = dialog.fields.front().name;
  }
  // This is recorded after focus is chosen, so the comparison above saw the previous showing.
  lastShown[dialog.form] = now;

  prompt.clear();
  app.host.setStatus("");
  dialog.open = true;
  app.host.dialogChanged(dialog);
}

// When the dialog is already closed, this returns without a second host notification.
void Controller::Impl::closeDialog() {
  if (!dialog.open) return;
  dialog.open = false;
  app.host.dialogChanged(dialog);
}

// Closes the dialog, then sends it down one of three paths: cancel, a command's own form, or the
// two value forms, whose fields are parsed and passed to the owner.
void Controller::Impl::dialogResult(bool accepted) {
  if (!dialog.open) return;
  // Closing before any owner hook runs lets that hook open a new dialog, and the repeat check
  // further down sees it as open.
  closeDialog();
  // The owner is copied because a hook may open another dialog, and opening one replaces
  // dialogOwner.
  Command* owner = dialogOwner;
  if (!accepted) {
    bool handled = false;
    // Cancel on frmSingle or frmDouble skips the owner and goes straight to escape. A command's
    // own dialog may claim the cancel first.
    if (owner && dialog.form != "frmSingle" && dialog.form != "frmDouble")
      dispatch(*owner, [&] { handled = owner->onDialogCancel(self); });
    if (!handled) escape();
    return;
  }
  if (dialog.form != "frmSingle" && dialog.form != "frmDouble") {
    // A command's own dialog reads its fields itself (a scale field ends in
    // an axis letter, options are not numbers).
    if (owner) dispatch(*owner, [&] { owner->onDialog(self, {}); });
    return;
  }
  const bool single = dialog.form == "frmSingle";
  const DialogPurpose purpose = valuePurpose;

  // A mark typed into a field is not part of the value.
  for (DialogField& f : dialog.fields) {
    // Only the first '?' and the first '`' in each field are removed. For example, "12?" becomes
    // "12" and marks that field; if several fields carry a mark, the last one wins.
    for (char m : {'?', '`'}) {
      const size_t at = f.text.find(m);
      if (at == std::string::npos) continue;
      f.text.erase(at, 1);
      marked[dialog.form] = f.name;
    }
  }
  std::vector<double> values;
  bool bad = false;
  const ValueVariables vars = DefaultValueVariables();
  for (size_t i = 0; i < dialog.fields.size(); ++i) {
    DialogField& f = dialog.fields[i];
    // A zero stands in for the text field so that values keeps one entry per field, in field
    // order.
    if (IsTextField(purpose, i)) {
      values.push_back(0);
      continue;
    }
    // Every field is parsed even after one fails, so each bad field reports its own error.
    values.push_back(ParseValue(f.text, vars, [&](int code) {
      bad = true;
      showGeometryError(code);
    }));
  }
  if (bad) return;  // the error restarted the command; nothing is computed from a bad field

  // Values are remembered only after every field parsed, and in normalised form. For example,
  // typing "2.50" is offered next time as "2.5".
  if (single) {
    singleValues[purpose] = DialogText(values[0]);
  } else {
    std::array<std::string, 2> keep;
    for (size_t i = 0; i < 2 && i < values.size(); ++i)
      keep[i] = IsTextField(purpose, i) ? dialog.fields[i].text : DialogText(values[i]);
    doubleValues[purpose] = keep;
  }

  Command* const before = active;
  if (owner) dispatch(*owner, [&] { owner->onDialog(self, values); });
  // The command repeats, unless the computation moved on by itself.
  if (active == before && active && !dialog.open && stage != Stage::ChooseCandidate) self.restartCommand();
  if (owner) showNotAvailable(*owner);
}

// Returns true when the key was used by the dialog.
bool Controller::Impl::dialogKey(const std::string& field, const KeyEvent& e) {
  if (!dialog.open) return false;
  if (e.key == "Enter") {
    for (size_t i = 0; i < dialog.fields.size(); ++i) {
      if (dialog.fields[i].name != field) continue;
      if (dialog.fields[i].enterIsOk) {
        dialogResult(true);
        return true;
      }
      // Enter moves focus through the fields in order and then to OK: txtDouble1, then txtDouble2,
      // then cmdOK.
      dialog.focus = i + 1 < dialog.fields.size() ? dialog.fields[i + 1].name : "cmdOK";
      app.host.dialogChanged(dialog);
      return true;
    }
    if (field == "cmdOK") {
      dialogResult(true);
      return true;
    }
    // Enter on any other control is left to the caller.
    return false;
  }
  if (e.key == "Esc") {
    // With no dialog owner, the active command is asked whether it takes Esc.
    Command* owner = dialogOwner ? dialogOwner : active;
    bool used = false;
    if (owner) dispatch(*owner, [&] { used = owner->onDialogEscape(self); });
    if (used) return true;
    if (dialog.escIsCancel) {
      dialogResult(false);
      return true;
    }
    // Hidden without computing; the command keeps its stage.
    closeDialog();
    return true;
  }
  if (e.key == "?" || e.key == "`") {
    // Marking needs a field of the open dialog; the key is consumed and is not typed into the
    // text.
    if (!dialog.field(field)) return false;
    marked[dialog.form] = field;
    return true;
  }
  return false;
}

// Replaces any open dialog with a command's own model. The owner is chosen the same way as in
// openValueDialog.
void Controller::openDialog(const DialogModel& model) {
  Impl& m = *impl_;
  m.closeDialog();
  m.dialogOwner = m.running ? m.running : m.active;
  m.dialog = model;
  m.dialog.open = true;
  // The model's focus is kept if it has one; otherwise focus goes to the first field, if there is
  // one.
  if (m.dialog.focus.empty() && !m.dialog.fields.empty()) m.dialog.focus = m.dialog.fields.front().name;
  m.app.host.dialogChanged(m.dialog);
}

void Controller::openDialog(const DialogModel& model, Command& owner) {
  openDialog(model);
  // The explicit owner is set after the general overload, so it overrides the owner that overload
  // chose.
  impl_->dialogOwner = &owner;
}

// When the same form is already open, its contents are replaced in place and the dialog owner is
// left unchanged. Any other case opens the dialog afresh for the given owner.
void Controller::showDialog(const DialogModel& model, Command& owner) {
  DialogModel& now = impl_->dialog;
  if (now.open && now.form == model.form) {
    now = model;
    now.open = true;
    reshowDialog();
    return;
  }
  openDialog(model, owner);
}

Workspace& Controller::workspace() { return impl_->app; }

}  // namespace zk
