/*
 * Exercises the element store through StoreFixture: how a slot's code packs type and layer, growth
 * by 100 slots up to a ceiling, clearing, the geometry checks that refuse an element or mark it
 * invalid, the value field, arc normalisation, preview and the counter flags. Each TEST_F gets a
 * new fixture, so every test starts from an empty drawing whose count is 10. Elements go in
 * through store.el followed by SaveElem, append or the fixture's add helpers. Refusals land in
 * host.messages, which the tests read to see what was rejected and with which title.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "base/msg_ids.h"
#include "test_env.h"

namespace zk {
namespace {

using test::StoreFixture;

class Store : public ::testing::Test, public StoreFixture {};

TEST_F(Store, EmptyDrawingStartsAtCountTenWithLayerTenFlagged) {
  EXPECT_EQ(store.count, 10);
  EXPECT_EQ(store.capacity(), 8202);
  EXPECT_TRUE(store.layerVisible[10]);
  EXPECT_TRUE(store.layerHasData[10]);
  EXPECT_FALSE(store.layerHasData[0]);
  EXPECT_FALSE(store.modified);
}

TEST_F(Store, CodePacksTypeAndLayerWithTheTypesSign) {
  struct Case { int type; int layer; int16_t code; };
  // Worked from the cases: code = sign(type) × (|type| × 512 + layer), so type 1 on layer 9 gives
  // 512 + 9 = 521 and type -11 on layer 4 gives -(5632 + 4) = -5636; LoadElem must recover both
  // parts.
  for (const Case c : {Case{0, 3, 3}, Case{1, 9, 521}, Case{2, 0, 1024}, Case{-11, 4, -5636},
                       Case{-18, 10, -9226}, Case{8, 7, 4103}}) {
    store.el = {};
    store.el.type = static_cast<int16_t>(c.type);
    store.el.x = {0, 0, 0, 0, 1, 1, 0};
    store.el.layer = static_cast<int16_t>(c.layer);
    store.SaveElem(11);
    EXPECT_EQ(store.slot(11).code, c.code) << c.type << "/" << c.layer;
    store.loadDeleted = true;
    store.LoadElem(11);
    EXPECT_EQ(store.el.type, c.type);
    EXPECT_EQ(store.el.layer, c.layer);
  }
}

TEST_F(Store, GrowsByOneHundredAndRefusesBeyondTheCeiling) {
  store.el.type = et::Point;
  store.SaveElem(8203);
  EXPECT_EQ(store.capacity(), 8302);
  // Each save lands one past the capacity and grows it by 100: 8303 lifts it to 8402, and the last
  // n in range, 8303 + 571 × 100 = 65403, lifts it to 65502, the ceiling.
  for (int32_t n = 8303; n <= 65502; n += 100) store.SaveElem(n);
  EXPECT_EQ(store.capacity(), 65502);
  // Saving into the top slot itself needs no growth and raises nothing; only 65503 asks for more
  // than the ceiling.
  store.SaveElem(65502);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_FALSE(store.abort);
  store.SaveElem(65503);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "Maximum Geometry Items Exceeded");
  EXPECT_EQ(host.messages[0].title, "Create Error");
  EXPECT_TRUE(store.abort);
}

// Clear resets only what was used and keeps the memory: every slot must
// still come back empty, the grown part included, and grow again as new.
TEST_F(Store, ClearEmptiesEverySlotUsedAndStartsAgainAtTheFirstCapacity) {
  // Every seventh element is text with a 40-character string and value 0, and the rest are points
  // with value 1, so the clear must also empty text fields.
  auto fill = [&](int32_t last) {
    for (int32_t n = 1; n <= last; ++n) {
      store.el = {};
      store.el.type = static_cast<int16_t>(n % 7 == 0 ? et::Text : et::Point);
      store.el.x = {0, double(n), 2, 3, 4, 5, 6};
      store.el.layer = 3;
      store.el.link = 9;
      store.el.colour = 12;
      store.el.value = n % 7 == 0 ? 0 : 1;
      store.el.text = n % 7 == 0 ? std::string(40, 'T') : "";
      store.SaveElem(n);
    }
    store.count = last;
  };
  auto expectEmpty = [&](int32_t from, int32_t to) {
    for (int32_t n = from; n <= to; ++n) {
      const Slot& s = store.slot(n);
      // After a clear, slots 1 to 10 are expected to hold code -512 and every other slot 0, with
      // all other fields zero or empty.
      const bool empty = s.code == (n >= 1 && n <= 10 ? -512 : 0) && s.link == 0 && s.colour == 0 &&
                         s.x == std::array<double, 7>{} && s.num == 0 && s.text.empty();
      ASSERT_TRUE(empty) << "slot " << n;
    }
  };
  fill(9050);
  // 9050 slots need nine growths of 100 beyond 8202.
  ASSERT_EQ(store.capacity(), 9102);
  store.clear();
  EXPECT_EQ(store.count, 10);
  EXPECT_EQ(store.capacity(), 8202);
  EXPECT_FALSE(store.modified);
  expectEmpty(0, store.capacity());
  // Growing again brings back empty slots, not the old drawing's.
  store.el = {};
  store.el.type = et::Point;
  // Saving at 8300 grows once to 8302; the slots on either side of it must come back empty, not
  // with the 9050-slot drawing's data.
  store.SaveElem(8300);
  EXPECT_EQ(store.capacity(), 8302);
  expectEmpty(8203, 8299);
  expectEmpty(8301, 8302);
  // A small drawing after a big one, and a clear of a store that was never used.
  fill(20);
  store.clear();
  expectEmpty(0, store.capacity());
  store.clear();
  expectEmpty(0, store.capacity());
}

TEST_F(Store, ZeroLengthLinesAreRejectedAtFourDecimals) {
  // The ends differ by 0.00004 in each axis, which vanishes at four decimals; 1.00006 does not, so
  // the next line is accepted as slot 11.
  addLine(1, 1, 1.00004, 1.00004);
  EXPECT_EQ(store.count, 10);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "Zero Length not allowed");
  EXPECT_EQ(host.messages[0].title, "Geometry Error");
  EXPECT_EQ(host.beeps, 1);
  addLine(1, 1, 1.00006, 1);
  EXPECT_EQ(store.count, 11);

  // Batch readers count instead of asking.
  store.countZeroLength = true;
  // With countZeroLength set, the refusal only increments zeroLengthRejected, and the message list
  // keeps its one earlier entry.
  addLine(2, 2, 2, 2);
  EXPECT_EQ(store.zeroLengthRejected, 1);
  EXPECT_EQ(host.messages.size(), 1u);
}

// An element edited in place to zero length is refused without taking the
// drawing's last element with it or touching its own slot.
TEST_F(Store, InPlaceEditToZeroLengthLeavesSlotAndCount) {
  addLine(0, 0, 10, 0);  // 11
  store.el = {};
  store.el.type = et::ThickLine;
  store.el.x = {0, 0, 1, 0, 10, 1, 0.5};
  store.append();        // 12
  addLine(0, 2, 10, 2);  // 13
  ASSERT_EQ(store.count, 13);

  struct Case { int32_t slot; int type; };
  for (const Case& c : {Case{11, et::Line}, Case{12, et::ThickLine}}) {
    host.messages.clear();
    const Slot before = store.slot(c.slot);
    store.LoadElem(c.slot);
    // Puts the end within 0.00004 of the start; this is the same edit for both the line and the
    // thick line.
    store.el.x[4] = store.el.x[1] + 0.00004;
    store.el.x[5] = store.el.x[2];
    store.el.x[6] = store.el.x[3];
    store.SaveElem(c.slot);
    EXPECT_EQ(store.count, 13) << c.slot;
    EXPECT_EQ(store.typeAt(c.slot), c.type) << c.slot;
    EXPECT_EQ(store.slot(c.slot).x, before.x) << c.slot;
    EXPECT_EQ(store.slot(13).x[2], 2) << c.slot;
    ASSERT_EQ(host.messages.size(), 1u) << c.slot;
    EXPECT_EQ(host.messages[0].text, "Zero Length not allowed");
  }
}

TEST_F(Store, LinesMayDifferOnlyInZButThickLinesMayNot) {
  store.el = {};
  store.el.type = et::Line;
  // Start and end share x and y and differ only in z, 0 against 5, which for a plain line is a
  // real length.
  store.el.x = {0, 1, 1, 0, 1, 1, 5};
  store.append();
  EXPECT_EQ(store.count, 11);
  store.el = {};
  store.el.type = et::ThickLine;
  store.el.x = {0, 1, 1, 0, 1, 1, 5};  // x6 is the half-width for a thick line
  store.append();
  EXPECT_EQ(store.count, 11);
  EXPECT_EQ(host.messages.size(), 1u);
}

TEST_F(Store, CoordinatesBeyondTheLimitMakeTheElementInvalid) {
  // 9e8 is accepted; anything just past it, or NaN, is still stored but with its type negated.
  addLine(9e8, 0, 0, 1);
  EXPECT_EQ(store.typeAt(11), et::Line);
  addLine(9.0000001e8, 0, 0, 1);
  EXPECT_EQ(store.typeAt(12), -et::Line);
  addLine(std::nan(""), 0, 0, 1);
  EXPECT_EQ(store.typeAt(13), -et::Line);

  // Whatever the type, the mark is negative and is not a deleted element's,
  // so nothing draws, writes, counts or undeletes it.
  for (int type = et::Point; type <= et::SplineMarker; ++type) {
    SCOPED_TRACE(type);
    store.el = {};
    store.el.type = static_cast<int16_t>(type);
    // x[2] = 1e9 puts one coordinate past the limit for every type tried.
    store.el.x = {0, 5, 1e9, 7, 7, 0, 1};
    store.append();
    const int mark = store.typeAt(store.count);
    EXPECT_LT(mark, 0);
    EXPECT_GT(mark, et::deleted(et::Point));
  }
  // Undeleting points must neither turn an invalid mark into a point nor count one.
  store.undeleteAllOfType(et::Point);
  EXPECT_EQ(store.counters.points, 0);
  for (int32_t j = 11; j <= store.count; ++j) EXPECT_NE(store.typeAt(j), et::Point) << j;
}

TEST_F(Store, ZeroRadiusArcIsInvalid) {
  addArc(0, 0, 0, 0, 90);
  EXPECT_EQ(store.typeAt(11), -et::Arc);
}

TEST_F(Store, ValueFieldKeepsOnlyLineStylesAndTaper) {
  struct Case { double value; int colour; double stored; };
  // At colour 7, -5 is cleared while -9999 and -999999 survive; 12.5 survives at colour 23 but not
  // at colour 7.
  for (const Case c : {Case{-5, 7, 0}, Case{-9999, 7, -9999}, Case{-999999, 2, -999999},
                       Case{12.5, 23, 12.5}, Case{12.5, 7, 0}}) {
    store.el = {};
    store.el.type = et::Line;
    store.el.x = {0, 0, 0, 0, 1, 0, 0};
    store.el.colour = static_cast<int16_t>(c.colour);
    store.el.value = c.value;
    store.SaveElem(11);
    EXPECT_EQ(store.slot(11).num, c.stored) << c.value;
  }
  // The last case stored 0, so the loaded taper is 0 until colour is set to cc::Taper with a
  // value.
  store.LoadElem(11);
  EXPECT_EQ(store.el.taper, 0);
  store.el.colour = cc::Taper;
  store.el.value = 3.5;
  store.SaveElem(11);
  store.LoadElem(11);
  EXPECT_EQ(store.el.taper, 3.5);
}

TEST_F(Store, TextKeepsItsStringAndRoundsCoordinates) {
  store.el = {};
  store.el.type = et::Text;
  // x[1] is read back rounded to fourteen decimals, 1.12345678901235, and the semicolon and comma
  // in the text survive the round trip.
  store.el.x = {0, 1.123456789012345678, 2, 0, 0, 0, 3};
  store.el.text = "A;b,c";
  store.append();
  store.el = {};
  store.LoadElem(11);
  EXPECT_EQ(store.el.text, "A;b,c");
  EXPECT_EQ(store.el.value, 0);
  EXPECT_EQ(store.el.x[1], 1.12345678901235);
}

TEST_F(Store, ArcNormalisation) {
  struct Case { double s, e, ns, ne; };
  // Start is brought into [0, 360) and end moved by whole turns to lie above it: 350→10 becomes
  // 350→370 and -90 becomes 270. Equal angles, 720 and 1080 included, give a full 0→360, and a
  // 0.0004-degree sweep is treated as none and also gains a full turn.
  for (const Case c : {Case{350, 10, 350, 370}, Case{0, 0, 0, 360}, Case{400, 420, 40, 60},
                       Case{-90, 0, 270, 360}, Case{10, 10.0004, 10, 370.0004},
                       Case{720, 1080, 0, 360}}) {
    double s = c.s, e = c.e;
    NormaliseArc(s, e);
    EXPECT_NEAR(s, c.ns, 1e-12) << c.s << "," << c.e;
    EXPECT_NEAR(e, c.ne, 1e-12) << c.s << "," << c.e;
  }
}

TEST_F(Store, LoadOfADeletedSlotChangesOnlyTheType) {
  addLine(0, 0, 5, 0);
  addLine(0, 0, 0, 7);
  store.deleteElement(11, DeleteKind::Line, 0);
  // Slot 12 is loaded first so that the working element holds its coordinates; loading the deleted
  // slot 11 then changes only the type.
  store.LoadElem(12);
  store.LoadElem(11);
  EXPECT_EQ(store.el.type, et::deleted(et::Line));
  EXPECT_EQ(store.el.x[5], 7);  // still the coordinates of slot 12
}

TEST_F(Store, FirstElementOfAFreshDrawingAsksForAutoFit) {
  struct Listener : StoreListener {
    int fits = 0;
    void firstElementStored() override { ++fits; }
  } l;
  store.setListener(&l);
  addLine(0, 0, 1, 0);
  addLine(0, 0, 2, 0);
  EXPECT_EQ(l.fits, 1);
  // Two lines with two ends each give four end points, yet only the first line raised
  // firstElementStored.
  EXPECT_EQ(store.counters.endPoints, 4);
}

TEST_F(Store, PreviewParksTheCount) {
  addPoint(1, 1);
  store.beginPreview();
  // beginPreview drops count to 1, and the point added during the preview reports 11 as the last
  // slot to write; after endPreview, count is 11 again.
  EXPECT_EQ(store.count, 1);
  addPoint(5, 5);
  EXPECT_EQ(store.count, 2);
  EXPECT_EQ(store.lastSlotToWrite(), 11);
  store.endPreview();
  EXPECT_EQ(store.count, 11);
  EXPECT_EQ(store.parked, 10);
}

TEST_F(Store, LoadOutOfRangeReportsAndAborts) {
  // 99999 lies beyond the 65502 ceiling, so LoadElem reports once and sets abort.
  store.LoadElem(99999);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].title, "LoadElem Error");
  EXPECT_TRUE(store.abort);
}

TEST(CounterEnabling, ClampsAndEnables) {
  struct Case { Counters c; bool anyEnd, anyPoint, two, three, line, twoLines; };
  const Case cases[] = {
      {{0, 0, 0, 0, 0, 0}, false, false, false, false, false, false},
      {{-3, -1, 0, 0, 0, 0}, false, false, false, false, false, false},
      {{1, 1, 0, 0, 0, 0}, true, true, false, false, false, false},
      {{2, 0, 1, 0, 0, 0}, true, false, true, false, true, false},
      {{4, 0, 2, 0, 0, 0}, true, false, true, true, true, true},
  };
  // Each case is a copy because ComputeCounterEnabling is expected to clamp the counters it is
  // given: the second case's -3 and -1 must read 0 afterwards and leave every flag false.
  for (Case c : cases) {
    const CounterEnabling e = ComputeCounterEnabling(c.c);
    EXPECT_EQ(e.anyEndPoint, c.anyEnd);
    EXPECT_EQ(e.anyPoint, c.anyPoint);
    EXPECT_EQ(e.twoEndPoints, c.two);
    EXPECT_EQ(e.threePointCircle, c.three);
    EXPECT_EQ(e.anyLine, c.line);
    EXPECT_EQ(e.twoLines, c.twoLines);
    EXPECT_GE(c.c.endPoints, 0);
    EXPECT_GE(c.c.points, 0);
  }
}

}  // namespace
}  // namespace zk
