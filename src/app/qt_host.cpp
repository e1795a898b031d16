/*
 * Connects the core's zk::Host calls to Qt widgets, and also holds the text, path and file-filter
 * conversions between them. Questions and file choices are answered from queued answers first,
 * then from hooks, and only then from a real dialog; messageBox and chooseFile then pass the
 * answer to the script recorder. waitDepth_, pumpDepth_ and askDepth_ are nesting counters: the
 * wait cursor is lifted while any dialog is open, and pumpEvents puts in a PumpFilter for the
 * length of one processEvents call. Until a HostWindow is attached, calls that need one do nothing
 * or return null.
 */
#include "qt_host.h"

#include "companion_link.h"

#include "commands/script/script_recorder.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include "base/app_name.h"
#include "base/dialog_model.h"

namespace zkapp {

QString ToQ(const std::string& s) {
  // Valid UTF-8 decodes without U+FFFD; any replacement character sends the same bytes through
  // Latin-1 instead, where every byte maps to one character.
  const QString utf8 = QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
  if (!utf8.contains(QChar::ReplacementCharacter)) return utf8;
  return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

// Uses Qt's local 8-bit file-name encoding, so the core gets the bytes the file system expects.
std::string PathFromQ(const QString& path) { return QFile::encodeName(path).toStdString(); }

QStringList QtNameFilters(const std::string& filter) {
  const QStringList parts = ToQ(filter).split(QLatin1Char('|'));
  QStringList out;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns;
    for (QString p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      p = p.trimmed();
      // "*.*" means every file, with or without an extension.
      if (p == QLatin1String("*.*")) p = QStringLiteral("*");
      if (!p.isEmpty()) patterns << p;
    }
    // A pair whose patterns are all blank still matches every file.
    if (patterns.isEmpty()) patterns << QStringLiteral("*");
    out << QStringLiteral("%1 (%2)").arg(parts[i].trimmed(), patterns.join(QLatin1Char(' ')));
  }
  // Never empty, which lets choose index the result safely.
  if (out.isEmpty()) out << QStringLiteral("All Files (*)");
  return out;
}

FileDialogStart StartOfFileDialog(const std::string& initialDir, const std::string& initialName) {
  FileDialogStart start;
  // An empty initialDir starts in the process's current directory. Otherwise the path is made
  // absolute and normalised.
  QString dir = initialDir.empty() ? QDir::currentPath() : QDir::cleanPath(QDir(ToQ(initialDir)).absolutePath());
  // Climbs to the parent until an existing folder is found, e.g. "/a/b/missing" gives "/a/b". At
  // the root the parent equals the path, which ends the loop even if the root is not a directory.
  while (!QFileInfo(dir).isDir()) {
    const QString up = QFileInfo(dir).path();
    if (up == dir) break;
    dir = up;
  }
  start.directory = dir;
  start.name = ToQ(initialName);
  return start;
}

// While the core pumps events: Esc asks for an abort, and user input other
// than the drawing window's mouse waits, so that no menu or dialog starts a
// second operation inside the running one.
class QtHost::PumpFilter : public QObject {
 public:
  PumpFilter(QtHost& host, QWidget* allowed) : host_(host), allowed_(allowed) {}

 protected:
  // Installed on the whole application, so it sees every event for every object and only filters
  // widgets.
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Events reach the widgets after their window; judge them there.
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w) return false;
    // A question asked from inside the pump must still get its answer.
    if (QWidget* modal = QApplication::activeModalWidget()) {
      // Everything inside the active modal dialog passes, including keys and wheel.
      if (w == modal || modal->isAncestorOf(w)) return false;
    }
    switch (event->type()) {
      case QEvent::KeyPress:
        // The Esc press is also swallowed. It only raises the flag that pumpEvents returns.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) host_.abortRequested_ = true;
        return true;
      case QEvent::KeyRelease:
      case QEvent::Shortcut:
      case QEvent::ShortcutOverride:
      case QEvent::Wheel:
      case QEvent::ContextMenu:
        return true;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
        // Mouse input passes only when the target is exactly the allowed widget, not its children.
        // Once that widget is destroyed the QPointer is null and all mouse input waits.
        return !(allowed_ && watched == allowed_.data());
      default:
        return false;
    }
  }

 private:
  QtHost& host_;
  // Guarded pointer, so a widget deleted during the pump is not compared through a dangling
  // pointer.
  QPointer<QWidget> allowed_;
};

// nowMs counts from here.
QtHost::QtHost() { clock_.start(); }
QtHost::~QtHost() = default;

namespace {

// Buttons with no core equivalent map to 0, which ask treats as "no answer".
int AnswerOf(QMessageBox::StandardButton b) {
  switch (b) {
    case QMessageBox::Ok: return zk::mb::AnsOk;
    case QMessageBox::Cancel: return zk::mb::AnsCancel;
    case QMessageBox::Abort: return zk::mb::AnsAbort;
    case QMessageBox::Retry: return zk::mb::AnsRetry;
    case QMessageBox::Ignore: return zk::mb::AnsIgnore;
    case QMessageBox::Yes: return zk::mb::AnsYes;
    case QMessageBox::No: return zk::mb::AnsNo;
    default: return 0;
  }
}

}  // namespace

int QtHost::messageBox(const std::string& text, const std::string& title, int style) {
  const int a = ask(text, title, style);
  // A plain Ok box has only one possible answer, so only boxes with a real choice are recorded.
  if (recorder && (style & zk::mb::ButtonMask) != zk::mb::Ok) recorder->answer(a);
  return a;
}

int QtHost::ask(const std::string& text, const std::string& title, int style) {
  // Logged before any answer source is chosen, so queued and hooked answers appear in the log too.
  // Past 200 entries the oldest are dropped.
  messages.push_back(ToQ(title) + QStringLiteral(": ") + ToQ(text));
  while (messages.size() > 200) messages.pop_front();
  // Queued answers are used in the order queued and are returned as given, without checking them
  // against the box's buttons.
  if (!answers_.empty()) {
    const int a = answers_.front();
    answers_.pop_front();
    return a;
  }
  if (answerHook) return answerHook(text, title, style);

  QList<QMessageBox::StandardButton> buttons;
  switch (style & zk::mb::ButtonMask) {
    case zk::mb::OkCancel: buttons = {QMessageBox::Ok, QMessageBox::Cancel}; break;
    case zk::mb::AbortRetryIgnore: buttons = {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore}; break;
    case zk::mb::YesNoCancel: buttons = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}; break;
    case zk::mb::YesNo: buttons = {QMessageBox::Yes, QMessageBox::No}; break;
    case zk::mb::RetryCancel: buttons = {QMessageBox::Retry, QMessageBox::Cancel}; break;
    default: buttons = {QMessageBox::Ok}; break;
  }
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  switch (style & zk::mb::IconMask) {
    case zk::mb::Critical: icon = QMessageBox::Critical; break;
    case zk::mb::Question: icon = QMessageBox::Question; break;
    case zk::mb::Exclamation: icon = QMessageBox::Warning; break;
    case zk::mb::Information: icon = QMessageBox::Information; break;
    default: break;
  }
  // An empty title falls back to the program name.
  QMessageBox box(icon, title.empty() ? QString::fromLatin1(zk::kAppName) : ToQ(title), ToQ(text),
                  QMessageBox::NoButton, window_ ? window_->dialogParent() : nullptr);
  for (QMessageBox::StandardButton b : buttons) box.addButton(b);
  box.setDefaultButton(buttons.front());
  // Esc and the close box give the safe answer: Cancel, else No, else the only button.
  QMessageBox::StandardButton safe = buttons.back();
  if (buttons.contains(QMessageBox::Cancel)) safe = QMessageBox::Cancel;
  else if (buttons.contains(QMessageBox::No)) safe = QMessageBox::No;
  else if (buttons.contains(QMessageBox::Ignore)) safe = QMessageBox::Ignore;
  box.setEscapeButton(safe);
  const bool waiting = waitDepth_ > 0;
  // setWaitCursor pushes only one override cursor, so one restore shows the normal pointer while
  // the box is open, and the wait cursor is pushed again afterwards.
  if (waiting) QApplication::restoreOverrideCursor();
  ++askDepth_;
  box.exec();
  --askDepth_;
  if (waiting) QApplication::setOverrideCursor(Qt::WaitCursor);
  QAbstractButton* clicked = box.clickedButton();
  const int answer = clicked ? AnswerOf(box.standardButton(clicked)) : 0;
  // A box closed without a standard button is answered with the escape button's value.
  return answer != 0 ? answer : AnswerOf(safe);
}

void QtHost::setStatus(const std::string& text) {
  if (window_) window_->showStatus(ToQ(text));
}

void QtHost::setCoordinates(const std::string& text) {
  if (window_) window_->showCoordinates(ToQ(text));
}

void QtHost::progressShow(int maximum) {
  if (window_) window_->showProgress(maximum);
}

void QtHost::progressValue(int value) {
  if (window_) window_->setProgress(value);
}

void QtHost::progressHide() {
  if (window_) window_->hideProgress();
}

void QtHost::beep() { QApplication::beep(); }

void QtHost::setWaitCursor(bool on) {
  if (on) {
    // Only the outermost on and the matching last off touch the cursor. An off with nothing on is
    // ignored, so the depth never goes negative.
    if (waitDepth_++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
  } else if (waitDepth_ > 0) {
    if (--waitDepth_ == 0) QApplication::restoreOverrideCursor();
  }
}

bool QtHost::pumpEvents() {
  if (QCoreApplication::instance()) {
    // The filter lives on the stack and is removed before it goes out of scope. Nested pumps each
    // add their own filter.
    PumpFilter filter(*this, window_ ? window_->inputDuringPump() : nullptr);
    QCoreApplication::instance()->installEventFilter(&filter);
    ++pumpDepth_;
    // Runs pending events for at most 50 ms, then control returns to the core's loop.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    --pumpDepth_;
    QCoreApplication::instance()->removeEventFilter(&filter);
  }
  // The abort request is reported once and cleared, so the next pump starts fresh.
  const bool abort = abortRequested_;
  abortRequested_ = false;
  return abort;
}

// Elapsed nanoseconds divided by 1e6 gives fractional milliseconds since construction.
double QtHost::nowMs() { return static_cast<double>(clock_.nsecsElapsed()) / 1.0e6; }

zk::Canvas* QtHost::canvas(int window) { return window_ ? window_->canvasOf(window) : nullptr; }

zk::FileAnswer QtHost::chooseFile(const zk::FileRequest& req) {
  const zk::FileAnswer a = choose(req);
  if (recorder) recorder->chooseFile(a);
  return a;
}

// Colours are packed red in the low byte, then green, then blue: 255 + 256*128 opens the dialog on
// red 255, green 128, blue 0.
std::optional<int32_t> QtHost::chooseColour(int32_t initial, const std::string& title) {
  std::optional<int32_t> chosen;
  if (colourHook) {
    chosen = colourHook(initial);
  } else {
    ++askDepth_;
    const QColor start(initial & 255, (initial >> 8) & 255, (initial >> 16) & 255);
    const QColor c = QColorDialog::getColor(start, window_ ? window_->dialogParent() : nullptr, ToQ(title));
    --askDepth_;
    // A cancelled dialog returns an invalid colour, which leaves chosen empty; that empty result
    // is recorded too.
    if (c.isValid()) chosen = c.red() + 256 * c.green() + 65536 * c.blue();
  }
  if (recorder) recorder->chooseColour(chosen);
  return chosen;
}

std::string QtHost::popupMenu(const zk::PopupMenu& menu) {
  std::string chosen;
  if (popupHook) {
    chosen = popupHook(menu);
  } else {
    QMenu m(window_ ? window_->dialogParent() : nullptr);
    // Object names hold the core's names, so the chosen action gives back its entry name as is.
    m.setObjectName(QString::fromStdString(menu.name));
    for (const zk::PopupEntry& e : menu.entries) {
      QAction* a = m.addAction(ToQ(e.caption));
      a->setObjectName(QString::fromStdString(e.name));
      a->setEnabled(e.enabled);
      a->setCheckable(e.checkable);
      a->setChecked(e.checked);
    }
    ++askDepth_;
    const QAction* a = m.exec(QCursor::pos());
    --askDepth_;
    // Dismissing the menu returns null, and the caller gets "".
    if (a) chosen = a->objectName().toStdString();
  }
  if (recorder) recorder->chooseMenu(chosen);
  return chosen;
}

zk::FileAnswer QtHost::choose(const zk::FileRequest& req) {
  if (!files_.empty()) {
    zk::FileAnswer a = files_.front();
    files_.pop_front();
    return a;
  }
  // The hook is used only when no file answer is queued.
  if (fileHook) return fileHook(req);

  QFileDialog dialog(window_ ? window_->dialogParent() : nullptr, ToQ(req.title));
  const FileDialogStart start = StartOfFileDialog(req.initialDir, req.initialName);
  dialog.setDirectory(start.directory);
  dialog.setAcceptMode(req.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(req.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (req.folder) {
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
  }
  // The core asks its own "Replace File?" question and adds the extension.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  const QStringList filters = QtNameFilters(req.filter);
  if (!req.folder) {
    dialog.setNameFilters(filters);
    // filterIndex is 1-based and clamped: 0 selects the first filter, and 5 with two filters
    // selects the second.
    const int index = std::clamp(req.filterIndex, 1, static_cast<int>(filters.size())) - 1;
    dialog.selectNameFilter(filters[index]);
  }
  if (!start.name.isEmpty()) dialog.selectFile(start.name);

  zk::FileAnswer answer;
  const bool waiting = waitDepth_ > 0;
  if (waiting) QApplication::restoreOverrideCursor();
  ++askDepth_;
  const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
  --askDepth_;
  if (waiting) QApplication::setOverrideCursor(Qt::WaitCursor);
  // A cancelled dialog returns the answer as default-constructed.
  if (!accepted) return answer;
  answer.accepted = true;
  answer.path = PathFromQ(dialog.selectedFiles().front());
  // The chosen filter is reported 1-based; a filter not found in the list gives 0, which is raised
  // to 1.
  answer.filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
  if (answer.filterIndex < 1) answer.filterIndex = 1;
  return answer;
}

void QtHost::stateChanged() {
  if (window_) window_->applicationStateChanged();
}

void QtHost::dialogChanged(zk::DialogModel& dialog) {
  if (window_) window_->showDialog(dialog);
}

zk::CompanionStart QtHost::startCompanion(const zk::CompanionLaunch& launch) {
  // With no companion link the core is told the program was not found.
  return companions ? companions->start(launch) : zk::CompanionStart::NotFound;
}

void QtHost::sendToCompanion(zk::ChannelEnd to, const std::string& text) {
  if (companions) companions->send(to, text);
}

void QtHost::releaseCompanion(int slot, bool close) {
  if (companions) companions->release(slot, close);
}

void QtHost::closeCompanions() {
  if (companions) companions->closeAll();
}

}  // namespace zkapp
