#pragma once

#include <fstream>

#include "commands/script/script_recorder.h"
// frmMain: the drawing program's main window. It owns the application
// object, the controller and the host, shows the drawing window, menus, tool
// bars and status panels, and passes every user action to the controller.

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <memory>

#include "qt_host.h"
#include "base/environment.h"

class QLabel;
class QMenu;
class QProgressBar;
class QTimer;
class QToolBar;
class QAction;

namespace zk {
class Application;
class Controller;
class ShellDialogs;
}  // namespace zk

namespace zkapp {

class CompanionLink;
class BackplotWindow;
class DrawingArea;
class LayerBar;
class MachiningBars;
class MenuBinder;
class PrintFlow;
class SpinDialog;
class ValueDialog;

class MainWindow : public QMainWindow, private HostWindow {
  Q_OBJECT
 public:
  explicit MainWindow(zk::Environment env, QWidget* parent = nullptr);
  ~MainWindow() override;

  // Restores the saved rectangle, shows the window and starts the program
  // with the drawing named on the command line (empty: a new drawing).
  void start(const std::string& commandLine);
  // Writes every user action from now on as a script (zelkora-cli run).
  bool startRecording(const std::string& path);

  zk::Application& app() { return *app_; }
  zk::Controller& controller() { return *controller_; }
  QtHost& host() { return *host_; }
  DrawingArea& drawingArea() { return *drawing_; }
  MenuBinder& menus() { return *menus_; }
  QToolBar* selectBar() const { return barSelect_; }
  QToolBar* toggleBar() const { return barToggle_; }
  MachiningBars* machiningBars() const { return machining_; }
  LayerBar* layerBar() const { return layerBar_; }
  CompanionLink* companionLink() const { return companions_; }
  QLabel* messagePanel() const { return messageBox_; }
  QLabel* mousePanel() const { return mouseBox_; }
  QMenu* popupMenu() const { return popup_; }
  QTimer* redrawTimer() const { return timerRedraw_; }
  // Paces the backplot's tool display at the draw delay.
  QTimer* drawTimer() const { return timer2_; }
  // Runs the open dialog's work between events (a browser page's pictures).
  QTimer* idleTimer() const { return timerIdle_; }
  BackplotWindow* backplotWindow() const { return backplot_; }
  // Reads captions, ticks and enabling from the core now.
  void refreshNow();
  // What the settings decide on the window's side, read from the core after
  // start-up, the Settings dialog's OK and a login alike.
  void applyWindowSettings();
  void showKeyboardFor(QWidget* focused);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // HostWindow
  void showStatus(const QString& text) override;
  void showCoordinates(const QString& text) override;
  void showProgress(int maximum) override;
  void setProgress(int value) override;
  void hideProgress() override;
  zk::Canvas* canvasOf(int window) override;
  void applicationStateChanged() override;
  void showDialog(zk::DialogModel& dialog) override;
  QWidget* dialogParent() override { return this; }
  QWidget* inputDuringPump() override;

  void buildMenus();
  void buildToolBars();
  void buildStatusBar();
  void restoreRect();
  void saveRect();
  void activate(const std::string& control, int index);
  void redrawAfterResize();
  void dialogFinished(const QString& form, bool accepted);
  void placeDialog(QWidget* dialog);
  void rememberDialogPlace(QWidget* dialog);
  bool busy() const;
  void scheduleIdle();
  void idleStep();

  std::unique_ptr<QtHost> host_;
  std::unique_ptr<PrintFlow> print_;
  std::unique_ptr<zk::Application> app_;
  std::unique_ptr<zk::Controller> controller_;
  std::unique_ptr<zk::ShellDialogs> shellDialogs_;
  std::unique_ptr<std::ofstream> recordFile_;
  std::unique_ptr<zk::ScriptRecorder> recorder_;
  DrawingArea* drawing_ = nullptr;
  MenuBinder* menus_ = nullptr;
  QMenu* popup_ = nullptr;
  QToolBar* barMain_ = nullptr;
  QToolBar* barSelect_ = nullptr;
  QToolBar* barToggle_ = nullptr;
  QList<QAction*> selectActions_;
  QList<QAction*> toggleActions_;
  QLabel* messageBox_ = nullptr;
  QLabel* mouseBox_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QTimer* timerRedraw_ = nullptr;
  QTimer* timer2_ = nullptr;
  QTimer* timerIdle_ = nullptr;
  qint64 keyboardPid_ = 0;  // the on-screen keyboard this window started
  QHash<QString, ValueDialog*> dialogs_;
  SpinDialog* spin_ = nullptr;
  MachiningBars* machining_ = nullptr;
  LayerBar* layerBar_ = nullptr;
  CompanionLink* companions_ = nullptr;
  BackplotWindow* backplot_ = nullptr;
  bool started_ = false;
  bool refreshQueued_ = false;
  bool closing_ = false;
};

}  // namespace zkapp
