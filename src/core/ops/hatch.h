#pragma once
// Hatching: the area inside a closed outer chain and outside its islands
// filled with parallel hatch lines (element type 7), all carrying one new
// hatch number in their link, so that they can be deleted, undeleted or
// turned into ordinary lines together. The passes are the destruct fill's
// (geom/region_fill.h) on the chains as drawn, without any offset.

#include <functional>
#include <vector>

#include "geom/path_list.h"
#include "geom/region_fill.h"

namespace zk {

class ElementStore;
struct AppendContext;

enum class HatchStatus { Done, NotClosed, ZeroSpacing, Abandoned };

struct HatchOutcome {
  HatchStatus status = HatchStatus::Done;
  int notClosedChain = 0;  // from 1
  int hatchNumber = 0;     // the run's number; 0 when it made no line
  int lines = 0;
};

// The first chain is the outer boundary, every further one an island. New
// lines lie at Z 0 on the context's layer in its colour. `abort` is asked
// before every pass line. A run that makes no line (and was not abandoned)
// gives its hatch number back.
HatchOutcome HatchChains(ElementStore& store, AppendContext& ctx, const std::vector<PathList>& chains,
                         double spacing, double angle, const std::function<bool()>& abort = {});

// Every live hatch line of `hatchNumber` becomes an ordinary line on its
// layer in its colour. Returns how many.
int HatchToLines(ElementStore& store, int hatchNumber);

}  // namespace zk
