#pragma once
// What a dimension element draws: extension lines, the dimension line or
// arc, the arrowheads and the value text, as plain lines, arcs and one text
// in drawing units. The screen draws it and the DXF export writes it from
// this one shape.
//
// The six numbers of a dimension (x[1] to x[6] of the element):
//   type 5, a length: x[1], x[2] and x[3], x[4] are the two points measured;
//     x[5] is the distance of the dimension line from the first point,
//     positive to the left of the way from the first point to the second
//     (for a horizontal dimension: above, for a vertical one: to the left);
//     x[6] the kind: 0 aligned with the two points, 1 horizontal, 2
//     vertical, 3 radius (x[1], x[2] the centre, x[3], x[4] a point of the
//     arc, where the arrow points).
//   type 6, an angle: x[1], x[2] the vertex, x[3], x[4] a point on the first
//     leg; x[5] the angle from the first leg to the second, degrees
//     counter-clockwise (negative: clockwise); x[6] the radius of the
//     dimension arc, 0 for the distance of the first leg's point.
// The two points turn with the drawing; the angle between the legs and the
// radius do not change under a move or a rotation.

#include <array>
#include <string>
#include <vector>

#include "base/point.h"

namespace zk {

enum class DimensionKind { Aligned = 0, Horizontal = 1, Vertical = 2, Radius = 3, Angle = 4 };

// Sizes on the screen: the value text's height in pixels (DimHeight) and
// its decimals (DimPlaces).
struct DimensionStyle {
  double textPixels = 10;
  int places = 3;
};

struct DimensionLine {
  Point2 a, b;
};
struct DimensionArc {
  Point2 centre;
  double radius = 0;
  double startAngle = 0, endAngle = 0;  // degrees, counter-clockwise from start to end
};

struct DimensionShape {
  DimensionKind kind = DimensionKind::Aligned;
  double value = 0;  // the length, radius or angle in degrees measured
  std::vector<DimensionLine> lines;
  std::vector<DimensionArc> arcs;
  std::string text;       // the value text as shown: " 12.5 ", "R5.", " A90.° "
  Point2 textAt;          // its insertion point: the left end of its base line
  double textHeight = 0;  // drawing units
  double textAngle = 0;   // degrees counter-clockwise
};

// `type` 5 or 6, `x` the element's numbers (x[0] unused); `scale` the
// view's pixels per drawing unit, which sizes the text and the arrowheads.
// Empty (no lines, no text) for numbers that describe nothing: equal
// points, a zero radius, a scale that is not positive.
DimensionShape ShapeOfDimension(int type, const std::array<double, 7>& x, double scale, const DimensionStyle& style);

// The value as a dimension shows it: "#######." and one "#" per decimal
// place, blanks removed.
std::string DimensionNumber(double value, int places);

}  // namespace zk
