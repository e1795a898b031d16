#pragma once
// Offsetting a toolpath element list by a signed distance: the wire radius of
// a profile, a chain offset or fillet, the four-axis preparation. Positive d
// moves the path to the left of travel. Outside corners are rolled (an arc of
// radius |d| about the corner) or left sharp; elements the offset swallows are
// dropped (or kept as points in four-axis mode); a result that still crosses
// itself is reported, never handed back as a clean contour.

#include <functional>
#include <optional>
#include <string_view>

#include "base/point.h"
#include "base/tolerances.h"
#include "geom/path_list.h"

namespace zk {

enum class CornerStyle { Roll, Sharp };

// Text the caller shows, followed by the running pair count.
inline constexpr std::string_view kOffsetProgressText = "Processing Data";
// Code the caller sees when the user abandoned the offset.
inline constexpr int kOffsetEscapeCode = 27;

// Whether the outside corners have been rolled for this list already. The
// caller keeps it with the list: loading a chain starts a fresh state.
struct OffsetState {
  bool cornersRolled = false;
  int lastSide = 0;  // sign of the previous offset's d
};

struct OffsetOptions {
  CornerStyle corners = CornerStyle::Sharp;
  // Every eliminated chain entry stays as a point, so the result keeps one
  // entry per entry of the chain.
  bool fourAxis = false;
  // Any elimination abandons the offset (corner constructions need the
  // elements they were given).
  bool cornerConstruction = false;
  // Line joints keep the previous line's end Z (a profile run); otherwise Z
  // is interpolated along the trimmed line.
  bool keepJointZ = true;
  double chainingTolerance = kDefaultChainingTolerance;
  double intersectionTolerance = kDefaultIntersectionTolerance;
  // Called every 20 joined pairs with the running count; false abandons.
  std::function<bool(int pairs)> progress;
};

enum class OffsetStatus {
  Ok,
  Swallowed,            // nothing survived: the path is smaller than the offset
  Aborted,              // the user or the corner construction abandoned it
  ArcArcJoinFailed,     // intersection failure 1: the path has a gap there
  LineArcJoinFailed,    // intersection failure 2
  SelfIntersecting,     // the joined contour crosses itself
  InvalidInput,         // a value that is not a number, or a stray start entry; list unchanged
};

struct OffsetResult {
  OffsetStatus status = OffsetStatus::Ok;
  bool closed = false;
  // 0, or 1 / 2 as the writer's intersection failure flag (kept even when the
  // contour also crosses itself).
  int intersectionFailure = 0;
  std::optional<Point2> failureAt;    // the corner left unjoined
  std::optional<Point2> crossingAt;   // where the contour crosses itself
  int escapeCode = 0;                 // kOffsetEscapeCode when aborted
  // The offset path; the input unchanged when aborted or invalid.
  PathList list;
};

OffsetResult Offset(const PathList& input, double d, const OffsetOptions& options, OffsetState& state);

}  // namespace zk
