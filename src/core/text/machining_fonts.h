#pragma once
// Machining fonts: folders of character drawings, each character an ordinary
// geometry file drawn for a height of 1. This file finds the folders and the
// character files and reads the characters (once each) in the reader's font
// mode.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/geometry_file.h"

namespace zk {

// A font name names one folder: not empty, no separator, not "." or "..".
bool IsFontName(std::string_view name);

// The names of a MachiningFonts setting, in order, trimmed, empty ones left out.
std::vector<std::string> FontNamesOf(std::string_view setting);

// Where font folders are looked for, in order: the program folder itself,
// its data/fonts, data/fonts beside the executable's folder, and the fonts
// shipped with the sources (the build tree's own). Empty entries are left out.
std::vector<std::string> FontRoots(const std::string& programFolder, const std::string& executableFolder,
                                   const std::string& shipped);

// The fonts that came with the program where it was built ("" when none).
std::string ShippedFontsFolder();

// The folder of a font: its upper-cased name under the first root that has
// it, spelled exactly, else found ignoring case. Empty when no root has it
// or the name is no font name.
std::string FindFontFolder(const std::vector<std::string>& roots, std::string_view name);

// The fonts of the setting whose folder exists, as the setting spells them.
std::vector<std::string> AvailableFonts(std::string_view setting, const std::vector<std::string>& roots);

// The code points of UTF-8 text. A byte that starts no valid sequence stands
// for itself (a file typed in another code page still shows its characters).
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(char32_t c);

// The file name (without folder) a character is drawn in: the character
// itself, or the name of a punctuation character that cannot or should not
// be a file name ("comma" ...), followed by ".zkr". Empty for a blank or a
// control character.
std::string CharacterFileName(char32_t c);

// One font folder, its characters read on first use.
class MachiningFont {
 public:
  explicit MachiningFont(std::string folder) : folder_(std::move(folder)) {}
  const std::string& folder() const { return folder_; }
  // The character's drawing, or null when its file is missing. A lower-case
  // letter prefers "L" + letter when that file exists.
  const FontCharacter* character(char32_t c);
  // The path of the character's file; empty when missing.
  std::string characterPath(char32_t c) const;

 private:
  std::string folder_;
  std::map<char32_t, std::optional<FontCharacter>> read_;
};

}  // namespace zk
