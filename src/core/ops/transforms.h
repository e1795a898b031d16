#pragma once
// Moving, copying, rotating, scaling and mirroring a selection of elements
// about the rotation centre. The selection is a list of slots; copy passes
// leave transformed copies behind and keep the selection (updated to the
// slots that now hold it) where it was.

#include <cstdint>
#include <vector>

#include "base/point.h"
#include "store/element.h"

namespace zk {

class ElementStore;

inline constexpr double kDefaultChordalDeviation = 0.01;

enum class ScaleAxis { None, X, Y, Z };

// The values of the transform dialog.
struct XformValues {
  double dx = 0;
  double dy = 0;
  double dz = 0;
  double scale = 1;  // about the rotation centre
  ScaleAxis axis = ScaleAxis::None;
  double angle = 0;  // degrees counter-clockwise about the rotation centre
  int repetitions = 1;
};

// The transform of one repetition, applied to a point: rotation about the
// centre, then scale and offset (with an axis: that coordinate only, no rotation).
struct PointTransform {
  Point2 centre;
  double angle = 0;  // degrees
  double scale = 1;
  double dx = 0;
  double dy = 0;
  double dz = 0;
  ScaleAxis axis = ScaleAxis::None;

  Point3 apply(Point3 p) const;
  // Repetition i of the dialog's values: i times the offsets and the angle,
  // scale 1 + i·(s − 1), the offsets widened so the scale is about the centre.
  static PointTransform Repetition(const XformValues& v, Point2 centre, int i);
};

// Transforms an element's points; arcs also turn and scale their radius,
// thick lines scale their half-width; text keeps its height.
void TransformElement(WorkElem& e, const PointTransform& t);

enum class MirrorAxes { XAndY, XOnly, YOnly };
// Reflects x about the centre's x and/or y about its y; arcs keep running
// counter-clockwise.
void MirrorElement(WorkElem& e, Point2 centre, MirrorAxes axes);

struct TransformSettings {
  Point2 centre;  // the rotation centre
  double chordalDeviation = kDefaultChordalDeviation;  // ChordalDeviation; 0 means the default
};

enum class TransformStatus {
  Done,
  MoveWithRepetitions,  // refused with a message; nothing changed
  Cancelled,            // the arcs-to-lines question was cancelled; nothing changed
  Aborted,              // stopped between passes; the passes done stay
};

struct TransformResult {
  TransformStatus status = TransformStatus::Done;
  int passes = 0;
  std::vector<int32_t> created;  // slots appended
};

// The transform of the dialog's OK: checks, arcs to chords for an X or Y
// scale (asking first), then the repetitions.
TransformResult TransformSelection(ElementStore& store, std::vector<int32_t>& selection,
                                   const XformValues& values, bool copy,
                                   const TransformSettings& settings);

// Replaces every arc of the selection by chords no farther than the deviation
// from it; the chords keep the arc's colour, layer and membership and take its
// place in the selection. Returns the chord slots.
std::vector<int32_t> ArcsToChords(ElementStore& store, std::vector<int32_t>& selection,
                                  double deviation);

// Mirror of the selection in slot order. Copy: the originals stay and become
// free, the mirrored copies are the selection afterwards.
TransformResult MirrorSelection(ElementStore& store, std::vector<int32_t>& selection,
                                MirrorAxes axes, bool copy, Point2 centre);

// Moves or copies the selection by the vector from `from` to `to`.
TransformResult MoveByPoint(ElementStore& store, std::vector<int32_t>& selection, Point2 from,
                            Point2 to, bool copy);

// Moves the whole drawing so that p becomes the origin. Returns the number of
// elements moved.
int SetAsDatum(ElementStore& store, Point2 p);

}  // namespace zk
