/*
 * Builds and keeps up the dialog for arranging a toolpath's operations. model() lays out the file
 * list, the program number and an operation panel, then calls refresh(), which fills the panel
 * from the selected operation and remakes one picture-and-checkbox row per operation. readPanel()
 * writes edited panel values back into the selected operation. move() and removeSelected() reorder
 * or drop operations while keeping pictures and the selected index in step with
 * toolpath.operations. A selected value that is negative or past the end means no operation, and
 * the panel is then blank and disabled.
 */
#include "commands/machining/dlg_arrange.h"

#include <algorithm>
#include <functional>

#include "base/message_table.h"
#include "base/msg_ids.h"
#include "base/number_text.h"
#include "commands/dlg_fields.h"
#include "exchange/backplot_picture.h"
#include "files/file_system.h"

namespace zk {

namespace {

// The comment is appended after " - " only when it is non-empty, so an uncommented operation shows
// just its label.
std::string RowText(const ToolpathOperation& op) {
  return OperationLabel(op.kind, op.number) + (op.comment.empty() ? std::string() : " - " + op.comment);
}

}  // namespace

DialogModel ArrangeDialog::model(const MessageTable& t) const {
  using namespace arrangedlg;
  DialogModel m;
  m.form = "frmScroll";
  m.caption = t(msg::ArrangeCaption);
  const std::string panel = t(msg::OperationLabelCaption);
  std::vector<std::string> names;
  for (const std::string& f : files) names.push_back(FileNameOf(f));
  m.choices.push_back({kFile, t(msg::FilenameLabel), names, -1, FileNameOf(path)});
  m.buttons.push_back({kRefresh, t(msg::RefreshList)});
  m.buttons.push_back({kAdd, t(msg::AddToolpath)});
  m.fields.push_back({kProgram, t(msg::ProgramNoLabel), "123"});
  m.choices.push_back({kOperations, panel, {}, -1, "", true, panel});
  m.fields.push_back({kComment, t(msg::ProgramCommentLabel), "", true, panel});
  m.fields.push_back({kOffset, t(msg::ToolNumberLabel), "", true, panel});
  m.fields.push_back({kHomeX, t(msg::HomeXLabel), "", true, panel});
  m.fields.push_back({kHomeY, t(msg::HomeYLabel), "", true, panel});
  m.fields.push_back({kRegister, t(msg::SpindleLabel), "", true, panel});
  m.fields.push_back({kFeed, t(msg::FeedrateLabel), "", true, panel});
  m.options.push_back({kElectrolyte, t(msg::ElectrolyteCheck), false, -1, true, true, panel});
  m.buttons.push_back({kUp, t(msg::MoveOperationUp), true, true, panel});
  m.buttons.push_back({kDown, t(msg::MoveOperationDown), true, true, panel});
  m.buttons.push_back({kDelete, t(msg::DeleteSelectedOperation), true, true, panel});
  m.buttons.push_back({kGrid, t(msg::GridStyleEditor)});
  // Filling values here lets the first shown model already match the current toolpath and
  // selection.
  refresh(m, t);
  return m;
}

namespace {

// One row per operation: its picture (a click selects it) and its shown box
// captioned with its number and comment. The rows are made again when the
// count changes; the window rebuilds the dialog then.
void OperationRows(DialogModel& m, const ArrangeDialog& d) {
  using namespace arrangedlg;
  // rfind with position 0 is a starts-with test, so any indexed name built from these prefixes
  // matches. Removing the old controls first keeps repeated refreshes from piling up duplicate
  // rows.
  const auto isRowControl = [](const std::string& n) {
    return n.rfind(kPicture, 0) == 0 || n.rfind(kShown, 0) == 0;
  };
  std::erase_if(m.buttons, [&](const DialogButton& b) { return isRowControl(b.name); });
  std::erase_if(m.options, [&](const DialogOption& o) { return isRowControl(o.name); });
  // Rows with no controls are never removed, so only rows led by a picture or shown box are
  // dropped.
  std::erase_if(m.rows, [&](const DialogRow& r) { return !r.controls.empty() && isRowControl(r.controls[0]); });
  for (size_t i = 0; i < d.toolpath.operations.size(); ++i) {
    const ToolpathOperation& op = d.toolpath.operations[i];
    DialogButton picture(IndexedName(kPicture, i), "");
    // pictures may be shorter than operations, and rows past its end get a button with no image.
    if (i < d.pictures.size()) picture.image = d.pictures[i];
    picture.pressed = static_cast<int>(i) == d.selected;
    m.buttons.push_back(picture);
    m.options.push_back({IndexedName(kShown, i), RowText(op), op.shown});
    m.rows.push_back({{picture.name, IndexedName(kShown, i)}, {}});
  }
}

}  // namespace

std::vector<int> ArrangeDialog::hiddenOperations() const {
  std::vector<int> hidden;
  for (size_t i = 0; i < toolpath.operations.size(); ++i)
    if (!toolpath.operations[i].shown) hidden.push_back(static_cast<int>(i) + 1);
  return hidden;
}

// Only this operation's own records are replayed, so each picture shows that operation alone at
// the fixed picture size.
DialogImage ArrangeDialog::Picture(const ToolpathOperation& op, const MessageTable& texts) {
  return PictureOfMoves(ReplayMoves(ToolpathReadResult{op.records, {}}, {}, texts), arrangedlg::kPictureWidth,
                        arrangedlg::kPictureHeight);
}

void ArrangeDialog::refresh(DialogModel& m, const MessageTable&) const {
  using namespace arrangedlg;
  // With no file path the default "123" is shown instead of the toolpath's program number.
  if (DialogField* f = m.field(kProgram)) f->text = path.empty() ? "123" : NumberText(toolpath.programNumber);
  // any holds only when selected indexes an existing operation, and every panel control below
  // depends on it.
  const bool any = selected >= 0 && selected < static_cast<int>(toolpath.operations.size());
  if (DialogChoice* c = m.choice(kOperations)) {
    c->items.clear();
    for (const ToolpathOperation& op : toolpath.operations) c->items.push_back(RowText(op));
    c->selected = any ? selected : -1;
    c->text = any ? c->items[static_cast<size_t>(selected)] : std::string();
  }
  const ToolpathOperation* op = any ? &toolpath.operations[static_cast<size_t>(selected)] : nullptr;
  const auto show = [&](const char* name, const std::string& text) {
    if (DialogField* f = m.field(name)) {
      f->text = op ? text : std::string();
      f->enabled = op != nullptr;
    }
  };
  show(kComment, op ? op->comment : "");
  show(kOffset, op ? NumberText(op->offsetNumber) : "");
  show(kHomeX, op ? NumberText(op->homeX) : "");
  show(kHomeY, op ? NumberText(op->homeY) : "");
  show(kRegister, op ? NumberText(op->generatorRegister) : "");
  show(kFeed, op ? NumberText(op->feed) : "");
  if (DialogOption* o = m.option(kElectrolyte)) {
    o->checked = op && op->electrolyte;
    o->enabled = op != nullptr;
  }
  // Up is disabled on the first row and Down on the last. For example, with 3 operations and
  // selected 2, 2 + 1 < 3 is false, so Down is off.
  if (DialogButton* b = m.button(kUp)) b->enabled = any && selected > 0;
  if (DialogButton* b = m.button(kDown)) b->enabled = any && selected + 1 < static_cast<int>(toolpath.operations.size());
  if (DialogButton* b = m.button(kDelete)) b->enabled = any;
  OperationRows(m, *this);
  // OK and the grid editor both need a loaded file path.
  m.okEnabled = !path.empty();
  if (DialogButton* b = m.button(kGrid)) b->enabled = !path.empty();
}

bool ArrangeDialog::readPanel(DialogModel& m, const std::function<void(int)>& onError) {
  using namespace arrangedlg;
  std::vector<double> program;
  // The program number is always read and checked, but it is stored only when a path is set. A
  // failed read returns false before anything is changed.
  if (!ReadDialogNumbers(m, {kProgram}, program, onError)) return false;
  if (!path.empty()) toolpath.programNumber = program[0];
  // With no valid selection, only the program number is taken, and the call still succeeds.
  if (selected < 0 || selected >= static_cast<int>(toolpath.operations.size())) return true;
  std::vector<double> v;
  // v follows the order of these names, which is why v[0] through v[4] map to offset, home X, home
  // Y, register and feed below.
  if (!ReadDialogNumbers(m, {kOffset, kHomeX, kHomeY, kRegister, kFeed}, v, onError)) return false;
  ToolpathOperation& op = toolpath.operations[static_cast<size_t>(selected)];
  op.offsetNumber = v[0];
  op.homeX = v[1];
  op.homeY = v[2];
  op.generatorRegister = v[3];
  op.feed = v[4];
  op.comment = FieldText(m, kComment);
  op.electrolyte = OptionChecked(m, kElectrolyte);
  return true;
}

void ArrangeDialog::move(bool up) {
  // When MoveOperation reports no move, the pictures and the selection are left as they are.
  if (selected < 0 || !MoveOperation(toolpath, static_cast<size_t>(selected), up)) return;
  const int other = selected + (up ? -1 : 1);
  // Pictures are swapped only when both indices exist in pictures, so a short pictures list is
  // never indexed past its end.
  if (std::max(selected, other) < static_cast<int>(pictures.size()))
    std::swap(pictures[static_cast<size_t>(selected)], pictures[static_cast<size_t>(other)]);
  selected = other;
}

void ArrangeDialog::removeSelected() {
  if (selected < 0 || selected >= static_cast<int>(toolpath.operations.size())) return;
  toolpath.operations.erase(toolpath.operations.begin() + selected);
  if (selected < static_cast<int>(pictures.size())) pictures.erase(pictures.begin() + selected);
  // The one before is selected; the first when the first went.
  if (selected > 0 || toolpath.operations.empty()) --selected;
  // Emptying the list always leaves no selection.
  if (toolpath.operations.empty()) selected = -1;
}

}  // namespace zk
