#pragma once
// The machining side of the main window: the "Goto Machining Mode" button
// and the operation buttons on the main bar, the tool panel that takes the
// place of the drawing toggles in machining mode (offset number, feed,
// register, wire diameter, U and V limits, electrolyte, "Wire Setup",
// "Toolpath"), and the bar of companion functions. Everything shown comes
// from the core; every click goes to the controller as a control.

#include <QObject>
#include <QString>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QMainWindow;
class QPushButton;
class QToolBar;

namespace zk {
class Controller;
class Workspace;
}  // namespace zk

namespace zkapp {

class MachiningBars : public QObject {
  Q_OBJECT
 public:
  using Activate = std::function<void(const std::string& control, int index)>;
  // Adds the buttons to `mainBar` and the panel and function bar to the window.
  MachiningBars(QMainWindow* window, QToolBar* mainBar, std::vector<QToolBar*> drawingBars, zk::Workspace& app,
                zk::Controller& controller, Activate activate);

  // Reads the mode, the panel texts, captions and ticks from the core.
  void refresh();

  QToolBar* toolPanel() const { return toolPanel_; }
  QToolBar* functionBar() const { return functionBar_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Button {
    const char* control;
    int index;
    QAction* action;
  };
  QAction* addButton(QToolBar* bar, const char* control, int index, const QString& icon, const QString& text,
                     bool checkable);
  QLabel* addPanel(QWidget* parent, const char* name, const QString& tip);

  QMainWindow* window_;
  zk::Workspace& app_;
  zk::Controller& controller_;
  Activate activate_;
  std::vector<QToolBar*> drawingBars_;
  QToolBar* toolPanel_ = nullptr;
  QToolBar* functionBar_ = nullptr;
  std::vector<Button> buttons_;
  QLabel* tool_ = nullptr;
  QLabel* feed_ = nullptr;
  QLabel* spindle_ = nullptr;
  QLabel* diameter_ = nullptr;
  QLabel* u_ = nullptr;
  QLabel* v_ = nullptr;
  QCheckBox* cool_ = nullptr;
  QPushButton* toolpath_ = nullptr;
  bool mode_ = false;
};

}  // namespace zkapp
