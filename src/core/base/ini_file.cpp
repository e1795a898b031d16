/*
 * Reads and edits an INI file on disk using the ini_text functions, reading the whole file again
 * on every call. Each edit is a function from the current text to the next one. change runs
 * attempt, and only on Failed asks allowWriteAccess, which may clear the read-only mark after a
 * Yes from the host, and then attempts once more.
 */
#include "base/ini_file.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "base/app_name.h"
#include "base/host.h"
#include "base/ini_text.h"
#include "base/message_table.h"
#include "base/msg_ids.h"

namespace zk {

namespace fs = std::filesystem;

namespace {

// Binary mode keeps CR bytes, so the text functions see and keep the file's own line breaks.
bool ReadWhole(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return false;
  out = std::move(ss).str();
  return true;
}

bool WriteWhole(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return !out.fail();
}

// Writes through a sibling file and a rename, so that a failure half way (a
// full disk) leaves the old settings intact. Falls back to writing in place
// when the folder does not take new files.
bool ReplaceFile(const std::string& path, const std::string& bytes) {
  std::error_code ec;
  fs::path target = path;
  // A link is resolved first so that the rename replaces the file it points to, not the link
  // itself.
  if (fs::is_symlink(target, ec)) {
    const fs::path resolved = fs::canonical(target, ec);
    if (!ec) target = resolved;
  }
  const bool existed = fs::exists(target, ec);
  // The old permissions are copied onto the temporary file, which would otherwise be created with
  // default ones.
  const fs::perms perms = existed ? fs::status(target, ec).permissions() : fs::perms::unknown;

  std::random_device rd;
  fs::path temp = target;
  // The temporary name sits beside the target, e.g. "app.ini.~48213", so the rename stays within
  // one folder.
  temp += ".~" + std::to_string(rd() % 1000000u);
  if (WriteWhole(temp, bytes)) {
    if (perms != fs::perms::unknown) fs::permissions(temp, perms, ec);
    fs::rename(temp, target, ec);
    if (!ec) return true;
    fs::remove(temp, ec);
  } else {
    fs::remove(temp, ec);
  }
  return WriteWhole(target, bytes);
}

}  // namespace

bool IsMarkedReadOnly(const std::string& path) {
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  // A missing file or a folder never counts as read-only, so a new file can be created.
  if (ec || !fs::exists(st) || fs::is_directory(st)) return false;
  return (st.permissions() & fs::perms::owner_write) == fs::perms::none;
}

bool ClearReadOnly(const std::string& path) {
  std::error_code ec;
  fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, ec);
  return !ec;
}

IniFile::IniFile(std::string path) : path_(std::move(path)) {}

IniFile::IniFile(std::string path, Host& host, const MessageTable& texts)
    : path_(std::move(path)), host_(&host), texts_(&texts) {}

std::string IniFile::text() const {
  std::string t;
  if (!ReadWhole(path_, t)) t.clear();
  return t;
}

std::string IniFile::read(std::string_view section, std::string_view key) const {
  return ini::Get(text(), section, key);
}

std::optional<std::string> IniFile::find(std::string_view section, std::string_view key) const {
  return ini::Find(text(), section, key);
}

std::vector<std::string> IniFile::keys(std::string_view section) const {
  return ini::Keys(text(), section);
}

bool IniFile::write(std::string_view section, std::string_view key, std::string_view value) {
  return change([&](const std::string& t) { return ini::Set(t, section, key, value); });
}

bool IniFile::deleteKey(std::string_view section, std::string_view key) {
  // A deletion cannot be refused, so its result is wrapped in an optional that always holds a
  // value.
  return change([&](const std::string& t) { return std::optional(ini::DeleteKey(t, section, key)); });
}

bool IniFile::deleteSection(std::string_view section) {
  return change([&](const std::string& t) { return std::optional(ini::DeleteSection(t, section)); });
}

// Only Failed leads to the retry; Refused means the edit rejected a name, which no permission
// change would help.
bool IniFile::change(const Edit& edit) {
  switch (attempt(edit)) {
    case Outcome::Done: return true;
    case Outcome::Refused: return false;
    case Outcome::Failed: break;
  }
  if (!allowWriteAccess()) return false;
  return attempt(edit) == Outcome::Done;
}

IniFile::Outcome IniFile::attempt(const Edit& edit) {
  std::error_code ec;
  const bool exists = fs::exists(path_, ec);
  std::string current;
  // A file that exists but cannot be read fails, instead of being treated as empty and overwritten
  // with only the new entry.
  if (exists && !ReadWhole(path_, current)) return Outcome::Failed;
  const std::optional<std::string> next = edit(current);
  if (!next) return Outcome::Refused;  // a name that cannot be written: asking will not help
  // An unchanged text is not written, so deleting a missing key or rewriting the same value leaves
  // the file untouched.
  if (exists && *next == current) return Outcome::Done;
  if (!exists && next->empty()) return Outcome::Done;
  if (IsMarkedReadOnly(path_)) return Outcome::Failed;
  return ReplaceFile(path_, *next) ? Outcome::Done : Outcome::Failed;
}

bool IniFile::allowWriteAccess() {
  if (!IsMarkedReadOnly(path_)) return true;  // not the read-only mark: just try once more
  if (host_ == nullptr || texts_ == nullptr) return false;
  const MessageTable& t = *texts_;
  const std::string text = std::string(kAppName) + t(msg::DeniedWriteAccess) + path_ + t(msg::AllowWriteAccess);
  const std::string title = t(msg::FileOpenBracket) + path_ + t(msg::MarkedReadOnly);
  // Only Yes clears the mark; any other answer leaves the write failed.
  if (host_->messageBox(text, title, mb::YesNo + mb::Critical) != mb::AnsYes) return false;
  return ClearReadOnly(path_);
}

}  // namespace zk
