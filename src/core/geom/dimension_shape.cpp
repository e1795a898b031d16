#include "geom/dimension_shape.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "base/number_format.h"

namespace zk {

namespace {
// Arrowheads are as long as the text is high, their wings this far off the line.
constexpr double kArrowWingDegrees = 15;
// Extension lines start this fraction of the text height away from the
// measured point and end as far beyond the dimension line.
constexpr double kExtensionGap = 0.5;
// The text stands this fraction of its height off the dimension line.
constexpr double kTextLift = 0.4;
// An average character is this fraction of the text height wide: enough to
// centre the value on its line.
constexpr double kCharacterWidth = 0.6;
// Below this a length or a radius measures nothing.
constexpr double kNothingMeasured = 1e-9;
constexpr const char* kDegreeSign = "\xB0";  // the message table's 8-bit encoding

double Rad(double deg) { return deg * std::numbers::pi / 180; }
double Deg(double rad) { return rad * 180 / std::numbers::pi; }
Point2 Add(Point2 a, Point2 b) { return {a.x + b.x, a.y + b.y}; }
Point2 Sub(Point2 a, Point2 b) { return {a.x - b.x, a.y - b.y}; }
Point2 Mul(Point2 a, double k) { return {a.x * k, a.y * k}; }
double Dot(Point2 a, Point2 b) { return a.x * b.x + a.y * b.y; }
double Length(Point2 a) { return std::hypot(a.x, a.y); }
Point2 Turn(Point2 v, double deg) {
  const double c = std::cos(Rad(deg)), s = std::sin(Rad(deg));
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}
Point2 Polar(Point2 c, double r, double deg) { return {c.x + r * std::cos(Rad(deg)), c.y + r * std::sin(Rad(deg))}; }

// An open arrowhead with its tip at `tip`, pointing along the unit `dir`.
void Arrow(DimensionShape& s, Point2 tip, Point2 dir, double length) {
  const Point2 back = Mul(dir, -length);
  s.lines.push_back({tip, Add(tip, Turn(back, kArrowWingDegrees))});
  s.lines.push_back({tip, Add(tip, Turn(back, -kArrowWingDegrees))});
}

// The text centred over `mid` along `angle`, turned so it never reads
// upside down.
void PlaceText(DimensionShape& s, Point2 mid, double angle) {
  angle = std::fmod(angle, 360.0);
  if (angle < 0) angle += 360;
  if (angle > 90 && angle <= 270) angle -= 180;
  const Point2 along = Polar({}, 1, angle), up = Polar({}, 1, angle + 90);
  const double width = static_cast<double>(s.text.size()) * kCharacterWidth * s.textHeight;
  s.textAt = Add(Add(mid, Mul(along, -width / 2)), Mul(up, kTextLift * s.textHeight));
  s.textAngle = angle;
}

// Where the value text goes: the middle of the dimension line or arc, and
// the direction it runs.
struct TextAnchor {
  Point2 mid;
  double angle = 0;
};

std::optional<TextAnchor> Linear(DimensionShape& s, Point2 p1, Point2 p2, double offset, double h) {
  Point2 dir;
  switch (s.kind) {
    case DimensionKind::Horizontal: dir = {1, 0}; break;
    case DimensionKind::Vertical: dir = {0, 1}; break;
    default: {
      const double len = Length(Sub(p2, p1));
      if (len < kNothingMeasured) return std::nullopt;
      dir = Mul(Sub(p2, p1), 1 / len);
    }
  }
  const Point2 normal{-dir.y, dir.x};
  s.value = std::fabs(Dot(Sub(p2, p1), dir));
  if (s.value < kNothingMeasured) return std::nullopt;
  // The dimension line: through the first point moved by the offset.
  const Point2 q = Add(p1, Mul(normal, offset));
  const Point2 a = Add(q, Mul(dir, Dot(Sub(p1, q), dir)));
  const Point2 b = Add(q, Mul(dir, Dot(Sub(p2, q), dir)));
  for (const auto& [from, foot] : {std::pair{p1, a}, std::pair{p2, b}}) {
    const Point2 out = Sub(foot, from);
    const double len = Length(out);
    if (len < kNothingMeasured) continue;  // the point is on the dimension line
    const Point2 u = Mul(out, 1 / len);
    s.lines.push_back({Add(from, Mul(u, std::min(kExtensionGap * h, len))), Add(foot, Mul(u, kExtensionGap * h))});
  }
  s.lines.push_back({a, b});
  const Point2 ab = Mul(Sub(b, a), 1 / s.value);
  Arrow(s, a, Mul(ab, -1), h);
  Arrow(s, b, ab, h);
  return TextAnchor{Mul(Add(a, b), 0.5), Deg(std::atan2(ab.y, ab.x))};
}

std::optional<TextAnchor> Radius(DimensionShape& s, Point2 centre, Point2 onArc, double h) {
  s.value = Length(Sub(onArc, centre));
  if (s.value < kNothingMeasured) return std::nullopt;
  const Point2 u = Mul(Sub(onArc, centre), 1 / s.value);
  s.lines.push_back({centre, onArc});
  Arrow(s, onArc, u, h);
  return TextAnchor{Mul(Add(centre, onArc), 0.5), Deg(std::atan2(u.y, u.x))};
}

std::optional<TextAnchor> Angle(DimensionShape& s, Point2 vertex, Point2 onLeg, double sweep, double radius,
                                double h) {
  const double legLength = Length(Sub(onLeg, vertex));
  const double r = radius > 0 ? radius : legLength;
  if (legLength < kNothingMeasured || r < kNothingMeasured || std::fabs(sweep) < kNothingMeasured)
    return std::nullopt;
  s.value = std::fabs(sweep);
  const double first = Deg(std::atan2(onLeg.y - vertex.y, onLeg.x - vertex.x));
  const double start = sweep > 0 ? first : first + sweep;
  const double end = start + s.value;
  // The legs out to a little beyond the arc.
  for (double leg : {first, first + sweep}) s.lines.push_back({vertex, Polar(vertex, r + kExtensionGap * h, leg)});
  s.arcs.push_back({vertex, r, start, end});
  // Arrowheads along the arc's tangents, pointing at the legs.
  Arrow(s, Polar(vertex, r, start), Polar({}, 1, start - 90), h);
  Arrow(s, Polar(vertex, r, end), Polar({}, 1, end + 90), h);
  const double mid = (start + end) / 2;
  return TextAnchor{Polar(vertex, r, mid), mid - 90};
}

}  // namespace

std::string DimensionNumber(double value, int places) {
  std::string pattern = "#######.";
  pattern.append(static_cast<size_t>(std::clamp(places, 0, 15)), '#');
  std::string s = FormatValue(pattern, value);
  s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
  return s;
}

DimensionShape ShapeOfDimension(int type, const std::array<double, 7>& x, double scale, const DimensionStyle& style) {
  DimensionShape s;
  if (!(scale > 0) || !std::isfinite(scale)) return s;
  for (size_t k = 1; k <= 6; ++k)
    if (!std::isfinite(x[k])) return s;
  const double h = style.textPixels / scale;
  const Point2 p1{x[1], x[2]}, p2{x[3], x[4]};
  std::optional<TextAnchor> anchor;
  if (type == 6) {
    s.kind = DimensionKind::Angle;
    anchor = Angle(s, p1, p2, x[5], x[6], h);
  } else {
    const double kind = x[6];
    s.kind = kind == 1 ? DimensionKind::Horizontal
             : kind == 2 ? DimensionKind::Vertical
             : kind == 3 ? DimensionKind::Radius
                         : DimensionKind::Aligned;
    anchor = s.kind == DimensionKind::Radius ? Radius(s, p1, p2, h) : Linear(s, p1, p2, x[5], h);
  }
  if (!anchor) {
    s.lines.clear();
    s.arcs.clear();
    return s;
  }
  const std::string number = DimensionNumber(s.value, style.places);
  switch (s.kind) {
    case DimensionKind::Radius: s.text = "R" + number; break;
    case DimensionKind::Angle: s.text = " A" + number + kDegreeSign + " "; break;
    default: s.text = " " + number + " "; break;
  }
  s.textHeight = h;
  PlaceText(s, anchor->mid, anchor->angle);
  return s;
}

}  // namespace zk
