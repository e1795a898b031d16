/*
 * Checks the two duplicate removals against plain all-pairs loops written straight from the rules.
 * The exact rule deletes a later copy, and the smart rule deletes an earlier element that a later
 * one covers. The Duplicates fixture appends elements to an ElementStore, starting at slot 11, and
 * records drawing and menu refreshes through a listener. Hand-made cases pin down rounding,
 * reversal, hidden layers, status text, counters, history and Escape. RandomDrawing then builds
 * crowded drawings of near misses, and the index search (FindExactDuplicates, FindSmartDuplicates)
 * must return the loop's match list entry for entry. Finally the Delete runs must delete just
 * those slots.
 */
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "base/support.h"
#include "base/tolerances.h"
#include "ops/delete_duplicates.h"
#include "test_env.h"

namespace zk {
namespace {

// --- the all-pairs loops, written plainly from the rules, for comparison ----------------

bool Visible(const ElementStore& s, int32_t n) {
  // A layer number at or beyond kLayerCount counts as hidden.
  const int layer = s.layerAt(n);
  return layer < kLayerCount && s.layerVisible[static_cast<size_t>(layer)];
}

double R(double v, int places) { return QZROUND(v, places); }

std::vector<DuplicateMatch> ReferenceExact(const ElementStore& s) {
  // This keeps a local copy of the types so that the loop can mark deletions without touching the
  // store. The copy is indexed by slot number, so slots below 11 stay unused.
  std::vector<int> type(static_cast<size_t>(s.count + 1));
  for (int32_t n = 11; n <= s.count; ++n) type[static_cast<size_t>(n)] = s.typeAt(n);
  std::vector<DuplicateMatch> out;
  for (int32_t j = 11; j <= s.count; ++j) {
    const int tj = type[static_cast<size_t>(j)];
    // Deleted elements (negative type) and hidden ones are never used to match others.
    if (tj < 0 || !Visible(s, j)) continue;
    const auto& J = s.slot(j).x;
    for (int32_t i = j + 1; i <= s.count; ++i) {
      if (type[static_cast<size_t>(i)] != tj || !Visible(s, i)) continue;
      const auto& I = s.slot(i).x;
      bool dup = true;
      // Points compare only x[1..3], so their other numbers never matter. All other types compare
      // x[1..6].
      for (size_t k = 1; k <= (tj == et::Point ? 3u : 6u); ++k)
        if (R(I[k], kDuplicateCoordinateDecimals) != R(J[k], kDuplicateCoordinateDecimals)) dup = false;
      if (tj == et::Text && s.slot(i).text != s.slot(j).text) dup = false;
      // The reverse rule compares raw values, with no rounding.
      if (!dup && tj == et::Line)
        dup = I[1] == J[4] && I[2] == J[5] && I[3] == J[6] && I[4] == J[1] && I[5] == J[2] && I[6] == J[3];
      if (dup) {
        // Marking the later slot deleted stops it from being matched again or used as j. The entry
        // is (at j, deleted i, other j).
        type[static_cast<size_t>(i)] = et::deleted(tj);
        out.push_back({j, i, j});
      }
    }
  }
  return out;
}

void SwapEnds(std::array<double, 7>& x) {
  std::swap(x[1], x[4]);
  std::swap(x[2], x[5]);
  std::swap(x[3], x[6]);
}

// Tells whether later element si covers earlier element sj. Points need equal coordinates. Lines
// need one shared end point, compared exactly, and the same direction at
// kDuplicateDirectionDecimals. Arcs need the same centre, z and radius plus an equal start or end
// angle.
bool Covers(const Slot& si, const Slot& sj, int type) {
  const auto& J = sj.x;
  std::array<double, 7> I = si.x;
  const int d = kDuplicateDirectionDecimals;
  switch (type) {
    case et::Point: return I[1] == J[1] && I[2] == J[2] && I[3] == J[3];
    case et::Line:
      // Swapping turns si around so that it starts where sj starts. For example, with sj running
      // (0,0,0)-(10,0,0), a later (20,0,0)-(0,0,0) becomes (0,0,0)-(20,0,0) with the same
      // direction, so it covers.
      if (I[4] == J[1] && I[5] == J[2] && I[6] == J[3]) SwapEnds(I);
      if (I[1] == J[1] && I[2] == J[2] && I[3] == J[3] &&
          R(QZANG(I[4] - I[1], I[5] - I[2]), d) == R(QZANG(J[4] - J[1], J[5] - J[2]), d))
        return true;
      // If the starts do not match, si is turned to end where sj ends. The directions are then
      // compared looking back from that end.
      if (I[1] == J[4] && I[2] == J[5] && I[3] == J[6]) SwapEnds(I);
      return I[4] == J[4] && I[5] == J[5] && I[6] == J[6] &&
             R(QZANG(I[1] - I[4], I[2] - I[5]), d) == R(QZANG(J[1] - J[4], J[2] - J[5]), d);
    case et::Arc: {
      // Angles over 360 lose one turn before rounding. For example, an end of 370 compares as 10.
      const auto turn = [](double a) { return R(a > 360 ? a - 360 : a, kDuplicateArcAngleDecimals); };
      return I[1] == J[1] && I[2] == J[2] && I[3] == J[3] && I[4] == J[4] &&
             (turn(I[5]) == turn(J[5]) || turn(I[6]) == turn(J[6]));
    }
    default: return false;
  }
}

std::vector<DuplicateMatch> ReferenceSmart(const ElementStore& s) {
  std::vector<int> type(static_cast<size_t>(s.count + 1));
  for (int32_t n = 11; n <= s.count; ++n) type[static_cast<size_t>(n)] = s.typeAt(n);
  std::vector<DuplicateMatch> out;
  for (int32_t j = 11; j <= s.count; ++j) {
    const int tj = type[static_cast<size_t>(j)];
    if (tj < 0 || !Visible(s, j)) continue;
    for (int32_t i = j + 1; i <= s.count; ++i) {
      if (type[static_cast<size_t>(i)] != tj || !Visible(s, i)) continue;
      if (Covers(s.slot(i), s.slot(j), tj)) {
        // In the smart rule the earlier slot j is the one that goes. The entry is (at j, deleted
        // j, other i), and the first covering i ends the search.
        type[static_cast<size_t>(j)] = et::deleted(tj);
        out.push_back({j, j, i});
        break;
      }
    }
  }
  return out;
}

// Renders a match list as (at deleted other) groups for failure messages.
std::string Describe(const std::vector<DuplicateMatch>& v) {
  std::ostringstream o;
  for (const DuplicateMatch& m : v) o << "(" << m.at << " " << m.deleted << " " << m.other << ")";
  return o.str();
}

// --- fixtures ---------------------------------------------------------------------------------

// Records what the operations draw.
struct DrawLog : StoreListener {
  // Each entry is a slot and the colour it was drawn with.
  std::vector<std::pair<int32_t, int>> drawn;
  int menuRefreshes = 0;
  void drawElement(int32_t slot, int colour) override { drawn.emplace_back(slot, colour); }
  void refreshMenus() override { ++menuRefreshes; }
};

class Duplicates : public ::testing::Test, public test::StoreFixture {
 public:
  Duplicates() { store.setListener(&log); }
  // StoreFixture is a base class, so its store outlives this member log. Clearing the listener
  // stops the store from keeping a pointer to a destroyed log.
  ~Duplicates() override { store.setListener(nullptr); }

  // Builds the element in store.el and appends it, then updates the type counters. Returns the new
  // slot number, or 0 if append refused the element.
  int32_t add(int type, std::array<double, 7> x, int layer = 0, const std::string& text = {}) {
    store.el = {};
    store.el.type = static_cast<int16_t>(type);
    store.el.x = x;
    store.el.layer = static_cast<int16_t>(layer);
    store.el.colour = 7;
    store.el.text = text;
    const int32_t before = store.count;
    store.append();
    if (store.count == before) return 0;  // refused (zero length)
    store.countElement(type, +1);
    return store.count;
  }
  int32_t line3(double x1, double y1, double z1, double x2, double y2, double z2, int layer = 0) {
    return add(et::Line, {0, x1, y1, z1, x2, y2, z2}, layer);
  }
  void setLink(int32_t n, int link) {
    // A round trip through el, since the link is changed on the loaded copy and written back.
    store.LoadElem(n);
    store.el.link = static_cast<int16_t>(link);
    store.SaveElem(n);
  }
  std::vector<int32_t> deletedSlots() const {
    std::vector<int32_t> out;
    // Deleted slots are the ones with a negative type.
    for (int32_t n = 11; n <= store.count; ++n)
      if (store.typeAt(n) < 0) out.push_back(n);
    return out;
  }

  DrawLog log;
};

// --- exact method -------------------------------------------------------------------------------

TEST_F(Duplicates, ExactDeletesTheLaterOfTwoLinesOneDrawnInReverse) {
  addLine(0, 0, 10, 5);
  addLine(10, 5, 0, 0);
  EXPECT_EQ(DeleteDuplicatesExact(store), 1);
  EXPECT_EQ(store.typeAt(11), et::Line);
  EXPECT_EQ(store.typeAt(12), et::deleted(et::Line));
  EXPECT_EQ(host.status, "Deleted 1 Duplicate(s)");
  EXPECT_EQ(store.counters.lines, 1);
  // Only one line and its two end points are still counted.
  EXPECT_EQ(store.counters.endPoints, 2);
  EXPECT_TRUE(store.modified);
  ASSERT_EQ(log.drawn.size(), 1u);
  // The deleted duplicate is drawn once, in the highlight colour.
  EXPECT_EQ(log.drawn[0], std::make_pair(int32_t{12}, cc::Highlight));
  EXPECT_GE(log.menuRefreshes, 1);
}

// Equal coordinates at 5 decimals make a duplicate; the reverse rule wants
// the very same numbers.
TEST_F(Duplicates, ExactComparesAtFiveDecimalsAndReversesOnlyExactEnds) {
  struct Case {
    const char* name;
    std::array<double, 7> later;
    bool deleted;
  };
  // At five decimals, 1.000004 rounds to 1.00000 and matches. 1.000006 rounds to 1.00001 and does
  // not. The reversed cases need exact numbers.
  const Case cases[] = {
      {"same", {0, 1, 2, 0, 7, 9, 0}, true},
      {"within the fifth decimal", {0, 1.000004, 2, 0, 7, 8.999996, 0}, true},
      {"beyond the fifth decimal", {0, 1.000006, 2, 0, 7, 9, 0}, false},
      {"other z", {0, 1, 2, 0.5, 7, 9, 0}, false},
      {"reversed exactly", {0, 7, 9, 0, 1, 2, 0}, true},
      {"reversed nearly", {0, 7, 9, 0, 1.000001, 2, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store.clear();
    log.drawn.clear();
    add(et::Line, {0, 1, 2, 0, 7, 9, 0});
    add(et::Line, c.later);
    EXPECT_EQ(DeleteDuplicatesExact(store), c.deleted ? 1 : 0);
    EXPECT_EQ(store.typeAt(12), c.deleted ? et::deleted(et::Line) : et::Line);
    EXPECT_EQ(store.typeAt(11), et::Line);
  }
}

TEST_F(Duplicates, ExactDeletesChainedElementsOutsideTheDeleteHistory) {
  addArc(5, 5, 2, 0, 90);
  addArc(5, 5, 2, 0, 90);
  addPoint(1, 1);
  // The 99s sit in fields a point comparison ignores, so this point matches slot 13.
  add(et::Point, {0, 1, 1, 0, 99, 99, 99});  // a point's spare numbers do not count
  setLink(12, 3);
  EXPECT_EQ(DeleteDuplicatesExact(store), 2);
  EXPECT_EQ(store.typeAt(12), et::deleted(et::Arc));
  // A chained element keeps its link, shifted by -2000, and exact deletions stay out of the
  // history.
  EXPECT_EQ(store.slot(12).link, 3 - 2000);
  EXPECT_EQ(store.typeAt(14), et::deleted(et::Point));
  EXPECT_TRUE(store.history.empty());
  EXPECT_EQ(store.counters.arcs, 1);
  EXPECT_EQ(store.counters.points, 1);
  EXPECT_EQ(store.counters.endPoints, 3);
}

// Texts at one place with other words are different notes, not copies.
TEST_F(Duplicates, ExactKeepsTextsWithOtherWords) {
  add(et::Text, {0, 3, 3, 0, 0, 0, 2.5}, 0, "A");
  add(et::Text, {0, 3, 3, 0, 0, 0, 2.5}, 0, "B");
  add(et::Text, {0, 3, 3, 0, 0, 0, 2.5}, 0, "A");
  EXPECT_EQ(DeleteDuplicatesExact(store), 1);
  // Slot 12 has other words, so only slot 13, which copies slot 11, goes.
  EXPECT_EQ(deletedSlots(), std::vector<int32_t>{13});
}

// A line taken by the reverse rule checks nothing itself, so a line equal to
// it (but not to the first) survives: the loop's order matters.
TEST_F(Duplicates, ExactFollowsTheLoopOrderThroughTheReverseRule) {
  addLine(0, 0, 10, 0);
  addLine(10, 0, 0, 0);          // reverse of 11: deleted by it
  addLine(10.0000001, 0, 0, 0);  // equal to 12 at 5 decimals, not reversed-exact to 11
  EXPECT_EQ(DeleteDuplicatesExact(store), 1);
  // Slot 12 is deleted by 11 first, so it is skipped as j. Slot 13 is not an exact reverse of 11,
  // because 10.0000001 differs from 10.
  EXPECT_EQ(deletedSlots(), std::vector<int32_t>{12});
}

// --- smart method -------------------------------------------------------------------------------

// A long and a short line from one end point, the same way: whichever comes
// first goes.
TEST_F(Duplicates, SmartDeletesTheEarlierOfTwoLinesFromOneEnd) {
  for (const bool longFirst : {true, false}) {
    SCOPED_TRACE(longFirst ? "long first" : "short first");
    store.clear();
    if (longFirst) addLine(0, 0, 10, 10);
    addLine(0, 0, 3, 3);
    if (!longFirst) addLine(0, 0, 10, 10);
    EXPECT_EQ(DeleteDuplicatesSmart(store), 1);
    // Either way the shorter and the longer line share a start and a direction, so the earlier
    // slot 11 is covered.
    EXPECT_EQ(deletedSlots(), std::vector<int32_t>{11});
    EXPECT_EQ(host.status, "Deleted 1 Duplicate(s)");
  }
}

TEST_F(Duplicates, SmartLineCoverage) {
  struct Case {
    const char* name;
    std::array<double, 7> later;  // the earlier line runs (0,0,0) to (10,0,0)
    bool covers;
  };
  // Ends are compared exactly, and only the direction is rounded. A y of 0.0001 over x 4 changes
  // the direction too little to show at the rounding used, while 0.01 changes it enough.
  const Case cases[] = {
      {"shorter from the start", {0, 0, 0, 0, 4, 0, 0}, true},
      {"longer from the start, drawn backwards", {0, 20, 0, 0, 0, 0, 0}, true},
      {"sharing the end", {0, 6, 0, 0, 10, 0, 0}, true},
      {"sharing the end, drawn backwards", {0, 10, 0, 0, -5, 0, 0}, true},
      {"from the start the other way", {0, 0, 0, 0, -4, 0, 0}, false},
      {"from the end onwards", {0, 10, 0, 0, 15, 0, 0}, false},
      {"direction off in the third decimal", {0, 0, 0, 0, 4, 0.01, 0}, false},
      {"direction off in the fourth decimal", {0, 0, 0, 0, 4, 0.0001, 0}, true},
      {"start nearly shared", {0, 0.000001, 0, 0, 4, 0, 0}, false},
      {"at another height", {0, 0, 0, 1, 4, 0, 1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store.clear();
    addLine(0, 0, 10, 0);
    add(et::Line, c.later);
    EXPECT_EQ(DeleteDuplicatesSmart(store), c.covers ? 1 : 0);
    EXPECT_EQ(store.typeAt(11), c.covers ? et::deleted(et::Line) : et::Line);
    EXPECT_EQ(store.typeAt(12), et::Line);
  }
}

TEST_F(Duplicates, SmartArcAndPointCoverage) {
  struct Case {
    const char* name;
    int type;
    std::array<double, 7> earlier, later;
    bool covers;
  };
  const Case cases[] = {
      {"arc sharing its start", et::Arc, {0, 1, 1, 0, 5, 10, 80}, {0, 1, 1, 0, 5, 10, 200}, true},
      {"arc sharing its end", et::Arc, {0, 1, 1, 0, 5, 10, 80}, {0, 1, 1, 0, 5, 45, 80}, true},
      {"end past 360 against one below", et::Arc, {0, 1, 1, 0, 5, 350, 370}, {0, 1, 1, 0, 5, 0, 10}, true},
      {"other radius", et::Arc, {0, 1, 1, 0, 5, 10, 80}, {0, 1, 1, 0, 5.0001, 10, 80}, false},
      {"start off in the fifth decimal", et::Arc, {0, 1, 1, 0, 5, 10, 80}, {0, 1, 1, 0, 5, 10.00001, 90}, false},
      {"point at the same place", et::Point, {0, 2, 3, 4, 0, 0, 0}, {0, 2, 3, 4, 0, 0, 0}, true},
      {"point at another height", et::Point, {0, 2, 3, 4, 0, 0, 0}, {0, 2, 3, 4.5, 0, 0, 0}, false},
      {"texts never", et::Text, {0, 2, 3, 0, 0, 0, 2}, {0, 2, 3, 0, 0, 0, 2}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store.clear();
    add(c.type, c.earlier);
    add(c.type, c.later);
    EXPECT_EQ(DeleteDuplicatesSmart(store), c.covers ? 1 : 0);
    EXPECT_EQ(store.typeAt(11), c.covers ? et::deleted(c.type) : c.type);
  }
}

TEST_F(Duplicates, SmartDeletionsAreOneBatchOfTheDeleteHistory) {
  addPoint(1, 1);
  addLine(0, 0, 5, 0);
  addPoint(1, 1);
  addLine(0, 0, 9, 0);
  setLink(12, 4);  // the link stays as it is
  EXPECT_EQ(DeleteDuplicatesSmart(store), 2);
  // Both deletions go into the history as negative slot numbers in one batch, and undeleteLast
  // restores them together.
  EXPECT_EQ(store.history, (std::vector<int32_t>{-11, -12}));
  EXPECT_EQ(store.slot(12).link, 4);
  EXPECT_EQ(store.counters.lines, 1);
  EXPECT_EQ(store.counters.points, 1);
  EXPECT_TRUE(store.undeleteEnabled[0] && store.undeleteEnabled[1]);
  store.undeleteLast();
  EXPECT_TRUE(deletedSlots().empty());
}

// --- both methods -------------------------------------------------------------------------------

TEST_F(Duplicates, HiddenLayersNeitherLoseNorCover) {
  for (const bool smart : {false, true}) {
    SCOPED_TRACE(smart ? "smart" : "exact");
    store.clear();
    store.layerVisible[3] = false;
    addLine(0, 0, 10, 0, 3);
    addLine(0, 0, 10, 0, 0);
    addLine(0, 0, 10, 0, 3);
    // Slots 11 and 13 are identical but hidden, and slot 12 is visible. A hidden element neither
    // loses nor covers, so nothing is deleted.
    EXPECT_EQ(smart ? DeleteDuplicatesSmart(store) : DeleteDuplicatesExact(store), 0);
    EXPECT_TRUE(deletedSlots().empty());
  }
}

TEST_F(Duplicates, StatusShowsTheRangeUnderWayAndHidesTheProgressBar) {
  for (int i = 0; i < 7; ++i) addPoint(i, 0);
  DeleteDuplicatesExact(store);
  // The seven points fill slots 11 to 17, and they are checked in chunks of five. Each chunk shows
  // its range and pumps events once, which gives two pumps.
  const std::vector<std::string> expected = {"Checking Elements", "Checking Elements 1 - 5",
                                             "Checking Elements 6 - 10", "Deleted 0 Duplicate(s)"};
  EXPECT_EQ(host.statuses, expected);
  EXPECT_EQ(host.progressMax, 7);
  EXPECT_FALSE(host.progressVisible);
  EXPECT_EQ(host.pumps, 2);
  EXPECT_FALSE(store.busy);
}

// Escape stops the loop; what it deleted before stays deleted.
TEST_F(Duplicates, EscapeStopsAndKeepsWhatWasDeleted) {
  struct EscapeOnSecondPump : RecordingHost {
    // Reporting Escape on the second pump stops the loop after the first chunk.
    bool pumpEvents() override { return ++pumps == 2; }
  } escaping;
  ElementStore s(escaping, texts);
  auto point = [&s](double x) {
    s.el = {};
    s.el.type = et::Point;
    s.el.x = {0, x, 0, 0, 0, 0, 0};
    s.append();
    s.countElement(et::Point, +1);
  };
  for (const double x : {1.0, 1.0, 2.0, 3.0, 4.0, 5.0, 5.0, 6.0}) point(x);  // pairs at 11/12 and 16/17
  for (const bool smart : {false, true}) {
    SCOPED_TRACE(smart ? "smart" : "exact");
    escaping.pumps = 0;
    // The pair at 11 and 12 lies in the first chunk. Exact deletes 12 and smart deletes 11, while
    // 16 and 17 are never reached.
    EXPECT_EQ(smart ? DeleteDuplicatesSmart(s) : DeleteDuplicatesExact(s), 1);
    EXPECT_EQ(escaping.status, "Deleted 1 Duplicate(s)");
    EXPECT_EQ(s.typeAt(16), et::Point);
    EXPECT_EQ(s.typeAt(17), et::Point);
    // Restoring the points lets the second method start from the same drawing.
    s.undeleteAllOfType(et::Point);
  }
}

// --- the index against the loop ------------------------------------------------------------------

// Drawings crowded with the near misses the rules tell apart: shared ends,
// reversed copies, lines running on from a shared end, coordinates at the
// rounding edge, -0, arcs past 360, hidden layers, deleted and chained
// elements, texts.
class RandomDrawing {
 public:
  explicit RandomDrawing(unsigned seed) : rng_(seed) {}

  void fill(Duplicates& f, int n) {
    for (int k = 0; k < n; ++k) addOne(f);
    // Layer 2 is hidden in about half the drawings.
    f.store.layerVisible[2] = pick(2) == 0;
    for (int32_t s = 11; s <= f.store.count; ++s) {
      // About one slot in twelve is deleted beforehand, and about one in ten of the rest gets a
      // link.
      if (pick(12) == 0 && f.store.typeAt(s) >= 0) {
        f.store.LoadElem(s);
        f.store.el.type = static_cast<int16_t>(et::deleted(f.store.el.type));
        f.store.SaveElem(s);
      } else if (pick(10) == 0 && f.store.typeAt(s) >= 0) {
        f.setLink(s, 1 + pick(3));
      }
    }
  }

 private:
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  double coord() {
    // These values sit on both sides of the fifth-decimal rounding edge and include negative zero.
    static const double values[] = {0, 1, 2, 3, 4, -0.0, 1.000004, 1.000006, 2.0000001};
    return values[pick(9)];
  }
  double z() { return pick(8) == 0 ? 1 : 0; }
  double angle() {
    static const double values[] = {0, 45, 90, 180, 270, 350, 45.000004, 45.00001, 359.9999999};
    return values[pick(9)];
  }

  void addOne(Duplicates& f) {
    const int layer = pick(4) == 0 ? 2 : pick(2);
    std::array<double, 7> x{};
    int type = et::Line;
    const int32_t last = f.store.count;
    const int roll = pick(10);
    // About four rolls in ten copy an earlier element, but only once some element exists.
    if (last > 10 && roll < 4) {  // a relative of an earlier element
      const int32_t from = 11 + pick(last - 10);
      x = f.store.slot(from).x;
      type = f.store.typeAt(from);
      // This undoes et::deleted, so a copy of a deleted element takes its live type.
      if (type < 0) type = -type - 10;
      if (type == et::Line) {
        switch (pick(4)) {
          case 0: SwapEnds(x); break;
          case 1:  // runs on from its start, twice as far
            // This doubles the length from the start. For example, (1,0)-(3,0) becomes
            // (1,0)-(5,0), so the line runs on past the old end from a shared start.
            x[4] = 2 * x[4] - x[1];
            x[5] = 2 * x[5] - x[2];
            break;
          // A nudge of 0.000004 stays within the fifth-decimal rounding, while 0.00004 does not.
          case 2: x[pick(6) + 1] += pick(2) ? 0.000004 : 0.00004; break;
          default: break;
        }
      } else if (type == et::Arc) {
        if (pick(2)) x[5] = angle();
        else x[6] = x[5] + 1 + pick(400);
        double a0 = x[5], a1 = x[6];
        NormaliseArc(a0, a1);
        x[5] = a0;
        x[6] = a1;
      }
      if (type < 0 || type > et::Text) type = et::Line;
    } else if (roll < 7) {
      x = {0, coord(), coord(), z(), coord(), coord(), z()};
    } else if (roll < 8) {
      type = et::Arc;
      double a0 = angle(), a1 = angle();
      NormaliseArc(a0, a1);
      x = {0, coord(), coord(), z(), 1.0 + pick(2), a0, a1};
    } else if (roll < 9) {
      type = et::Point;
      x = {0, coord(), coord(), z(), coord(), 0, 0};
    } else {
      type = et::Text;
      x = {0, coord(), coord(), 0, 0, 0, 2.5};
    }
    // Texts get the words A or B, so both equal and different words occur.
    f.add(type, x, layer, type == et::Text ? std::string(1, static_cast<char>('A' + pick(2))) : std::string());
  }

  std::mt19937 rng_;
};

TEST_F(Duplicates, IndexGivesTheLoopsResultOnCrowdedRandomDrawings) {
  for (unsigned seed = 1; seed <= 300; ++seed) {
    store.clear();
    // Drawings range from 20 to 170 elements as seed % 7 runs from 0 to 6.
    RandomDrawing(seed).fill(*this, 20 + static_cast<int>(seed % 7) * 25);
    const auto exact = ReferenceExact(store), smart = ReferenceSmart(store);
    // Both the order and the content of the matches must agree with the loop.
    ASSERT_EQ(FindExactDuplicates(store), exact) << "seed " << seed << "\n got " << Describe(FindExactDuplicates(store))
                                                 << "\nwant " << Describe(exact);
    ASSERT_EQ(FindSmartDuplicates(store), smart) << "seed " << seed << "\n got " << Describe(FindSmartDuplicates(store))
                                                 << "\nwant " << Describe(smart);
  }
}

// The run deletes exactly what the loop found, and nothing else.
TEST_F(Duplicates, RunDeletesWhatTheLoopFinds) {
  for (const bool smart : {false, true}) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
      SCOPED_TRACE(testing::Message() << (smart ? "smart" : "exact") << " seed " << seed);
      store.clear();
      RandomDrawing(seed).fill(*this, 120);
      // The expected set is the slots deleted beforehand plus every slot the loop marks. The
      // returned count must cover only the new ones.
      std::vector<int32_t> expected = deletedSlots();
      for (const DuplicateMatch& m : smart ? ReferenceSmart(store) : ReferenceExact(store))
        expected.push_back(m.deleted);
      std::sort(expected.begin(), expected.end());
      const int before = static_cast<int>(deletedSlots().size());
      const int n = smart ? DeleteDuplicatesSmart(store) : DeleteDuplicatesExact(store);
      EXPECT_EQ(deletedSlots(), expected);
      EXPECT_EQ(n, static_cast<int>(expected.size()) - before);
    }
  }
}

}  // namespace
}  // namespace zk
