// A joint is a corner unless one element carries straight on into the other.

#include <gtest/gtest.h>

#include <cmath>

#include "geom/joint.h"

namespace zk {
namespace {

JointSide Line(double x1, double y1, double x2, double y2) { return {false, {x1, y1}, {x2, y2}, {}}; }
JointSide Arc(double cx, double cy) { return {true, {}, {}, {cx, cy}}; }

struct JointCase {
  const char* name;
  JointSide first, second;
  Point2 at;
  bool smooth;
};

TEST(Joint, SmoothJointsAreTangentOnesOnly) {
  const double nearly = 1e-3;  // a real, if slight, corner
  const JointCase cases[] = {
      {"collinear lines", Line(0, 0, 10, 0), Line(10, 0, 20, 0), {10, 0}, true},
      {"a line doubling back", Line(0, 0, 10, 0), Line(10, 0, 5, 0), {10, 0}, true},
      {"a square's corner", Line(0, 0, 10, 0), Line(10, 0, 10, 10), {10, 0}, false},
      {"slightly bent lines", Line(0, 0, 10, 0), Line(10, 0, 20, 10 * nearly), {10, 0}, false},
      // A line along the x axis running into the arc of radius 5 about (0, 5).
      {"line into a tangent arc", Line(-10, 0, 0, 0), Arc(0, 5), {0, 0}, true},
      {"line into a crossing arc", Line(-10, 0, 0, 0), Arc(5, 0), {0, 0}, false},
      // Arcs about (0, 5) and (0, -5) touch at the origin: an S-joint.
      {"S-joint of two arcs", Arc(0, 5), Arc(0, -5), {0, 0}, true},
      {"arcs meeting at an angle", Arc(0, 5), Arc(5, 0), {0, 0}, false},
      {"a line of no length", Line(3, 3, 3, 3), Line(3, 3, 9, 3), {3, 3}, false},
  };
  for (const JointCase& c : cases) {
    EXPECT_EQ(IsSmoothJoint(c.first, c.second, c.at), c.smooth) << c.name;
    EXPECT_EQ(IsSmoothJoint(c.second, c.first, c.at), c.smooth) << c.name << " (reversed)";
  }
}

// The threshold sits between rounding noise and the slightest real corner.
TEST(Joint, TheThresholdSeparatesNoiseFromCorners) {
  for (const double angle : {1e-12, 1e-9, 1e-7, 5e-6}) {
    const JointSide bent = Line(10, 0, 10 + 10 * std::cos(angle), 10 * std::sin(angle));
    EXPECT_TRUE(IsSmoothJoint(Line(0, 0, 10, 0), bent, {10, 0})) << angle;
  }
  for (const double angle : {2e-5, 1e-4, 1e-2}) {
    const JointSide bent = Line(10, 0, 10 + 10 * std::cos(angle), 10 * std::sin(angle));
    EXPECT_FALSE(IsSmoothJoint(Line(0, 0, 10, 0), bent, {10, 0})) << angle;
  }
}

}  // namespace
}  // namespace zk
