#pragma once
// What the Layers and Colour dialogs change, kept in one place: a layer's
// colour (drawing table, palette, per-user store), the current layer and
// drawing colour, the layer names and the special colours.

#include <cstdint>
#include <string>

namespace zk {

class Workspace;

// Layer `layer` takes palette colour `colour`; its `<digit>Colour` key and
// `Pen` are written.
void SetLayerColour(Workspace& app, int layer, int colour);
// The current layer and with it the drawing colour; `LayerOn` is written.
void SetCurrentLayer(Workspace& app, int layer);
// The ten names into the drawing's table; the `<digit>Name` keys are written.
void SetLayerName(Workspace& app, int layer, const std::string& name);
void WriteLayerNames(Workspace& app);

// The special colours by their key in the `Colour` section.
enum class SpecialColour { Group, Chain, Rapid, Feed, Taper, Stop, Background };
int32_t SpecialColourValue(const Workspace& app, SpecialColour which);
// Stores the colour, in the palette and under its key (`Display` one more).
void SetSpecialColour(Workspace& app, SpecialColour which, int32_t value);

}  // namespace zk
