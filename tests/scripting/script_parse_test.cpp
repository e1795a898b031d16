// Reading scripts: every line is checked before anything runs, and a fault
// names its line.

#include <gtest/gtest.h>

#include "commands/script/script.h"
#include "base/host.h"

namespace zk {
namespace {

// The script mixes a whole comment line, a blank line, a trailing comment, quoted arguments,
// leading spaces and a CRLF ending; only the four command lines are kept, and each keeps its line
// number in the source text.
TEST(ScriptParse, ReadsVerbsArgumentsQuotesAndComments) {
  const ParsedScript p = ParseScript(
      "# a comment line\n"
      "\n"
      "window 640 480   # trailing comment\n"
      "values \"two words\" 3.5 \"say \"\"hi\"\"\" \"\"\n"
      "  click -1.5 2e1 right ctrl\r\n"
      "key Ctrl+A\n");
  ASSERT_TRUE(p.ok()) << p.errors.front().message;
  ASSERT_EQ(p.lines.size(), 4u);
  // The window line is number 3 because the comment and blank lines before it are counted even
  // though they are dropped.
  EXPECT_EQ(p.lines[0].number, 3);
  EXPECT_EQ(p.lines[0].verb, "window");
  // Inside quotes a doubled quote stands for one quote, and a bare "" still yields an argument, an
  // empty one.
  EXPECT_EQ(p.lines[1].args, (std::vector<std::string>{"two words", "3.5", "say \"hi\"", ""}));
  EXPECT_EQ(p.lines[2].number, 5);
  EXPECT_EQ(p.lines[2].args, (std::vector<std::string>{"-1.5", "2e1", "right", "ctrl"}));
  EXPECT_EQ(p.lines[3].args[0], "Ctrl+A");
}

TEST(ScriptParse, FaultsNameTheirLines) {
  // Among the cases, verbs are matched case by case ('Click' is refused), misspelt menu names get
  // a nearest-name hint, and nan or a decimal comma are not numbers.
  struct Case {
    const char* line;
    const char* message;  // part of the message
  } cases[] = {
      {"frobnicate 1", "unknown verb 'frobnicate'"},
      {"Click 1 2", "unknown verb 'Click'"},
      {"click 1", "needs X and Y"},
      {"click 1 two", "'two' is not a number"},
      {"click 1 2 sideways", "'sideways' is not a button"},
      {"click nan 2", "'nan' is not a number"},
      {"click 1,5 2", "'1,5' is not a number"},
      {"move 1 2 3", "'3' is not a button"},
      {"pixel jump 1 2", "press, release, click or move"},
      {"window 800", "takes 2 arguments"},
      {"window 0 600", "outside 1 to 20000"},
      {"window 80.5 600", "not a whole number"},
      {"menu", "takes 1 to 2 arguments"},
      {"menu mnuFRecentFile x", "'x' is not a whole number"},
      {"menu mnuLOfset", "'mnuLOfset' is not a menu entry or tool bar control (did you mean mnuLOffset?)"},
      {"menu barselect 3", "(did you mean barSelect?)"},
      {"menu mnuNoSuchThing", "'mnuNoSuchThing' is not a menu entry or tool bar control"},
      {"menu mnuPopup", "'mnuPopup' is not a menu entry"},
      {"key Hyper+A", "not a key"},
      {"key Escape", "not a key"},
      {"key A sideways", "not down or up"},
      {"check chkA maybe", "not on or off"},
      {"answer perhaps", "'perhaps' is not yes"},
      {"choose-file", "takes 1 to 2 arguments"},
      {"choose-file \"\"", "needs a path, or cancel"},
      {"choose-file a.geo zkr", "'zkr' is not a whole number"},
      {"choose-file a.geo 0", "file type 0 is not 1 or more"},
      {"choose-file cancel 2", "a cancelled choice takes no file type"},
      {"choose-colour 1 2", "needs R G B, or cancel"},
      {"choose-colour 1 2 256", "256 is not 0 to 255"},
      {"choose-colour red 2 3", "'red' is not a whole number"},
      {"button pctColour(1) triple", "'triple' is not double or right"},
      {"set Options GravityField", "takes 3 arguments"},
      {"expect-state 5201", "takes 2 arguments"},
      {"expect-count many", "not a whole number"},
      {"dump now", "takes 0 arguments"},
      {"values \"open", "unclosed quote"},
  };
  for (const Case& c : cases) {
    const ParsedScript p = ParseScript(std::string("new\n# fine\n") + c.line + "\nstate\n");
    ASSERT_EQ(p.errors.size(), 1u) << c.line;
    EXPECT_EQ(p.errors[0].line, 3) << c.line;
    // Only a substring is compared, so text around the quoted part of the message may change
    // without breaking a case.
    EXPECT_NE(p.errors[0].message.find(c.message), std::string::npos) << c.line << " -> " << p.errors[0].message;
  }
}

// Menu entries and tool-bar controls are both accepted, with an optional whole-number index such
// as the 0 of mnuFRecentFile.
TEST(ScriptParse, MenuLinesNameMenuEntriesAndToolBarControls) {
  const ParsedScript p = ParseScript(
      "menu mnuLOffset\nmenu mnuFRecentFile 0\nmenu mnuZoomZoom 4\nmenu mnuPopEscape\n"
      "menu barSelect 5\nmenu barToggle 3\nmenu btnChain\nmenu mnuFile\n");
  ASSERT_TRUE(p.ok()) << p.errors.front().line << ": " << p.errors.front().message;
  EXPECT_EQ(p.lines.size(), 8u);
}

TEST(ScriptParse, EveryFaultIsReported) {
  const ParsedScript p = ParseScript("bad1\nnew\nbad2\n");
  ASSERT_EQ(p.errors.size(), 2u);
  EXPECT_EQ(p.errors[0].line, 1);
  EXPECT_EQ(p.errors[1].line, 3);
}

TEST(ScriptParse, KeyNames) {
  struct Case {
    const char* name;
    const char* key;
    bool ctrl, shift, alt;
  } cases[] = {{"Esc", "Esc", false, false, false},   {"a", "a", false, false, false},
               {"Ctrl+A", "A", true, false, false},   {"Shift+Ctrl+F12", "F12", true, true, false},
               {"+", "+", false, false, false},       {"Ctrl++", "+", true, false, false},
               {"Alt+Delete", "Delete", false, false, true}, {"Space", " ", false, false, false},
               {"Shift+Space", " ", false, true, false}};
  for (const Case& c : cases) {
    KeyEvent k;
    ASSERT_TRUE(ParseKeyName(c.name, k)) << c.name;
    EXPECT_EQ(k.key, c.key);
    EXPECT_EQ(k.ctrl, c.ctrl) << c.name;
    EXPECT_EQ(k.shift, c.shift) << c.name;
    EXPECT_EQ(k.alt, c.alt) << c.name;
    KeyEvent back;
    // Each parsed key is written back with KeyName and parsed again; only the key and Ctrl are
    // compared on that round trip.
    ASSERT_TRUE(ParseKeyName(KeyName(k), back)) << KeyName(k);
    EXPECT_EQ(back.key, k.key);
    EXPECT_EQ(back.ctrl, k.ctrl);
  }
  KeyEvent k;
  // An empty name, F13 and F0, a modifier with no key, an unknown modifier and a bare tab are all
  // refused.
  for (const char* bad : {"", "F13", "F0", "Ctrl+", "Meta+A", "\t"}) EXPECT_FALSE(ParseKeyName(bad, k)) << bad;
}

TEST(ScriptParse, QuotingRoundTrips) {
  for (const std::string s : {"plain", "", "two words", "a\"quote", "#hash", "tab\there", "C:\\dir name\\f.geo"}) {
    std::vector<std::string> out;
    std::string error;
    // The quoted string sits between two plain words, so the split must give exactly three
    // arguments, with the middle one restored exactly, even when it holds a quote, a hash, a tab
    // or a backslash.
    ASSERT_TRUE(SplitScriptLine("values " + QuoteScriptArg(s) + " end", out, error)) << s;
    ASSERT_EQ(out.size(), 3u) << s;
    EXPECT_EQ(out[1], s);
  }
}

TEST(ScriptParse, NumbersRoundTripExactly) {
  for (double v : {0.0, -1.5, 0.1, 1.0 / 3.0, 123456.789, -2.5e-7, 1e300}) {
    double back = 0;
    ASSERT_TRUE(ParseScriptNumber(ScriptNumber(v), back)) << ScriptNumber(v);
    // Exact equality on doubles demands that ScriptNumber writes enough digits for 0.1 or 1/3 to
    // parse back to the same value.
    EXPECT_EQ(back, v);
  }
  double d;
  EXPECT_TRUE(ParseScriptNumber("+3", d));
  EXPECT_EQ(d, 3);
  EXPECT_FALSE(ParseScriptNumber("inf", d));
  // This only requires that "3.", if accepted, means 3; refusing it passes too.
  EXPECT_FALSE(ParseScriptNumber("3.", d) && d != 3);
}

TEST(ScriptParse, AnswerWords) {
  int a = 0;
  ASSERT_TRUE(ParseAnswerWord("yes", a));
  EXPECT_EQ(a, mb::AnsYes);
  ASSERT_TRUE(ParseAnswerWord("cancel", a));
  EXPECT_EQ(a, mb::AnsCancel);
  EXPECT_STREQ(AnswerWord(mb::AnsNo), "no");
  // Answer words are lower case only: "YES" is refused.
  EXPECT_FALSE(ParseAnswerWord("YES", a));
}

}  // namespace
}  // namespace zk
