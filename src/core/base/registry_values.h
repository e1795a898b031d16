#pragma once
// The working state kept in the per-user store: levels and tool captions,
// the main window's rectangle, special colours, hatch and dimension defaults,
// the layer table, and dialog positions.

#include <array>
#include <cstdint>
#include <string>

#include "base/default_colours.h"

namespace zk {

class RegistryStore;

// A colour as the store keeps it: red + 256 * green + 65536 * blue.
constexpr int32_t RgbValue(int r, int g, int b) { return r + 256 * g + 65536 * b; }

struct WindowRect {  // twips
  int top = 795;
  int left = 840;
  int width = 11670;
  int height = 8355;
};

// The rectangle saved for a window that is closed minimised or maximised.
inline constexpr WindowRect kRestoredWindowRect{510, 525, 9240, 6810};

enum class WindowState : int { Normal = 0, Minimised = 1, Maximised = 2 };

// Colours of the special colour codes 16 to 23 (22 is derived from feed).
struct ColourSettings {
  int32_t stop = RgbValue(0, 192, 192);
  int32_t chain = RgbValue(224, 224, 128);
  int32_t group = RgbValue(192, 32, 224);
  int32_t background = RgbValue(0, 0, 0);  // stored as `Display`, plus 1
  int32_t rapid = RgbValue(96, 160, 224);
  int32_t feed = RgbValue(224, 96, 128);
  int32_t taper = RgbValue(128, 96, 128);
};

struct RegistryValues {
  // ToolPathWire
  std::string grid = "0";
  std::string valXY = "0";
  std::string valUV = "0";
  double extraZ = 0;
  double extraW = 0;
  int wireToolInUse = 1;
  std::string feedrate, spindle, diameter, uAxis, vAxis;  // tool panel captions

  // Display
  WindowRect window;
  WindowState size = WindowState::Normal;
  int autoFit = 0;  // 1: start with AutoFit off

  ColourSettings colours;

  // Options
  double hatchSpacing = 5;
  double hatchAngle = 45;
  double dimHeight = 10;
  int dimPlaces = 3;

  // Layer
  std::array<std::string, 10> layerNames{"Layer 0", "Layer 1", "Layer 2", "Layer 3", "Layer 4",
                                         "Layer 5", "Layer 6", "Layer 7", "Layer 8", "Layer 9"};
  std::array<int, 10> layerColours = kDefaultLayerColours;
  int layerOn = 0;
};

// Every value, with the defaults for those never stored or out of range.
RegistryValues ReadRegistryValues(const RegistryStore& store);
// Every value.
bool WriteRegistryValues(RegistryStore& store, const RegistryValues& v);
// What shutdown keeps: tool number and captions, levels, extra heights, grid,
// window state and rectangle (the restore rectangle when not in normal state).
bool WriteWorkingState(RegistryStore& store, const RegistryValues& v);

// Dialog positions, in the caller's units.
struct ScreenRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};
struct DialogPosition {
  int left = 0;
  int top = 0;
};

// The saved position of a dialog (keys `Top` and `Left` of its form name's
// section), kept inside the screen; centred on the screen when none is saved.
DialogPosition ReadDialogPosition(const RegistryStore& store, const std::string& form, int width, int height,
                                  const ScreenRect& screen);
bool WriteDialogPosition(RegistryStore& store, const std::string& form, const DialogPosition& pos);

}  // namespace zk
