#pragma once
// The collaborators every chain and group routine works with, handed in
// explicitly.

#include <string>

namespace zk {

class ChainDrawer;
class ChainFileSystem;
class ChainTable;
class ElementStore;
struct ChainSettings;

struct ChainContext {
  ElementStore& store;
  ChainTable& table;
  ChainFileSystem& files;
  const ChainSettings& settings;
  ChainDrawer& drawer;

  std::string chainFile(int number) const;
  std::string backupFile() const;
};

}  // namespace zk
