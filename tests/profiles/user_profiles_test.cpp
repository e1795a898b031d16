// The profile store under the dialogs: the user list, the names a user may
// have, removing a user's sections, and which on-screen keyboard is offered.

#include <gtest/gtest.h>

#include <filesystem>

#include "base/ini_file.h"
#include "base/on_screen_keyboard.h"
#include "base/settings.h"
#include "base/user_profiles.h"
#include "test_env.h"

namespace zk {
namespace {

TEST(UserList, EndsAtTheFirstGapAndAtAHundredNames) {
  test::TempDir dir;
  const std::string path = dir.file("Zelkora V5.INI");
  std::string text = "[Login]\n";
  // Keys 0User to 100User are written, 101 entries in all, and only the first hundred come back.
  for (int i = 0; i <= 100; ++i) text += std::to_string(i) + "User=U" + std::to_string(i) + "\n";
  test::WriteFileBytes(path, text);
  IniFile ini(path);
  const std::vector<std::string> all = ReadUserList(ini);
  ASSERT_EQ(all.size(), 100u);  // the 101st written by hand never shows
  EXPECT_EQ(all.back(), "U99");

  // The same IniFile object sees the rewritten file. An empty 1User ends the list, so 2User is
  // never reached.
  test::WriteFileBytes(path, "[Login]\n0User=A\n1User=\n2User=C\n");
  EXPECT_EQ(ReadUserList(ini), std::vector<std::string>{"A"});
}

TEST(UserName, ANameMustFormASectionName) {
  const struct {
    const char* name;
    UserNameProblem problem;
  } cases[] = {
      {"", UserNameProblem::Blank},          {"   ", UserNameProblem::Blank},
      {"a[b", UserNameProblem::BadCharacter}, {"a]", UserNameProblem::BadCharacter},
      {"a=b", UserNameProblem::BadCharacter}, {"a\nb", UserNameProblem::BadCharacter},
      {"a\rb", UserNameProblem::BadCharacter}, {" Smith ", UserNameProblem::None},
      {"O'Neil 2", UserNameProblem::None},
  };
  // Blank means empty or only spaces. Brackets, equals signs and line breaks are refused.
  // Surrounding spaces, apostrophes and digits pass.
  for (const auto& c : cases) EXPECT_EQ(CheckUserName(c.name), c.problem) << "'" << c.name << "'";
  // FindUser ignores surrounding spaces and letter case, and returns the index of the match or -1.
  EXPECT_EQ(FindUser({"Jones", "SMITH"}, " smith "), 1);
  EXPECT_EQ(FindUser({"Jones"}, "Smith"), -1);
}

TEST(UserSections, DeletingAUserLeavesTheSharedSectionsAlone) {
  test::TempDir dir;
  const std::string path = dir.file("Zelkora V5.INI");
  test::WriteFileBytes(path,
                       "[Options]\nBarLeft=1\n[ToolPathWire]\nDrawDelay=30\n[SMITHOptions]\nBarLeft=0\n"
                       "[SMITHToolPathWire]\nDrawDelay=40\n[SMITHToolPathMill]\nA=1\n[SMITHToolPathTurn]\nA=1\n"
                       "[SMITHToolPathBurn]\nA=1\n[JONESOptions]\nBarLeft=1\n");
  IniFile ini(path);
  // A blank name would make the user's sections the shared ones.
  EXPECT_FALSE(DeleteUserSections(ini, ""));
  EXPECT_FALSE(DeleteUserSections(ini, "  "));
  EXPECT_EQ(ini.read("Options", "BarLeft"), "1");
  EXPECT_EQ(ini.read("ToolPathWire", "DrawDelay"), "30");

  // The lower-case name matches the SMITH sections, and all five of them are emptied while
  // JONESOptions and the shared sections remain.
  EXPECT_TRUE(DeleteUserSections(ini, "smith"));
  for (const char* s : {"SMITHOptions", "SMITHToolPathWire", "SMITHToolPathMill", "SMITHToolPathTurn",
                        "SMITHToolPathBurn"})
    EXPECT_TRUE(ini.keys(s).empty()) << s;
  EXPECT_EQ(ini.read("JONESOptions", "BarLeft"), "1");
  EXPECT_EQ(ini.read("Options", "BarLeft"), "1");
}

TEST(OnScreenKeyboard, OnlyInstalledKeyboardsAreOffered) {
  test::TempDir dir;
  const std::string bin = dir.file("bin");
  std::filesystem::create_directories(bin);
  EXPECT_FALSE(SystemKeyboard(bin).found());
  // An empty search path finds nothing.
  EXPECT_FALSE(SystemKeyboard("").found());
  // A file that is not a program does not count.
  test::WriteFileBytes(bin + "/onboard", "");
  std::filesystem::permissions(bin + "/onboard", std::filesystem::perms::owner_read);
  EXPECT_FALSE(SystemKeyboard(bin).found());
  std::filesystem::permissions(bin + "/onboard", std::filesystem::perms::owner_all);
  // The search path is a colon-separated list; the missing first folder is passed over and onboard
  // is found in the second.
  const KeyboardLaunch k = SystemKeyboard("/no/such:" + bin);
  EXPECT_EQ(k.program, bin + "/onboard");

  Settings s;
  s.oskPath = dir.file("no-such-tip");
  // TabletKeyboard looks only at oskPath: a missing file is not found, and an existing program is.
  EXPECT_FALSE(TabletKeyboard(s).found());
  s.oskPath = bin + "/onboard";
  EXPECT_TRUE(TabletKeyboard(s).found());
  // Choice 0 offers no keyboard, and choice 2 offers the system one from the search path.
  EXPECT_FALSE(KeyboardFor(0, s, bin).found());
  EXPECT_EQ(KeyboardFor(2, s, bin).program, bin + "/onboard");

  // ticked, tablet found, previous -> OSK written
  const int cases[][4] = {{0, 1, 1, 0}, {1, 1, 0, 1}, {1, 1, 2, 2}, {1, 0, 1, 2}, {1, 0, 0, 2}};
  for (const auto& c : cases)
    EXPECT_EQ(KeyboardChoice(c[0] != 0, c[1] != 0, c[2]), c[3]) << c[0] << c[1] << c[2];
}

}  // namespace
}  // namespace zk
