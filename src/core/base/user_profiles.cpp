/*
 * Reads, checks and rewrites the user list in the Login section, and erases a user's own sections.
 * The list is read from one text snapshot of the file, and names are trimmed and compared without
 * regard to case. A write counts as successful only when every step in it succeeded.
 */
#include "base/user_profiles.h"

#include "base/ini_file.h"
#include "base/ini_text.h"
#include "base/settings.h"

namespace zk {

const std::vector<std::string>& UserSectionSuffixes() {
  static const std::vector<std::string> suffixes = {"ToolPathMill", "ToolPathWire", "ToolPathTurn", "ToolPathBurn",
                                                    "Options"};
  return suffixes;
}

std::vector<std::string> ReadUserList(const IniFile& ini) {
  std::vector<std::string> users;
  const std::string text = ini.text();
  // Reading stops at the first blank entry, so "0User=A, 1User=, 2User=C" yields only A.
  for (size_t i = 0; i < kMaxUsers; ++i) {
    const std::string name(ini::Trim(ini::Get(text, kLoginSection, std::to_string(i) + "User")));
    if (name.empty()) break;
    users.push_back(name);
  }
  return users;
}

UserNameProblem CheckUserName(std::string_view name) {
  const std::string_view t = ini::Trim(name);
  if (t.empty()) return UserNameProblem::Blank;
  for (char c : t)
    if (c == '[' || c == ']' || c == '=' || c == '\n' || c == '\r') return UserNameProblem::BadCharacter;
  return UserNameProblem::None;
}

int FindUser(const std::vector<std::string>& users, std::string_view name) {
  const std::string_view t = ini::Trim(name);
  for (size_t i = 0; i < users.size(); ++i)
    if (ini::EqualNoCase(users[i], t)) return static_cast<int>(i);
  return -1;
}

bool WriteLogin(IniFile& ini, const std::string& currentUser, const std::vector<std::string>& users) {
  // Clearing the section first drops entries beyond the new list. Without it, a list that shrank
  // from five users to three would keep a stale 3User, which ReadUserList would still read.
  bool ok = ini.deleteSection(kLoginSection);
  ok = ini.write(kLoginSection, "CurrentUser", currentUser) && ok;
  for (size_t i = 0; i < users.size() && i < kMaxUsers; ++i)
    ok = ini.write(kLoginSection, std::to_string(i) + "User", users[i]) && ok;
  return ok;
}

bool DeleteUserSections(IniFile& ini, const std::string& user) {
  if (ini::Trim(user).empty()) return false;
  bool ok = true;
  // Every suffix is tried even after one deletion fails.
  for (const std::string& suffix : UserSectionSuffixes()) ok = ini.deleteSection(UserSection(user, suffix)) && ok;
  return ok;
}

}  // namespace zk
