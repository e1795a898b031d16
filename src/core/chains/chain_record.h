#pragma once
// The records of a chain file: one line each, fields separated by "," with no
// blanks, the first field the record kind. The writer applies the field rules
// and the snap point; the reader turns a file's text into records or names the
// line it cannot read.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/point.h"

namespace zk {

enum class RecordKind { Point = 0, Line = 1, Arc = 2, Start = 9 };

// Start colour that marks a chain beginning at a thread point.
inline constexpr int kThreadPointColour = 9928;

struct ChainRecord {
  RecordKind kind = RecordKind::Line;
  Point3 at;         // destination (X, Y) and Z; an arc's Z is its centre Z
  Point2 centre;     // arcs
  double radius = 0; // arcs: positive counter-clockwise
  double a1 = 0;     // arcs: travel-order angles in degrees
  double a2 = 0;
  int colour = 0;
  int layer = 0;
};

// "#######0.0###########": no exponent, at most 12 decimals.
std::string FormatChainReal(double v);

// Builds the text of a chain file. The snap point pulls a line or arc end
// that lands within the snap tolerance of the chain's start exactly onto it.
class ChainRecordWriter {
 public:
  explicit ChainRecordWriter(double snapTolerance) : snapTolerance_(snapTolerance) {}

  void setSnapPoint(Point2 p) { snap_ = p; }
  Point2 snapPoint() const { return snap_; }

  void start(Point3 p, int colour, int layer);
  // A point visited by the chain; a taper colour is written as 0.
  void point(Point3 p, int colour, int layer);
  void line(Point3 end, int colour, int layer);
  void arc(Point2 end, Point2 centre, double z, double radius, double a1, double a2, int colour, int layer);
  void record(const ChainRecord& r);

  const std::string& text() const { return text_; }
  int records() const { return records_; }
  void clear() { text_.clear(); records_ = 0; }

 private:
  Point2 snapped(Point2 p) const;
  void tail(int colourField, int layer);

  double snapTolerance_;
  Point2 snap_;
  std::string text_;
  int records_ = 0;
};

struct ChainReadError {
  int line = 0;         // 1-based
  std::string reason;   // what is wrong with it
};

struct ChainReadResult {
  std::vector<ChainRecord> records;  // empty whenever error is set
  std::optional<ChainReadError> error;
  bool ok() const { return !error; }
};

// Lines whose first character is not a record kind are skipped. A record
// whose numbers cannot be read, that has too few or too many fields, or a
// file whose first record is not the start, fails as a whole. Missing colour
// and layer fields read as the previous record's.
ChainReadResult ParseChainText(std::string_view text);

}  // namespace zk
