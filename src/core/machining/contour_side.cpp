/*
 * Chooses, for each closed chain, which side the wire cuts, and reverses chains so that their
 * direction puts the wire on the requested side. Nesting depth and the sign of the area decide
 * this. The returned flags record which chains were turned and where the wire now cuts.
 */
#include "machining/contour_side.h"

#include "geom/contour_nesting.h"
#include "geom/region_fill.h"
#include "toolpath/operation_params.h"

namespace zk {

ContourSides TurnForSide(std::vector<PathList>& chains, ContourSide side, double compensation) {
  ContourSides out;
  out.turned.assign(chains.size(), false);
  out.wireInside.assign(chains.size(), false);
  const bool left = compensation == kCompensationLeft;
  // Any compensation value other than left or right counts as off. The chains are then left
  // unturned, but wireInside is still recorded.
  const bool on = compensation == kCompensationLeft || compensation == kCompensationRight;
  const std::vector<int> depth = NestingDepths(chains);
  for (size_t i = 0; i < chains.size(); ++i) {
    if (depth[i] < 0) continue;
    // Counter-clockwise, the inside lies to the left of travel.
    const bool ccw = SignedArea(chains[i]) > 0;
    // For example, a counter-clockwise chain with right compensation has the wire outside.
    const bool inside = ccw == left;
    out.wireInside[i] = inside;
    if (!on || side == ContourSide::AsChained) continue;
    // A depth of 1, inside one outer contour, makes the chain a hole cut from inside under Part.
    const bool wanted = side == ContourSide::Die || depth[i] % 2 == 1;
    if (wanted == inside) continue;
    chains[i] = ReversedPath(chains[i]);
    out.turned[i] = true;
    out.wireInside[i] = wanted;
  }
  return out;
}

}  // namespace zk
