// Hatch over a waiting chain through the controller: the dialog's two values,
// the hatch lines in the store, Hatch to Lines enabled and then turning the
// picked hatch into lines, and the delete key taking the hatch away.

#include <gtest/gtest.h>

#include "command_fixture.h"

namespace zk::test {
namespace {

class HatchCommands : public CommandFixture {};

TEST_F(HatchCommands, HatchFillsTheChainAndHatchToLinesTurnsItIntoLines) {
  const int32_t circle = addArc(0, 0, 10, 0, 360);
  ASSERT_GT(ChainOfOne(*app, circle), 0);
  ASSERT_TRUE(ctl->activate("mnuDHatch"));
  // The stored defaults are offered first.
  ASSERT_EQ(ctl->dialog().fields.size(), 2u);
  EXPECT_EQ(ctl->dialog().fields[0].text, "5");
  EXPECT_EQ(ctl->dialog().fields[1].text, "45");
  ok({"2", "45"});
  EXPECT_DOUBLE_EQ(app->reg.hatchSpacing, 2) << "kept for the next hatch";
  const std::vector<WorkElem> hatch = live(et::Hatch);
  ASSERT_GE(hatch.size(), 9u);
  for (const WorkElem& h : hatch) {
    EXPECT_EQ(h.link, 1) << "the first hatch number";
    EXPECT_NEAR(std::hypot(h.x[1], h.x[2]), 10, 1e-6) << "ends on the circle";
    EXPECT_NEAR(std::fabs(h.x[4] - h.x[1]), std::fabs(h.x[5] - h.x[2]), 1e-6) << "at 45 degrees";
  }
  EXPECT_TRUE(app->store.modified);
  EXPECT_TRUE(ctl->controlState("mnuDHatchToLines").enabled);

  ASSERT_TRUE(ctl->activate("mnuDHatchToLines"));
  const WorkElem& mid = hatch[hatch.size() / 2];
  click((mid.x[1] + mid.x[4]) / 2, (mid.x[2] + mid.x[5]) / 2);
  EXPECT_TRUE(live(et::Hatch).empty());
  EXPECT_EQ(lines().size(), hatch.size());
}

TEST_F(HatchCommands, ASpacingOfZeroIsRefusedAndNothingIsAdded) {
  const int32_t circle = addArc(0, 0, 10, 0, 360);
  ASSERT_GT(ChainOfOne(*app, circle), 0);
  ASSERT_TRUE(ctl->activate("mnuDHatch"));
  ok({"0", "45"});
  EXPECT_TRUE(messageShown("Step Size cannot be Zero!"));
  EXPECT_TRUE(live(et::Hatch).empty());
}

}  // namespace
}  // namespace zk::test
