// Reading toolpath records back: line ends, fields, typed views and errors
// that name the line.

#include <gtest/gtest.h>

#include "base/message_table.h"
#include "toolpath/operation_params.h"
#include "toolpath/record_reader.h"
#include "toolpath/record_writer.h"

namespace zk {
namespace {

TEST(RecordReader, ReadsWhatTheWriterWroteWhateverTheLineEnds) {
  RecordWriter w;
  w.emitText(15, "a comment");
  w.emit(1, "41_1.5_-.5_0_2");
  w.emitText(80, "");
  // The writer's text is turned into two more line-end styles: lf drops every carriage return, and
  // cr drops them too but turns each line feed into a carriage return.
  std::string lf = w.text(), cr = w.text();
  for (std::string* s : {&lf, &cr}) {
    std::string out;
    for (char c : *s) {
      if (c == '\r') continue;
      out += (c == '\n' && s == &cr) ? '\r' : c;
    }
    *s = out;
  }
  for (const std::string& text : {w.text(), lf, cr, w.text() + "\r\n\r\n"}) {
    const ToolpathReadResult r = ReadToolpathRecords(text);
    ASSERT_FALSE(r.error) << text;
    ASSERT_EQ(r.records.size(), 3u) << text;
    EXPECT_EQ(r.records[0].data, "a comment");
    EXPECT_EQ(r.records[1].code, 1);
    EXPECT_EQ(r.records[1].line, 3);
    EXPECT_EQ(r.records[2].code, 80);
    EXPECT_EQ(r.records[2].data, "");
  }
}

// Fields are split on runs of blanks and counted from one, so the double blank in "41  1.5 -.5"
// does not shift field 2. A field gives its leading number (12 from "12abc"). A field with no
// leading number, or one past the end, gives 0.
TEST(RecordReader, FieldsAreLeadingNumbersCountedFromOne) {
  EXPECT_EQ(FieldValue("41  1.5 -.5", 2), 1.5);
  EXPECT_EQ(FieldValue("41  1.5 -.5", 3), -0.5);
  EXPECT_EQ(FieldValue("41 12abc", 2), 12);
  EXPECT_EQ(FieldValue("41 abc", 2), 0);
  EXPECT_EQ(FieldValue("41", 5), 0);
  EXPECT_EQ(FieldValue("41 1E-05", 2), 0.00001);
  EXPECT_EQ(SplitFields(" a  b ").size(), 2u);
}

// The arc record's fields give to.x and to.y from fields 3 and 4, centre.x from 5, to.z from 7 and
// feed from 8. The straight move gives its compensation from field 1 and to.z from field 4. A
// marker record such as code 13 gives no move at all.
TEST(RecordReader, MovesAndHeadersReadTheirFields) {
  const auto arc = ReadMove({2, "0 0 1.5 2.5 1 2 0.25 3"});
  ASSERT_TRUE(arc);
  EXPECT_EQ(arc->to.x, 1.5);
  EXPECT_EQ(arc->to.y, 2.5);
  EXPECT_EQ(arc->to.z, 0.25);
  EXPECT_EQ(arc->centre.x, 1);
  EXPECT_EQ(arc->feed, 3);
  const auto line = ReadMove({0, "41 1 2 3 0"});
  ASSERT_TRUE(line);
  EXPECT_EQ(line->compensation, 41);
  EXPECT_EQ(line->to.z, 3);
  EXPECT_FALSE(ReadMove({13, "Start_C"}));
  // The header round trip goes through HeaderValues, a code 10 record and ReadHeader. kind, never
  // set here, still comes back as 4.
  OperationHeader h;
  h.offsetNumber = 3;
  h.edgeAllowance = 0.05;
  FieldList f;
  for (double v : HeaderValues(h)) f.add(v);
  RecordWriter w;
  w.emit(10, f);
  const OperationHeader back = ReadHeader(ReadToolpathRecords(w.text()).records.at(0));
  EXPECT_EQ(back.offsetNumber, 3);
  EXPECT_EQ(back.edgeAllowance, 0.05);
  EXPECT_EQ(back.kind, 4);
}

TEST(RecordReader, FaultsNameTheirLineAndKeepTheRecordsBefore) {
  struct Case {
    const char* name;
    const char* text;
    int line;
    ToolpathReadProblem problem;
    size_t kept;
  };
  // Each fault names the line where it was met and keeps every record read before it. A blank line
  // where a code is due is a bad code, not a separator. A code with nothing after it is
  // DataLineMissing on the code's own line.
  const std::vector<Case> cases{
      {"word for a code", "1\r\n41 1 2 0 1\r\nabc\r\nx\r\n", 3, ToolpathReadProblem::CodeExpected, 1},
      {"negative code", "-1\r\nx\r\n", 1, ToolpathReadProblem::CodeExpected, 0},
      {"code too large", "123456\r\nx\r\n", 1, ToolpathReadProblem::CodeExpected, 0},
      {"stray blank line", "1\r\n41 1 2 0 1\r\n\r\n1\r\n0 1 1 0 1\r\n", 3, ToolpathReadProblem::CodeExpected, 1},
      {"no data line", "1\r\n41 1 2 0 1\r\n12", 3, ToolpathReadProblem::DataLineMissing, 1},
  };
  for (const Case& c : cases) {
    const ToolpathReadResult r = ReadToolpathRecords(c.text);
    ASSERT_TRUE(r.error) << c.name;
    EXPECT_EQ(r.error->line, c.line) << c.name;
    EXPECT_EQ(r.error->problem, c.problem) << c.name;
    EXPECT_EQ(r.records.size(), c.kept) << c.name;
  }
  const MessageTable texts;
  const ToolpathReadResult r = ReadToolpathRecords("1\r\n0 1 1 0 1\r\nabc\r\nx\r\n");
  // The message text carries the line number and, in brackets, the text that could not be read as
  // a code.
  EXPECT_EQ(ToolpathReadErrorText(texts, *r.error), "Line 3: a record code was expected [abc]");
  // Empty text is no fault and gives no records; blanks around a code are accepted.
  EXPECT_FALSE(ReadToolpathRecords("").error);
  EXPECT_FALSE(ReadToolpathRecords(" 7 \r\nx\r\n").error);
}

TEST(ProfileParameters, DialogBoxesBecomeTheParameterSet) {
  ProfileBoxes b;
  b.offsetNumber = 0;
  b.entryRadius = 0;
  b.line = 3;
  b.exitRadius = 0.5;
  b.initialTaper = -1.5;
  ProfileSetup s = ProfileParameters(b);
  EXPECT_EQ(s.params.offsetNumber, 1);
  EXPECT_EQ(s.params.entry, -3);  // no entry radius: a line entry
  EXPECT_EQ(s.params.exit, 0.5);
  EXPECT_EQ(s.params.initialTaper, 1.5);
  EXPECT_FALSE(s.needsEntryExit);

  // The Line style sets both entry and exit to the negated line length and keeps the exit radius
  // in its own field.
  b.entryStyle = EntryStyle::Line;
  b.line = 2;
  s = ProfileParameters(b);
  EXPECT_EQ(s.params.entry, -2);
  EXPECT_EQ(s.params.exit, -2);
  EXPECT_EQ(s.params.exitRadius, 0.5);

  // In Radius style, whether an entry or exit is needed depends on compensation being on. Turning
  // compensation off clears that need, yet leadLineLength keeps the raw 0.00001. Only the None
  // style sets it to 0.
  b.entryStyle = EntryStyle::Radius;
  b.line = 0.00001;  // below the negligible lead: no entry at all
  s = ProfileParameters(b);
  EXPECT_EQ(s.params.entry, 0);
  EXPECT_TRUE(s.needsEntryExit);
  b.compensation = kCompensationOff;
  EXPECT_FALSE(ProfileParameters(b).needsEntryExit);
  EXPECT_EQ(ProfileParameters(b).run.leadLineLength, 0.00001);
  b.entryStyle = EntryStyle::None;
  EXPECT_EQ(ProfileParameters(b).run.leadLineLength, 0);
}

}  // namespace
}  // namespace zk
