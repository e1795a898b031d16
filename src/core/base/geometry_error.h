#pragma once
// The geometry error codes that constructions, intersections and edits set,
// and the message half of the geometry error report. Restarting the command
// belongs to the command state machine, which wraps ReportGeometryError.

#include <functional>
#include <string>

namespace zk {

class Host;
class MessageTable;

enum class GeoError : int {
  None = 0,
  ParallelLines = 1,
  LineCircleMiss = 2,
  CirclesMiss = 3,
  PointsMakeLine = 4,
  TangencyNotPossible = 5,
  ConcentricCircles = 6,
  OperationNotPossible = 7,
  ZeroLength = 8,
  NumberOutsideRange = 9,
  OffsetGreaterThanRadius = 10,
  RadiusAboveMaximum = 11,
  IllFunction = 12,
  IlaFunction = 13,
  IaaFunction = 14,
  SlipNotSet = 15,
  TextBoxStructure = 16,
};

// The message-table number of a code's text, 0 when the table has none.
int GeometryErrorMessage(GeoError code);
// The text shown for a code (from the table; a built-in text where the table
// has no entry; empty for None or an unknown code).
std::string GeometryErrorText(const MessageTable& texts, GeoError code);

// Beeps and shows the code's text titled "Geometry Error" with the warning icon.
void ReportGeometryError(Host& host, const MessageTable& texts, GeoError code);

// Where a routine hands a geometry error it reports itself.
using GeometryErrorSink = std::function<void(GeoError)>;

}  // namespace zk
