/*
 * Checks that AddPoint, AddLine, AddArc and the piece adders store an element with the context's
 * level, colour and layer, update the counters and call the context's draw and autoFit callbacks.
 * It also checks how they refuse a zero radius, a too-large radius or a zero length, and how
 * CharacteristicPoints picks arc points with and without a view projection. A result is true on
 * success and carries the slot or the error.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "geometry_checks.h"
#include "ops/append.h"
#include "base/support.h"
#include "test_env.h"

namespace zk {
namespace {

using test::kTight;

class Append : public ::testing::Test, public test::StoreFixture {
 protected:
  // draw records every slot it is given, so the tests see which appends were drawn and in what
  // order.
  Append() {
    ctx.level = 2.5;
    ctx.colour = 4;
    ctx.layer = 3;
    ctx.draw = [this](int32_t n) { drawn.push_back(n); };
  }
  AppendContext ctx;
  std::vector<int32_t> drawn;
};

// The level 2.5 goes into the z of every end, and radius -2 is stored as 2. The point, the line
// and the arc give 1 + 2 + 2 = 5 end points.
TEST_F(Append, PointLineAndArcTakeLevelColourLayerAndAreCountedAndDrawn) {
  const AppendResult p = AddPoint(store, ctx, 1, 2);
  const AppendResult l = AddLine(store, ctx, 0, 0, 3, 4);
  const AppendResult a = AddArc(store, ctx, 5, 5, -2, 0, 90);
  ASSERT_TRUE(p && l && a);
  EXPECT_EQ(p.slot, 11);
  EXPECT_EQ(ctx.lastPoint, 11);
  EXPECT_EQ(drawn, (std::vector<int32_t>{11, 12, 13}));
  EXPECT_EQ(store.slot(11).x[3], 2.5);
  EXPECT_EQ(store.slot(12).x[3], 2.5);
  EXPECT_EQ(store.slot(12).x[6], 2.5);
  EXPECT_EQ(store.slot(13).x[3], 2.5);
  EXPECT_EQ(store.slot(13).x[4], 2);  // |r|
  for (int32_t n : {11, 12, 13}) {
    EXPECT_EQ(store.layerAt(n), 3);
    EXPECT_EQ(store.slot(n).colour, 4);
    EXPECT_EQ(store.slot(n).link, 0);
  }
  EXPECT_EQ(store.counters.points, 1);
  EXPECT_EQ(store.counters.lines, 1);
  EXPECT_EQ(store.counters.arcs, 1);
  EXPECT_EQ(store.counters.endPoints, 5);
  EXPECT_TRUE(store.layerHasData[3]);
}

// Radius 0 is refused silently. 100001 is above the default maximum of 100000, and is refused with
// a message and the GeoError code.
TEST_F(Append, ArcRadiusZeroIsSilentAboveMaximumIsAnError) {
  EXPECT_FALSE(AddArc(store, ctx, 0, 0, 0, 0, 90));
  EXPECT_EQ(store.count, 10);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(host.beeps, 0);

  const AppendResult big = AddArc(store, ctx, 0, 0, 100001, 0, 90);
  EXPECT_FALSE(big);
  EXPECT_EQ(big.error, GeoError::RadiusAboveMaximum);
  EXPECT_EQ(store.count, 10);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "Radius Greater than Maximum Rad");
  EXPECT_EQ(host.messages[0].title, "Geometry Error");

  // Exactly the maximum is accepted; a MaximumRad of 0 means the default.
  ctx.maximumRad = 0;
  EXPECT_TRUE(AddArc(store, ctx, 0, 0, 100000, 0, 90));
  // A command's own report replaces the message box.
  std::vector<GeoError> reported;
  ctx.showError = [&](GeoError e) { reported.push_back(e); };
  ctx.maximumRad = 50;
  // With showError set, the error goes only to that callback, so the message count stays at 1.
  EXPECT_FALSE(AddArc(store, ctx, 0, 0, 51, 0, 90));
  EXPECT_EQ(reported, (std::vector<GeoError>{GeoError::RadiusAboveMaximum}));
  EXPECT_EQ(host.messages.size(), 1u);
}

TEST_F(Append, ArcAnglesAreNormalised) {
  struct Case { double a0, a1, s, e; };
  // 0 to 0 becomes a full circle, 350 to 10 becomes 350 to 370, 400 to 420 becomes 40 to 60, and
  // -90 to 0 becomes 270 to 360.
  for (const Case& c : {Case{0, 0, 0, 360}, Case{350, 10, 350, 370}, Case{400, 420, 40, 60},
                        Case{-90, 0, 270, 360}}) {
    const AppendResult a = AddArc(store, ctx, 0, 0, 1, c.a0, c.a1);
    ASSERT_TRUE(a);
    EXPECT_DOUBLE_EQ(store.slot(a.slot).x[5], c.s) << c.a0 << " " << c.a1;
    EXPECT_DOUBLE_EQ(store.slot(a.slot).x[6], c.e) << c.a0 << " " << c.a1;
  }
}

TEST_F(Append, ZeroLengthLineIsNotAppended) {
  AddPoint(store, ctx, 0, 0);
  // A length of only 0.00004 counts as zero length, so neither counters nor draw calls change.
  const AppendResult l = AddLine(store, ctx, 1, 1, 1.00004, 1);
  EXPECT_FALSE(l);
  EXPECT_EQ(l.error, GeoError::ZeroLength);
  EXPECT_EQ(store.count, 11);
  EXPECT_EQ(store.counters.lines, 0);
  EXPECT_EQ(drawn.size(), 1u);
}

TEST_F(Append, ReadingAFileKeepsTheReadersColourAndLayer) {
  // While a file is read, colour and layer come from store.el rather than from the context.
  ctx.readingFile = true;
  store.el.colour = 9;
  store.el.layer = 6;
  const AppendResult l = AddLine(store, ctx, 0, 0, 1, 0);
  ASSERT_TRUE(l);
  EXPECT_EQ(store.slot(l.slot).colour, 9);
  EXPECT_EQ(store.layerAt(l.slot), 6);
}

TEST_F(Append, OffsetCopyKeepsItsLineStyleOthersDoNot) {
  // A style left in store.el is ignored; only the style argument sets num.
  store.el.value = ls::Dashed;
  const AppendResult plain = AddLine(store, ctx, 0, 0, 1, 0);
  const AppendResult styled = AddLine(store, ctx, 0, 1, 1, 1, ls::Centre);
  EXPECT_EQ(store.slot(plain.slot).num, 0);
  EXPECT_EQ(store.slot(styled.slot).num, ls::Centre);
}

TEST_F(Append, PiecesKeepTheirOwnZColourLayerAndStyle) {
  const PieceLook look{2, 5, ls::Dashed};
  // Pieces take their own z for each end, 1 and 3 here, rather than the context's level, and their
  // colour, layer and style from look.
  const AppendResult l = AddLinePiece(store, ctx, {0, 0, 1}, {4, 0, 3}, look);
  const AppendResult a = AddArcPiece(store, ctx, {0, 0, 7}, 2, 10, 20, look);
  const AppendResult t = AddThickLinePiece(store, ctx, {0, 0}, {2, 0}, 4, 0.5, look);
  ASSERT_TRUE(l && a && t);
  EXPECT_EQ(store.slot(l.slot).x[3], 1);
  EXPECT_EQ(store.slot(l.slot).x[6], 3);
  EXPECT_EQ(store.slot(a.slot).x[3], 7);
  EXPECT_EQ(store.typeAt(t.slot), et::ThickLine);
  EXPECT_EQ(store.slot(t.slot).x[6], 0.5);
  for (int32_t n : {l.slot, a.slot, t.slot}) {
    EXPECT_EQ(store.slot(n).colour, 2);
    EXPECT_EQ(store.layerAt(n), 5);
    EXPECT_EQ(store.slot(n).num, ls::Dashed);
  }
  EXPECT_EQ(store.counters.lines, 2);  // a thick line counts as a line
}

TEST_F(Append, AutoFitReceivesTheCharacteristicPoints) {
  std::vector<std::vector<Point2>> fits;
  ctx.autoFit = [&](const std::vector<Point2>& pts) { fits.push_back(pts); };
  AddLine(store, ctx, 1, 2, 3, 4);
  // The arc runs from 45 to 315 degrees, so after its two ends come the axis points at 90, 180 and
  // 270: (10, 2), (8, 0) and (10, -2).
  AddArc(store, ctx, 10, 0, 2, 45, 315);
  ASSERT_EQ(fits.size(), 2u);
  ASSERT_EQ(fits[0].size(), 2u);
  EXPECT_EQ(fits[0][1].x, 3);
  // Ends, then 90, 180 and 270 degrees.
  ASSERT_EQ(fits[1].size(), 5u);
  const Point2 c{10, 0};
  for (const Point2& p : fits[1]) EXPECT_LT(test::DistToCircle(p, c, 2), kTight);
  EXPECT_NEAR(fits[1][2].y, 2, kTight);
  EXPECT_NEAR(fits[1][3].x, 8, kTight);
  EXPECT_NEAR(fits[1][4].y, -2, kTight);
}

// Axis angles are added only strictly inside the sweep. 0 to 90 adds none, 350 to 370 adds the 360
// point (1, 0), and a full circle adds 90, 180 and 270.
TEST(CharacteristicPoints, ArcAxisPointsStrictlyInsideTheSweep) {
  WorkElem arc;
  arc.type = et::Arc;
  arc.x = {0, 0, 0, 0, 1, 0, 90};
  EXPECT_EQ(CharacteristicPoints(arc, {}).size(), 2u);  // 0 and 90 are the ends themselves
  arc.x = {0, 0, 0, 0, 1, 350, 370};
  const auto across = CharacteristicPoints(arc, {});
  ASSERT_EQ(across.size(), 3u);  // the sweep passes 360
  EXPECT_NEAR(across[2].x, 1, kTight);
  EXPECT_NEAR(across[2].y, 0, kTight);
  arc.x = {0, 0, 0, 0, 1, 0, 360};
  EXPECT_EQ(CharacteristicPoints(arc, {}).size(), 2u + 3u);
}

TEST(CharacteristicPoints, RotatedViewSteps15DegreesAndProjects) {
  WorkElem arc;
  arc.type = et::Arc;
  arc.x = {0, 0, 0, 0, 1, 0, 90};
  ViewProjection iso{315 * 3.14159265358979323846 / 180, 60 * 3.14159265358979323846 / 180, 1};
  const auto pts = CharacteristicPoints(arc, iso);
  // With a projection the sweep is stepped every 15 degrees, so 0 to 90 gives five inner points;
  // every point is projected into the view.
  EXPECT_EQ(pts.size(), 2u + 5u);  // 15, 30, 45, 60, 75
  // The first point is (1, 0, 0) seen in the view.
  double x = 1, y = 0, z = 0;
  QZDOROTATE(x, y, z, iso.rotation, iso.tilt);
  EXPECT_NEAR(pts[0].x, x, kTight);
  EXPECT_NEAR(pts[0].y, y, kTight);
}

}  // namespace
}  // namespace zk
