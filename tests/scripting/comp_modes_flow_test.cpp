// Who offsets the wire, through the dialogs as a user drives them: a
// register the control would have to hold two values in is refused at OK,
// Destruct and 4 Axes keep their own mode and refuse the ones they cannot
// honour, and the tabbed dialog's profile tab takes an entry's passes and a
// picked tab point as the Profile dialog does.

#include <gtest/gtest.h>

#include <filesystem>

#include "base/ini_file.h"
#include "base/number_text.h"
#include "base/registry_store.h"
#include "script_session.h"
#include "toolpath/record_reader.h"
#include "toolpath/toolpath_records.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

std::string SquareProfile(const std::string& job) {
  return "open " + test::ScriptCasesFolder() +
         "/square.geo\nmenu btnChain\nclick 3 0.2\nmenu btnChain\nmenu tbButton 10\n"
         "menu imgTool\nfield Text1(0) 3\nfield Text1(3) 0.25\nvalues\n"
         "choose-file " + job + "\nmenu tbButton 1\nvalues 7\n"
         "option optComp(2)\nfield txtData(8) 1\nfield txtData(2) 1\n";
}

// The square and its round island chained, ready for Destruct or 4 Axes.
std::string SquareAndCircle(const std::string& job) {
  return "open " + test::ScriptCasesFolder() +
         "/square.geo\nmenu btnChain\nclick 3 0.2\nmenu btnChain\nmenu btnChain\nclick 25 20\nclick 25 20\n"
         "key Esc\nmenu tbButton 10\nmenu imgTool\nfield Text1(3) 0.25\nfield Text1(4) 50\nfield Text1(5) 50\nvalues\n"
         "choose-file " + job + "\n";
}

// The tool records of a toolpath file: (mode, register value) each.
std::vector<std::pair<double, double>> ToolModes(const std::string& path) {
  std::vector<std::pair<double, double>> out;
  for (const ToolpathRecord& r : ReadToolpathRecords(test::ReadFileBytes(path)).records)
    if (r.code == rec::Tool) out.emplace_back(FieldValue(r.data, kToolCompModeField), FieldValue(r.data, kToolCompValueField));
  return out;
}

// Two passes the control offsets by one register with two values: OK says
// so, names nothing cut and puts the typing in the second pass's register;
// each pass with its own register then cuts, and so does a run appended to
// the file that asks register 4 for the value it already holds, but not one
// that asks it for another.
TEST(CompModesFlow, ARegisterAskedForTwoValuesIsRefusedAtOk) {
  test::ScriptSession s;
  const std::string job = s.home.file("job.pst");
  ScriptOutcome o = s.run(SquareProfile(job) +
                          "option optCompMode(2)\nfield txtPass(0) 0.1\nfield txtPassD(0) 4\n"
                          "field txtPass(1) 0.02\nfield txtPassD(1) 4\nvalues\n");
  ASSERT_FALSE(o.error) << o.error->message;
  ASSERT_FALSE(s.host.messages.empty());
  EXPECT_EQ(s.host.messages.back().text, "Offset number 4 names one register of the control, asked to hold .225 and .145");
  EXPECT_EQ(s.host.messages.back().title, "Machining Error");
  EXPECT_TRUE(s.controller->dialog().open);
  EXPECT_EQ(s.controller->dialog().focus, "txtPassD(1)");
  EXPECT_FALSE(fs::exists(job));

  o = s.run("field txtPassD(1) 5\nanswer yes\nanswer no\nvalues\n");
  ASSERT_FALSE(o.error) << o.error->message << s.transcriptText();
  ASSERT_TRUE(fs::exists(job)) << s.transcriptText();
  EXPECT_EQ(ToolModes(job), (std::vector<std::pair<double, double>>{{2, .225}, {2, .145}}));

  const std::string written = test::ReadFileBytes(job);
  o = s.run("menu tbButton 1\nfield txtPass(0) 0.1\nfield txtPassD(0) 4\nfield txtPass(1) \"\"\n"
            "answer yes\nanswer no\nvalues\n");
  ASSERT_FALSE(o.error) << o.error->message;
  EXPECT_EQ(ToolModes(job).size(), 3u) << "register 4 holds .225 again";
  o = s.run("menu tbButton 1\nfield txtPass(0) 0.03\nvalues\n");
  ASSERT_FALSE(o.error) << o.error->message;
  EXPECT_EQ(s.host.messages.back().text, "Offset number 4 names one register of the control, asked to hold .225 and .155");
  EXPECT_EQ(ToolModes(job).size(), 3u) << "nothing appended";
}

// Destruct offsets its passes itself: the control cannot offset a path that
// is no contour, so "Control" is refused; "Program only" is written into the
// tool record and kept.
TEST(CompModesFlow, DestructRefusesTheControlAndKeepsProgramOnly) {
  test::ScriptSession s;
  const std::string job = s.home.file("pocket.pst");
  ScriptOutcome o = s.run(SquareAndCircle(job) + "menu tbButton 2\nvalues 3\nfield txtData(9) 50\n"
                                                   "option optCompMode(2)\nvalues\n");
  ASSERT_FALSE(o.error) << o.error->message;
  EXPECT_EQ(s.host.messages.back().text, "The control cannot offset a destruct: its passes are not a contour");
  EXPECT_TRUE(s.controller->dialog().open);
  EXPECT_FALSE(fs::exists(job));
  o = s.run("option optCompMode(1)\nanswer yes\nanswer no\nvalues\n");
  ASSERT_FALSE(o.error) << o.error->message << s.transcriptText();
  ASSERT_TRUE(fs::exists(job)) << s.transcriptText();
  const auto modes = ToolModes(job);
  ASSERT_FALSE(modes.empty());
  for (const auto& [mode, value] : modes) {
    EXPECT_EQ(mode, 1);
    EXPECT_DOUBLE_EQ(value, .125);
  }
  EXPECT_EQ(s.app->registry->get("ToolPathWire", "CompModeRough"), "1");
  o = s.run("menu tbButton 2\n");
  ASSERT_FALSE(o.error) << o.error->message;
  EXPECT_TRUE(s.controller->dialog().option("optCompMode(1)")->checked);
}

// 4 Axes: "Program only" unticks By CNC and "Control" ticks it; a mode that
// contradicts By CNC is refused at OK. The control's cut names the wire
// radius its register holds.
TEST(CompModesFlow, FourAxisModesFollowByCnc) {
  test::ScriptSession s;
  const std::string job = s.home.file("taper.pst");
  ScriptOutcome o = s.run(SquareAndCircle(job) + "menu tbButton 3\nvalues 4\nfield txtUV 20\noption optCompMode(1)\n");
  ASSERT_FALSE(o.error) << o.error->message;
  DialogModel* d = &s.controller->dialog();
  ASSERT_EQ(d->form, "frmPoints");
  EXPECT_FALSE(d->option("chkOffset")->checked);
  o = s.run("option optCompMode(2)\n");
  ASSERT_FALSE(o.error) << o.error->message;
  d = &s.controller->dialog();
  EXPECT_TRUE(d->option("chkOffset")->checked);
  o = s.run("check chkOffset off\nvalues\n");
  ASSERT_FALSE(o.error) << o.error->message;
  EXPECT_EQ(s.host.messages.back().text, "Control: the control offsets the wire, so By CNC must be on");
  EXPECT_FALSE(fs::exists(job));
  o = s.run("option optCompMode(1)\ncheck chkOffset on\nvalues\n");
  ASSERT_FALSE(o.error) << o.error->message;
  EXPECT_EQ(s.host.messages.back().text, "Program only: the program offsets the wire, so By CNC must be off");
  EXPECT_FALSE(fs::exists(job));
  o = s.run("option optCompMode(2)\nanswer yes\nanswer no\nvalues\n");
  ASSERT_FALSE(o.error) << o.error->message << s.transcriptText();
  ASSERT_TRUE(fs::exists(job)) << s.transcriptText();
  EXPECT_EQ(ToolModes(job), (std::vector<std::pair<double, double>>{{2, .125}}));
  EXPECT_EQ(s.app->registry->get("ToolPathWire", "CompModePoints"), "2");
  // Compensation Off leaves nobody to offset: the modes are not offered.
  o = s.run("menu tbButton 3\noption optComp(0)\n");
  ASSERT_FALSE(o.error) << o.error->message;
  for (const char* mode : {"optCompMode(0)", "optCompMode(1)", "optCompMode(2)"})
    EXPECT_FALSE(s.controller->dialog().option(mode)->enabled) << mode;
}

// The tabbed dialog's profile tab is the Profile dialog: another material
// entry chosen in its offset number box brings that entry's passes, going
// through the box unchanged keeps what was typed, and "Select Point" in the
// Tab frame puts the point clicked, not snapped to a corner, into the tab's
// X and Y; OK keeps the table as the Profile dialog does.
TEST(CompModesFlow, TheTabbedDialogTakesAnEntrysPassesAndAPickedTab) {
  test::ScriptSession s;
  s.app->settings.zelkoraV5Style = true;
  const std::string job = s.home.file("job.pst");
  ScriptOutcome o = s.run("open " + test::ScriptCasesFolder() +
                          "/square.geo\nmenu btnChain\nclick 3 0.2\nmenu btnChain\nmenu tbButton 10\n"
                          "choose-file " + job + "\nmenu btnToolPath\nvalues 7\nfield Text1(0) 3\n");
  ASSERT_FALSE(o.error) << o.error->message;
  DialogModel* d = &s.controller->dialog();
  ASSERT_EQ(d->form, "frmWire");
  ASSERT_EQ(d->tabs.size(), 3u);
  // Brass entry 3 of the default table: .045, .012 reversed, 0.
  EXPECT_EQ(d->field("txtPass(0)")->text, ".045");
  EXPECT_EQ(d->field("txtPass(1)")->text, ".012");
  EXPECT_TRUE(d->option("chkPassReverse(1)")->checked);
  EXPECT_EQ(d->field("txtPassE(2)")->text, "4");
  o = s.run("field txtPass(1) .02\nfield Text1(0) 3\n");
  ASSERT_FALSE(o.error) << o.error->message;
  EXPECT_EQ(s.controller->dialog().field("txtPass(1)")->text, ".02");

  o = s.run("button cmdSelectTab\nclick 20 0.1\n");
  ASSERT_FALSE(o.error) << o.error->message << s.transcriptText();
  d = &s.controller->dialog();
  ASSERT_TRUE(d->open);
  EXPECT_EQ(d->field("txtTabX")->text, "20");
  EXPECT_EQ(d->field("txtTabY")->text, "0.1");
  EXPECT_EQ(d->field("txtPass(1)")->text, ".02") << "the pick keeps what was typed";
  EXPECT_EQ(d->tab, 0);
  // Accepted, the tab's table is kept as the Profile dialog keeps it.
  o = s.run("field txtTabLength 2\nfield txtData(8) 1\nfield txtData(2) 1\nanswer yes\nanswer no\nvalues\n");
  ASSERT_FALSE(o.error) << o.error->message;
  ASSERT_TRUE(fs::exists(job)) << s.transcriptText();
  for (const auto& [key, value] : {std::pair{"PassWiretxtPass(1)", .02}, {"PassWiretxtTabX", 20.0},
                                   {"PassWiretxtTabLength", 2.0}})
    EXPECT_EQ(Val(s.app->registry->get("ToolPathWire", key)), value) << key;
}

}  // namespace
}  // namespace zk
