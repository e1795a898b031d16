#pragma once
// Small toolpath files written by hand from the record grammar, and a
// replay of one on a recording host.

#include <string>
#include <utility>
#include <vector>

#include "base/message_table.h"
#include "base/recording_host.h"
#include "exchange/backplot.h"

namespace zk::test {

using Records = std::vector<std::pair<int, std::string>>;

// Code and data lines, each ended by CR LF.
inline std::string ToolpathText(const Records& records) {
  std::string s;
  for (const auto& [code, data] : records) s += std::to_string(code) + "\r\n" + data + "\r\n";
  return s;
}

// A record 10: offset number, kind, register, feed, start X Y Z and home X Y Z.
inline std::string HeaderData(int offset, double feed, double register_, std::string start, std::string home,
                              int kind = 4) {
  return "1 -1 0 " + std::to_string(offset) + " 1 0 " + std::to_string(kind) + " " + std::to_string(register_) +
         " " + std::to_string(feed) + " 0 " + start + " " + home + " 0 0 " + std::to_string(feed);
}

struct Replay {
  RecordingHost host;
  MessageTable texts;
  Backplot plot;

  explicit Replay(const Records& records, BackplotOptions options = {}, std::string path = "job.pst")
      : plot(ReadToolpathRecords(ToolpathText(records)), std::move(path), std::move(options), host, texts) {}
  Replay(const std::string& text, BackplotOptions options = {})
      : plot(ReadToolpathRecords(text), "job.pst", std::move(options), host, texts) {}

  // Runs to the end; the moves in order.
  std::vector<BackplotMove> run() {
    std::vector<BackplotMove> moves;
    RunBackplotToEnd(plot, [&](const BackplotMove& m) { moves.push_back(m); });
    return moves;
  }
};

// Operation with offset 1, feed 0 and register 0 (both read as 1), from home
// (0,0,0) to the start (10,0,0), no wire diameter; a feed of 10, a half
// circle of radius 5, a feed down to Z -2 and a rapid up to Z 5.
inline Records SmallJob() {
  return {{15, "Die plate, first cut"},
          {10, HeaderData(1, 0, 0, "10 0 0", "0 0")},
          {11, "41 0 0 0 3 0"},
          {1, "41 10 10 0 2"},
          {3, "0 0 0 10 5 10 0 2"},
          {1, "0 0 0 -2 2"},
          {0, "0 0 0 5 0"},
          {12, HeaderData(1, 0, 0, "10 0 0", "0 0") + " 5.165"}};
}

}  // namespace zk::test
