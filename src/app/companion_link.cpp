/*
 * Runs the main program's end of a local-socket channel and starts or reaches companion processes.
 * listen() claims the channel name, reclaiming one left by a dead process, and hands each complete
 * text from incoming connections to received; send() opens a short connection to another end and
 * writes one framed text. start() keeps at most one process per slot in guarded pointers that
 * become null once a finished process deletes itself, and tries to bring a running post-processor
 * forward before launching another. release() and closeAll() ask the slot processes to stop.
 */
#include "companion_link.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <memory>

namespace zkapp {

namespace {
// Waits for connecting and writing; kCloseMs bounds a process start and each wait for a companion
// to exit.
constexpr int kConnectMs = 300;
constexpr int kCloseMs = 2000;
// What a companion is sent to bring its window forward.
constexpr const char* kShowText = "Show|";

// The channel name combines the end with the login name, so each user gets separate channels.
QString Name(zk::ChannelEnd end) {
  return QString::fromStdString(zk::ChannelName(end, ChannelUser().toStdString()));
}
}  // namespace

QString ChannelUser() {
  // USER, then LOGNAME, then USERNAME; empty when none is set.
  QString user = qEnvironmentVariable("USER");
  if (user.isEmpty()) user = qEnvironmentVariable("LOGNAME");
  if (user.isEmpty()) user = qEnvironmentVariable("USERNAME");
  return user;
}

CompanionLink::CompanionLink(QObject* parent) : QObject(parent) {}

CompanionLink::~CompanionLink() = default;

bool CompanionLink::listen() {
  server_ = new QLocalServer(this);
  // Only the same user may connect to the socket.
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  const QString name = Name(zk::ChannelEnd::Main);
  if (!server_->listen(name)) {
    // A socket left by a program that died: nobody answers on it.
    QLocalSocket probe;
    probe.connectToServer(name);
    // An answer means a live program holds the channel.
    if (probe.waitForConnected(kConnectMs)) return false;
    // Removing the stale socket lets the second listen succeed.
    QLocalServer::removeServer(name);
    if (!server_->listen(name)) return false;
  }
  connect(server_, &QLocalServer::newConnection, this, [this] {
    // Every pending connection is taken, since one signal can stand for several.
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
      // One reader per connection gathers texts split across several reads; the shared pointer
      // keeps it alive as long as the connection's handler.
      auto reader = std::make_shared<zk::ChannelReader>();
      connect(socket, &QLocalSocket::readyRead, this, [this, socket, reader] {
        const QByteArray bytes = socket->readAll();
        reader->feed(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
        for (const std::string& text : reader->take())
          if (received) received(text);
      });
      // A socket is deleted once its peer disconnects, dropping its handler and reader.
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    }
  });
  return true;
}

bool CompanionLink::send(zk::ChannelEnd to, const std::string& text) {
  QLocalSocket socket;
  socket.connectToServer(Name(to));
  if (!socket.waitForConnected(kConnectMs)) return false;
  const std::string framed = zk::FrameText(text);
  socket.write(framed.data(), static_cast<qint64>(framed.size()));
  // Waits for the bytes to go out before disconnecting.
  socket.waitForBytesWritten(kConnectMs);
  socket.disconnectFromServer();
  return true;
}

QString CompanionLink::findProgram(const QString& program) const {
  const QFileInfo given(program);
  // A path naming an executable file is used as given.
  if (given.isFile() && given.isExecutable()) return given.absoluteFilePath();
  // Beside this program, then on the search path.
  const QFileInfo beside(QDir(QCoreApplication::applicationDirPath()).filePath(given.fileName()));
  if (beside.isFile() && beside.isExecutable()) return beside.absoluteFilePath();
  // Empty when not found, which start() reports as NotFound.
  return QStandardPaths::findExecutable(given.fileName());
}

zk::CompanionStart CompanionLink::start(const zk::CompanionLaunch& launch) {
  // An out-of-range slot is reported as NotFound.
  if (launch.slot < 0 || launch.slot >= zk::kCompanionSlots) return zk::CompanionStart::NotFound;
  QPointer<QProcess>& slot = slots_[static_cast<size_t>(launch.slot)];
  if (slot && slot->state() != QProcess::NotRunning) {
    // Only the post-processor is sent the show text; any other running companion is reported as
    // brought forward without a message.
    if (launch.slot == static_cast<int>(zk::Companion::PostProcessor)) send(zk::ChannelEnd::Post, kShowText);
    return zk::CompanionStart::BroughtForward;
  }
  // A post-processor started by someone else answers on its channel.
  if (launch.slot == static_cast<int>(zk::Companion::PostProcessor) && send(zk::ChannelEnd::Post, kShowText))
    return zk::CompanionStart::BroughtForward;
  const QString program = findProgram(QString::fromStdString(launch.program));
  if (program.isEmpty()) return zk::CompanionStart::NotFound;
  QStringList args;
  for (const std::string& a : launch.arguments) args << QString::fromStdString(a);
  auto* p = new QProcess(this);
  p->setProgram(program);
  p->setArguments(args);
  p->setWorkingDirectory(launch.workingFolder.empty() ? QDir::currentPath()
                                                      : QString::fromStdString(launch.workingFolder));
  // The companion's output goes to this program's own standard output and error.
  p->setProcessChannelMode(QProcess::ForwardedChannels);
  p->start();
  // A process that fails to start within kCloseMs is deleted and the slot left unchanged.
  if (!p->waitForStarted(kCloseMs)) {
    delete p;
    return zk::CompanionStart::NotFound;
  }
  // The finished process deletes itself, which clears its slot's guarded pointer.
  connect(p, &QProcess::finished, p, &QObject::deleteLater);
  slot = p;
  return zk::CompanionStart::Started;
}

void CompanionLink::release(int slot, bool close) {
  if (slot < 0 || slot >= zk::kCompanionSlots) return;
  QPointer<QProcess>& p = slots_[static_cast<size_t>(slot)];
  // Asked, not killed: the companion may still be saving what it made.
  if (close && p && p->state() != QProcess::NotRunning) p->terminate();
  // The process is not deleted here; it stays a child of this object and deletes itself on
  // finishing.
  p.clear();
}

void CompanionLink::closeAll() {
  for (QPointer<QProcess>& p : slots_) {
    if (!p || p->state() == QProcess::NotRunning) continue;
    p->terminate();
    // Each companion gets up to kCloseMs to exit before it is killed.
    if (!p->waitForFinished(kCloseMs)) p->kill();
  }
}

}  // namespace zkapp
