#pragma once
// What the point and line commands read from their picks and hand back to
// the controller: the picked line or arc as plain geometry, and solutions
// appended at once or offered as candidates.

#include <vector>

#include "geom/construct_lines.h"
#include "geom/construct_points.h"
#include "ops/append.h"

namespace zk {

class Controller;
class ElementStore;

// A line or thick line slot as its two ends.
LineGeom LineOfSlot(const ElementStore& store, int32_t slot);
// An arc or thick arc slot.
ArcGeom ArcOfSlot(const ElementStore& store, int32_t slot);

// The intersection tolerance the program runs with.
double IntersectionTolerance(Controller& c);

// One solution is appended and the command repeats; two or more are offered
// as point candidates; an error is reported (the command restarts).
void FinishWithPoints(Controller& c, const PointSolutions& s);
// Lines: offered as candidates (even one, so the user confirms it), or the
// error reported when there are none.
void OfferLines(Controller& c, const std::vector<Segment>& lines, GeoError noneError);

// The append context of candidates: the internal layer.
AppendContext CandidateContext(Controller& c);

}  // namespace zk
