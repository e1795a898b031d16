#pragma once
// Editing existing lines and arcs: trim or extend, break, chamfer and offset.
// Each operation takes the slots and pick records the command collected and
// does the whole edit at once; which side the user meant arrives as explicit
// pick points. Errors are reported here (geometry codes through the append
// context's error sink) and returned, so the command only decides its next
// prompt.

#include <cstdint>
#include <vector>

#include "ops/append.h"
#include "base/geometry_error.h"
#include "base/point.h"
#include "base/tolerances.h"

namespace zk {

class ElementStore;

// What a pick of a line or arc recorded: its nearer end (the pick point), its
// other end, and the point of the element where it was clicked.
struct ElementPick {
  Point3 nearEnd;
  Point3 farEnd;
  Point2 on;
};

struct EditContext {
  AppendContext append;   // current level, colour, layer, drawing, error sink
  KernelTolerances tol;
  bool arcFlip = false;   // toggle "Arc less than or greater than 180 degrees"
};

enum class EditStatus {
  Done,     // the drawing changed
  Refused,  // wrong picks or values: a beep, nothing changed
  Failed,   // a message was shown, nothing changed
};

struct EditResult {
  EditStatus status = EditStatus::Done;
  GeoError error = GeoError::None;  // the geometry error reported, if any
  int message = 0;                  // another message shown (table number), if any
  std::vector<int32_t> created;     // slots appended by the edit
  bool done() const { return status == EditStatus::Done; }
};

enum class TrimMode { Single, Double };
enum class OffsetMode { Copy, Move };

// Trim or extend element a (line, thick line or arc) to where it meets b; in
// double mode b is then trimmed to a as well. Writes the Oops trim record.
EditResult TrimElements(ElementStore& store, EditContext& ctx, int32_t a, const ElementPick& pickA,
                        int32_t b, const ElementPick& pickB, TrimMode mode);
// The last step of a trim on its own (automatic trimming of the circle
// constructions): the element keeps the part on the side of its pick and ends
// exactly at x; a line's new end takes z. No Oops record.
EditResult TrimElementToPoint(ElementStore& store, EditContext& ctx, int32_t slot,
                              const ElementPick& pick, Point2 x, double z);

// Splits a line, thick line or arc at the point of it nearest to p.
EditResult BreakAtPoint(ElementStore& store, EditContext& ctx, int32_t slot, Point3 p);
EditResult BreakAtMiddle(ElementStore& store, EditContext& ctx, int32_t slot);
// Replaces the element by n equal pieces (n < 2 does nothing).
EditResult BreakMultiple(ElementStore& store, EditContext& ctx, int32_t slot, int n);

// Cuts two lines back from their intersection by c1 and c2 and joins the cut
// ends with a new line; k1 and k2 are where the lines were picked.
EditResult Chamfer(ElementStore& store, EditContext& ctx, int32_t line1, Point2 k1, int32_t line2,
                   Point2 k2, double c1, double c2);

// A parallel line at |distance| on the side of the click q.
EditResult LineOffset(ElementStore& store, EditContext& ctx, int32_t line, const ElementPick& pick,
                      Point2 q, double distance, OffsetMode mode);
// A concentric arc |distance| farther out or in, towards the click q.
EditResult ArcOffset(ElementStore& store, EditContext& ctx, int32_t arc, Point2 q, double distance,
                     OffsetMode mode);

// Values the edit dialogs offer again.
struct EditDefaults {
  double offset = 1;   // shared by line and arc offset
  int breakCount = 2;  // at least 2
  void rememberOffset(double d) { offset = d; }
  void rememberBreakCount(int n) { breakCount = n < 2 ? 2 : n; }
};

}  // namespace zk
