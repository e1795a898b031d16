#pragma once
// Every option of the settings file, typed, with its default and range rules
// applied. Filled once at start-up by ReadSettings; options whose effect
// belongs to a later feature are kept here for it.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/settings_location.h"
#include "base/tolerances.h"

namespace zk {

class IniFile;

// Pointer shape numbers of the drawing window.
inline constexpr int kCrossHairPointer = 2;
inline constexpr int kCustomPointer = 99;  // the pointing finger of the graphic pointers

struct Settings {
  // Login and folders
  std::string currentUser;        // Login/CurrentUser, trimmed
  bool allowPathChanges = false;  // shows the User menu
  std::string appPath;            // Options/AppPath as read
  std::string geometryDirectory;  // raw values; see ResolveFolders
  std::string zkrDirectory;
  std::string toolPathDirectory;
  std::string tempDirectory;

  // Button bar and windows
  bool zelkoraV5 = false;
  bool zelkoraV5Style = false;
  double aspect = 1;
  bool barLeft = false;
  int noEscMenu = 0;
  int zoomDotted = 0;
  int recentFiles = 0;
  double printerScaleModifier = 205;
  int makeRapidsLine = 0;
  int windowPathByLayer = 0;
  int analyseHeight = 0;
  int selectTools = 0;
  int pointerFinger = 0;
  bool axesDotted = true;
  bool axesDisplay = true;
  int mouseCursor = kCrossHairPointer;
  int gravityField = 8;
  bool hideMenus = false;
  bool macro = false;
  bool textFocus = false;
  bool changeDirectory = true;
  bool waitMouseUp = false;
  int mouseBounce = 100;
  bool bigScreen = false;
  bool pictureDialog = true;
  int browseIconsX = 0, browseIconsY = 0;  // the browser's page, as written; see BrowsePageOf
  bool browseSorted = false;
  bool showVariables = false;
  bool zeroCircles = false;
  int osk = 0;
  std::string oskPath;
  bool updateToolpath = true;
  bool noAddPath = false;         // backplot: operations are not numbered "Path" + n
  bool notPostOut = false;        // backplot: a finished replay leaves ToolFileUsed alone

  // Drawing
  double arcDrawStep = 0.25;
  double chordalDeviation = 0.01;
  double maximumRad = 100000;
  bool showOutline = false;
  bool openTool = false;
  std::string fontName = "Arial";
  std::string machiningFonts = "Text,Roman,Solid";
  bool lineStyle = false;
  int errorSound = 32;  // question icon
  bool intCorner = false;
  bool flatDXF = false;
  bool dxfPolyline = false;
  bool dxfPolylineGiven = false;  // DXFPolyline (or DXFText) is in the file
  double dxfDimModifier = 0.75;   // DXF text heights: x on export, / on import with dimension scaling
  bool ignoreDXFSplines = false;
  bool createSplines = false;
  bool suppressHeader = false;    // DXF export: entities only
  bool dxfAutoBreakCircle = false;
  bool igsTransform = true;
  int maximumElements = 2000;

  // ToolPathWire
  bool allowTools = false;
  int annotateHeights = 0;
  int forceRapids = 0;
  double backPlotDelay = 0.1;
  int drawDelay = 10;
  double scaleDimensions = 0;
  double chainingTolerance = kDefaultChainingTolerance;
  int maximumChains = 99;
  double scale = 2;
  bool dxfText = false;
  bool geometryRequired = true;
  bool screenRotation = false;
  int autoLayerSelection = 0;
  int skipLine = 0;
  int stopBeforeMove = 0;
  bool colourLayer = false;
  bool autoAnalyse = false;
  bool homeMoveOff = false;       // backplot: the last rapid goes to the last start, not home
  bool backplotWithDecimalPlaces = false;
  std::string layerDefault;
  bool allowCTRL = true;
  std::string recent;  // "?"-separated recent-file list
};

struct SettingsReadOptions {
  // Machine-speed count for calibrating the draw delay (QZTIMER by default).
  std::function<double()> timer;
  // Tools that only look at a settings file (the command line) leave it as
  // it is: a missing draw delay is not measured and written back.
  bool readOnly = false;
};

// Reads every option from the settings file. Keys of the per-user sections are
// read from user name + section when `Login`/`CurrentUser` names a user. A
// missing or zero `DrawDelay` is calibrated and written back to the file.
Settings ReadSettings(IniFile& file, const SettingsReadOptions& options = {});

// Section name for a per-user key: user name + section, or the section alone.
std::string UserSection(const std::string& user, const std::string& section);

// Booleans of the settings file: "1"/"0", any non-zero number, the words
// True / False (any case). Nothing for text that is none of these.
std::optional<bool> TryParseSettingBool(std::string_view text);
// As above, with text that is not a boolean read as 0 (false).
bool ParseSettingBool(std::string_view text);
// Numbers of the settings file: the leading number ("12abc" is 12), True as 1,
// anything else 0.
double ParseSettingNumber(std::string_view text);

// Interval of the tool-display timer for a draw delay.
int DrawTimerInterval(int drawDelay);

// The working folders for these settings.
Folders ResolveFolders(const std::string& programFolder, const Settings& s);

}  // namespace zk
