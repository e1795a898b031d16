#pragma once
// Where the settings file is and which folders the program works in.

#include <string>

namespace zk {

struct SettingsLocation {
  std::string programFolder;  // no trailing separator
  std::string settingsFile;   // full path of the settings file (may not exist)
  std::string wizardFile;     // the shape wizard's companion settings file
  std::string stem;           // "Zelkora V5", or "Zelkora V5-USA" for the US file
  bool exists = false;        // the settings file was found
};

// Locates the settings file. `machineFolder` is the machine-wide `INIFile`
// value: when set it names the folder of the settings file, which then also
// becomes the program folder. Otherwise the program folder is searched for
// "Zelkora V5.INI", then "Zelkora V5-USA.INI"; failing both, "Zelkora V5.INI"
// in the program folder is used. Never the folder the program was started
// from: settings written there would be lost to the next start elsewhere.
SettingsLocation LocateSettingsFile(const std::string& programFolder, const std::string& machineFolder);

// The program folder after the `AppPath` setting: the value when it is an
// absolute path, else `programFolder` unchanged.
std::string ApplyAppPath(const std::string& programFolder, const std::string& appPath);

// The language file that replaces message texts when present.
std::string LanguageFilePath(const std::string& programFolder);

struct Folders {
  std::string program;
  std::string geometry;        // GeometryDirectory, default "Wire Geometry"
  std::string geometryExport;  // ZKRDirectory, default "ZKR"
  std::string toolpath;        // ToolPathDirectory, default "Wire Toolpath"
  std::string temporary;       // TempDirectory, default the program folder
};

// A folder setting as the program uses it: trimmed, separators of the host,
// trailing separator removed, relative names under the program folder, and
// `fallback` (under the program folder) when empty.
std::string ResolveFolder(const std::string& programFolder, const std::string& value, const std::string& fallback);

// The four working folders from the raw setting values.
Folders ResolveFolders(const std::string& programFolder, const std::string& geometryDirectory,
                       const std::string& zkrDirectory, const std::string& toolPathDirectory,
                       const std::string& tempDirectory);

}  // namespace zk
