// A toolpath file made into drawing elements: feed moves as lines, arcs as
// counter-clockwise arcs, rapids only when asked, on the current layer.

#include <gtest/gtest.h>

#include "backplot_fixture.h"
#include "exchange/backplot_convert.h"
#include "exchange/import_store.h"
#include "test_env.h"

namespace zk {
namespace {

using test::HeaderData;
using test::Records;
using test::SmallJob;
using test::ToolpathText;

TEST(BackplotConvert, FeedsAndArcsBecomeElementsRapidsOnlyWhenAsked) {
  const ImportResult plain = ConvertToolpathToElements(ToolpathText(SmallJob()));
  ASSERT_EQ(plain.elements.size(), 3u);
  EXPECT_EQ(plain.report.elements.lines, 2);
  EXPECT_EQ(plain.report.elements.arcs, 1);
  const WorkElem& feed = plain.elements[0].el;
  EXPECT_EQ(feed.type, et::Line);
  EXPECT_EQ(feed.layer, kCurrentLayer);
  EXPECT_EQ(feed.colour, kCurrentColour);
  EXPECT_EQ((std::array<double, 6>{feed.x[1], feed.x[2], feed.x[3], feed.x[4], feed.x[5], feed.x[6]}),
            (std::array<double, 6>{10, 0, 0, 10, 10, 0}));
  EXPECT_EQ(plain.elements[0].sourceLine, 7);
  const WorkElem& arc = plain.elements[1].el;
  EXPECT_EQ(arc.type, et::Arc);
  EXPECT_EQ(arc.x[4], 5);
  EXPECT_EQ(arc.x[5], 0);
  EXPECT_EQ(arc.x[6], 180);

  ToolpathConvertOptions withRapids;
  withRapids.rapidsAsLines = true;
  const ImportResult all = ConvertToolpathToElements(ToolpathText(SmallJob()), withRapids);
  // The header's rapid from home and the file's rapid; not the backplot's closing one.
  EXPECT_EQ(all.elements.size(), 5u);
  EXPECT_EQ(all.report.elements.lines, 4);
}

TEST(BackplotConvert, AClockwiseMoveIsStoredAsTheCounterClockwiseArcBack) {
  const std::string text = ToolpathText(
      {{10, HeaderData(1, 1, 0, "10 0 0", "10 0")}, {2, "0 0 0 10 0 0 0 1"}, {2, "0 0 10 0 0 0 0 1"}});
  const ImportResult r = ConvertToolpathToElements(text);
  ASSERT_EQ(r.elements.size(), 2u);
  // Clockwise from 0 degrees to 90: three quarters, stored from 90 round to 360.
  EXPECT_EQ(r.elements[0].el.x[4], 10);
  EXPECT_EQ(r.elements[0].el.x[5], 90);
  EXPECT_EQ(r.elements[0].el.x[6], 360);
  // Back to the start point clockwise: the rest of the turn, 0 to 90.
  EXPECT_EQ(r.elements[1].el.x[5], 0);
  EXPECT_EQ(r.elements[1].el.x[6], 90);

  // Ends a hair apart are one point: the full circle, as the backplot counts it.
  const ImportResult circle = ConvertToolpathToElements(
      ToolpathText({{10, HeaderData(1, 1, 0, "10 0 0", "10 0")}, {3, "0 0 10 .00001 0 0 0 1"}}));
  ASSERT_EQ(circle.elements.size(), 1u);
  EXPECT_NEAR(circle.elements[0].el.x[6] - circle.elements[0].el.x[5], 360, 1e-9);
}

TEST(BackplotConvert, ADamagedFileKeepsTheElementsBeforeTheFault) {
  const std::string text = ToolpathText({{10, HeaderData(1, 1, 0, "0 0 0", "0 0")}, {1, "0 4 0 0 1"}}) + "1\r\n";
  const ImportResult r = ConvertToolpathToElements(text);
  EXPECT_EQ(r.elements.size(), 1u);
  EXPECT_TRUE(r.report.unexpectedEnd);
  ASSERT_EQ(r.report.warnings.size(), 1u);
  EXPECT_EQ(r.report.warnings[0].line, 5);
}

TEST(BackplotConvert, TheElementsGoIntoTheStoreOnTheCurrentLayer) {
  test::StoreFixture f;
  AppendContext ctx;
  ctx.layer = 3;
  ctx.colour = 5;
  const ImportResult r = ConvertToolpathToElements(ToolpathText(SmallJob()));
  const AddImportedResult added = AddImportedElements(f.store, ctx, r);
  EXPECT_EQ(added.added, 3);
  for (int32_t n = kScratchSlots + 1; n <= f.store.count; ++n) {
    EXPECT_EQ(f.store.layerAt(n), 3) << n;
    EXPECT_EQ(f.store.slot(n).colour, 5) << n;
  }
}

}  // namespace
}  // namespace zk
