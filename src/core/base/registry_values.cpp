/*
 * Maps RegistryValues to and from section/key text in a RegistryStore. Reading goes through
 * Number, which treats unread or non-finite text as absent; Whole, Real, Colour and Text then
 * apply fallbacks and range checks field by field. WriteRegistryValues calls WriteWorkingState
 * first and then adds colours, options and layers. Every set is attempted, and the result is true
 * only if all of them succeeded. Dialog positions are read with a centred fallback and clamped to
 * a screen rectangle.
 */
#include "base/registry_values.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/number_text.h"
#include "base/ini_text.h"
#include "base/registry_store.h"

namespace zk {

namespace {

const char* const kWire = "ToolPathWire";
const char* const kDisplay = "Display";
const char* const kColour = "Colour";
const char* const kOptions = "Options";
const char* const kLayer = "Layer";

std::optional<double> Number(const RegistryStore& s, const char* section, const std::string& key) {
  const std::string v = s.get(section, key);
  size_t used = 0;
  const double d = Val(v, &used);
  // A used count of zero means no number was read, which includes a key never written.
  if (used == 0 || !std::isfinite(d)) return std::nullopt;  // unreadable: the default
  return d;
}

int Whole(const RegistryStore& s, const char* section, const std::string& key, int fallback) {
  const auto d = Number(s, section, key);
  // Values beyond ±2e9 give the fallback, so the rounded result always fits an int.
  if (!d || std::fabs(*d) > 2e9) return fallback;
  return static_cast<int>(std::lround(*d));
}

double Real(const RegistryStore& s, const char* section, const char* key, double fallback) {
  return Number(s, section, key).value_or(fallback);
}

int32_t Colour(const RegistryStore& s, const char* key, int32_t fallback, int offset = 0) {
  // A missing key reads as -1 before the offset, so it lands outside 0..0xFFFFFF and gives the
  // fallback. For the background, a stored 1 gives 0 (black), and a stored 0 gives -1, which means
  // the default.
  const int v = Whole(s, kColour, key, -1) - offset;
  return (v >= 0 && v <= 0xFFFFFF) ? v : fallback;
}

std::string Text(const RegistryStore& s, const char* section, const char* key, const char* fallback) {
  std::string v = s.get(section, key, fallback);
  // A stored empty string also gives the fallback, unlike a bare get.
  return v.empty() ? std::string(fallback) : v;
}

std::string Int(int v) { return std::to_string(v); }

}  // namespace

RegistryValues ReadRegistryValues(const RegistryStore& s) {
  RegistryValues v;
  v.grid = Text(s, kWire, "Grid", "0");
  v.valXY = Text(s, kWire, "valXY", "0");
  v.valUV = Text(s, kWire, "valUV", "0");
  v.extraZ = Real(s, kWire, "ExtraZ", 0);
  v.extraW = Real(s, kWire, "ExtraW", 0);
  // A tool number of zero or below becomes 1.
  v.wireToolInUse = std::max(1, Whole(s, kWire, "WireToolInUse", 1));
  v.feedrate = s.get(kWire, "Feedrate");
  v.spindle = s.get(kWire, "Spindle");
  v.diameter = s.get(kWire, "Diameter");
  v.uAxis = s.get(kWire, "UAxis");
  v.vAxis = s.get(kWire, "VAxis");

  const WindowRect d;
  v.window.top = Whole(s, kDisplay, "Top", d.top);
  v.window.left = Whole(s, kDisplay, "Left", d.left);
  v.window.width = Whole(s, kDisplay, "Width", d.width);
  v.window.height = Whole(s, kDisplay, "Height", d.height);
  // Only sizes are checked; a zero or negative width or height takes the default, while top and
  // left are kept as read.
  if (v.window.width <= 0) v.window.width = d.width;
  if (v.window.height <= 0) v.window.height = d.height;
  const int size = Whole(s, kDisplay, "Size", 0);
  // Only 0, 1 and 2 map to a WindowState; anything else is Normal.
  v.size = (size >= 0 && size <= 2) ? static_cast<WindowState>(size) : WindowState::Normal;
  v.autoFit = Whole(s, kDisplay, "AutoFit", 0);

  const ColourSettings c;
  v.colours.stop = Colour(s, "Stop", c.stop);
  v.colours.chain = Colour(s, "Chain", c.chain);
  v.colours.group = Colour(s, "Group", c.group);
  v.colours.background = Colour(s, "Display", c.background, 1);
  v.colours.rapid = Colour(s, "Rapid", c.rapid);
  v.colours.feed = Colour(s, "Feed", c.feed);
  v.colours.taper = Colour(s, "Taper", c.taper);

  v.hatchSpacing = Real(s, kOptions, "HatchSpacing", 5);
  v.hatchAngle = Real(s, kOptions, "HatchAngle", 45);
  v.dimHeight = Real(s, kOptions, "DimHeight", 10);
  v.dimPlaces = Whole(s, kOptions, "DimPlaces", 3);
  // Places outside 0..15 fall back to 3.
  if (v.dimPlaces < 0 || v.dimPlaces > 15) v.dimPlaces = 3;

  for (int i = 0; i < 10; ++i) {
    const std::string digit = Int(i);
    // This uses get, not Text, so a name stored as empty stays empty; only a never-written name
    // gets "Layer N".
    v.layerNames[i] = s.get(kLayer, digit + "Name", v.layerNames[i]);
    const int fallback = kDefaultLayerColours[static_cast<size_t>(i)];
    const int colour = Whole(s, kLayer, digit + "Colour", fallback);
    // A layer colour outside 0..15 takes that layer's own default.
    v.layerColours[i] = (colour >= 0 && colour <= 15) ? colour : fallback;
  }
  const int on = Whole(s, kLayer, "LayerOn", 0);
  v.layerOn = (on >= 0 && on <= 9) ? on : 0;
  return v;
}

bool WriteWorkingState(RegistryStore& s, const RegistryValues& v) {
  bool ok = true;
  // `&=` keeps writing after a failed set, so one bad key does not stop the others from being
  // saved.
  ok &= s.set(kWire, "WireToolInUse", Int(std::max(1, v.wireToolInUse)));
  ok &= s.set(kWire, "Feedrate", v.feedrate);
  ok &= s.set(kWire, "Spindle", v.spindle);
  ok &= s.set(kWire, "Diameter", v.diameter);
  ok &= s.set(kWire, "UAxis", v.uAxis);
  ok &= s.set(kWire, "VAxis", v.vAxis);
  ok &= s.set(kWire, "valUV", v.valUV);
  ok &= s.set(kWire, "valXY", v.valXY);
  ok &= s.set(kWire, "ExtraZ", NumberText(v.extraZ));
  ok &= s.set(kWire, "ExtraW", NumberText(v.extraW));
  ok &= s.set(kWire, "Grid", v.grid);
  ok &= s.set(kDisplay, "Size", Int(static_cast<int>(v.size)));
  // A window closed minimised or maximised saves the fixed restore rectangle instead of its
  // current one.
  const WindowRect r = v.size == WindowState::Normal ? v.window : kRestoredWindowRect;
  ok &= s.set(kDisplay, "Top", Int(r.top));
  ok &= s.set(kDisplay, "Left", Int(r.left));
  ok &= s.set(kDisplay, "Width", Int(r.width));
  ok &= s.set(kDisplay, "Height", Int(r.height));
  return ok;
}

bool WriteRegistryValues(RegistryStore& s, const RegistryValues& v) {
  bool ok = WriteWorkingState(s, v);
  ok &= s.set(kDisplay, "AutoFit", Int(v.autoFit));
  ok &= s.set(kColour, "Stop", Int(v.colours.stop));
  ok &= s.set(kColour, "Chain", Int(v.colours.chain));
  ok &= s.set(kColour, "Group", Int(v.colours.group));
  // The background is stored plus one; Colour's offset of 1 undoes this on read.
  ok &= s.set(kColour, "Display", Int(v.colours.background + 1));
  ok &= s.set(kColour, "Feed", Int(v.colours.feed));
  ok &= s.set(kColour, "Rapid", Int(v.colours.rapid));
  ok &= s.set(kColour, "Taper", Int(v.colours.taper));
  ok &= s.set(kOptions, "HatchSpacing", NumberText(v.hatchSpacing));
  ok &= s.set(kOptions, "HatchAngle", NumberText(v.hatchAngle));
  ok &= s.set(kOptions, "DimHeight", NumberText(v.dimHeight));
  ok &= s.set(kOptions, "DimPlaces", Int(v.dimPlaces));
  for (int i = 0; i < 10; ++i) {
    ok &= s.set(kLayer, Int(i) + "Name", v.layerNames[i]);
    ok &= s.set(kLayer, Int(i) + "Colour", Int(v.layerColours[i]));
  }
  ok &= s.set(kLayer, "LayerOn", Int(v.layerOn));
  return ok;
}

DialogPosition ReadDialogPosition(const RegistryStore& s, const std::string& form, int width, int height,
                                  const ScreenRect& screen) {
  // Example: a screen 1000 wide at left 0 and a dialog 400 wide give a centred left of 300.
  const int centredLeft = screen.left + (screen.width - width) / 2;
  const int centredTop = screen.top + (screen.height - height) / 2;
  DialogPosition p;
  p.left = Whole(s, form.c_str(), "Left", centredLeft);
  p.top = Whole(s, form.c_str(), "Top", centredTop);
  // A dialog larger than the screen keeps its top left corner on it.
  p.left = std::max(screen.left, std::min(p.left, screen.left + screen.width - width));
  p.top = std::max(screen.top, std::min(p.top, screen.top + screen.height - height));
  return p;
}

bool WriteDialogPosition(RegistryStore& s, const std::string& form, const DialogPosition& pos) {
  bool ok = s.set(form, "Top", Int(pos.top));
  ok &= s.set(form, "Left", Int(pos.left));
  return ok;
}

}  // namespace zk
