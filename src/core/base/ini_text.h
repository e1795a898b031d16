#pragma once
// Private-profile (INI) text handled in memory: sections in square brackets,
// `key=value` lines, ";" comment lines. Section and key names compare without
// regard to ASCII case; blanks around names and values are not part of them; a
// value wrapped in matching quotes loses them. Only the first section of a
// name counts, and in it the first line of a key. Edits change only the lines
// they concern: every other byte of the text stays as it was.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zk::ini {

// Longest value a read returns; longer values are cut.
inline constexpr size_t kMaxValue = 1024;

// The value of `key` in `section`, or nothing when either is missing.
std::optional<std::string> Find(std::string_view text, std::string_view section,
                                std::string_view key);
// As Find, with the empty text for a missing key.
std::string Get(std::string_view text, std::string_view section, std::string_view key);
// The key names of `section` in file order (first occurrence of each).
std::vector<std::string> Keys(std::string_view text, std::string_view section);

// Whether a name can be written without breaking the line structure
// (no line breaks; a key has no "=" and does not start like a section or a
// comment; a section has no "]"; neither is empty after trimming).
bool ValidSectionName(std::string_view section);
bool ValidKeyName(std::string_view key);

// The text with `key` in `section` set to `value`: the key's line is replaced,
// or a new line is added after the section's last non-blank line, or the
// section is appended at the end. New lines take the text's line ending (LF for
// a text without one). A value is cut at its first line break so that it
// cannot add lines of its own. Nothing when a name is not valid.
std::optional<std::string> Set(std::string_view text, std::string_view section,
                               std::string_view key, std::string_view value);
// The text without the lines of `key` in the first `section` of that name.
std::string DeleteKey(std::string_view text, std::string_view section, std::string_view key);
// The text without every section of that name (header and all lines up to the
// next section).
std::string DeleteSection(std::string_view text, std::string_view section);

bool EqualNoCase(std::string_view a, std::string_view b);
std::string_view Trim(std::string_view s);

}  // namespace zk::ini
