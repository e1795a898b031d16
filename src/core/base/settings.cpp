/*
 * Builds a Settings record from the text of one INI file. ReadSettings takes CurrentUser from the
 * Login section first, because per-user keys live in a section named by the user followed by the
 * section name. A Reader then answers raw, flag, number, whole, positive and text lookups, using
 * the fallback for blank values. ReadOptions and ReadWire fill the fields, and ReadDrawDelay runs
 * last; it may measure a delay and write it back to the file unless options.readOnly is set.
 */
#include "base/settings.h"

#include <algorithm>
#include <cmath>

#include "base/number_text.h"
#include "base/support.h"
#include "base/ini_file.h"
#include "base/ini_text.h"

namespace zk {

namespace {

// Whole numbers from setting values; out-of-range and non-finite values are
// clamped rather than left to undefined conversion.
int ToInt(double v) {
  // Infinities become ±2e9; NaN is neither above nor below zero and becomes 0.
  if (!std::isfinite(v)) return v > 0 ? 2000000000 : (v < 0 ? -2000000000 : 0);
  // Clamping before lround keeps the value inside int range.
  return static_cast<int>(std::lround(std::clamp(v, -2e9, 2e9)));
}

class Reader {
 public:
  Reader(std::string text, std::string user) : text_(std::move(text)), user_(std::move(user)) {}

  std::string raw(const std::string& section, const char* key, bool perUser = false) const {
    // For user "bob", the per-user section of "Options" is "bobOptions".
    return ini::Get(text_, perUser ? UserSection(user_, section) : section, key);
  }
  bool present(const std::string& section, const char* key, bool perUser = false) const {
    return !ini::Trim(raw(section, key, perUser)).empty();
  }
  bool flag(const std::string& section, const char* key, bool fallback, bool perUser = false) const {
    const std::string v = raw(section, key, perUser);
    // Only a blank value takes the fallback; unreadable non-blank text becomes false through
    // ParseSettingBool, not the fallback.
    return ini::Trim(v).empty() ? fallback : ParseSettingBool(v);
  }
  double number(const std::string& section, const char* key, double fallback, bool perUser = false) const {
    const std::string v = raw(section, key, perUser);
    return ini::Trim(v).empty() ? fallback : ParseSettingNumber(v);
  }
  int whole(const std::string& section, const char* key, int fallback, bool perUser = false) const {
    const std::string v = raw(section, key, perUser);
    return ini::Trim(v).empty() ? fallback : ToInt(ParseSettingNumber(v));
  }
  // A number that only makes sense above zero: zero, negative or unreadable
  // values give the default.
  double positive(const std::string& section, const char* key, double fallback, bool perUser = false) const {
    const double v = number(section, key, fallback, perUser);
    // `v > 0` also rejects NaN, and isfinite rejects infinity.
    return v > 0 && std::isfinite(v) ? v : fallback;
  }
  std::string text(const std::string& section, const char* key, const char* fallback = "") const {
    // text always reads the shared section, never the per-user one, and trims the value.
    std::string v(ini::Trim(raw(section, key)));
    return v.empty() ? std::string(fallback) : v;
  }

 private:
  std::string text_;
  std::string user_;
};

const std::string kOptions = "Options";
const std::string kWire = "ToolPathWire";
constexpr bool kUser = true;

void ReadOptions(const Reader& r, Settings& s) {
  s.appPath = r.text(kOptions, "AppPath");
  s.zelkoraV5 = r.flag(kOptions, "ZelkoraV5", false);
  // Once the edition switch is on, only a readable "off" turns the style off.
  s.zelkoraV5Style = s.zelkoraV5 && TryParseSettingBool(r.raw(kOptions, "ZelkoraV5Style")).value_or(true);
  s.aspect = r.positive(kOptions, "Aspect", 1);
  s.allowPathChanges = r.flag(kOptions, "AllowPathChanges", false);
  s.barLeft = r.flag(kOptions, "BarLeft", false, kUser);
  s.noEscMenu = r.whole(kOptions, "NoEscMenu", 0);
  s.zoomDotted = r.whole(kOptions, "ZoomDotted", 0);
  s.recentFiles = r.whole(kOptions, "RecentFiles", 0);
  s.printerScaleModifier = r.positive(kOptions, "PrinterScaleModifier", 205);
  s.makeRapidsLine = r.whole(kOptions, "MakeRapidsLine", 0);
  s.windowPathByLayer = r.whole(kOptions, "WindowPathByLayer", 0);
  s.analyseHeight = r.whole(kOptions, "AnalyseHeight", 0);
  s.selectTools = r.whole(kOptions, "SelectTools", 0);
  s.pointerFinger = r.whole(kOptions, "PointerFinger", 0, kUser);
  // An absent key means dotted; a present one means dotted only when its number is above zero.
  s.axesDotted = !r.present(kOptions, "AxesDotted") || r.number(kOptions, "AxesDotted", 1) > 0;

  const int maxElements = r.whole(kOptions, "MaximumElements", 2000);
  // Values outside 1..32765 fall back to 2000.
  s.maximumElements = (maxElements <= 0 || maxElements > 32765) ? 2000 : maxElements;
  s.arcDrawStep = r.positive(kOptions, "ArcDrawStep", 0.25);
  s.chordalDeviation = r.positive(kOptions, "ChordalDeviation", 0.01);
  s.mouseCursor = r.whole(kOptions, "MouseCursor", kCrossHairPointer, kUser);
  const int gravity = r.whole(kOptions, "GravityField", 8);
  // Only negative values are replaced with 8; zero is kept.
  s.gravityField = gravity < 0 ? 8 : gravity;
  s.axesDisplay = r.flag(kOptions, "AxesDisplay", true);
  s.maximumRad = r.positive(kOptions, "MaximumRad", 100000);
  s.showOutline = r.flag(kOptions, "ShowOutline", false);
  s.openTool = r.flag(kOptions, "OpenTool", false);
  s.fontName = r.text(kOptions, "FontName", "Arial");
  s.machiningFonts = r.text(kOptions, "MachiningFonts", "Text,Roman,Solid");
  s.lineStyle = r.flag(kOptions, "LineStyle", false, kUser);
  // Icon values are multiples of 16; anything beyond the known icons would
  // reach the message box as stray style bits.
  const int sound = r.whole(kOptions, "ErrorSound", 32);
  // Values round down to a multiple of 16: 40 gives 32, 70 gives 64, and 80 gives 80, which is
  // then above 64 and becomes 32. A negative value also gives 32.
  const int icon = sound >= 0 ? sound / 16 * 16 : -1;
  s.errorSound = (icon < 0 || icon > 64) ? 32 : icon;
  s.intCorner = r.flag(kOptions, "IntCorner", false);
  s.flatDXF = r.flag(kOptions, "FlatDXF", false);
  s.dxfDimModifier = r.positive(kOptions, "DXFDimModifier", 0.75);
  s.ignoreDXFSplines = r.flag(kOptions, "IgnoreDXFSplines", false);
  s.createSplines = r.flag(kOptions, "CreateSplines", false);
  s.suppressHeader = r.flag(kOptions, "SuppressHeader", false);
  s.dxfAutoBreakCircle = r.flag(kOptions, "DXFAutoBreakCircle", false);
  s.igsTransform = r.flag(kOptions, "IGSTransform", true);
  s.hideMenus = r.flag(kOptions, "HideMenus", false);
  s.macro = r.flag(kOptions, "Macro", false);
  s.textFocus = r.flag(kOptions, "TextFocus", false);
  s.changeDirectory = r.flag(kOptions, "ChangeDirectory", true);
  s.waitMouseUp = r.flag(kOptions, "WaitMouseUp", false);
  const int bounce = r.whole(kOptions, "MouseBounce", 100);
  s.mouseBounce = bounce < 0 ? 100 : bounce;
  s.bigScreen = r.flag(kOptions, "BigScreen", false);
  s.pictureDialog = r.flag(kOptions, "PictureDialog", true, kUser);
  s.browseIconsX = r.whole(kOptions, "BrowseIconsX", 0);
  s.browseIconsY = r.whole(kOptions, "BrowseIconsY", 0);
  s.browseSorted = r.whole(kOptions, "BrowseSorted", 0) > 0;
  s.showVariables = r.flag(kOptions, "ShowVariables", false);
  s.zeroCircles = r.flag(kOptions, "ZeroCircles", false);
  s.osk = r.whole(kOptions, "OSK", 0);
  // Read raw, so the path is not trimmed, unlike values read through text.
  s.oskPath = r.raw(kOptions, "OSKPath");
  s.updateToolpath = r.flag(kOptions, "UpdateToolpath", true);
  s.noAddPath = r.flag(kOptions, "NoAddPath", false);
  s.notPostOut = r.flag(kOptions, "NotPostOut", false);
}

void ReadWire(const Reader& r, Settings& s) {
  // The directories come raw and untrimmed from the per-user section; tempDirectory comes from the
  // shared one.
  s.geometryDirectory = r.raw(kWire, "GeometryDirectory", kUser);
  s.zkrDirectory = r.raw(kWire, "ZKRDirectory", kUser);
  s.toolPathDirectory = r.raw(kWire, "ToolPathDirectory", kUser);
  s.tempDirectory = r.raw(kWire, "TempDirectory");
  s.allowTools = r.flag(kWire, "AllowTools", false, kUser);
  s.annotateHeights = r.whole(kWire, "AnnotateHeights", 0);
  s.forceRapids = r.whole(kWire, "ForceRapids", 0);
  s.backPlotDelay = r.positive(kWire, "BackPlotDelay", 0.1);
  s.scaleDimensions = r.number(kWire, "ScaleDimensions", 0);
  s.chainingTolerance = r.positive(kWire, "ChainingTolerance", kDefaultChainingTolerance);
  const int chains = r.whole(kWire, "MaximumChains", 99);
  // Values outside 1..8192 fall back to 99.
  s.maximumChains = (chains <= 0 || chains > 8192) ? 99 : chains;
  s.scale = r.positive(kWire, "Scale", 2);
  s.dxfText = r.flag(kWire, "DXFText", false);
  // DXFPolyline is read from the per-user Options section. DXFText on forces both the flag and its
  // "given" marker on.
  s.dxfPolyline = r.flag(kOptions, "DXFPolyline", false, kUser) || s.dxfText;
  s.dxfPolylineGiven = r.present(kOptions, "DXFPolyline", kUser) || s.dxfText;
  s.geometryRequired = r.flag(kWire, "GeometryRequired", true);
  s.screenRotation = r.flag(kWire, "ScreenRotation", false);
  s.autoLayerSelection = r.whole(kWire, "AutoLayerSelection", 0, kUser);
  s.skipLine = r.whole(kWire, "SkipLine", 0);
  s.stopBeforeMove = r.whole(kWire, "StopBeforeMove", 0);
  s.colourLayer = r.flag(kWire, "ColourLayer", false);
  s.autoAnalyse = r.flag(kWire, "AutoAnalyse", false);
  s.homeMoveOff = r.flag(kWire, "HomeMoveOff", false);
  s.backplotWithDecimalPlaces = r.flag(kWire, "BackplotWithDecimalPlaces", false);
  s.layerDefault = r.text(kWire, "LayerDefault");
  s.allowCTRL = r.flag(kWire, "AllowCTRL", true);
  s.recent = r.raw(kWire, "Recent");
}

// The draw delay paces the tool display; a machine without one gets a value
// measured on it and keeps it for the next start.
void ReadDrawDelay(const Reader& r, IniFile& file, const SettingsReadOptions& options, Settings& s) {
  const double stored = r.number(kWire, "DrawDelay", 0, kUser);
  // A stored positive, finite delay is used directly, raised to at least 10.
  if (stored > 0 && std::isfinite(stored)) {
    s.drawDelay = std::max(10, ToInt(stored));
    return;
  }
  // In read-only mode with no stored value, drawDelay keeps its constructed value and nothing is
  // written.
  if (options.readOnly) return;
  const double count = options.timer ? options.timer() : QZTIMER();
  // options.timer replaces QZTIMER when it is set. A count of 2000 gives 50; a count of 200 gives
  // 5, which is raised to 10.
  s.drawDelay = std::max(10, ToInt(count / 40));
  // The value goes to the per-user section so the next start finds it as a stored delay. The
  // Reader already holds its own copy of the text, so this read does not see the write.
  file.write(UserSection(s.currentUser, kWire), "DrawDelay", std::to_string(s.drawDelay));
}

}  // namespace

// A plain concatenation with no separator between user and section.
std::string UserSection(const std::string& user, const std::string& section) { return user + section; }

std::optional<bool> TryParseSettingBool(std::string_view text) {
  const std::string_view t = ini::Trim(text);
  if (ini::EqualNoCase(t, "true")) return true;
  if (ini::EqualNoCase(t, "false")) return false;
  size_t used = 0;
  const double v = Val(t, &used);
  // Text that is neither true nor false and gives no readable number returns nullopt; otherwise
  // any non-zero number is true and zero is false.
  if (used == 0) return std::nullopt;
  return v != 0;
}

bool ParseSettingBool(std::string_view text) { return TryParseSettingBool(text).value_or(false); }

double ParseSettingNumber(std::string_view text) {
  const std::string_view t = ini::Trim(text);
  // Only "true" is special-cased here; everything else goes to Val.
  if (ini::EqualNoCase(t, "true")) return 1;
  return Val(t);
}

// Delays of 1000 or more give a 10 interval instead.
int DrawTimerInterval(int drawDelay) { return drawDelay < 1000 ? drawDelay : 10; }

Settings ReadSettings(IniFile& file, const SettingsReadOptions& options) {
  Settings s;
  const std::string text = file.text();
  // The user must be known before the Reader is built, because every per-user lookup prefixes it.
  s.currentUser = std::string(ini::Trim(ini::Get(text, "Login", "CurrentUser")));
  const Reader r(text, s.currentUser);
  ReadOptions(r, s);
  ReadWire(r, s);
  ReadDrawDelay(r, file, options, s);
  return s;
}

Folders ResolveFolders(const std::string& programFolder, const Settings& s) {
  // Passes the four directory strings on to the overload that takes them separately.
  return ResolveFolders(programFolder, s.geometryDirectory, s.zkrDirectory, s.toolPathDirectory, s.tempDirectory);
}

}  // namespace zk
