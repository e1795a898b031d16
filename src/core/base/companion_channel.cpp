/*
 * Builds and reads the one-line texts exchanged with companion programs. ChannelName makes a
 * per-user channel name, FrameText turns a text into one newline-ended line, and ChannelReader
 * splits incoming bytes back into lines. PostNotifyText and NotifiedPath encode and decode the
 * toolpath notice, and ParseIncoming sorts commands by the part before the first bar.
 */
#include "base/companion_channel.h"

namespace zk {

std::string ChannelName(ChannelEnd end, std::string_view user) {
  std::string name = end == ChannelEnd::Main ? "zelkora-v5-wire-" : "zelkora-v5-post-";
  if (user.empty()) user = "user";
  // Any byte outside letters, digits, '-', '_' and '.' becomes '_', so "a b" ends the name as
  // "a_b"; a multibyte character gives one '_' per byte.
  for (char ch : user) {
    const bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                       ch == '-' || ch == '_' || ch == '.';
    name += plain ? ch : '_';
  }
  return name;
}

std::string FrameText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 1);
  for (char ch : text) out += (ch == '\n' || ch == '\r') ? ' ' : ch;
  out += '\n';
  return out;
}

void ChannelReader::feed(std::string_view bytes) {
  for (char ch : bytes) {
    if (ch == '\n') {
      if (!skipping_) {
        // A trailing carriage return is dropped, so CRLF lines read the same as LF lines.
        if (!partial_.empty() && partial_.back() == '\r') partial_.pop_back();
        ready_.push_back(std::move(partial_));
      }
      partial_.clear();
      // A newline ends an over-long line, so reading resumes cleanly with the next.
      skipping_ = false;
      continue;
    }
    if (skipping_) continue;
    // A line reaching kMaxText characters is discarded and the rest of it up to the next newline
    // skipped.
    if (partial_.size() >= kMaxText) {
      partial_.clear();
      skipping_ = true;
      continue;
    }
    partial_ += ch;
  }
}

std::vector<std::string> ChannelReader::take() {
  std::vector<std::string> out;
  // Swapping leaves ready_ empty, so each text is handed out once.
  out.swap(ready_);
  return out;
}

std::string PostNotifyText(std::string_view toolpathPath) {
  std::string t(toolpathPath);
  t += '?';
  return t;
}

std::string NotifiedPath(std::string_view text) {
  // A text must hold at least one character before the '?' to count.
  if (text.size() < 2 || text.back() != '?') return {};
  return std::string(text.substr(0, text.size() - 1));
}

IncomingKind ParseIncoming(std::string_view text) {
  const size_t bar = text.find('|');
  if (bar == std::string_view::npos) return IncomingKind::Ignored;
  const std::string_view command = text.substr(0, bar);
  // A substring match: any command containing "LoadShape" counts, and it is checked before "End".
  if (command.find("LoadShape") != std::string_view::npos) return IncomingKind::LoadShape;
  if (command.find("End") != std::string_view::npos) return IncomingKind::End;
  return IncomingKind::Ignored;
}

}  // namespace zk
