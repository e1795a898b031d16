#pragma once
// The emission pipeline every toolpath record passes through: the data text
// is built with its fields joined by "_", blanks are taken out, a straight
// move's target is read from its fields, a move that repeats the one before is
// dropped, and what is left is appended as a code line and a data line.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/point.h"
#include "toolpath/toolpath_records.h"

namespace zk {

// Numeric field text: the shortest form that reads back to the value, "." as
// decimal point, no leading zero (".5", "-.25"), exponent form for tiny and
// huge magnitudes ("1E-05").
std::string FieldNumber(double v);
// An arc value taken from the toolpath element list: at least one digit before
// and after the point, at most nine decimals ("0.5", "12.0", "0.000010000").
std::string ArcFieldNumber(double v);

// Numbers as a finished data line: each in FieldNumber's form, joined by
// single blanks (what arrange and layout write back).
std::string JoinedFields(const std::vector<double>& values);
// A record appended to a file's text as it is: code line and data line, each
// ended by CR LF; a line break inside the data becomes a blank.
void AppendRecord(std::string& out, int code, std::string_view data);

// Fields joined with the writer's separator, ready for emit().
class FieldList {
 public:
  FieldList& add(std::string_view text);
  FieldList& add(double v);
  FieldList& add(int v);
  FieldList& addArc(double v);
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// A move as it was written, for whoever draws the path.
struct WrittenMove {
  int code = 0;
  Point3 from;
  Point3 to;
};

class RecordWriter {
 public:
  // Where a chain's moves start before the first one: no real position.
  static constexpr double kNoPosition = -9999999.0;

  // Runs the pipeline on a data text whose fields are joined by "_". Returns
  // whether the record was written.
  bool emit(int code, std::string_view joinedData);
  bool emit(int code, const FieldList& fields) { return emit(code, fields.text()); }
  // An arc, whose end the pipeline does not read from its fields. Arcs are
  // never dropped: one that ends where it starts is a full circle.
  bool emitArc(int code, const FieldList& fields, Point3 end);
  // Free text (a comment) goes into the data line exactly as given.
  void emitText(int code, std::string_view text);

  // A new chain: the position registers start afresh.
  void resetPosition();
  Point3 position() const { return current_; }

  // A pass the generator only draws: records advance the position but are not written.
  bool drawingOnly = false;
  // A straight move to where the wire stands is dropped even after a record of
  // another code (not after an operation header).
  bool repeatSuppression = false;
  // Called for every written move.
  std::function<void(const WrittenMove&)> onMove;

  const std::string& text() const { return out_; }
  std::string take();
  int recordsWritten() const { return records_; }

 private:
  void append(int code, std::string_view data);
  std::string out_;
  std::string scratch_;  // the data line being made, kept for its room
  Point3 previous_{kNoPosition, kNoPosition, kNoPosition};
  Point3 current_{kNoPosition, kNoPosition, kNoPosition};
  int lastCode_ = -1;
  int records_ = 0;
};

}  // namespace zk
