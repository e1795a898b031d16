/*
 * Builds the backplot's floating control window and relays between it and a BackplotSession.
 * present() copies a dialog model's option states and first field into the widgets, shows or hides
 * the window, then calls schedule(); clicks on buttons and check boxes go back to the session
 * through clicked(). A single-shot timer drives the replay: each timeout advances the session and
 * schedules again with the session's delay, so the loop halts whenever the session asks to wait
 * for input. The window's position is read from and written to the registry when the workspace has
 * one.
 */
#include "backplot_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/registry_store.h"
#include "commands/backplot_session.h"
#include "exchange/backplot_dialog.h"
#include "icons.h"
#include "qt_host.h"
#include "window_rect.h"
#include "workspace/workspace.h"

namespace zkapp {

namespace {
// The analysis box is highlighted this long after a copy to the clipboard.
constexpr int kCopyFlashMs = 200;

// Latin-1 conversion of the fixed control names, which double as object names so that button() and
// checkBox() can find the widgets with findChild.
QString Q(const char* s) { return QString::fromLatin1(s); }
}  // namespace

BackplotWindow::BackplotWindow(zk::BackplotSession& session, zk::Workspace& app, QWidget* focusTarget,
                               QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), session_(session), app_(app), focusTarget_(focusTarget) {
  setObjectName(Q(zk::kAnalyseForm));
  // Showing the window does not activate it, so the drawing window keeps the keyboard when the
  // replay starts.
  setAttribute(Qt::WA_ShowWithoutActivating);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->setSpacing(4);

  // Two rows of buttons: one step or one operation, then run on or stop.
  const char* const rows[2][2] = {{zk::kNextMoveButton, zk::kNextOperationButton},
                                  {zk::kAutomaticButton, zk::kStopButton}};
  for (const auto& row : rows) {
    auto* bar = new QHBoxLayout;
    for (const char* name : row) {
      auto* b = new QToolButton(this);
      b->setObjectName(Q(name));
      b->setToolButtonStyle(Qt::ToolButtonTextOnly);
      // Stop is the only button that is not checkable; the others show the model's checked state.
      b->setCheckable(std::string(name) != zk::kStopButton);
      b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
      const std::string control = name;
      // Each button reports its own control name, with its checked state, to clicked().
      connect(b, &QToolButton::clicked, this, [this, control](bool checked) { clicked(control, checked); });
      bar->addWidget(b);
    }
    layout->addLayout(bar);
  }
  for (const char* name : {zk::kPlotToEndCheck, zk::kSimulateCheck}) {
    auto* c = new QCheckBox(this);
    c->setObjectName(Q(name));
    const std::string control = name;
    connect(c, &QCheckBox::clicked, this, [this, control](bool checked) { clicked(control, checked); });
    layout->addWidget(c);
  }
  text_ = new QPlainTextEdit(this);
  text_->setObjectName(Q(zk::kAnalyseText));
  text_->setReadOnly(true);
  text_->setMinimumWidth(260);
  // Mouse events reach the text box through its viewport, so the double-click that copies the
  // analysis is caught there by eventFilter().
  text_->viewport()->installEventFilter(this);
  const int height = app_.settings.analyseHeight;
  // Sizes of 7 or less keep the default font; a setting of 10 gives a 10-point font.
  if (height > 7) {
    QFont f = text_->font();
    f.setPointSize(height);
    text_->setFont(f);
  }
  // Room for the six lines of the analysis and a little more.
  constexpr int kAnalysisLines = 7;
  // With a line spacing of 16 and a frame width of 1 this gives 16 * 7 + 2 + 8 = 122 pixels.
  text_->setFixedHeight(text_->fontMetrics().lineSpacing() * kAnalysisLines + 2 * text_->frameWidth() + 8);
  layout->addWidget(text_);

  timer_ = new QTimer(this);
  timer_->setObjectName(QStringLiteral("TimerBackplot"));
  // Single-shot, so each step is rearmed only by schedule() after the previous advance has
  // returned.
  timer_->setSingleShot(true);
  connect(timer_, &QTimer::timeout, this, [this] {
    session_.advance();
    schedule();
  });
  adjustSize();
}

QToolButton* BackplotWindow::button(const QString& name) const { return findChild<QToolButton*>(name); }
QCheckBox* BackplotWindow::checkBox(const QString& name) const { return findChild<QCheckBox*>(name); }

void BackplotWindow::present(const zk::DialogModel& model) {
  // A closed model stops the timer first, so no pending step reaches the closed session; the place
  // is saved only if the window was showing.
  if (!model.open) {
    timer_->stop();
    if (isVisible()) {
      rememberPlace();
      hide();
    }
    refreshButton();
    return;
  }
  // While set, clicked() ignores anything reported as the widgets are updated from the model.
  syncing_ = true;
  setWindowTitle(ToQ(model.caption));
  for (const zk::DialogOption& o : model.options) {
    const QString name = QString::fromStdString(o.name);
    QAbstractButton* b = button(name);
    if (!b) b = checkBox(name);
    // Options that name neither a button nor a check box are skipped.
    if (!b) continue;
    b->setText(ToQ(o.caption));
    b->setChecked(o.checked);
    b->setEnabled(o.enabled);
    b->setVisible(o.visible);
  }
  if (!model.fields.empty()) {
    const zk::DialogField& f = model.fields.front();
    const QString text = ToQ(f.text);
    // Replacing the text only when it changed keeps the box's cursor and scroll position between
    // steps.
    if (text_->toPlainText() != text) text_->setPlainText(text);
    text_->setToolTip(ToQ(f.label));
  }
  syncing_ = false;
  if (!isVisible()) {
    // Only the first showing is placed; later showings reuse where the window last stood.
    if (!placed_) {
      adjustSize();
      place();
    }
    show();
    if (focusTarget_) focusTarget_->setFocus();
  }
  refreshButton();
  schedule();
}

QAction* BackplotWindow::addButton(QToolBar* bar, std::function<void()> activate) {
  mainButton_ = bar->addAction(Icon(QStringLiteral("backplot")), ToQ(session_.buttonCaption()));
  mainButton_->setObjectName(Q(zk::kBackplotControl));
  connect(mainButton_, &QAction::triggered, this, [activate = std::move(activate)] { activate(); });
  return mainButton_;
}

void BackplotWindow::refreshButton() {
  // Before addButton() there is no action to update.
  if (!mainButton_) return;
  const QString caption = ToQ(session_.buttonCaption());
  mainButton_->setText(caption);
  mainButton_->setToolTip(caption);
}

void BackplotWindow::schedule() {
  const int ms = session_.delayMs();
  // Any other value, 0 included, starts or restarts the timer.
  if (ms == zk::kWaitForInput)
    timer_->stop();
  else
    timer_->start(ms);  // even at 0 the window repaints between batches of moves
}

void BackplotWindow::clicked(const std::string& control, bool checked) {
  if (syncing_) return;
  session_.control(control, checked);
  schedule();
  // The keys of the drawing window keep working after a click here.
  if (focusTarget_) QTimer::singleShot(0, focusTarget_.data(), [t = focusTarget_] { if (t) t->setFocus(); });
}

void BackplotWindow::closeEvent(QCloseEvent* event) {
  // The place is stored and the timer stopped before the session is told to close.
  rememberPlace();
  timer_->stop();
  event->accept();
  session_.close();
  refreshButton();
}

bool BackplotWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == text_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    copyAnalysis();
    // The double-click is consumed, so the box does not also select a word.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void BackplotWindow::copyAnalysis() {
  QGuiApplication::clipboard()->setText(text_->toPlainText());
  // A short flash shows that the text went.
  const QPalette before = text_->palette();
  QPalette flash = before;
  flash.setColor(QPalette::Base, flash.color(QPalette::Highlight));
  flash.setColor(QPalette::Text, flash.color(QPalette::HighlightedText));
  text_->setPalette(flash);
  QTimer::singleShot(kCopyFlashMs, text_, [t = text_, before] { t->setPalette(before); });
}

void BackplotWindow::place() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a primary screen a 1024 by 768 area is assumed.
  const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  if (app_.registry) {
    // With no saved place: the middle of the screen.
    move(DialogPlace(*app_.registry, zk::kAnalyseForm, size(), avail, QRect()));
  } else {
    // Without a registry the window is centred in the available area.
    move(avail.center() - rect().center());
  }
  placed_ = true;
}

void BackplotWindow::rememberPlace() {
  // A window never placed has no position worth writing.
  if (!placed_ || !app_.registry) return;
  zk::WriteDialogPosition(*app_.registry, zk::kAnalyseForm, {x(), y()});
}

}  // namespace zkapp
