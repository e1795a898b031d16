/*
 * Reads, writes and lists chain files on disk or in memory, and builds and inspects chain file
 * names. The disk variant wraps the file helpers and turns their results into success flags; the
 * memory variant keeps texts in a map keyed by path. MayWrite asks the user before a read-only
 * file is overwritten, and ReportChainFileNotWritten shows the failure box.
 */
#include "chains/chain_files.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "base/app_name.h"
#include "base/host.h"
#include "base/message_table.h"
#include "base/msg_ids.h"
#include "files/file_system.h"

namespace zk {

namespace {

bool EndsWithNoCase(const std::string& name, const std::string& suffix) {
  if (name.size() < suffix.size()) return false;
  // Compares from the back with letters folded to upper case, so "a.CHN" ends with ".chn".
  return std::equal(suffix.rbegin(), suffix.rend(), name.rbegin(), [](char a, char b) {
    return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
  });
}

std::string FolderOf(const std::string& path) {
  const size_t cut = path.find_last_of("/\\");
  // Keeps the trailing separator, so "tmp/00001.chn" gives "tmp/"; a bare name gives an empty
  // folder.
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

}  // namespace

bool DiskChainFiles::exists(const std::string& path) const { return FileExists(path); }

std::optional<std::string> DiskChainFiles::read(const std::string& path) const {
  std::string bytes;
  // A true result from ReadWholeFile is taken as failure and gives no content.
  if (ReadWholeFile(path, bytes)) return std::nullopt;
  return bytes;
}

bool DiskChainFiles::write(const std::string& path, const std::string& text) {
  // A zero result from WriteScratchFile counts as success.
  return !WriteScratchFile(path, text);
}

void DiskChainFiles::remove(const std::string& path) { RemoveFile(path); }

bool DiskChainFiles::readOnly(const std::string& path) const { return IsReadOnly(path); }

void DiskChainFiles::makeWritable(const std::string& path) { MakeWritable(path); }

std::vector<std::string> DiskChainFiles::list(const std::string& folder, const std::string& suffix) const {
  std::vector<std::string> out;
  std::error_code ec;
  // An empty folder lists the current directory, and the returned names then carry no folder.
  const std::filesystem::path dir(folder.empty() ? std::string(".") : folder);
  // A directory error ends the listing with what was found so far; the names are sorted
  // afterwards.
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (EndsWithNoCase(name, suffix) && it->is_regular_file(ec)) out.push_back(folder + name);
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::optional<std::string> MemoryChainFiles::read(const std::string& path) const {
  const auto it = files.find(path);
  if (it == files.end()) return std::nullopt;
  return it->second;
}

bool MemoryChainFiles::write(const std::string& path, const std::string& text) {
  // A path marked read-only is not overwritten, and the write reports failure.
  if (readOnly(path)) return false;
  files[path] = text;
  return true;
}

std::vector<std::string> MemoryChainFiles::list(const std::string& folder, const std::string& suffix) const {
  std::vector<std::string> out;
  for (const auto& [path, text] : files) {
    // Matches only files directly in folder, which must end in its separator as FolderOf returns
    // it.
    if (FolderOf(path) == folder && EndsWithNoCase(path, suffix)) out.push_back(path);
  }
  return out;
}

std::string ChainFileName(const std::string& tempDirectory, int number) {
  char digits[16];
  // Five digits with leading zeros: number 42 gives "00042" followed by the extension.
  std::snprintf(digits, sizeof digits, "%05d", number);
  return tempDirectory + digits + kChainFileExtension;
}

std::string ChainFileStem(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  // Only the last dot is cut, so "tmp/b.c.chn" gives "b.c".
  if (dot != std::string::npos) name.resize(dot);
  return name;
}

void ReportChainFileNotWritten(Host& host, const MessageTable& texts, const std::string& path) {
  host.messageBox(texts(msg::ChainFileNotWritten) + path + "]", texts(msg::ChainError), mb::Ok + mb::Exclamation);
}

bool MayWrite(ChainFileSystem& fs, Host& host, const MessageTable& texts, const std::string& path) {
  // A missing file, or one that is not read-only, needs no question.
  if (!fs.exists(path) || !fs.readOnly(path)) return true;
  const std::string question = std::string(kAppName) + texts(msg::DeniedWriteAccess) + path + "]! Allow Write Access?";
  if (host.messageBox(question, texts(msg::FileOpenBracket) + path + texts(msg::MarkedReadOnly),
                      mb::YesNo + mb::Critical) != mb::AnsYes) {
    return false;
  }
  // Only a Yes answer clears the read-only mark and lets the write go ahead.
  fs.makeWritable(path);
  return true;
}

}  // namespace zk
