#pragma once
// Everything the shell learns from the process it runs in: environment
// variables, the executable's folder, the current folder. Read in one place so
// that tests and tools can pass the same facts explicitly.

#include <string>

namespace zk {

// Where the machine-wide value naming the settings folder is kept.
inline constexpr const char* kDefaultMachineIni = "/etc/zelkora-wire/machine.ini";

struct Environment {
  std::string zelkoraHome;     // ZELKORA_HOME: program folder and per-user store, isolated
  std::string xdgConfigHome;   // XDG_CONFIG_HOME
  std::string home;            // HOME
  std::string executableFolder;
  std::string currentFolder;
  std::string machineIni = kDefaultMachineIni;

  // The facts of this process. `argv0` is the fallback for the executable's
  // folder where the system cannot tell it.
  static Environment FromProcess(const char* argv0 = nullptr);
};

// The per-user store's file: ZELKORA_HOME/registry.ini when that is set, else
// <config folder>/Zelkora V5/registry.ini with the config folder from
// XDG_CONFIG_HOME (when absolute) or HOME/.config.
std::string RegistryFilePath(const Environment& env);

// The program folder before the settings are read: ZELKORA_HOME when set,
// else the executable's folder.
std::string StartProgramFolder(const Environment& env);

}  // namespace zk
