#pragma once
// Where chain files live. The engine reaches the temporary folder only
// through ChainFileSystem, so tests and benchmarks can run on a folder of
// their own or entirely in memory.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zk {

class Host;
class MessageTable;

inline constexpr const char* kChainFileExtension = ".CW$";
inline constexpr const char* kLastChainBackupName = "LastCh.M$$";

class ChainFileSystem {
 public:
  virtual ~ChainFileSystem() = default;
  virtual bool exists(const std::string& path) const = 0;
  virtual std::optional<std::string> read(const std::string& path) const = 0;
  // False when the file could not be written; the old contents stay.
  virtual bool write(const std::string& path, const std::string& text) = 0;
  virtual void remove(const std::string& path) = 0;
  virtual bool readOnly(const std::string& /*path*/) const { return false; }
  virtual void makeWritable(const std::string& /*path*/) {}
  // Full paths of the files in `folder` whose names end in `suffix` (any
  // case), in name order.
  virtual std::vector<std::string> list(const std::string& folder, const std::string& suffix) const = 0;
};

class DiskChainFiles final : public ChainFileSystem {
 public:
  bool exists(const std::string& path) const override;
  std::optional<std::string> read(const std::string& path) const override;
  bool write(const std::string& path, const std::string& text) override;
  void remove(const std::string& path) override;
  bool readOnly(const std::string& path) const override;
  void makeWritable(const std::string& path) override;
  std::vector<std::string> list(const std::string& folder, const std::string& suffix) const override;
};

class MemoryChainFiles final : public ChainFileSystem {
 public:
  bool exists(const std::string& path) const override { return files.count(path) != 0; }
  std::optional<std::string> read(const std::string& path) const override;
  bool write(const std::string& path, const std::string& text) override;
  void remove(const std::string& path) override { files.erase(path); }
  bool readOnly(const std::string& path) const override { return readOnlyPaths.count(path) != 0; }
  void makeWritable(const std::string& path) override { readOnlyPaths.erase(path); }
  std::vector<std::string> list(const std::string& folder, const std::string& suffix) const override;

  std::map<std::string, std::string> files;
  std::map<std::string, bool> readOnlyPaths;
};

// temp folder + five-digit number + ".CW$" ("00007").
std::string ChainFileName(const std::string& tempDirectory, int number);
// The file name without folder and extension ("00007").
std::string ChainFileStem(const std::string& path);

// The read-only question asked before a chain or export file is written.
// False when the user declined; the caller then sets the abort flag.
bool MayWrite(ChainFileSystem& fs, Host& host, const MessageTable& texts, const std::string& path);

// A chain file that could not be written: said, with its path, so a chain
// that vanishes is never a silent "No Chain existing!" later.
void ReportChainFileNotWritten(Host& host, const MessageTable& texts, const std::string& path);

}  // namespace zk
