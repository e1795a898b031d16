/*
 * Tests the channel between the two companion ends. Names must differ by end and by user and must
 * keep path separators and blanks out of an odd user name. Texts framed by FrameText must come out
 * of a ChannelReader whole, however the bytes are split. An overlong text is discarded without
 * losing the next one. Incoming commands are recognised by the word before the bar, and a post
 * notification carries its path back out through NotifiedPath.
 */
#include <gtest/gtest.h>

#include "base/companion_channel.h"

namespace zk {
namespace {

TEST(CompanionChannel, NamesDifferPerEndAndUserAndHoldOnlySafeCharacters) {
  EXPECT_NE(ChannelName(ChannelEnd::Main, "ann"), ChannelName(ChannelEnd::Post, "ann"));
  EXPECT_NE(ChannelName(ChannelEnd::Main, "ann"), ChannelName(ChannelEnd::Main, "bob"));
  const std::string odd = ChannelName(ChannelEnd::Post, "a/b c\\..");
  EXPECT_EQ(odd.find('/'), std::string::npos);
  EXPECT_EQ(odd.find(' '), std::string::npos);
  EXPECT_EQ(odd.find('\\'), std::string::npos);
  // Even an empty user name must yield a non-empty channel name.
  EXPECT_FALSE(ChannelName(ChannelEnd::Main, "").empty());
}

TEST(CompanionChannel, TextsSurviveBeingSplitAndJoinedOnTheWire) {
  ChannelReader r;
  const std::string wire = FrameText("/tmp/a b.pst?") + FrameText("End|") + FrameText("two\nlines");
  // Delivered a byte at a time, as a slow socket may.
  for (char ch : wire) r.feed(std::string_view(&ch, 1));
  const std::vector<std::string> got = r.take();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0], "/tmp/a b.pst?");
  EXPECT_EQ(got[1], "End|");
  // A newline inside a text arrives as a blank.
  EXPECT_EQ(got[2], "two lines");
  // take hands over what it has collected, so a second call finds nothing.
  EXPECT_TRUE(r.take().empty());
}

TEST(CompanionChannel, AnOverlongTextIsDroppedAndTheNextOneStillArrives) {
  ChannelReader r;
  r.feed(std::string(ChannelReader::kMaxText + 10, 'x'));
  // The bare newline ends the overlong text. The reader then carries on, and End| ended by a
  // newline arrives as its own text.
  r.feed("\nEnd|\n");
  const std::vector<std::string> got = r.take();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], "End|");
}

TEST(CompanionChannel, IncomingCommands) {
  struct Case {
    const char* text;
    IncomingKind kind;
  } cases[] = {
      {"LoadShape|", IncomingKind::LoadShape},
      {"LoadShape|C:\\x", IncomingKind::LoadShape},
      {"End|", IncomingKind::End},
      {"End", IncomingKind::Ignored},       // no "|": left alone
      {"Hello|End", IncomingKind::Ignored}, // the command is before the bar
      {"", IncomingKind::Ignored},
  };
  // Only text ending its first word with a bar counts. An empty text, or one whose bar follows an
  // unknown word, is Ignored.
  for (const Case& c : cases) EXPECT_EQ(ParseIncoming(c.text), c.kind) << c.text;
}

TEST(CompanionChannel, NotificationCarriesThePath) {
  EXPECT_EQ(NotifiedPath(PostNotifyText("/jobs/die 1.pst")), "/jobs/die 1.pst");
  // Texts that are not post notifications yield an empty path.
  EXPECT_EQ(NotifiedPath("End|"), "");
  EXPECT_EQ(NotifiedPath("?"), "");
}

}  // namespace
}  // namespace zk
