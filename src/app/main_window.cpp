/*
 * Builds the Qt main window around the core application. The constructor creates the host, the
 * application, the controller and the shell dialogs in that order, each taking references to the
 * ones before it, then wires the drawing area, menus, tool bars and status bar to them. User
 * actions go through activate() to the controller, and refreshNow() then reads captions, enabling,
 * visibility and ticks back from the controller into every widget. The core reaches the window
 * through the HostWindow overrides: status text, progress, canvases, dialogs and state changes.
 * start() must follow construction; started_ gates work that needs a running program, and closing_
 * silences every callback once shutdown has begun.
 */
#include "main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QLineEdit>
#include <QProcess>
#include <QTimer>
#include <QToolBar>
#include <signal.h>

#include "companion_link.h"
#include "backplot_window.h"
#include "commands/backplot_session.h"
#include "exchange/backplot_dialog.h"
#include "drawing_area.h"
#include "layer_bar.h"
#include "machining_bars.h"
#include "commands/controller.h"
#include "icons.h"
#include "menu_binder.h"
#include "print_flow.h"
#include "program/application.h"
#include "program/shell_dialogs.h"
#include "base/on_screen_keyboard.h"
#include "base/msg_ids.h"
#include "base/registry_store.h"
#include "spin_dialog.h"
#include "value_dialog.h"
#include "window_rect.h"

namespace zkapp {

namespace {

struct BarButton {
  // Passed as the index with the bar's name to activate(). refreshNow() maps the action at
  // position i to tag i + 1, so tags must run 1, 2, 3 and so on in array order.
  int tag;
  const char* text;     // the control's own text
  const char* tooltip;  // as shown
  const char* icon;
  const char* iconOn;   // toggles: the picture when on
};

// barSelect, tags 1 to 8.
constexpr BarButton kSelectButtons[] = {
    {1, "Trim && Extend", "Trim & Extend", "trim-extend", nullptr},
    {2, "Oops!", "Oops!", "oops", nullptr},
    {3, "Zoom Window", "Zoom Window", "zoom-window", nullptr},
    {4, "Zoom Last", "Zoom Last", "zoom-last", nullptr},
    {5, "Delete", "Delete", "delete", nullptr},
    {6, "Undelete", "Undelete", "undelete", nullptr},
    {7, "Zoom Fit", "Zoom Fit", "zoom-fit", nullptr},
    {8, "Zoom Half", "Zoom Half", "zoom-half", nullptr},
};

// barToggle, tags 1 to 6: the first picture off, the second on.
constexpr BarButton kToggleButtons[] = {
    {1, "Arc less than or greater than 180 degrees", nullptr, "arc-minor", "arc-major"},
    {2, "Pick snaps to endpoint or midpoint of element", nullptr, "snap-end", "snap-mid"},
    {3, "Trim single/double", nullptr, "trim-single", "trim-double"},
    {4, "Automatic trimming on/off", nullptr, "autotrim-off", "autotrim-on"},
    {5, "Copy/Move", nullptr, "move", "copy"},
    {6, "Branch on/off", nullptr, "branch-off", "branch-on"},
};

// Menu entries that also sit on the main tool bar, with their pictures.
struct MainButton {
  // A null control marks a separator on the tool bar.
  const char* control;
  // With -1, ControlKey gives the bare name. Name and index must match a menu entry, or the button
  // is left out.
  int index;
  const char* icon;
};
// Each button reuses the menu's own QAction, so a menu refresh also enables, hides or renames the
// button.
constexpr MainButton kMainButtons[] = {
    {"mnuFNew", -1, "file-new"},
    {"mnuFOpen", -1, "file-open"},
    {"mnuFSave", -1, "file-save"},
    {"mnuFSaveAs", -1, "file-save-as"},
    {nullptr, 0, nullptr},
    {"mnuZoomZoom", zk::kZoomFit, "zoom-fit"},
    {"mnuZoomZoom", zk::kZoomHalf, "zoom-half"},
    {"mnuZoomZoom", zk::kZoomDouble, "zoom-double"},
    {"mnuZoomZoom", zk::kZoomLast, "zoom-last"},
    {"mnuZoomZoom", zk::kZoomWindow, "zoom-window"},
    {nullptr, 0, nullptr},
    {"mnuWRedraw", -1, "redraw"},
    {"mnuWXY", -1, "view-xy"},
    {"mnuWISO", -1, "view-iso"},
};

}  // namespace

MainWindow::MainWindow(zk::Environment env, QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("frmMain"));
  setWindowIcon(Icon(QStringLiteral("zelkora")));
  host_ = std::make_unique<QtHost>();
  // The application keeps a reference to the host, so host_ is created first and outlives it.
  app_ = std::make_unique<zk::Application>(*host_, std::move(env));
  controller_ = std::make_unique<zk::Controller>(*app_);
  shellDialogs_ = std::make_unique<zk::ShellDialogs>(*app_, *controller_);

  drawing_ = new DrawingArea(this);
  setCentralWidget(drawing_);
  // The core draws the main view into this canvas. The destructor clears the slot before the
  // drawing area goes away.
  app_->view.canvases[zk::kMainWindow] = &drawing_->canvas();
  drawing_->canvas().clear(app_->palette.special.background);
  drawing_->onMouse = [this](const zk::MouseEvent& e) {
    // Qt can still deliver input while the window closes; closing_ drops it.
    if (!closing_) controller_->mouse(e);
  };
  drawing_->onKey = [this](const zk::KeyEvent& e) {
    if (closing_) return;
    controller_->key(e);
    // A key that asks to quit closes the window after this handler returns, through closeEvent and
    // its shutdown questions.
    if (controller_->quitRequested()) QTimer::singleShot(0, this, &QWidget::close);
  };

  // The wheel changes only the view: whatever command is waiting keeps waiting.
  drawing_->onWheel = [this](double px, double py, double notches) {
    if (!closing_) app_->viewCommands.zoomAbout(px, py, zk::WheelZoomFactor(notches));
  };
  // The drawing area asks for the controller's current rubber band and preview each time it
  // paints.
  drawing_->rubberBand = [this] { return controller_->rubberBand(); };
  drawing_->preview = [this] { return controller_->preview(); };

  timerRedraw_ = new QTimer(this);
  timerRedraw_->setObjectName(QStringLiteral("TimerRedraw"));
  timerRedraw_->setSingleShot(true);
  // Every resize restarts this one-shot timer, so a drag that resizes the window many times
  // redraws once, 50 ms after the last resize.
  timerRedraw_->setInterval(50);
  connect(timerRedraw_, &QTimer::timeout, this, &MainWindow::redrawAfterResize);
  // qOverload<> picks start() without arguments, which restarts the timer with its set interval.
  connect(drawing_, &DrawingArea::resized, timerRedraw_, qOverload<>(&QTimer::start));
  timer2_ = new QTimer(this);
  timer2_->setObjectName(QStringLiteral("Timer2"));
  // applyWindowSettings() sets this again whenever the draw delay setting changes.
  timer2_->setInterval(zk::DrawTimerInterval(app_->settings.drawDelay));
  // A zero interval runs once the events waiting have run: the dialog's work
  // goes one small step a time and the window keeps answering between them.
  timerIdle_ = new QTimer(this);
  timerIdle_->setObjectName(QStringLiteral("TimerIdle"));
  timerIdle_->setInterval(0);
  connect(timerIdle_, &QTimer::timeout, this, &MainWindow::idleStep);
  // Every entry box of the program calls up the on-screen keyboard when the
  // settings ask for one.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { showKeyboardFor(now); });

  // Created before buildToolBars(), which adds the backplot button to the main bar.
  backplot_ = new BackplotWindow(controller_->backplot(), *app_, drawing_, this);
  // The menus must exist before the tool bars, since the main bar takes its actions from the menu
  // binder.
  buildMenus();
  buildToolBars();
  buildStatusBar();

  companions_ = new CompanionLink(this);
  host_->companions = companions_;
  companions_->received = [this](const std::string& text) {
    // Text arriving before start() or during shutdown is dropped.
    if (closing_ || !started_) return;
    if (app_->companionText(text) == zk::IncomingKind::End) {
      // As if the user closed the window: the same questions, the same shutdown.
      raise();
      activateWindow();
      QTimer::singleShot(0, this, &QWidget::close);
    }
    // Whatever the text changed in the core, the window catches up at once.
    refreshNow();
  };

  spin_ = new SpinDialog(*app_, this);
  connect(spin_, &SpinDialog::applied, this, [this] {
    // The spin dialog's position is saved on every apply and when it finishes, so the next showing
    // returns it there.
    rememberDialogPlace(spin_);
    app_->refreshMenus();
  });
  connect(spin_, &QDialog::finished, this, [this] { rememberDialogPlace(spin_); });
  for (const char* rotate : {"mnuWRotate", "mnuPopRotate"}) {
    controller_->setAction(rotate, [this](int) {
      const bool wasShown = spin_->isVisible();
      spin_->present();
      // A dialog that is already open keeps its place; only a newly shown one is placed.
      if (!wasShown) placeDialog(spin_);
      return true;
    });
  }
  print_ = std::make_unique<PrintFlow>(this, *app_, *host_);
  controller_->setAction("mnuFPrint", [this](int) { return print_->print(); });
  controller_->setAction("mnuFPrintPdf", [this](int) { return print_->printToPdf(); });
  controller_->setAction("mnuFPrinterSetup", [this](int) { return print_->printerSetup(); });
  controller_->setAction("mnuHAbout", [this](int) {
    QMessageBox::about(this, ToQ(app_->texts(zk::msg::Information)),
                       QStringLiteral("Zelkora V5 Wire\n2D CAD/CAM for four-axis wire EDM machines."));
    return true;
  });
  controller_->onPopup = [this](double px, double py) {
    // The menu is refreshed first so its entries show the current state. The drawing-area point is
    // converted to screen coordinates for Qt.
    if (!popup_ || closing_) return;
    refreshNow();
    popup_->popup(drawing_->mapToGlobal(QPoint(static_cast<int>(px), static_cast<int>(py))));
  };

  // Attached last, once every widget the host may reach exists.
  host_->attach(this);
  setWindowTitle(QString::fromLatin1(zk::kTitlePrefix));
  resize(1000, 700);
}

MainWindow::~MainWindow() {
  // Set first so that signals and timers firing during teardown do nothing.
  closing_ = true;
  // The host, the controller and the application outlive or reach objects that die with this
  // window: the recorder, the companion link and the drawing canvas. Those links are cut before
  // anything is destroyed.
  host_->attach(nullptr);
  host_->recorder = nullptr;
  host_->companions = nullptr;
  if (controller_) controller_->setRecorder(nullptr);
  if (app_) app_->view.canvases[zk::kMainWindow] = nullptr;
  // The controller holds a reference to the application, so it goes first.
  controller_.reset();
  app_.reset();
}

void MainWindow::buildMenus() {
  // One binder serves both the menu bar and the pop-up, so a single refresh() updates both.
  menus_ = new MenuBinder(
      app_->texts, [this](const std::string& name, int index) { activate(name, index); },
      [this](const std::string& name, int index) { return controller_->controlState(name, index); }, this);
  // Replaces the binder's default separator rule with the controller's.
  menus_->separatorRule = [this](const zk::MenuItem& menu, size_t child) {
    return controller_->separatorVisible(menu, child);
  };
  menus_->buildMenuBar(menuBar(), zk::MainMenuTree());
  popup_ = menus_->buildPopup(this, zk::PopupMenuTree());
}

void MainWindow::buildToolBars() {
  barMain_ = addToolBar(QStringLiteral("Main"));
  barMain_->setObjectName(QStringLiteral("barMain"));
  barMain_->setMovable(false);
  barMain_->setIconSize(QSize(24, 24));
  for (const MainButton& b : kMainButtons) {
    if (!b.control) {
      barMain_->addSeparator();
      continue;
    }
    // A button whose menu entry is missing is skipped, not created empty.
    if (QAction* a = menus_->action(b.control, b.index)) {
      a->setIcon(Icon(QString::fromLatin1(b.icon)));
      barMain_->addAction(a);
    }
  }
  barMain_->addSeparator();
  // The backplot button reaches the controller like any control, with index -1.
  backplot_->addButton(barMain_, [this] { activate(zk::kBackplotControl, -1); });

  barSelect_ = new QToolBar(QStringLiteral("Select"), this);
  barSelect_->setObjectName(QStringLiteral("barSelect"));
  barSelect_->setIconSize(QSize(24, 24));
  barSelect_->setMovable(false);
  for (const BarButton& b : kSelectButtons) {
    QAction* a = barSelect_->addAction(Icon(QString::fromLatin1(b.icon)), QString::fromLatin1(b.text));
    a->setObjectName(ControlKey("barSelect", b.tag));
    a->setToolTip(QString::fromLatin1(b.tooltip));
    const int tag = b.tag;
    connect(a, &QAction::triggered, this, [this, tag] { activate("barSelect", tag); });
    // Appended in array order, so list position i belongs to tag i + 1.
    selectActions_ << a;
  }
  addToolBar(Qt::RightToolBarArea, barSelect_);

  barToggle_ = new QToolBar(QStringLiteral("Toggle"), this);
  barToggle_->setObjectName(QStringLiteral("barToggle"));
  barToggle_->setIconSize(QSize(24, 24));
  barToggle_->setMovable(false);
  for (const BarButton& b : kToggleButtons) {
    QAction* a = barToggle_->addAction(ToggleIcon(QString::fromLatin1(b.icon), QString::fromLatin1(b.iconOn)),
                                       QString::fromLatin1(b.text));
    a->setObjectName(ControlKey("barToggle", b.tag));
    // Toggle entries have no tooltip of their own, so the text serves as one.
    a->setToolTip(QString::fromLatin1(b.text));
    // Qt ticks the button on a click. refreshNow() then sets the tick from the controller's toggle
    // state, which wins.
    a->setCheckable(true);
    const int tag = b.tag;
    connect(a, &QAction::triggered, this, [this, tag] { activate("barToggle", tag); });
    toggleActions_ << a;
    // Pairs of buttons, as three small bars would show them.
    if (b.tag % 2 == 0 && b.tag < 6) barToggle_->addSeparator();
  }
  // The break puts the toggle bar in its own column beside the select bar. applyWindowSettings()
  // rebuilds the same layout when the side changes.
  addToolBarBreak(Qt::RightToolBarArea);
  addToolBar(Qt::RightToolBarArea, barToggle_);

  machining_ = new MachiningBars(this, barMain_, {barSelect_, barToggle_}, *app_, *controller_,
                                 [this](const std::string& control, int index) { activate(control, index); });
  layerBar_ = new LayerBar(this, *app_, [this](const std::string& control, int index) { activate(control, index); });
}

void MainWindow::buildStatusBar() {
  messageBox_ = new QLabel(this);
  messageBox_->setObjectName(QStringLiteral("MessageBox"));
  messageBox_->setToolTip(QStringLiteral("Message Box"));
  messageBox_->setFrameShape(QFrame::Panel);
  messageBox_->setFrameShadow(QFrame::Sunken);
  messageBox_->setMinimumWidth(200);
  messageBox_->setTextFormat(Qt::PlainText);

  mouseBox_ = new QLabel(this);
  mouseBox_->setObjectName(QStringLiteral("MouseBox"));
  mouseBox_->setToolTip(ToQ(app_->texts(617)));
  mouseBox_->setFrameShape(QFrame::Panel);
  mouseBox_->setFrameShadow(QFrame::Sunken);
  mouseBox_->setMinimumWidth(260);
  mouseBox_->setTextFormat(Qt::PlainText);
  // Watched for double clicks in eventFilter().
  mouseBox_->installEventFilter(this);

  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("ProgressBar"));
  progress_->setMaximumWidth(220);
  progress_->setTextVisible(false);
  // Stays hidden until the core calls showProgress().
  progress_->hide();

  // The message panel takes the stretch; the progress and coordinate panels stay at the right.
  statusBar()->addWidget(messageBox_, 3);
  statusBar()->addPermanentWidget(progress_, 1);
  statusBar()->addPermanentWidget(mouseBox_, 0);
  statusBar()->setSizeGripEnabled(true);
}

// --- start and close ---------------------------------------------------------

void MainWindow::restoreRect() {
  const zk::RegistryStore store(zk::RegistryFilePath(app_->env));
  const zk::RegistryValues reg = zk::ReadRegistryValues(store);
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect avail = screen ? screen->availableGeometry() : QRect();
  // With no primary screen, StartRect gets an empty available rectangle.
  const QRect r = StartRect(store, avail);
  resize(r.size());
  move(r.topLeft());
  // Maximising comes after resize and move, so the restored rectangle is the one the window
  // returns to when un-maximised.
  if (reg.size == zk::WindowState::Maximised) setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow::start(const std::string& commandLine) {
  restoreRect();
  show();
  // The picture takes the window's size before the drawing is fitted into it.
  drawing_->fitCanvasToWidget();
  // Set before startUp() so settings, keyboard and companion handling work during start-up.
  started_ = true;
  app_->startUp(commandLine);
  // Another copy of the program may hold the channel; this one then only
  // starts companions and sends.
  companions_->listen();
  drawing_->canvas().fontFamily = ToQ(app_->drawing.font.face);
  drawing_->gravityPixels = static_cast<int>(app_->display.gravity());
  drawing_->dottedBand = app_->display.zoomDotted;
  menus_->recaption();
  applyWindowSettings();
  // The drawing was fitted to the window as it is now.
  if (drawing_->canvas().width() == drawing_->width() && drawing_->canvas().height() == drawing_->height())
    timerRedraw_->stop();
  refreshNow();
  drawing_->setFocus(Qt::OtherFocusReason);
  // A first pointer position for the coordinate panel.
  QPoint at = drawing_->mapFromGlobal(QCursor::pos());
  // A pointer outside the drawing area is replaced by the area's centre. For example, a 1000×600
  // area uses (500, 300).
  if (!drawing_->rect().contains(at)) at = drawing_->rect().center();
  zk::MouseEvent move;
  move.x = at.x();
  move.y = at.y();
  // A plain move event with only x and y set fills the coordinate panel before the user moves the
  // mouse.
  controller_->mouse(move);
}

bool MainWindow::startRecording(const std::string& path) {
  recordFile_ = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
  // On failure no recorder is made, and the caller reports it.
  if (!*recordFile_) {
    recordFile_.reset();
    return false;
  }
  recorder_ = std::make_unique<zk::ScriptRecorder>([this](const std::string& line) {
    *recordFile_ << line << '\n';
    // Each line is flushed as written, so the script up to the last action is on disk even if the
    // program never closes the file.
    recordFile_->flush();
  });
  recorder_->comment("recorded by zelkora-wire; replay with: zelkora-cli run FILE");
  recorder_->window(drawing_->canvas().width(), drawing_->canvas().height());
  // The script opens the current drawing first only when the store holds more than kScratchSlots
  // entries and the drawing has a name other than kNewFileName. Otherwise replay starts from a new
  // drawing.
  if (app_->store.count > zk::kScratchSlots && app_->fileName() != zk::kNewFileName) recorder_->open(app_->fileName());
  controller_->setRecorder(recorder_.get());
  // Both the controller and the host write to the same recorder. The destructor detaches both.
  host_->recorder = recorder_.get();
  return true;
}

void MainWindow::saveRect() {
  zk::RegistryValues& reg = app_->reg;
  if (isMaximized()) {
    reg.size = zk::WindowState::Maximised;
  } else if (isMinimized()) {
    reg.size = zk::WindowState::Minimised;
  } else {
    reg.size = zk::WindowState::Normal;
    // Only the normal state stores a rectangle. A maximised or minimised window keeps the last
    // normal rectangle for the next start.
    reg.window = TwipsOf(QRect(pos(), size()));
  }
}

bool MainWindow::busy() const { return app_->store.busy || host_->pumping() || host_->asking(); }

void MainWindow::closeEvent(QCloseEvent* event) {
  // A close that activate() or an earlier pass already decided on is accepted at once, with no
  // second shutdown.
  if (closing_) {
    event->accept();
    return;
  }
  if (host_->asking()) {
    // The core waits for an answer inside an operation: answer it first.
    event->ignore();
    return;
  }
  if (busy()) {
    // A redraw or long operation is running under us: stop it, and close
    // once it has returned.
    app_->store.abort = true;
    event->ignore();
    // Retries every 100 ms until the aborted work has returned and busy() is false.
    QTimer::singleShot(100, this, &QWidget::close);
    return;
  }
  if (started_) {
    saveRect();
    // To a replay the close box is File > Exit: the questions it asks are
    // answered in front of that line.
    if (recorder_ && !controller_->quitRequested()) recorder_->activate("mnuFExit");
    // shutdown() returning false, for example when the user cancels a question, keeps the window
    // open.
    if (!app_->shutdown()) {
      event->ignore();
      return;
    }
  }
  closing_ = true;
  timerRedraw_->stop();
  timerIdle_->stop();
  // Dialogs are hidden, not deleted; they die with the window as its children.
  for (ValueDialog* d : dialogs_) d->hide();
  spin_->hide();
  event->accept();
}

void MainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // A restored minimised window keeps its picture: only the focus returns.
  if (event->type() == QEvent::WindowStateChange && !isMinimized()) drawing_->setFocus(Qt::OtherFocusReason);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // Double clicks are ignored while the core is busy. The consumed click flashes the panel for 200
  // ms.
  if (watched == mouseBox_ && event->type() == QEvent::MouseButtonDblClick && !busy()) {
    mouseBox_->setStyleSheet(QStringLiteral("background: #ffd27a;"));
    // The label is the timer's context, so the reset never runs on a deleted label.
    QTimer::singleShot(200, mouseBox_, [this] { mouseBox_->setStyleSheet(QString()); });
    controller_->coordinatesDoubleClick();
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

// --- actions -------------------------------------------------------------------------

void MainWindow::activate(const std::string& control, int index) {
  // Controls do nothing while a close is under way or the core is busy.
  if (closing_ || busy()) return;
  // Exit writes the working state, the window's rectangle with it.
  if (started_) saveRect();
  controller_->activate(control, index);
  // Qt ticked or unticked the button itself; the core decides.
  refreshNow();
  // The controller's exit path ends here. closing_ is set before close() so closeEvent accepts
  // without calling shutdown() again.
  if (controller_->quitRequested()) {
    closing_ = true;
    close();
  }
}

void MainWindow::redrawAfterResize() {
  if (closing_ || !started_) return;
  // While busy, the timer is restarted, so the redraw waits another 50 ms and tries again.
  if (busy()) {
    timerRedraw_->start();
    return;
  }
  drawing_->fitCanvasToWidget();
  // With auto-fit on, the drawing is refitted to the new size; otherwise it is redrawn at the same
  // view.
  if (app_->view.autoFit)
    app_->viewCommands.zoomFit();
  else
    app_->redraw();
}

// --- host window -----------------------------------------------------------------------

void MainWindow::showStatus(const QString& text) {
  messageBox_->setText(text);
  // repaint() rather than update(), so the text appears even while the core runs a long operation
  // without returning to the event loop.
  messageBox_->repaint();
}

void MainWindow::showCoordinates(const QString& text) { mouseBox_->setText(text); }

void MainWindow::showProgress(int maximum) {
  // A range of 0 to 0 would make Qt show a busy indicator. The maximum is kept at least 1.
  progress_->setRange(0, std::max(maximum, 1));
  progress_->setValue(0);
  progress_->show();
}

void MainWindow::setProgress(int value) { progress_->setValue(std::clamp(value, progress_->minimum(), progress_->maximum())); }

void MainWindow::hideProgress() { progress_->hide(); }

zk::Canvas* MainWindow::canvasOf(int window) {
  // Only the main window's canvas exists here, and none once closing has begun.
  return window == zk::kMainWindow && !closing_ ? &drawing_->canvas() : nullptr;
}

QWidget* MainWindow::inputDuringPump() { return drawing_; }

void MainWindow::applicationStateChanged() {
  drawing_->update();
  // Counters change with every element stored: read the menus once the
  // current operation is over.
  if (refreshQueued_ || closing_) return;
  refreshQueued_ = true;
  QTimer::singleShot(0, this, [this] {
    refreshQueued_ = false;
    if (!closing_) refreshNow();
  });
}

void MainWindow::refreshNow() {
  setWindowTitle(ToQ(app_->caption()));
  menus_->refresh();
  backplot_->refreshButton();
  for (qsizetype i = 0; i < selectActions_.size(); ++i) {
    const zk::ControlState s = controller_->controlState("barSelect", static_cast<int>(i) + 1);
    selectActions_[i]->setEnabled(s.enabled);
    selectActions_[i]->setVisible(s.visible);
  }
  for (qsizetype i = 0; i < toggleActions_.size(); ++i) {
    const int tag = static_cast<int>(i) + 1;
    const zk::ControlState s = controller_->controlState("barToggle", tag);
    toggleActions_[i]->setEnabled(s.enabled);
    // Ticks come from the controller's toggle state, undoing any tick Qt set on the click itself.
    toggleActions_[i]->setChecked(controller_->toggle(tag));
  }
  if (machining_) machining_->refresh();
  if (layerBar_) layerBar_->refresh();
  applyWindowSettings();
}

void MainWindow::applyWindowSettings() {
  // Settings apply only to a started window that is not closing.
  if (!started_ || closing_) return;
  const zk::Settings& s = app_->settings;
  const Qt::ToolBarArea side = s.barLeft ? Qt::LeftToolBarArea : Qt::RightToolBarArea;
  if (toolBarArea(barSelect_) != side) {
    // removeToolBar() hides a bar, so visibility is read first and restored after the bars are
    // re-added on the other side.
    const bool selectShown = barSelect_->isVisibleTo(this), toggleShown = barToggle_->isVisibleTo(this);
    removeToolBarBreak(barToggle_);
    removeToolBar(barSelect_);
    removeToolBar(barToggle_);
    addToolBar(side, barSelect_);
    addToolBarBreak(side);
    addToolBar(side, barToggle_);
    barSelect_->setVisible(selectShown);
    barToggle_->setVisible(toggleShown);
  }
  // The graphic pointer: the pointing finger over every button.
  for (QToolBar* bar : {barMain_, barSelect_, barToggle_}) {
    if (s.pointerFinger > 0) bar->setCursor(Qt::PointingHandCursor);
    else bar->unsetCursor();
  }
  Qt::CursorShape shape = Qt::CrossCursor;
  // mouseCursor 0 and 1 give the arrow and kCustomPointer gives the pointing hand. Any other value
  // keeps the cross.
  if (s.mouseCursor == 0 || s.mouseCursor == 1) shape = Qt::ArrowCursor;
  else if (s.mouseCursor == zk::kCustomPointer) shape = Qt::PointingHandCursor;
  // The cursor is set only on a change, so repeated refreshes leave it alone.
  if (drawing_->cursor().shape() != shape) drawing_->setCursor(shape);
  timer2_->setInterval(zk::DrawTimerInterval(s.drawDelay));
}

void MainWindow::showKeyboardFor(QWidget* focused) {
  if (closing_ || !started_ || !qobject_cast<QLineEdit*>(focused)) return;
  // The PATH variable is passed in for KeyboardFor to look the keyboard program up; nothing is
  // started unless it finds one.
  const zk::KeyboardLaunch k = zk::KeyboardFor(app_->settings.osk, app_->settings, qEnvironmentVariable("PATH").toStdString());
  if (!k.found()) return;
  // One keyboard at a time: a box taking the focus again leaves it be.
  if (keyboardPid_ > 0 && ::kill(static_cast<pid_t>(keyboardPid_), 0) == 0) return;
  QStringList args;
  for (const std::string& a : k.arguments) args << ToQ(a);
  // A program with its arguments, never a command line for a shell.
  qint64 pid = 0;
  // keyboardPid_ changes only when the start succeeds.
  if (QProcess::startDetached(ToQ(k.program), args, ToQ(app_->location.programFolder), &pid)) keyboardPid_ = pid;
}

// --- dialogs ---------------------------------------------------------------------------

void MainWindow::showDialog(zk::DialogModel& model) {
  // The analyse form is shown by the backplot window, not by a value dialog.
  if (model.form == zk::kAnalyseForm) return backplot_->present(model);
  const QString form = QString::fromStdString(model.form);
  // One dialog per form name is created on first use and reused for every later showing.
  ValueDialog* d = dialogs_.value(form, nullptr);
  if (!model.open) {
    if (d && d->isVisible()) {
      rememberDialogPlace(d);
      d->hide();
    }
    return;
  }
  if (!d) {
    d = new ValueDialog(this);
    d->finishedWith = [this, form](bool accepted) { dialogFinished(form, accepted); };
    d->edited = [this](const std::string& field, const std::string& text) {
      controller_->dialogFieldEdited(field, text);
    };
    // Each handler first stores the typed values into the controller's model, so the controller
    // acts on what is on screen.
    d->left = [this, d](const std::string& field, const std::string& text) {
      d->store(controller_->dialog());
      controller_->dialogFieldLeft(field, text);
      // The handler may have closed this form or opened another. Controls are re-synced only if
      // the same form is still open.
      if (controller_->dialog().open && controller_->dialog().form == d->objectName().toStdString())
        d->syncControls(controller_->dialog());
    };
    d->toggled = [this, d](const std::string& option, bool checked) {
      d->store(controller_->dialog());
      controller_->dialogOptionToggled(option, checked);
      if (controller_->dialog().open && controller_->dialog().form == d->objectName().toStdString())
        d->syncControls(controller_->dialog());
    };
    d->pressed = [this, d](const std::string& button, zk::ButtonClick how) {
      d->store(controller_->dialog());
      controller_->dialogButton(button, how);
      refreshNow();
      scheduleIdle();  // a pop-up menu or a question may have paused the dialog's work
    };
    d->chosen = [this, d](const std::string& list, int index, const std::string& text) {
      d->store(controller_->dialog());
      controller_->dialogChoice(list, index, text);
    };
    d->controlKey = [this, d](const std::string& control, const std::string& key) {
      // What was typed so far goes with the key, so a re-shown dialog keeps it.
      d->store(controller_->dialog());
      zk::KeyEvent e;
      e.key = key;
      return controller_->dialogKey(control, e);
    };
    dialogs_.insert(form, d);
  }
  const bool wasShown = d->isVisible();
  // present() fills the controls from the model. Placement happens only when the dialog was
  // hidden, so an open dialog does not jump.
  d->present(model);
  if (!wasShown) placeDialog(d);
  scheduleIdle();
}

void MainWindow::scheduleIdle() {
  const zk::DialogModel& d = controller_->dialog();
  // The timer starts only for an open dialog with idle work and only if not already running, so
  // repeated calls never stack.
  if (d.open && d.idleWork && !closing_ && !timerIdle_->isActive()) timerIdle_->start();
}

// Not while a question, a pop-up or a long operation of the core waits in a
// loop of its own: the core is in the middle of something. The event that
// ends the wait schedules the work again.
void MainWindow::idleStep() {
  // Each tick runs one step through controller_->idle(), unless one of the earlier conditions
  // holds. The timer stops when a step returns false or the core is waiting.
  if (closing_ || host_->asking() || host_->pumping() || !controller_->idle()) timerIdle_->stop();
}

void MainWindow::dialogFinished(const QString& form, bool accepted) {
  ValueDialog* d = dialogs_.value(form, nullptr);
  zk::DialogModel& model = controller_->dialog();
  if (d) {
    rememberDialogPlace(d);
    // Values are stored only if the model still belongs to this form, since another dialog may
    // have replaced it.
    if (model.form == form.toStdString()) d->store(model);
  }
  // During shutdown the position is kept, but the controller gets no result.
  if (closing_) return;
  controller_->dialogResult(accepted);
  refreshNow();
}

void MainWindow::placeDialog(QWidget* dialog) {
  if (!app_->registry) return;
  const QScreen* screen = QGuiApplication::primaryScreen();
  // With no screen, a 1024×768 area is assumed.
  const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  dialog->move(DialogPlace(*app_->registry, dialog->objectName().toStdString(), dialog->size(), avail, frameGeometry()));
  // Marks the dialog as placed; rememberDialogPlace() saves only marked dialogs.
  dialog->setProperty("zkPlaced", true);
}

void MainWindow::rememberDialogPlace(QWidget* dialog) {
  if (!app_->registry || !dialog->property("zkPlaced").toBool()) return;
  zk::WriteDialogPosition(*app_->registry, dialog->objectName().toStdString(), {dialog->x(), dialog->y()});
}

}  // namespace zkapp
