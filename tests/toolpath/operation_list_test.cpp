// A toolpath file as the arrange tool splits it into operations, edits,
// reorders and writes it back.

#include <gtest/gtest.h>

#include <string>

#include "toolpath/operation_list.h"
#include "toolpath/record_reader.h"

namespace zk {
namespace {

std::string Rec(int code, const std::string& data) { return std::to_string(code) + "\r\n" + data + "\r\n"; }

// An operation as the writer leaves it: header, comment, home move, a rapid,
// two feed moves and an arc, Comp.Off, the end record with the version stamp.
std::string Operation(int code, double offset, int kind, const std::string& comment) {
  const std::string o = std::to_string(static_cast<int>(offset)), k = std::to_string(kind);
  return Rec(code, "7 5 0 " + o + " 1 0 " + k + " 3 2 0 0 0 0 0 0 0 .02 2") + Rec(15, comment) +
         Rec(5, "0 0 0 0 0") + Rec(0, "41 1 1 0 0") + Rec(1, "0 2 1 0 2") + Rec(3, "0 0 3 2 2 2 0 2") +
         Rec(4, "Comp.Off") + Rec(1, "0 2 2 0 2") +
         Rec(12, "7 5 0 " + o + " 1 0 " + k + " 3 2 0 0 0 0 0 0 0 .02 2 5.165#");
}

std::vector<ToolpathRecord> Records(const std::string& text) {
  const ToolpathReadResult r = ReadToolpathRecords(text);
  EXPECT_FALSE(r.error);
  return r.records;
}

TEST(OperationList, SplitsAtEachHeaderWithWhatThePanelShows) {
  const SplitResult s = SplitToolpath(Operation(10, 3, 4, "DIE 7") + Operation(14, 3, 10, "pocket"));
  ASSERT_TRUE(s.toolpath);
  const ArrangedToolpath& t = *s.toolpath;
  ASSERT_EQ(t.operations.size(), 2u);
  EXPECT_EQ(t.programNumber, 7);
  EXPECT_EQ(t.versionStamp, "5.165");
  EXPECT_EQ(t.operations[0].comment, "DIE 7");
  EXPECT_EQ(t.operations[1].comment, "pocket");
  EXPECT_EQ(OperationLabel(t.operations[0].kind, 1), "WI-1");
  EXPECT_EQ(OperationLabel(t.operations[1].kind, 2), "PO-2");
  EXPECT_EQ(t.operations[0].offsetNumber, 3);
  EXPECT_EQ(t.operations[0].feed, 2);
  // Written back untouched, the records are the same in the same order.
  const std::vector<ToolpathRecord> before = Records(Operation(10, 3, 4, "DIE 7") + Operation(14, 3, 10, "pocket"));
  const std::vector<ToolpathRecord> after = Records(WriteArrangedToolpath(t));
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].code, before[i].code) << i;
    for (int f = 1; f <= 8; ++f) EXPECT_EQ(FieldValue(after[i].data, f), FieldValue(before[i].data, f)) << i << ":" << f;
  }
}

// The header code follows the new order: the first is 10, a later one 14
// only when its offset number is the one before it.
TEST(OperationList, MovingAnOperationRenumbersItsHeader) {
  const struct {
    double firstOffset, secondOffset;
    int oldFirstCode;
  } cases[] = {{3, 3, rec::HeaderSameOffset}, {3, 5, rec::Header}};
  for (const auto& c : cases) {
    SplitResult s = SplitToolpath(Operation(10, c.firstOffset, 4, "a") +
                                  Operation(c.firstOffset == c.secondOffset ? 14 : 10, c.secondOffset, 10, "b"));
    ASSERT_TRUE(s.toolpath);
    ArrangedToolpath& t = *s.toolpath;
    EXPECT_FALSE(MoveOperation(t, 0, true));
    ASSERT_TRUE(MoveOperation(t, 1, true));
    std::vector<int> headers;
    for (const ToolpathRecord& r : Records(WriteArrangedToolpath(t)))
      if (r.code == rec::Header || r.code == rec::HeaderSameOffset) headers.push_back(r.code);
    ASSERT_EQ(headers.size(), 2u);
    EXPECT_EQ(headers[0], rec::Header);
    EXPECT_EQ(headers[1], c.oldFirstCode) << c.secondOffset;
  }
}

TEST(OperationList, EditedValuesGoIntoHeadersHomeCommentAndFeeds) {
  SplitResult s = SplitToolpath(Operation(10, 3, 4, "old"));
  ASSERT_TRUE(s.toolpath);
  ArrangedToolpath& t = *s.toolpath;
  t.programNumber = 123;
  ToolpathOperation& op = t.operations[0];
  op.comment = "new comment";
  op.feed = 4.5;
  op.offsetNumber = 2;
  op.generatorRegister = 9;
  op.electrolyte = true;
  op.homeX = 10;
  op.homeY = -5;
  const std::vector<ToolpathRecord> out = Records(WriteArrangedToolpath(t));
  for (const ToolpathRecord& r : out) {
    switch (r.code) {
      case rec::Header:
      case rec::OperationEnd:
        EXPECT_EQ(FieldValue(r.data, 1), 123);
        EXPECT_EQ(FieldValue(r.data, 4), 2);
        EXPECT_EQ(FieldValue(r.data, 8), 9);
        EXPECT_EQ(FieldValue(r.data, 9), 4.5);
        EXPECT_EQ(FieldValue(r.data, 10), 1);
        EXPECT_EQ(FieldValue(r.data, 14), 10);
        EXPECT_EQ(FieldValue(r.data, 15), -5);
        EXPECT_EQ(FieldValue(r.data, 18), 4.5);
        EXPECT_EQ(SplitFields(r.data).size(), r.code == rec::Header ? 18u : 19u) << r.data;
        if (r.code == rec::OperationEnd) {
          EXPECT_EQ(SplitFields(r.data).back(), "5.165#");
        }
        break;
      case rec::Comment: EXPECT_EQ(r.data, "new comment"); break;
      case rec::Preamble:
        EXPECT_EQ(FieldValue(r.data, 3), 10);
        EXPECT_EQ(FieldValue(r.data, 4), -5);
        break;
      case rec::Rapid: EXPECT_EQ(FieldValue(r.data, 5), 0) << "a rapid keeps no feed"; break;
      case rec::Feed: EXPECT_EQ(FieldValue(r.data, 5), 4.5); break;
      case rec::ArcCcw: EXPECT_EQ(FieldValue(r.data, 8), 4.5); break;
      default: break;
    }
  }
}

TEST(OperationList, NoOperationLeftWritesNothing) {
  SplitResult s = SplitToolpath(Operation(10, 3, 4, "a"));
  ASSERT_TRUE(s.toolpath);
  s.toolpath->operations.clear();
  EXPECT_EQ(WriteArrangedToolpath(*s.toolpath), "");
}

// Numbers are repaired; a comment is the user's text and keeps its commas.
TEST(OperationList, DecimalCommasAreReadAsPointsOutsideComments) {
  std::string text = Operation(10, 3, 4, "Die plate, first cut");
  text.replace(text.find(".02"), 3, ",02");
  const SplitResult s = SplitToolpath(text);
  ASSERT_TRUE(s.toolpath);
  EXPECT_TRUE(s.toolpath->commasRepaired);
  EXPECT_EQ(s.toolpath->operations[0].comment, "Die plate, first cut");
  const std::string written = WriteArrangedToolpath(*s.toolpath);
  EXPECT_NE(written.find("Die plate, first cut"), std::string::npos);
  EXPECT_EQ(written.find(",02"), std::string::npos);
  EXPECT_FALSE(SplitToolpath(Operation(10, 3, 4, "a, b")).toolpath->commasRepaired) << "nothing to repair";
}

// What cannot be split is refused whole: written back, a file read only up
// to a damaged record would lose the rest.
TEST(OperationList, EmptyOrDamagedFilesAreRefused) {
  EXPECT_EQ(SplitToolpath("").problem, SplitProblem::Empty);
  EXPECT_EQ(SplitToolpath("\r\n\r\n").problem, SplitProblem::Empty);
  EXPECT_EQ(SplitToolpath("DIE 7\r\n1 2 3\r\n").problem, SplitProblem::NotARecord);
  EXPECT_EQ(SplitToolpath(Operation(10, 3, 4, "a") + "x\r\n1\r\n").problem, SplitProblem::NotARecord);
  // A DXF file is code and value lines too; its "10" is an X coordinate.
  const std::string dxf = Rec(0, "SECTION") + Rec(2, "ENTITIES") + Rec(0, "LINE") + Rec(8, "0") + Rec(10, "12.5") +
                          Rec(20, "3") + Rec(0, "ENDSEC") + Rec(0, "EOF");
  EXPECT_EQ(SplitToolpath(dxf).problem, SplitProblem::NotARecord);
  EXPECT_EQ(SplitToolpath(Rec(15, "no header") + Rec(1, "0 1 1 0 2")).problem, SplitProblem::NotARecord);
}

TEST(OperationList, LabelsByKind) {
  const struct {
    int kind;
    const char* label;
  } cases[] = {{1, "MI-1"}, {4, "WI-1"}, {5, "BU-1"}, {8, "RO-1"}, {9, "FA-1"}, {10, "PO-1"}, {0, "\xC2\xB7\xC2\xB7-1"},
               {44, "\xC2\xB7\xC2\xB7-1"}};
  for (const auto& c : cases) EXPECT_EQ(OperationLabel(c.kind, 1), c.label) << c.kind;
}

}  // namespace
}  // namespace zk
