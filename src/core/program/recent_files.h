#pragma once
// The recent-file list: the setting `Recent` holds up to eight entries, each
// preceded by "?".

#include <string>
#include <string_view>
#include <vector>

namespace zk {

inline constexpr size_t kMaxRecentFiles = 8;

// The entries in order, blanks around them removed, empty ones dropped, at
// most eight.
std::vector<std::string> ParseRecentList(std::string_view text);
// "?" before each entry: {"a", "b"} gives "?a?b"; no entries give "".
std::string FormatRecentList(const std::vector<std::string>& entries);
// `path` first, an earlier copy of it removed, at most eight entries.
std::vector<std::string> AddRecentFile(std::vector<std::string> entries, const std::string& path);
// The list without `entry`.
std::vector<std::string> RemoveRecentFile(std::vector<std::string> entries, const std::string& entry);
// The file an entry stands for: an absolute path as it is; a bare name taken in
// the geometry folder, with ".geo" added unless it ends in ".geo", ".zkr" or
// ".chn".
std::string RecentFilePath(const std::string& entry, const std::string& geometryFolder);

}  // namespace zk
