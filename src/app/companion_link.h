#pragma once
// The window's side of the companion programs: starting them as processes
// with an argument list (never through a shell), bringing a running one
// forward, the local channel other programs poke texts into, and sending a
// text to a companion's channel. Channels are local sockets only the same
// user can open.

#include <QObject>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <string>

#include "base/companion_channel.h"
#include "base/companions.h"

class QLocalServer;
class QProcess;

namespace zkapp {

// The login name the channels are named after.
QString ChannelUser();

class CompanionLink : public QObject {
  Q_OBJECT
 public:
  explicit CompanionLink(QObject* parent = nullptr);
  ~CompanionLink() override;

  // Opens the main program's channel; false when another program holds it.
  bool listen();
  // Every complete text that arrives on the channel.
  std::function<void(const std::string& text)> received;

  zk::CompanionStart start(const zk::CompanionLaunch& launch);
  // Sends one text; false when nobody listens on that channel.
  bool send(zk::ChannelEnd to, const std::string& text);
  // Asks every companion this program started to close.
  void closeAll();
  // Forgets one slot's copy (asking it to close first with `close`), so the
  // next press starts a fresh one.
  void release(int slot, bool close);

 private:
  QString findProgram(const QString& program) const;
  QLocalServer* server_ = nullptr;
  std::array<QPointer<QProcess>, zk::kCompanionSlots> slots_{};
};

}  // namespace zkapp
