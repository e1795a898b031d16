// The registry of commands: each number and control once, and commands that
// keep their own state instead of reading it back from what the screen shows.

#include <gtest/gtest.h>

#include <stdexcept>

#include "base/msg_ids.h"
#include "commands/command.h"
#include "edit_fixture.h"

namespace zk {
namespace {

class Plain final : public Command {
 public:
  explicit Plain(CommandInfo info) : Command(info) {}
};

std::unique_ptr<Command> Make(int number, const char* control, int index = -1, const char* other = "") {
  CommandInfo info = Command::Info(number, control, msg::PickPoint, PickKind::Point);
  info.controlIndex = index;
  info.otherControl = other;
  return std::make_unique<Plain>(info);
}

TEST(CommandRegistry, RefusesASecondRegistrationOfANumberOrControl) {
  const struct {
    const char* what;
    std::unique_ptr<Command> (*first)();
    std::unique_ptr<Command> (*second)();
    bool refused;
  } cases[] = {
      {"same number", [] { return Make(5201, "mnuA"); }, [] { return Make(5201, "mnuB"); }, true},
      {"same control", [] { return Make(5201, "mnuA"); }, [] { return Make(5202, "mnuA"); }, true},
      {"control taken as a second control", [] { return Make(5201, "mnuA", -1, "mnuB"); },
       [] { return Make(5202, "mnuB"); }, true},
      {"numberless commands on one control", [] { return Make(0, "mnuA"); }, [] { return Make(0, "mnuA"); }, true},
      {"numberless commands on two controls", [] { return Make(0, "mnuA"); }, [] { return Make(0, "mnuB"); },
       false},
      {"one tool bar, two tags", [] { return Make(10001, "barSelect", 5); }, [] { return Make(10002, "barSelect", 6); },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CommandRegistry r;
    r.add(c.first());
    if (c.refused) {
      EXPECT_THROW(r.add(c.second()), std::logic_error);
      EXPECT_EQ(r.all().size(), 1u);
    } else {
      EXPECT_NO_THROW(r.add(c.second()));
      EXPECT_EQ(r.all().size(), 2u);
    }
  }
}

TEST(CommandRegistry, TheProgramsCommandsAreEachFoundByNumberAndControl) {
  CommandRegistry r;
  ASSERT_NO_THROW(RegisterCommands(r));
  ASSERT_FALSE(r.all().empty());
  for (const auto& c : r.all()) {
    const CommandInfo& info = c->info();
    SCOPED_TRACE(info.control);
    if (c->number() != 0) {
      EXPECT_EQ(r.find(c->number()), c.get());
    }
    EXPECT_EQ(r.findByControl(info.control, info.controlIndex), c.get());
    if (*info.otherControl) {
      EXPECT_EQ(r.findByControl(info.otherControl, info.controlIndex), c.get());
    }
  }
  // Registering the whole list a second time is refused at its first command.
  EXPECT_THROW(RegisterCommands(r), std::logic_error);
}

class CommandState : public test::EditFixture {};

// Point Point knows by itself whether a chain of lines has begun: a language
// file that words its prompts alike changes nothing.
TEST_F(CommandState, LinePointPointKeepsItsChainWhatEverThePromptsSay) {
  app->texts.set(msg::PickNextPoint, app->texts(msg::PickFirstPoint));
  app->texts.set(msg::PickSecondPoint, app->texts(msg::PickFirstPoint));
  ASSERT_TRUE(ctl->activate("mnuLPointPoint"));
  const int lines = app->store.counters.lines;
  click(10, 10);
  click(60, 10);
  click(60, 70);
  EXPECT_EQ(app->store.counters.lines, lines + 2);
  typeKey("Esc");
  ASSERT_TRUE(ctl->activate("mnuLPointPoint"));
  click(200, 200);  // a new chain starts: no line back to the last point
  EXPECT_EQ(app->store.counters.lines, lines + 2);
}

TEST_F(CommandState, CommandsStillToComeSayWhereTheirWorkWouldBe) {
  addLine(0, 0, 100, 0);
  const std::string notYet = "This command is not available yet ";

  // Picks: the command takes them all, then says so and waits for the next.
  ASSERT_TRUE(ctl->activate("mnuDDistance"));
  click(0, 0.5);
  EXPECT_EQ(ctl->prompt(), "Pick Second position");
  click(100, 0.5);
  EXPECT_EQ(host.status, notYet);
  EXPECT_EQ(ctl->command(), cmd::Distance);
  EXPECT_EQ(ctl->stage(), Stage::FirstPick);

  // A dialog: its OK says so and the command ends.
  ASSERT_TRUE(ctl->activate("mnuDAnnotate"));
  ASSERT_TRUE(ctl->dialog().open);
  ctl->dialogResult(true);
  EXPECT_EQ(host.status, notYet);
  EXPECT_EQ(ctl->command(), 0);

  // A group whose window was given up: a click says so, with no message box.
  ASSERT_TRUE(ctl->activate("mnuMChainAllElements"));
  ASSERT_EQ(ctl->windowMode(), WindowMode::FirstCorner);
  pixelPress(100, 100, MouseButton::Right);
  ASSERT_EQ(ctl->windowMode(), WindowMode::None);
  click(50, 20);
  EXPECT_EQ(host.status, notYet);
  EXPECT_TRUE(host.messages.empty());
}

}  // namespace
}  // namespace zk
