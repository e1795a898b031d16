// Picking and snapping: the gravity box, search order, scoring and the rules
// each command adds, checked as tables of named cases.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "commands/command.h"
#include "commands/pick.h"
#include "base/support.h"
#include "test_env.h"

namespace zk {
namespace {

constexpr double kScale = 4;  // pixels per unit: the default gravity of 8 pixels is 2 units

// The window's scale goes first in now. The aperture is 8 pixels divided by the scale: 2 units at
// kScale, 4 at scale 2. iso adds a rotation of 315 degrees and a tilt of 60.
ViewState MakeViewState(double scale, bool iso) {
  ViewState v;
  v.windows[kMainWindow].now = {static_cast<float>(scale), 400, 300};
  v.windows[kMainWindow].aperture = static_cast<float>(8 / scale);
  if (iso) {
    v.rotation = QZDEGTORAD(315);
    v.tilt = QZDEGTORAD(60);
  }
  return v;
}

PickView MakeView(double scale = kScale, bool iso = false) {
  return PickView::For(MakeViewState(scale, iso), DisplaySettings{}, kMainWindow);
}

// The PickState is what each pick call reads the mouse from and writes its record to. The view
// defaults to the plan view at kScale.
struct PickFixture : test::StoreFixture {
  PickState st;
  PickFilter filter;
  PickView view = MakeView();

  // ctrl sets reverse, which the search-order tests show flips which of two equal candidates wins.
  void at(double x, double y, bool ctrl = false) {
    st.mouse = {x, y};
    st.reverse = ctrl;
  }
  // The working element is reset first so no field of the previously appended element carries
  // over. Position goes in x[1] and x[2], height in x[6].
  void addText(double x, double y, double height, const std::string& s) {
    store.el = {};
    store.el.type = et::Text;
    store.el.x = {0, x, y, 0, 0, 0, height};
    store.el.text = s;
    store.append();
  }
  // The narrowing casts cut colour, link and type to 16 bits, so values beyond that range do not
  // survive.
  void addTyped(int type, std::array<double, 7> x, int colour = 7, int link = 0) {
    store.el = {};
    store.el.type = static_cast<int16_t>(type);
    store.el.x = x;
    store.el.colour = static_cast<int16_t>(colour);
    store.el.link = static_cast<int16_t>(link);
    store.append();
  }
};

// --- the gravity box ---------------------------------------------------------

struct SnapLimitCase {
  const char* name;
  bool iso;
  // Offset of the point along x from the mouse, in drawing units.
  double dx;
  bool snapped;
};

class SnapLimit : public ::testing::TestWithParam<SnapLimitCase> {};

// Slot 11 is where the first element appended in a fresh fixture lands, as the expectations
// throughout this file show.
TEST_P(SnapLimit, PointSnapsOnlyInsideTheBox) {
  const SnapLimitCase& c = GetParam();
  PickFixture f;
  f.view = MakeView(kScale, c.iso);
  f.addPoint(100 + c.dx, 50);
  f.at(100, 50);
  EXPECT_EQ(SnapPoint(f.st, f.store, f.view, f.filter, 0), c.snapped);
  EXPECT_EQ(f.st.record.kind, c.snapped ? PickHit::Point : PickHit::None);
  if (c.snapped) {
    EXPECT_EQ(f.st.record.slot, 11);
    EXPECT_DOUBLE_EQ(f.st.mouse.x, 100 + c.dx) << "the mouse position moves to the snapped point";
  }
}

// In plan the box half-width is 2 units, so 1.9 snaps and 2.1 does not, on either side. In the iso
// view a point 2.7 away along x still snaps and 2.9 does not.
INSTANTIATE_TEST_SUITE_P(Pick, SnapLimit,
                         ::testing::Values(SnapLimitCase{"xy_1_9", false, 1.9, true},
                                           SnapLimitCase{"xy_2_1", false, 2.1, false},
                                           SnapLimitCase{"xy_left_1_9", false, -1.9, true},
                                           SnapLimitCase{"iso_2_7", true, 2.7, true},
                                           SnapLimitCase{"iso_2_9", true, 2.9, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Pick, BoxIsSquareNotRound) {
  PickFixture f;
  f.addPoint(101.9, 51.9);  // 2.69 away but inside the square
  f.at(100, 50);
  EXPECT_TRUE(SnapPoint(f.st, f.store, f.view, f.filter, 0));
}

TEST(Pick, ApertureFollowsTheWindowScale) {
  PickFixture f;
  f.view = MakeView(2);  // 8 pixels are 4 units now
  // 3.5 is outside the default 2-unit box but inside the 4-unit one.
  f.addPoint(103.5, 50);
  f.at(100, 50);
  EXPECT_TRUE(SnapPoint(f.st, f.store, f.view, f.filter, 0));
}

// --- search order ------------------------------------------------------------

TEST(Pick, CoincidentPointsGiveLowerSlotOrHigherWithCtrl) {
  // Two points at the same place: without ctrl the lower slot, 11, wins; with ctrl the higher, 12.
  PickFixture f;
  f.addPoint(5, 5);
  f.addPoint(5, 5);
  f.at(5.5, 5.5);
  ASSERT_TRUE(SnapPoint(f.st, f.store, f.view, f.filter, 0));
  EXPECT_EQ(f.st.record.slot, 11);
  f.at(5.5, 5.5, true);
  ASSERT_TRUE(SnapPoint(f.st, f.store, f.view, f.filter, 0));
  EXPECT_EQ(f.st.record.slot, 12);
}

// The lines cross at the origin, and the mouse at (1,0) is 1/√2 from each. The tie goes to the
// higher slot, and ctrl reverses that.
TEST(Pick, EqualDistanceLinesGiveHigherSlotOrLowerWithCtrl) {
  PickFixture f;
  f.addLine(-10, -10, 10, 10);
  f.addLine(-10, 10, 10, -10);
  f.at(1, 0);
  ASSERT_TRUE(PickElement(f.st, f.store, f.view, f.filter));
  EXPECT_EQ(f.st.record.slot, 12);
  f.at(1, 0, true);
  ASSERT_TRUE(PickElement(f.st, f.store, f.view, f.filter));
  EXPECT_EQ(f.st.record.slot, 11);
}

TEST(Pick, NearerElementWinsWhateverItsSlot) {
  for (bool ctrl : {false, true}) {
    PickFixture f;
    f.addLine(0, 1, 10, 1);
    f.addLine(0, 0, 10, 0);
    f.at(4, 0.8, ctrl);
    ASSERT_TRUE(PickElement(f.st, f.store, f.view, f.filter));
    EXPECT_EQ(f.st.record.slot, 11) << "ctrl " << ctrl;
  }
}

// --- the line test -----------------------------------------------------------

struct LineCase {
  const char* name;
  double mx, my;
  bool hit;
  double pickX;  // expected pick point x (line from (0,0) to (10,0))
};

class LineTest : public ::testing::TestWithParam<LineCase> {};

// For the line (0,0)–(10,0), the pick point is the end nearer the mouse and farX is the other end.
TEST_P(LineTest, HitAndNearerEnd) {
  const LineCase& c = GetParam();
  PickFixture f;
  f.addLine(0, 0, 10, 0);
  f.at(c.mx, c.my);
  ASSERT_EQ(PickElement(f.st, f.store, f.view, f.filter), c.hit);
  if (!c.hit) {
    // A miss leaves slot -1 in the record.
    EXPECT_EQ(f.st.record.slot, -1);
    return;
  }
  EXPECT_DOUBLE_EQ(f.st.record.x, c.pickX);
  EXPECT_DOUBLE_EQ(f.st.record.farX, 10 - c.pickX);
}

INSTANTIATE_TEST_SUITE_P(
    Pick, LineTest,
    ::testing::Values(LineCase{"near_first_end", 2, 1, true, 0}, LineCase{"near_second_end", 8, -1, true, 10},
                      LineCase{"midpoint_gives_second_end", 5, 0.5, true, 10},
                      LineCase{"within_box_of_line", 3, 1.99, true, 0},
                      LineCase{"outside_box_of_line", 3, 2.01, false, 0},
                      // The crossing nearer the middle still lies on the segment 1.5 past its end...
                      LineCase{"past_end_inside_box", 11.5, 0, true, 10},
                      // ...but not 2.5 past it.
                      LineCase{"past_end_outside_box", 12.5, 0, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The mouse at (3,1) is √10 from the picked end (0,0). onX lies on the line at that same distance,
// not at the foot of the perpendicular, which is 3.
TEST(Pick, OnElementPointLiesOnTheLineAtTheMouseDistance) {
  PickFixture f;
  f.addLine(0, 0, 10, 0);
  f.at(3, 1);
  ASSERT_TRUE(PickElement(f.st, f.store, f.view, f.filter));
  EXPECT_NEAR(f.st.record.onX, std::sqrt(10.0), 1e-12);
  EXPECT_NEAR(f.st.record.onY, 0, 1e-12);
  EXPECT_NEAR(f.st.lastPick.x, std::sqrt(10.0), 1e-12) << "copied to the last-pick register";
}

TEST(Pick, ThickLineEndsTakeItsZ) {
  PickFixture f;
  // x[3] = 7.5 is what both ends report as their Z.
  f.addTyped(et::ThickLine, {0, 0, 0, 7.5, 10, 0, 0.5});
  f.at(9, 0.5);
  ASSERT_TRUE(PickElement(f.st, f.store, f.view, f.filter));
  EXPECT_DOUBLE_EQ(f.st.record.x, 10);
  EXPECT_DOUBLE_EQ(f.st.record.z, 7.5);
  EXPECT_DOUBLE_EQ(f.st.record.farZ, 7.5);
}

// --- the arc test ------------------------------------------------------------

struct ArcCase {
  const char* name;
  double a0, a1;     // arc of radius 10 about the origin
  double at;         // mouse angle in degrees, on the circle
  bool hit;
  bool nearEnd;
};

class ArcTest : public ::testing::TestWithParam<ArcCase> {};

// nearEnd means the pass near the arc's end matched: the record holds the arc reversed, with
// radius -10 and the angles swapped, so record.x is at the stored end angle.
TEST_P(ArcTest, SweepAndSecondPass) {
  const ArcCase& c = GetParam();
  PickFixture f;
  f.addArc(0, 0, 10, c.a0, c.a1);
  const double a = QZDEGTORAD(c.at);
  f.at(10 * std::cos(a), 10 * std::sin(a));
  ASSERT_EQ(PickElement(f.st, f.store, f.view, f.filter), c.hit);
  if (!c.hit) return;
  const PickRecord& r = f.st.record;
  // Angles are read back from the stored element rather than the case, so the expectations follow
  // whatever the store holds.
  const double s = f.store.slot(11).x[5], e = f.store.slot(11).x[6];
  EXPECT_DOUBLE_EQ(r.radius, c.nearEnd ? -10 : 10);
  EXPECT_DOUBLE_EQ(r.arcStart, c.nearEnd ? e : s);
  EXPECT_DOUBLE_EQ(r.arcEnd, c.nearEnd ? s : e);
  const double pickAngle = QZDEGTORAD(c.nearEnd ? e : s);
  EXPECT_NEAR(r.x, 10 * std::cos(pickAngle), 1e-9);
  EXPECT_NEAR(r.y, 10 * std::sin(pickAngle), 1e-9);
  EXPECT_NEAR(r.onX, 10 * std::cos(a), 1e-9);
  EXPECT_NEAR(r.onY, 10 * std::sin(a), 1e-9);
}

// The sweep 30–120 has its middle at 75, so 50 is nearer the start and 100 nearer the end.
INSTANTIATE_TEST_SUITE_P(
    Pick, ArcTest,
    ::testing::Values(ArcCase{"inside_sweep_near_start", 30, 120, 50, true, false},
                      ArcCase{"inside_sweep_near_end", 30, 120, 100, true, true},
                      // The box's angle atan(2/10) = 11.3 degrees widens the sweep.
                      ArcCase{"just_before_start", 30, 120, 20, true, false},
                      ArcCase{"beyond_widened_start", 30, 120, 15, false, false},
                      ArcCase{"wrapping_at_355_first_pass", 350, 370, 355, true, false},
                      ArcCase{"wrapping_at_5_second_pass", 350, 370, 5, true, true},
                      ArcCase{"wrapping_outside", 350, 370, 40, false, false},
                      ArcCase{"full_circle_at_30", 0, 360, 30, true, false},
                      // Both passes hit at 0 and 360 with equal scores: the later, nearer the end, wins.
                      ArcCase{"full_circle_at_0_second_pass_wins", 0, 360, 0, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The ring is 2 units either side of radius 10: 11.9 and 8.1 hit, 12.1 misses.
TEST(Pick, ArcRingIsTheBoxWide) {
  PickFixture f;
  f.addArc(0, 0, 10, 0, 180);
  f.at(0, 11.9);
  EXPECT_TRUE(PickElement(f.st, f.store, f.view, f.filter));
  f.at(0, 12.1);
  EXPECT_FALSE(PickElement(f.st, f.store, f.view, f.filter));
  f.at(0, 8.1);
  EXPECT_TRUE(PickElement(f.st, f.store, f.view, f.filter));
}

// --- origin, empty space, end points ----------------------------------------

TEST(Pick, OriginSnapTakesTheCurrentLevel) {
  // Only the origin is within 2 units of the mouse. Its record takes slot count + 1, one past the
  // stored elements, and takes the Z from the level argument, 3.5.
  PickFixture f;
  f.addLine(50, 50, 60, 50);
  f.at(1.5, -1.2);
  ASSERT_TRUE(PickPoint(f.st, f.store, f.view, f.filter, 3.5));
  const PickRecord& r = f.st.record;
  EXPECT_EQ(r.kind, PickHit::Origin);
  EXPECT_EQ(r.slot, f.store.count + 1);
  EXPECT_EQ(r.x, 0);
  EXPECT_EQ(r.y, 0);
  EXPECT_EQ(r.z, 3.5);
}

// The line's end at (0.5,0.5) is 0.1 from the mouse and the origin 0.6 in each axis. Both are
// inside the box, and the origin wins by search order, not by distance.
TEST(Pick, OriginComesBeforeEndPoints) {
  PickFixture f;
  f.addLine(0.5, 0.5, 20, 0.5);
  f.at(0.6, 0.6);
  ASSERT_TRUE(SnapPoint(f.st, f.store, f.view, f.filter, 0));
  EXPECT_EQ(f.st.record.kind, PickHit::Origin);
}

// Nothing is within 2 units, so PickPoint returns false and the record holds the raw mouse
// position. Z stays 0 even though the level 7 was passed.
TEST(Pick, EmptySpaceGivesTheUnroundedMousePosition) {
  PickFixture f;
  f.addLine(0, 0, 10, 0);
  f.at(50.123, 60.456);
  EXPECT_FALSE(PickPoint(f.st, f.store, f.view, f.filter, 7));
  const PickRecord& r = f.st.record;
  EXPECT_EQ(r.slot, -1);
  EXPECT_EQ(r.kind, PickHit::None);
  EXPECT_DOUBLE_EQ(r.x, 50.123);
  EXPECT_DOUBLE_EQ(r.y, 60.456);
  EXPECT_EQ(r.z, 0) << "not the current level";
}

// Halves round up: -1.5 on grid 1 gives -1. A grid of 0 or below returns the value unchanged.
TEST(Pick, GridRoundingIsTheNearestMultiple) {
  struct {
    double v, g, want;
  } cases[] = {{50.123, 0.5, 50.0}, {50.3, 0.5, 50.5}, {-1.3, 1, -1}, {-1.5, 1, -1}, {-1.6, 1, -2},
               {7.25, 0, 7.25}, {7.25, -1, 7.25}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(GridRound(c.v, c.g), c.want) << c.v << " grid " << c.g;
}

TEST(Pick, EndPointsSnapFromLinesArcsAndThickLines) {
  PickFixture f;
  f.addLine(20, 20, 30, 20);                               // 11
  f.addArc(50, 20, 5, 0, 90);                              // 12: ends (55,20) and (50,25)
  f.addTyped(et::ThickLine, {0, 70, 20, 4, 80, 20, 0.5});  // 13
  struct {
    double mx, my;
    int32_t slot;
    double x, y, z;
  } cases[] = {{29, 21, 11, 30, 20, 0}, {21, 19, 11, 20, 20, 0}, {50.5, 26, 12, 50, 25, 0},
               {54, 19, 12, 55, 20, 0}, {79, 20.5, 13, 80, 20, 4}};
  // Each mouse position lies within 2 units of exactly one end. The thick line's ends report its
  // x[3] of 4 as Z.
  for (const auto& c : cases) {
    f.at(c.mx, c.my);
    ASSERT_TRUE(SnapPoint(f.st, f.store, f.view, f.filter, 0)) << c.mx;
    EXPECT_EQ(f.st.record.kind, PickHit::EndPoint);
    EXPECT_EQ(f.st.record.slot, c.slot);
    EXPECT_NEAR(f.st.record.x, c.x, 1e-9);
    EXPECT_NEAR(f.st.record.y, c.y, 1e-9);
    EXPECT_EQ(f.st.record.z, c.z);
  }
}

// The point is 1.4 from the mouse and the line's end (30,20) only 0.1, yet the point element wins.
TEST(Pick, PointElementBeatsANearerEndPoint) {
  PickFixture f;
  f.addLine(20, 20, 30, 20);
  f.addPoint(31.5, 20);
  f.at(30.1, 20);
  ASSERT_TRUE(PickPoint(f.st, f.store, f.view, f.filter, 0));
  EXPECT_EQ(f.st.record.kind, PickHit::Point);
  EXPECT_EQ(f.st.record.slot, 12);
}

TEST(Pick, HiddenPointIsPassedOverForTheElementUnderIt) {
  PickFixture f;
  f.addPoint(25, 20.5, 3);
  f.addLine(20, 20, 30, 20);
  f.store.layerVisible[3] = false;
  f.at(26, 20.2);
  ASSERT_TRUE(PickPoint(f.st, f.store, f.view, f.filter, 0));
  EXPECT_EQ(f.st.record.slot, 12);
  EXPECT_EQ(f.st.record.kind, PickHit::Element);
}

// Each command class carries its own pick rules: read them as the controller
// does, from the registered command.
PickRules RulesOf(int command) {
  // Built once, on first use, and shared by every test that calls RulesOf.
  static const CommandRegistry registry = [] {
    CommandRegistry r;
    RegisterCommands(r);
    return r;
  }();
  const Command* c = registry.find(command);
  // An unknown command records a failure but returns default rules, so the calling test can still
  // go on.
  if (!c) ADD_FAILURE() << "no command " << command;
  return c ? c->pickRules() : PickRules{};
}

// --- the midpoint toggle -----------------------------------------------------

struct MidCase {
  const char* name;
  int command;
  bool midpoint;
};

class MidpointToggle : public ::testing::TestWithParam<MidCase> {};

// Where the command's rules allow it, the toggle snaps to the line's midpoint (5,0) and the arc's
// mid-angle of 45. Other commands keep the nearer end.
TEST_P(MidpointToggle, MidpointExceptWhereTheCommandNeedsEnds) {
  const MidCase& c = GetParam();
  PickFixture f;
  f.addLine(0, 0, 10, 0);
  f.addArc(50, 0, 10, 0, 90);
  PickSituation sit;
  sit.rules = RulesOf(c.command);
  sit.midpointToggle = true;
  f.filter = PickFilterFor(sit);

  f.at(9.5, 0.5);  // inside the end's box: the toggle turns end snapping off
  ASSERT_TRUE(PickPoint(f.st, f.store, f.view, f.filter, 0));
  EXPECT_EQ(f.st.record.kind, PickHit::Element);
  EXPECT_DOUBLE_EQ(f.st.record.x, c.midpoint ? 5 : 10);

  // The mouse on the arc at 20 degrees is nearer its 0-degree end.
  const double a = QZDEGTORAD(20);
  f.at(50 + 10 * std::cos(a), 10 * std::sin(a));
  ASSERT_TRUE(PickElement(f.st, f.store, f.view, f.filter));
  const double want = QZDEGTORAD(c.midpoint ? 45 : 0);
  EXPECT_NEAR(f.st.record.x, 50 + 10 * std::cos(want), 1e-9);
  EXPECT_NEAR(f.st.record.y, 10 * std::sin(want), 1e-9);
}

// Only the first two cases expect midpoints.
INSTANTIATE_TEST_SUITE_P(Pick, MidpointToggle,
                         ::testing::Values(MidCase{"point_point_line", 5201, true},
                                           MidCase{"break_at_point", 5402, true},
                                           MidCase{"line_offset", 5208, false},
                                           MidCase{"trim", 5401, false}, MidCase{"chain", 6201, false},
                                           MidCase{"analyse", 5605, false}, MidCase{"end_point", 5103, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Default filter, same mouse as the toggle case: the end at (10,0) snaps.
TEST(Pick, WithoutTheToggleEndsSnap) {
  PickFixture f;
  f.addLine(0, 0, 10, 0);
  f.at(9.5, 0.5);
  ASSERT_TRUE(PickPoint(f.st, f.store, f.view, f.filter, 0));
  EXPECT_EQ(f.st.record.kind, PickHit::EndPoint);
  EXPECT_DOUBLE_EQ(f.st.record.x, 10);
}

// --- what each command lets a pick find -------------------------------------

TEST(Pick, FiltersPerCommand) {
  PickFixture f;
  f.addLine(0, 0, 10, 0);                                   // 11 free line
  f.addTyped(et::Line, {0, 0, 5, 0, 10, 5, 0}, 7, 3);       // 12 line in chain 3
  f.addText(0, 20, 2, "ABC");                               // 13 text, box 3.6 x 2
  f.addTyped(et::Dimension, {0, 0, 30, 10, 30, 0, 0});      // 14 dimension (0,30)-(10,30)
  f.addTyped(et::Hatch, {0, 0, 40, 0, 10, 40, 0}, 7, 5);    // 15 hatch line, hatch number 5
  struct Case {
    const char* name;
    PickSituation sit;
    double mx, my;
    int32_t want;
  };
  auto sit = [](int command) {
    PickSituation s;
    s.rules = RulesOf(command);
    return s;
  };
  // The chain command with a list being built: chain members are skipped, and free elements other
  // than hatch lines are taken.
  PickSituation building = sit(6201);
  building.buildingList = building.rules.makingChain = true;
  PickSituation groupToChain = building;
  groupToChain.groupToChain = true;
  PickSituation corner = sit(5216);
  corner.firstSelection = 11;
  // The free line lies at y = 0 and the chain member at y = 5 from x 0 to 10. The text box covers
  // 0–3.6 by 20–22, the dimension y = 30 and the hatch line y = 40.
  const Case cases[] = {
      {"free_line", sit(5402), 5, 0.5, 11},
      {"chain_member", sit(5402), 5, 4.5, 12},
      {"chain_cmd_skips_free", sit(5413), 5, 0.5, -1},
      {"chain_cmd_takes_member", sit(5413), 5, 4.5, 12},
      {"fillet_chain_skips_free", sit(15412), 5, 0.5, -1},
      {"fillet_chain_takes_member", sit(15412), 5, 4.5, 12},
      {"undo_chain_skips_free_text", sit(5410), 1, 21, -1},
      {"building_skips_member", building, 5, 4.5, -1},
      {"building_takes_free", building, 5, 0.5, 11},
      {"group_to_chain_takes_member", groupToChain, 5, 4.5, 12},
      {"building_hatch_counts_free_but_type_excluded", building, 5, 40, -1},
      {"on_corner_skips_selection", corner, 5, 0.5, -1},
      {"text_in_break", sit(5402), 1, 21, 13},
      {"text_not_in_chain", sit(6201), 1, 21, -1},
      {"dimension_not_in_break", sit(5402), 5, 30.5, -1},
      {"dimension_in_delete", sit(10001), 5, 30.5, 14},
      {"hatch_in_delete", sit(10001), 5, 40.5, 15},
      {"hatch_in_hatch_to_lines", sit(5610), 5, 40.5, 15},
      {"hatch_not_in_trim", sit(5401), 5, 40.5, -1},
  };
  for (const Case& c : cases) {
    f.filter = PickFilterFor(c.sit);
    f.at(c.mx, c.my);
    // The return value is ignored, since a miss already leaves slot -1 in the record.
    PickElement(f.st, f.store, f.view, f.filter);
    EXPECT_EQ(f.st.record.slot, c.want) << c.name;
  }
}

TEST(Pick, ChainCommandsSnapOnlyToPoints) {
  PickFixture f;
  f.addLine(0.5, 0.5, 20, 0.5);
  PickSituation s;
  s.rules = RulesOf(5413);
  f.filter = PickFilterFor(s);
  // The mouse is inside the box of both the origin and the line's end.
  f.at(0.6, 0.6);
  EXPECT_FALSE(SnapPoint(f.st, f.store, f.view, f.filter, 0)) << "neither the origin nor an end";
}

TEST(Pick, CandidateChoiceSeesOnlyTheCandidates) {
  PickFixture f;
  f.addLine(0, 0, 10, 0);  // 11, under the cursor but not a candidate
  // Two candidates in the scratch slots, as a construction leaves them.
  f.store.beginPreview();
  f.store.el = {};
  f.store.el.type = et::Line;
  f.store.el.layer = kInternalLayer;
  f.store.el.x = {0, 0, 1, 0, 10, 1, 0};
  f.store.append();  // slot 2
  f.store.el.x = {0, 0, 5, 0, 10, 5, 0};
  f.store.append();  // slot 3
  PickSituation s;
  s.rules = RulesOf(5307);
  s.candidateMode = true;
  s.candidateCount = 2;
  f.filter = PickFilterFor(s);
  f.at(5, 0.2);
  ASSERT_TRUE(PickElement(f.st, f.store, f.view, f.filter));
  EXPECT_EQ(f.st.record.slot, 2);
  f.at(5, 4.6);
  ASSERT_TRUE(PickElement(f.st, f.store, f.view, f.filter));
  EXPECT_EQ(f.st.record.slot, 3);
}

TEST(Pick, GroupListLimitsTheCandidates) {
  PickFixture f;
  f.addLine(0, 0, 10, 0);
  f.addLine(0, 0.5, 10, 0.5);
  const std::vector<int32_t> list{12};
  PickSituation s;
  s.rules = RulesOf(5512);
  s.groupList = &list;
  f.filter = PickFilterFor(s);
  f.at(5, 0);
  ASSERT_TRUE(PickElement(f.st, f.store, f.view, f.filter));
  EXPECT_EQ(f.st.record.slot, 12);
}

TEST(Pick, DeletedAndHiddenElementsAreNeverPicked) {
  PickFixture f;
  f.addLine(0, 0, 10, 0, 2);
  f.addLine(0, 0.2, 10, 0.2);
  f.store.deleteElement(12, DeleteKind::Line, 1);
  f.store.layerVisible[2] = false;
  f.at(5, 0.1);
  EXPECT_FALSE(PickElement(f.st, f.store, f.view, f.filter));
}

// --- working element and register --------------------------------------------

TEST(Pick, ElementPickLoadsTheWorkingElementSnapLeavesIt) {
  PickFixture f;
  f.addLine(0, 0, 10, 0);
  f.addPoint(30, 30);
  f.store.el = {};
  // Placeholder type that no store element has, to show whether a pick overwrites the working
  // element.
  f.store.el.type = 42;
  f.at(30.5, 30);
  ASSERT_TRUE(PickPoint(f.st, f.store, f.view, f.filter, 0));
  EXPECT_EQ(f.store.el.type, 42);
  f.at(5, 0.5);
  ASSERT_TRUE(PickElement(f.st, f.store, f.view, f.filter));
  EXPECT_EQ(f.store.el.type, et::Line);
  EXPECT_EQ(f.store.el.x[4], 10);
}

// --- rotated views -----------------------------------------------------------

TEST(Pick, MousePositionMapsBackThroughTheView) {
  for (bool iso : {false, true}) {
    const ViewState vs = MakeViewState(kScale, iso);
    const ScreenMap map = ScreenMap::For(vs, kMainWindow, DisplaySettings{});
    // Round trip: drawing point to screen and back through MousePosition must recover (3,-4) in
    // both views.
    const PixelD px = map.toScreenD(3, -4, 0);
    const DrawingPoint p = MousePosition(map, px.x, px.y);
    EXPECT_NEAR(p.x, 3, 1e-9) << "iso " << iso;
    EXPECT_NEAR(p.y, -4, 1e-9) << "iso " << iso;
  }
}

TEST(Pick, RaisedPointIsFoundWhereTheIsoViewDrawsIt) {
  PickFixture f;
  f.view = MakeView(kScale, true);
  f.store.el = {};
  f.store.el.type = et::Point;
  f.store.el.x = {0, 10, 0, 20, 0, 0, 0};
  f.store.append();
  const PixelD px = f.view.map.toScreenD(10, 0, 20);
  // Two pixels right of where the iso view draws the raised point, which is 0.5 units at scale 4
  // and well inside the box.
  f.st.mouse = MousePosition(f.view.map, px.x + 2, px.y);
  ASSERT_TRUE(SnapPoint(f.st, f.store, f.view, f.filter, 0));
  EXPECT_EQ(f.st.record.x, 10);
  EXPECT_EQ(f.st.record.z, 20) << "the pick point is the point itself";
  f.st.mouse = {10, 0};  // its plan position is far from where it is drawn
  // Only a Point hit fails this check: some other snap, or none at all, at the plan position is
  // allowed.
  EXPECT_FALSE(SnapPoint(f.st, f.store, f.view, f.filter, 0) && f.st.record.kind == PickHit::Point);
}

TEST(Pick, RaisedLineIsPickedWhereTheIsoViewDrawsIt) {
  PickFixture f;
  f.view = MakeView(kScale, true);
  f.store.el = {};
  f.store.el.type = et::Line;
  // A line from (0,0) to (20,0) at Z 30 at both ends, picked one pixel below where (10,0,30) is
  // drawn.
  f.store.el.x = {0, 0, 0, 30, 20, 0, 30};
  f.store.append();
  const PixelD px = f.view.map.toScreenD(10, 0, 30);
  f.st.mouse = MousePosition(f.view.map, px.x, px.y + 1);
  ASSERT_TRUE(PickElement(f.st, f.store, f.view, f.filter));
  EXPECT_EQ(f.st.record.slot, 11);
  EXPECT_EQ(f.st.record.z, 30);
}

// --- texts -------------------------------------------------------------------

TEST(Pick, TextIsPickedInsideItsBox) {
  PickFixture f;
  // The width estimate is 0.6 × height per character: HELLO at height 5 is 5 × 3 = 15, and ABC at
  // height 2 gives 3.6.
  f.addText(10, 10, 5, "HELLO");  // 15 wide, 5 high at the estimate
  struct {
    double mx, my;
    bool hit;
  } cases[] = {{11, 11, true}, {24.9, 14.9, true}, {25.1, 12, false}, {12, 9.9, false}, {12, 15.1, false}};
  for (const auto& c : cases) {
    f.at(c.mx, c.my);
    EXPECT_EQ(PickElement(f.st, f.store, f.view, f.filter), c.hit) << c.mx << "," << c.my;
    if (c.hit) {
      // onX is the mouse position, while x is the text's own anchor.
      EXPECT_EQ(f.st.record.onX, c.mx);
      EXPECT_EQ(f.st.record.x, 10);
    }
  }
}

}  // namespace
}  // namespace zk
