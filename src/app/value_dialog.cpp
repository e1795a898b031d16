/*
 * Builds a modal dialog from a zk::DialogModel and reports what the user does through optional
 * callbacks (chosen, edited, left, toggled, pressed, controlKey, finishedWith), each checked for
 * being set before it is called. present either refreshes the existing widgets when the controls
 * match, or clears them and builds frames of rows, choices, fields, options, buttons and pictures
 * in one or two columns. syncControls and syncOptions push later model state into the widgets, and
 * store copies the widgets' state back into the model by name. An event filter on fields, OK and
 * buttons handles Enter, spin steps, double and right clicks, and typing while OK has the focus.
 */
#include "value_dialog.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCheckBox>
#include <QColor>
#include <QMouseEvent>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QTabBar>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QHeaderView>
#include <QTreeWidget>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <set>

#include "icons.h"
#include "qt_host.h"

namespace zkapp {

namespace {
// Room left on the screen for the title bar and OK and Cancel.
constexpr int kScreenMargin = 140;
// A column of a table of boxes: a number with a few decimals, and its heading.
constexpr int kTableCellWidth = 96;

// Reads the pixels row by row, width times height. A pixel past the end of the vector becomes
// black: for a 2 by 2 image holding 3 pixels, index 3 is out of range and gives 0xFF000000. Alpha
// is always forced opaque.
QImage ImageOf(const zk::DialogImage& d) {
  QImage img(d.width, d.height, QImage::Format_RGB32);
  for (int y = 0; y < d.height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < d.width; ++x) {
      const size_t at = static_cast<size_t>(y) * static_cast<size_t>(d.width) + static_cast<size_t>(x);
      row[x] = 0xFF000000u | (at < d.pixels.size() ? d.pixels[at] : 0u);
    }
  }
  return img;
}
}  // namespace

// OK and Cancel sit in a fixed box below body_, which present empties and refills. Both buttons
// end in finish, so hiding and finishedWith happen in one place.
ValueDialog::ValueDialog(QWidget* parent) : QDialog(parent) {
  setModal(true);
  auto* outer = new QVBoxLayout(this);
  body_ = new QVBoxLayout;
  outer->addLayout(body_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  ok_->setObjectName(QStringLiteral("cmdOK"));
  cancel_ = buttons->button(QDialogButtonBox::Cancel);
  cancel_->setObjectName(QStringLiteral("cmdCancel"));
  outer->addWidget(buttons);
  // OK holds the focus when Enter is to repeat the last value; what is typed
  // there belongs in the first field.
  ok_->installEventFilter(this);
  // The field that takes typing stands out, whatever the style draws for focus.
  setStyleSheet(QStringLiteral("QLineEdit:focus { border: 2px solid palette(highlight); border-radius: 2px; "
                               "padding: 1px; }"));
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { finish(true); });
  // Cancel calls finish(false) directly, not reject(), so unlike Esc and the close box it never
  // asks controlKey first.
  connect(buttons, &QDialogButtonBox::rejected, this, [this] { finish(false); });
}

// Forgets every control record, then removes the widgets. hide takes them out of sight at once,
// while deleteLater waits until control returns to the event loop, so a handler still running
// inside one of those widgets is not destroyed under it. content_ lives inside root_, so it goes
// with it.
void ValueDialog::clearControls() {
  tabs_ = nullptr;
  fields_.clear();
  options_.clear();
  choices_.clear();
  buttons_.clear();
  spins_.clear();
  frames_.clear();
  rowBoxes_.clear();
  rowNames_.clear();
  tableRows_.clear();
  tableRowOf_.clear();
  if (root_) {
    root_->hide();
    root_->deleteLater();
    root_ = nullptr;
    content_ = nullptr;
  }
}

// Only a built dialog can match: it needs the same form name, the same count of each kind of
// control, tabs on both sides or neither, and the same field and option names in order. Choices
// and buttons are compared by count only.
bool ValueDialog::sameControls(const zk::DialogModel& model) const {
  if (!content_ || objectName().toStdString() != model.form || fields_.size() != model.fields.size() ||
      options_.size() != model.options.size() || choices_.size() != model.choices.size() ||
      buttons_.size() != model.buttons.size() || (tabs_ != nullptr) != !model.tabs.empty())
    return false;
  for (size_t i = 0; i < fields_.size(); ++i)
    if (fields_[i].name != model.fields[i].name) return false;
  for (size_t i = 0; i < options_.size(); ++i)
    if (options_[i].name != model.options[i].name) return false;
  return true;
}

void ValueDialog::present(zk::DialogModel& model) {
  // Shown again with the same controls (Enter moved the focus): keep the
  // widgets, take the model's texts and focus.
  if (isVisible() && sameControls(model)) {
    setWindowTitle(ToQ(model.caption));
    syncControls(model);
    raise();
    activateWindow();
    focusOn(model);
    return;
  }
  // Another tab of a tabbed dialog shown: the dialog keeps its size rather
  // than jumping to each tab's own.
  const bool sameTabbedDialog =
      isVisible() && tabs_ && !model.tabs.empty() && objectName().toStdString() == model.form;
  // The size and the tabbed test are taken before clearControls, because clearing resets tabs_.
  const QSize before = size();
  clearControls();
  setObjectName(QString::fromStdString(model.form));
  setWindowTitle(ToQ(model.caption));

  // root_ and content_ start as the same widget. Tabs move content_ below the bar, and a tall
  // dialog later turns root_ into a scroll area.
  root_ = content_ = new QWidget(this);
  tabsName_ = model.tabsName;
  if (!model.tabs.empty()) {
    auto* outer = new QVBoxLayout(root_);
    outer->setContentsMargins(0, 0, 0, 0);
    tabs_ = new QTabBar(root_);
    tabs_->setObjectName(QString::fromStdString(model.tabsName));
    tabs_->setUsesScrollButtons(false);  // every tab in sight
    for (const std::string& t : model.tabs) tabs_->addTab(ToQ(t));
    tabs_->setCurrentIndex(model.tab);
    outer->addWidget(tabs_);
    auto* inner = new QWidget(root_);
    outer->addWidget(inner);
    // A tab click is reported under the bar's name with the tab's index and text. A click that
    // hits no tab gives -1 and is ignored.
    connect(tabs_, &QTabBar::tabBarClicked, this, [this](int index) {
      if (chosen && index >= 0) chosen(tabsName_, index, tabs_->tabText(index).toStdString());
    });
    content_ = inner;  // the controls go below the tabs
  }
  // Dialogs with frames of option buttons show them in a second column, as
  // the operation dialogs are laid out; the rest stays in the first.
  auto* columns = new QHBoxLayout(content_);
  columns->setContentsMargins(0, 0, 0, 0);
  auto* layout = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  columns->addLayout(layout);
  columns->addLayout(right);
  // Counts the distinct frames that hold radio options. Frames A and B with radios give 2, so
  // every control in A or B goes to the right column. A single such frame gives 1, and everything
  // stays in the left column.
  std::set<std::string> optionFrames;
  int optionFrameCount = 0;
  for (const zk::DialogOption& o : model.options)
    if (!o.frame.empty() && o.group >= 0 && optionFrames.insert(o.frame).second) ++optionFrameCount;
  const auto columnFor = [&](const std::string& frame) {
    return optionFrameCount >= 2 && optionFrames.count(frame) ? right : layout;
  };
  // Rows come first, in frames of their own when they name one.
  for (const zk::DialogRow& r : model.rows) {
    // Each control a row names is recorded here so the loops below skip their own placement;
    // fillRows moves it into the row later.
    rowNames_.insert(r.controls.begin(), r.controls.end());
    auto* line = new QWidget(content_);
    auto* box = new QHBoxLayout(line);
    box->setContentsMargins(0, 0, 0, 0);
    for (const std::string& h : r.headings) {
      auto* heading = new QLabel(ToQ(h), line);
      heading->setFixedWidth(kTableCellWidth);
      box->addWidget(heading);
    }
    // Table rows are held back and placed in order, either when their first control is met
    // (intoRow) or after every control is made. Plain rows go into their frame at once.
    if (r.table) {
      for (const std::string& c : r.controls) tableRowOf_[c] = tableRows_.size();
      tableRows_.push_back({line, r.label, r.frame, columnFor(r.frame)});
    } else {
      formIn(frameFor(r.frame, columnFor(r.frame)))->addRow(line);
    }
    rowBoxes_.push_back(box);
  }
  for (const zk::DialogChoice& c : model.choices) {
    // A list box becomes a column view when any button names it as its header, and a plain list
    // otherwise.
    if (c.listBox) {
      const bool columns = std::any_of(model.buttons.begin(), model.buttons.end(),
                                       [&](const zk::DialogButton& b) { return b.headerOf == c.name; });
      if (columns) addListView(model, c, columnFor(c.frame));
      else addListBox(c, columnFor(c.frame));
      continue;
    }
    auto* box = new QComboBox(content_);
    box->setObjectName(QString::fromStdString(c.name));
    box->setEditable(true);
    for (const std::string& item : c.items) box->addItem(ToQ(item));
    box->setCurrentIndex(c.selected);
    // The index is set first and the edit text after it, so the text shown can differ from every
    // item.
    box->setEditText(ToQ(c.text));
    box->setEnabled(c.enabled);
    if (!intoRow(c.name)) formIn(frameFor(c.frame, columnFor(c.frame)))->addRow(ToQ(c.label), box);
    const std::string name = c.name;
    connect(box, qOverload<int>(&QComboBox::activated), this, [this, name, box](int index) {
      if (chosen) chosen(name, index, box->itemText(index).toStdString());
    });
    choices_.push_back({c.name, box});
  }
  for (const zk::DialogField& f : model.fields) {
    auto* edit = new QLineEdit(ToQ(f.text), content_);
    edit->setObjectName(QString::fromStdString(f.name));
    edit->setEnabled(f.enabled);
    edit->setReadOnly(f.readOnly);
    // A long text (a folder) is seen whole, within reason.
    const int textWidth = edit->fontMetrics().horizontalAdvance(ToQ(f.text)) + 40;
    edit->setMinimumWidth(f.readOnly ? std::clamp(textWidth, 80, 420) : std::clamp(textWidth, 140, 420));
    if (f.maxLength > 0) edit->setMaxLength(f.maxLength);
    edit->installEventFilter(this);
    if (f.spin.on()) edit->setToolTip(tr("Up and Down arrows step the value"));
    const std::string name = f.name;
    connect(edit, &QLineEdit::textEdited, this, [this, name](const QString& text) {
      if (edited) edited(name, text.toStdString());
    });
    // editingFinished also fires when the field loses focus. The visibility test keeps a dialog
    // that is being hidden from reporting left.
    connect(edit, &QLineEdit::editingFinished, this, [this, name, edit] {
      if (left && isVisible()) left(name, edit->text().toStdString());
    });
    if (!intoRow(f.name)) formIn(frameFor(f.frame, columnFor(f.frame)))->addRow(ToQ(f.label), edit);
    fields_.push_back({f.name, edit});
    // spins_ runs parallel to fields_ by index; stepSpin relies on this.
    spins_.push_back(f.spin);
  }
  // One QButtonGroup per group number, exclusive by default. Radios that share a number exclude
  // each other even across frames, while check boxes stay independent.
  QMap<int, QButtonGroup*> groups;
  for (const zk::DialogOption& o : model.options) {
    QAbstractButton* b = nullptr;
    if (o.group >= 0) {
      auto* radio = new QRadioButton(ToQ(o.caption), content_);
      if (!groups.contains(o.group)) groups.insert(o.group, new QButtonGroup(content_));
      groups[o.group]->addButton(radio);
      b = radio;
    } else {
      b = new QCheckBox(ToQ(o.caption), content_);
    }
    b->setObjectName(QString::fromStdString(o.name));
    b->setChecked(o.checked);
    b->setEnabled(o.enabled);
    b->setVisible(o.visible);
    if (!intoRow(o.name)) formIn(frameFor(o.frame, columnFor(o.frame)))->addRow(b);
    const std::string name = o.name;
    // Clicks only: the core's own changes come back through syncOptions.
    connect(b, &QAbstractButton::clicked, this, [this, name](bool checked) {
      if (toggled) toggled(name, checked);
    });
    options_.push_back({o.name, b});
  }
  for (const zk::DialogButton& m : model.buttons) {
    // Headers and pop-up entries are part of their list.
    if (!m.headerOf.empty() || !m.popupOf.empty()) {
      // Entries with no widget keep buttons_ aligned index by index with model.buttons, which
      // syncControls depends on. The filter and syncControls skip the null ones.
      buttons_.push_back({m.name, nullptr});
      continue;
    }
    auto* b = new QPushButton(ToQ(m.caption), content_);
    b->setObjectName(QString::fromStdString(m.name));
    b->setEnabled(m.enabled);
    b->setVisible(m.visible);
    // Without this, a focused extra button would become the default and take Enter from OK.
    b->setAutoDefault(false);
    if (!m.tip.empty()) b->setToolTip(ToQ(m.tip));
    if (m.swatch) paintSwatch(b, m);
    // Double clicks and the right button reach the core through the filter.
    b->installEventFilter(this);
    if (!intoRow(m.name)) formIn(frameFor(m.frame, columnFor(m.frame)))->addRow(b);
    const std::string name = m.name;
    connect(b, &QPushButton::clicked, this, [this, name] {
      if (pressed) pressed(name, zk::ButtonClick::Single);
    });
    // The stored image, caption and pressed state start empty and false, so the first
    // paintImageIfChanged for a real image differs and paints.
    buttons_.push_back({m.name, b, {}, {}, false});
    if (!m.image.empty()) paintImageIfChanged(buttons_.back(), m);
  }
  for (const zk::DialogPicture& p : model.pictures) {
    auto* label = new QLabel(content_);
    label->setObjectName(QString::fromStdString(p.name));
    const QString image = ToQ(p.image);
    // Raw pixels take precedence. Otherwise a name starting with ':' is an icon drawn at 64
    // pixels, and any other text is loaded as a pixmap file.
    if (!p.pixels.empty())
      label->setPixmap(QPixmap::fromImage(ImageOf(p.pixels)));
    else
      label->setPixmap(image.startsWith(QLatin1Char(':')) ? Icon(image.mid(1)).pixmap(64, 64) : QPixmap(image));
    if (!intoRow(p.name)) formIn(frameFor(p.frame, columnFor(p.frame)))->addRow(label);
  }
  // A table whose controls are all hidden elsewhere still shows its rows.
  for (TableRow& row : tableRows_)
    if (!row.placed) {
      formIn(frameFor(row.frame, row.column))->addRow(ToQ(row.label), row.line);
      row.placed = true;
    }
  // fillRows runs after every control exists, because it finds each one by object name under
  // content_.
  fillRows(model);
  layout->addStretch(1);
  right->addStretch(1);
  ok_->setEnabled(model.okEnabled);
  ok_->setText(model.okCaption.empty() ? tr("OK") : ToQ(model.okCaption));
  // As with pictures, mid(1) drops the leading character of the icon name.
  ok_->setIcon(model.okPicture.empty() ? QIcon() : Icon(ToQ(model.okPicture).mid(1)));
  cancel_->setText(model.cancelCaption.empty() ? tr("Cancel") : ToQ(model.cancelCaption));
  // A dialog taller than the screen (the profile dialog with its pass table)
  // scrolls its controls, so OK and Cancel stay in sight below them.
  const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
  // Example: 1040 pixels available leave 900 of room, and content 1100 pixels tall then scrolls.
  // With no screen the room is 0 and scrolling is off.
  const int room = screen ? screen->availableGeometry().height() - kScreenMargin : 0;
  if (room > 0 && root_->sizeHint().height() > room) {
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    // The width is measured before the content moves into the scroll area. Adding the scroll bar's
    // width makes room for it without a horizontal bar.
    const int width = root_->sizeHint().width() + scroll->verticalScrollBar()->sizeHint().width();
    scroll->setWidget(root_);
    scroll->setMinimumSize(width, room);
    root_ = scroll;  // cleared with the controls
  }
  body_->addWidget(root_);
  adjustSize();
  // expandedTo keeps the larger of each dimension: a size of 500 by 400 before and 450 by 420 now
  // gives 500 by 420.
  if (sameTabbedDialog) resize(size().expandedTo(before));

  show();
  raise();
  activateWindow();
  focusOn(model);
  // Fields are selected whole on activation.
  for (const FieldControl& f : fields_) f.edit->selectAll();
}

// "cmdOK" focuses OK. Otherwise the first enabled field named by the model gets the focus, or the
// first enabled field when no name is given. An unknown or disabled name, or no enabled field,
// falls back to OK.
void ValueDialog::focusOn(const zk::DialogModel& model) {
  QWidget* focus = nullptr;
  if (model.focus == "cmdOK") focus = ok_;
  for (const FieldControl& f : fields_)
    if (!focus && (model.focus.empty() || f.name == model.focus) && f.edit->isEnabled()) focus = f.edit;
  if (!focus) focus = ok_;
  focus->setFocus(Qt::OtherFocusReason);
  if (auto* edit = qobject_cast<QLineEdit*>(focus)) edit->selectAll();
}

QLineEdit* ValueDialog::firstField() const {
  for (const FieldControl& f : fields_)
    if (f.edit->isEnabled()) return f.edit;
  return nullptr;
}

// A character typed while OK has the focus: the first field takes it in
// place of its whole text, as if the focus had been there.
bool ValueDialog::typedOnOk(QKeyEvent* event) {
  // Shortcuts with Ctrl, Alt or Meta keep their normal handling on OK.
  if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  const QString text = event->text();
  // Space presses the button; Enter and Esc keep their meaning.
  if (text.isEmpty() || !text.at(0).isPrint() || text.at(0).isSpace()) return false;
  QLineEdit* edit = firstField();
  if (!edit) return false;
  edit->setFocus(Qt::OtherFocusReason);
  edit->selectAll();
  // The same key event is delivered to the field after selectAll, so the character replaces the
  // text. Returning true stops OK from also handling it.
  QCoreApplication::sendEvent(edit, event);
  return true;
}

// Gives the name passed to controlKey on Esc: "cmdOK", a field's name, or empty for any other
// widget.
std::string ValueDialog::focusedControl() const {
  QWidget* w = focusWidget();
  if (w == ok_) return "cmdOK";
  for (const FieldControl& f : fields_)
    if (f.edit == w) return f.name;
  return {};
}

// Matches controls to the model by name and ignores any that the model no longer has.
void ValueDialog::store(zk::DialogModel& model) const {
  for (const FieldControl& f : fields_)
    if (zk::DialogField* m = model.field(f.name)) m->text = f.edit->text().toStdString();
  for (const OptionControl& o : options_)
    if (zk::DialogOption* m = model.option(o.name)) m->checked = o.button->isChecked();
  for (const ChoiceControl& c : choices_)
    if (zk::DialogChoice* m = model.choice(c.name); m && c.table) {
      QTreeWidgetItem* row = c.table->currentItem();
      m->selected = row ? c.table->indexOfTopLevelItem(row) : -1;
      if (m->selected >= 0 && static_cast<size_t>(m->selected) < m->items.size()) m->text = m->items[m->selected];
    } else if (m && c.list) {
      m->selected = c.list->currentRow();
      m->text = m->selected >= 0 ? c.list->item(m->selected)->text().toStdString() : std::string();
    } else if (m) {
      // The typed text is always kept. selected becomes -1 when that text matches no item exactly.
      const QString typed = c.box->currentText();
      m->text = typed.toStdString();
      const int at = c.box->findText(typed);
      m->selected = at;
    }
}

// A frame is made on the first request for its name and reused afterwards. It stays in the column
// of that first request, even if a later caller passes another. An empty name gives an unframed
// widget with no margins, and any other name gives a titled group box.
QWidget* ValueDialog::frameFor(const std::string& frame, QVBoxLayout* top) {
  for (const auto& [name, widget] : frames_)
    if (name == frame) return widget;
  QWidget* w = nullptr;
  if (frame.empty()) {
    w = new QWidget(content_);
  } else {
    auto* box = new QGroupBox(ToQ(frame), content_);
    w = box;
  }
  auto* form = new QFormLayout(w);
  if (frame.empty()) form->setContentsMargins(0, 0, 0, 0);
  top->addWidget(w);
  frames_.emplace_back(frame, w);
  return w;
}

// A list box: a click chooses an item, a double click chooses it and is OK.
void ValueDialog::addListBox(const zk::DialogChoice& c, QVBoxLayout* column) {
  auto* list = new QListWidget(content_);
  list->setObjectName(QString::fromStdString(c.name));
  syncListBox(list, c);
  list->setMinimumHeight(120);
  QWidget* frame = frameFor(c.frame, column);
  if (c.label.empty()) formIn(frame)->addRow(list);
  else formIn(frame)->addRow(ToQ(c.label), list);
  const std::string name = c.name;
  // A click only chooses. A double click also accepts, unless the chosen handler has already
  // hidden the dialog.
  connect(list, &QListWidget::itemClicked, this, [this, name, list](QListWidgetItem* item) {
    if (chosen) chosen(name, list->row(item), item->text().toStdString());
  });
  connect(list, &QListWidget::itemDoubleClicked, this, [this, name, list](QListWidgetItem* item) {
    if (chosen) chosen(name, list->row(item), item->text().toStdString());
    if (isVisible()) finish(true);
  });
  choices_.push_back({c.name, nullptr, list});
}

// A list box in columns: a row's cells are its item split at tabs. The core
// keeps the order, so a click on a header is that header's button, and a
// right click on a row chooses it and opens the menu of its pop-up entries.
void ValueDialog::addListView(const zk::DialogModel& model, const zk::DialogChoice& c, QVBoxLayout* column) {
  auto* table = new QTreeWidget(content_);
  table->setObjectName(QString::fromStdString(c.name));
  table->setRootIsDecorated(false);
  table->setUniformRowHeights(true);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->setAllColumnsShowFocus(true);
  QStringList headers;
  std::vector<std::string> headerButtons;
  std::vector<std::pair<std::string, QString>> entries;
  for (const zk::DialogButton& b : model.buttons) {
    if (b.headerOf == c.name) {
      headers << ToQ(b.caption);
      headerButtons.push_back(b.name);
    }
    if (b.popupOf == c.name) entries.emplace_back(b.name, ToQ(b.caption));
  }
  table->setHeaderLabels(headers);
  table->header()->setSectionsClickable(true);
  table->header()->setStretchLastSection(false);
  table->header()->setSectionResizeMode(QHeaderView::Interactive);
  syncListView(table, c);
  // The columns are sized after syncListView has loaded the rows: the first is fixed at 200, and
  // the rest fit their contents.
  table->setColumnWidth(0, 200);
  for (int k = 1; k < headers.size(); ++k) table->resizeColumnToContents(k);
  table->setMinimumSize(340, 240);
  if (!intoRow(c.name)) {
    QWidget* frame = frameFor(c.frame, column);
    if (c.label.empty()) formIn(frame)->addRow(table);
    else formIn(frame)->addRow(ToQ(c.label), table);
  }
  const std::string name = c.name;
  // The header section index is the position of the header buttons in model order, so section 1
  // presses the second header button.
  connect(table->header(), &QHeaderView::sectionClicked, this, [this, headerButtons](int section) {
    if (pressed && section >= 0 && static_cast<size_t>(section) < headerButtons.size())
      pressed(headerButtons[static_cast<size_t>(section)], zk::ButtonClick::Single);
  });
  // currentItemChanged also fires for changes made in code; syncing_ silences those during
  // syncListView. The current row set by a right click is reported as a choice.
  connect(table, &QTreeWidget::currentItemChanged, this, [this, name, table](QTreeWidgetItem* item) {
    if (syncing_ || !item || !chosen) return;
    chosen(name, table->indexOfTopLevelItem(item), item->text(0).toStdString());
  });
  connect(table, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*) {
    if (isVisible()) finish(true);
  });
  table->setContextMenuPolicy(Qt::CustomContextMenu);
  // Each action carries its entry's button name, and picking it reports that button as a single
  // press. A right click on empty space or a list with no entries opens nothing.
  connect(table, &QWidget::customContextMenuRequested, this, [this, table, entries](const QPoint& at) {
    QTreeWidgetItem* item = table->itemAt(at);
    if (!item || entries.empty()) return;
    table->setCurrentItem(item);
    QMenu menu(this);
    for (const auto& [entry, caption] : entries) menu.addAction(caption)->setData(QString::fromStdString(entry));
    const QAction* picked = menu.exec(table->viewport()->mapToGlobal(at));
    if (picked && pressed) pressed(picked->data().toString().toStdString(), zk::ButtonClick::Single);
  });
  choices_.push_back({c.name, nullptr, nullptr, table});
}

void ValueDialog::syncListView(QTreeWidget* table, const zk::DialogChoice& c) {
  syncing_ = true;
  std::vector<std::string> shown;
  for (int k = 0; k < table->topLevelItemCount(); ++k) {
    QStringList cells;
    for (int col = 0; col < table->columnCount(); ++col) cells << table->topLevelItem(k)->text(col);
    shown.push_back(cells.join(QLatin1Char('\t')).toStdString());
  }
  // The rows are rebuilt only when the tab-joined cell texts differ from the items, so an
  // unchanged list keeps its scroll position and column widths.
  if (shown != c.items) {
    table->clear();
    for (const std::string& item : c.items)
      table->addTopLevelItem(new QTreeWidgetItem(ToQ(item).split(QLatin1Char('\t'))));
  }
  // A selection of -1 or past the last row clears the current item.
  if (c.selected >= 0 && c.selected < table->topLevelItemCount()) {
    table->setCurrentItem(table->topLevelItem(c.selected));
    table->scrollToItem(table->currentItem());
  } else {
    table->setCurrentItem(nullptr);
  }
  table->setEnabled(c.enabled);
  syncing_ = false;
}

void ValueDialog::syncListBox(QListWidget* list, const zk::DialogChoice& c) {
  QStringList items;
  for (const std::string& item : c.items) items << ToQ(item);
  QStringList shown;
  for (int k = 0; k < list->count(); ++k) shown << list->item(k)->text();
  if (shown != items) {
    list->clear();
    list->addItems(items);
  }
  // A selection of -1 clears the current row.
  list->setCurrentRow(c.selected);
  list->setEnabled(c.enabled);
}

// Valid only for widgets made by frameFor, each of which was given a QFormLayout.
QFormLayout* ValueDialog::formIn(QWidget* frame) { return static_cast<QFormLayout*>(frame->layout()); }

// A control of a row is placed by fillRows, once every control is made.
bool ValueDialog::intoRow(const std::string& name) {
  // Example: with table rows 0, 1 and 2, the first control met from row 1 places rows 0 and 1 in
  // order, and row 2 waits. Any row control, table or not, returns true so that the caller does
  // not add it to a form.
  if (const auto it = tableRowOf_.find(name); it != tableRowOf_.end()) {
    // The rows before it (its headings among them) come first.
    for (size_t r = 0; r <= it->second; ++r) {
      TableRow& row = tableRows_[r];
      if (row.placed) continue;
      formIn(frameFor(row.frame, row.column))->addRow(ToQ(row.label), row.line);
      row.placed = true;
    }
  }
  return rowNames_.count(name) > 0;
}

// Pairs model rows with rowBoxes_ by index and moves each named control into its row's box,
// skipping names that match no widget.
void ValueDialog::fillRows(const zk::DialogModel& model) {
  for (size_t r = 0; r < model.rows.size() && r < rowBoxes_.size(); ++r) {
    QHBoxLayout* box = rowBoxes_[r];
    const zk::DialogRow& row = model.rows[r];
    for (size_t i = 0; i < row.controls.size(); ++i) {
      // A spread row puts a stretch before every control after the first, so three controls sit
      // spaced out. Any other row ends with one stretch, which packs its controls to the left.
      if (row.spread && i > 0) box->addStretch(1);
      QWidget* w = content_->findChild<QWidget*>(QString::fromStdString(row.controls[i]));
      if (!w) continue;
      // A table's boxes line up under their headings.
      if (row.table && qobject_cast<QLineEdit*>(w)) w->setFixedWidth(kTableCellWidth);
      box->addWidget(w);
    }
    if (!row.spread) box->addStretch(1);
  }
}

// A picture button: the core's pixels as its icon, framed in the highlight
// colour when it is the chosen one.
// A picture with a caption (a drawing in the browser) carries its caption
// under the picture, up to two wrapped lines, as one face: a push button
// would put the text beside the picture and cut it.
void ValueDialog::paintImage(QPushButton* b, const zk::DialogButton& m) {
  // The face is the image itself, or the image with a caption strip below it.
  QPixmap face = QPixmap::fromImage(ImageOf(m.image));
  if (!m.caption.empty()) {
    const QFontMetrics metrics = b->fontMetrics();
    // Room for two lines plus 4 pixels: a line spacing of 16 gives 36 extra pixels, and the text
    // starts 2 pixels below the picture.
    const int textHeight = metrics.lineSpacing() * 2 + 4;
    QPixmap captioned(m.image.width, m.image.height + textHeight);
    captioned.fill(b->palette().color(QPalette::Button));
    QPainter p(&captioned);
    p.drawPixmap(0, 0, face);
    p.setPen(b->palette().color(QPalette::ButtonText));
    p.setFont(b->font());
    p.drawText(QRect(0, m.image.height + 2, m.image.width, textHeight - 2),
               Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, ToQ(m.caption));
    p.end();
    face = captioned;
    b->setText(QString());
  }
  b->setIcon(face);
  b->setIconSize(face.size());
  // The button is 8 pixels wider and taller than its face, leaving room for the 3 pixel highlight
  // border.
  b->setFixedSize(face.width() + 8, face.height() + 8);
  b->setStyleSheet(m.pressed ? QStringLiteral("QPushButton { border: 3px solid palette(highlight); }") : QString());
}

// Repaints only when the pressed state, caption or pixels differ from what was last painted, then
// records the new values.
void ValueDialog::paintImageIfChanged(ButtonControl& control, const zk::DialogButton& m) {
  if (control.pressed == m.pressed && control.caption == m.caption && control.image.width == m.image.width &&
      control.image.height == m.image.height && control.image.pixels == m.image.pixels)
    return;
  paintImage(control.button, m);
  control.image = m.image;
  control.caption = m.caption;
  control.pressed = m.pressed;
}

// A swatch is a flat button filled with its colour; the chosen one is drawn
// pressed in, as a bevelled panel would be.
void ValueDialog::paintSwatch(QPushButton* b, const zk::DialogButton& m) {
  // A swatch with no caption is a fixed 28 by 20 chip. With a caption it takes the button's
  // natural size.
  b->setFixedSize(m.caption.empty() ? QSize(28, 20) : b->sizeHint());
  QString fill = QStringLiteral("palette(button)");
  if (m.colour != zk::kButtonFace)
    fill = QColor(m.colour & 255, (m.colour >> 8) & 255, (m.colour >> 16) & 255).name();
  b->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: %2; }")
                       .arg(fill, m.pressed ? QStringLiteral("3px inset palette(highlight)")
                                            : QStringLiteral("1px outset gray")));
}

// Finds the field's index so it can reach its spin settings in spins_. Read-only fields and fields
// without a spin return false, so the key goes on to the field.
bool ValueDialog::stepSpin(const FieldControl& f, bool up) {
  for (size_t i = 0; i < fields_.size(); ++i) {
    if (fields_[i].edit != f.edit || !spins_[i].on() || f.edit->isReadOnly()) continue;
    zk::DialogField probe;
    probe.text = f.edit->text().toStdString();
    probe.spin = spins_[i];
    f.edit->setText(ToQ(zk::SpinStep(probe, up)));
    f.edit->selectAll();
    // setText emits no textEdited, so the step is reported here as if it had been typed.
    if (edited) edited(f.name, f.edit->text().toStdString());
    return true;
  }
  return false;
}

// Updates controls by index, so it expects the model's order to match the one present built.
void ValueDialog::syncControls(const zk::DialogModel& model) {
  for (size_t i = 0; i < fields_.size() && i < model.fields.size(); ++i) {
    const QString text = ToQ(model.fields[i].text);
    // The text is set only when it differs, so a field being typed in keeps its cursor and
    // selection.
    if (fields_[i].edit->text() != text) fields_[i].edit->setText(text);
    fields_[i].edit->setEnabled(model.fields[i].enabled);
  }
  for (size_t i = 0; i < choices_.size() && i < model.choices.size(); ++i) {
    const zk::DialogChoice& c = model.choices[i];
    if (choices_[i].list) {
      syncListBox(choices_[i].list, c);
      continue;
    }
    if (choices_[i].table) {
      syncListView(choices_[i].table, c);
      continue;
    }
    QComboBox* box = choices_[i].box;
    QStringList items;
    for (const std::string& item : c.items) items << ToQ(item);
    QStringList shown;
    for (int k = 0; k < box->count(); ++k) shown << box->itemText(k);
    if (shown != items) {
      box->clear();
      box->addItems(items);
    }
    box->setCurrentIndex(c.selected);
    box->setEditText(ToQ(c.text));
    box->setEnabled(c.enabled);
  }
  for (size_t i = 0; i < buttons_.size() && i < model.buttons.size(); ++i) {
    if (!buttons_[i].button) continue;
    buttons_[i].button->setEnabled(model.buttons[i].enabled);
    buttons_[i].button->setVisible(model.buttons[i].visible);
    if (model.buttons[i].swatch) paintSwatch(buttons_[i].button, model.buttons[i]);
    if (!model.buttons[i].image.empty()) paintImageIfChanged(buttons_[i], model.buttons[i]);
    buttons_[i].button->setToolTip(ToQ(model.buttons[i].tip));
  }
  ok_->setText(model.okCaption.empty() ? tr("OK") : ToQ(model.okCaption));
  if (tabs_) tabs_->setCurrentIndex(model.tab);
  for (const zk::DialogPicture& p : model.pictures) {
    auto* label = content_->findChild<QLabel*>(QString::fromStdString(p.name));
    // Labels showing a named image are left alone. Labels fed with pixels are cleared when the
    // pixels are empty.
    if (!label || !p.image.empty()) continue;
    if (p.pixels.empty()) label->clear();
    else label->setPixmap(QPixmap::fromImage(ImageOf(p.pixels)));
  }
  ok_->setEnabled(model.okEnabled);
  syncOptions(model);
}

// setChecked emits no clicked signal, so pushing the core's state back never calls toggled.
// adjustSize follows because visibility may have changed.
void ValueDialog::syncOptions(const zk::DialogModel& model) {
  for (const OptionControl& o : options_)
    if (const zk::DialogOption* m = model.option(o.name)) {
      o.button->setChecked(m->checked);
      o.button->setEnabled(m->enabled);
      o.button->setVisible(m->visible);
    }
  adjustSize();
}

QLineEdit* ValueDialog::field(const std::string& name) const {
  for (const FieldControl& f : fields_)
    if (f.name == name) return f.edit;
  return nullptr;
}

// finishing_ makes any call that arrives while finishedWith runs, such as a reject or a second
// accept, return at once.
void ValueDialog::finish(bool accepted) {
  if (finishing_) return;
  finishing_ = true;
  // The dialog is hidden before the callback, so the callback sees it closed and may present it
  // again.
  hide();
  if (finishedWith) finishedWith(accepted);
  finishing_ = false;
}

// Enter moves to the next field, in the last field to OK; the core decides
// when it is there to ask.
bool ValueDialog::eventFilter(QObject* watched, QEvent* event) {
  // Double and right clicks on an enabled button are reported and swallowed. The first click of a
  // double click has already gone out as Single through clicked.
  const bool twice = event->type() == QEvent::MouseButtonDblClick;
  const bool right = event->type() == QEvent::MouseButtonPress &&
                     static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
  if (twice || right) {
    for (const ButtonControl& b : buttons_) {
      if (b.button != watched || !b.button->isEnabled()) continue;
      if (pressed) pressed(b.name, twice ? zk::ButtonClick::Double : zk::ButtonClick::Right);
      return true;
    }
  }
  if (event->type() == QEvent::KeyPress) {
    auto* ke = static_cast<QKeyEvent*>(event);
    // On OK, a printable character goes to the first field; Enter and anything else get the normal
    // handling.
    if (watched == ok_) return typedOnOk(ke) || QDialog::eventFilter(watched, event);
    const FieldControl* field = nullptr;
    for (const FieldControl& f : fields_)
      if (f.edit == watched) field = &f;
    if (field) {
      if ((ke->key() == Qt::Key_Up || ke->key() == Qt::Key_Down) && stepSpin(*field, ke->key() == Qt::Key_Up))
        return true;
      const bool enter = ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
      // A mark is typed into the field as well; the core strips it.
      if (controlKey && (ke->text() == QLatin1String("?") || ke->text() == QLatin1String("`")))
        controlKey(field->name, ke->text().toStdString());
      if (enter) {
        // If the core takes the Enter, the focus stays where it is. Otherwise the focus moves in
        // fields_ order: with fields a, b and c, Enter in b goes to c, and Enter in c goes to OK.
        if (controlKey && controlKey(field->name, "Enter")) return true;
        for (size_t i = 0; i + 1 < fields_.size(); ++i) {
          if (&fields_[i] != field) continue;
          fields_[i + 1].edit->setFocus(Qt::TabFocusReason);
          fields_[i + 1].edit->selectAll();
          return true;
        }
        ok_->setFocus(Qt::TabFocusReason);
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Esc and the close box hide the dialog without computing.
void ValueDialog::reject() {
  if (finishing_) return;
  // The core hides the dialog when Esc closes it (through the host); a
  // dialog that used Esc otherwise (a page of pictures stopped filling)
  // stays up.
  if (controlKey && controlKey(focusedControl(), "Esc")) return;
  // Reached by Esc or the close box when controlKey does not claim the Esc; the core then learns
  // of the cancel through finishedWith(false).
  finish(false);
}

}  // namespace zkapp
