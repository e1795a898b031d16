#include <gtest/gtest.h>

#include "base/message_table.h"
#include "test_env.h"

namespace zk {
namespace {

TEST(MessageTable, BuiltInTextsKeepTheirBlanks) {
  MessageTable t;
  EXPECT_EQ(t(22), " Arcs:");
  EXPECT_EQ(t(1071), "Zero Length not allowed");
  EXPECT_EQ(t(464), "File [");
  EXPECT_EQ(t(464) + "x" + t(1087), "File [x] Exists");
  EXPECT_EQ(t(751), "");   // never filled
  EXPECT_EQ(t(-1), "");
  EXPECT_EQ(t(MessageTable::kSize), "");  // beyond the table
  EXPECT_EQ(t(MessageTable::kSize + 1), "");
}

// A text numbered beyond the table is never shown: its message box would
// come up with the text missing.
TEST(MessageTable, EveryBuiltInTextCanBeShown) {
  MessageTable t;
  for (const MessageTable::Entry& e : MessageTable::builtinTexts()) EXPECT_EQ(t(e.number), e.text) << e.number;
}

TEST(MessageTable, LanguageFileReplacesEntriesByNumber) {
  MessageTable t;
  const int n = t.applyLanguageText(
      "1071 \"Longueur nulle interdite\"\r\n"
      "  22   \" Arcs :\"\n"
      "no number \"ignored\"\n"
      "483 without quotes\n"
      "99999 \"out of range\"\n"
      "519 \"Unclosed\n"
      "\n");
  EXPECT_EQ(n, 3);
  EXPECT_EQ(t(1071), "Longueur nulle interdite");
  EXPECT_EQ(t(22), " Arcs :");
  EXPECT_EQ(t(483), "Geometry Error");
  // The text runs to the line's last character, which is dropped as the quote.
  EXPECT_EQ(t(519), "Unclose");

  test::TempDir dir;
  test::WriteFileBytes(dir.file("Zelkora V5.rc"), "646 \"Rien\"\r\n");
  int replaced = 0;
  EXPECT_TRUE(t.applyLanguageFile(dir.file("Zelkora V5.rc"), &replaced));
  EXPECT_EQ(replaced, 1);
  EXPECT_EQ(t(646), "Rien");
  EXPECT_FALSE(t.applyLanguageFile(dir.file("missing.rc")));
}

}  // namespace
}  // namespace zk
