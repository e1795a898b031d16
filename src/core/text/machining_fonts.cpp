/*
 * Finds machining-font folders on disk, maps characters to file names in them, and reads those
 * files through a per-font cache. A setting string becomes names via FontNamesOf, FontRoots gives
 * the ordered search folders, and FindFontFolder or AvailableFonts match the names against them.
 * MachiningFont then turns each code point into a path with CharacterFileName and reads and keeps
 * the result. DecodeUtf8 and EncodeUtf8 convert between text bytes and code points for these
 * lookups.
 */
#include "text/machining_fonts.h"

#include <algorithm>
#include <filesystem>

#include "base/ini_text.h"
#include "base/paths.h"
#include "files/file_system.h"

namespace zk {

namespace fs = std::filesystem;

bool IsFontName(std::string_view name) {
  // Separators and ".." anywhere are refused, so a name can only pick a folder directly inside a
  // root.
  if (name.empty() || name == "." || name == "..") return false;
  if (name.find_first_of("/\\:") != std::string_view::npos) return false;
  return name.find("..") == std::string_view::npos;
}

std::vector<std::string> FontNamesOf(std::string_view setting) {
  std::vector<std::string> names;
  size_t pos = 0;
  // The <= lets an empty setting run once; its empty part is skipped, so "A, ,B" gives {"A","B"}
  // and "" gives nothing.
  while (pos <= setting.size()) {
    const size_t comma = setting.find(',', pos);
    const std::string_view part =
        ini::Trim(setting.substr(pos, comma == std::string_view::npos ? setting.npos : comma - pos));
    if (!part.empty()) names.emplace_back(part);
    if (comma == std::string_view::npos) break;
    pos = comma + 1;
  }
  return names;
}

std::vector<std::string> FontRoots(const std::string& programFolder, const std::string& executableFolder,
                                   const std::string& shipped) {
  std::vector<std::string> roots;
  // Duplicate roots are dropped by exact string comparison, keeping the first position.
  const auto add = [&](std::string r) {
    if (!r.empty() && std::find(roots.begin(), roots.end(), r) == roots.end()) roots.push_back(std::move(r));
  };
  if (!programFolder.empty()) {
    add(programFolder);
    add(JoinPath(programFolder, "data/fonts"));
  }
  if (!executableFolder.empty()) add(JoinPath(executableFolder, "../data/fonts"));
  add(shipped);
  return roots;
}

std::string ShippedFontsFolder() {
#ifdef ZK_SHIPPED_FONTS_DIR
  return ZK_SHIPPED_FONTS_DIR;
#else
  return {};
#endif
}

namespace {

std::string Upper(std::string_view s) {
  std::string u(s);
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return u;
}

}  // namespace

std::string FindFontFolder(const std::vector<std::string>& roots, std::string_view name) {
  if (!IsFontName(name)) return {};
  const std::string upper = Upper(name);
  std::error_code ec;
  for (const std::string& root : roots) {
    // The exact upper-case spelling is tried before scanning, and each root is searched fully
    // before the next one.
    const fs::path exact = fs::path(root) / upper;
    if (fs::is_directory(exact, ec)) return exact.string();
    // An error while listing a root ends that root's scan only.
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
      if (ini::EqualNoCase(it->path().filename().string(), upper) && it->is_directory(ec)) return it->path().string();
    }
    // Resetting the error keeps a failure in one root from stopping the iteration of the next.
    ec.clear();
  }
  return {};
}

std::vector<std::string> AvailableFonts(std::string_view setting, const std::vector<std::string>& roots) {
  std::vector<std::string> fonts;
  for (std::string& name : FontNamesOf(setting)) {
    if (FindFontFolder(roots, name).empty()) continue;
    // Duplicates are found ignoring case, and the first spelling in the setting is kept.
    const bool listed = std::any_of(fonts.begin(), fonts.end(), [&](const std::string& f) { return ini::EqualNoCase(f, name); });
    if (!listed) fonts.push_back(std::move(name));
  }
  return fonts;
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    // The lead byte gives the number of continuation bytes; C0, C1 and F5 and above start no
    // sequence.
    const size_t extra = b >= 0xF0 && b <= 0xF4 ? 3 : b >= 0xE0 && b < 0xF0 ? 2 : b >= 0xC2 && b < 0xE0 ? 1 : 0;
    char32_t c = b;
    // A sequence counts as valid only if all its continuation bytes lie inside the text.
    bool valid = extra > 0 && i + extra < text.size();
    if (valid) {
      // The lead byte keeps its payload bits, for example C3 A9 gives 0x03, then (0x03 << 6) |
      // 0x29 = 0xE9.
      c = b & (0x3F >> extra);
      for (size_t k = 1; k <= extra && valid; ++k) {
        const unsigned char n = static_cast<unsigned char>(text[i + k]);
        valid = (n & 0xC0) == 0x80;
        c = (c << 6) | (n & 0x3F);
      }
      const char32_t least = extra == 1 ? 0x80 : extra == 2 ? 0x800 : 0x10000;
      // Overlong forms, values above 0x10FFFF and surrogates are rejected.
      valid = valid && c >= least && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
    }
    if (!valid) {
      // The byte is taken as its own code point, so a Latin-1 0xE9 still yields U+00E9.
      out.push_back(b);
      ++i;
      continue;
    }
    out.push_back(c);
    i += extra + 1;
  }
  return out;
}

std::string EncodeUtf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

std::string CharacterFileName(char32_t c) {
  // Punctuation in the order the fonts have always named it.
  static constexpr std::pair<char32_t, const char*> kNamed[] = {
      {U',', "comma"}, {U';', "semicoln"}, {U'?', "question"}, {U'"', "squotes"}, {U':', "colon"},
      {U'.', "period"}, {U'\'', "quote"},  {U'&', "and"},      {U'!', "excl"},    {U'+', "plus"},
      {U'-', "minus"}, {U'/', "divide"},   {U'*', "times"},    {U'=', "equal"},   {U'\\', "slash"},
  };
  // Listed punctuation always uses its name, so those characters never become their own file
  // names.
  for (const auto& [ch, name] : kNamed)
    if (ch == c) return std::string(name) + ".zkr";
  // Space and control characters have no file.
  if (c <= U' ' || c == 0x7F) return {};
  return EncodeUtf8(c) + ".zkr";
}

std::string MachiningFont::characterPath(char32_t c) const {
  // A lower-case letter's "L" file is checked with its exact spelling only, and any other match
  // falls back to the case-insensitive search.
  if (c >= U'a' && c <= U'z') {
    const std::string lower = std::string("L") + static_cast<char>(c) + ".zkr";
    const fs::path exact = fs::path(folder_) / lower;
    std::error_code ec;
    if (fs::is_regular_file(exact, ec)) return exact.string();
  }
  const std::string name = CharacterFileName(c);
  if (name.empty()) return {};
  return FindFileNoCase(folder_, name);
}

const FontCharacter* MachiningFont::character(char32_t c) {
  auto it = read_.find(c);
  // Misses are cached as empty entries too, so a missing file is looked for only once per
  // character.
  if (it == read_.end()) {
    std::optional<FontCharacter> ch;
    const std::string path = characterPath(c);
    std::string bytes;
    // A true result from ReadWholeFile counts as failure here, and the character stays empty.
    if (!path.empty() && !ReadWholeFile(path, bytes)) ch = ReadFontCharacter(bytes);
    it = read_.emplace(c, std::move(ch)).first;
  }
  return it->second ? &*it->second : nullptr;
}

}  // namespace zk
