#pragma once
// Builds Qt menus from the core's menu tree and keeps them showing what the
// controller says: captions, check marks, enabled and visible entries. Every
// click goes back to the controller by control name and index.

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <vector>

#include "commands/menu_model.h"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace zk {
class MessageTable;
}

namespace zkapp {

// "mnuFRecentFile#2", "mnuFOpen": the key of a control in the binder.
QString ControlKey(const std::string& name, int index);

class MenuBinder : public QObject {
  Q_OBJECT
 public:
  using Activate = std::function<void(const std::string& name, int index)>;
  using StateOf = std::function<zk::ControlState(const std::string& name, int index)>;

  MenuBinder(const zk::MessageTable& texts, Activate activate, StateOf stateOf, QObject* parent = nullptr);

  // The main menus into a menu bar; the pop-up tree into a menu of its own.
  void buildMenuBar(QMenuBar* bar, const zk::MenuItem& tree);
  QMenu* buildPopup(QWidget* parent, const zk::MenuItem& tree);

  // Reads every control's state again.
  void refresh();
  // Captions again from the message table (a language file was applied).
  void recaption();

  QAction* action(const std::string& name, int index = -1) const;
  // Whether separator `child` of `menu` shows; without a rule a separator
  // follows the control it names.
  std::function<bool(const zk::MenuItem& menu, size_t child)> separatorRule;
  const QHash<QString, QAction*>& actions() const { return actions_; }

 private:
  struct Entry {
    const zk::MenuItem* item;
    QAction* action;
  };
  struct Separator {
    QAction* action;
    const zk::MenuItem* menu;
    size_t child;
  };
  void fill(QMenu* menu, const zk::MenuItem& parent);
  QAction* add(QMenu* menu, const zk::MenuItem& parent, size_t child);
  bool separatorWanted(const Separator& s) const;
  void tidySeparators(QMenu* menu);

  const zk::MessageTable& texts_;
  Activate activate_;
  StateOf stateOf_;
  QHash<QString, QAction*> actions_;
  std::vector<Entry> entries_;
  std::vector<Separator> separators_;
  std::vector<QMenu*> menus_;
};

}  // namespace zkapp
