/*
 * Chooses the keyboard program to start. KeyboardFor picks by the OSK mode between the configured
 * tablet path and the first known keyboard on the search path. Each is accepted only when
 * IsProgramFile finds a regular file with an execute bit. KeyboardChoice turns the dialog's tick
 * into the mode.
 */
#include "base/on_screen_keyboard.h"

#include <filesystem>

#include "base/ini_text.h"
#include "base/paths.h"
#include "base/settings.h"

namespace zk {

namespace {

// Any of the owner, group or others execute bits counts. A status error rejects the file.
bool IsProgramFile(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  const auto perms = std::filesystem::status(path, ec).permissions();
  return !ec && (perms & (std::filesystem::perms::owner_exec | std::filesystem::perms::group_exec |
                          std::filesystem::perms::others_exec)) != std::filesystem::perms::none;
}

}  // namespace

KeyboardLaunch TabletKeyboard(const Settings& s) {
  const std::string path = ToHostPath(ini::Trim(s.oskPath));
  if (path.empty() || !IsProgramFile(path)) return {};
  return {path, {}};
}

KeyboardLaunch SystemKeyboard(const std::string& searchPath) {
  // Keyboards that open a window of keys and type into whatever has the focus.
  static const char* const kKnown[] = {"onboard", "florence", "matchbox-keyboard", "xvkbd"};
  // Names form the outer loop, so a name earlier in the list wins over a folder earlier in the
  // path.
  for (const char* name : kKnown) {
    size_t from = 0;
    // The <= bound also visits the part after a trailing colon. Empty parts, as in "a::b", are
    // skipped.
    while (from <= searchPath.size()) {
      size_t colon = searchPath.find(':', from);
      if (colon == std::string::npos) colon = searchPath.size();
      const std::string folder = searchPath.substr(from, colon - from);
      from = colon + 1;
      if (folder.empty()) continue;  // never the current folder
      const std::string candidate = JoinPath(folder, name);
      if (IsProgramFile(candidate)) return {candidate, {}};
    }
  }
  return {};
}

KeyboardLaunch KeyboardFor(int osk, const Settings& s, const std::string& searchPath) {
  if (osk == 1) return TabletKeyboard(s);
  if (osk == 2) return SystemKeyboard(searchPath);
  return {};
}

// Ticked with the tablet found and 2 before gives 2, so an earlier choice of the system keyboard
// is kept.
int KeyboardChoice(bool ticked, bool tabletFound, int previous) {
  if (!ticked) return 0;
  return tabletFound && previous != 2 ? 1 : 2;
}

}  // namespace zk
