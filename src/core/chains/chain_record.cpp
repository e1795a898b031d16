/*
 * Writes and reads the comma-separated records of a chain file. ChainRecordWriter appends one
 * CRLF-ended line per call, formatting reals through FormatChainReal, normalising each kind's
 * colour field and pulling line and arc ends onto the snap point. ParseChainText splits text into
 * lines and skips those not beginning with a kind digit. It checks each record's field count and
 * numbers, and requires exactly one start record, placed first.
 */
#include "chains/chain_record.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "base/number_format.h"
#include "geom/path_list.h"
#include "store/element.h"

namespace zk {

namespace {

constexpr std::string_view kRealPattern = "#######0.0###########";

void AppendInt(std::string& out, int v) { out += std::to_string(v); }

// The fields after the kind: points and lines X Y Z colour layer; arcs
// X Y CX CY Z R A1 A2 colour layer.
constexpr size_t kPlainReals = 3, kArcReals = 8, kTailFields = 2;

// Carriage returns are stripped only at the end, so CRLF files read the same as LF ones.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::optional<double> ParseReal(std::string_view s) {
  s = Trim(s);
  // from_chars rejects a leading '+', so it is removed here; the whole field must be consumed, and
  // infinities or NaN are refused. An empty field gives no value.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  double v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t from = 0;
  while (true) {
    const size_t comma = line.find(',', from);
    // Empty fields are kept: "1,,2" splits into three fields with an empty middle one, which then
    // fails as not a number.
    fields.push_back(line.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from));
    if (comma == std::string_view::npos) break;
    from = comma + 1;
  }
  return fields;
}

bool ToInt(double v, int& out) {
  // The negated test also refuses NaN; lround rounds halves away from zero, so 2.5 gives 3.
  if (!(std::fabs(v) <= 2147483647.0)) return false;
  out = static_cast<int>(std::lround(v));
  return true;
}

}  // namespace

std::string FormatChainReal(double v) { return FormatValue(kRealPattern, v); }

Point2 ChainRecordWriter::snapped(Point2 p) const {
  // Both axes must be strictly inside the tolerance: with tolerance 0.001 and snap point (10, 0),
  // an end at (10.0004, -0.0002) is written as (10, 0).
  if (std::fabs(p.x - snap_.x) < snapTolerance_ && std::fabs(p.y - snap_.y) < snapTolerance_) return snap_;
  return p;
}

void ChainRecordWriter::tail(int colourField, int layer) {
  text_ += ',';
  AppendInt(text_, colourField);
  text_ += ',';
  AppendInt(text_, layer);
  text_ += "\r\n";
  ++records_;
}

void ChainRecordWriter::start(Point3 p, int colour, int layer) {
  text_ += "9,";
  text_ += FormatChainReal(p.x) + ',' + FormatChainReal(p.y) + ',' + FormatChainReal(p.z);
  // A negative start colour is written as 0.
  tail(colour < 0 ? 0 : colour, layer);
}

void ChainRecordWriter::point(Point3 p, int colour, int layer) {
  text_ += "0,";
  text_ += FormatChainReal(p.x) + ',' + FormatChainReal(p.y) + ',' + FormatChainReal(p.z);
  tail(colour <= 0 || colour == kTaperColour ? 0 : colour, layer);
}

void ChainRecordWriter::line(Point3 end, int colour, int layer) {
  // Only X and Y snap; Z is written as given.
  const Point2 p = snapped(end.xy());
  text_ += "1,";
  text_ += FormatChainReal(p.x) + ',' + FormatChainReal(p.y) + ',' + FormatChainReal(end.z);
  tail(colour <= 0 ? 0 : colour, layer);
}

void ChainRecordWriter::arc(Point2 end, Point2 centre, double z, double radius, double a1, double a2,
                            int colour, int layer) {
  const Point2 p = snapped(end);
  text_ += "2,";
  for (double v : {p.x, p.y, centre.x, centre.y, z, radius, a1}) text_ += FormatChainReal(v) + ',';
  text_ += FormatChainReal(a2);
  // An arc's colour is written as its absolute value.
  tail(std::abs(colour), layer);
}

void ChainRecordWriter::record(const ChainRecord& r) {
  switch (r.kind) {
    case RecordKind::Start: start(r.at, r.colour, r.layer); break;
    case RecordKind::Point: point(r.at, r.colour, r.layer); break;
    case RecordKind::Line: line(r.at, r.colour, r.layer); break;
    case RecordKind::Arc: arc(r.at.xy(), r.centre, r.at.z, r.radius, r.a1, r.a2, r.colour, r.layer); break;
  }
}

ChainReadResult ParseChainText(std::string_view text) {
  ChainReadResult result;
  auto fail = [&](int line, std::string reason) {
    result.records.clear();
    result.error = ChainReadError{line, std::move(reason)};
    return result;
  };
  // colour and layer are 0 until a record sets them.
  int lineNo = 0, colour = 0, layer = 0;
  size_t from = 0;
  while (from < text.size()) {
    size_t eol = text.find('\n', from);
    if (eol == std::string_view::npos) eol = text.size();
    const std::string_view line = Trim(text.substr(from, eol - from));
    from = eol + 1;
    ++lineNo;
    if (line.empty()) continue;
    const char k = line.front();
    if (k != '9' && k != '0' && k != '1' && k != '2') continue;  // not a record
    const std::vector<std::string_view> fields = SplitFields(line);
    // A kind field such as "10" starts with a kind digit but fails here rather than being skipped.
    if (Trim(fields[0]).size() != 1) return fail(lineNo, "unknown record kind");
    const RecordKind kind = static_cast<RecordKind>(k - '0');
    const size_t reals = kind == RecordKind::Arc ? kArcReals : kPlainReals;
    // Example: the line record "1,5,6,0" gives 3 values and keeps the earlier colour and layer;
    // "1,5,6,0,3" sets colour 3 and keeps the layer.
    const size_t given = fields.size() - 1;
    if (given < reals) return fail(lineNo, "truncated record");
    if (given > reals + kTailFields) return fail(lineNo, "too many fields");
    std::vector<double> v;
    for (size_t i = 1; i < fields.size(); ++i) {
      const std::optional<double> d = ParseReal(fields[i]);
      if (!d) return fail(lineNo, "not a number: " + std::string(Trim(fields[i])));
      // Nothing the store can hold lies beyond its coordinate limit, and the
      // points computed from such values would not be finite.
      if (std::fabs(*d) > kCoordinateLimit) return fail(lineNo, "value out of range: " + std::string(Trim(fields[i])));
      v.push_back(*d);
    }
    // Colour and layer are parsed as reals under the same range check as coordinates, then rounded
    // to int.
    if (given > reals && !ToInt(v[reals], colour)) return fail(lineNo, "colour out of range");
    if (given > reals + 1 && !ToInt(v[reals + 1], layer)) return fail(lineNo, "layer out of range");
    if (result.records.empty() && kind != RecordKind::Start) return fail(lineNo, "missing start record");
    if (!result.records.empty() && kind == RecordKind::Start) return fail(lineNo, "second start record");
    ChainRecord r;
    r.kind = kind;
    r.colour = colour;
    r.layer = layer;
    if (kind == RecordKind::Arc) {
      r.at = {v[0], v[1], v[4]};
      r.centre = {v[2], v[3]};
      r.radius = v[5];
      r.a1 = v[6];
      r.a2 = v[7];
    } else {
      r.at = {v[0], v[1], v[2]};
    }
    result.records.push_back(r);
  }
  if (result.records.empty()) return fail(lineNo, "missing start record");
  return result;
}

}  // namespace zk
