/*
 * Turns the core's menu trees into Qt menus and actions, and keeps them in step with the core's
 * control state. add() and fill() walk a tree recursively, recording each action under a
 * name#index key, each entry with its menu item, and each separator with its parent and position.
 * refresh() asks the state callback for every recorded entry, then tidies separators in every
 * menu. recaption() re-reads captions from the message table and then refreshes.
 */
#include "menu_binder.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "qt_host.h"
#include "base/message_table.h"

namespace zkapp {

QString ControlKey(const std::string& name, int index) {
  QString key = QString::fromStdString(name);
  // A negative index gives the bare name: ("barSelect", 3) gives "barSelect#3", while ("mnuFNew",
  // -1) gives "mnuFNew".
  if (index >= 0) key += QLatin1Char('#') + QString::number(index);
  return key;
}

MenuBinder::MenuBinder(const zk::MessageTable& texts, Activate activate, StateOf stateOf, QObject* parent)
    : QObject(parent), texts_(texts), activate_(std::move(activate)), stateOf_(std::move(stateOf)) {}

QAction* MenuBinder::add(QMenu* menu, const zk::MenuItem& parent, size_t child) {
  const zk::MenuItem& item = parent.children[child];
  if (item.separator()) {
    QAction* sep = menu->addSeparator();
    separators_.push_back({sep, &parent, child});
    return sep;
  }
  QAction* a = nullptr;
  if (!item.children.empty()) {
    QMenu* sub = menu->addMenu(ToQ(zk::CaptionOf(item, texts_)));
    sub->setObjectName(QString::fromStdString(item.name));
    menus_.push_back(sub);
    fill(sub, item);
    a = sub->menuAction();
  } else {
    a = menu->addAction(ToQ(zk::CaptionOf(item, texts_)));
    a->setCheckable(item.checkable);
    if (!item.shortcut.empty()) a->setShortcut(QKeySequence(QString::fromStdString(item.shortcut)));
    const std::string name = item.name;
    const int index = item.index;
    connect(a, &QAction::triggered, this, [this, name, index] { activate_(name, index); });
  }
  a->setObjectName(ControlKey(item.name, item.index));
  // A second item with the same key replaces the first in the lookup. entries_ keeps both, so
  // refresh still reaches both.
  actions_.insert(ControlKey(item.name, item.index), a);
  entries_.push_back({&item, a});
  return a;
}

void MenuBinder::fill(QMenu* menu, const zk::MenuItem& parent) {
  for (size_t i = 0; i < parent.children.size(); ++i) add(menu, parent, i);
}

void MenuBinder::buildMenuBar(QMenuBar* bar, const zk::MenuItem& tree) {
  for (const zk::MenuItem& top : tree.children) {
    // Separators at the top level are skipped; only real menus go on the bar.
    if (top.separator()) continue;
    QMenu* menu = bar->addMenu(ToQ(zk::CaptionOf(top, texts_)));
    menu->setObjectName(QString::fromStdString(top.name));
    menus_.push_back(menu);
    actions_.insert(ControlKey(top.name, top.index), menu->menuAction());
    entries_.push_back({&top, menu->menuAction()});
    fill(menu, top);
  }
}

QMenu* MenuBinder::buildPopup(QWidget* parent, const zk::MenuItem& tree) {
  auto* menu = new QMenu(parent);
  menu->setObjectName(QString::fromStdString(tree.name));
  menus_.push_back(menu);
  // The tree's root is not an entry; only its children are.
  fill(menu, tree);
  return menu;
}

QAction* MenuBinder::action(const std::string& name, int index) const {
  return actions_.value(ControlKey(name, index), nullptr);
}

void MenuBinder::refresh() {
  for (const Entry& e : entries_) {
    const zk::ControlState s = stateOf_(e.item->name, e.item->index);
    e.action->setVisible(s.visible);
    e.action->setEnabled(s.enabled);
    if (e.action->isCheckable()) e.action->setChecked(s.checked);
    if (!s.caption.empty()) e.action->setText(ToQ(s.caption));
  }
  for (QMenu* m : menus_) tidySeparators(m);
}

bool MenuBinder::separatorWanted(const Separator& s) const {
  if (separatorRule) return separatorRule(*s.menu, s.child);
  const std::string& with = s.menu->children[s.child].visibleWith;
  // Without a rule, a separator with no visibleWith is always wanted. Otherwise it follows the
  // visibility of that control with index -1.
  return with.empty() || stateOf_(with, -1).visible;
}

// No separator at the top, at the bottom or next to another one once
// entries around it are hidden.
void MenuBinder::tidySeparators(QMenu* menu) {
  bool anyVisibleBefore = false;
  QAction* pending = nullptr;
  for (QAction* a : menu->actions()) {
    if (a->isSeparator()) {
      bool wanted = true;
      for (const Separator& s : separators_)
        if (s.action == a) wanted = separatorWanted(s);
      a->setVisible(false);
      // A wanted separator waits as pending until a visible entry follows. For example, A, sep1,
      // hidden B, sep2, C shows only sep1, and separators at the top or bottom stay hidden.
      if (wanted && anyVisibleBefore && !pending) pending = a;
      continue;
    }
    if (!a->isVisible()) continue;
    if (pending) pending->setVisible(true);
    pending = nullptr;
    anyVisibleBefore = true;
  }
}

void MenuBinder::recaption() {
  for (const Entry& e : entries_) e.action->setText(ToQ(zk::CaptionOf(*e.item, texts_)));
  refresh();
}

}  // namespace zkapp
