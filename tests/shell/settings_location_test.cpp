/*
 * Checks how the settings file, the program folder and the other folders are found at start-up.
 * LocateSettingsFile looks in the program folder, trying one file name and then a second. A folder
 * stored for the machine replaces both the settings folder and the program folder. ApplyAppPath
 * and ResolveFolder then adjust folders from settings values. The Environment helpers choose where
 * the registry file and the program folder live, based on home, config and override values.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "base/environment.h"
#include "base/paths.h"
#include "base/registry_store.h"
#include "base/settings_location.h"
#include "test_env.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

// Each test gets three empty folders: the program folder, a current folder that must be ignored,
// and the folder named by the machine value.
class Location : public ::testing::Test {
 protected:
  test::TempDir dir;
  std::string program = dir.file("prog");
  std::string current = dir.file("cwd");
  std::string machine = dir.file("machine");

  void SetUp() override {
    fs::create_directories(program);
    fs::create_directories(current);
    fs::create_directories(machine);
  }
  // Writes a small settings file with an Options section, since only the file's existence matters
  // here.
  static void touch(const std::string& path) { test::WriteFileBytes(path, "[Options]\n"); }
};

TEST_F(Location, ProgramFolderFileComesFirst) {
  touch(program + "/Zelkora V5.INI");
  touch(program + "/Zelkora V5-USA.INI");
  const SettingsLocation loc = LocateSettingsFile(program, "");
  EXPECT_EQ(loc.settingsFile, program + "/Zelkora V5.INI");
  EXPECT_EQ(loc.stem, "Zelkora V5");
  EXPECT_EQ(loc.programFolder, program);
  EXPECT_TRUE(loc.exists);
}

TEST_F(Location, UsaFileIsTheSecondChoice) {
  touch(program + "/Zelkora V5-USA.INI");
  const SettingsLocation loc = LocateSettingsFile(program + "/", "");
  EXPECT_EQ(loc.settingsFile, program + "/Zelkora V5-USA.INI");
  EXPECT_EQ(loc.stem, "Zelkora V5-USA");
  EXPECT_EQ(loc.programFolder, program) << "trailing separator dropped";
}

TEST_F(Location, NoFileMeansANewOneInTheProgramFolder) {
  touch(current + "/Zelkora V5.INI");  // where the program happened to be started: not looked at
  // When neither name exists, the first name in the program folder is returned with exists false,
  // so a new file is made there.
  const SettingsLocation loc = LocateSettingsFile(program, "");
  EXPECT_EQ(loc.settingsFile, program + "/Zelkora V5.INI");
  EXPECT_FALSE(loc.exists);
  EXPECT_EQ(loc.programFolder, program);
}

TEST_F(Location, FileNameCaseIsForgiven) {
  // Names match without regard to case, and the name is returned as it is spelled on disk.
  touch(program + "/zelkora v5.ini");
  EXPECT_EQ(LocateSettingsFile(program, "").settingsFile, program + "/zelkora v5.ini");
}

TEST_F(Location, MachineValueNamesTheFolderAndTheProgramFolder) {
  touch(program + "/Zelkora V5.INI");
  // The trailing backslash on the stored machine folder is dropped, and that folder also replaces
  // the program folder. So the INI file in the program folder is not used, and exists is false.
  std::string stored = machine + "\\";
  const SettingsLocation loc = LocateSettingsFile(program, stored);
  EXPECT_EQ(loc.settingsFile, machine + "/Zelkora V5.INI");
  EXPECT_EQ(loc.wizardFile, machine + "/Wizard.INI");
  EXPECT_EQ(loc.programFolder, machine);
  EXPECT_FALSE(loc.exists);
}

TEST_F(Location, MachineStoreReadsTheIniFileValue) {
  const std::string ini = dir.file("machine.ini");
  // The machine file gives the folder as INIFile in the ZelkoraUK section. A file that cannot be
  // read gives an empty folder, the same value LocateSettingsFile is given when there is no
  // machine value.
  test::WriteFileBytes(ini, "[ZelkoraUK]\r\nINIFile=" + machine + "\r\n");
  EXPECT_EQ(MachineStore(ini).iniFileFolder(), machine);
  EXPECT_EQ(MachineStore(dir.file("absent.ini")).iniFileFolder(), "");
}

TEST(AppPath, OnlyAbsoluteValuesOverride) {
  struct Case {
    const char* value;
    const char* expected;
  };
  // Empty and relative values leave the default folder. Absolute values, including drive-letter
  // and UNC forms, replace it after blanks are trimmed, a trailing separator is dropped and
  // backslashes become slashes.
  const Case cases[] = {
      {"", "/opt/zk"},
      {"relative/dir", "/opt/zk"},
      {"/srv/zelkora/", "/srv/zelkora"},
      {"  /srv/zelkora  ", "/srv/zelkora"},
      {"\\\\server\\share\\zk", "//server/share/zk"},
      {"D:\\Zelkora", "D:/Zelkora"},
  };
  for (const Case& c : cases) EXPECT_EQ(ApplyAppPath("/opt/zk", c.value), c.expected) << c.value;
}

TEST(Folders, DefaultsAndRules) {
  // With every value empty, each folder falls back to its default: a named folder under the
  // program folder, or the program folder itself.
  const Folders d = ResolveFolders("/opt/zk", "", "", "", "");
  EXPECT_EQ(d.geometry, "/opt/zk/Wire Geometry");
  EXPECT_EQ(d.geometryExport, "/opt/zk/ZKR");
  EXPECT_EQ(d.toolpath, "/opt/zk/Wire Toolpath");
  EXPECT_EQ(d.temporary, "/opt/zk");
  EXPECT_EQ(d.program, "/opt/zk");

  struct Case {
    const char* value;
    const char* expected;
  };
  // A relative value is joined to the program folder, while an absolute, drive-letter or UNC value
  // stands alone. In both cases blanks are trimmed and trailing separators are dropped.
  const Case cases[] = {
      {"Parts", "/opt/zk/Parts"},
      {"  Parts\\Old\\ ", "/opt/zk/Parts/Old"},
      {"/data/parts/", "/data/parts"},
      {"D:\\Parts\\", "D:/Parts"},
      {"\\\\server\\parts", "//server/parts"},
  };
  for (const Case& c : cases) EXPECT_EQ(ResolveFolder("/opt/zk", c.value, "Wire Geometry"), c.expected) << c.value;
}

TEST(PathHelpers, FolderAndTitle) {
  // FolderOf keeps the trailing separator and the separators as written, and gives an empty string
  // for a bare name. FileTitleOf drops the folder and only a three-letter extension, so a dot in a
  // folder name or a longer extension is left alone.
  EXPECT_EQ(FolderOf("/a/b/part.geo"), "/a/b/");
  EXPECT_EQ(FolderOf("C:\\Parts\\x.geo"), "C:\\Parts\\");
  EXPECT_EQ(FolderOf("part.geo"), "");
  EXPECT_EQ(FileTitleOf("/a/b/part.geo"), "part");
  EXPECT_EQ(FileTitleOf("C:\\Parts\\x.zkr"), "x");
  EXPECT_EQ(FileTitleOf("/a/b/readme.text"), "readme.text") << "only three-letter extensions go";
  EXPECT_EQ(FileTitleOf("/a.b/c"), "c");
  EXPECT_EQ(FileTitleOf(".geo"), "");
}

TEST(PathHelpers, MakeFolderCreatesEveryLevel) {
  test::TempDir dir;
  const std::string deep = dir.file("one\\two/three");
  // Both slash kinds count as separators, so three levels are made.
  EXPECT_TRUE(MakeFolder(deep));
  EXPECT_TRUE(fs::is_directory(dir.path() / "one" / "two" / "three"));
  EXPECT_TRUE(MakeFolder(deep)) << "an existing folder is fine";
  test::WriteFileBytes(dir.file("file"), "x");
  // A path below an existing regular file cannot be made, so false is returned.
  EXPECT_FALSE(MakeFolder(dir.file("file/sub")));
}

TEST(EnvironmentPaths, RegistryFileLocation) {
  Environment env;
  // The registry file goes directly in zelkoraHome when that is set, otherwise under an absolute
  // XDG config folder, otherwise under .config in home; each step below overrides the one before.
  env.home = "/home/fred";
  env.currentFolder = "/work";
  EXPECT_EQ(RegistryFilePath(env), "/home/fred/.config/Zelkora V5/registry.ini");
  env.xdgConfigHome = "relative";  // not absolute: ignored
  EXPECT_EQ(RegistryFilePath(env), "/home/fred/.config/Zelkora V5/registry.ini");
  env.xdgConfigHome = "/cfg";
  EXPECT_EQ(RegistryFilePath(env), "/cfg/Zelkora V5/registry.ini");
  env.zelkoraHome = "/tmp/zk-home";
  EXPECT_EQ(RegistryFilePath(env), "/tmp/zk-home/registry.ini");
}

TEST(EnvironmentPaths, ZelkoraHomeOverridesTheExecutableFolder) {
  Environment env;
  env.executableFolder = "/usr/lib/zelkora";
  EXPECT_EQ(StartProgramFolder(env), "/usr/lib/zelkora");
  // A trailing slash on the override is dropped.
  env.zelkoraHome = "/tmp/zk-home/";
  EXPECT_EQ(StartProgramFolder(env), "/tmp/zk-home");
}

TEST(EnvironmentPaths, ProcessFactsAreFilledIn) {
  // Reads the real process, so only facts that hold on any machine are checked.
  const Environment env = Environment::FromProcess();
  EXPECT_FALSE(env.executableFolder.empty());
  EXPECT_TRUE(fs::exists(env.executableFolder));
  EXPECT_EQ(env.machineIni, kDefaultMachineIni);
}

}  // namespace
}  // namespace zk
