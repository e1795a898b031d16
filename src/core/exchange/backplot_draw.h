#pragma once
// Drawing a backplot move through the renderer, on whatever canvas the
// current window has: feed moves as wide paths of the wire's diameter, rapids
// dotted, wire lines in the taper colour, drills as the stop-colour marker
// with the wire circle around it.

#include "exchange/backplot.h"
#include "store/element.h"

namespace zk {

class Renderer;

// The move as the working element drawToolpathMove takes (a thick line or
// arc when the wire has a diameter); a drill gives its wire circle.
WorkElem BackplotMoveElement(const BackplotMove& m);

// Draws the move unless the tool filter hides it. The caller sets the view's
// toolpath display while a backplot is shown.
void DrawBackplotMove(Renderer& renderer, const BackplotMove& m);

}  // namespace zk
