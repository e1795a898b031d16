/*
 * Checks ReadSettings, which turns the settings INI file into a Settings value and applies a
 * default when a key is absent or its value is out of range or unreadable. Each case writes the
 * file text first and then reads it through the fixture's IniFile. The timer in the options is
 * called only when the draw delay must be calibrated, and the calibrated delay is written back to
 * the file. Sections named after the logged-in user replace the shared sections for some keys
 * only, and the tolerance and folder helpers are checked on the values read.
 */
#include <gtest/gtest.h>

#include <functional>

#include "base/ini_file.h"
#include "base/ini_text.h"
#include "base/settings.h"
#include "base/tolerances.h"
#include "test_env.h"

namespace zk {
namespace {

// The fixture's timer always returns 2000, so a calibrated draw delay is 2000 / 40 = 50.
class SettingsRead : public ::testing::Test {
 protected:
  test::TempDir dir;
  std::string path = dir.file("Zelkora V5.INI");
  IniFile file{path};
  SettingsReadOptions options{[] { return 2000.0; }};

  // Replaces the whole file before each read, so one case cannot leak into the next.
  Settings readText(const std::string& text) {
    test::WriteFileBytes(path, text);
    return ReadSettings(file, options);
  }
};

// Keeps DrawDelay out of the way of the other cases.
constexpr const char* kQuiet = "[ToolPathWire]\nDrawDelay=20\n";

// One row of the rules table. The key is written into a fresh copy of kQuiet, and field pulls the
// checked member out of the Settings read as a double, so every row compares the same way.
struct RuleCase {
  const char* section;
  const char* key;
  const char* value;  // nullptr: key absent
  double expected;
  std::function<double(const Settings&)> field;
};

// Turns a flag into 1 or 0 so it fits the table's double.
double B(bool v) { return v ? 1 : 0; }

TEST_F(SettingsRead, DefaultsAndRanges) {
  const auto chains = [](const Settings& s) { return double(s.maximumChains); };
  const auto elements = [](const Settings& s) { return double(s.maximumElements); };
  const auto sound = [](const Settings& s) { return double(s.errorSound); };
  const auto rad = [](const Settings& s) { return s.maximumRad; };
  const auto backplot = [](const Settings& s) { return s.backPlotDelay; };
  // The intersection tolerance the kernel derives from the setting read.
  const auto slip = [](const Settings& s) {
    return KernelTolerances::FromChainingTolerance(s.chainingTolerance).intersection;
  };
  const auto scale = [](const Settings& s) { return s.scale; };
  const auto aspect = [](const Settings& s) { return s.aspect; };
  // Flags read 0 as false and any other number, or True in any case, as true. AxesDotted 3 and
  // ShowOutline -1 or 2 are all true, while ShowOutline junk reads as false.
  const auto dotted = [](const Settings& s) { return B(s.axesDotted); };
  const auto axes = [](const Settings& s) { return B(s.axesDisplay); };
  const auto required = [](const Settings& s) { return B(s.geometryRequired); };
  const auto outline = [](const Settings& s) { return B(s.showOutline); };
  const auto cursor = [](const Settings& s) { return double(s.mouseCursor); };
  const auto printer = [](const Settings& s) { return s.printerScaleModifier; };
  const auto update = [](const Settings& s) { return B(s.updateToolpath); };
  const auto hide = [](const Settings& s) { return B(s.hideMenus); };
  // NoEscMenu keeps the number itself, so 2 stays 2, while True reads as 1.
  const auto noEsc = [](const Settings& s) { return double(s.noEscMenu); };
  const auto arcStep = [](const Settings& s) { return s.arcDrawStep; };
  const auto bounce = [](const Settings& s) { return double(s.mouseBounce); };

  // Rows come in groups per key: absent, out-of-range or unreadable values give the default, and
  // in-range values are kept. MaximumChains accepts 8192 but not 9000, 0 or a negative. ErrorSound
  // lowers 50 to 48 and 15 to 0 and sends 200 back to 32. ChainingTolerance 0.01 gives an
  // intersection tolerance of 0.002, but 0.00005 gives 0.00002, not a fifth of it.
  const RuleCase cases[] = {
      {"ToolPathWire", "MaximumChains", nullptr, 99, chains},
      {"ToolPathWire", "MaximumChains", "9000", 99, chains},
      {"ToolPathWire", "MaximumChains", "0", 99, chains},
      {"ToolPathWire", "MaximumChains", "many", 99, chains},
      {"ToolPathWire", "MaximumChains", "-4", 99, chains},
      {"ToolPathWire", "MaximumChains", "8192", 8192, chains},
      {"ToolPathWire", "MaximumChains", "500", 500, chains},
      {"Options", "MaximumElements", "40000", 2000, elements},
      {"Options", "MaximumElements", "0", 2000, elements},
      {"Options", "MaximumElements", "32765", 32765, elements},
      {"Options", "ErrorSound", nullptr, 32, sound},
      {"Options", "ErrorSound", "50", 48, sound},
      {"Options", "ErrorSound", "15", 0, sound},
      {"Options", "ErrorSound", "64", 64, sound},
      {"Options", "ErrorSound", "200", 32, sound},
      {"Options", "MaximumRad", "0", 100000, rad},
      {"Options", "MaximumRad", "250.5", 250.5, rad},
      {"ToolPathWire", "BackPlotDelay", "0", 0.1, backplot},
      {"ToolPathWire", "BackPlotDelay", "-2", 0.1, backplot},
      {"ToolPathWire", "BackPlotDelay", ".5", 0.5, backplot},
      {"ToolPathWire", "ChainingTolerance", nullptr, 0.0002, slip},
      {"ToolPathWire", "ChainingTolerance", "0.01", 0.002, slip},
      {"ToolPathWire", "ChainingTolerance", "0.00005", 0.00002, slip},
      {"ToolPathWire", "Scale", "x", 2, scale},
      {"ToolPathWire", "Scale", "3.5", 3.5, scale},
      {"Options", "Aspect", "0", 1, aspect},
      {"Options", "Aspect", "1.2", 1.2, aspect},
      {"Options", "ArcDrawStep", "0", 0.25, arcStep},
      {"Options", "PrinterScaleModifier", nullptr, 205, printer},
      {"Options", "AxesDotted", nullptr, 1, dotted},
      {"Options", "AxesDotted", "0", 0, dotted},
      {"Options", "AxesDotted", "3", 1, dotted},
      {"Options", "AxesDisplay", nullptr, 1, axes},
      {"Options", "AxesDisplay", "0", 0, axes},
      {"ToolPathWire", "GeometryRequired", nullptr, 1, required},
      {"ToolPathWire", "GeometryRequired", "0", 0, required},
      {"ToolPathWire", "GeometryRequired", "FALSE", 0, required},
      {"Options", "ShowOutline", "True", 1, outline},
      {"Options", "ShowOutline", "tRuE", 1, outline},
      {"Options", "ShowOutline", "-1", 1, outline},
      {"Options", "ShowOutline", "2", 1, outline},
      {"Options", "ShowOutline", "0", 0, outline},
      {"Options", "ShowOutline", "junk", 0, outline},
      {"Options", "MouseCursor", nullptr, kCrossHairPointer, cursor},
      {"Options", "MouseCursor", "99", 99, cursor},
      {"Options", "UpdateToolpath", nullptr, 1, update},
      {"Options", "UpdateToolpath", "0", 0, update},
      {"Options", "HideMenus", "1", 1, hide},
      {"Options", "NoEscMenu", "True", 1, noEsc},
      {"Options", "NoEscMenu", "2", 2, noEsc},
      {"Options", "MouseBounce", "-5", 100, bounce},
  };
  for (const RuleCase& c : cases) {
    std::string text = kQuiet;
    // An absent value leaves kQuiet unchanged, so the row checks the default.
    if (c.value) text = *ini::Set(text, c.section, c.key, c.value);
    const Settings s = readText(text);
    EXPECT_DOUBLE_EQ(c.field(s), c.expected)
        << c.section << "/" << c.key << "=" << (c.value ? c.value : "(absent)");
  }
}

TEST_F(SettingsRead, EditionStyleSwitch) {
  struct Case {
    const char* edition;  // ZelkoraV5
    const char* style;    // ZelkoraV5Style
    bool expected;
  };
  // The style is on only when ZelkoraV5 is true. In that case a missing or unreadable
  // ZelkoraV5Style counts as on, and only a false value turns it off.
  const Case cases[] = {
      {nullptr, "1", false}, {"0", "1", false},    {"1", nullptr, true},       {"1", "junk", true},
      {"1", "0", false},     {"True", "False", false}, {"True", "1", true},
  };
  for (const Case& c : cases) {
    std::string text = kQuiet;
    if (c.edition) text = *ini::Set(text, "Options", "ZelkoraV5", c.edition);
    if (c.style) text = *ini::Set(text, "Options", "ZelkoraV5Style", c.style);
    EXPECT_EQ(readText(text).zelkoraV5Style, c.expected)
        << (c.edition ? c.edition : "-") << " / " << (c.style ? c.style : "-");
  }
}

TEST_F(SettingsRead, MissingFileGivesTheDefaults) {
  // No file is written here, so every member takes its default; the draw delay of 50 comes from
  // calibration with the 2000 timer.
  const Settings s = ReadSettings(file, options);
  const Settings d;
  EXPECT_EQ(s.maximumChains, d.maximumChains);
  EXPECT_EQ(s.maximumElements, d.maximumElements);
  EXPECT_EQ(s.fontName, "Arial");
  EXPECT_EQ(s.machiningFonts, "Text,Roman,Solid");
  EXPECT_DOUBLE_EQ(s.chainingTolerance, 0.001);
  EXPECT_TRUE(s.allowCTRL);
  EXPECT_TRUE(s.pictureDialog);
  EXPECT_TRUE(s.currentUser.empty());
  EXPECT_EQ(s.drawDelay, 50);
}

TEST_F(SettingsRead, KeptAsRead) {
  // These strings are kept exactly as written, with their spaces, commas and '?' separators, and
  // are not parsed.
  const Settings s = readText(
      "[Options]\nOSKPath=/usr/bin/onboard --xid\nFontName=DejaVu Sans\nAppPath=/srv/zk\n"
      "[ToolPathWire]\nDrawDelay=20\nLayerDefault=1111111111, 0, 1\nRecent=?/a.geo?b\n");
  EXPECT_EQ(s.oskPath, "/usr/bin/onboard --xid");
  EXPECT_EQ(s.fontName, "DejaVu Sans");
  EXPECT_EQ(s.appPath, "/srv/zk");
  EXPECT_EQ(s.layerDefault, "1111111111, 0, 1");
  EXPECT_EQ(s.recent, "?/a.geo?b");
}

TEST_F(SettingsRead, DxfTextForcesPolylines) {
  // DXFText=1 turns dxfPolyline on even when DXFPolyline is not set.
  EXPECT_FALSE(readText(kQuiet).dxfPolyline);
  EXPECT_TRUE(readText(std::string(kQuiet) + "[Options]\nDXFPolyline=1\n").dxfPolyline);
  EXPECT_TRUE(readText("[ToolPathWire]\nDrawDelay=20\nDXFText=1\n").dxfPolyline);
}

TEST_F(SettingsRead, DrawDelayIsCalibratedAndWrittenBack) {
  // An absent DrawDelay is calibrated and appended at the end of its section, leaving the comment
  // and the other keys in place.
  const std::string before = "; mine\n[ToolPathWire]\nScale=3\n";
  const Settings s = readText(before);
  EXPECT_EQ(s.drawDelay, 50);  // 2000 / 40
  EXPECT_EQ(file.read("ToolPathWire", "DrawDelay"), "50");
  EXPECT_EQ(test::ReadFileBytes(path), "; mine\n[ToolPathWire]\nScale=3\nDrawDelay=50\n");

  options.timer = [] { return 100.0; };
  // DrawDelay=0 counts as unset. The calibrated 100 / 40 = 2.5 is below the floor, so 10 is both
  // used and stored.
  EXPECT_EQ(readText("[ToolPathWire]\nDrawDelay=0\n").drawDelay, 10) << "never below 10";
  EXPECT_EQ(file.read("ToolPathWire", "DrawDelay"), "10");

  int calls = 0;
  // The timer now counts its calls, to show that a stored non-zero delay is used as it stands
  // (raised to 10 if lower) without calibrating.
  options.timer = [&] { ++calls; return 2000.0; };
  EXPECT_EQ(readText("[ToolPathWire]\nDrawDelay=25\n").drawDelay, 25);
  EXPECT_EQ(readText("[ToolPathWire]\nDrawDelay=4\n").drawDelay, 10);
  EXPECT_EQ(calls, 0) << "a stored delay needs no calibration";
  // DrawTimerInterval keeps 25 but gives 10 for 1000.
  EXPECT_EQ(DrawTimerInterval(25), 25);
  EXPECT_EQ(DrawTimerInterval(1000), 10);
}

TEST_F(SettingsRead, PerUserSections) {
  // Fred's sections replace the shared ones only for the keys read per user. GeometryDirectory,
  // AllowTools, DrawDelay, PointerFinger and LineStyle come from FredToolPathWire and fredoptions,
  // which is found regardless of case. Scale and MaximumRad come only from the shared sections.
  const std::string text =
      "[Login]\nCurrentUser=  Fred \n"
      "[ToolPathWire]\nGeometryDirectory=Common\nScale=3\nAllowTools=1\nDrawDelay=30\n"
      "[FredToolPathWire]\nGeometryDirectory=FredParts\nScale=9\nDrawDelay=40\n"
      "[Options]\nPointerFinger=1\nMaximumRad=77\n"
      "[fredoptions]\nLineStyle=1\nMaximumRad=88\n";
  const Settings s = readText(text);
  // The user name is trimmed before it is used to name the sections.
  EXPECT_EQ(s.currentUser, "Fred");
  EXPECT_EQ(s.geometryDirectory, "FredParts");
  EXPECT_FALSE(s.allowTools) << "user keys are not taken from the shared section";
  EXPECT_EQ(s.drawDelay, 40);
  EXPECT_DOUBLE_EQ(s.scale, 3) << "shared keys stay shared";
  EXPECT_EQ(s.pointerFinger, 0);
  EXPECT_TRUE(s.lineStyle);
  EXPECT_DOUBLE_EQ(s.maximumRad, 77);
  // A relative GeometryDirectory is joined to the program folder.
  EXPECT_EQ(ResolveFolders("/opt/zk", s).geometry, "/opt/zk/FredParts");
}

TEST_F(SettingsRead, CalibratedDelayGoesToTheUsersSection) {
  // Fred's section has no DrawDelay, so the shared 30 is not used for him. A delay is calibrated
  // and written to his section, and the shared value stays as it was.
  readText("[Login]\nCurrentUser=Fred\n[ToolPathWire]\nDrawDelay=30\n");
  EXPECT_EQ(file.read("FredToolPathWire", "DrawDelay"), "50");
  EXPECT_EQ(file.read("ToolPathWire", "DrawDelay"), "30");
}

TEST(SettingValues, BooleanAndNumberWords) {
  // A bool word is true, false or any number, with non-zero meaning true. Anything else, even an
  // empty string, gives no value so the caller can fall back. ParseSettingNumber reads the leading
  // number, gives 0 when there is none, and reads TRUE as 1.
  EXPECT_EQ(TryParseSettingBool(" True "), true);
  EXPECT_EQ(TryParseSettingBool("false"), false);
  EXPECT_EQ(TryParseSettingBool("0"), false);
  EXPECT_EQ(TryParseSettingBool("0.5"), true);
  EXPECT_EQ(TryParseSettingBool("maybe"), std::nullopt);
  EXPECT_EQ(TryParseSettingBool(""), std::nullopt);
  EXPECT_DOUBLE_EQ(ParseSettingNumber("12abc"), 12);
  EXPECT_DOUBLE_EQ(ParseSettingNumber("abc"), 0);
  EXPECT_DOUBLE_EQ(ParseSettingNumber("TRUE"), 1);
}

}  // namespace
}  // namespace zk
