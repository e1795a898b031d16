#pragma once
// What every command states about itself before it runs: its number, the
// control that starts it, the prompt it starts with and what its first pick
// must be. Each command class carries its own (command.h); scripts and tests
// walk the table of them all.

#include <string>
#include <vector>

namespace zk {

class MessageTable;

// What a pick at a stage has to hit.
enum class PickKind {
  None,         // no pick: the command opens a dialog
  Free,         // the mouse position itself (Sketch)
  Point,        // a point: snapped to an element point, else the mouse position
  // A point on an element: a point element, the origin or an end point inside
  // the gravity box when there is one, else the clicked point of the element
  // under the cursor (Break at Point breaks where the user clicked).
  PointOnElement,
  Element,      // any element
  Line,         // a line (or thick line)
  Arc,          // an arc
  LineOrArc,    // a line, thick line or arc
  Corner,       // two elements meeting at the pick
  ChainMember,  // an element of a chain or group
  Window,       // a rubber-band window
  HatchLine,    // a hatch line
};

struct CommandInfo {
  int number = 0;
  const char* control = "";  // starting control ("mnuLPointPoint"); "" for keys only
  int controlIndex = -1;     // tool bar tag when the control is a tool bar
  const char* otherControl = "";  // a second control that starts the same command
  int promptMsg = 0;         // start prompt
  PickKind firstPick = PickKind::None;
  bool needsXYView = false;  // dimension entries: refused in a rotated view
  // Group selection: the window prompt is followed by " Group" and this
  // suffix (" of Points" ...), 0 for none.
  bool group = false;
  int groupSuffixMsg = 0;
};

// Every numbered command, in menu order, once for each control that starts it.
const std::vector<CommandInfo>& CommandTable();

// Command numbers the controller refers to by name.
namespace cmd {
inline constexpr int None = 0;
inline constexpr int Sketch = 5102;
inline constexpr int EndPoint = 5103;
inline constexpr int MidPoint = 5104;
inline constexpr int PointCentre = 5105;
inline constexpr int PointLineLine = 5106;
inline constexpr int PointLineArc = 5107;
inline constexpr int PointArcArc = 5108;
inline constexpr int PointOnPCD = 5109;
inline constexpr int PointOnLine = 5110;
inline constexpr int PolarPoint = 5111;
inline constexpr int PointDelete = 5112;
inline constexpr int PointOnCentres = 5114;
inline constexpr int LinePointPoint = 5201;
inline constexpr int LinePointAngle = 5202;
inline constexpr int LinePointArc = 5203;
inline constexpr int LineArcAngle = 5204;
inline constexpr int RectPoints = 5205;
inline constexpr int LineHorizontal = 5206;
inline constexpr int LineVertical = 5207;
inline constexpr int LineOffset = 5208;
inline constexpr int Chamfer = 5209;
inline constexpr int LineDelete = 5211;
inline constexpr int LineArcArc = 5213;
inline constexpr int Perpendicular = 5215;
inline constexpr int OnCorner = 5216;
inline constexpr int CircleCentrePoint = 5302;
inline constexpr int CircleTwoPoints = 5303;
inline constexpr int CircleThreePoints = 5304;
inline constexpr int CirclePointArc = 5305;
inline constexpr int CircleArcArc = 5306;
inline constexpr int CircleLineLine = 5307;
inline constexpr int CircleLineArc = 5308;
inline constexpr int CircleLinePoint = 5309;
inline constexpr int ArcOffset = 5310;
inline constexpr int CircleDelete = 5311;
inline constexpr int TrimOrExtend = 5401;
inline constexpr int BreakAtPoint = 5402;
inline constexpr int BreakAtMiddle = 5403;
inline constexpr int BreakMultiple = 15403;
inline constexpr int RotationCentre = 5405;
inline constexpr int SetDatum = 5415;
inline constexpr int MoveByPoint = 15201;
inline constexpr int UndoChain = 5410;
inline constexpr int DeleteChain = 5411;
inline constexpr int OffsetChain = 5412;
inline constexpr int ReverseChain = 5413;
inline constexpr int FilletChain = 15412;
inline constexpr int GridSpacing = 5507;
inline constexpr int ChangeColour = 5508;
inline constexpr int GroupAll = 5509;
inline constexpr int GroupPoints = 5510;
inline constexpr int ModifyGroup = 5512;
inline constexpr int ChangeLayer = 5513;
inline constexpr int GroupLines = 5515;
inline constexpr int GroupArcs = 5516;
inline constexpr int GroupColour = 5517;
inline constexpr int GroupLinesArcs = 5518;
// Group to Chain has no number of its own in the menus; its picks need one.
inline constexpr int GroupToChain = 5519;
inline constexpr int DimPoints = 5601;
inline constexpr int DimElement = 5602;
inline constexpr int DimAngle = 5603;
inline constexpr int Hatch = 5604;
inline constexpr int Analyse = 5605;
inline constexpr int Distance = 5606;
inline constexpr int Annotate = 5609;
inline constexpr int HatchToLines = 5610;
inline constexpr int Chain = 6201;
inline constexpr int SetTaper = 7000;
inline constexpr int SetStop = 7001;
inline constexpr int ToggleLineStyle = 7002;
inline constexpr int Delete = 10001;
}  // namespace cmd

}  // namespace zk
