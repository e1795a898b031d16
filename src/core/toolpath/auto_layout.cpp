/*
 * Reads a toolpath's records into passes and writes each pass once per grid position, shifted and
 * turned, as new record text. LayOutToolpath checks the input, then takes passes one at a time
 * from a PassReader and gives each to a fresh PassWriter. All writers append to one output string
 * and share one marker counter, so copy numbers run on across passes. Moves are kept as numbers
 * (arcs by centre and end angle) so each copy can be recomputed; other records keep their code and
 * sometimes their data.
 */
#include "toolpath/auto_layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/number_format.h"
#include "base/point.h"
#include "base/support.h"
#include "toolpath/record_reader.h"
#include "toolpath/record_writer.h"
#include "toolpath/toolpath_records.h"

namespace zk {

namespace {

// Number pattern for a point cycle's placed x and y; PointText also turns decimal commas into
// points and drops blanks.
constexpr std::string_view kPointPattern = "#######0.0###";
// Contour records get these two data lines by turns, Start.C first in each pass; start_ is reset
// only in write, so the turns run on across a pass's copies.
constexpr std::string_view kLayoutStart = "Start.C";
constexpr std::string_view kLayoutEnd = "End.C";

// Layout markers.
constexpr int kCopyEnd = 60;
// Marker 61 opens each copy after a pass's first and 60 closes it; 62 follows the preamble with
// the copies per row and the rows.
constexpr int kCopyStart = 61;
constexpr int kPassGrid = 62;

// What a pass keeps of one record: a move as numbers (arcs by centre, signed
// radius and the angles of their ends, so they can be turned), anything else
// by its code and, where it is written again, its data line.
struct Item {
  int code = 0;
  double comp = 0, z = 0, feed = 0;
  Point2 at;                // a move's end; an arc's centre
  double radius = 0;        // signed: negative clockwise
  double endAngle = 0;      // degrees, from the centre to the arc's end
  std::string data;         // 33, 35, 81
};

// The pass's end record is written once, after all its copies.
struct Pass {
  std::vector<ToolpathRecord> preamble;
  std::vector<Item> items;
  std::string end;          // the data of the last record 12 read
};

// Adds header fields 7, 8, 9, 10, 14, 15, 16 and 18; two headers with equal sums count as the same
// settings, so their operations share a pass.
double Sum(std::string_view header) {
  double s = 0;
  for (int f : {7, 8, 9, 10, 14, 15, 16, 18}) s += FieldValue(header, f);
  return s;
}

bool IsHeader(int code) { return code == rec::Header || code == rec::HeaderSameOffset; }

// A further operation starts where a comment is followed by the home record.
bool OperationStartsAt(const std::vector<ToolpathRecord>& rs, size_t i) {
  return rs[i].code == rec::Comment && i + 1 < rs.size() && rs[i + 1].code == rec::Preamble;
}

class PassReader {
 public:
  explicit PassReader(const std::vector<ToolpathRecord>& rs) : rs_(rs) {}

  // Returns nothing once every record is read. A following operation whose fourth record is a
  // same-offset header with an equal Sum is merged: its four opening records are skipped and its
  // moves join this pass. Any other operation start ends the pass without being consumed, so the
  // next call's preamble begins at that comment.
  std::optional<Pass> next() {
    if (i_ >= rs_.size()) return std::nullopt;
    Pass p;
    // The preamble: up to the header, at most four records.
    std::string header;
    while (i_ < rs_.size() && p.preamble.size() < 4) {
      const ToolpathRecord& r = rs_[i_++];
      p.preamble.push_back(r);
      if (IsHeader(r.code)) {
        header = r.data;
        break;
      }
    }
    bool open = false;
    while (i_ < rs_.size()) {
      const ToolpathRecord& r = rs_[i_];
      if (OperationStartsAt(rs_, i_)) {
        // comment, home, tool, header: the same settings join this pass.
        const size_t h = i_ + 3;
        if (h < rs_.size() && rs_[h].code == rec::HeaderSameOffset && Sum(rs_[h].data) == Sum(header)) {
          i_ = h + 1;
          continue;
        }
        break;  // the next pass starts at this comment
      }
      ++i_;
      take(r, p, open);
    }
    return p;
  }

 private:
  // A rapid opens the pass even when its move cannot be read, and `open` stays set across merged
  // operations. An unreadable move is dropped. The end record goes into the pass, not the items,
  // so a later one replaces an earlier one.
  void take(const ToolpathRecord& r, Pass& p, bool& open) {
    Item it;
    it.code = r.code;
    switch (r.code) {
      case rec::Rapid:
      case rec::Feed:
      case rec::ArcCw:
      case rec::ArcCcw: {
        if (r.code == rec::Rapid) open = true;
        const std::optional<MoveRecord> m = ReadMove(r);
        if (!m || !open) return;  // a cut before the pass's first rapid has nowhere to start
        it.comp = m->compensation;
        it.z = m->to.z;
        it.feed = m->feed;
        if (IsStraightMoveCode(r.code)) {
          it.at = m->to.xy();
        } else {
          it.at = m->centre;
          // The end is kept as an angle from the centre, so a turned copy puts it at that angle
          // plus the rotation.
          const double rad = std::hypot(m->to.x - m->centre.x, m->to.y - m->centre.y);
          it.radius = r.code == rec::ArcCw ? -rad : rad;
          it.endAngle = QZRADTODEG(QZANG(m->to.x - m->centre.x, m->to.y - m->centre.y));
        }
        break;
      }
      case rec::PointCycle:
        open = true;
        it.data = r.data;
        break;
      case 33:
      case 35: it.data = r.data; break;
      case rec::CompOff:
      case rec::FourAxisLast:
      case rec::Contour:
      case rec::Stop:
      case rec::PointListEnd:
      case 32:
      case 34:
      case rec::LastFeed:
      case rec::Comment: break;  // the code alone
      case rec::OperationEnd: p.end = r.data; return;
      default: return;  // not carried into a layout
    }
    p.items.push_back(std::move(it));
  }

  const std::vector<ToolpathRecord>& rs_;
  size_t i_ = 0;
};

class PassWriter {
 public:
  PassWriter(const LayoutGrid& g, std::string& out, int& marker) : g_(g), out_(out), marker_(marker) {}

  // False when stopped.
  bool write(const Pass& p, const std::function<bool()>& keepGoing, int& copies) {
    for (const ToolpathRecord& r : p.preamble) put(r.code, r.data);
    put(kPassGrid, FieldNumber(g_.nx) + " " + FieldNumber(g_.ny));
    first_ = FirstPoint(p);
    start_ = true;
    // r starts at one step, so even the first copy is turned: angle 30 with three copies turns
    // them by 30, 60 and 90 degrees.
    double sx = g_.ox, sy = g_.oy, stepX = g_.dx, stepY = g_.dy, r = g_.angle;
    bool firstCopy = true;
    const int outer = g_.horizontal ? g_.ny : g_.nx, inner = g_.horizontal ? g_.nx : g_.ny;
    for (int o = 0; o < outer; ++o) {
      for (int k = 0; k < inner; ++k) {
        if (keepGoing && !keepGoing()) return false;
        copy(p, sx, sy, r, firstCopy);
        firstCopy = false;
        ++copies;
        r += g_.angle;
        if (g_.horizontal) {
          sx += stepX;
          // With a single row each copy also steps by dy, so the copies run along (dx, dy).
          if (g_.ny == 1) sy += stepY;
        } else {
          sy += stepY;
          if (g_.nx == 1) sx += stepX;
        }
      }
      // Back and forth: the next row (column) runs the other way.
      if (g_.horizontal) {
        // Back and forth: nx 3, dx 10, ox 0 gives x 0, 10, 20; sx ends at 30, is stepped back to
        // 20, and the next row runs 20, 10, 0.
        if (g_.nx > 1) {
          sx -= stepX;
          stepX = -stepX;
        }
        sy += stepY;
      } else {
        if (g_.ny > 1) {
          sy -= stepY;
          stepY = -stepY;
        }
        sx += stepX;
      }
    }
    put(rec::OperationEnd, p.end);
    return true;
  }

 private:
  struct Anchor {
    Point2 at;
    double z = 0;
  };

  // The pass's first move (or point of a cycle): where marker 61 says a
  // copy starts.
  static Anchor FirstPoint(const Pass& p) {
    for (const Item& it : p.items) {
      if (IsStraightMoveCode(it.code)) return {it.at, it.z};
      if (it.code == rec::PointCycle) return {{FieldValue(it.data, 2), FieldValue(it.data, 3)}, FieldValue(it.data, 4)};
    }
    return {};
  }

  // Rotates about the origin by r degrees only when the grid has a rotation step, then shifts by
  // (sx, sy).
  Point2 place(Point2 p, double r, double sx, double sy) const {
    if (g_.angle != 0) {
      const double a = r * kPi / 180, c = std::cos(a), s = std::sin(a);
      p = {p.x * c - p.y * s, p.x * s + p.y * c};
    }
    return {p.x + sx, p.y + sy};
  }

  void copy(const Pass& p, double sx, double sy, double r, bool firstCopy) {
    // The marker numbers count on from earlier passes. The point is the pass's first point plus
    // this copy's shift; the last two fields are its distance from the last point written by the
    // copy before.
    if (!firstCopy) {
      const Point2 at{first_.at.x + sx, first_.at.y + sy};
      put(kCopyStart, JoinedFields({static_cast<double>(++marker_), at.x, at.y, first_.z, static_cast<double>(g_.nx),
                              static_cast<double>(g_.ny), at.x - lastWritten_.x, at.y - lastWritten_.y}));
    }
    for (const Item& it : p.items) {
      switch (it.code) {
        case rec::Rapid:
        case rec::Feed: {
          const Point2 q = place(it.at, r, sx, sy);
          put(it.code, JoinedFields({it.comp, q.x, q.y, it.z, it.feed}));
          lastWritten_ = q;
          break;
        }
        case rec::ArcCw:
        case rec::ArcCcw: {
          const Point2 c = place(it.at, r, sx, sy);
          // The end is rebuilt at the unsigned radius; the arc starts where the record written
          // before it ended.
          const double a = (it.endAngle + r) * kPi / 180, rad = std::fabs(it.radius);
          const Point2 end{c.x + rad * std::cos(a), c.y + rad * std::sin(a)};
          put(it.code, JoinedFields({it.comp, 0, end.x, end.y, c.x, c.y, it.z, it.feed}));
          lastWritten_ = end;
          break;
        }
        case rec::PointCycle: {
          const Point2 q = place({FieldValue(it.data, 2), FieldValue(it.data, 3)}, r, sx, sy);
          // Example: "1 5 2 -3 100" becomes "1 ", the placed x and y, then " -3 100" from the
          // third blank on; with fewer than three blanks nothing follows y.
          std::string line = it.data.substr(0, std::min<size_t>(2, it.data.size()));
          line += PointText(q.x) + " " + PointText(q.y);
          size_t blank = std::string::npos, from = 0;
          for (int n = 0; n < 3; ++n) {
            blank = it.data.find(' ', from);
            if (blank == std::string::npos) break;
            from = blank + 1;
          }
          if (blank != std::string::npos) line += it.data.substr(blank);
          put(it.code, line);
          lastWritten_ = q;
          break;
        }
        case 33:
        case 35: put(it.code, it.data); break;
        case rec::Contour:
          put(it.code, std::string(start_ ? kLayoutStart : kLayoutEnd));
          start_ = !start_;
          break;
        case rec::LastFeed: put(it.code, std::string(kLastFeedKeyword)); break;
        case rec::Stop: put(it.code, std::string(kStopKeyword)); break;
        case rec::FourAxisLast: break;
        default: put(it.code, ""); break;
      }
    }
    if (!firstCopy) put(kCopyEnd, "");
  }

  static std::string PointText(double v) {
    std::string s = FormatValue(kPointPattern, v);
    std::replace(s.begin(), s.end(), ',', '.');
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
  }

  void put(int code, const std::string& data) { AppendRecord(out_, code, data); }

  const LayoutGrid& g_;
  std::string& out_;
  int& marker_;
  Anchor first_;
  Point2 lastWritten_{};
  bool start_ = true;
};

// Lines may end in \r, \n or \r\n, and a last line without a break counts: "a\r\nb" is 2, "a\n" is
// 1, and a text of breaks only is 0.
int LineCount(std::string_view text) {
  int lines = 0;
  size_t i = 0;
  while (i < text.size()) {
    const size_t eol = text.find_first_of("\r\n", i);
    ++lines;
    if (eol == std::string_view::npos) break;
    i = eol + 1;
    if (text[eol] == '\r' && i < text.size() && text[i] == '\n') ++i;
  }
  // Blank lines after the last record do not count.
  size_t end = text.size();
  while (end > 0 && (text[end - 1] == '\r' || text[end - 1] == '\n')) --end;
  return end == 0 ? 0 : lines;
}

}  // namespace

// Grid counts below 1 are taken as 1. On a stop, copies is reset to 0 and text stays empty, but
// passes keeps its count.
LayoutResult LayOutToolpath(std::string_view input, const LayoutGrid& grid, const std::function<bool()>& keepGoing) {
  LayoutResult result;
  const int lines = LineCount(input);
  if (lines == 0) {
    result.problem = LayoutProblem::Empty;
    return result;
  }
  if (lines > kMostLayoutLines) {
    result.problem = LayoutProblem::TooLong;
    return result;
  }
  const ToolpathReadResult read = ReadToolpathRecords(input);
  if (read.error || read.records.empty()) {
    result.problem = read.error ? LayoutProblem::Damaged : LayoutProblem::Empty;
    return result;
  }
  if (!HasToolpathHeaders(read.records)) {
    result.problem = LayoutProblem::Damaged;
    return result;
  }
  LayoutGrid g = grid;
  g.nx = std::max(g.nx, 1);
  g.ny = std::max(g.ny, 1);
  PassReader reader(read.records);
  int marker = 0;
  std::string out;
  while (std::optional<Pass> pass = reader.next()) {
    PassWriter writer(g, out, marker);
    if (!writer.write(*pass, keepGoing, result.copies)) {
      result.problem = LayoutProblem::Stopped;
      result.copies = 0;
      return result;
    }
    ++result.passes;
  }
  result.text = std::move(out);
  return result;
}

}  // namespace zk
