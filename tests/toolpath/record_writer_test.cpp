// The emission pipeline of the toolpath writer: number texts, blank removal,
// targets of straight moves and the dropping of repeated moves.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolpath/record_reader.h"
#include "toolpath/record_writer.h"

namespace zk {
namespace {

// Reads the writer's whole text back into records, and counts a read fault as a test failure.
std::vector<ToolpathRecord> Records(const RecordWriter& w) {
  const ToolpathReadResult r = ReadToolpathRecords(w.text());
  EXPECT_FALSE(r.error);
  return r.records;
}

// FieldNumber writes the shortest text that reads back to the same double. There is no leading
// zero (.5), negative zero becomes 0, and very small or large values switch to a two-digit signed
// exponent. 0.1+0.2 keeps all 17 significant digits.
TEST(FieldText, ShortestFormWithoutLeadingZeroAndExponentForTinyValues) {
  struct Case {
    double v;
    const char* text;
  };
  for (const Case& c : std::vector<Case>{{0.5, ".5"},
                                         {-0.25, "-.25"},
                                         {0.00001, "1E-05"},
                                         {41, "41"},
                                         {0, "0"},
                                         {-0.0, "0"},
                                         {-1, "-1"},
                                         {12.5, "12.5"},
                                         {0.1 + 0.2, ".30000000000000004"},
                                         {1e20, "1E+20"}})
    EXPECT_EQ(FieldNumber(c.v), c.text) << c.v;
}

// ArcFieldNumber always writes fixed notation with a digit on each side of the point. It rounds to
// nine decimals and drops trailing zeros down to one: 12 gives "12.0", and 1.23456789012 gives
// 1.234567890, then "1.23456789".
TEST(FieldText, ArcValuesKeepADigitEachSideOfThePointAndNineDecimals) {
  struct Case {
    double v;
    const char* text;
  };
  for (const Case& c : std::vector<Case>{{0.5, "0.5"},
                                         {12, "12.0"},
                                         {-0.25, "-0.25"},
                                         {1.23456789012, "1.23456789"},
                                         {0.00001, "0.00001"},
                                         {-1234567.5, "-1234567.5"}})
    EXPECT_EQ(ArcFieldNumber(c.v), c.text) << c.v;
}

// Text data has underscores turned into blanks, runs of blanks merged and ends trimmed. A
// FieldList is written through FieldNumber. After a move, position() holds fields 2 and 3.
TEST(RecordPipeline, BlanksGoAndSeparatorsBecomeSingleBlanks) {
  RecordWriter w;
  w.emit(5, " .2 _0_ 1 _2_3");
  w.emit(1, FieldList().add(41).add(1.5).add(-0.5).add(0.0).add(2));
  EXPECT_EQ(w.text(), "5\r\n.2 0 1 2 3\r\n1\r\n41 1.5 -.5 0 2\r\n");
  EXPECT_EQ(w.position().x, 1.5);
  EXPECT_EQ(w.position().y, -0.5);
}

TEST(RecordPipeline, KeywordsAndCommentsAreWrittenAsTheyAre) {
  RecordWriter w;
  w.emitText(15, "  Die 12 rev b  ");
  w.emitText(13, "Start_C");
  // Only line breaks are changed in text data: each of the two characters becomes a blank, giving
  // "two  lines".
  w.emitText(15, "two\r\nlines");  // a line break would split the record
  const std::vector<ToolpathRecord> r = Records(w);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].data, "  Die 12 rev b  ");
  EXPECT_EQ(r[1].data, "Start_C");
  EXPECT_EQ(r[2].data, "two  lines");
}

// A move to the point already reached is dropped when it has the same code. A rapid followed by a
// feed is dropped only under repeatSuppression. A header written between the moves keeps the feed,
// so the header and both moves are written (3). In rapid, rapid, feed, only the second rapid goes.
TEST(RecordPipeline, ARepeatedMoveIsDropped) {
  struct Case {
    const char* name;
    std::vector<int> codes;  // every move to the same point
    bool suppression;
    int headerBetween;       // index before which a header 10 is written, -1 none
    size_t written;
  };
  const std::vector<Case> cases{
      {"same code twice", {1, 1}, false, -1, 1},
      {"rapid then feed", {0, 1}, false, -1, 2},
      {"rapid then feed, suppressing", {0, 1}, true, -1, 1},
      {"after a header, suppressing", {0, 1}, true, 1, 3},
      {"rapid, rapid, feed", {0, 0, 1}, false, -1, 2},
  };
  for (const Case& c : cases) {
    RecordWriter w;
    w.repeatSuppression = c.suppression;
    for (size_t i = 0; i < c.codes.size(); ++i) {
      if (static_cast<int>(i) == c.headerBetween) w.emit(10, "1_2_3");
      w.emit(c.codes[i], FieldList().add(0).add(3).add(4).add(0).add(1));
    }
    EXPECT_EQ(static_cast<size_t>(w.recordsWritten()), c.written) << c.name;
  }
}

// resetPosition forgets the current point, so a move to the same point is written again. emitArc
// writes both full circles even though each ends where it started, giving four records in all.
TEST(RecordPipeline, ANewChainStartsFromNoPositionAndArcsAreNeverDropped) {
  RecordWriter w;
  w.emit(1, "0_3_4_0_1");
  w.resetPosition();
  EXPECT_TRUE(w.emit(1, "0_3_4_0_1"));  // the first move of a chain is always written
  // Two full circles in a row end where they start.
  const FieldList circle = FieldList().add(0).add(0).addArc(3).addArc(4).addArc(0).addArc(0).addArc(0).add(1);
  EXPECT_TRUE(w.emitArc(3, circle, {3, 4, 0}));
  EXPECT_TRUE(w.emitArc(3, circle, {3, 4, 0}));
  EXPECT_EQ(w.recordsWritten(), 4);
}

// In drawingOnly mode, emit writes nothing and returns false, but the position still advances.
// onMove is called only for the move actually written, whose from.x of 1 is the point the hidden
// move reached.
TEST(RecordPipeline, ADrawingOnlyPassMovesOnWithoutWriting) {
  RecordWriter w;
  std::vector<WrittenMove> drawn;
  w.onMove = [&](const WrittenMove& m) { drawn.push_back(m); };
  w.drawingOnly = true;
  EXPECT_FALSE(w.emit(1, "0_1_2_0_1"));
  w.drawingOnly = false;
  EXPECT_FALSE(w.emit(1, "0_1_2_0_1"));  // repeats the position the hidden move reached
  EXPECT_TRUE(w.emit(1, "0_5_2_0_1"));
  EXPECT_EQ(w.text(), "1\r\n0 5 2 0 1\r\n");
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].from.x, 1);
  EXPECT_EQ(drawn[0].to.x, 5);
}

}  // namespace
}  // namespace zk
