/*
 * String-level path helpers that accept either separator and build forward-slash paths. Only
 * MakeFolder and FindFileNoCase touch the file system, and both pass std::filesystem error codes,
 * so failures come back as false or an empty string instead of exceptions.
 */
#include "base/paths.h"

#include <filesystem>

#include "base/ini_text.h"

namespace zk {

namespace fs = std::filesystem;

namespace {
bool IsSeparator(char c) { return c == '/' || c == '\\'; }
}  // namespace

std::string ToHostPath(std::string_view path) {
  std::string out(path);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

bool IsAbsoluteSettingPath(std::string_view path) {
  if (path.empty()) return false;
  if (IsSeparator(path[0])) return true;
  // Any text whose second character is a colon counts as absolute, so "C:" and "C:name" both do.
  return path.size() >= 2 && path[1] == ':';
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string out(folder);
  while (!name.empty() && IsSeparator(name.front())) name.remove_prefix(1);
  // An empty folder gets no separator, so JoinPath("", "x") is just "x".
  if (!out.empty() && !IsSeparator(out.back())) out += '/';
  out.append(name);
  return out;
}

std::string WithoutTrailingSeparator(std::string_view path) {
  while (path.size() > 1 && IsSeparator(path.back())) path.remove_suffix(1);
  return std::string(path);
}

bool MakeFolder(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  fs::create_directories(ToHostPath(path), ec);
  // Success is judged by whether the folder exists afterwards, so an existing folder gives true
  // even though nothing was created.
  return fs::is_directory(ToHostPath(path), ec);
}

std::string FolderOf(std::string_view path) {
  const size_t last = path.find_last_of("/\\");
  if (last == std::string_view::npos) return {};
  return std::string(path.substr(0, last + 1));
}

std::string FileTitleOf(std::string_view path) {
  const size_t last = path.find_last_of("/\\");
  std::string_view name = last == std::string_view::npos ? path : path.substr(last + 1);
  // "a.txt" becomes "a", "a.jpeg" stays whole, and ".abc" becomes empty.
  if (name.size() >= 4 && name[name.size() - 4] == '.') name.remove_suffix(4);
  return std::string(name);
}

std::string FindFileNoCase(const std::string& folder, std::string_view name) {
  std::error_code ec;
  const fs::path exact = fs::path(folder) / std::string(name);
  if (fs::is_regular_file(exact, ec)) return exact.string();
  // If the folder cannot be opened the loop never runs; otherwise the first case-blind match in
  // directory order wins.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (ini::EqualNoCase(it->path().filename().string(), name) && it->is_regular_file(ec))
      return it->path().string();
  }
  return {};
}

}  // namespace zk
