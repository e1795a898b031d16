#pragma once
// Offset Chain and Fillet Chain: a chain file loaded, offset with the path
// offset, and the result appended as new elements. Fillet offsets out, back
// twice as far and out again, so every corner gets an arc of the distance and
// the straight parts return onto the chain, which is then deleted.

#include <cstdint>
#include <vector>

#include "chains/chain_context.h"
#include "geom/path_offset.h"

namespace zk {

struct AppendContext;

// Added to every offset distance: the side bias the offset expects.
inline constexpr double kOffsetSideBias = 0.00000000000317;

struct ChainOffsetRequest {
  int chain = 0;          // the picked chain's number
  double distance = 0;    // signed: positive to the left of travel
  int repetitions = 1;    // 0 or less counts as 1
  CornerStyle corners = CornerStyle::Sharp;
  bool fillet = false;
  // Link of the new elements: 0 (free) or a group's negative number.
  int newLink = 0;
  // The corner construction: any swallowed element abandons the run.
  bool cornerConstruction = false;
};

struct ChainOffsetResult {
  bool ran = false;                // the chain file was there and loaded
  bool aborted = false;            // Escape, or the corner construction gave up
  OffsetStatus status = OffsetStatus::Ok;  // of the last offset
  std::vector<int32_t> created;    // new slots
};

ChainOffsetResult OffsetChain(ChainContext& ctx, AppendContext& append, const ChainOffsetRequest& request);

}  // namespace zk
