#pragma once
// The "registry": per-user working state (view, window positions, colours,
// layers, tool values) as section/key/text values of the application. Kept
// in an INI-format file of its own; see RegistryFilePath for where.

#include <string>
#include <string_view>

#include "base/ini_file.h"

namespace zk {

class RegistryStore {
 public:
  explicit RegistryStore(std::string path);

  const std::string& path() const { return file_.path(); }

  // The stored value, or `fallback` when the key was never written.
  std::string get(std::string_view section, std::string_view key, std::string_view fallback = {}) const;
  // Stores the value, creating the store's folder when needed.
  bool set(std::string_view section, std::string_view key, std::string_view value);
  bool remove(std::string_view section, std::string_view key);

 private:
  IniFile file_;
};

// The machine-wide values, read only. On this platform an INI file; the key
// `Software\Zelkora\ZelkoraUK` is its section "ZelkoraUK".
class MachineStore {
 public:
  explicit MachineStore(std::string path);

  std::string get(std::string_view section, std::string_view key) const { return file_.read(section, key); }
  // The `INIFile` value: a folder holding the settings file, or empty.
  std::string iniFileFolder() const { return get("ZelkoraUK", "INIFile"); }

 private:
  IniFile file_;
};

}  // namespace zk
