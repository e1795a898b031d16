// zelkora-post: the companion post-processor. It posts the toolpath file the
// main program last named in the settings file (ToolFileUsed, section
// PostProcessor) and follows the main program's notifications after that.

#include <QApplication>

#include "base/environment.h"
#include "base/ini_file.h"
#include "base/paths.h"
#include "base/registry_store.h"
#include "base/settings_location.h"
#include "post/post_dialect.h"
#include "post_window.h"

#ifndef ZK_SHIPPED_POSTS_DIR
#define ZK_SHIPPED_POSTS_DIR ""
#endif

namespace {
// The login name both ends put into their channel names.
std::string ChannelUser() {
  for (const char* name : {"USER", "LOGNAME", "USERNAME"}) {
    const QString v = qEnvironmentVariable(name);
    if (!v.isEmpty()) return v.toStdString();
  }
  return {};
}
}  // namespace

int main(int argc, char* argv[]) {
  QApplication qapp(argc, argv);
  QApplication::setApplicationName(QStringLiteral("zelkora-post"));
  const zk::Environment env = zk::Environment::FromProcess(argc > 0 ? argv[0] : nullptr);
  const zk::MachineStore machine(env.machineIni);
  const zk::SettingsLocation location = zk::LocateSettingsFile(zk::StartProgramFolder(env), machine.iniFileFolder());
  zkpost::PostWindowSetup setup;
  const std::string used = zk::IniFile(location.settingsFile).read("PostProcessor", "ToolFileUsed");
  if (!used.empty()) setup.toolpathPath = zk::ToHostPath(used);
  setup.dialectFolders = zk::DialectFolders(env, ZK_SHIPPED_POSTS_DIR);
  setup.user = ChannelUser();
  zkpost::PostWindow window(setup);
  window.show();
  return QApplication::exec();
}
