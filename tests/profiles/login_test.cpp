// The login dialog and user profiles: new and known users, refused names,
// deleting users, and every setting of the Settings dialog surviving a
// restart for its own user.

#include <filesystem>

#include "base/user_profiles.h"
#include "profile_fixture.h"

namespace zk {
namespace {

class Login : public test::ProfileFixture {
 protected:
  void SetUp() override {
    writeIni("[Options]\nAllowPathChanges=1\n");
    start();
  }
  std::vector<std::string> users() { return ReadUserList(IniFile(iniPath())); }
};

TEST_F(Login, TheMenuShowsOnlyWhenPathChangesAreAllowed) {
  EXPECT_TRUE(controller->controlState("mnuUserCurrent").visible);
  EXPECT_EQ(controller->controlState("mnuUserCurrent").caption, "");
  writeIni("");
  start();
  EXPECT_FALSE(controller->controlState("mnuUserCurrent").visible);
  EXPECT_FALSE(controller->activate("mnuUserCurrent"));
}

TEST_F(Login, ANewUserIsListedAndChoosesHisSettingsFirst) {
  login("  Smith ");
  ASSERT_TRUE(dialogOpen("frmOptions"));  // the new user's own settings
  EXPECT_EQ(ini("Login", "CurrentUser"), "Smith");
  EXPECT_EQ(users(), std::vector<std::string>{"Smith"});
  check("chkOptions(0)", true);
  ok();
  EXPECT_EQ(ini("SmithOptions", "BarLeft"), "1");
  EXPECT_EQ(app->settings.currentUser, "Smith");
  EXPECT_TRUE(app->settings.barLeft);
  EXPECT_EQ(controller->controlState("mnuUserCurrent").caption, "Smith");

  // The same user in other letters: no new entry, the name as typed now.
  login("SMITH");
  EXPECT_FALSE(dialog().open);
  EXPECT_EQ(users(), std::vector<std::string>{"Smith"});
  EXPECT_EQ(ini("Login", "CurrentUser"), "SMITH");
  EXPECT_TRUE(app->settings.barLeft);  // SMITHOptions is SmithOptions

  openLogin();
  EXPECT_EQ(dialog().caption, "User - SMITH");
  EXPECT_EQ(dialog().choice("lstUsers")->selected, 0);
  EXPECT_EQ(dialog().field("txtUser")->text, "");  // marked, not taken
  EXPECT_FALSE(dialog().button("cmdDelete")->enabled);
  ASSERT_TRUE(controller->dialogChoice("lstUsers", 0, "Smith"));
  EXPECT_EQ(dialog().field("txtUser")->text, "Smith");
  EXPECT_TRUE(dialog().button("cmdDelete")->enabled);
  cancel();
  EXPECT_FALSE(dialog().open);
  EXPECT_EQ(ini("Login", "CurrentUser"), "SMITH");
}

TEST_F(Login, NamesThatCannotNameAUserAreRefused) {
  const struct {
    const char* typed;
    const char* message;
  } cases[] = {
      {"", "Login: Type a user name, or choose one from the list."},
      {"   ", "Login: Type a user name, or choose one from the list."},
      {"a[1]", "Login: A user name cannot hold \"[\", \"]\", \"=\" or a line break: a[1]"},
      {"x=y", "Login: A user name cannot hold \"[\", \"]\", \"=\" or a line break: x=y"},
      {"two\nlines", "Login: A user name cannot hold \"[\", \"]\", \"=\" or a line break: two\nlines"},
  };
  const std::string before = test::ReadFileBytes(iniPath());
  for (const auto& c : cases) {
    host.messages.clear();
    login(c.typed);
    ASSERT_EQ(messages().size(), 1u) << c.typed;
    EXPECT_EQ(messages()[0], c.message);
    // The dialog stays up with the name to correct; nothing is written.
    EXPECT_TRUE(dialogOpen("frmLogin"));
    EXPECT_EQ(dialog().field("txtUser")->text, c.typed);
    cancel();
  }
  EXPECT_EQ(test::ReadFileBytes(iniPath()), before);
  EXPECT_EQ(app->settings.currentUser, "");
}

TEST_F(Login, AHundredUsersShow) {
  std::string text = "[Options]\nAllowPathChanges=1\n[Login]\n";
  for (int i = 0; i <= 100; ++i) text += std::to_string(i) + "User=U" + std::to_string(i) + "\n";
  writeIni(text);
  start();
  openLogin();
  const DialogChoice* list = dialog().choice("lstUsers");
  ASSERT_EQ(list->items.size(), 100u);
  EXPECT_EQ(list->items.back(), "U99");
  EXPECT_EQ(list->selected, -1);  // nobody logged in: nothing marked
}

TEST_F(Login, DeletingTheOnlyUserLogsOut) {
  login("Ann");
  tab("Folder");
  type("txtPath(5)", home.file("AnnGeo"));
  host.queueAnswer(mb::AnsYes);
  ok();
  EXPECT_EQ(app->folders.geometry, home.file("AnnGeo"));

  openLogin();
  ASSERT_TRUE(controller->dialogChoice("lstUsers", 0, "Ann"));
  ASSERT_TRUE(controller->dialogButton("cmdDelete"));
  EXPECT_FALSE(dialog().open);
  EXPECT_TRUE(users().empty());
  EXPECT_EQ(ini("Login", "CurrentUser"), "");
  EXPECT_EQ(ini("AnnToolPathWire", "GeometryDirectory"), "<none>");
  // Nobody is logged in: the shared sections' defaults.
  EXPECT_EQ(app->settings.currentUser, "");
  EXPECT_EQ(app->folders.geometry, home.file("Wire Geometry"));
  EXPECT_EQ(app->folders.toolpath, home.file("Wire Toolpath"));
  EXPECT_EQ(controller->controlState("mnuUserCurrent").caption, "");
}

TEST_F(Login, DeletingAUserLogsInTheLastOneLeft) {
  for (const char* name : {"Ann", "Bob", "Cy"}) {
    login(name);
    ok();  // the new user's Settings dialog
  }
  openLogin();
  ASSERT_TRUE(controller->dialogChoice("lstUsers", 0, "Ann"));
  ASSERT_TRUE(controller->dialogButton("cmdDelete"));
  EXPECT_EQ(users(), (std::vector<std::string>{"Bob", "Cy"}));
  EXPECT_EQ(ini("Login", "CurrentUser"), "Cy");
  EXPECT_EQ(ini("AnnToolPathWire", "DrawDelay"), "<none>");
  EXPECT_NE(ini("BobToolPathWire", "DrawDelay"), "<none>");
  EXPECT_EQ(app->settings.currentUser, "Cy");
  // Delete waits for a name chosen in the list.
  openLogin();
  EXPECT_FALSE(controller->dialogButton("cmdDelete"));
  EXPECT_EQ(users(), (std::vector<std::string>{"Bob", "Cy"}));
}

// Every control of the Settings dialog changed as one user, a restart, then
// each user logs in and finds his own.
TEST_F(Login, SettingsSurviveARestartForTheirOwnUser) {
  login("A");
  ok();
  login("B");
  ok();  // B keeps the defaults
  login("A");
  openSettings();
  check("chkOptions(0)", true);
  check("chkOptions(1)", true);
  check("chkOptions(9)", true);
  check("chkOptions(10)", false);
  check("chkOptions(14)", false);
  check("chkOptions(5)", true);
  check("optMouse(0)", true);
  tab("Folder");
  type("txtPath(5)", home.file("A Geo"));
  type("txtPath(4)", home.file("A Paths"));
  tab("Wire");
  type("txtWireDelay", "420");
  check("chkOptions(7)", true);
  host.queueAnswer(mb::AnsYes);
  ok();

  start();
  login("B");
  const Settings b = app->settings;
  login("A");
  const Settings& a = app->settings;
  EXPECT_TRUE(a.barLeft);
  EXPECT_TRUE(a.dxfPolyline);
  EXPECT_TRUE(a.lineStyle);
  EXPECT_TRUE(a.suppressHeader);
  EXPECT_FALSE(a.pictureDialog);
  EXPECT_EQ(a.pointerFinger, 1);
  EXPECT_EQ(a.mouseCursor, 99);
  EXPECT_EQ(a.drawDelay, 420);
  EXPECT_EQ(a.autoLayerSelection, 1);
  EXPECT_EQ(app->folders.geometry, home.file("A Geo"));
  EXPECT_EQ(app->folders.toolpath, home.file("A Paths"));
  EXPECT_TRUE(app->fixedLevelLayers());

  EXPECT_FALSE(b.barLeft);
  EXPECT_FALSE(b.dxfPolyline);
  EXPECT_FALSE(b.lineStyle);
  EXPECT_TRUE(b.pictureDialog);
  EXPECT_EQ(b.pointerFinger, 0);
  EXPECT_EQ(b.mouseCursor, 2);
  EXPECT_NE(b.drawDelay, 420);
  EXPECT_EQ(b.autoLayerSelection, 0);
  // The DXF header option is the installation's, shared by both.
  EXPECT_TRUE(b.suppressHeader);

  // Logged in at start-up too: the last user's settings from the first.
  start();
  EXPECT_EQ(app->settings.currentUser, "A");
  EXPECT_TRUE(app->settings.barLeft);
  EXPECT_EQ(app->folders.geometry, home.file("A Geo"));
  EXPECT_EQ(app->drawing.layers.names[0], "XY Layer");
  EXPECT_EQ(app->drawing.currentLayer, 0);
}

}  // namespace
}  // namespace zk
