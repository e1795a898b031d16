// What the posted program says besides where it moves: program start and
// end, block numbers, registers, taper, stops and wire M codes, comments,
// and how numbers are written.

#include <gtest/gtest.h>

#include "post/nc_number.h"
#include "post_fixture.h"

namespace zk {
namespace {

using namespace post_test;

// Splits on the dialect's own ending, whatever its length. Each ending closes one line, and text
// after the last ending is not returned but flagged.
std::vector<std::string> LinesOf(const std::string& text, const std::string& ending) {
  std::vector<std::string> out;
  size_t begin = 0;
  for (size_t at = text.find(ending); at != std::string::npos; at = text.find(ending, begin)) {
    out.push_back(text.substr(begin, at - begin));
    begin = at + ending.size();
  }
  EXPECT_EQ(begin, text.size()) << "the last line has no line ending";
  return out;
}

// In the iso program below this is a rapid with compensation to (10, 0), a line to (10, 10), a
// half circle counter-clockwise about (5, 10) to (0, 10), a line back to (0, 0) and a rapid to
// (-5, 0).
const std::string kSquare = Toolpath(Operation({
    {0, "41 10 0 0 0"},
    {13, "Start_C"},
    {1, "0 10 10 0 2"},
    {3, "0 0 0 10 5 10 0 2"},
    {4, "Comp.Off"},
    {99, "LastFeed"},
    {1, "0 0 0 0 2"},
    {13, "End_C"},
    {0, "0 -5 0 0 0"},
}));

TEST(PostedProgram, StartEndAndBlockNumbersStandWhereTheDialectPutsThem) {
  for (const PostDialect& d : ShippedDialects()) {
    SCOPED_TRACE(d.name);
    const PostResult r = PostToolpath(kSquare, d);
    ASSERT_FALSE(r.error);
    const std::vector<std::string> lines = LinesOf(r.program, d.lineEnding);
    ASSERT_GT(lines.size(), d.programStart.size() + d.programEnd.size());
    // The program number of the first header (7) fills the start's placeholder.
    for (size_t i = 0; i < d.programStart.size(); ++i) {
      std::string want = d.programStart[i];
      // 9 is the length of "{program}". Only the first placeholder in a line is replaced.
      if (const size_t at = want.find("{program}"); at != std::string::npos) want.replace(at, 9, PaddedNumber(7, d.programDigits));
      EXPECT_EQ(lines[i], want);
    }
    for (size_t i = 0; i < d.programEnd.size(); ++i)
      EXPECT_EQ(lines[lines.size() - d.programEnd.size() + i], d.programEnd[i]);
    // Every block between them is numbered in steps, or none is; comments never are.
    long long expected = d.blockNumberStart;
    int numbered = 0;
    // Only the lines between the start and end blocks are checked.
    for (size_t i = d.programStart.size(); i < lines.size() - d.programEnd.size(); ++i) {
      const std::string& l = lines[i];
      const bool isComment = l[0] == '(' || l[0] == ';';
      if (isComment) continue;
      if (!d.blockNumbers) {
        EXPECT_NE(l[0], 'N') << l;
        continue;
      }
      // The block number is the text before the first space. With a start of 10 and a step of 5,
      // the blocks read N10, N15, N20 in turn.
      EXPECT_EQ(l.substr(0, l.find(' ')), "N" + std::to_string(expected)) << l;
      expected += d.blockNumberStep;
      ++numbered;
    }
    if (d.blockNumbers) {
      // Requiring more than five numbered blocks keeps the loop from passing with nothing checked.
      EXPECT_GT(numbered, 5);
    }
    const NcReadResult back = ReadNcProgram(r.program, NcReadOptionsFor(d));
    ASSERT_FALSE(back.error);
    // The reader finds the padded program number again, so the start block is written in a form it
    // can read.
    EXPECT_EQ(back.program.programNumber, PaddedNumber(7, d.programDigits));
  }
}

TEST(PostedProgram, IsoWritesRegistersCompensationWireCodesAndFeedOnce) {
  const PostResult r = PostToolpath(kSquare, Shipped("iso"));
  ASSERT_FALSE(r.error);
  const std::string& p = r.program;
  EXPECT_NE(p.find("G92 X0. Y0.\r\n"), std::string::npos) << p;
  EXPECT_NE(p.find("E005\r\n"), std::string::npos) << p;  // generator register 5
  // The approach carries the compensation with the offset number as its register.
  EXPECT_NE(p.find("G00 G41 D03 X10. Y0.\r\n"), std::string::npos) << p;
  // M60 is searched for by its first occurrence, which must come before the first G01.
  EXPECT_LT(p.find("M60"), p.find("G01")) << "the wire is threaded before the cut";
  EXPECT_NE(p.find("G01 Y10. F2.\r\n"), std::string::npos) << p;
  EXPECT_NE(p.find("G03 X0. Y10. I-5. J0.\r\n"), std::string::npos) << p;  // the feed is not repeated
  // Compensation off goes on the final move, after the last-feed note.
  EXPECT_NE(p.find("G01 G40 X0. Y0.\r\n"), std::string::npos) << p;
  // rfind picks the last G00, the rapid to (-5, 0).
  EXPECT_LT(p.find("M50"), p.rfind("G00")) << "the wire is cut before the rapid away";
  EXPECT_NE(p.find("(cut)"), std::string::npos);
  // The Start_C record is written as this fixed comment, not as its own text.
  EXPECT_NE(p.find("(CONTOUR START)"), std::string::npos);
}

TEST(PostedProgram, TaperIsWrittenAsTheDialectSaysAndCancelledAtTheEnd) {
  const std::string text = Toolpath(Operation({
      {0, "41 10 0 0 0"},
      {1, "0 20 0 0 2"},
      {19, "TaperChange"},
      {1, "0 20 8 1.5 2"},
      {1, "0 20 9 1.5 2"},
      {1, "0 12 14 -2 2"},
      {1, "0 12 10 1E-05 2"},
      {1, "0 10 10 0 2"},
      {1, "0 10 0 2.5 2"},
      {13, "End_C"},
  }));
  // The angles come back one per change. The toolpath's 1.5, 1.5, -2, 1E-05, 0, 2.5 give 1.5, -2,
  // 0, 2.5: the repeated 1.5 is written once, and 1E-05 and 0 are one change to zero. The final 0
  // is the cancel at the end.
  struct Case {
    const char* dialect;
    std::vector<double> angles;  // as the reader finds them
    std::vector<const char*> words;
  };
  // iso gives the side by G code and writes -2 as A2., while tword writes the signed angle.
  const Case cases[] = {
      {"iso", {1.5, -2, 0, 2.5, 0}, {"G51 A1.5\r\n", "G52 A2.\r\n", "G50\r\n"}},
      {"tword", {1.5, -2, 0, 2.5, 0}, {"T1.5\r\n", "T-2.\r\n", "T0.\r\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialect);
    const PostDialect d = Shipped(c.dialect);
    const PostResult r = PostToolpath(text, d);
    ASSERT_FALSE(r.error);
    for (const char* w : c.words) EXPECT_NE(r.program.find(w), std::string::npos) << w << "\n" << r.program;
    const NcReadResult back = ReadNcProgram(r.program, NcReadOptionsFor(d));
    ASSERT_FALSE(back.error);
    EXPECT_EQ(back.program.taperAngles, c.angles);
  }
}

TEST(PostedProgram, StopsCutAndRethreadTheWireWhereTheDialectSaysSo) {
  const std::string text = Toolpath(Operation({{0, "41 10 0 0 0"}, {1, "0 20 0 0 2"}, {18, "Stop"}, {1, "0 20 5 0 2"}, {13, "End_C"}}));
  struct Case {
    const char* dialect;
    std::vector<int> mCodes;
  };
  // The reader lists every M code in program order, so these lists check which codes appear and
  // also their order around the stop.
  const Case cases[] = {
      {"iso", {60, 0, 50, 2}},         // stop only
      {"tword", {60, 50, 1, 60, 50, 30}},  // cut, optional stop, thread again
      {"radius", {0, 30}},             // no wire codes at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialect);
    const PostDialect d = Shipped(c.dialect);
    const PostResult r = PostToolpath(text, d);
    ASSERT_FALSE(r.error);
    const NcReadResult back = ReadNcProgram(r.program, NcReadOptionsFor(d));
    ASSERT_FALSE(back.error);
    EXPECT_EQ(back.program.mCodes, c.mCodes) << r.program;
  }
}

TEST(PostedProgram, ZChangesAndStartHolesAreCommentsOrBlocksAsTheDialectSays) {
  const std::string text = Toolpath(Operation({
      {0, "41 10 0 0 0"},
      {20, "5.12345678912345 5.12345678912345"},
      {1, "0 20 0 5.12345678912345 2"},
      {3, "0 0 30 0 25 0 5.123456789 2"},  // the level as an arc writes it
      {21, "-1 4 2"},
      {81, "0 5 6 0 0 2 0 0 0 0 0 5"},
      {80, ""},
  }));
  struct Case {
    const char* dialect;
    std::vector<const char*> present, absent;
  };
  // The record 20 text is copied to the comment unrounded, with all 14 decimals. tword writes
  // start holes as G81/G80 blocks and drops the Z comments.
  const Case cases[] = {
      {"iso", {"(Z 5.12345678912345)", "(Z 4)", "(POINT X5. Y6.)"}, {"G81", "G80", "G51"}},  // a new level is no taper
      {"tword", {" G81 X", " G80"}, {"(Z ", "POINT"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialect);
    const PostResult r = PostToolpath(text, Shipped(c.dialect));
    ASSERT_FALSE(r.error);
    for (const char* w : c.present) EXPECT_NE(r.program.find(w), std::string::npos) << w << "\n" << r.program;
    for (const char* w : c.absent) EXPECT_EQ(r.program.find(w), std::string::npos) << w << "\n" << r.program;
  }
}

// After parentheses become brackets and the tab becomes a space, the text is cut to 38 characters.
// With the two parentheses that makes exactly 40, ending after "long".
TEST(PostedProgram, CommentsCannotEndEarlyOrBreakTheLineAndAreCutToTheLimit) {
  PostDialect d = Shipped("iso");
  d.maxLineLength = 40;
  const std::string text = Toolpath(Operation({{15, "part (A) second\tpiece with a very long name indeed"}, {0, "0 1 1 0 0"}}));
  const PostResult r = PostToolpath(text, d);
  ASSERT_FALSE(r.error);
  EXPECT_NE(r.program.find("(part [A] second piece with a very long)"), std::string::npos) << r.program;
  for (const std::string& l : LinesOf(r.program, d.lineEnding)) EXPECT_LE(l.size(), 40u) << l;
}

TEST(NcNumbers, FollowTheDialectsDecimalsZerosAndLeadingZero) {
  struct Case {
    double v;
    NcNumberStyle style;
    const char* text;
  };
  // The style fields are decimals, trailing zeros and leading zero, as the cases show. -0.00004 is
  // -0.4 units, which rounds to 0 and prints "0." with no sign. 0.00005 is 0.5 units, which rounds
  // up to 1 and prints "0.0001".
  const Case cases[] = {
      {12.5, {4, false, true}, "12.5"},      {12.5, {4, true, true}, "12.5000"}, {12, {4, false, true}, "12."},
      {0.5, {4, false, false}, ".5"},        {0.5, {4, false, true}, "0.5"},     {-0.25, {4, false, false}, "-.25"},
      {0, {4, false, false}, "0."},          {-0.00004, {4, false, true}, "0."},  {1.23456789, {5, false, true}, "1.23457"},
      {-1e8, {4, false, true}, "-100000000."}, {0.00005, {4, true, true}, "0.0001"},
  };
  for (const Case& c : cases) {
    const std::optional<long long> u = NcUnits(c.v, c.style.decimals);
    ASSERT_TRUE(u);
    EXPECT_EQ(NcUnitsText(*u, c.style), c.text) << c.v;
  }
  // At 4 decimals, 1e9 would be 1e13 units and is refused, while -1e8, which is 1e12 units, is
  // accepted. NaN is refused as well.
  EXPECT_FALSE(NcUnits(1e9, 4));
  EXPECT_FALSE(NcUnits(std::nan(""), 4));
}

}  // namespace
}  // namespace zk
