#include <gtest/gtest.h>

#include <cmath>

#include "edit_fixture.h"
#include "commands/edit/transform_dialogs.h"
#include "ops/transforms.h"

namespace zk {
namespace {

using test::Dist;
using test::DistToCircle;
using test::kTight;

class Transform : public ::testing::Test, public test::EditFixture {
 protected:
  // The selection handed to each operation by reference; copy and chord operations replace its
  // contents with other slot numbers.
  std::vector<int32_t> sel;
  // Settings with only the centre set, so each test shows the one value the transform is taken
  // about.
  TransformSettings at(double cx, double cy) {
    TransformSettings s;
    s.centre = {cx, cy};
    return s;
  }
};

// Scale 2 about (1, 1): (2, 1) lies 1 to the right of the centre and lands 2 to the right, at (3,
// 1), while the centre itself stays put.
TEST(PointTransform, ScaleAboutTheCentreKeepsTheCentreFixed) {
  XformValues v;
  v.scale = 2;
  const PointTransform t = PointTransform::Repetition(v, {1, 1}, 1);
  const Point3 p = t.apply({2, 1, 0});
  EXPECT_NEAR(p.x, 3, kTight);
  EXPECT_NEAR(p.y, 1, kTight);
  const Point3 c = t.apply({1, 1, 0});
  EXPECT_NEAR(c.x, 1, kTight);
  EXPECT_NEAR(c.y, 1, kTight);
  // Repetition 2 scales by 1 + 2·(2 − 1) = 3, still about the centre.
  const Point3 p2 = PointTransform::Repetition(v, {1, 1}, 2).apply({2, 1, 0});
  EXPECT_NEAR(p2.x, 4, kTight);
  EXPECT_NEAR(p2.y, 1, kTight);
}

// The point (5, 3) sits at offset (3, 4) from the centre (2, -1), distance 5 and angle atan2(4,
// 3); repetition i must keep that distance and add i times 30 degrees, and std::remainder folds
// the difference into ±π so 360-degree wraps still compare to zero.
TEST(PointTransform, RotationKeepsTheDistanceToTheCentre) {
  XformValues v;
  v.angle = 30;
  for (int i = 1; i <= 3; ++i) {
    const Point3 p = PointTransform::Repetition(v, {2, -1}, i).apply({5, 3, 1});
    EXPECT_NEAR(Dist({p.x, p.y}, {2, -1}), 5, kTight);
    const double turned = std::atan2(p.y + 1, p.x - 2) - std::atan2(4, 3);
    EXPECT_NEAR(std::remainder(turned - i * 30 * test::EditFixture::kDeg, 2 * 3.14159265358979323846), 0, kTight);
    EXPECT_EQ(p.z, 1);
  }
}

// Scale 2 about (1, 1) in move mode: the line's start at the centre stays, its end (3, 2) goes to
// (5, 3); the arc's centre (2, 1) goes to (3, 1) and its radius 1.5 to 3, while its angles stay,
// as a uniform scale turns nothing.
TEST_F(Transform, ScaleAboutACentreMovesPointsLinesAndArcs) {
  addPoint(2, 1);             // 11
  addLine(1, 1, 3, 2);        // 12
  addArc(2, 1, 1.5, 10, 80);  // 13
  sel = {11, 12, 13};
  XformValues v;
  v.scale = 2;
  const TransformResult r = TransformSelection(store, sel, v, /*copy=*/false, at(1, 1));
  EXPECT_EQ(r.passes, 1);
  EXPECT_EQ(store.slot(11).x[1], 3);
  EXPECT_EQ(store.slot(11).x[2], 1);
  EXPECT_EQ(start(12).x, 1);
  EXPECT_EQ(end(12).x, 5);
  EXPECT_EQ(end(12).y, 3);
  EXPECT_EQ(store.slot(13).x[1], 3);
  EXPECT_EQ(store.slot(13).x[4], 3);
  EXPECT_EQ(angle(13, 5), 10);
  EXPECT_EQ(store.count, 13);  // moved, not copied
}

// Four rotated copies of 90 degrees each add 8 slots, leaving 20 slots from 11 that hold five
// lines and five arcs in turn.
TEST_F(Transform, RotatedCopiesLeaveTheSelectionInPlace) {
  addLine(1, 0, 2, 0);  // 11
  addArc(3, 0, 1, 0, 90);  // 12
  sel = {11, 12};
  XformValues v;
  v.angle = 90;
  v.repetitions = 4;
  const TransformResult r = TransformSelection(store, sel, v, true, at(0, 0));
  EXPECT_EQ(r.passes, 4);
  ASSERT_EQ(store.count, 12 + 8);
  // The lines of passes 1..4 sit in slots 11, 13, 15, 17 at 90, 180, 270, 360 degrees.
  for (int i = 1; i <= 4; ++i) {
    // For i = 3 this is slot 15, expected at 270 degrees: start (0, -1) and end (0, -2), the
    // original (1, 0)-(2, 0) turned three quarters round the origin.
    const int32_t line = i == 1 ? 11 : 11 + 2 * (i - 1);
    const Point2 s = start(line), e = end(line);
    const Point2 want = test::OnCircle({0, 0}, 1, 90.0 * i);
    EXPECT_LT(Dist(s, want), kTight) << i;
    EXPECT_LT(Dist(e, {2 * want.x, 2 * want.y}), kTight) << i;
    EXPECT_EQ(store.slot(line).link, 0);
  }
  // The selection is the last duplicates, unchanged.
  ASSERT_EQ(sel.size(), 2u);
  EXPECT_EQ(start(sel[0]).x, 1);
  EXPECT_EQ(end(sel[0]).x, 2);
  EXPECT_EQ(store.slot(sel[1]).x[1], 3);
  EXPECT_EQ(angle(sel[1], 5), 0);
  // An arc copy turned by 180 degrees.
  EXPECT_NEAR(store.slot(14).x[1], -3, kTight);
  EXPECT_NEAR(angle(14, 5), 180, kTight);
  EXPECT_NEAR(angle(14, 6), 270, kTight);
  EXPECT_EQ(store.counters.lines, 5);
  EXPECT_EQ(store.counters.arcs, 5);
}

// "2X" scales x only: the line (0, 0)-(1, 1) becomes (0, 0)-(2, 1), and ok() hides the dialog and
// clears the caller's toggle while keeping the text as typed.
TEST_F(Transform, AxisScaleTouchesOneCoordinateOnly) {
  addLine(0, 0, 1, 1);
  XformDialog dlg;
  dlg.open(false);
  dlg.scale = "2X";
  bool toggle = true;
  sel = {11};
  dlg.ok(store, sel, at(0, 0), toggle);
  EXPECT_FALSE(toggle);  // the toggle follows the dialog
  EXPECT_FALSE(dlg.visible);
  EXPECT_EQ(start(11).x, 0);
  EXPECT_EQ(end(11).x, 2);
  EXPECT_EQ(end(11).y, 1);
  EXPECT_EQ(dlg.scale, "2X");
}

// The letter may be either case and trailing spaces are allowed; a negative number yields its
// magnitude ("-3Z" gives 3), and "0" or an empty field yields 1.
TEST(ScaleField, NumberAxisLetterAndZero) {
  struct Case { const char* text; double scale; ScaleAxis axis; };
  for (const Case& c : {Case{"2", 2, ScaleAxis::None}, Case{"2x", 2, ScaleAxis::X},
                        Case{"1.5 Y ", 1.5, ScaleAxis::Y}, Case{"-3Z", 3, ScaleAxis::Z},
                        Case{"0", 1, ScaleAxis::None}, Case{"", 1, ScaleAxis::None}}) {
    std::string text = c.text;
    const ScaleField f = ReadScaleField(text, {});
    EXPECT_EQ(f.scale, c.scale) << c.text;
    EXPECT_EQ(f.axis, c.axis) << c.text;
  }
  // The reader sees the number without its letter and may rewrite it.
  std::string text = "4/2x";
  // The callback receives the text with the axis letter taken off; what it writes back is rejoined
  // with a lowercase letter, giving "2x".
  const ScaleField f = ReadScaleField(text, [](std::string& t) {
    EXPECT_EQ(t, "4/2");
    t = "2";
    return 2.0;
  });
  EXPECT_EQ(f.scale, 2);
  EXPECT_EQ(f.axis, ScaleAxis::X);
  EXPECT_EQ(text, "2x");
}

// Scale "0" read as 1 leaves the line (1, 2)-(3, 4) exactly where it was although the centre is
// (5, 5).
TEST_F(Transform, ScaleZeroIsTakenAsOne) {
  addLine(1, 2, 3, 4);
  XformDialog dlg;
  dlg.open(false);
  dlg.scale = "0";
  bool toggle = false;
  sel = {11};
  dlg.ok(store, sel, at(5, 5), toggle);
  EXPECT_EQ(start(11).x, 1);
  EXPECT_EQ(end(11).y, 4);
}

// An offset together with more than one repetition is refused before any change: one "Error"
// message, the dialog stays open and the store keeps its 11 slots.
TEST_F(Transform, MoveWithRepetitionsIsRefused) {
  addLine(1, 2, 3, 4);
  XformDialog dlg;
  dlg.open(false);
  dlg.xOffset = "5";
  dlg.repetitions = "2";
  bool toggle = false;
  sel = {11};
  const TransformResult r = dlg.ok(store, sel, at(0, 0), toggle);
  EXPECT_EQ(r.status, TransformStatus::MoveWithRepetitions);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "Move selected with Multiple Repetitions");
  EXPECT_EQ(host.messages[0].title, "Error");
  EXPECT_TRUE(dlg.visible);
  EXPECT_EQ(start(11).x, 1);
  EXPECT_EQ(store.count, 11);
}

// The move from (1, 1) to (4, 5) is an offset of (3, 4), so the start (1, 2) lands at (4, 6), and
// the group link 3 comes back negated as -3.
TEST_F(Transform, MoveMakesTheElementsGroupMembers) {
  addLine(1, 2, 3, 4);
  store.LoadElem(11);
  store.el.link = 3;
  store.SaveElem(11);
  sel = {11};
  EXPECT_EQ(MoveByPoint(store, sel, {1, 1}, {4, 5}, false).passes, 1);
  EXPECT_EQ(start(11).x, 4);
  EXPECT_EQ(start(11).y, 6);
  EXPECT_EQ(store.slot(11).link, -3);
  // In copy mode slot 11 takes the moved element with link 0, and the unmoved duplicate in slot 12
  // becomes the new selection.
  MoveByPoint(store, sel, {0, 0}, {1, 0}, true);
  EXPECT_EQ(start(11).x, 5);     // the moved copy, now free
  EXPECT_EQ(store.slot(11).link, 0);
  EXPECT_EQ(start(12).x, 4);     // the selection stays
  EXPECT_EQ(sel, (std::vector<int32_t>{12}));
}

// A y-only scale cannot keep an arc an arc, so the host is asked first; Cancel returns Cancelled
// with the arc and slot count untouched.
TEST_F(Transform, AxisScaleAsksBeforeTurningArcsIntoChords) {
  addArc(0, 0, 10, 0, 90);
  sel = {11};
  XformValues v;
  v.scale = 2;
  v.axis = ScaleAxis::Y;
  host.queueAnswer(mb::AnsCancel);
  EXPECT_EQ(TransformSelection(store, sel, v, false, at(0, 0)).status, TransformStatus::Cancelled);
  EXPECT_EQ(host.messages.back().text, "ARC's will be converted to LINES");
  EXPECT_EQ(host.messages.back().title, "Modify Geometry");
  EXPECT_EQ(store.typeAt(11), et::Arc);
  EXPECT_EQ(store.count, 11);

  // After Ok, slot 11 carries type -12, the selection lists more than ten new chord lines, the arc
  // counter falls to 0 and the line counter equals the chord count.
  host.queueAnswer(mb::AnsOk);
  EXPECT_EQ(TransformSelection(store, sel, v, false, at(0, 0)).status, TransformStatus::Done);
  EXPECT_EQ(store.typeAt(11), -12);
  ASSERT_GT(sel.size(), 10u);
  EXPECT_EQ(store.counters.arcs, 0);
  EXPECT_EQ(store.counters.lines, static_cast<int>(sel.size()));
  // Scaled in y by 2: every chord end lies on the ellipse x² / 100 + y² / 400 = 1.
  for (int32_t n : sel) {
    for (Point2 p : {start(n), end(n)}) EXPECT_NEAR(p.x * p.x / 100 + p.y * p.y / 400, 1, 1e-9);
  }
}

// With deviation 0.01 the selection is replaced by the chord list the call returns. The loop stops
// one short of the end, so it checks only the chords of the 30..200 arc of radius 10 about (1, 1):
// each chord's ends lie on the circle, its midpoint lies within 0.01 of it, and 2·asin(length /
// 20) is the angle each chord subtends, which must add up to the 170-degree span.
TEST(ArcsToChords, ChordsStayWithinTheDeviation) {
  test::StoreFixture f;
  f.addArc(1, 1, 10, 30, 200);
  f.addArc(0, 0, 0.005, 0, 180);  // radius below the deviation: one chord
  std::vector<int32_t> sel = {11, 12};
  const std::vector<int32_t> chords = ArcsToChords(f.store, sel, 0.01);
  EXPECT_EQ(sel, chords);
  ASSERT_GT(chords.size(), 2u);
  double swept = 0;
  for (size_t k = 0; k + 1 < chords.size(); ++k) {
    const Slot& s = f.store.slot(chords[k]);
    const Point2 a{s.x[1], s.x[2]}, b{s.x[4], s.x[5]};
    EXPECT_LT(DistToCircle(a, {1, 1}, 10), 1e-9);
    EXPECT_LT(DistToCircle(b, {1, 1}, 10), 1e-9);
    const Point2 mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
    EXPECT_LE(DistToCircle(mid, {1, 1}, 10), 0.01);
    swept += 2 * std::asin(Dist(a, b) / 20);
  }
  EXPECT_NEAR(swept, 170 * test::EditFixture::kDeg, 1e-9);
  // The last chord belongs to the arc of radius 0.005, below the deviation, so it is a single
  // chord from angle 0 at (0.005, 0) to 180 at (-0.005, 0).
  const Slot& last = f.store.slot(chords.back());
  EXPECT_NEAR(last.x[1], 0.005, kTight);
  EXPECT_NEAR(last.x[4], -0.005, kTight);
}

// With an abort already requested, only the first of five copy passes runs, adding one slot, and
// the store's abort flag is cleared before the call returns.
TEST_F(Transform, AbortStopsBetweenPasses) {
  addLine(1, 0, 2, 0);
  sel = {11};
  XformValues v;
  v.dx = 1;
  v.repetitions = 5;
  host.abortRequested = true;
  const TransformResult r = TransformSelection(store, sel, v, true, at(0, 0));
  EXPECT_EQ(r.status, TransformStatus::Aborted);
  EXPECT_EQ(r.passes, 1);
  EXPECT_EQ(store.count, 12);
  EXPECT_FALSE(store.abort);
}

// Mirroring in x about x = 5 sends the centre (0, 0) to (10, 0); the span 0..90 reflected is
// 90..180, still stored with start below end.
TEST_F(Transform, MirrorOfAnArcKeepsItCounterClockwise) {
  addArc(0, 0, 2, 0, 90);
  sel = {11};
  MirrorSelection(store, sel, MirrorAxes::XOnly, false, {5, 0});
  EXPECT_EQ(store.slot(11).x[1], 10);
  EXPECT_EQ(store.slot(11).x[2], 0);
  EXPECT_EQ(angle(11, 5), 90);
  EXPECT_EQ(angle(11, 6), 180);
}

// Mirroring about (4, -1) sends x to 8 - x and y to -2 - y. Copy mode puts the reflected arc in
// new slot 12, makes it the selection and sets the toggle. One reflection reverses direction, so
// the reflected start lands on the copy's end, while XAndY reflects twice and keeps the order;
// either way the span stays 130 - 20 = 110.
TEST_F(Transform, MirroredArcEndsAreTheReflectedEnds) {
  for (MirrorAxes axes : {MirrorAxes::XAndY, MirrorAxes::XOnly, MirrorAxes::YOnly}) {
    store.clear();
    addArc(1, 2, 3, 20, 130);
    sel = {11};
    MirrorDialog dlg;
    dlg.open(true);
    dlg.axes = axes;
    bool toggle = false;
    const TransformResult r = dlg.ok(store, sel, {4, -1}, toggle);
    EXPECT_TRUE(toggle);
    ASSERT_EQ(r.created, (std::vector<int32_t>{12}));
    EXPECT_EQ(sel, r.created);
    auto reflect = [&](Point2 p) {
      if (axes != MirrorAxes::YOnly) p.x = 8 - p.x;
      if (axes != MirrorAxes::XOnly) p.y = -2 - p.y;
      return p;
    };
    const Point2 s0 = reflect(arcPoint(11, 20)), e0 = reflect(arcPoint(11, 130));
    const Point2 s1 = arcPoint(12, angle(12, 5)), e1 = arcPoint(12, angle(12, 6));
    // A single reflection exchanges the ends; two restore the order.
    if (axes == MirrorAxes::XAndY) {
      EXPECT_LT(Dist(s0, s1), 1e-9);
      EXPECT_LT(Dist(e0, e1), 1e-9);
    } else {
      EXPECT_LT(Dist(s0, e1), 1e-9);
      EXPECT_LT(Dist(e0, s1), 1e-9);
    }
    EXPECT_NEAR(angle(12, 6) - angle(12, 5), 110, 1e-9);
    EXPECT_EQ(angle(11, 5), 20);  // the original stays
  }
}

// Setting (3, 4) as datum shifts every element by (-3, -4) and returns 3 for these three elements;
// the arc centre (4, 4) goes to (1, 0) with its radius 1 in x[4] unchanged.
TEST_F(Transform, SetAsDatumMovesTheDrawing) {
  addPoint(3, 4);
  addLine(3, 4, 5, 4);
  addArc(4, 4, 1, 0, 90);
  EXPECT_EQ(SetAsDatum(store, {3, 4}), 3);
  EXPECT_EQ(store.slot(11).x[1], 0);
  EXPECT_EQ(store.slot(11).x[2], 0);
  EXPECT_EQ(end(12).x, 2);
  EXPECT_EQ(store.slot(13).x[1], 1);
  EXPECT_EQ(store.slot(13).x[4], 1);
}

}  // namespace
}  // namespace zk
