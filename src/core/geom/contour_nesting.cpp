/*
 * Works out how deeply each closed contour nests inside the others by testing sample points
 * against polygons. Each closed contour gets a bounding box and three probe points along it. For
 * each pair, the other contour's polygon is built only when the probes fall in its box, and it is
 * kept for later pairs. Two probes inside add one level of depth.
 */
#include "geom/contour_nesting.h"

#include <algorithm>
#include <cmath>

#include "base/support.h"

namespace zk {

namespace {

// An arc is divided into pieces of at most this many degrees.
constexpr double kPolygonArcStep = 5.0;

// The box starts inverted so the first add sets both corners; holds counts points on an edge as
// inside.
struct Bounds {
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  void add(Point2 p) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  bool holds(Point2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};

// A point of the entry part way along it.
Point2 PointAlong(const PathEntry& e, double t) {
  if (e.kind == PathKind::Arc) {
    // A negative radius runs the arc clockwise from a1, so the sweep is negated; t = 0 is the
    // start and 1 the end.
    const double sweep = ArcSweep(e) * (e.radius > 0 ? 1 : -1);
    return ArcPoint(e.centre, e.radius, e.a1 + t * sweep);
  }
  return {e.from.x + t * (e.to.x - e.from.x), e.from.y + t * (e.to.y - e.from.y)};
}

}  // namespace

std::vector<Point2> ContourPolygon(const PathList& closed) {
  std::vector<Point2> out;
  for (const PathEntry& e : closed.entries) {
    if (!IsLineOrArc(e)) continue;
    if (e.kind == PathKind::Line) {
      // A line adds only its start, because in a closed path the next entry begins where it ends.
      out.push_back(e.from.xy());
      continue;
    }
    // At least two pieces, otherwise one per 5 degrees rounded up: a 90-degree arc gives 18
    // vertices at t = 0 to 17/18, and the next entry supplies its end.
    const int pieces = std::max(2, static_cast<int>(std::ceil(ArcSweep(e) / kPolygonArcStep)));
    for (int k = 0; k < pieces; ++k) out.push_back(PointAlong(e, static_cast<double>(k) / pieces));
  }
  return out;
}

bool PolygonContains(const std::vector<Point2>& poly, Point2 p) {
  bool inside = false;
  // j trails i, starting at the last vertex, so the closing edge is tested; the straddle test also
  // keeps b.y − a.y non-zero.
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Point2 a = poly[i], b = poly[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

std::vector<int> NestingDepths(const std::vector<PathList>& contours) {
  const size_t n = contours.size();
  std::vector<int> depth(n, -1);
  std::vector<Bounds> bounds(n);
  std::vector<std::vector<Point2>> probes(n);
  size_t closed = 0;
  for (size_t i = 0; i < n; ++i) {
    if (!HasLineOrArc(contours[i]) || !IsClosedPath(contours[i])) continue;
    depth[i] = 0;
    ++closed;
    std::vector<const PathEntry*> curves;
    for (const PathEntry& e : contours[i].entries) {
      if (!IsLineOrArc(e)) continue;
      curves.push_back(&e);
      // The full circle's box is used so the box is never smaller than the arc.
      if (e.kind == PathKind::Arc) {  // the whole circle: cheap, and never too small
        const double r = std::fabs(e.radius);
        bounds[i].add({e.centre.x - r, e.centre.y - r});
        bounds[i].add({e.centre.x + r, e.centre.y + r});
      } else {
        bounds[i].add(e.from.xy());
        bounds[i].add(e.to.xy());
      }
    }
    // Three points spread along the contour: one of them may touch another
    // contour, the majority does not.
    for (const double f : {0.0, 1.0 / 3, 2.0 / 3}) {
      // With two curves this picks entries 0, 0 and 1; with one curve all three probes coincide.
      const PathEntry& e = *curves[std::min(curves.size() - 1, static_cast<size_t>(f * curves.size()))];
      probes[i].push_back(PointAlong(e, 0.5));
    }
  }
  if (closed < 2) return depth;
  // A polygon is made only for a contour whose box holds another's point.
  std::vector<std::vector<Point2>> polygons(n);
  for (size_t i = 0; i < n; ++i) {
    if (depth[i] < 0) continue;
    for (size_t j = 0; j < n; ++j) {
      if (j == i || depth[j] < 0) continue;
      int inBox = 0;
      for (Point2 p : probes[i]) inBox += bounds[j].holds(p);
      // Fewer than two probes in the box cannot give two votes, so the polygon is not built.
      if (inBox < 2) continue;
      if (polygons[j].empty()) polygons[j] = ContourPolygon(contours[j]);
      if (polygons[j].size() < 3) continue;
      int votes = 0;
      for (Point2 p : probes[i])
        if (bounds[j].holds(p) && PolygonContains(polygons[j], p)) ++votes;
      // A hole in an outline ends at 1, and an island in that hole at 2.
      if (votes >= 2) ++depth[i];
    }
  }
  return depth;
}

}  // namespace zk
