/*
 * Replays a toolpath file as a series of drawable moves while adding up rapid and feed distance,
 * feed time, tools used and the path's extents. Open reads the records, and the caller then calls
 * next until it reports finished. Each call reads records until one gives a move, which pace
 * measures, colours, shows in the status line and marks with the wait the current mode asks for;
 * press changes that mode from keys. The latest operation header sets the reference Z, feed and
 * offset number for every move after it, and finish ends with a rapid home and the analysis text.
 */
#include "exchange/backplot.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/host.h"
#include "base/message_table.h"
#include "base/msg_ids.h"
#include "base/number_format.h"
#include "base/settings.h"
#include "base/support.h"
#include "base/tolerances.h"
#include "files/file_system.h"
#include "store/element.h"

namespace zk {

namespace {
// Operation kind whose path is drawn without the wire-diameter margin.
constexpr double kKindWithoutMargin = 2;
// A drill's wire circle is followed by this pause while feed rates are simulated.
constexpr double kDrillPause = 0.2;
// Automatic mode refreshes the analysis text only for pauses at least this long.
constexpr double kAnalysisRefreshPause = 0.3;

constexpr const char* kExtentPattern = "#####0.0#";
constexpr const char* kDistancePattern = "#######0.0#";
constexpr const char* kTimePattern = "#####0.0#";
constexpr const char* kCountPattern = "###0";
constexpr const char* kCoordinatePattern = "#####0.0###";

// Offset numbers as the file holds them, kept in range whatever a damaged
// file says.
int WholeNumber(double v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<int>(std::lround(std::clamp(v, -2e9, 2e9)));
}

// Feed, register and scaled feed pass through this, so a zero read from the file does not become
// the divisor of feed time.
double OneWhenZero(double v) { return v == 0 ? 1 : v; }

double Distance(const Point3& a, const Point3& b) {
  return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
}
double PlanarDistance(const Point3& a, const Point3& b) { return std::hypot(b.x - a.x, b.y - a.y); }

std::string WithoutBlanks(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
  return s;
}

// The sweep of an arc in its own direction, in degrees. Ends in the same
// direction from the centre make a full circle, however the last bits of
// their coordinates fall and on whichever side of 0 degrees they lie.
double Sweep(double startDeg, double endDeg, bool clockwise) {
  // Counter-clockwise from 350° to 10°, d is -340; fmod leaves it and adding 360 turns it into 20.
  // Clockwise from 10° to 350° also gives 20. A zero remainder becomes 360, so a finite result
  // lies above 0 and at most 360.
  if (SameDirection(startDeg, endDeg)) return 360;
  double d = clockwise ? startDeg - endDeg : endDeg - startDeg;
  d = std::fmod(d, 360.0);
  if (d <= 0) d += 360;
  return d;
}
}  // namespace

BackplotOptions BackplotOptionsFromSettings(const Settings& s) {
  // Options not set here keep their BackplotOptions defaults.
  BackplotOptions o;
  o.noAddPath = s.noAddPath;
  o.homeMoveOff = s.homeMoveOff;
  o.roundFields = s.backplotWithDecimalPlaces;
  o.delay = s.backPlotDelay;
  o.autoAnalyse = s.autoAnalyse;
  o.notPostOut = s.notPostOut;
  return o;
}

BackplotKey BackplotKeyOf(int key) {
  // press consumes Ignored keys with no effect but returns false for None keys, so the caller can
  // pass those on. Only an upper-case O runs to the next operation.
  switch (key) {
    case ' ': return BackplotKey::Step;
    case 'S':
    case 's': return BackplotKey::Single;
    case 'A':
    case 'a': return BackplotKey::Automatic;
    case 'O': return BackplotKey::NextOperation;
    case '+': return BackplotKey::PlotToEnd;
    case kEscapeKey: return BackplotKey::Stop;
    case 'D':
    case 'F':
    case 'H':
    case 'R':
    case 'Z': return BackplotKey::Ignored;
    default: return BackplotKey::None;
  }
}

void BackplotExtents::add(const Point3& p, double margin) {
  // The margin widens only the plan box; the Z limits take the point's own height.
  addPlanar(p, margin);
  minZ = std::min(minZ, p.z);
  maxZ = std::max(maxZ, p.z);
}

void BackplotExtents::addPlanar(const Point3& p, double margin) {
  minX = std::min(minX, p.x - margin);
  maxX = std::max(maxX, p.x + margin);
  minY = std::min(minY, p.y - margin);
  maxY = std::max(maxY, p.y + margin);
}

std::string BackplotAnalysisText(const BackplotTotals& t, bool showExtents, const MessageTable& texts) {
  auto extent = [](double v) { return WithoutBlanks(FormatValue(kExtentPattern, v)); };
  std::string s;
  if (showExtents) {
    const BackplotExtents& e = t.extents;
    s += "<X" + extent(e.minX) + ":" + extent(e.maxX) + texts(msg::YLabel) + extent(e.minY) + ":" +
         extent(e.maxY) + ">\n";
    // The Z range prints 0:0 whenever minZ is above maxZ.
    const bool movedInZ = e.minZ <= e.maxZ;
    s += "<Z" + extent(movedInZ ? e.minZ : 0) + ":" + extent(movedInZ ? e.maxZ : 0) + ">\n";
  }
  s += texts(msg::RapidDistance) + FormatValue(kDistancePattern, t.rapidDistance) + "\n";
  s += texts(msg::FeedDistance) + FormatValue(kDistancePattern, t.feedDistance) + "\n";
  s += texts(msg::FeedTime) + FormatValue(kTimePattern, t.feedTime) + "\n";
  s += texts(msg::ToolsUsed) + FormatValue(kCountPattern, t.tools);
  return s;
}

Backplot::Backplot(ToolpathReadResult file, std::string path, BackplotOptions options, Host& host,
                   const MessageTable& texts)
    : records_(std::move(file.records)),
      error_(std::move(file.error)),
      path_(std::move(path)),
      options_(std::move(options)),
      host_(host),
      texts_(texts) {
  // The progress bar spans the record count; next advances it record by record, and finish or Stop
  // hides it.
  host_.progressShow(static_cast<int>(records_.size()));
}

std::optional<Backplot> Backplot::Open(const std::string& path, const BackplotOptions& options, Host& host,
                                       const MessageTable& texts) {
  std::string bytes;
  if (!FileExists(path) || ReadWholeFile(path, bytes)) {
    host.setStatus(texts(msg::FileOpenBracket) + path + texts(msg::NotFound));
    return std::nullopt;
  }
  return Backplot(ReadToolpathRecords(bytes), path, options, host, texts);
}

bool Backplot::press(BackplotKey key) {
  // Only Step, Single or Stop leave PlotToEnd: Automatic, ToggleAutomatic and NextOperation keep
  // it. Stop acts once, and later Stops are still consumed but change nothing.
  switch (key) {
    case BackplotKey::None: return false;
    case BackplotKey::Ignored: return true;
    case BackplotKey::Step:
      mode_ = BackplotMode::Single;
      stepPending_ = true;
      return true;
    case BackplotKey::Single:
      mode_ = BackplotMode::Single;
      return true;
    case BackplotKey::Automatic:
      if (mode_ != BackplotMode::PlotToEnd) mode_ = BackplotMode::Automatic;
      return true;
    case BackplotKey::ToggleAutomatic:
      if (mode_ != BackplotMode::PlotToEnd)
        mode_ = mode_ == BackplotMode::Automatic ? BackplotMode::Single : BackplotMode::Automatic;
      return true;
    case BackplotKey::NextOperation:
      if (mode_ != BackplotMode::PlotToEnd) mode_ = BackplotMode::ToNextOperation;
      return true;
    case BackplotKey::PlotToEnd:
      mode_ = BackplotMode::PlotToEnd;
      plotToEndTicked_ = true;
      return true;
    case BackplotKey::Stop:
      if (!finished_) {
        finished_ = stopped_ = true;
        host_.setStatus("");
        host_.progressHide();
      }
      return true;
  }
  return false;
}

double Backplot::round(double v) const { return options_.roundFields ? QZROUND(v, options_.decimalPlaces) : v; }

double Backplot::field(const ToolpathRecord& r, int k) const { return round(FieldValue(r.data, k)); }

double Backplot::effectiveFeed() const {
  return OneWhenZero(header_.feed * header_.generatorRegister);
}

bool Backplot::operationVisible() const {
  // A move is hidden when its operation's offset number is listed, or when its operation's ordinal
  // is unticked. The ordinal is totals_.operations, which counts every header starting from 1.
  const auto& hidden = options_.hiddenOffsets;
  const auto& unticked = options_.hiddenOperations;
  return std::find(hidden.begin(), hidden.end(), header_.offsetNumber) == hidden.end() &&
         std::find(unticked.begin(), unticked.end(), totals_.operations) == unticked.end();
}

BackplotStep Backplot::next() {
  // Once finished, every call returns a bare finished step with no move.
  if (finished_) {
    BackplotStep done;
    done.finished = true;
    return done;
  }
  stepPending_ = false;
  // Records that yield no move are consumed silently, so one call may read many records.
  while (next_ < records_.size()) {
    const ToolpathRecord& r = records_[next_++];
    host_.progressValue(static_cast<int>(next_));
    if (std::optional<BackplotMove> m = interpret(r)) {
      // The flag set by a contour record waits through rapids and marks the first feed, arc, wire
      // or drill move after it.
      if (contourStartPending_ && m->kind != BackplotMoveKind::Rapid) {
        m->contourStart = true;
        contourStartPending_ = false;
      }
      return pace(*m);
    }
  }
  return finish();
}

std::optional<BackplotMove> Backplot::interpret(const ToolpathRecord& r) {
  switch (r.code) {
    case rec::Comment: comment_ = r.data; return std::nullopt;
    case rec::Header:
    case rec::HeaderSameOffset: return header(r);
    case rec::Tool: {
      wireDiameter_ = field(r, 2);
      // A path colour below 1 is derived from the offset number. Offset 3 gives 3%9+4 = 7, and
      // offset 9 gives 4, which is bumped to 5, so non-negative offsets give colours 5 to 12.
      int colour = WholeNumber(field(r, 6));
      if (colour < 1) {
        colour = header_.offsetNumber % 9 + 4;
        if (colour == 4) colour = 5;
      }
      pathColourIndex_ = colour;
      return std::nullopt;
    }
    case rec::Rapid:
    case rec::Feed: return straight(r);
    case rec::ArcCw:
    case rec::ArcCcw: return arc(r);
    case rec::FourAxisFirst:
    case rec::FourAxisFirst + 1:
    case rec::FourAxisLast: return wireLine(r);
    case rec::PointCycle: return drill(r);
    case rec::Contour:
      // The next move starts the contour proper: where the lead-in meets it.
      contourStartPending_ = r.data == kContourStartKeyword;
      return std::nullopt;
    default: return std::nullopt;  // markers, operation ends and codes no reader needs
  }
}

std::optional<BackplotMove> Backplot::header(const ToolpathRecord& r) {
  // Both header kinds count an operation, but only a full header counts a tool, updates header_
  // and yields a move.
  ++totals_.operations;
  headerTexts_ = [&] {
    std::vector<std::string> t;
    for (std::string_view f : SplitFields(r.data)) {
      if (t.size() == kHeaderFields) break;
      t.emplace_back(f);
    }
    return t;
  }();
  // Either header ends a run to the next operation: the replay waits here.
  if (mode_ == BackplotMode::ToNextOperation) mode_ = BackplotMode::Single;
  if (r.code == rec::HeaderSameOffset) return std::nullopt;  // the values in force stay

  OperationHeader h = ReadHeader(r);
  for (double* v : {&h.referenceZ, &h.kind, &h.offsetNumber, &h.feed, &h.generatorRegister, &h.scaledFeed,
                    &h.startX, &h.startY, &h.workingZ, &h.homeX, &h.homeY, &h.approachZ})
    *v = round(*v);
  ++totals_.tools;
  header_.seen = true;
  header_.referenceZ = h.referenceZ;
  header_.kind = h.kind;
  header_.offsetNumber = WholeNumber(h.offsetNumber);
  // firstOffset_ keeps only the first full header's offset; pace compares later offsets with it.
  if (!firstOffset_) firstOffset_ = header_.offsetNumber;
  header_.feed = OneWhenZero(h.feed);
  header_.generatorRegister = OneWhenZero(h.generatorRegister);
  header_.feedFactor = OneWhenZero(h.scaledFeed);
  header_.home = {h.homeX, h.homeY, h.approachZ + h.referenceZ};
  header_.start = {h.startX, h.startY, h.workingZ + h.referenceZ};
  // The tool is placed at home before the rapid to the start, so each full header opens its
  // operation with a rapid from home to the start point.
  position_ = header_.home;
  return rapidTo(header_.start, r.line);
}

BackplotMove Backplot::rapidTo(const Point3& to, int line) {
  // Leaves position_ unchanged; pace advances it once the move has been accounted.
  BackplotMove m;
  m.kind = BackplotMoveKind::Rapid;
  m.from = position_;
  m.to = to;
  m.colour = cc::Rapid;
  m.line = line;
  return m;
}

std::optional<BackplotMove> Backplot::straight(const ToolpathRecord& r) {
  std::optional<MoveRecord> mv = ReadMove(r);
  // An unreadable move record produces no move. Z gets the header's reference Z added after
  // rounding.
  if (!mv) return std::nullopt;
  const Point3 to{round(mv->to.x), round(mv->to.y), round(mv->to.z) + header_.referenceZ};
  if (r.code == rec::Rapid) return rapidTo(to, r.line);
  BackplotMove m;
  m.kind = BackplotMoveKind::Line;
  m.from = position_;
  m.to = to;
  m.line = r.line;
  return m;
}

std::optional<BackplotMove> Backplot::arc(const ToolpathRecord& r) {
  std::optional<MoveRecord> mv = ReadMove(r);
  if (!mv) return std::nullopt;
  BackplotMove m;
  m.kind = BackplotMoveKind::Arc;
  m.from = position_;
  m.to = {round(mv->to.x), round(mv->to.y), round(mv->to.z) + header_.referenceZ};
  m.centre = {round(mv->centre.x), round(mv->centre.y)};
  // The radius is measured from the end point to the centre and made negative for clockwise arcs,
  // and pace reads that sign back as the direction. endAngle holds only until pace replaces it
  // with the start angle plus the sweep.
  const double r0 = std::hypot(m.to.x - m.centre.x, m.to.y - m.centre.y);
  m.radius = r.code == rec::ArcCw ? -r0 : r0;
  m.startAngle = QZRADTODEG(QZANG(m.from.x - m.centre.x, m.from.y - m.centre.y));
  m.endAngle = QZRADTODEG(QZANG(m.to.x - m.centre.x, m.to.y - m.centre.y));
  m.line = r.line;
  return m;
}

std::optional<BackplotMove> Backplot::wireLine(const ToolpathRecord& r) {
  BackplotMove m;
  m.kind = BackplotMoveKind::WireLine;
  m.from = position_;
  // The lower point comes from fields 2 to 4 and the upper point from fields 5 to 7, both raised
  // by the reference Z.
  m.to = {field(r, 2), field(r, 3), field(r, 4) + header_.referenceZ};
  m.upper = {field(r, 5), field(r, 6), field(r, 7) + header_.referenceZ};
  m.line = r.line;
  return m;
}

std::optional<BackplotMove> Backplot::drill(const ToolpathRecord& r) {
  BackplotMove m;
  m.kind = BackplotMoveKind::Drill;
  m.from = position_;
  // Unlike the other moves, the drill's Z is field 12 as read, without the reference Z; depth and
  // retract are taken as magnitudes.
  m.to = {field(r, 2), field(r, 3), field(r, 12)};
  m.depth = std::fabs(field(r, 11));
  m.retract = std::fabs(field(r, 12));
  m.line = r.line;
  return m;
}

void Backplot::account(const BackplotMove& m, double sweepDegrees) {
  // Operations of kind 2 are bounded without the wire-diameter margin.
  const double margin = header_.kind == kKindWithoutMargin ? 0 : wireDiameter_;
  BackplotExtents& box = totals_.extents;
  const double feed = effectiveFeed();
  switch (m.kind) {
    case BackplotMoveKind::Rapid:
      totals_.rapidDistance += Distance(m.from, m.to);
      box.addPlanar(m.from, margin);
      box.addPlanar(m.to, margin);
      break;
    case BackplotMoveKind::Line:
    case BackplotMoveKind::WireLine:
      totals_.feedDistance += Distance(m.from, m.to);
      // Feed time adds plan length and height change: a move of 3 by 4 in plan with no Z change,
      // at an effective feed of 2, takes (5+0)/2 = 2.5.
      totals_.feedTime += (PlanarDistance(m.from, m.to) + std::fabs(m.to.z - m.from.z)) / feed;
      if (m.kind == BackplotMoveKind::WireLine) {
        box.add(m.to, margin);
        box.add(m.upper, margin);
      } else {
        box.addPlanar(m.to, margin);
      }
      break;
    case BackplotMoveKind::Arc: {
      // The arc length comes from the sweep pace measured: radius 5 over 90° gives 2π·5·90/360,
      // about 7.85.
      const double length = 2 * std::numbers::pi * std::fabs(m.radius) * sweepDegrees / 360;
      totals_.feedDistance += length;
      totals_.feedTime += (length + std::fabs(m.to.z - m.from.z)) / feed;
      box.addPlanar(m.to, margin);
      break;
    }
    case BackplotMoveKind::Drill: {
      totals_.feedDistance += m.depth;
      totals_.feedTime += m.depth / feed;
      // A drill feeds down its depth and adds twice its retract as rapid travel, for the move down
      // and the move back up.
      totals_.rapidDistance += 2 * m.retract;
      box.add(m.to, margin);
      break;
    }
  }
}

void Backplot::show(const BackplotMove& m) {
  std::string s;
  // With noAddPath set, the operation number is left off the status text; the text is also kept in
  // moveText_.
  if (!options_.noAddPath) s = texts_(msg::PathWord) + std::to_string(totals_.operations) + " ";
  switch (m.kind) {
    case BackplotMoveKind::Rapid: s += texts_(msg::RapidWord); break;
    case BackplotMoveKind::Line: s += texts_(msg::LineCaption); break;
    case BackplotMoveKind::Arc: s += texts_(msg::ArcCaption); break;
    case BackplotMoveKind::WireLine: s += texts_(msg::WireLineWord); break;
    case BackplotMoveKind::Drill: s += texts_(msg::DrillWord); break;
  }
  s += texts_(msg::ToolSuffix) + std::to_string(header_.offsetNumber);
  if (options_.fourAxisDisplay) {
    s += texts_(msg::TimeSuffix) + FormatCompact(kTimePattern, totals_.feedTime);
    s += texts_(msg::FeedSuffix) + FormatCompact(kCoordinatePattern, header_.feed);
    s += texts_(msg::RegisterSuffix) + FormatCompact(kCoordinatePattern, header_.generatorRegister);
  }
  if (m.kind == BackplotMoveKind::WireLine) {
    auto v = [](double x) { return FormatCompact(kCoordinatePattern, x); };
    s += "\n" + texts_(msg::XColon) + v(m.to.x) + texts_(msg::YColon) + v(m.to.y) + texts_(msg::ZColon) + v(m.to.z);
    s += "\n" + texts_(msg::UColon) + v(m.upper.x) + texts_(msg::VColon) + v(m.upper.y) + texts_(msg::WColon) +
         v(m.upper.z);
  }
  moveText_ = s;
  host_.setStatus(s);
}

BackplotStep Backplot::pace(BackplotMove m) {
  double sweep = 0;
  if (m.kind == BackplotMoveKind::Arc) {
    // The end angle follows the sweep measured, so that what is drawn and
    // converted is the arc that was counted (a full circle for equal angles).
    const bool clockwise = m.radius < 0;
    // Counter-clockwise from 350° to 10° gives a sweep of 20 and an endAngle of 370, so the arc
    // drawn is the short one that was counted.
    sweep = Sweep(m.startAngle, m.endAngle, clockwise);
    m.endAngle = m.startAngle + (clockwise ? -sweep : sweep);
  }
  // account reads m.from, the old position; position_ moves only afterwards, so the next move
  // starts at this move's end.
  account(m, sweep);
  position_ = m.to;
  m.wireDiameter = wireDiameter_;
  m.visible = operationVisible();
  if (!m.visible) someInvisible_ = true;
  if (m.kind != BackplotMoveKind::Rapid) {
    // With alternateShade set, feed moves of even-numbered operations take the shade colour.
    const bool shade = options_.alternateShade && totals_.operations % 2 == 0;
    m.colour = m.kind == BackplotMoveKind::WireLine ? cc::Taper : shade ? cc::FeedShade : cc::Feed;
    // Skim passes carry offset numbers of their own: drawn in their path
    // colours, they stand apart from the rough, which keeps the feed colour.
    if (m.kind != BackplotMoveKind::WireLine && firstOffset_ && header_.offsetNumber != *firstOffset_ &&
        pathColourIndex_ > 0)
      m.colour = pathColourIndex_;
  }
  show(m);

  BackplotStep s;
  s.move = m;
  switch (mode_) {
    // Single mode waits for a key after every move. Runs to the next operation or to the end
    // return no wait, so the caller carries straight on.
    case BackplotMode::Single: s.wait = BackplotWait::ForKey; break;
    case BackplotMode::Automatic:
      if (options_.simulateFeedrate) {
        // The progressive drawing paces the replay itself.
        s.pauseSeconds = options_.autoAnalyse ? options_.delay : 0;
        // A drill pauses for at least kDrillPause, even when the delay is zero.
        if (m.kind == BackplotMoveKind::Drill) s.pauseSeconds = std::max(s.pauseSeconds, kDrillPause);
      } else {
        s.pauseSeconds = options_.delay;
      }
      s.wait = s.pauseSeconds > 0 ? BackplotWait::Pause : BackplotWait::None;
      // The analysis text is refreshed on every move when autoAnalyse is on, and otherwise only
      // for pauses of 0.3 s or more.
      s.refreshAnalysis = options_.autoAnalyse || s.pauseSeconds >= kAnalysisRefreshPause;
      break;
    case BackplotMode::ToNextOperation:
    case BackplotMode::PlotToEnd: break;
  }
  return s;
}

BackplotStep Backplot::finish() {
  BackplotStep s;
  s.finished = true;
  finished_ = true;
  if (header_.seen) {
    BackplotMove m = rapidTo(options_.homeMoveOff ? header_.start : header_.home, 0);
    account(m, 0);
    position_ = m.to;
    m.wireDiameter = wireDiameter_;
    m.visible = operationVisible();
    s.move = m;
  }
  analysis_ = BackplotAnalysisText(totals_, options_.showExtents, texts_);
  host_.progressHide();
  if (error_) {
    // A missing data line is reported as an unexpected end of file, and any other read error gets
    // its own text; both cases beep.
    host_.setStatus(error_->problem == ToolpathReadProblem::DataLineMissing
                        ? texts_(msg::EndOfFileUnexpected)
                        : ToolpathReadErrorText(texts_, *error_));
    host_.beep();
  }
  if (someInvisible_) host_.messageBox(texts_(msg::SomePathsInvisible), texts_(msg::Information), mb::Ok);
  // The file is recorded as the tool file used only when it was read without error and notPostOut
  // is off.
  if (!options_.notPostOut && !error_) toolFileUsed_ = path_;
  return s;
}

}  // namespace zk
