/*
 * Checks the comparison helpers of base/tolerances.h just inside and just outside the decimals
 * each one works to, and checks that RoundAngle rounds to thousandths of a degree. Each row pairs
 * a name with a lambda, so one table can mix helpers that take doubles, 2D points and 3D points.
 */
#include <gtest/gtest.h>

#include <functional>

#include "base/tolerances.h"

namespace zk {
namespace {

// Each comparison just inside and just outside the decimals it works at, so a
// helper that rounds one decimal coarser or finer fails a row.
TEST(Tolerances, EqualityHoldsUpToItsDecimalsAndNoFurther) {
  // A std::function per row lets helpers with different signatures share one table.
  struct Case {
    const char* what;
    std::function<bool()> test;
    bool expected;
  };
  // The last rows capture turn to check that chamfer directions also match across a full turn.
  // turn + 0.0007 rad is about 0.04 degrees past zero and counts as the same direction, while turn
  // + 0.00105 rad is about 0.06 degrees and does not.
  const double turn = 2 * kPi;
  // Coordinates, points and radii pass 0.00004 apart and fail 0.00006 apart. Picked points are ten
  // times tighter and the arc centre ten times looser. SameLengthRounded and SameAngle round each
  // value before comparing, so values 0.00002 apart can still differ. A sweep within 0.0004 of 360
  // on either side counts as a full turn.
  const Case cases[] = {
      {"coordinate 0.000049 apart", [] { return SameCoordinate(1, 1.000049); }, true},
      {"coordinate 0.000051 apart", [] { return SameCoordinate(1, 1.000051); }, false},
      {"point 0.00004 apart in x and y", [] { return SamePoint(Point2{1, 1}, Point2{1.00004, 1.00004}); }, true},
      {"point 0.00006 apart in x", [] { return SamePoint(Point2{1, 1}, Point2{1.00006, 1}); }, false},
      {"point 0.00006 apart in y", [] { return SamePoint(Point2{1, 1}, Point2{1, 0.99994}); }, false},
      {"3D point 0.00004 apart in z", [] { return SamePoint(Point3{1, 1, 0}, Point3{1, 1, 0.00004}); }, true},
      {"3D point 0.00006 apart in z", [] { return SamePoint(Point3{1, 1, 0}, Point3{1, 1, 0.00006}); }, false},
      {"radius 0.00004 apart", [] { return SameRadius(5, 5.00004); }, true},
      {"radius 0.00006 apart", [] { return SameRadius(5, 5.00006); }, false},
      {"radius 0.00004", [] { return IsZeroRadius(0.00004); }, true},
      {"radius -0.00006", [] { return IsZeroRadius(-0.00006); }, false},
      {"lengths rounding to one value", [] { return SameLengthRounded(2.50004, 2.5); }, true},
      {"lengths 0.00006 apart", [] { return SameLengthRounded(2.50006, 2.5); }, false},
      // Rounded one by one: 0.00002 apart but either side of a rounding step.
      {"lengths either side of a step", [] { return SameLengthRounded(2.50004, 2.50006); }, false},
      {"angles rounding to one value", [] { return SameAngle(10.0004, 10); }, true},
      {"angles 0.0006 apart", [] { return SameAngle(10.0006, 10); }, false},
      {"angles either side of a step", [] { return SameAngle(10.0004, 10.0006); }, false},
      {"sweep 359.9996", [] { return IsFullTurn(359.9996); }, true},
      {"sweep 360.0004", [] { return IsFullTurn(360.0004); }, true},
      {"sweep 359.9994", [] { return IsFullTurn(359.9994); }, false},
      {"picked points 0.000004 apart", [] { return SamePickedPoint({3, 4}, {3.000004, 3.999996}); }, true},
      {"picked points 0.000006 apart", [] { return SamePickedPoint({3, 4}, {3.000006, 4}); }, false},
      {"0.0004 from the centre", [] { return AtArcCentre({1.0004, 2}, {1, 2}); }, true},
      {"0.0006 from the centre", [] { return AtArcCentre({1, 2.0006}, {1, 2}); }, false},
      {"directions 0.04 rad apart", [] { return SameChamferDirection(1.04, 1); }, true},
      {"directions 0.06 rad apart", [] { return SameChamferDirection(1.06, 1); }, false},
      {"directions a turn and 0.04 deg apart", [&] { return SameChamferDirection(turn + 0.0007, 0); }, true},
      {"directions a turn back", [&] { return SameChamferDirection(0, turn); }, true},
      {"directions a turn and 0.06 deg apart", [&] { return SameChamferDirection(turn + 0.00105, 0); }, false},
  };
  // c.what names the failing row, since a lambda's result alone does not say which check failed.
  for (const Case& c : cases) EXPECT_EQ(c.test(), c.expected) << c.what;
}

// Rounding is to the nearest thousandth: 359.9996 goes up to 360, 359.9994 goes down to 359.999,
// and -0.0004 rounds to zero.
TEST(Tolerances, AnglesRoundToThousandthsOfADegree) {
  EXPECT_EQ(RoundAngle(359.9996), 360.0);
  EXPECT_EQ(RoundAngle(359.9994), 359.999);
  EXPECT_EQ(RoundAngle(-0.0004), 0.0);
}

}  // namespace
}  // namespace zk
