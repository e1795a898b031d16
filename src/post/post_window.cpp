/*
 * Qt window of the post-processor: it posts one toolpath file with the chosen dialect, lists the
 * operations and shows the program, and saves that program. The data path is loadToolpath, which
 * stores the path, then repost, which loads the dialect and runs the job into job_, then showJob,
 * which fills the widgets. Changing the dialect reposts the same file. A local server takes
 * notifications naming toolpaths from the main program, and a separate short-lived socket sends it
 * "End|".
 */
#include "post_window.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>

#include "base/msg_ids.h"
#include "post/post_dialect.h"

namespace zkpost {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
// How long the main program is given to take "End|".
constexpr int kPokeTimeoutMs = 2000;
}  // namespace

// The combo box is filled before its change signal is connected, so filling it does not trigger a
// post; the first dialect found becomes current. The window listens before the initial toolpath is
// posted.
PostWindow::PostWindow(PostWindowSetup setup, QWidget* parent) : QMainWindow(parent), setup_(std::move(setup)) {
  setWindowTitle(QStringLiteral("Zelkora V5 Post"));
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("Dialect:"), central));
  dialects_ = new QComboBox(central);
  for (const zk::DialectFile& f : zk::FindDialectFiles(setup_.dialectFolders)) dialects_->addItem(Q(f.name));
  top->addWidget(dialects_, 1);
  layout->addLayout(top);
  auto* split = new QSplitter(central);
  operations_ = new QListWidget(split);
  program_ = new QPlainTextEdit(split);
  program_->setReadOnly(true);
  program_->setLineWrapMode(QPlainTextEdit::NoWrap);
  program_->setFont(QFont(QStringLiteral("Monospace")));
  split->addWidget(operations_);
  split->addWidget(program_);
  split->setStretchFactor(1, 2);
  layout->addWidget(split, 1);
  message_ = new QLabel(central);
  message_->setWordWrap(true);
  layout->addWidget(message_);
  setCentralWidget(central);
  resize(900, 600);
  buildMenus();
  connect(dialects_, &QComboBox::currentTextChanged, this, [this] { repost(); });
  listen();
  if (!setup_.toolpathPath.empty()) loadToolpath(Q(setup_.toolpathPath));
}

PostWindow::~PostWindow() {
  // The connections close as the server goes; their handlers must not reach
  // members already gone by the time the base class deletes its children.
  for (auto& entry : readers_) entry.first->disconnect(this);
  delete server_;
  server_ = nullptr;
}

void PostWindow::buildMenus() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  QAction* open = file->addAction(QStringLiteral("&Open Toolpath..."));
  connect(open, &QAction::triggered, this, [this] {
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Open Toolpath"), QFileInfo(Q(job_.toolpathPath)).path(),
                                                      QStringLiteral("Toolpath Files (*.pst *.cnk *.lnk);;All files (*)"));
    if (!path.isEmpty()) loadToolpath(path);
  });
  QAction* save = file->addAction(QStringLiteral("&Save Program..."));
  save->setShortcut(QKeySequence::Save);
  connect(save, &QAction::triggered, this, [this] { saveAs(); });
  file->addSeparator();
  QAction* closeMain = file->addAction(QStringLiteral("Close Zelkora V5"));
  closeMain->setObjectName(QStringLiteral("closeMainProgram"));
  connect(closeMain, &QAction::triggered, this, [this] { closeMainProgram(); });
  QAction* quit = file->addAction(QStringLiteral("E&xit"));
  connect(quit, &QAction::triggered, this, &QWidget::close);
}

// --- The channel ------------------------------------------------------------------------

void PostWindow::listen() {
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  // The name includes the user, so each login has its own channel, and UserAccessOption limits
  // connections to that user.
  const QString name = Q(zk::ChannelName(zk::ChannelEnd::Post, setup_.user));
  if (!server_->listen(name)) {
    // A copy that ended without closing its channel leaves the name behind.
    QLocalServer::removeServer(name);
    // If the second attempt also fails, the window still works but receives no notifications.
    if (!server_->listen(name)) statusBar()->showMessage(QStringLiteral("Not listening: ") + server_->errorString());
  }
  connect(server_, &QLocalServer::newConnection, this, [this] { onConnection(); });
}

bool PostWindow::listening() const { return server_ && server_->isListening(); }

void PostWindow::onConnection() {
  // Every connection waiting on this signal is drained, not just one.
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    // This creates the socket's empty reader; onReadable ignores any socket that has none.
    readers_[socket];
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadable(socket); });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
      // Bytes that arrive together with the disconnect are read before the entry goes.
      if (socket->bytesAvailable() > 0) onReadable(socket);
      readers_.erase(socket);
      socket->deleteLater();
    });
    // Data that arrived before readyRead was connected would otherwise wait for the next read.
    if (socket->bytesAvailable() > 0) onReadable(socket);
  }
}

void PostWindow::onReadable(QLocalSocket* socket) {
  auto it = readers_.find(socket);
  if (it == readers_.end()) return;
  const QByteArray bytes = socket->readAll();
  it->second.feed(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
  for (const std::string& text : it->second.take()) {
    // Texts that name no path are ignored; each path posts at once, so of several in one read the
    // last is shown.
    const std::string path = zk::NotifiedPath(text);
    if (!path.empty()) loadToolpath(Q(path));
  }
}

// Blocks for up to two seconds each on connecting and on writing. Returns true once the frame is
// written, not once the main program has closed.
bool PostWindow::closeMainProgram() {
  QLocalSocket socket;
  socket.connectToServer(Q(zk::ChannelName(zk::ChannelEnd::Main, setup_.user)));
  if (!socket.waitForConnected(kPokeTimeoutMs)) {
    statusBar()->showMessage(QStringLiteral("Zelkora V5 is not running."));
    return false;
  }
  const std::string frame = zk::FrameText("End|");
  socket.write(frame.data(), static_cast<qint64>(frame.size()));
  const bool sent = socket.waitForBytesWritten(kPokeTimeoutMs);
  socket.disconnectFromServer();
  return sent;
}

// --- Posting ----------------------------------------------------------------------------

QString PostWindow::dialectName() const { return dialects_->currentText(); }

bool PostWindow::selectDialect(const QString& name) {
  // MatchFixedString compares without regard to case. Changing the index sends the change signal,
  // which reposts.
  const int i = dialects_->findText(name, Qt::MatchFixedString);
  if (i < 0) return false;
  dialects_->setCurrentIndex(i);
  return true;
}

void PostWindow::loadToolpath(const QString& path) {
  job_.toolpathPath = path.toStdString();
  repost();
}

void PostWindow::repost() {
  // The path is copied because both branches replace job_.
  const std::string path = job_.toolpathPath;
  if (path.empty()) return;
  const zk::DialectRead d = zk::LoadDialect(setup_.dialectFolders, dialectName().toStdString());
  if (!d.dialect) {
    // A failed dialect clears the previous operations and program, so showJob shows only the
    // message and saving refuses.
    job_ = zk::PostJob{};
    job_.toolpathPath = path;
    job_.message = d.error ? zk::DialectErrorText(texts_, *d.error) : texts_(zk::msg::PostNoDialect) + dialectName().toStdString();
  } else {
    job_ = zk::RunPostJob(path, *d.dialect, texts_);
  }
  showJob();
}

void PostWindow::showJob() {
  operations_->clear();
  int k = 0;
  // Operations are numbered from 1.
  for (const zk::OperationSummary& s : job_.operations) operations_->addItem(Q(zk::OperationSummaryText(++k, s)));
  program_->setPlainText(Q(job_.program));
  message_->setText(Q(job_.message));
  statusBar()->showMessage(Q(job_.toolpathPath));
}

bool PostWindow::saveProgram(const QString& path) {
  if (!job_.posted) return false;
  QSaveFile f(path);
  // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed save
  // leaves an existing file as it was.
  if (!f.open(QIODevice::WriteOnly)) return false;
  f.write(job_.program.data(), static_cast<qint64>(job_.program.size()));
  return f.commit();
}

void PostWindow::saveAs() {
  if (!job_.posted) {
    statusBar()->showMessage(QStringLiteral("There is no program to save."));
    return;
  }
  const QFileInfo tp(Q(job_.toolpathPath));
  // The suggestion keeps the folder and every suffix but the last: /jobs/a.b.pst becomes
  // /jobs/a.b.nc.
  const QString suggested = tp.path() + QStringLiteral("/") + tp.completeBaseName() + QStringLiteral(".nc");
  const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save Program"), suggested,
                                                    QStringLiteral("NC Programs (*.nc);;All files (*)"));
  if (path.isEmpty()) return;
  statusBar()->showMessage(saveProgram(path) ? QStringLiteral("Saved ") + path : QStringLiteral("Could not save ") + path);
}

}  // namespace zkpost
