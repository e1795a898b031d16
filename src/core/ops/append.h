#pragma once
// Turning a computed point, line or arc into a stored element: the one path
// by which constructions add geometry. New elements go to the end of the
// store at the current level, colour and layer, are drawn at once and widen
// the AutoFit extents.

#include <cstdint>
#include <functional>
#include <vector>

#include "base/geometry_error.h"
#include "base/point.h"
#include "store/element.h"

namespace zk {

class ElementStore;

inline constexpr double kDefaultMaximumRad = 100000;

// How drawing coordinates map into the view (rotation and tilt in radians,
// ySign the window's Y direction).
struct ViewProjection {
  double rotation = 0;
  double tilt = 0;
  double ySign = 1;
  bool rotated() const { return rotation != 0.0 || tilt != 0.0; }
  Point2 project(double x, double y, double z) const;
};

// What the append operations need from the rest of the program.
struct AppendContext {
  double level = 0;      // Z of new geometry (the XY or UV box)
  int16_t colour = 7;    // current colour
  int16_t layer = 0;     // current layer
  double maximumRad = kDefaultMaximumRad;  // 0 means the default
  // While a geometry file is opened or imported the working element's colour
  // and layer, set by the reader, are kept.
  bool readingFile = false;
  ViewProjection view;
  // Draws a newly stored slot; empty: the store listener draws it in its colour.
  std::function<void(int32_t slot)> draw;
  // AutoFit (Screen menu entry ticked and option on): receives the new
  // element's characteristic points in view coordinates. Empty: AutoFit off.
  std::function<void(const std::vector<Point2>&)> autoFit;
  // Geometry error report; empty: ReportGeometryError on the store's host.
  GeometryErrorSink showError;
  // The slot of the last point made by AddPoint.
  int32_t lastPoint = 0;
};

// slot: the new slot, 0 when nothing was appended. error: the geometry error
// that stopped the append (already reported).
struct AppendResult {
  int32_t slot = 0;
  GeoError error = GeoError::None;
  explicit operator bool() const { return slot > 0; }
};

AppendResult AddPoint(ElementStore& store, AppendContext& ctx, double x, double y);
// The line style is kept only by callers that copy an existing line.
AppendResult AddLine(ElementStore& store, AppendContext& ctx, double x1, double y1, double x2,
                     double y2, double lineStyle = 0);
// r = 0 appends nothing and says nothing; |r| above MaximumRad reports
// RadiusAboveMaximum. Angles in degrees, normalised here.
AppendResult AddArc(ElementStore& store, AppendContext& ctx, double cx, double cy, double r,
                    double start, double end);

// Pieces of an existing element (the break commands): their own z values and
// the colour, layer and line style of the element they come from.
struct PieceLook {
  int16_t colour = 7;
  int16_t layer = 0;
  double value = 0;
};
PieceLook LookOf(const WorkElem& e);
AppendResult AddLinePiece(ElementStore& store, AppendContext& ctx, Point3 a, Point3 b,
                          const PieceLook& look);
AppendResult AddThickLinePiece(ElementStore& store, AppendContext& ctx, Point2 a, Point2 b,
                               double z, double halfWidth, const PieceLook& look);
// No MaximumRad test: the piece's radius is that of an element already stored.
AppendResult AddArcPiece(ElementStore& store, AppendContext& ctx, Point3 centre, double r,
                         double start, double end, const PieceLook& look);

// Appends a complete element as it is (duplicates and replacements made by
// the transforms): its own colour, layer, link and value; counted, not drawn,
// no AutoFit. Returns the new slot, 0 when the store refused it.
int32_t AppendWorkElem(ElementStore& store, const WorkElem& e);

// The points AutoFit widens the extents by, in view coordinates: a point; a
// line's ends; an arc's ends and its points at every 90° (15° in a rotated
// view) strictly inside its sweep.
std::vector<Point2> CharacteristicPoints(const WorkElem& e, const ViewProjection& view);

}  // namespace zk
