#include "toolpath/operation_list.h"

#include <algorithm>
#include <string>

#include "toolpath/record_reader.h"
#include "toolpath/record_writer.h"

namespace zk {

namespace {

bool IsHeaderCode(int code) { return code == rec::Header || code == rec::HeaderSameOffset; }

// What the writer puts in front of a header: comment, home and tool.
bool IsPreambleCode(int code) { return code == rec::Comment || code == rec::Preamble || code == rec::Tool; }

// Records that follow a point cycle's list and are dropped once a cycle has
// been written back: the cycle carries them.
bool IsPointListRecord(int code) { return code >= 70 && code <= 72; }

std::string StripTrailingBlanks(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\t')) --n;
  return std::string(s.substr(0, n));
}

ToolpathOperation OperationFrom(const ToolpathRecord& header, int number) {
  ToolpathOperation op;
  op.number = number;
  const std::string_view d = header.data;
  op.kind = static_cast<int>(FieldValue(d, 7));
  op.offsetNumber = FieldValue(d, 4);
  op.generatorRegister = FieldValue(d, 8);
  op.feed = FieldValue(d, 9);
  op.electrolyte = FieldValue(d, 10) != 0;
  op.homeX = FieldValue(d, 14);
  op.homeY = FieldValue(d, 15);
  op.homeZ = FieldValue(d, 16);
  return op;
}

// The first `count` fields of a data line as numbers, in the writer's form.
std::vector<double> Numbers(std::string_view data, int count) {
  std::vector<double> v(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) v[static_cast<size_t>(i)] = FieldValue(data, i + 1);
  return v;
}

class Writer {
 public:
  Writer(const ArrangedToolpath& t) : t_(t) {}

  std::string run() {
    for (const ToolpathRecord& r : t_.leading) put(r.code, StripTrailingBlanks(r.data));
    const ToolpathOperation* before = nullptr;
    for (const ToolpathOperation& op : t_.operations) {
      writeOperation(op, before);
      before = &op;
    }
    return out_;
  }

 private:
  void put(int code, const std::string& data) { AppendRecord(out_, code, data); }

  // The header values the arrange panel edits, over the header's own.
  std::vector<double> headerFields(const ToolpathRecord& r, const ToolpathOperation& op) const {
    std::vector<double> v = Numbers(r.data, kHeaderFields);
    v[0] = t_.programNumber;
    v[3] = op.offsetNumber;
    v[7] = op.generatorRegister;
    v[8] = op.feed;
    v[9] = op.electrolyte ? 1 : 0;
    v[13] = op.homeX;
    v[14] = op.homeY;
    v[15] = op.homeZ;
    v[17] = op.feed;
    return v;
  }

  void writeOperation(const ToolpathOperation& op, const ToolpathOperation* before) {
    bool cycleWritten = false, headerWritten = false;
    int previousCode = -1;
    for (size_t i = 0; i < op.records.size(); ++i) {
      const ToolpathRecord& r = op.records[i];
      const std::string data = StripTrailingBlanks(r.data);
      if (IsHeaderCode(r.code)) {
        const bool same = before && !headerWritten && before->offsetNumber == op.offsetNumber;
        put(headerWritten ? r.code : (same ? rec::HeaderSameOffset : rec::Header), JoinedFields(headerFields(r, op)));
        headerWritten = true;
      } else if (r.code == rec::OperationEnd) {
        std::string end = JoinedFields(headerFields(r, op));
        if (!t_.versionStamp.empty()) end += " " + t_.versionStamp + "#";
        put(r.code, end);
      } else if (r.code == rec::Preamble) {
        std::vector<double> v = Numbers(data, 5);
        v[2] = op.homeX;
        v[3] = op.homeY;
        v[4] = op.homeZ;
        put(r.code, JoinedFields(v));
      } else if (r.code == rec::Comment && (i == 0 || IsHeaderCode(previousCode))) {
        put(r.code, op.comment);
      } else if (IsMoveCode(r.code)) {
        const int count = IsStraightMoveCode(r.code) ? 5 : 8;
        std::vector<double> v = Numbers(data, count);
        if (v.back() != 0) v.back() = op.feed;
        put(r.code, JoinedFields(v));
      } else if (r.code == rec::PointCycle) {
        std::vector<double> v = Numbers(data, 12);
        v[5] = op.feed;
        put(r.code, JoinedFields(v));
        cycleWritten = true;
      } else if (!(cycleWritten && IsPointListRecord(r.code))) {
        put(r.code, data);
      }
      previousCode = r.code;
    }
  }

  const ArrangedToolpath& t_;
  std::string out_;
};

}  // namespace

SplitResult SplitToolpath(std::string_view text) {
  SplitResult result;
  ArrangedToolpath t;
  ToolpathReadResult read = ReadToolpathRecords(text);
  // Numbers written with a decimal comma are read with a point; a comment
  // is the user's text and keeps its commas.
  for (ToolpathRecord& r : read.records) {
    if (r.code == rec::Comment || r.data.find(',') == std::string::npos) continue;
    std::replace(r.data.begin(), r.data.end(), ',', '.');
    t.commasRepaired = true;
  }
  // A damaged record further on would be lost when the file is written back:
  // the whole file is refused instead.
  if (read.error) {
    result.problem = read.records.empty() && read.error->problem == ToolpathReadProblem::DataLineMissing
                         ? SplitProblem::Empty
                         : SplitProblem::NotARecord;
    return result;
  }
  if (read.records.empty()) {
    result.problem = SplitProblem::Empty;
    return result;
  }
  if (!HasToolpathHeaders(read.records)) {
    result.problem = SplitProblem::NotARecord;
    return result;
  }
  bool headerSeen = false;
  int previousCode = -1;
  for (const ToolpathRecord& r : read.records) {
    if (IsHeaderCode(r.code)) {
      if (!headerSeen) t.programNumber = FieldValue(r.data, 1);
      headerSeen = true;
      ToolpathOperation next = OperationFrom(r, static_cast<int>(t.operations.size()) + 1);
      // The writer puts an operation's comment, home and tool records in
      // front of its header: they belong to it, not to the one before.
      std::vector<ToolpathRecord>& before = t.operations.empty() ? t.leading : t.operations.back().records;
      size_t from = before.size();
      while (from > 0 && before.size() - from < 3 && IsPreambleCode(before[from - 1].code)) --from;
      next.records.assign(before.begin() + static_cast<std::ptrdiff_t>(from), before.end());
      before.erase(before.begin() + static_cast<std::ptrdiff_t>(from), before.end());
      for (const ToolpathRecord& p : next.records)
        if (p.code == rec::Comment) next.comment = StripTrailingBlanks(p.data);
      t.operations.push_back(std::move(next));
    }
    if (t.operations.empty()) {
      t.leading.push_back(r);
    } else {
      ToolpathOperation& op = t.operations.back();
      if (r.code == rec::Comment && IsHeaderCode(previousCode)) op.comment = StripTrailingBlanks(r.data);
      if (r.code == rec::OperationEnd) {
        const std::vector<std::string_view> f = SplitFields(r.data);
        if (f.size() >= 19) {
          std::string stamp(f[18]);
          if (!stamp.empty() && stamp.back() == '#') stamp.pop_back();
          t.versionStamp = stamp;
        }
      }
      op.records.push_back(r);
    }
    previousCode = r.code;
  }
  result.toolpath = std::move(t);
  return result;
}

std::string OperationLabel(int kind, int number) {
  // Two letters per kind from 1 to 25; "··" for any other.
  static constexpr std::string_view kLetters = "..MIDRTAWIBUTUTHROFAPO";
  std::string two = "\xC2\xB7\xC2\xB7";  // the middle dots of an unknown kind
  const size_t at = 2 * static_cast<size_t>(kind);
  if (kind >= 1 && kind <= 25 && at + 1 < kLetters.size()) two = std::string(kLetters.substr(at, 2));
  return two + "-" + std::to_string(number);
}

std::string WriteArrangedToolpath(const ArrangedToolpath& t) {
  if (t.operations.empty()) return {};
  return Writer(t).run();
}

bool MoveOperation(ArrangedToolpath& t, size_t index, bool up) {
  if (index >= t.operations.size()) return false;
  if (up ? index == 0 : index + 1 >= t.operations.size()) return false;
  std::swap(t.operations[index], t.operations[up ? index - 1 : index + 1]);
  return true;
}

}  // namespace zk
