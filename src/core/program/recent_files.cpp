/*
 * Edits the recent-file list as plain vectors. Each function takes the list by value and returns
 * the new one, which the caller stores. ParseRecentList and FormatRecentList convert to and from
 * the '?'-separated setting, and RecentFilePath turns an entry into a file path.
 */
#include "program/recent_files.h"

#include <algorithm>

#include "base/ini_text.h"
#include "base/paths.h"

namespace zk {

std::vector<std::string> ParseRecentList(std::string_view text) {
  std::vector<std::string> out;
  size_t pos = 0;
  // Text before the first '?' counts as an entry too: "a?b" and "?a?b" both give {"a","b"}.
  // Parsing stops after eight entries.
  while (pos <= text.size() && out.size() < kMaxRecentFiles) {
    const size_t mark = text.find('?', pos);
    const std::string_view piece =
        ini::Trim(text.substr(pos, mark == std::string_view::npos ? std::string_view::npos : mark - pos));
    if (!piece.empty()) out.emplace_back(piece);
    if (mark == std::string_view::npos) break;
    pos = mark + 1;
  }
  return out;
}

std::string FormatRecentList(const std::vector<std::string>& entries) {
  std::string out;
  for (const std::string& e : entries) out.append("?").append(e);
  return out;
}

std::vector<std::string> AddRecentFile(std::vector<std::string> entries, const std::string& path) {
  // Removing the path first leaves a single copy: adding "b" to {"a","b"} gives {"b","a"}.
  entries = RemoveRecentFile(std::move(entries), path);
  entries.insert(entries.begin(), path);
  if (entries.size() > kMaxRecentFiles) entries.resize(kMaxRecentFiles);
  return entries;
}

std::vector<std::string> RemoveRecentFile(std::vector<std::string> entries, const std::string& entry) {
  entries.erase(std::remove(entries.begin(), entries.end(), entry), entries.end());
  return entries;
}

std::string RecentFilePath(const std::string& entry, const std::string& geometryFolder) {
  if (IsAbsoluteSettingPath(entry)) return ToHostPath(entry);
  std::string path = JoinPath(geometryFolder, ToHostPath(entry));
  const std::string_view ext = path.size() >= 4 ? std::string_view(path).substr(path.size() - 4) : std::string_view();
  if (!ini::EqualNoCase(ext, ".geo") && !ini::EqualNoCase(ext, ".zkr") && !ini::EqualNoCase(ext, ".chn"))
    path += ".geo";
  return path;
}

}  // namespace zk
