#include "toolpath/record_reader.h"

#include "base/message_table.h"
#include "base/msg_ids.h"
#include "base/number_text.h"

namespace zk {

namespace {
// A line shown in an error is cut to this many characters.
constexpr size_t kShownLineLength = 40;

// Splits the text into lines ended by CR LF, LF or CR.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t i = 0;
  while (i < text.size()) {
    const size_t begin = i;
    while (i < text.size() && text[i] != '\r' && text[i] != '\n') ++i;
    lines.push_back(text.substr(begin, i - begin));
    if (i < text.size() && text[i] == '\r') {
      ++i;
      if (i < text.size() && text[i] == '\n') ++i;
    } else if (i < text.size()) {
      ++i;
    }
  }
  return lines;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::optional<int> RecordCode(std::string_view line) {
  const std::string_view t = Trim(line);
  if (t.empty() || t.size() > 5) return std::nullopt;
  int code = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return std::nullopt;
    code = code * 10 + (c - '0');
  }
  return code;
}

bool IsBlank(std::string_view line) { return Trim(line).empty(); }
}  // namespace

ToolpathReadResult ReadToolpathRecords(std::string_view text) {
  ToolpathReadResult result;
  const std::vector<std::string_view> lines = Lines(text);
  size_t last = lines.size();
  while (last > 0 && IsBlank(lines[last - 1])) --last;  // trailing blank lines
  for (size_t i = 0; i < last; i += 2) {
    const int lineNo = static_cast<int>(i) + 1;
    const std::optional<int> code = RecordCode(lines[i]);
    if (!code) {
      result.error = ToolpathReadError{lineNo, ToolpathReadProblem::CodeExpected,
                                       std::string(lines[i].substr(0, kShownLineLength))};
      return result;
    }
    // The data line of the last record may be empty (record 80), and then a
    // final line break is all that is left of it.
    if (i + 1 >= lines.size()) {
      result.error = ToolpathReadError{lineNo, ToolpathReadProblem::DataLineMissing, std::string(Trim(lines[i]))};
      return result;
    }
    result.records.push_back({*code, std::string(lines[i + 1]), lineNo});
  }
  return result;
}

std::string ToolpathReadErrorText(const MessageTable& texts, const ToolpathReadError& error) {
  std::string s = texts(msg::ToolpathLine) + std::to_string(error.line);
  s += texts(error.problem == ToolpathReadProblem::CodeExpected ? msg::RecordCodeExpected : msg::DataLineMissing);
  s += " [" + error.found + "]";
  return s;
}

std::optional<MoveRecord> ReadMove(const ToolpathRecord& r) {
  if (!IsMoveCode(r.code)) return std::nullopt;
  // The first eight fields in one pass (the written path check reads every
  // move of a chain); a field that is not there reads as 0.
  std::string_view f[8];
  const std::string_view data = r.data;
  size_t i = 0;
  for (int k = 0; k < 8 && i < data.size();) {
    while (i < data.size() && data[i] == ' ') ++i;
    const size_t begin = i;
    while (i < data.size() && data[i] != ' ') ++i;
    if (i > begin) f[k++] = data.substr(begin, i - begin);
  }
  const auto field = [&](int n) { return f[n - 1].empty() ? 0.0 : Val(f[n - 1]); };
  MoveRecord m;
  m.code = r.code;
  m.compensation = static_cast<int>(field(1));
  if (IsStraightMoveCode(r.code)) {
    m.to = {field(2), field(3), field(4)};
    m.feed = field(5);
  } else {
    m.to = {field(3), field(4), field(7)};
    m.centre = {field(5), field(6)};
    m.feed = field(8);
  }
  return m;
}

OperationHeader ReadHeader(const ToolpathRecord& r) {
  std::array<double, kHeaderFields> v{};
  for (int k = 0; k < kHeaderFields; ++k) v[static_cast<size_t>(k)] = FieldValue(r.data, k + 1);
  return HeaderFromValues(v);
}

}  // namespace zk
