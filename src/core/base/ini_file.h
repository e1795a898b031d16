#pragma once
// A private-profile (INI) file on disk: every read looks at the file as it is
// now, every write changes only the line it concerns. A write that fails on a
// file marked read-only asks the user, through the host, whether to allow
// write access; Yes makes the file writable and the write is tried once more.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

class Host;
class MessageTable;

class IniFile {
 public:
  // Without a host a write to a read-only file fails without asking.
  explicit IniFile(std::string path);
  IniFile(std::string path, Host& host, const MessageTable& texts);

  const std::string& path() const { return path_; }

  // The value, or the empty text when the file, section or key is missing.
  std::string read(std::string_view section, std::string_view key) const;
  // The value, or nothing when the file, section or key is missing.
  std::optional<std::string> find(std::string_view section, std::string_view key) const;
  std::vector<std::string> keys(std::string_view section) const;
  // The whole file; empty when it is missing or cannot be read.
  std::string text() const;

  // Each returns false when the file could not be changed (the user refused
  // write access, the folder is missing or not writable, a name is not valid).
  // The file is created when missing; a delete on a missing file succeeds.
  bool write(std::string_view section, std::string_view key, std::string_view value);
  bool deleteKey(std::string_view section, std::string_view key);
  bool deleteSection(std::string_view section);

 private:
  enum class Outcome { Done, Failed, Refused };
  using Edit = std::function<std::optional<std::string>(const std::string&)>;
  bool change(const Edit& edit);
  Outcome attempt(const Edit& edit);
  bool allowWriteAccess();

  std::string path_;
  Host* host_ = nullptr;
  const MessageTable* texts_ = nullptr;
};

// Whether the file exists and carries no owner write permission: the
// read-only mark. Writes honour the mark even for users whom the system would
// let through, so the file behaves the same for everyone.
bool IsMarkedReadOnly(const std::string& path);
// Gives the owner write permission again.
bool ClearReadOnly(const std::string& path);

}  // namespace zk
