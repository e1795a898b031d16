#pragma once
// The axes, the rotation-centre marker and the snap grid. All are drawn in
// not-XOR mode, so drawing them a second time removes them.

#include "view/display_settings.h"
#include "view/view_state.h"

namespace zk {

class Renderer;

// Grid dots are drawn only when neighbours are at least this many pixels apart.
inline constexpr double kMinGridPixels = 5;
bool GridShown(double spacing, double scale);

// Each draws into the renderer's current window and returns false when
// there is no surface.
bool DrawAxes(Renderer& r, const ViewState& view, const DisplaySettings& settings);
bool DrawRotationCentre(Renderer& r, const ViewState& view, const DisplaySettings& settings);
// Returns the number of dots set.
long DrawGrid(Renderer& r, const ViewState& view);
// Axes when visible, the rotation centre, and the grid.
void DrawAxesAndGrid(Renderer& r, const ViewState& view, const DisplaySettings& settings);

}  // namespace zk
