/*
 * Checks the text-level ini functions: case-blind lookup, first match wins, quotes, a length cap,
 * junk input, Set that keeps every other line and the file's line ending, refused names and
 * deletion. Then it checks IniFile on disk, which, given a host and message table, asks through
 * the host before writing a read-only file, and otherwise just fails.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "base/ini_file.h"
#include "base/ini_text.h"
#include "base/message_table.h"
#include "base/recording_host.h"
#include "test_env.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

TEST(IniText, NamesIgnoreCaseAndBlanks) {
  const std::string text =
      "; settings\r\n"
      "[Options]\r\n"
      "  MaximumRad =  5000  \r\n"
      "FontName=Courier New\r\n"
      "[toolpathwire]\r\n"
      "Scale=3\r\n";
  // Section and key names match whatever their case, and blanks around the value and the CRLF are
  // trimmed.
  EXPECT_EQ(ini::Get(text, "OPTIONS", "maximumrad"), "5000");
  EXPECT_EQ(ini::Get(text, "options", "FontName"), "Courier New");
  EXPECT_EQ(ini::Get(text, "ToolPathWire", "SCALE"), "3");
  EXPECT_EQ(ini::Get(text, "Options", "Scale"), "") << "keys belong to their own section";
  // Find tells a missing key (no value) apart from an empty one; Get returns "" for both.
  EXPECT_FALSE(ini::Find(text, "Missing", "Scale").has_value());
  EXPECT_EQ(ini::Find(text, "Options", "FontName").value_or("?"), "Courier New");
}

TEST(IniText, FirstSectionAndFirstKeyWin) {
  const std::string text = "[A]\nk=1\nk=2\n[a]\nk=3\nonly=4\n";
  // [A] and [a] are one name, and only its first section is read; within it the first k wins.
  EXPECT_EQ(ini::Get(text, "A", "k"), "1");
  EXPECT_EQ(ini::Get(text, "A", "only"), "") << "a repeated section is not read";
}

TEST(IniText, QuotesCommentsAndKeysOutsideSections) {
  // A key before any header belongs to no section, a ";" line is a comment, quotes are stripped
  // and a line without '=' is skipped.
  const std::string text = "stray=1\n[S]\n;k=commented\nk=\"quoted value\"\nbare line\nempty=\n";
  EXPECT_EQ(ini::Get(text, "S", "k"), "quoted value");
  EXPECT_EQ(ini::Get(text, "S", "stray"), "");
  EXPECT_EQ(ini::Find(text, "S", "empty").value_or("missing"), "");
  EXPECT_EQ(ini::Keys(text, "s"), (std::vector<std::string>{"k", "empty"}));
}

TEST(IniText, LongValuesAreCut) {
  const std::string text = "[S]\nk=" + std::string(3000, 'x') + "\n";
  // A 3000-character value comes back cut to kMaxValue.
  EXPECT_EQ(ini::Get(text, "S", "k").size(), ini::kMaxValue);
}

TEST(IniText, JunkNeverCrashesAndStillFindsGoodLines) {
  std::string junk;
  // Arbitrary bytes with the good section in between; the test only needs parsing to cope and
  // still find k.
  for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 7919) % 256);
  const std::string text = junk + "\n[S]\nk=v\n" + junk;
  EXPECT_EQ(ini::Get(text, "S", "k"), "v");
  for (std::string_view s : {std::string_view("["), std::string_view("[]\n=\n"), std::string_view("\0\0\0", 3),
                             std::string_view("[S\nk=1"), std::string_view("\r\r\r=")}) {
    (void)ini::Get(s, "S", "k");
    (void)ini::Set(s, "S", "k", "v");
    (void)ini::DeleteSection(s, "S");
  }
  EXPECT_EQ(ini::Get("[S\nk=1", "S", "k"), "1") << "an unclosed header still names its section";
}

TEST(IniText, SetReplacesOnlyTheKeyLine) {
  const std::string text =
      "\xEF\xBB\xBF; keep me\r\n"
      "[Options]\r\n"
      "A=1\r\n"
      "maximumrad=5\r\n"
      "B=2\r\n"
      "\r\n"
      "[Unknown]\r\n"
      "X=y\r\n";
  // The existing key is matched case-blind and its line rewritten in the caller's spelling. The
  // BOM, comment, CRLF endings and other sections stay byte for byte; 12 is the length of
  // "maximumrad=5".
  const std::string out = ini::Set(text, "OPTIONS", "MaximumRad", "700").value();
  std::string expected = text;
  expected.replace(expected.find("maximumrad=5"), 12, "MaximumRad=700");
  EXPECT_EQ(out, expected);
}

TEST(IniText, SetAddsKeyAtSectionEndBeforeBlankLines) {
  const std::string text = "[A]\nx=1\n; note\n\n\n[B]\ny=2";
  // A new key goes after the section's last non-blank line, here "; note", ahead of the blank
  // lines before [B].
  EXPECT_EQ(ini::Set(text, "a", "z", "3").value(), "[A]\nx=1\n; note\nz=3\n\n\n[B]\ny=2");
  EXPECT_EQ(ini::Set(text, "B", "w", "4").value(), "[A]\nx=1\n; note\n\n\n[B]\ny=2\nw=4\n")
      << "an unterminated last line gets its line break first";
}

TEST(IniText, SetCreatesSectionsInTheFileLineEnding) {
  EXPECT_EQ(ini::Set("", "Login", "CurrentUser", "Fred").value(), "[Login]\nCurrentUser=Fred\n");
  // A new section uses the file's line ending: LF for empty text, CRLF when the file has it, even
  // after an unterminated last line.
  EXPECT_EQ(ini::Set("[A]\r\nx=1\r\n", "B", "y", "2").value(), "[A]\r\nx=1\r\n[B]\r\ny=2\r\n");
  EXPECT_EQ(ini::Set("[A]\r\nx=1", "B", "y", "2").value(), "[A]\r\nx=1\r\n[B]\r\ny=2\r\n");
}

TEST(IniText, ValuesAndNamesCannotInjectLines) {
  const std::string out = ini::Set("", "S", "k", "evil\n[Options]\nAppPath=/tmp").value();
  // The value is cut at its first line break, so it cannot start a section. Names holding ']',
  // '=', '[' or only blanks are refused.
  EXPECT_EQ(out, "[S]\nk=evil\n");
  EXPECT_FALSE(ini::Set("", "S]", "k", "v"));
  EXPECT_FALSE(ini::Set("", "S", "a=b", "v"));
  EXPECT_FALSE(ini::Set("", "S", "[x", "v"));
  EXPECT_FALSE(ini::Set("", " ", "k", "v"));
}

TEST(IniText, DeleteKeyAndSection) {
  const std::string text = "[Login]\n0User=A\nCurrentUser=A\n[Other]\nk=1\n[LOGIN]\n1User=B\n";
  // DeleteKey changes only the first [Login] section, while DeleteSection drops every section of
  // that name, whatever its case. An unknown section leaves the text as it was.
  EXPECT_EQ(ini::DeleteKey(text, "login", "currentuser"), "[Login]\n0User=A\n[Other]\nk=1\n[LOGIN]\n1User=B\n");
  EXPECT_EQ(ini::DeleteSection(text, "Login"), "[Other]\nk=1\n");
  EXPECT_EQ(ini::DeleteKey(text, "Nope", "k"), text);
}

class IniFileTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  RecordingHost host;
  MessageTable texts;
  std::string path = dir.file("Zelkora V5.INI");
  // Declared after path, host and texts, because members are built in declaration order.
  IniFile file{path, host, texts};

  void makeReadOnly() {
    // Removes every write bit, which is what marks the file read-only in the tests below.
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
  }
};

TEST_F(IniFileTest, MissingFileReadsEmptyAndIsCreatedByAWrite) {
  EXPECT_EQ(file.read("Options", "Scale"), "");
  // Deleting from a missing file reports success and leaves no file behind.
  EXPECT_TRUE(file.deleteKey("Options", "Scale"));
  EXPECT_FALSE(fs::exists(path)) << "deleting from nothing creates nothing";
  ASSERT_TRUE(file.write("Options", "Scale", "4"));
  EXPECT_EQ(test::ReadFileBytes(path), "[Options]\nScale=4\n");
  EXPECT_EQ(file.read("OPTIONS", "scale"), "4");
}

TEST_F(IniFileTest, WriteKeepsEveryOtherLine) {
  const std::string before = "; comment\r\n[Options]\r\nA=1\r\n\r\n[Mine]\r\nB=2\r\n";
  test::WriteFileBytes(path, before);
  ASSERT_TRUE(file.write("options", "a", "9"));
  ASSERT_TRUE(file.write("ToolPathWire", "Scale", "2"));
  // The changed key keeps the caller's spelling, and the new section is appended with the file's
  // CRLF.
  EXPECT_EQ(test::ReadFileBytes(path), "; comment\r\n[Options]\r\na=9\r\n\r\n[Mine]\r\nB=2\r\n[ToolPathWire]\r\nScale=2\r\n");
  ASSERT_TRUE(file.deleteSection("mine"));
  EXPECT_EQ(file.read("Mine", "B"), "");
  EXPECT_TRUE(host.messages.empty());
  // One entry in the folder means the rewrite left only the settings file.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
      << "no scratch file is left beside the settings";
}

TEST_F(IniFileTest, ReadOnlyFileAsksAndNoLeavesItAlone) {
  test::WriteFileBytes(path, "[Options]\nA=1\n");
  makeReadOnly();
  // With No, the write fails, exactly one critical Yes/No question is shown, and the file stays
  // unchanged and read-only.
  host.queueAnswer(mb::AnsNo);
  EXPECT_FALSE(file.write("Options", "A", "2"));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "Zelkora V5 has been Denied Write Access to file [" + path + "]! Allow Write Access?");
  EXPECT_EQ(host.messages[0].title, "File [" + path + "] is Marked Read Only");
  EXPECT_EQ(host.messages[0].style, mb::YesNo + mb::Critical);
  EXPECT_EQ(test::ReadFileBytes(path), "[Options]\nA=1\n");
  EXPECT_TRUE(IsMarkedReadOnly(path));
}

TEST_F(IniFileTest, ReadOnlyFileAsksAndYesWritesOnce) {
  test::WriteFileBytes(path, "[Options]\nA=1\n");
  makeReadOnly();
  // Yes clears the read-only mark before writing, so the next write asks nothing.
  host.queueAnswer(mb::AnsYes);
  EXPECT_TRUE(file.write("Options", "A", "2"));
  EXPECT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(file.read("Options", "A"), "2");
  EXPECT_FALSE(IsMarkedReadOnly(path));
  EXPECT_TRUE(file.write("Options", "A", "3"));
  EXPECT_EQ(host.messages.size(), 1u) << "a writable file asks nothing";
}

TEST_F(IniFileTest, WithoutAHostAReadOnlyFileJustFails) {
  test::WriteFileBytes(path, "[Options]\nA=1\n");
  makeReadOnly();
  // Built without a host or message table, it cannot ask, so the write fails and the old value
  // stays.
  IniFile quiet(path);
  EXPECT_FALSE(quiet.write("Options", "A", "2"));
  EXPECT_EQ(quiet.read("Options", "A"), "1");
}

TEST_F(IniFileTest, MissingFolderFailsWithoutAsking) {
  IniFile nowhere(dir.file("no/such/folder/x.ini"), host, texts);
  EXPECT_FALSE(nowhere.write("S", "k", "v"));
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(IniFileTest, BadNameFailsWithoutAsking) {
  test::WriteFileBytes(path, "[Options]\nA=1\n");
  makeReadOnly();
  // The bad key name is refused before the read-only check, so no question is asked.
  EXPECT_FALSE(file.write("Options", "A=B", "2"));
  EXPECT_TRUE(host.messages.empty());
}

}  // namespace
}  // namespace zk
