#pragma once
// The texts this program and its companion programs (the post-processor, the
// shape wizard) send each other over a local channel that only the same user
// can open. Each side listens under a name of its own; a text travels as one
// line. What the texts mean is fixed here so that both ends and the tests
// read them alike; the sockets themselves belong to the windows.
//
//   to a running post-processor:  the toolpath file's path followed by "?"
//   from a companion:             "LoadShape|..." (merge the saved shape),
//                                 "End|..." (close the program)

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

// Who listens on a channel.
enum class ChannelEnd { Main, Post };

// The channel's name for one user: distinct per user so that two people on
// one machine never reach each other's programs. `user` is the login name
// (any characters; those a socket name cannot hold are replaced).
std::string ChannelName(ChannelEnd end, std::string_view user);

// The topic a post-processor answers, carried in front of the notification.
inline constexpr std::string_view kPostTopic = "Zelkora V5 Post|Status";

// One text as it travels: its line breaks turned into blanks, then "\n".
std::string FrameText(std::string_view text);

// Gathers the bytes of a channel into texts. A line longer than the limit is
// dropped whole (a stranger's flood must not grow without end).
class ChannelReader {
 public:
  static constexpr size_t kMaxText = 64 * 1024;
  void feed(std::string_view bytes);
  // The texts complete so far, oldest first; they are handed out once.
  std::vector<std::string> take();

 private:
  std::string partial_;
  bool skipping_ = false;  // inside a line that went over the limit
  std::vector<std::string> ready_;
};

// The notification that the toolpath file changed.
std::string PostNotifyText(std::string_view toolpathPath);
// The path a notification names, empty when the text is not one.
std::string NotifiedPath(std::string_view text);

// A text poked into the main program.
enum class IncomingKind { Ignored, LoadShape, End };
// Without "|" a text is ignored; the command is the part before the first "|".
IncomingKind ParseIncoming(std::string_view text);

}  // namespace zk
