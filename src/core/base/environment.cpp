/*
 * Gathers the process facts the program needs and derives paths from them. FromProcess reads the
 * environment variables and the current and executable folders; RegistryFilePath and
 * StartProgramFolder then choose between ZELKORA_HOME and the other sources.
 */
#include "base/environment.h"

#include <cstdlib>
#include <filesystem>

#include "base/app_name.h"
#include "base/paths.h"

namespace zk {

namespace fs = std::filesystem;

namespace {
std::string Variable(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}
}  // namespace

Environment Environment::FromProcess(const char* argv0) {
  Environment env;
  env.zelkoraHome = Variable("ZELKORA_HOME");
  env.xdgConfigHome = Variable("XDG_CONFIG_HOME");
  env.home = Variable("HOME");
  std::error_code ec;
  env.currentFolder = fs::current_path(ec).string();
  // /proc/self/exe names the running executable on Linux; where it cannot be read, argv0's folder
  // is used, made absolute when that succeeds.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && !exe.empty()) {
    env.executableFolder = exe.parent_path().string();
  } else if (argv0 != nullptr && *argv0 != '\0') {
    const fs::path p = fs::absolute(argv0, ec);
    env.executableFolder = (ec ? fs::path(argv0) : p).parent_path().string();
  }
  // Neither source gave a folder, so the current one is used.
  if (env.executableFolder.empty()) env.executableFolder = env.currentFolder;
  return env;
}

std::string RegistryFilePath(const Environment& env) {
  if (!env.zelkoraHome.empty()) return JoinPath(env.zelkoraHome, "registry.ini");
  std::string config;
  // A relative XDG_CONFIG_HOME is ignored, falling back to HOME/.config, then to the current
  // folder.
  if (!env.xdgConfigHome.empty() && env.xdgConfigHome.front() == '/') {
    config = env.xdgConfigHome;
  } else if (!env.home.empty()) {
    config = JoinPath(env.home, ".config");
  } else {
    config = env.currentFolder;
  }
  return JoinPath(JoinPath(config, kAppName), "registry.ini");
}

std::string StartProgramFolder(const Environment& env) {
  return WithoutTrailingSeparator(env.zelkoraHome.empty() ? env.executableFolder : env.zelkoraHome);
}

}  // namespace zk
