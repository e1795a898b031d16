#pragma once
// The operators' profiles of one installation: the `Login` section names the
// current user and lists the known ones (0User, 1User ...), and each user's
// own settings live in sections named by the user name followed by the
// shared section's name. A profile is a naming of settings, not a lock.

#include <string>
#include <string_view>
#include <vector>

namespace zk {

class IniFile;

inline constexpr const char* kLoginSection = "Login";
inline constexpr size_t kMaxUsers = 100;

// The sections a user owns, each prefixed by the user name.
const std::vector<std::string>& UserSectionSuffixes();

// The known users in list order: 0User, 1User ... up to the first missing or
// empty entry, at most kMaxUsers.
std::vector<std::string> ReadUserList(const IniFile& ini);

enum class UserNameProblem { None, Blank, BadCharacter };
// Whether a typed name can name a user: not blank once trimmed, and without
// "[", "]", "=" or a line break, which would break the section names built
// from it.
UserNameProblem CheckUserName(std::string_view name);

// The place of `name` in `users`, compared without regard to case; -1 none.
int FindUser(const std::vector<std::string>& users, std::string_view name);

// The `Login` section rewritten: the current user and the numbered list.
bool WriteLogin(IniFile& ini, const std::string& currentUser, const std::vector<std::string>& users);

// Erases every section of `user`. A blank name would erase the shared
// sections themselves, so it erases nothing and returns false.
bool DeleteUserSections(IniFile& ini, const std::string& user);

}  // namespace zk
