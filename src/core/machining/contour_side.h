#pragma once
// Which side of each closed contour the wire cuts. Group to Chain turns
// contours by layer, so where a part and its holes share one layer (most
// drawings from other programs) one compensation side would cut the holes
// from outside like the outline. By nesting, a contour inside an odd number
// of others is a hole of the part and is cut from inside, the others from
// outside; a die has every contour cut from inside.

#include <vector>

#include "geom/path_list.h"

namespace zk {

enum class ContourSide {
  Part,       // holes from inside, outlines from outside
  Die,        // every contour from inside
  AsChained,  // the chain's own direction decides with the compensation side
};

struct ContourSides {
  std::vector<bool> turned;      // the chain was reversed for its side
  std::vector<bool> wireInside;  // closed chains: the wire cuts inside the contour
};

// Reverses the closed chains whose direction would put the wire on the
// wrong side for `compensation` (parameter 16). Open chains, and every
// chain with compensation off, are left as they are.
ContourSides TurnForSide(std::vector<PathList>& chains, ContourSide side, double compensation);

}  // namespace zk
