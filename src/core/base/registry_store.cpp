/*
 * Thin wrappers over IniFile. RegistryStore reads with a fallback, writes after making sure the
 * file's folder exists, and deletes keys; MachineStore only opens its file.
 */
#include "base/registry_store.h"

#include "base/paths.h"

namespace zk {

RegistryStore::RegistryStore(std::string path) : file_(std::move(path)) {}

std::string RegistryStore::get(std::string_view section, std::string_view key, std::string_view fallback) const {
  if (auto v = file_.find(section, key)) return std::move(*v);
  return std::string(fallback);
}

bool RegistryStore::set(std::string_view section, std::string_view key, std::string_view value) {
  const std::string folder = FolderOf(file_.path());
  // MakeFolder's result is not checked here; only the result of write is returned.
  if (!folder.empty()) MakeFolder(folder);
  return file_.write(section, key, value);
}

bool RegistryStore::remove(std::string_view section, std::string_view key) {
  return file_.deleteKey(section, key);
}

MachineStore::MachineStore(std::string path) : file_(std::move(path)) {}

}  // namespace zk
