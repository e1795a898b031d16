// zelkora-wire: the drawing program. One copy per user; the optional
// argument names a drawing to open.

#include <QApplication>
#include <QSplashScreen>
#include <QStringList>
#include <cstdio>
#include <filesystem>

#include "main_window.h"
#include "single_instance.h"
#include "splash.h"

int main(int argc, char* argv[]) {
  QApplication qapp(argc, argv);
  QApplication::setApplicationName(QStringLiteral("zelkora-wire"));
  // No display name: the platform would append it to a caption that already
  // names the product ("Zelkora Wire V5.165 - [punch]").

  zk::Environment env = zk::Environment::FromProcess(argc > 0 ? argv[0] : nullptr);
  const QString userFolder =
      QString::fromStdString(std::filesystem::path(zk::RegistryFilePath(env)).parent_path().string());
  zkapp::SingleInstance instance(userFolder);
  if (!instance.first()) {
    std::printf("Zelkora V5 Wire is already running.\n");
    return 0;
  }

  QSplashScreen splash(zkapp::SplashPicture(), Qt::WindowStaysOnTopHint);
  splash.show();
  QApplication::processEvents();

  QStringList args = QApplication::arguments();
  args.removeFirst();
  // --record FILE writes every user action as a script for zelkora-cli run.
  QString recordPath;
  const qsizetype at = args.indexOf(QStringLiteral("--record"));
  if (at >= 0) {
    if (at + 1 < args.size()) recordPath = args.at(at + 1);
    args.remove(at, std::min<qsizetype>(2, args.size() - at));
  }
  zkapp::MainWindow window(std::move(env));
  window.start(zkapp::PathFromQ(args.join(QLatin1Char(' '))));
  if (!recordPath.isEmpty() && !window.startRecording(zkapp::PathFromQ(recordPath)))
    std::fprintf(stderr, "zelkora-wire: cannot write the recording to %s\n", recordPath.toLocal8Bit().constData());
  splash.finish(&window);
  return QApplication::exec();
}
