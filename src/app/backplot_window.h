#pragma once
// frmAnalyse: the backplot's small always-on-top control window. It shows
// the core's model of it (caption, the four buttons, "Plot to end",
// "Simulate Feedrate for Tool moves", the locked analysis text), passes its
// buttons and check boxes to the backplot session and paces the replay with
// a timer: the core never waits, this window calls it again when due.

#include <QPointer>
#include <QWidget>
#include <functional>

#include "base/dialog_model.h"

class QAction;
class QCheckBox;
class QPlainTextEdit;
class QTimer;
class QToolBar;
class QToolButton;

namespace zk {
class BackplotSession;
class Workspace;
}  // namespace zk

namespace zkapp {

class BackplotWindow : public QWidget {
  Q_OBJECT
 public:
  // `focusTarget` gets the focus back after a click here, so that the
  // drawing window's keys keep steering the replay.
  BackplotWindow(zk::BackplotSession& session, zk::Workspace& app, QWidget* focusTarget, QWidget* parent);

  // Shows (or hides, when the model is closed) the window as the model says
  // and schedules the next step of the replay.
  void present(const zk::DialogModel& model);
  // The main toolbar's "Backplot" button, added to `bar`; `activate` runs
  // it through the controller as a click.
  QAction* addButton(QToolBar* bar, std::function<void()> activate);
  // The button's caption follows the session ("Backplot" or "Cancel").
  void refreshButton();
  // Calls the session when it is due: at once, after its pause, or not
  // before a key or a button.
  void schedule();

  QTimer* timer() const { return timer_; }
  QPlainTextEdit* analysisBox() const { return text_; }
  QToolButton* button(const QString& name) const;
  QCheckBox* checkBox(const QString& name) const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void clicked(const std::string& control, bool checked);
  void place();
  void rememberPlace();
  void copyAnalysis();

  zk::BackplotSession& session_;
  zk::Workspace& app_;
  QPointer<QWidget> focusTarget_;
  QTimer* timer_ = nullptr;
  QPlainTextEdit* text_ = nullptr;
  QAction* mainButton_ = nullptr;
  bool placed_ = false;
  bool syncing_ = false;
};

}  // namespace zkapp
