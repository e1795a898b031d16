/*
 * Finds the settings file and turns folder settings into the folders the program works in.
 * LocateSettingsFile searches only one folder: a machine folder, when given, also becomes the
 * program folder. When no file is found it still returns a path, so a later write has a place to
 * create the file. ApplyAppPath and ResolveFolder take a value as it stands only when it is an
 * absolute path. ResolveFolders runs ResolveFolder over the four raw folder values, each with its
 * own default.
 */
#include "base/settings_location.h"

#include "base/app_name.h"
#include "base/ini_text.h"
#include "base/paths.h"

namespace zk {

SettingsLocation LocateSettingsFile(const std::string& programFolder, const std::string& machineFolder) {
  SettingsLocation loc;
  const std::string plain = std::string(kAppName) + ".INI";
  // Trimming comes first, so a value of only blanks counts as unset and the program folder is
  // searched instead.
  const std::string machine = WithoutTrailingSeparator(ToHostPath(ini::Trim(machineFolder)));
  if (!machine.empty()) {
    loc.programFolder = machine;
    loc.stem = kAppName;
    // Only the plain name is searched here; the -USA file is not looked for in a machine folder.
    loc.settingsFile = FindFileNoCase(machine, plain);
    loc.exists = !loc.settingsFile.empty();
    if (!loc.exists) loc.settingsFile = JoinPath(machine, plain);
    loc.wizardFile = JoinPath(machine, "Wizard.INI");
    return loc;
  }
  loc.programFolder = WithoutTrailingSeparator(programFolder);
  loc.wizardFile = JoinPath(loc.programFolder, "Wizard.INI");
  // FindFileNoCase gives an empty string when nothing matches, and the plain name wins when both
  // files exist.
  if (std::string f = FindFileNoCase(loc.programFolder, plain); !f.empty()) {
    loc.settingsFile = f;
    loc.stem = kAppName;
    loc.exists = true;
  } else if (std::string usa = FindFileNoCase(loc.programFolder, std::string(kAppName) + "-USA.INI"); !usa.empty()) {
    loc.settingsFile = usa;
    loc.stem = std::string(kAppName) + "-USA";
    loc.exists = true;
  } else {
    loc.stem = kAppName;
    loc.settingsFile = JoinPath(loc.programFolder, plain);
  }
  return loc;
}

std::string ApplyAppPath(const std::string& programFolder, const std::string& appPath) {
  const std::string_view v = ini::Trim(appPath);
  // An empty or relative AppPath leaves the program folder as it was.
  if (!IsAbsoluteSettingPath(v)) return programFolder;
  return WithoutTrailingSeparator(ToHostPath(v));
}

std::string LanguageFilePath(const std::string& programFolder) {
  return JoinPath(programFolder, std::string(kAppName) + ".rc");
}

std::string ResolveFolder(const std::string& programFolder, const std::string& value, const std::string& fallback) {
  std::string v = WithoutTrailingSeparator(ToHostPath(ini::Trim(value)));
  // Only the temporary folder passes an empty fallback, and it ends at the program folder itself;
  // an empty geometry value becomes "Wire Geometry" joined under the program folder.
  if (v.empty()) v = fallback;
  if (v.empty()) return programFolder;
  if (IsAbsoluteSettingPath(v)) return v;
  return JoinPath(programFolder, v);
}

Folders ResolveFolders(const std::string& programFolder, const std::string& geometryDirectory,
                       const std::string& zkrDirectory, const std::string& toolPathDirectory,
                       const std::string& tempDirectory) {
  Folders f;
  f.program = programFolder;
  f.geometry = ResolveFolder(programFolder, geometryDirectory, "Wire Geometry");
  f.geometryExport = ResolveFolder(programFolder, zkrDirectory, "ZKR");
  f.toolpath = ResolveFolder(programFolder, toolPathDirectory, "Wire Toolpath");
  f.temporary = ResolveFolder(programFolder, tempDirectory, "");
  return f;
}

}  // namespace zk
