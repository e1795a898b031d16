#pragma once
// Path helpers of the shell. Stored settings may carry either separator; the
// helpers accept both and hand back paths with the host's separator ("/").

#include <string>
#include <string_view>

namespace zk {

// Backslashes turned into the host's separator.
std::string ToHostPath(std::string_view path);
// An absolute path: starts with a separator (which covers the network form
// with two backslashes) or has a drive colon as second character.
bool IsAbsoluteSettingPath(std::string_view path);
// `folder` and `name` joined with one separator between them.
std::string JoinPath(std::string_view folder, std::string_view name);
// Trailing separators removed, except for the root itself.
std::string WithoutTrailingSeparator(std::string_view path);

// Creates every missing folder along the path and the path itself. True when
// the folder exists afterwards.
bool MakeFolder(const std::string& path);
// The path up to and including its last separator; empty when it has none.
std::string FolderOf(std::string_view path);
// The file name without its folder; without the extension when the fourth
// character from the end of the name is a dot.
std::string FileTitleOf(std::string_view path);

// A file named `name` in `folder`, found without regard to ASCII case (files
// written on case-blind systems keep their spelling only loosely). The exact
// spelling is preferred; empty when there is no such file.
std::string FindFileNoCase(const std::string& folder, std::string_view name);

}  // namespace zk
