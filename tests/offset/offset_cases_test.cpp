// The offset's documented cases: squares walked both ways, rounded corners the
// wire cannot reach, collinear lines and stops, circles, repeated offsets and
// the fillet made of three offsets.

#include <algorithm>

#include "offset_fixture.h"

namespace zk::offset_test {
namespace {

// Takes the caller's OffsetState, so successive calls in one test see whatever earlier offsets
// left in it; only the corner style differs from default options.
OffsetResult OffsetBy(const PathList& p, double d, CornerStyle style, OffsetState& state) {
  OffsetOptions o;
  o.corners = style;
  return Offset(p, d, o, state);
}

// Each call gets a fresh OffsetState, so no earlier offset in the same test can affect this one.
OffsetResult OffsetBy(const PathList& p, double d, CornerStyle style) {
  OffsetState fresh;
  return OffsetBy(p, d, style, fresh);
}

// The corners where consecutive lines of the result meet, in order.
std::vector<Point2> Vertices(const PathList& p) {
  std::vector<Point2> v;
  // Only each entry's start is taken, so on a closed result the shared joint at the end of the
  // last entry is not listed twice.
  for (const PathEntry& e : p.entries) v.push_back(EntryStart(e).xy());
  return v;
}

bool HasVertex(const std::vector<Point2>& v, Point2 p) {
  // Also used on lists of arc centres; the 1e-9 tolerance absorbs rounding in the offset.
  return std::any_of(v.begin(), v.end(), [&](Point2 q) { return Near(p, q, 1e-9); });
}

// Every line of the result is axis-parallel and the vertices are the
// corners of the square [lo, hi]².
void ExpectSquare(const OffsetResult& r, double lo, double hi) {
  // ASSERT_* returns only from this void helper, so the calling test's loop still goes on to its
  // next style.
  ASSERT_EQ(r.status, OffsetStatus::Ok) << Describe(r.list);
  // Four entries that are all lines means no corner arcs and no split sides; for example, lo 0.1
  // and hi 9.9 is the 10-square moved in by 0.1 on every side.
  ASSERT_EQ(r.list.entries.size(), 4u) << Describe(r.list);
  EXPECT_EQ(Count(r.list, PathKind::Line), 4);
  const auto v = Vertices(r.list);
  // Order is not checked: each corner only has to appear somewhere, so the entry the result starts
  // from does not matter.
  for (const Point2 c : {Point2{lo, lo}, Point2{hi, lo}, Point2{hi, hi}, Point2{lo, hi}})
    EXPECT_TRUE(HasVertex(v, c)) << "missing corner " << c.x << "," << c.y << "\n" << Describe(r.list);
  EXPECT_TRUE(r.closed);
  EXPECT_TRUE(Near(EntryEnd(r.list.entries.back()).xy(), EntryStart(r.list.entries.front()).xy(), 1e-9));
  // Tolerance 0: the list's start point must equal the first entry's start exactly.
  EXPECT_TRUE(Near(r.list.start.from.xy(), EntryStart(r.list.entries.front()).xy(), 0));
}

// On a counter-clockwise square, positive d is to the left and so inward. Inside corners leave no
// gap to fill, so both styles must give the plain smaller square.
TEST(OffsetSquare, InsideCornersStaySharpWhateverTheStyle) {
  for (const CornerStyle style : {CornerStyle::Roll, CornerStyle::Sharp}) {
    SCOPED_TRACE(style == CornerStyle::Roll ? "Roll" : "Sharp");
    ExpectSquare(OffsetBy(Square(10, true), 0.1, style), 0.1, 9.9);
  }
}

// On a clockwise walk the left is outward, so each corner opens a gap, which Roll fills with a
// quarter arc of radius 0.1 about the source vertex.
TEST(OffsetSquare, ClockwiseLeftRollsFourQuarterArcsAboutTheCorners) {
  const PathList sq = Square(10, false);
  const OffsetResult r = OffsetBy(sq, 0.1, CornerStyle::Roll);
  ASSERT_EQ(r.status, OffsetStatus::Ok) << Describe(r.list);
  ASSERT_EQ(Count(r.list, PathKind::Arc), 4) << Describe(r.list);
  ASSERT_EQ(Count(r.list, PathKind::Line), 4);
  std::vector<Point2> centres;
  for (const PathEntry& e : r.list.entries) {
    if (e.kind != PathKind::Arc) continue;
    EXPECT_NEAR(e.radius, -0.1, 2e-7);  // clockwise, like the walk
    EXPECT_NEAR(ArcSweep(e), 90.0, 1e-6);
    centres.push_back(e.centre);
  }
  for (const Point2 c : {Point2{0, 0}, Point2{10, 0}, Point2{10, 10}, Point2{0, 10}})
    EXPECT_TRUE(HasVertex(centres, c));
  // Pushed-out sides keep length 10, and four quarter arcs of radius 0.1 make one full circle: 40
  // + 2π·0.1 ≈ 40.628.
  EXPECT_NEAR(PathLength(r.list), 40 + 2 * kPi * 0.1, 1e-5);
  // An empty string means every element passed the fixture's distance check.
  EXPECT_EQ(CheckAtDistance(sq, r.list, 0.1), "");
}

// Sharp extends the pushed-out sides until they meet, so the corners land at -0.1 and 10.1.
TEST(OffsetSquare, ClockwiseLeftSharpIsTheLargerSquare) {
  ExpectSquare(OffsetBy(Square(10, false), 0.1, CornerStyle::Sharp), -0.1, 10.1);
}

TEST(OffsetSquare, RoundedCornersTheWireCannotReachVanish) {
  // Corner radius 0.05 is below the wire radius 0.1: rolled, the arcs are
  // swallowed; sharp, their chords turn inside out. Either way the lines meet.
  for (const CornerStyle style : {CornerStyle::Roll, CornerStyle::Sharp}) {
    SCOPED_TRACE(style == CornerStyle::Roll ? "Roll" : "Sharp");
    ExpectSquare(OffsetBy(RoundedSquare(10, 0.05), 0.1, style), 0.1, 9.9);
  }
}

TEST(OffsetSquare, RepeatedOffsetsGiveConcentricSquares) {
  // Each copy offsets the previous one, as the chain offset's repetitions do.
  struct Case {
    const char* name;
    double d;
    CornerStyle style;
    // Expected width after each of the three copies.
    double sides[3];
  };
  // Inside sharp, d=1: 10 → 8 → 6 → 4. Outside roll, d=-1 on a counter-clockwise square: 10 → 12 →
  // 14 → 16.
  for (const Case& c : {Case{"inside sharp", 1, CornerStyle::Sharp, {8, 6, 4}},
                        Case{"outside roll", -1, CornerStyle::Roll, {12, 14, 16}}}) {
    SCOPED_TRACE(c.name);
    // One state per case, passed to all three calls, so each later copy sees what the earlier ones
    // recorded.
    OffsetState state;
    PathList p = Square(10, true);
    for (int k = 0; k < 3; ++k) {
      const OffsetResult r = OffsetBy(p, c.d, c.style, state);
      ASSERT_EQ(r.status, OffsetStatus::Ok);
      p = r.list;
      // Total outward distance so far, and so the radius a corner arc must have now: for width 14,
      // (14 - 10) / 2 = 2. Unused for the inside case, which has no arcs.
      const double grow = (c.sides[k] - 10) / 2;
      // Sentinels, so the first line end sets both bounds.
      double x0 = 1e9, x1 = -1e9;
      for (const PathEntry& e : p.entries) {
        if (e.kind == PathKind::Line) {
          x0 = std::min({x0, e.from.x, e.to.x});
          x1 = std::max({x1, e.from.x, e.to.x});
        } else {
          EXPECT_NEAR(std::fabs(e.radius), grow, 2e-7) << "corner arcs grow with each copy";
          EXPECT_TRUE(HasVertex({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, e.centre));
        }
      }
      EXPECT_NEAR(x1 - x0, c.sides[k], 1e-9);
      // Sharp inward gives no arcs. Roll outward keeps exactly four on every copy, growing the
      // same arcs rather than adding more.
      EXPECT_EQ(Count(p, PathKind::Arc), c.style == CornerStyle::Roll ? 4 : 0);
    }
  }
}

TEST(OffsetSquare, FilletIsThreeOffsetsThatRollEveryCorner) {
  // A fillet of radius 2 on a 20 x 10 rectangle: in by 2, out by 4, in by 2,
  // the corner pass re-armed by each change of side.
  OffsetState state;
  PathList p = Polygon({{0, 0}, {20, 0}, {20, 10}, {0, 10}});
  // Trace: in by 2 gives the rectangle (2,2)–(18,8). Out by 4 reaches -2..22 by -2..12 with arcs
  // of radius 4 about those corners. In by 2 brings the lines back to 0..20 by 0..10 with arcs of
  // radius 2.
  for (const double d : {2.0, -4.0, 2.0}) {
    const OffsetResult r = OffsetBy(p, d, CornerStyle::Roll, state);
    ASSERT_EQ(r.status, OffsetStatus::Ok);
    p = r.list;
  }
  ASSERT_EQ(Count(p, PathKind::Arc), 4) << Describe(p);
  ASSERT_EQ(Count(p, PathKind::Line), 4);
  for (const PathEntry& e : p.entries) {
    if (e.kind == PathKind::Arc) {
      EXPECT_NEAR(e.radius, 2, 1e-6);
      EXPECT_TRUE(HasVertex({{2, 2}, {18, 2}, {18, 8}, {2, 8}}, e.centre));
    } else {
      // Back on the rectangle's sides, shortened by 2 at each end.
      const bool horizontal = std::fabs(e.from.y - e.to.y) < 1e-9;
      // A horizontal side is 20 - 2·2 = 16 long and a vertical one 10 - 2·2 = 6.
      EXPECT_NEAR(std::hypot(e.to.x - e.from.x, e.to.y - e.from.y), horizontal ? 16 : 6, 1e-6);
      // across is the coordinate fixed along the line; it must be 0 or the far side (10 or 20).
      const double across = horizontal ? e.from.y : e.from.x, far = horizontal ? 10 : 20;
      EXPECT_TRUE(std::fabs(across) < 1e-6 || std::fabs(across - far) < 1e-6);
    }
  }
}

// A plain first line lets the two collinear pieces merge into one line from (0,1) to (10,1). A
// stop or taper colour on it keeps two entries, which still span the same ends.
TEST(OffsetLines, CollinearLinesMergeUnlessTheFirstMarksAStopOrTaper) {
  struct Case {
    const char* name;
    int colour;
    size_t lines;
  };
  for (const Case& c : {Case{"plain", 0, 1}, Case{"stop", kStopColour, 2}, Case{"taper", kTaperColour, 2}}) {
    SCOPED_TRACE(c.name);
    // Only the first line gets the case's colour; the second keeps the default.
    const PathList p = MakePathList({MakeLine({0, 0, 0}, {5, 0, 0}, c.colour), MakeLine({5, 0, 0}, {10, 0, 0})});
    const OffsetResult r = OffsetBy(p, 1, CornerStyle::Sharp);
    ASSERT_EQ(r.status, OffsetStatus::Ok);
    ASSERT_EQ(r.list.entries.size(), c.lines);
    EXPECT_TRUE(Near(EntryStart(r.list.entries.front()).xy(), {0, 1}, 1e-12));
    EXPECT_TRUE(Near(EntryEnd(r.list.entries.back()).xy(), {10, 1}, 1e-12));
    // The second source line always has colour 0, and in the plain case both do, so every case
    // expects 0 on the last entry.
    EXPECT_EQ(r.list.entries.back().colour, 0);
  }
}

TEST(OffsetLines, JointZKeepsThePreviousEndOrFollowsTheTrimmedLine) {
  // A line climbing from Z 0 to 10, then a level one; offset 1 into the turn,
  // the first line loses a tenth of its length.
  const PathList p = MakePathList({MakeLine({0, 0, 0}, {10, 0, 10}), MakeLine({10, 0, 10}, {10, 10, 10})});
  // Offsetting by 1 to the left trims the climbing line at x = 9, where its Z is 9. With
  // keepJointZ set, the joint keeps the source's Z of 10 instead.
  for (const bool keep : {true, false}) {
    OffsetOptions o;
    o.keepJointZ = keep;
    OffsetState state;
    const OffsetResult r = Offset(p, 1, o, state);
    ASSERT_EQ(r.status, OffsetStatus::Ok);
    ASSERT_EQ(r.list.entries.size(), 2u);
    const double z = keep ? 10 : 9;
    EXPECT_NEAR(r.list.entries[0].to.z, z, 1e-12);
    // Both sides of the joint must agree, whichever Z is chosen.
    EXPECT_NEAR(r.list.entries[1].from.z, z, 1e-12) << "the next line starts at the joint's Z";
  }
}

// An open L offset left by 1: the first line moves to y = 1 and the second to x = 9, and they meet
// at (9,1). The free ends are only moved sideways, so the result runs from (0,1) to (9,10).
TEST(OffsetLines, OpenChainEndsAreOffsetSquareToTheirElements) {
  const PathList p = Polygon({{0, 0}, {10, 0}, {10, 10}}, false);
  const OffsetResult r = OffsetBy(p, 1, CornerStyle::Roll);
  ASSERT_EQ(r.status, OffsetStatus::Ok);
  EXPECT_FALSE(r.closed);
  ASSERT_EQ(r.list.entries.size(), 2u);
  EXPECT_TRUE(Near(EntryStart(r.list.entries[0]).xy(), {0, 1}, 1e-12));
  EXPECT_TRUE(Near(EntryEnd(r.list.entries[0]).xy(), {9, 1}, 1e-12));
  EXPECT_TRUE(Near(EntryEnd(r.list.entries[1]).xy(), {9, 10}, 1e-12));
  // Tolerance 0: the list's start is the first entry's start exactly.
  EXPECT_TRUE(Near(r.list.start.from.xy(), {0, 1}, 0));
}

TEST(OffsetJoins, ASharpCornerWhoseElementsNoLongerMeetIsRolled) {
  // A line east, then a left turn into a clockwise arc of radius 1: offset 0.6
  // to the right, the line passes the shrunken circle (radius 0.4) by 0.2, so
  // the sharp join fails and the corner gets the rolled arc instead.
  const PathList p = MakePathList({MakeLine({-10, 0, 0}, {0, 0, 0}), MakeArc({1, 0}, 0, -1, 180, 90)});
  for (const CornerStyle style : {CornerStyle::Sharp, CornerStyle::Roll}) {
    SCOPED_TRACE(style == CornerStyle::Roll ? "Roll" : "Sharp");
    // A negative distance is to the right, into the turn.
    const OffsetResult r = OffsetBy(p, -0.6, style);
    ASSERT_EQ(r.status, OffsetStatus::Ok) << Describe(r.list);
    // In both styles the failed sharp join is replaced by a roll, which leaves intersectionFailure
    // at zero.
    EXPECT_EQ(r.intersectionFailure, 0);
    ASSERT_EQ(r.list.entries.size(), 3u) << Describe(r.list);
    const PathEntry& corner = r.list.entries[1];
    // source -1 marks an entry made for a corner rather than offset from a source entry;
    // CheckAtDistance checks such entries as rolled corners.
    EXPECT_EQ(corner.source, -1);
    EXPECT_TRUE(Near(corner.centre, {0, 0}, 1e-12));
    // The offset arc keeps the clockwise sign and follows R - d: -1 - (-0.6) = -0.4.
    EXPECT_NEAR(r.list.entries[2].radius, -0.4, 1e-12);
    EXPECT_EQ(CheckAtDistance(p, r.list, -0.6), "");
    // Joints are checked only to 1e-3, so the rolled corner may meet its neighbours with a small
    // gap.
    for (size_t k = 0; k + 1 < r.list.entries.size(); ++k)
      EXPECT_TRUE(Near(EntryEnd(r.list.entries[k]).xy(), EntryStart(r.list.entries[k + 1]).xy(), 1e-3));
  }
}

// The circle has radius 1 and runs counter-clockwise, so positive d is inward. At 0.5 a circle of
// 0.5 remains; at 1.2 the radius would be 1 - 1.2 = -0.2, so nothing survives.
TEST(OffsetCircle, InwardHalfRadiusKeepsACircleAndBeyondTheRadiusItDissolves) {
  struct Case {
    const char* name;
    double d;
    CornerStyle style;
    bool survives;
  };
  for (const Case& c : {Case{"0.5 roll", 0.5, CornerStyle::Roll, true},
                        Case{"0.5 sharp", 0.5, CornerStyle::Sharp, true},
                        Case{"1.2 roll", 1.2, CornerStyle::Roll, false},
                        Case{"1.2 sharp", 1.2, CornerStyle::Sharp, false}}) {
    SCOPED_TRACE(c.name);
    const OffsetResult r = OffsetBy(Circle({3, 4}, 1), c.d, c.style);
    if (!c.survives) {
      EXPECT_EQ(r.status, OffsetStatus::Swallowed);
      // A swallowed contour leaves an empty list, not the source.
      EXPECT_TRUE(r.list.entries.empty());
      continue;
    }
    ASSERT_EQ(r.status, OffsetStatus::Ok);
    ASSERT_EQ(r.list.entries.size(), 1u);
    const PathEntry& e = r.list.entries[0];
    EXPECT_NEAR(e.radius, 0.5, 1e-12);
    EXPECT_NEAR(ArcSweep(e), 360.0, 1e-9);
    EXPECT_TRUE(r.closed);
  }
}

TEST(OffsetCircle, ConsecutiveArcsOnOneCircleMergeUnlessAStopSeparatesThem) {
  struct Case {
    const char* name;
    int colour;
    size_t arcs;
  };
  for (const Case& c : {Case{"plain", 0, 1}, Case{"stop", kStopColour, 2}}) {
    SCOPED_TRACE(c.name);
    // Two half circles of radius 2 that together close the circle; only the first can carry the
    // stop colour.
    const PathList p = MakePathList({MakeArc({0, 0}, 0, 2, 0, 180, c.colour), MakeArc({0, 0}, 0, 2, 180, 360)});
    const OffsetResult r = OffsetBy(p, 0.5, CornerStyle::Roll);
    ASSERT_EQ(r.status, OffsetStatus::Ok) << Describe(r.list);
    ASSERT_EQ(r.list.entries.size(), c.arcs) << Describe(r.list);
    // Offset 0.5 inward gives radius 1.5, so the length is 2π·1.5 ≈ 9.42 whether the halves merged
    // or not.
    EXPECT_NEAR(PathLength(r.list), 2 * kPi * 1.5, 1e-9);
    EXPECT_TRUE(IsClosedPath(r.list));
  }
}

// The 0.05 corner arcs are smaller than d = 0.1, which normally makes them vanish. In four-axis
// mode each becomes a Point entry instead, so entry k of the result still comes from entry k of
// the source.
TEST(OffsetModes, FourAxisKeepsOneEntryPerChainEntry) {
  OffsetOptions o;
  o.corners = CornerStyle::Roll;
  o.fourAxis = true;
  OffsetState state;
  const PathList p = RoundedSquare(10, 0.05);
  const OffsetResult r = Offset(p, 0.1, o, state);
  ASSERT_EQ(r.status, OffsetStatus::Ok);
  ASSERT_EQ(r.list.entries.size(), p.entries.size());
  for (size_t k = 0; k < p.entries.size(); ++k) {
    const PathEntry& e = r.list.entries[k];
    EXPECT_EQ(e.source, static_cast<int>(k));
    if (p.entries[k].kind == PathKind::Arc) {
      // The rounded square's arcs sit at odd indices, so k - 1 below is never negative.
      ASSERT_EQ(e.kind, PathKind::Point);
      EXPECT_EQ(e.colour, kEliminatedPointColour);
      // At the joint of the lines on either side.
      EXPECT_TRUE(Near(e.from.xy(), EntryEnd(r.list.entries[k - 1]).xy(), 0));
    }
  }
}

// The 0.05 corners would vanish at d = 0.1, so with cornerConstruction set the run aborts, sets
// the escape code and returns a list with as many entries as the source's eight.
TEST(OffsetModes, CornerConstructionAbandonsOnAnyEliminationAndKeepsTheList) {
  OffsetOptions o;
  o.corners = CornerStyle::Roll;
  o.cornerConstruction = true;
  OffsetState state;
  const PathList p = RoundedSquare(10, 0.05);
  const OffsetResult r = Offset(p, 0.1, o, state);
  EXPECT_EQ(r.status, OffsetStatus::Aborted);
  EXPECT_EQ(r.escapeCode, kOffsetEscapeCode);
  EXPECT_EQ(r.list.entries.size(), p.entries.size());
  // Nothing to eliminate: it goes through.
  OffsetState other;
  // At radius 0.5 the corners shrink to 0.4 instead of vanishing, so the run completes.
  EXPECT_EQ(Offset(RoundedSquare(10, 0.5), 0.1, o, other).status, OffsetStatus::Ok);
}

TEST(OffsetModes, CornerConstructionFilletsTwoLinesWithThreeOffsets) {
  // The corner construction on an L of two lines, radius 2: in, out twice, in.
  OffsetOptions o;
  o.corners = CornerStyle::Roll;
  o.cornerConstruction = true;
  OffsetState state;
  PathList p = Polygon({{0, 0}, {10, 0}, {10, 10}}, false);
  // Trace: in by 2 gives y = 2 from 0 to 8 and x = 8 from 2 to 10. Out by 4 gives y = -2 and x =
  // 12, with a radius-4 arc about (8,2). In by 2 gives y = 0 to x = 8, a radius-2 arc, then x = 10
  // from y = 2.
  for (const double d : {2.0, -4.0, 2.0}) {
    const OffsetResult r = Offset(p, d, o, state);
    ASSERT_EQ(r.status, OffsetStatus::Ok) << "d=" << d;
    p = r.list;
  }
  // Line, fillet arc, line.
  ASSERT_EQ(p.entries.size(), 3u) << Describe(p);
  EXPECT_TRUE(Near(EntryStart(p.entries[0]).xy(), {0, 0}, 1e-6));
  EXPECT_TRUE(Near(EntryEnd(p.entries[0]).xy(), {8, 0}, 1e-6));
  EXPECT_TRUE(Near(p.entries[1].centre, {8, 2}, 1e-12));
  EXPECT_NEAR(p.entries[1].radius, 2, 1e-6);
  EXPECT_TRUE(Near(EntryStart(p.entries[2]).xy(), {10, 2}, 1e-6));
  EXPECT_TRUE(Near(EntryEnd(p.entries[2]).xy(), {10, 10}, 1e-6));
}

TEST(OffsetModes, ProgressEveryTwentyPairsAndEscapeAbandons) {
  std::vector<Point2> pts;
  // One hundred vertices on a circle of radius 10, enough to cross several reporting steps.
  for (int k = 0; k < 100; ++k) pts.push_back({10 * std::cos(k * 2 * kPi / 100), 10 * std::sin(k * 2 * kPi / 100)});
  const PathList p = Polygon(pts);
  std::vector<int> seen;
  OffsetOptions o;
  o.progress = [&](int pairs) {
    seen.push_back(pairs);
    return true;
  };
  OffsetState state;
  ASSERT_EQ(Offset(p, 0.5, o, state).status, OffsetStatus::Ok);
  ASSERT_FALSE(seen.empty());
  // The callback receives a running count of pairs, reported every 20: 20, 40, 60 and so on.
  for (size_t k = 0; k < seen.size(); ++k) EXPECT_EQ(seen[k], 20 * static_cast<int>(k + 1));

  // A callback that returns false abandons the run: Aborted, the escape code is set, and the
  // returned list keeps the source's 100 entries.
  o.progress = [](int) { return false; };
  const OffsetResult r = Offset(p, 0.5, o, state);
  EXPECT_EQ(r.status, OffsetStatus::Aborted);
  EXPECT_EQ(r.escapeCode, kOffsetEscapeCode);
  EXPECT_EQ(r.list.entries.size(), p.entries.size());
}

TEST(OffsetModes, CornerPassRunsOncePerSide) {
  // Offsetting a clockwise square twice to the same side rolls its corners
  // once: the second copy's corner arcs are the first copy's, grown.
  OffsetState state;
  const OffsetResult once = OffsetBy(Square(10, false), 1, CornerStyle::Roll, state);
  ASSERT_EQ(once.status, OffsetStatus::Ok);
  // The first offset to this side marks the corners as rolled in the shared state.
  EXPECT_TRUE(state.cornersRolled);
  const OffsetResult twice = OffsetBy(once.list, 1, CornerStyle::Roll, state);
  ASSERT_EQ(twice.status, OffsetStatus::Ok);
  // The four lines and four arcs of the first copy, each arc grown from radius -1 to -2.
  EXPECT_EQ(twice.list.entries.size(), 8u);
  for (const PathEntry& e : twice.list.entries) {
    if (e.kind == PathKind::Arc) {
      EXPECT_NEAR(e.radius, -2, 2e-7);
    }
  }
}

TEST(OffsetInput, BadValuesAreRefusedAndTheListKept) {
  PathList p = Square(10, true);
  // A single NaN coordinate anywhere in the list makes the input invalid.
  p.entries[2].to.x = std::nan("");
  OffsetState state;
  const OffsetResult r = Offset(p, 0.1, OffsetOptions{}, state);
  EXPECT_EQ(r.status, OffsetStatus::InvalidInput);
  // A refused list keeps its four entries.
  EXPECT_EQ(r.list.entries.size(), 4u);
  EXPECT_EQ(Offset(Square(10, true), std::nan(""), OffsetOptions{}, state).status, OffsetStatus::InvalidInput);
  // An empty list is reported as Swallowed rather than as invalid input.
  EXPECT_EQ(Offset(PathList{}, 1, OffsetOptions{}, state).status, OffsetStatus::Swallowed);
}

}  // namespace
}  // namespace zk::offset_test
