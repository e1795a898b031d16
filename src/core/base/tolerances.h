#pragma once
// The kernel's named tolerances. All lengths are drawing units; the inputs are
// expected to be part-sized drawings (up to a few thousand units), where a
// tenth of a micron-scale chaining tolerance is well above rounding noise.
//
// Recomputed values are taken as equal after rounding, at a number of decimals
// that depends on what they are: angles in degrees at 3, stored coordinates
// and lengths at 4, pick tests at 5. The helpers below carry the decimals with
// the purpose, so a comparison says what it compares instead of how.

#include <algorithm>
#include <cmath>

#include "base/point.h"
#include "base/support.h"

namespace zk {

// --- Intersections -----------------------------------------------------------------

// Default ChainingTolerance (section ToolPathWire).
inline constexpr double kDefaultChainingTolerance = 0.001;
// Smallest intersection tolerance accepted from a setting.
inline constexpr double kMinimumIntersectionTolerance = 0.00002;
// One fifth of the default chaining tolerance.
inline constexpr double kDefaultIntersectionTolerance = 0.0002;
// A circle whose chord half-length margin is not above this touches the other
// element in one point instead of cutting it in two.
inline constexpr double kTangencyMargin = 0.00001;
// Two elements whose directions at a shared end differ by a sine below this
// continue each other smoothly: the joint is no corner to round.
inline constexpr double kSmoothJointSine = 0.00001;
// The squared length a line through two coincident points is given, so that
// its normal form stays finite.
inline constexpr double kCoincidentLineLength2 = 0.0000001;

struct KernelTolerances {
  // Decides "parallel", "not intersecting" and "concentric".
  double intersection = kDefaultIntersectionTolerance;

  // The tolerance the program runs with for a ChainingTolerance setting.
  static KernelTolerances FromChainingTolerance(double chaining) {
    KernelTolerances t;
    t.intersection = QZSLIP(std::max(chaining / 5.0, kMinimumIntersectionTolerance));
    return t;
  }
};

// --- Equality after rounding ---------------------------------------------------------

inline constexpr int kAngleDecimals = 3;       // degrees
inline constexpr int kCoordinateDecimals = 4;  // stored coordinates, radii and lengths
inline constexpr int kPickDecimals = 5;        // points found by the pick tests
// A break point this close to an arc's centre has no direction from it.
inline constexpr int kArcCentreDecimals = 3;
// Chamfer compares directions coarsely: one decimal of a radian, or of a
// degree for a whole turn.
inline constexpr int kChamferDirectionDecimals = 1;

namespace tolerance_detail {
// Two forms that differ at the rounding boundary; each caller keeps the one
// its comparison has always used.
inline bool DifferenceRoundsToZero(double a, double b, int decimals) {
  return QZROUND(a - b, decimals) == 0.0;
}
inline bool RoundToSame(double a, double b, int decimals) {
  return QZROUND(a, decimals) == QZROUND(b, decimals);
}
}  // namespace tolerance_detail

// One stored coordinate against another.
inline bool SameCoordinate(double a, double b) {
  return tolerance_detail::DifferenceRoundsToZero(a, b, kCoordinateDecimals);
}
// Points the store takes as one: a line between them has zero length.
inline bool SamePoint(Point2 a, Point2 b) { return SameCoordinate(a.x, b.x) && SameCoordinate(a.y, b.y); }
inline bool SamePoint(const Point3& a, const Point3& b) {
  return SamePoint(a.xy(), b.xy()) && SameCoordinate(a.z, b.z);
}
// Concentric arcs of the same radius lie on one circle.
inline bool SameRadius(double r1, double r2) {
  return tolerance_detail::DifferenceRoundsToZero(r1, r2, kCoordinateDecimals);
}
inline bool IsZeroRadius(double r) { return SameRadius(r, 0.0); }
// Two lengths, each rounded first (a typed radius against half a span).
inline bool SameLengthRounded(double a, double b) {
  return tolerance_detail::RoundToSame(a, b, kCoordinateDecimals);
}

// Angles in degrees, each rounded first.
inline double RoundAngle(double degrees) { return QZROUND(degrees, kAngleDecimals); }
inline bool SameAngle(double a, double b) { return tolerance_detail::RoundToSame(a, b, kAngleDecimals); }
// An arc's sweep that closes the circle.
inline bool IsFullTurn(double sweepDegrees) { return RoundAngle(sweepDegrees) == 360.0; }
// Two directions in degrees that agree once rounded, whole turns apart
// (359.9999999 and 0 included).
inline bool SameDirection(double a, double b) { return RoundAngle(std::remainder(a - b, 360.0)) == 0.0; }

// Points found by picking, compared more finely than stored coordinates.
inline bool SamePickedPoint(Point2 a, Point2 b) {
  return tolerance_detail::DifferenceRoundsToZero(a.x, b.x, kPickDecimals) &&
         tolerance_detail::DifferenceRoundsToZero(a.y, b.y, kPickDecimals);
}

inline bool AtArcCentre(Point2 p, Point2 centre) {
  return tolerance_detail::DifferenceRoundsToZero(p.x, centre.x, kArcCentreDecimals) &&
         tolerance_detail::DifferenceRoundsToZero(p.y, centre.y, kArcCentreDecimals);
}

// Whether directions alpha and beta (radians) point the same way when
// chamfer decides which end of a line moves.
inline bool SameChamferDirection(double alpha, double beta) {
  const double diff = alpha - beta;
  return QZROUND(diff, kChamferDirectionDecimals) == 0.0 ||
         std::fabs(QZROUND(QZRADTODEG(diff), kChamferDirectionDecimals)) == 360.0;
}

// A rotated view whose tilt brings the drawing plane edge-on: its cosine is
// 0 at the pick decimals, and nothing on the plane can be told apart.
inline bool IsEdgeOn(double cosTilt) { return QZROUND(cosTilt, kPickDecimals) == 0.0; }

// --- Angles of the edit operations ------------------------------------------------------

// Two arcs on one circle join when one starts where the other ends: half the
// last decimal at which angles are compared.
inline constexpr double kArcJoinAngleTolerance = 0.0005;
// The DXF writer's full circle: a sweep of +-360 at 4 decimals is written as
// a CIRCLE (or two half arcs), anything short of it as an ARC.
inline bool IsFullCircleForExport(double sweepDegrees) {
  return std::fabs(QZROUND(sweepDegrees, kCoordinateDecimals)) == 360.0;
}

// Trim's side test: a difference of directions this close to a full turn is
// taken as none, and beyond kSideTestSwapAngle the line's ends change roles.
inline constexpr double kSideTestFullTurn = 359.99;
inline constexpr double kSideTestSwapAngle = 45.0;

// --- Picking and construction guards ------------------------------------------------------

// Slack of a pick box's cheap rejection, so a crossing on the box edge is tested.
inline constexpr double kPickBoxSlack = 0.00001;
// Smallest slack with which a computed point is taken as lying on an element.
inline constexpr double kMinimumOnElementSlack = 0.0000001;
// Stands in for a zero radius when an angle is derived from a length along it.
inline constexpr double kNegligibleRadius = 1e-12;

// --- Duplicate removal ---------------------------------------------------------------------

// Exact method: two elements are one when every coordinate agrees at this
// many decimals, finer than the stored-coordinate tests so that near but
// distinct geometry survives.
inline constexpr int kDuplicateCoordinateDecimals = 5;
// Smart method: directions of lines from a shared end (radians) and arc
// angles (degrees) are compared at these decimals.
inline constexpr int kDuplicateDirectionDecimals = 3;
inline constexpr int kDuplicateArcAngleDecimals = 5;


// --- Fill pass lines -----------------------------------------------------------------------

// A straight entry is crossed from its start inclusive to its end exclusive:
// the crossing lies no further from the end than the entry is long (compared
// at the pick decimals) and is not the end itself (at the coordinate decimals).
inline bool WithinEntryLength(double length, double distanceToEnd) {
  return QZROUND(length - distanceToEnd, kPickDecimals) >= 0.0;
}
inline bool AtEntryEnd(double distanceToEnd) { return QZROUND(distanceToEnd, kCoordinateDecimals) == 0.0; }
// A point found on a circle really lies on it.
inline bool OnCircleRadius(double distanceFromCentre, double radius) {
  return tolerance_detail::RoundToSame(distanceFromCentre, radius, kPickDecimals);
}
// An angle in degrees as the fill compares it: rounded, with 360 read as 0.
inline double FillAngle(double degrees) {
  const double a = RoundAngle(degrees);
  return a == 360.0 ? 0.0 : a;
}

// --- Four-axis moves ------------------------------------------------------------------------

// A pair of guide points further apart than the machine's U or V travel; the
// distance is compared as a stored coordinate, so that rounding noise between
// two contours drawn alike does not break a travel of 0.
inline bool ExceedsTravel(double distance, double travel) {
  return QZROUND(distance, kCoordinateDecimals) > travel;
}
// The XY and UV levels lie apart: the wire can be extended to the guides.
inline bool HasGuideSpan(double levelDifference) { return QZROUND(levelDifference, kPickDecimals) != 0.0; }

// --- Toolpaths ------------------------------------------------------------------------

// A chain closes, or starts at the home point, when the points agree to this
// many decimals.
inline constexpr int kPathClosureDecimals = 3;
inline bool SamePathPoint(Point2 a, Point2 b) {
  return tolerance_detail::RoundToSame(a.x, b.x, kPathClosureDecimals) &&
         tolerance_detail::RoundToSame(a.y, b.y, kPathClosureDecimals);
}

// Decimals of the coordinates the default post dialect writes.
inline constexpr int kPostedDecimals = 4;
// What a written wire path may come nearer to a contour than its clearance:
// half a unit of the last posted decimal, less than any posted program can
// express or any machine can cut.
inline constexpr double kWrittenPathMargin = 0.5e-4;
// Two values the control is asked to hold in one offset register are one
// value when they differ by less than half a unit of the last posted decimal:
// no posted program could tell them apart.
inline constexpr double kSameRegisterValue = 0.5e-4;
// The shortest lead-in or lead-out worth making when a clear entry needs a
// smaller one than was asked for: ten units of the last posted decimal.
inline constexpr double kMinimumLead = 0.001;
// A lead shrunk to fit is rounded down to this many decimals, so the posted
// program and the note the user reads show the size that was cut.
inline constexpr int kShrunkLeadDecimals = 3;

// --- Moves inside a fill region -------------------------------------------------------------

// A point this close to a boundary of the region lies on it (and so in the
// region): half the last stored decimal, well above the rounding of the
// crossings a fill computes.
inline constexpr double kRegionBoundarySlack = 0.00005;
// A move and a boundary line whose directions differ by a sine below this
// run along each other: they do not cross.
inline constexpr double kParallelMoveSine = 1e-9;

}  // namespace zk

// --- Post-processing ----------------------------------------------------------------------

// An arc of a toolpath file whose ends lie at radii from its centre differing
// by more than this is refused by the post-processor: the machine would cut
// either a different circle or an error, and neither is the path drawn.
inline constexpr double kArcEndRadiusMismatch = 0.0001;
// How far a move of a posted program may land from the toolpath's move.
inline constexpr double kPostedPositionTolerance = 0.0001;
// A taper move's Z holds the taper angle; a zero taper is written as 1E-05,
// so angles up to this magnitude mean "no taper".
inline constexpr double kNoTaperAngle = 0.00001;
// Ordinary moves carry the working level in Z; arcs write it with at most
// nine decimals, so a Z this close to the level is the level, not a taper.
inline constexpr double kSameLevel = 0.000000001;
