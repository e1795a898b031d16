#pragma once
// Chains, parameter sets and readers of written records shared by the
// profile tests. What a test checks is read back from the record text through
// the toolpath reader, never from the generator's own structures.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geom/path_list.h"
#include "machining/profile.h"
#include "toolpath/record_reader.h"

namespace zk::profile_test {

inline PathList Polygon(const std::vector<Point2>& pts, std::vector<int> colours = {}) {
  std::vector<PathEntry> es;
  for (size_t i = 0; i < pts.size(); ++i) {
    const Point2 a = pts[i], b = pts[(i + 1) % pts.size()];
    es.push_back(MakeLine({a.x, a.y, 0}, {b.x, b.y, 0}, i < colours.size() ? colours[i] : 0));
  }
  return MakePathList(es);
}

// The 10 x 10 square from the origin, walked counter-clockwise or clockwise.
inline PathList Square(bool ccw) {
  if (ccw) return Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  return Polygon({{0, 0}, {0, 10}, {10, 10}, {10, 0}});
}

inline PathList RoundedSquare(double r) {
  const double s = 10;
  return MakePathList({
      MakeLine({r, 0, 0}, {s - r, 0, 0}), MakeArc({s - r, r}, 0, r, 270, 360),
      MakeLine({s, r, 0}, {s, s - r, 0}), MakeArc({s - r, s - r}, 0, r, 0, 90),
      MakeLine({s - r, s, 0}, {r, s, 0}), MakeArc({r, s - r}, 0, r, 90, 180),
      MakeLine({0, s - r, 0}, {0, r, 0}), MakeArc({r, r}, 0, r, 180, 270),
  });
}

inline PathList Circle(double r) { return MakePathList({MakeArc({0, 0}, 0, r, 0, 360)}); }

// A profile with no leads, wire 0.2, compensation Left, rolled corners, each
// chain cut as chained: started where it starts, on the side its direction
// and the compensation give.
inline ProfileInput Wire(double diameter = 0.2, double compensation = kCompensationLeft, double corner = kCornerRoll) {
  ProfileInput in;
  in.settings.start = ChainStart::AsChained;
  in.settings.side = ContourSide::AsChained;
  in.params.wireDiameter = diameter;
  in.params.compensation = compensation;
  in.params.cornerStyle = corner;
  in.params.feed = 2;
  in.params.offsetNumber = 1;
  return in;
}

inline std::vector<ToolpathRecord> ReadBack(const std::string& text) {
  const ToolpathReadResult r = ReadToolpathRecords(text);
  EXPECT_FALSE(r.error) << (r.error ? r.error->line : 0);
  return r.records;
}

inline std::vector<int> Codes(const std::vector<ToolpathRecord>& rs) {
  std::vector<int> out;
  for (const ToolpathRecord& r : rs) out.push_back(r.code);
  return out;
}

// A written move with where it started.
struct Move {
  MoveRecord m;
  Point3 from;
};

// The moves between the contour's start and end records.
inline std::vector<Move> ContourMoves(const std::vector<ToolpathRecord>& rs) {
  std::vector<Move> out;
  Point3 at;
  bool inside = false;
  for (const ToolpathRecord& r : rs) {
    if (r.code == 13) inside = r.data == "Start_C";
    if (const auto m = ReadMove(r)) {
      if (inside) out.push_back({*m, at});
      at = m->to;
    }
  }
  return out;
}

inline std::vector<Point2> Vertices(const std::vector<Move>& ms) {
  std::vector<Point2> v;
  for (const Move& m : ms) v.push_back(m.m.to.xy());
  return v;
}

inline bool HasPoint(const std::vector<Point2>& v, Point2 p, double tol = 1e-9) {
  for (const Point2& q : v)
    if (std::hypot(q.x - p.x, q.y - p.y) <= tol) return true;
  return false;
}

inline int CountCodes(const std::vector<Move>& ms, std::initializer_list<int> codes) {
  int n = 0;
  for (const Move& m : ms)
    for (int c : codes) n += m.m.code == c;
  return n;
}

}  // namespace zk::profile_test
