#include "toolpath/record_writer.h"

#include <algorithm>
#include <charconv>

#include "base/number_format.h"
#include "base/number_text.h"

namespace zk {

namespace {
constexpr char kSeparator = '_';
constexpr std::string_view kLineEnd = "\r\n";
// At least one digit each side of the point, at most nine decimals.
constexpr std::string_view kArcPattern = "######0.0########";

// The numbers after the first, second and third separator: X, Y and Z.
Point3 TargetOf(std::string_view data) {
  double v[3] = {0, 0, 0};
  size_t at = data.find(kSeparator);
  for (int k = 0; k < 3 && at != std::string_view::npos; ++k) {
    v[k] = Val(data.substr(at + 1));
    at = data.find(kSeparator, at + 1);
  }
  return {v[0], v[1], v[2]};
}

// Deliberately exact: a move is dropped only when it repeats the last target
// to the last bit, as the two texts would then be the same.
bool SameTarget(const Point3& a, const Point3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
}  // namespace

std::string FieldNumber(double v) { return NumberText(v); }

// Read once: arcs are written by the ten thousand.
static const NumberPattern& ArcPattern() {
  static const NumberPattern pattern(kArcPattern);
  return pattern;
}

std::string ArcFieldNumber(double v) {
  std::string s;
  ArcPattern().append(s, v);  // the pattern has neither blanks nor commas
  return s;
}

FieldList& FieldList::add(std::string_view text) {
  if (!text_.empty()) text_ += kSeparator;
  text_ += text;
  return *this;
}

FieldList& FieldList::add(double v) {
  if (!text_.empty()) text_ += kSeparator;
  AppendNumber(text_, v);
  return *this;
}

FieldList& FieldList::add(int v) {
  if (!text_.empty()) text_ += kSeparator;
  char buf[16];
  text_.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
  return *this;
}

FieldList& FieldList::addArc(double v) {
  if (!text_.empty()) text_ += kSeparator;
  ArcPattern().append(text_, v);
  return *this;
}

bool RecordWriter::emit(int code, std::string_view joinedData) {
  std::string& data = scratch_;
  data.assign(joinedData);
  std::erase(data, ' ');
  Point3 from = current_;
  if (IsStraightMoveCode(code)) {
    // The first field is the compensation code: the target follows it.
    const Point3 target = TargetOf(data);
    const bool repeat = SameTarget(target, current_) &&
                        (code == lastCode_ || (lastCode_ != rec::Header && repeatSuppression));
    if (repeat) return false;
    previous_ = current_;
    current_ = target;
  }
  std::replace(data.begin(), data.end(), kSeparator, ' ');
  if (drawingOnly) {
    lastCode_ = code;
    return false;
  }
  append(code, data);
  if (IsStraightMoveCode(code) && onMove) onMove({code, from, current_});
  return true;
}

bool RecordWriter::emitArc(int code, const FieldList& fields, Point3 end) {
  const Point3 from = current_;
  previous_ = current_;
  current_ = end;
  std::string& data = scratch_;
  data.assign(fields.text());
  std::erase(data, ' ');
  std::replace(data.begin(), data.end(), kSeparator, ' ');
  if (drawingOnly) {
    lastCode_ = code;
    return false;
  }
  append(code, data);
  if (onMove) onMove({code, from, end});
  return true;
}

void RecordWriter::emitText(int code, std::string_view text) {
  if (drawingOnly) {
    lastCode_ = code;
    return;
  }
  append(code, text);
}

void RecordWriter::resetPosition() {
  previous_ = current_ = {kNoPosition, kNoPosition, kNoPosition};
}

std::string RecordWriter::take() {
  std::string s = std::move(out_);
  out_.clear();
  return s;
}

std::string JoinedFields(const std::vector<double>& values) {
  std::string s;
  for (double v : values) {
    if (!s.empty()) s += ' ';
    s += FieldNumber(v);
  }
  return s;
}

void AppendRecord(std::string& out, int code, std::string_view data) {
  char digits[16];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, code).ptr);
  out += kLineEnd;
  const size_t begin = out.size();
  out += data;
  // A data line never holds a line break: it would split the record.
  for (size_t i = begin; i < out.size(); ++i)
    if (out[i] == '\r' || out[i] == '\n') out[i] = ' ';
  out += kLineEnd;
}

void RecordWriter::append(int code, std::string_view data) {
  AppendRecord(out_, code, data);
  lastCode_ = code;
  ++records_;
}

}  // namespace zk
