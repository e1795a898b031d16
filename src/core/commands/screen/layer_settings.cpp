/*
 * Writes layer and special-colour changes into every place that holds them: the drawing's layer
 * table, the palette, the settings in app.reg and, when a registry is attached, the Layer and
 * Colour sections of the store. Each layer setter checks its range first and does nothing for a
 * value out of range. SetLayerName changes memory only; the names reach the store through
 * WriteLayerNames, so a caller can edit several names and write all ten once. Special colours go
 * through SlotOf, which maps each enum value to its settings field, palette entry and key.
 */
#include "commands/screen/layer_settings.h"

#include "base/registry_store.h"
#include "workspace/workspace.h"

namespace zk {

namespace {

constexpr const char* kLayerSection = "Layer";
constexpr const char* kColourSection = "Colour";

// With no registry attached, every change stays in memory only.
void Remember(Workspace& app, const char* section, const std::string& key, const std::string& value) {
  if (app.registry) app.registry->set(section, key, value);
}

// The store's value 65793 (RGB 1, 1, 1) stands for the window colour of the
// system, which this platform's windows draw white.
constexpr int32_t kSystemWindowValue = 65793;

// Red is the low byte, green the next and blue the third. For example, 255 gives 255, 0, 0 and
// 65536 gives 0, 0, 1.
Rgb ShownRgb(int32_t v) {
  if (v == kSystemWindowValue) return {255, 255, 255};
  return {static_cast<uint8_t>(v & 255), static_cast<uint8_t>((v >> 8) & 255), static_cast<uint8_t>((v >> 16) & 255)};
}

// Member pointers let one getter and one setter serve every special colour.
struct ColourSlot {
  int32_t ColourSettings::*value;
  Rgb SpecialColours::*rgb;
  const char* key;
};

ColourSlot SlotOf(SpecialColour which) {
  switch (which) {
    case SpecialColour::Group: return {&ColourSettings::group, &SpecialColours::group, "Group"};
    case SpecialColour::Chain: return {&ColourSettings::chain, &SpecialColours::chain, "Chain"};
    case SpecialColour::Rapid: return {&ColourSettings::rapid, &SpecialColours::rapid, "Rapid"};
    case SpecialColour::Feed: return {&ColourSettings::feed, &SpecialColours::feed, "Feed"};
    case SpecialColour::Taper: return {&ColourSettings::taper, &SpecialColours::taper, "Taper"};
    case SpecialColour::Stop: return {&ColourSettings::stop, &SpecialColours::stop, "Stop"};
    // Background, like any value outside the enum, falls through to the return below, whose key is
    // "Display".
    case SpecialColour::Background: break;
  }
  return {&ColourSettings::background, &SpecialColours::background, "Display"};
}

}  // namespace

void SetLayerColour(Workspace& app, int layer, int colour) {
  // Only layers 0 to 9 and palette colours 0 to 15 are accepted.
  if (layer < 0 || layer > 9 || colour < 0 || colour > 15) return;
  const auto l = static_cast<size_t>(layer);
  app.drawing.layers.colours[l] = colour;
  app.palette.layerColour[l] = colour;
  app.reg.layerColours[l] = colour;
  Remember(app, kLayerSection, std::to_string(layer) + "Colour", std::to_string(colour));
  // "Pen" is written as well, so it holds the colour last given to any layer.
  Remember(app, kColourSection, "Pen", std::to_string(colour));
}

void SetCurrentLayer(Workspace& app, int layer) {
  if (layer < 0 || layer > 9) return;
  app.drawing.currentLayer = layer;
  // The drawing colour follows the layer's entry in the drawing table, so a later SetLayerColour
  // on this layer does not change currentColour.
  app.drawing.currentColour = app.drawing.layers.colours[static_cast<size_t>(layer)];
  app.reg.layerOn = layer;
  Remember(app, kLayerSection, "LayerOn", std::to_string(layer));
}

void SetLayerName(Workspace& app, int layer, const std::string& name) {
  if (layer < 0 || layer > 9) return;
  app.drawing.layers.names[static_cast<size_t>(layer)] = name;
  // Nothing is written to the store here; WriteLayerNames writes all ten names.
  app.reg.layerNames[static_cast<size_t>(layer)] = name;
}

void WriteLayerNames(Workspace& app) {
  for (int i = 0; i < 10; ++i)
    Remember(app, kLayerSection, std::to_string(i) + "Name", app.drawing.layers.names[static_cast<size_t>(i)]);
}

int32_t SpecialColourValue(const Workspace& app, SpecialColour which) { return app.reg.colours.*(SlotOf(which).value); }

void SetSpecialColour(Workspace& app, SpecialColour which, int32_t value) {
  const ColourSlot s = SlotOf(which);
  app.reg.colours.*(s.value) = value;
  app.palette.special.*(s.rgb) = ShownRgb(value);
  // Only Background is stored one higher than it is held; for example, a held 100 is written as
  // 101.
  Remember(app, kColourSection, s.key, std::to_string(which == SpecialColour::Background ? value + 1 : value));
}

}  // namespace zk
