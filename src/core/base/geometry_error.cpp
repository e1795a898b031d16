/*
 * Turns geometry error codes into message-table numbers and texts, and shows them through the
 * host. GeometryErrorText uses built-in texts for the three support-routine codes and otherwise
 * looks up the number from GeometryErrorMessage. ReportGeometryError beeps and shows that text in
 * a warning box whose title also comes from the table.
 */
#include "base/geometry_error.h"

#include "base/host.h"
#include "base/message_table.h"
#include "base/msg_ids.h"

namespace zk {

// Gives 0 for None and the three support-routine codes, which GeometryErrorText handles itself;
// the final return gives 0 for a value outside the enumeration.
int GeometryErrorMessage(GeoError code) {
  switch (code) {
    case GeoError::ParallelLines: return msg::ParallelLines;
    case GeoError::LineCircleMiss: return msg::LineCircleMiss;
    case GeoError::CirclesMiss: return msg::CirclesMiss;
    case GeoError::PointsMakeLine: return msg::PointsMakeLine;
    case GeoError::TangencyNotPossible: return msg::TangencyNotPossible;
    case GeoError::ConcentricCircles: return msg::ConcentricCircles;
    case GeoError::OperationNotPossible: return msg::OperationNotPossible;
    case GeoError::ZeroLength: return msg::ZeroLength;
    case GeoError::NumberOutsideRange: return msg::NumberOutsideRange;
    case GeoError::OffsetGreaterThanRadius: return msg::OffsetGreaterThanRadius;
    case GeoError::RadiusAboveMaximum: return msg::RadiusAboveMaximum;
    case GeoError::SlipNotSet: return msg::SlipNotSet;
    case GeoError::TextBoxStructure: return msg::TextBoxStructure;
    case GeoError::IllFunction:
    case GeoError::IlaFunction:
    case GeoError::IaaFunction:
    case GeoError::None:
      return 0;
  }
  return 0;
}

std::string GeometryErrorText(const MessageTable& texts, GeoError code) {
  // The three support-routine failures have no entry in the message table.
  switch (code) {
    case GeoError::IllFunction: return "ILL Function Error";
    case GeoError::IlaFunction: return "ILA Function Error";
    case GeoError::IaaFunction: return "IAA Function Error";
    default: break;
  }
  const int n = GeometryErrorMessage(code);
  // A number of 0 yields the empty text instead of a table lookup.
  return n > 0 ? texts(n) : std::string();
}

void ReportGeometryError(Host& host, const MessageTable& texts, GeoError code) {
  // None neither beeps nor shows a box.
  if (code == GeoError::None) return;
  host.beep();
  host.messageBox(GeometryErrorText(texts, code), texts(msg::GeometryError), mb::Exclamation);
}

}  // namespace zk
