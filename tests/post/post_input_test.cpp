// Bad toolpath files and bad dialect files: a clear message naming the line
// or the key, and never a program that moves where the toolpath does not.

#include <gtest/gtest.h>

#include <fstream>

#include "base/message_table.h"
#include "post_fixture.h"
#include "test_env.h"

namespace zk {
namespace {

using namespace post_test;

// Each case posts with the shipped iso dialect and must stop with the expected problem, the
// 1-based line of the offending toolpath line (0 when no single line is to blame) and the exact
// message text. The program must come back empty.
TEST(PostInput, FaultsThatWouldMoveTheWireElsewhereStopThePostAtTheirLine) {
  struct Case {
    const char* name;
    std::string text;
    PostError::Problem problem;
    int line;
    const char* message;
  };
  const std::string good = Toolpath(Operation({{0, "41 10 0 0 0"}, {1, "0 20 0 0 2"}}));
  const Case cases[] = {
      {"truncated record", good + "1\r\n", PostError::Problem::Unreadable, 15, "Line 15: the record has no data line [1]"},
      {"code line that is no code", good.substr(0, 8) + "x1\r\n" + good.substr(8), PostError::Problem::Unreadable, 3,
       "Line 3: a record code was expected [x1]"},
      {"no header at all", Toolpath({{15, "cut"}, {5, ".25 0 0 0 1"}}), PostError::Problem::NoOperation, 0,
       "The toolpath file holds no operation"},
      {"move before the header", Toolpath({{15, "cut"}, {1, "0 1 1 0 2"}, {10, "1 -1 0 1 1 0 4 0 2 0 0 0 0 0 0 0 0 2"}}),
       PostError::Problem::MoveBeforeHeader, 3, "Line 3: a move comes before the operation header"},
      {"arc centre off by more than 1e-4",
       Toolpath(Operation({{0, "41 10 0 0 0"}, {1, "0 10 10 0 2"}, {3, "0 0 0 10 5.0002 10 0 2"}})),
       PostError::Problem::ArcNotOnCircle, 13, "Line 13: the arc's centre is not equally far from its two ends"},
      {"coordinate no machine has", Toolpath(Operation({{0, "41 1E+12 0 0 0"}})), PostError::Problem::ValueTooLarge, 9,
       "Line 9: a value is too large for the NC program"},
  };
  const MessageTable texts;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The dialect is loaded afresh for each case, so no case sees another's state.
    const PostResult r = PostToolpath(c.text, Shipped("iso"));
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->problem, c.problem);
    EXPECT_EQ(r.error->line, c.line);
    EXPECT_EQ(PostErrorText(texts, *r.error), c.message);
    EXPECT_TRUE(r.program.empty()) << "no half program is handed out";
  }
}

// ExpectSamePath compares the replayed arc centre with the record's own centre within
// kPostedPositionTolerance. A small miss in equal distance must therefore be posted as given, not
// moved.
TEST(PostInput, AnArcWithinTheToleranceIsPostedOnItsOwnCentre) {
  const std::string text = Toolpath(Operation({{0, "41 10 0 0 0"}, {1, "0 10 10 0 2"}, {3, "0 0 0 10 5.00004 10 0 2"}}));
  ExpectSamePath(text, Shipped("iso"));
}

// Codes 77 and 60 are not codes the post acts on. Parentheses in their data become brackets so the
// comment cannot close early. The report counts 77 twice, including the record with empty data,
// and lists codes in ascending order although 77 comes first in the file.
TEST(PostInput, UnknownRecordsBecomeCountedCommentsAndThePostGoesOn) {
  const std::string text = Toolpath(Operation({{0, "41 10 0 0 0"}, {77, "a (b) c"}, {1, "0 20 0 0 2"}, {77, ""}, {60, "9"}}));
  for (const PostDialect& d : ShippedDialects()) {
    SCOPED_TRACE(d.name);
    const PostResult r = PostToolpath(text, d);
    ASSERT_FALSE(r.error);
    // The comment opener follows the dialect, so one search serves both comment styles.
    const std::string open = d.semicolonComments ? "; " : "(";
    EXPECT_NE(r.program.find(open + "RECORD 77: a [b] c"), std::string::npos) << r.program;
    EXPECT_NE(r.program.find(open + "RECORD 60: 9"), std::string::npos);
    EXPECT_EQ(PostReportText(MessageTable(), r.report), "Records written as comments (code: count): 60: 1, 77: 2");
    // The replay also checks that the comment lines add no moves.
    ExpectSamePath(text, d);
  }
  // An operation with no body has no unknown records, and its report text is the empty string.
  EXPECT_EQ(PostReportText(MessageTable(), PostToolpath(Toolpath(Operation({})), Shipped("iso")).report), "");
}

// The text of a shipped file with one key's line replaced (or removed when
// `line` is empty).
std::string EditedIso(const std::string& key, const std::string& line) {
  // If the file cannot be opened, getline fails at once and the result is empty.
  std::ifstream in(ShippedFolder() + "/iso.ini");
  std::string out, l;
  while (std::getline(in, l)) {
    // This is a prefix test on "key=", so a key is matched only at the start of a line and only
    // when "=" follows it directly.
    if (l.rfind(key + "=", 0) == 0) {
      // Every matching line is dropped or replaced, so a key given twice is edited twice.
      if (!line.empty()) out += line + "\n";
      continue;
    }
    // getline has dropped the newline, so each kept line is ended again with "\n".
    out += l + "\n";
  }
  return out;
}

// Each key is removed in turn from an otherwise valid file. The "mill" passed to ReadDialect is
// the name the message shows in brackets.
TEST(PostDialects, EveryKeyIsRequiredAndAMissingOneIsNamed) {
  const MessageTable texts;
  for (std::string_view key : DialectKeys()) {
    const DialectRead r = ReadDialect(EditedIso(std::string(key), ""), "mill");
    ASSERT_TRUE(r.error) << key;
    EXPECT_EQ(DialectErrorText(texts, *r.error), "Post dialect [mill]: this key is missing: " + std::string(key));
  }
  // Replacing a line rather than removing it still reads, so the failures above come from the
  // missing key alone.
  EXPECT_TRUE(ReadDialect(EditedIso("Description", "Description=mine"), "mill").dialect);
}

// Each edit changes one line of the shipped iso file. The message must name the key in the third
// column, which for ArcOutput=R is a different key from the one edited.
TEST(PostDialects, MalformedValuesAreNamedByTheirKey) {
  struct Bad {
    const char* key;   // the line changed
    const char* line;
    const char* named; // the key the message names
  };
  const Bad bad[] = {
      {"Decimals", "Decimals=3", "Decimals"},            // would move the wire by more than the path allows
      {"Decimals", "Decimals=four", "Decimals"},
      {"BlockNumbers", "BlockNumbers=yes", "BlockNumbers"},
      {"BlockNumberStep", "BlockNumberStep=0", "BlockNumberStep"},
      {"Positioning", "Positioning=relative", "Positioning"},
      {"LineEnding", "LineEnding=CR", "LineEnding"},
      {"ArcOutput", "ArcOutput=R", "SplitFullCircles"},          // R without split full circles
      {"CompLeft", "CompLeft=", "CompLeft"},
      {"CompLeft", "CompLeft=G41 (left)", "CompLeft"},
      {"ProgramStart", "ProgramStart=%|O{program};x", "ProgramStart"},
      {"MaxLineLength", "MaxLineLength=10", "MaxLineLength"},
      {"StopWord", "StopWord=", "StopWord"},
  };
  const MessageTable texts;
  for (const Bad& b : bad) {
    const DialectRead r = ReadDialect(EditedIso(b.key, b.line), "mill");
    ASSERT_TRUE(r.error) << b.line;
    EXPECT_EQ(DialectErrorText(texts, *r.error), std::string("Post dialect [mill]: this key has a value that is not valid: ") + b.named);
  }
}

// Files are found by an .ini extension in any case, and notes.txt is skipped. A folder that does
// not exist is passed over. The names come out in byte order, so capitals sort first. Because the
// user folder comes first and "iso" matches ISO.ini, the shipped iso is hidden.
TEST(PostDialects, AUserCopyIsFoundBesideTheShippedOnesAndHidesOneOfTheSameName) {
  test::TempDir user;
  test::WriteFileBytes(user.file("Wire7.INI"), EditedIso("Description", "Description=my machine"));
  test::WriteFileBytes(user.file("ISO.ini"), EditedIso("Description", "Description=my iso"));
  test::WriteFileBytes(user.file("notes.txt"), "not a dialect");
  const std::vector<std::string> folders = {user.path().string(), ShippedFolder(), user.file("missing")};
  const std::vector<DialectFile> found = FindDialectFiles(folders);
  std::vector<std::string> names;
  for (const DialectFile& f : found) names.push_back(f.name);
  EXPECT_EQ(names, (std::vector<std::string>{"ISO", "Wire7", "radius", "tword"}));
  bool present = false;
  // present reports whether a file of that name exists, apart from whether it read.
  const DialectRead iso = LoadDialect(folders, "iso", &present);
  ASSERT_TRUE(iso.dialect);
  EXPECT_EQ(iso.dialect->description, "my iso");
  EXPECT_TRUE(present);
  EXPECT_FALSE(LoadDialect(folders, "lathe", &present).dialect);
  EXPECT_FALSE(present);
}

TEST(NcReader, BlocksItCannotFollowStopItAtTheirLine) {
  struct Case {
    const char* text;
    NcReadError::Problem problem;
    int line;
  };
  const Case cases[] = {
      {"G90\nG01 X1 (open comment\n", NcReadError::Problem::Unreadable, 2},
      {"G90\n\nG01 X\n", NcReadError::Problem::Unreadable, 3},
      {"G90\nG01 X1 Y1 #5\n", NcReadError::Problem::Unreadable, 2},
      {"G17\n", NcReadError::Problem::UnsupportedCode, 1},
      {"G01.5 X1\n", NcReadError::Problem::UnsupportedCode, 1},
      {"G02 X1 Y1\n", NcReadError::Problem::ArcWithoutCentre, 1},
      {"G02 X0 Y0 R5\n", NcReadError::Problem::ArcWithoutCentre, 1},
  };
  for (const Case& c : cases) {
    const NcReadResult r = ReadNcProgram(c.text, {});
    ASSERT_TRUE(r.error) << c.text;
    EXPECT_EQ(r.error->problem, c.problem) << c.text;
    EXPECT_EQ(r.error->line, c.line) << c.text;
  }
  EXPECT_EQ(NcReadErrorText(MessageTable(), {NcReadError::Problem::UnsupportedCode, 4}),
            "NC line 4: the block holds a code the reader does not know");
}

TEST(NcReader, RadiusArcsTakeTheShortOrLongWayBySign) {
  // A quarter turn counter-clockwise about the origin from (10, 0), then
  // from (0, 10) back to (10, 0) counter-clockwise: about (10, 10) the short
  // way, about the origin the long way, which the negative radius asks for.
  const NcReadResult r = ReadNcProgram("G90 G03 X0 Y10 R10\nG91 G03 X10 Y-10 R-10\n", {{}, {}, {10, 0}});
  ASSERT_FALSE(r.error);
  ASSERT_EQ(r.program.moves.size(), 2u);
  EXPECT_TRUE(Near(r.program.moves[0].centre, {0, 0}));
  EXPECT_TRUE(Near(r.program.moves[1].centre, {0, 0}));
}

}  // namespace
}  // namespace zk
