#pragma once
// The companion post-processor's window: the toolpath file's operations
// beside the program posted in the chosen dialect. It listens on its
// channel for the main program's notification of a new toolpath file and
// reloads it; "Close Zelkora V5" pokes "End|" into the main program.

#include <QMainWindow>
#include <QString>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/companion_channel.h"
#include "base/message_table.h"
#include "post/post_job.h"

class QComboBox;
class QLabel;
class QListWidget;
class QLocalServer;
class QLocalSocket;
class QPlainTextEdit;

namespace zkpost {

struct PostWindowSetup {
  std::string toolpathPath;                 // ToolFileUsed at start; may be empty
  std::vector<std::string> dialectFolders;  // the user's first
  std::string user;                         // whose channels to use
};

class PostWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit PostWindow(PostWindowSetup setup, QWidget* parent = nullptr);
  ~PostWindow() override;

  // Posts the file in the chosen dialect and shows it.
  void loadToolpath(const QString& path);
  // False when there is no program or the file could not be written.
  bool saveProgram(const QString& path);
  // Sends "End|" to the main program; false when it is not listening.
  bool closeMainProgram();
  bool selectDialect(const QString& name);

  const zk::PostJob& job() const { return job_; }
  QString dialectName() const;
  bool listening() const;

 private:
  void buildMenus();
  void listen();
  void onConnection();
  void onReadable(QLocalSocket* socket);
  void repost();
  void showJob();
  void saveAs();

  PostWindowSetup setup_;
  zk::MessageTable texts_;
  zk::PostJob job_;
  QComboBox* dialects_ = nullptr;
  QListWidget* operations_ = nullptr;
  QPlainTextEdit* program_ = nullptr;
  QLabel* message_ = nullptr;
  QLocalServer* server_ = nullptr;
  std::map<QLocalSocket*, zk::ChannelReader> readers_;
};

}  // namespace zkpost
