/*
 * Turns TextDialog's stored strings into a dialog model and reads them back. model builds the form
 * from those strings, and take copies the user's entries into them again. Because of this, what
 * was typed survives between showings. optionChanged keeps at most one circle box checked and
 * disables the location while either is checked. read takes the entries, evaluates the numbers and
 * fills a TextRequest.
 */
#include "commands/annotate/dlg_text.h"

#include <algorithm>
#include <cmath>

#include "base/message_table.h"
#include "base/msg_ids.h"
#include "commands/dlg_fields.h"

namespace zk {

using namespace textdlg;

DialogModel TextDialog::model(const MessageTable& t, const std::vector<std::string>& fonts) const {
  DialogModel m;
  m.form = "frmText";
  m.caption = t(msg::MachiningFontsCaption);
  // A font missing from the list leaves the first entry selected; if a name appears twice, the
  // last match wins.
  int selected = 0;
  for (size_t i = 0; i < fonts.size(); ++i)
    if (fonts[i] == font) selected = static_cast<int>(i);
  // An empty font list gives selection -1 and empty combo text.
  m.choices.push_back({kFont, t(msg::FontStyleLabel) + " ", fonts, fonts.empty() ? -1 : selected,
                       fonts.empty() ? std::string() : fonts[static_cast<size_t>(selected)]});
  const std::string location = t(msg::LocationFrame);
  m.fields = {
      {kText, t(msg::TextStringLabel) + " ", text},
      {kHeight, t(msg::TextHeightLabel) + " ", height},
      {kSpacing, t(msg::SpacingPercentLabel) + " ", spacing},
      {kX, "X ", x, true, location},
      {kY, "Y ", y, true, location},
  };
  m.buttons.push_back({kSelectPoint, t(msg::SelectPointTip), true, true, location});
  m.options.push_back({kTop, t(msg::AroundTopOfCircle)});
  m.options.push_back({kBottom, t(msg::AroundBottomOfCircle)});
  m.focus = kText;
  return m;
}

void TextDialog::take(const DialogModel& m) {
  for (const DialogChoice& c : m.choices)
    if (c.name == kFont) font = c.selected >= 0 && static_cast<size_t>(c.selected) < c.items.size() ? c.items[static_cast<size_t>(c.selected)] : c.text;
  text = FieldText(m, kText);
  height = FieldText(m, kHeight);
  spacing = FieldText(m, kSpacing);
  x = FieldText(m, kX);
  y = FieldText(m, kY);
}

void TextDialog::optionChanged(DialogModel& m, const std::string& name) {
  DialogOption* top = m.option(kTop);
  DialogOption* bottom = m.option(kBottom);
  if (!top || !bottom) return;
  // Checking one box clears the other. Unchecking a box leaves both clear and re-enables
  // everything.
  if (name == kTop && top->checked) bottom->checked = false;
  if (name == kBottom && bottom->checked) top->checked = false;
  const bool circle = top->checked || bottom->checked;
  top->enabled = !bottom->checked;
  bottom->enabled = !top->checked;
  for (const char* f : {kX, kY})
    if (DialogField* field = m.field(f)) field->enabled = !circle;
  if (DialogButton* b = m.button(kSelectPoint)) b->enabled = !circle;
}

bool TextDialog::read(DialogModel& m, TextRequest& out, int& errorCode, std::string& badField) {
  take(m);
  const bool top = OptionChecked(m, kTop), bottom = OptionChecked(m, kBottom);
  std::vector<std::string> names = {kHeight, kSpacing};
  // X and Y are evaluated only for line text, so a bad location never blocks circle text.
  if (!top && !bottom) names.insert(names.end(), {kX, kY});
  std::vector<double> v;
  errorCode = 0;
  // The values in v follow the order of names: height, spacing, then X and Y.
  if (!ReadDialogNumbers(m, names, v, [&](int code) { errorCode = code; })) {
    badField = m.focus;
    return false;
  }
  take(m);  // the evaluated forms ("20/2" shows "10")
  // The negated test also rejects NaN. errorCode stays 0, which tells the caller to show the
  // height message.
  if (!(v[0] > 0) || !std::isfinite(v[0])) {
    badField = kHeight;
    return false;
  }
  out.text = text;
  out.height = v[0];
  out.spacingPercent = v[1];
  out.mode = top ? TextPlacement::CircleTop : bottom ? TextPlacement::CircleBottom : TextPlacement::Line;
  if (out.mode == TextPlacement::Line) out.at = {v[2], v[3]};
  return true;
}

}  // namespace zk
