#include "post/toolpath_post.h"

#include <array>
#include <cmath>
#include <vector>

#include "base/message_table.h"
#include "base/msg_ids.h"
#include "base/number_text.h"
#include "base/point.h"
#include "base/tolerances.h"
#include "post/nc_number.h"
#include "toolpath/operation_params.h"
#include "toolpath/toolpath_records.h"

namespace zk {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Point-cycle markers the copy step inserts; they carry nothing to post.
constexpr int kPointMarkerFirst = 70, kPointMarkerLast = 72;
// Room made for the program at the start: a program is about as long as
// its toolpath file, and growing a string of megabytes copies it.
constexpr size_t kProgramRoomBeyondToolpath = 4096;
// Record 5 and 11 fields read here.
constexpr int kToolWireField = 2;

CompMode ToolCompMode(const ToolpathRecord& r) {
  const double v = FieldValue(r.data, kToolCompModeField);
  if (v == static_cast<double>(CompMode::Computer)) return CompMode::Computer;
  if (v == static_cast<double>(CompMode::Control)) return CompMode::Control;
  return CompMode::Wear;
}

// A position in units of the dialect's last decimal.
struct UnitPoint {
  long long x = 0, y = 0;
  bool operator==(const UnitPoint&) const = default;
};

bool KnownCode(int code) {
  switch (code) {
    case rec::Rapid: case rec::Feed: case rec::ArcCw: case rec::ArcCcw: case rec::CompOff: case rec::Preamble:
    case 6: case 7: case 8: case rec::Header: case rec::Tool: case rec::OperationEnd: case rec::Contour:
    case rec::HeaderSameOffset: case rec::Comment: case rec::TaperPoint: case rec::Stop: case rec::TaperChange:
    case rec::ZRise: case rec::ZChange: case rec::PointListEnd: case rec::PointCycle: case rec::Index:
    case rec::LastFeed:
      return true;
    default:
      return code >= kPointMarkerFirst && code <= kPointMarkerLast;
  }
}
// The first fields of a data line read in one pass, as FieldValue reads
// each (a missing field is 0); index 0 is field 1.
constexpr int kMoveFields = 8;
using MoveNumbers = std::array<double, kMoveFields>;
MoveNumbers ReadNumbers(std::string_view data) {
  MoveNumbers v{};
  int k = 0;
  size_t i = 0;
  while (i < data.size() && k < kMoveFields) {
    while (i < data.size() && data[i] == ' ') ++i;
    const size_t begin = i;
    while (i < data.size() && data[i] != ' ') ++i;
    if (i > begin) v[static_cast<size_t>(k++)] = Val(data.substr(begin, i - begin));
  }
  return v;
}

// Field 1 of a move; anything but a compensation code leaves it in force.
int CompCode(double field1) { return std::fabs(field1) <= kCompCodeRight ? static_cast<int>(field1) : kCompInForce; }
bool IsHeaderCode(int code) { return code == rec::Header || code == rec::HeaderSameOffset; }
bool IsFourAxisCode(int code) { return code >= rec::FourAxisFirst && code <= rec::FourAxisLast; }

// Stops the post at the record being written.
struct Abort {
  PostError error;
};

class NcWriter {
 public:
  NcWriter(const PostDialect& d, size_t room) : d_(d), blockNumber_(d.blockNumberStart) { out_.reserve(room); }

  void run(const std::vector<ToolpathRecord>& records) {
    const ToolpathRecord& firstHeader = checkOrder(records);
    writeStart(firstHeader);
    listControlRegisters(records);
    for (const ToolpathRecord& r : records) {
      line_ = r.line;
      record(r);
    }
    writeEnd();
  }

  std::string take() { return std::move(out_); }
  const PostReport& report() const { return report_; }

 private:
  // The first header, once every move is known to come after one.
  const ToolpathRecord& checkOrder(const std::vector<ToolpathRecord>& records) {
    for (const ToolpathRecord& r : records) {
      if (IsHeaderCode(r.code)) return r;
      if (IsMoveCode(r.code) || IsFourAxisCode(r.code) || r.code == rec::PointCycle)
        throw Abort{{PostError::Problem::MoveBeforeHeader, r.line, std::nullopt}};
    }
    throw Abort{{PostError::Problem::NoOperation, 0, std::nullopt}};
  }

  // --- Program start and end ------------------------------------------------------------

  void writeStart(const ToolpathRecord& header) {
    line_ = header.line;
    const OperationHeader h = ReadHeader(header);
    const std::string program = PaddedNumber(wholeNumber(h.programNumber), d_.programDigits);
    for (std::string b : d_.programStart) {
      for (size_t at = b.find("{program}"); at != std::string::npos; at = b.find("{program}", at + program.size()))
        b.replace(at, 9, program);
      raw(b);
    }
    at_ = {units(h.homeX), units(h.homeY)};
    atPath_ = {h.homeX, h.homeY};
    if (d_.setPosition) block("G92 X" + text(at_.x) + " Y" + text(at_.y));
    block(d_.incremental ? "G91" : "G90");
  }

  // The value each register must hold for the operations the control
  // offsets, before anything moves: the operator sets them from this list.
  // One register asked for two values cannot be set for both.
  void listControlRegisters(const std::vector<ToolpathRecord>& records) {
    std::map<long long, long long> values;  // offset number -> value in units
    CompMode mode = CompMode::Wear;
    double value = 0;
    int toolLine = 0;
    for (const ToolpathRecord& r : records) {
      line_ = r.line;
      if (r.code == rec::Tool) {
        mode = ToolCompMode(r);
        value = FieldValue(r.data, kToolCompValueField);
        toolLine = r.line;
      } else if (IsHeaderCode(r.code) && mode == CompMode::Control) {
        const long long number = wholeNumber(ReadHeader(r).offsetNumber);
        const long long v = units(value);
        const auto [at, added] = values.emplace(number, v);
        if (!added && at->second != v) throw Abort{{PostError::Problem::RegisterConflict, toolLine, std::nullopt}};
        mode = CompMode::Wear;  // a header without its own tool record is the program's
      }
    }
    for (const auto& [number, v] : values)
      comment(d_.controlRegisterWord + PaddedNumber(number, d_.compRegisterDigits) + " = " + text(v));
  }

  void writeEnd() {
    endCycle();
    endCut();
    if (pendingCompOff_) block(d_.compOff);
    for (const std::string& b : d_.programEnd) raw(b);
  }

  // --- Records --------------------------------------------------------------------------

  void record(const ToolpathRecord& r) {
    const bool taperMarker = r.code == rec::TaperPoint || r.code == rec::TaperChange;
    switch (r.code) {
      case rec::Rapid: case rec::Feed: straight(r); break;
      case rec::ArcCw: case rec::ArcCcw: arc(r); break;
      case 6: case 7: case 8: fourAxis(r); break;
      case rec::CompOff: pendingCompOff_ = true; break;
      case rec::Header: case rec::HeaderSameOffset: header(r); break;
      case rec::Tool:
        compMode_ = ToolCompMode(r);
        info("WIRE " + fieldText(r, kToolWireField));
        break;
      case rec::OperationEnd: endCut(); info("END OF OPERATION"); break;
      case rec::Contour: contour(r); break;
      case rec::Comment: if (!r.data.empty()) comment(r.data); break;
      case rec::Stop: stop(); break;
      case rec::ZRise: case rec::ZChange: zChange(r); break;
      case rec::PointCycle: point(r); break;
      case rec::PointListEnd: endCycle(); break;
      case rec::Index: info("INDEX " + fieldText(r, 1)); break;
      case rec::LastFeed: info("LAST FEED"); break;
      case rec::Preamble: case rec::TaperPoint: case rec::TaperChange: break;
      default:
        if (!KnownCode(r.code)) {
          ++report_.commentedRecords[r.code];
          comment("RECORD " + std::to_string(r.code) + (r.data.empty() ? "" : ": " + r.data));
        }
        break;
    }
    taperArmed_ = taperMarker || (taperArmed_ && !IsMoveCode(r.code));
  }

  void header(const ToolpathRecord& r) {
    endCut();
    const OperationHeader h = ReadHeader(r);
    ++report_.operations;
    offsetNumber_ = wholeNumber(h.offsetNumber);
    compOnCutPending_ = kCompInForce;
    feed_ = h.feed;
    level_ = h.workingZ;
    // Without threading at the start the wire is taken to be in already.
    if (!d_.threadAtStart) threaded_ = true;
    info("OPERATION " + std::to_string(report_.operations) + " OFFSET " + std::to_string(offsetNumber_));
    if (!d_.registerWord.empty())
      block(d_.registerWord + PaddedNumber(wholeNumber(h.generatorRegister), d_.registerDigits));
  }

  void contour(const ToolpathRecord& r) {
    const bool end = r.data.find(kContourEndKeyword) != std::string::npos || r.data.find("End.C") != std::string::npos;
    if (d_.contourMarkers) comment(end ? "CONTOUR END" : "CONTOUR START");
    if (end) endCut();
  }

  void stop() {
    if (d_.cutAtStop && threaded_ && !d_.wireCut.empty()) {
      block(d_.wireCut);
      threaded_ = false;
    }
    block(d_.stopWord);
  }

  void zChange(const ToolpathRecord& r) {
    level_ = FieldValue(r.data, 2);
    if (d_.zChangeComments) comment("Z " + NumberText(level_));
  }

  void point(const ToolpathRecord& r) {
    const UnitPoint p{units(FieldValue(r.data, 2)), units(FieldValue(r.data, 3))};
    if (!d_.pointCycleBlocks) {
      comment("POINT X" + text(p.x) + " Y" + text(p.y));
      return;
    }
    block("G81 " + xyWords(p, true));
    cycle_ = true;
    at_ = p;
    atPath_ = {FieldValue(r.data, 2), FieldValue(r.data, 3)};
  }

  // The end of a cut: taper and wire state do not carry into the next operation.
  void endCut() {
    if (taper_ != 0) {
      block(taperWords(0));
      taper_ = 0;
    }
    if (threaded_ && d_.cutAtEnd && !d_.wireCut.empty()) {
      block(d_.wireCut);
      threaded_ = false;
    }
  }

  // --- Moves ----------------------------------------------------------------------------

  void beforeCut(double z, bool taperCarrier) {
    if (!threaded_) {
      if (!d_.wireThread.empty()) block(d_.wireThread);
      threaded_ = true;
    }
    if (!taperCarrier) return;
    // The writer puts a taper move's angle in Z, which otherwise holds the level.
    if (!taperArmed_ && std::fabs(z - level_) <= kSameLevel) return;
    const double angle = std::fabs(z) <= kNoTaperAngle ? 0 : z;
    const long long a = units(angle);
    if (a == units(taper_)) return;
    block(taperWords(angle));
    taper_ = angle;
  }

  std::string taperWords(double angle) const {
    const long long a = units(angle);
    if (d_.taperForm == PostDialect::TaperForm::TWord) return d_.taperWord + text(a);
    if (a == 0) return d_.taperOff;
    return (a > 0 ? d_.taperLeft : d_.taperRight) + " " + d_.taperAngleWord + text(a < 0 ? -a : a);
  }

  // The compensation words a move carries; with the dialect placing them in
  // a block of their own they are written here and the move carries none.
  std::string compWords(int code, bool rapid = false) {
    std::string w;
    if (d_.compOnCut && (code == kCompCodeLeft || code == kCompCodeRight || code == kCompInForce)) {
      if (rapid && code != kCompInForce) {
        compOnCutPending_ = code;  // the first cut turns it on
        return w;
      }
      if (!rapid && code == kCompInForce && compOnCutPending_ != kCompInForce) code = compOnCutPending_;
      if (!rapid) compOnCutPending_ = kCompInForce;
    }
    if (compMode_ == CompMode::Computer) {
      // The path is the wire's own: the control must not move it again.
      pendingCompOff_ = false;
      return w;
    }
    if (code == kCompCodeLeft || code == kCompCodeRight) {
      w = code == kCompCodeLeft ? d_.compLeft : d_.compRight;
      const std::string& reg = compMode_ == CompMode::Control ? d_.controlRegisterWord : d_.compRegisterWord;
      if (!reg.empty()) w += " " + reg + PaddedNumber(offsetNumber_, d_.compRegisterDigits);
      pendingCompOff_ = false;
    } else if (code == kCompCodeOff || pendingCompOff_) {
      w = d_.compOff;
      pendingCompOff_ = false;
    }
    ownCompBlock_ = d_.compOwnBlock && !w.empty();
    if (ownCompBlock_) {
      block(w);
      w.clear();
    }
    return w;
  }

  std::string feedWord(double moveFeed) {
    const double f = moveFeed > 0 ? moveFeed : feed_;
    if (d_.feedWord.empty() || !(f > 0)) return {};
    const long long u = units(f);
    if (u == lastFeed_) return {};
    lastFeed_ = u;
    return " " + d_.feedWord + text(u);
  }

  // X and Y of a target; in absolute form only the axes that change, both
  // when `both` is set.
  std::string xyWords(UnitPoint to, bool both) const {
    const long long dx = to.x - at_.x, dy = to.y - at_.y;
    std::string w;
    if (both || dx != 0) w += "X" + text(d_.incremental ? dx : to.x);
    if (both || dy != 0) w += std::string(w.empty() ? "" : " ") + "Y" + text(d_.incremental ? dy : to.y);
    return w;
  }

  // A move's fields, read here rather than through the shared move reader
  // so that a damaged compensation field is simply no compensation code.
  struct Fields {
    Point3 to;
    Point2 centre;
    double feed = 0;
    int comp = kCompInForce;
  };
  static Fields MoveFields(const ToolpathRecord& r) {
    const MoveNumbers n = ReadNumbers(r.data);
    if (IsStraightMoveCode(r.code)) return {{n[1], n[2], n[3]}, {}, n[4], CompCode(n[0])};
    return {{n[2], n[3], n[6]}, {n[4], n[5]}, n[7], CompCode(n[0])};
  }

  void straight(const ToolpathRecord& r) {
    const Fields f = MoveFields(r);
    const UnitPoint to{units(f.to.x), units(f.to.y)};
    const bool rapid = r.code == rec::Rapid;
    if (!rapid) beforeCut(f.to.z, true);
    const int code = f.comp;
    const bool compChange = code == kCompCodeLeft || code == kCompCodeRight || code == kCompCodeOff || pendingCompOff_;
    atPath_ = f.to.xy();
    if (to == at_ && !compChange) return;  // nothing moves
    const std::string comp = compWords(code, rapid);
    if (to == at_ && comp.empty()) return;  // the change went into its own block, waits, or was none
    std::string b = rapid ? "G00" : "G01";
    if (!comp.empty()) b += " " + comp;
    // The move a compensation change applies to names both axes, as the control reads it.
    b += " " + xyWords(to, !comp.empty() || ownCompBlock_);
    if (!rapid) b += feedWord(f.feed);
    motion(b);
    at_ = to;
  }

  void arc(const ToolpathRecord& r) {
    const Fields f = MoveFields(r);
    const Point2 s = atPath_, e = f.to.xy(), c = f.centre;
    const double r1 = std::hypot(s.x - c.x, s.y - c.y), r2 = std::hypot(e.x - c.x, e.y - c.y);
    if (!(std::fabs(r1 - r2) <= kArcEndRadiusMismatch)) throw Abort{{PostError::Problem::ArcNotOnCircle, line_, std::nullopt}};
    beforeCut(f.to.z, true);
    atPath_ = e;
    const UnitPoint to{units(e.x), units(e.y)}, centre{units(c.x), units(c.y)};
    const bool ccw = r.code == rec::ArcCcw;
    if (to == at_) {
      // Ends that meet are a full circle when their angles about the centre
      // agree, as the backplot draws it; otherwise an arc too short to write.
      const double a1 = std::atan2(s.y - c.y, s.x - c.x) * 180 / kPi, a2 = std::atan2(e.y - c.y, e.x - c.x) * 180 / kPi;
      if (centre == at_ || !SameAngle(std::remainder(a2 - a1, 360.0), 0.0)) return;
    }
    const std::string comp = compWords(f.comp);
    if (to == at_ && d_.splitFullCircles) {
      const UnitPoint opposite{2 * centre.x - at_.x, 2 * centre.y - at_.y};
      arcBlock(opposite, centre, ccw, comp, f.feed);
      arcBlock(to, centre, ccw, {}, f.feed);
      return;
    }
    arcBlock(to, centre, ccw, comp, f.feed);
  }

  void arcBlock(UnitPoint to, UnitPoint centre, bool ccw, const std::string& comp, double moveFeed) {
    std::string b = ccw ? "G03" : "G02";
    if (!comp.empty()) b += " " + comp;
    b += " " + xyWords(to, true);
    if (d_.arcForm == PostDialect::ArcForm::Radius) {
      const double sx = static_cast<double>(at_.x - centre.x), sy = static_cast<double>(at_.y - centre.y);
      const double ex = static_cast<double>(to.x - centre.x), ey = static_cast<double>(to.y - centre.y);
      double sweep = std::atan2(ey, ex) - std::atan2(sy, sx);
      if (!ccw) sweep = -sweep;
      while (sweep < 0) sweep += 2 * kPi;
      const long long radius = std::llround(std::hypot(sx, sy));
      b += " R" + text(sweep > kPi ? -radius : radius);
    } else {
      const UnitPoint ij = d_.absoluteCentre ? centre : UnitPoint{centre.x - at_.x, centre.y - at_.y};
      b += " I" + text(ij.x) + " J" + text(ij.y);
    }
    b += feedWord(moveFeed);
    motion(b);
    at_ = to;
  }

  void fourAxis(const ToolpathRecord& r) {
    const MoveNumbers n = ReadNumbers(r.data);
    const double x = n[1], y = n[2], z = n[3], u = n[4], v = n[5], w = n[6];
    beforeCut(z, false);
    const UnitPoint to{units(x), units(y)};
    // The upper guide in the dialect's form: where it is, or its offset from the lower one.
    const UnitPoint uv{units(u) - (d_.uvRelative ? to.x : 0), units(v) - (d_.uvRelative ? to.y : 0)};
    const std::string comp = compWords(CompCode(n[0]));
    std::string b = "G01";
    if (!comp.empty()) b += " " + comp;
    b += " " + xyWords(to, true);
    if (d_.guideLevels && units(z) != guideZ_) b += " Z" + text(guideZ_ = units(z));
    b += " U" + text(d_.incremental ? uv.x - uv_.x : uv.x) + " V" + text(d_.incremental ? uv.y - uv_.y : uv.y);
    if (d_.guideLevels && units(w) != guideW_) b += " W" + text(guideW_ = units(w));
    b += feedWord(n[7]);
    motion(b);
    at_ = to;
    uv_ = uv;
    atPath_ = {x, y};
  }

  // --- Blocks ---------------------------------------------------------------------------

  // A list of start holes not closed by its record 80 is closed before
  // the wire moves again.
  void endCycle() {
    if (cycle_) block("G80");
    cycle_ = false;
  }

  void motion(const std::string& b) {
    endCycle();
    ++report_.motionBlocks;
    block(b);
  }

  void block(const std::string& words) {
    if (words.empty()) return;
    const size_t begin = out_.size();
    if (d_.blockNumbers) {
      out_ += 'N';
      out_ += std::to_string(blockNumber_);
      out_ += ' ';
      blockNumber_ += d_.blockNumberStep;
    }
    out_ += words;
    if (d_.maxLineLength > 0 && out_.size() - begin > static_cast<size_t>(d_.maxLineLength))
      throw Abort{{PostError::Problem::BlockTooLong, line_, std::nullopt}};
    out_ += d_.lineEnding;
  }

  // A comment keeps its text readable but can neither end early nor hide a
  // block: brackets and line breaks are replaced, and it is cut to fit.
  void comment(std::string_view text) {
    std::string t;
    for (char c : text) {
      if (c == '(') t += '[';
      else if (c == ')') t += ']';
      else t += static_cast<unsigned char>(c) < 32 ? ' ' : c;
    }
    std::string b = d_.semicolonComments ? "; " + t : "(" + t + ")";
    if (d_.maxLineLength > 0 && static_cast<int>(b.size()) > d_.maxLineLength) {
      b.resize(static_cast<size_t>(d_.maxLineLength));
      if (!d_.semicolonComments) b.back() = ')';
    }
    raw(b);
  }
  void info(const std::string& text) {
    if (d_.infoComments) comment(text);
  }

  void raw(const std::string& line) {
    out_ += line;
    out_ += d_.lineEnding;
  }

  // --- Numbers --------------------------------------------------------------------------

  long long units(double v) const {
    const std::optional<long long> u = NcUnits(v, d_.numbers.decimals);
    if (!u) throw Abort{{PostError::Problem::ValueTooLarge, line_, std::nullopt}};
    return *u;
  }
  std::string text(long long u) const { return NcUnitsText(u, d_.numbers); }
  long long wholeNumber(double v) const {
    if (!(std::fabs(v) < kLargestNcValue)) throw Abort{{PostError::Problem::ValueTooLarge, line_, std::nullopt}};
    return std::llround(std::fabs(v));
  }
  std::string fieldText(const ToolpathRecord& r, int n) const {
    const std::vector<std::string_view> f = SplitFields(r.data);
    return n <= static_cast<int>(f.size()) ? std::string(f[static_cast<size_t>(n - 1)]) : std::string("0");
  }

  const PostDialect& d_;
  std::string out_;
  PostReport report_;
  int line_ = 0;
  long long blockNumber_ = 0;

  UnitPoint at_;        // where the program has put the wire, in units
  UnitPoint uv_;        // the U and V words' values last written
  Point2 atPath_;       // where the toolpath has put it
  long long guideZ_ = -1, guideW_ = -1;
  long long lastFeed_ = -1;
  long long offsetNumber_ = 0;
  double feed_ = 0;
  double level_ = 0;    // the Z of ordinary moves
  double taper_ = 0;    // the taper angle in force
  bool taperArmed_ = false;
  bool cycle_ = false;  // a G81 is in force
  bool threaded_ = false;
  bool pendingCompOff_ = false;
  CompMode compMode_ = CompMode::Wear;  // from the operation's tool record
  bool ownCompBlock_ = false;  // the last compensation words went into a block of their own
  int compOnCutPending_ = kCompInForce;  // G41/G42 a rapid asked for, for the first cut
};

}  // namespace

PostResult PostToolpath(std::string_view toolpathText, const PostDialect& dialect) {
  PostResult result;
  ToolpathReadResult read = ReadToolpathRecords(toolpathText);
  if (read.error) {
    result.error = PostError{PostError::Problem::Unreadable, read.error->line, read.error};
    return result;
  }
  NcWriter w(dialect, toolpathText.size() + kProgramRoomBeyondToolpath);
  try {
    w.run(read.records);
  } catch (const Abort& a) {
    result.error = a.error;
    result.report = w.report();
    return result;
  }
  result.program = w.take();
  result.report = w.report();
  return result;
}

std::string PostErrorText(const MessageTable& texts, const PostError& e) {
  using P = PostError::Problem;
  if (e.problem == P::Unreadable && e.read) return ToolpathReadErrorText(texts, *e.read);
  if (e.problem == P::NoOperation) return texts(msg::PostNoOperation);
  std::string s = texts(msg::ToolpathLine) + std::to_string(e.line);
  switch (e.problem) {
    case P::MoveBeforeHeader: return s + texts(msg::PostMoveBeforeHeader);
    case P::ArcNotOnCircle: return s + texts(msg::PostArcNotOnCircle);
    case P::ValueTooLarge: return s + texts(msg::PostValueTooLarge);
    case P::BlockTooLong: return s + texts(msg::PostBlockTooLong);
    case P::RegisterConflict: return s + texts(msg::PostRegisterConflict);
    case P::Unreadable: case P::NoOperation: break;
  }
  return s;
}

std::string PostReportText(const MessageTable& texts, const PostReport& r) {
  if (r.commentedRecords.empty()) return {};
  std::string s = texts(msg::PostRecordsAsComments);
  bool first = true;
  for (const auto& [code, count] : r.commentedRecords) {
    if (!first) s += ", ";
    first = false;
    s += std::to_string(code) + ": " + std::to_string(count);
  }
  return s;
}

}  // namespace zk
