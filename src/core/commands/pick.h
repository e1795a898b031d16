#pragma once
// Picking and snapping: turns the mouse position into an existing element or
// a point of the drawing. Three routines serve every command: SnapPoint finds
// a point element, the origin or an end point near the cursor; PickElement
// finds the element under the cursor; PickPoint combines them into the one
// rule every point-picking command uses. All work in drawing units inside a
// square gravity box around the cursor and leave their result in PickState.

#include <cstdint>
#include <vector>

#include "view/display_settings.h"
#include "view/extents.h"
#include "view/screen_map.h"
#include "view/view_state.h"

namespace zk {

class ElementStore;

// What a pick found.
enum class PickHit {
  None,     // nothing: the pick point is the mouse position with z = 0
  Point,    // a point element
  Origin,   // the drawing origin (slot = element count + 1)
  EndPoint, // an end of a line, arc or thick line snapped to
  Element,  // an element under the cursor (PickElement)
};

// The pick record the commands read.
struct PickRecord {
  PickHit kind = PickHit::None;
  int32_t slot = -1;           // -1 nothing; element count + 1 the origin
  double x = 0, y = 0, z = 0;  // the point the command uses
  double farX = 0, farY = 0, farZ = 0;  // the other end of a picked line or arc
  double onX = 0, onY = 0;     // the point of the picked element at the cursor
  double radius = 0;           // picked arc's radius, negated when picked nearer its end
  double arcStart = 0, arcEnd = 0;  // picked arc's angles, swapped when nearer its end

  bool found() const { return slot >= 0; }
};

// The picker's state, owned by whoever drives the drawing window.
struct PickState {
  DrawingPoint mouse;    // mouse position in drawing units (never grid-rounded)
  bool reverse = false;  // Ctrl held: slots are searched from the highest down
  PickRecord record;     // result of the last pick routine
  DrawingPoint lastPick; // where the last element was picked (on-element point)
};

// The window the pick happens in: its gravity box and, for rotated views,
// the projection that raised points are mapped back through.
struct PickView {
  double box = 8;   // half-size b in drawing units, before any widening
  ScreenMap map;

  bool rotated() const { return map.rotated(); }
  // b from the window's pick aperture (GravityField / scale).
  static PickView For(const ViewState& view, const DisplaySettings& settings, int window);
};

// Rotated views widen the gravity box by this factor.
inline constexpr double kRotatedBoxFactor = 1.4;

// What the running command lets a pick find. PickFilterFor builds it from the
// command's PickRules and the controller's situation; tests spell it out.
struct PickFilter {
  enum class Scope {
    Drawing,     // slots 11 to the element count
    Candidates,  // candidate choice: scratch slots 1 to candidateCount + 1
    List,        // a group's element list
  };
  Scope scope = Scope::Drawing;
  int32_t candidateCount = 0;
  std::vector<int32_t> list;

  // PickElement exclusions.
  bool skipLinked = false;       // a chain or group list is being built: members are taken
  bool skipFree = false;         // chain commands: only chain or group members
  int32_t skipSlotA = 0, skipSlotB = 0;  // On Corner: its first and second selection
  bool textPickable = true;      // texts (type 8)
  bool annotationsPickable = false;  // dimensions and hatch lines

  // SnapPoint: stop after point elements (chain commands, Analyse).
  bool pointsOnly = false;
  // The "Pick snaps to endpoint or midpoint" toggle: no end-point snapping...
  bool snapEnds = true;
  // ...and element picks give the midpoint (unless the command needs the ends).
  bool midpoint = false;
};

// What a command asks of every pick it makes, beyond the kind of each pick.
// Each command class holds its own; the default suits drawing commands.
struct PickRules {
  bool anyType = false;         // texts, dimensions and hatch lines too (colour, layer, group edits)
  bool needsEnds = false;       // the real end even with the midpoint toggle on
  bool membersOnly = false;     // only chain or group members (the chain and group commands)
  bool pointsOnly = false;      // snapping stops after point elements
  bool textPickable = true;     // texts (type 8)
  bool annotationsPickable = false;  // dimensions and hatch lines
  bool skipSelections = false;  // the first and second selection cannot be picked again (On Corner)
  bool makingChain = false;     // a chain is being walked: texts and annotations are never part of it
  // When not empty, only these slots can be picked (the branches offered
  // while a chain is walked, a group's members).
  std::vector<int32_t> onlySlots;
};

// The commands that pick a whole chain or group by one of its members.
inline PickRules ChainMemberRules() {
  PickRules r;
  r.membersOnly = true;
  r.pointsOnly = true;
  return r;
}
// The commands that change any element, whatever its type.
inline PickRules AnyTypeRules() {
  PickRules r;
  r.anyType = true;
  return r;
}

// The controller's situation that decides a PickFilter.
struct PickSituation {
  PickRules rules;
  bool midpointToggle = false;
  bool candidateMode = false;
  int32_t candidateCount = 0;
  const std::vector<int32_t>* groupList = nullptr;  // a group's element list is active
  bool buildingList = false;   // a chain or group element list is being built
  bool groupToChain = false;   // Group to Chain is running
  int32_t firstSelection = 0, secondSelection = 0;
};

PickFilter PickFilterFor(const PickSituation& s);

// The mouse position of a window pixel: the inverse view transform, mapped
// back to the plane z = 0 in rotated views. Not rounded to the grid.
DrawingPoint MousePosition(const ScreenMap& map, double px, double py);

// A drawing point (x, y, z) where the view draws it, mapped back to z = 0 as
// the mouse position is.
DrawingPoint ProjectBack(const ScreenMap& map, double x, double y, double z);

// The nearest grid multiple: Int((v + g/2) / g) * g. Unchanged when g <= 0.
double GridRound(double v, double grid);
DrawingPoint GridRound(DrawingPoint p, double grid);

// Finds the nearest visible point element, else the origin, else the nearest
// end point. `level` is the z of the origin snap. Reads the store without
// touching its working element. Returns whether something was found.
bool SnapPoint(PickState& st, const ElementStore& store, const PickView& view, const PickFilter& filter,
               double level);

// Finds the nearest pickable element and loads it into the working element.
// `measure` sizes texts (nullptr: the estimate the extents use).
bool PickElement(PickState& st, ElementStore& store, const PickView& view, const PickFilter& filter,
                 const TextMeasure* measure = nullptr);

// SnapPoint, else PickElement; the record's pick point is the result (the
// mouse position with z = 0 when nothing was found).
bool PickPoint(PickState& st, ElementStore& store, const PickView& view, const PickFilter& filter,
               double level, const TextMeasure* measure = nullptr);

}  // namespace zk
