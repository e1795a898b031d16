/*
 * Turns two chains into four-axis wire records. AnalyseFourAxis levels the first two chains to the
 * XY and UV heights, offsets them unless By CNC, and works out entry counts, lengths and the
 * resampling step. RunFourAxis refuses unless that analysis allows it, then writes the opening
 * records and lets the resampler feed point pairs into a FourAxisWriter. The writer projects each
 * pair onto the guides, checks U/V travel, inserts stops and pumps events. The run then writes the
 * ending and hands the records to AcceptRun only when every pair was written.
 */
#include "machining/four_axis.h"

#include <algorithm>
#include <cmath>

#include "base/host.h"
#include "base/message_table.h"
#include "base/msg_ids.h"
#include "base/number_format.h"
#include "base/number_text.h"
#include "base/tolerances.h"
#include "chains/chain_files.h"
#include "geom/path_offset.h"
#include "machining/four_axis_resample.h"
#include "machining/toolpath_output.h"
#include "toolpath/record_writer.h"
#include "toolpath/toolpath_records.h"

namespace zk {

namespace {

constexpr const char* kFourAxisKind = "44";
// Pairs between two looks at the event queue.
constexpr int kPairsPerPump = 256;

double LevelOf(int k, const FourAxisSetup& s) { return k == 0 ? s.xyLevel : s.uvLevel; }

// The chain at its level, each point entry running from the previous point.
FourAxisChain AtLevel(const PathList& chain, double level) {
  FourAxisChain out;
  PathEntry start = chain.start;
  start.from = start.to = {chain.start.to.x, chain.start.to.y, level};
  out.push_back(start);
  Point3 prev = start.to;
  // Each entry is re-levelled in turn, and prev carries the previous entry's end so that lines and
  // points start exactly where the last entry stopped, at this level.
  for (PathEntry e : chain.entries) {
    if (e.kind == PathKind::Arc) {
      e = MakeArc(e.centre, level, e.radius, e.a1, e.a2, e.colour);
    } else if (e.kind != PathKind::Start) {
      e.from = prev;
      e.to = {e.to.x, e.to.y, level};
    }
    prev = EntryEnd(e);
    out.push_back(e);
  }
  return out;
}

PathList AsPathList(const FourAxisChain& c) {
  PathList list;
  list.start = c.front();
  list.entries.assign(c.begin() + 1, c.end());
  return list;
}

// Both chains offset by the wire radius to the compensation side; an entry
// the offset eliminates stays as a point, so the counts do not change.
bool OffsetChain(FourAxisChain& c, const FourAxisSetup& s) {
  // With compensation off or no wire radius the chain is left as it is and counts as a success.
  if (s.compensation == kCompensationOff) return true;
  const double r = std::fabs(s.wireDiameter) / 2;
  if (r == 0.0) return true;  // exact: no wire, nothing to offset
  OffsetOptions o;
  o.fourAxis = true;
  o.corners = CornerStyle::Sharp;  // a rolled corner would add an entry
  o.keepJointZ = true;
  OffsetState state;
  // Right compensation offsets by -r and left by +r, both nudged by kSideBias.
  const double d = (s.compensation == kCompensationRight ? -r : r) + kSideBias;
  OffsetResult res = Offset(AsPathList(c), d, o, state);
  // A failed offset, or one whose entry count (start entry included) differs from the chain's, is
  // a failure, because the pairing relies on the counts staying unchanged.
  if (res.status != OffsetStatus::Ok || res.list.entries.size() + 1 != c.size()) return false;
  const double level = c.front().to.z;
  // The offset result is re-levelled at the original height, and the start entry keeps its colour
  // so that colour tests on it still hold.
  FourAxisChain out = AtLevel(res.list, level);
  out.front().colour = c.front().colour;
  c = std::move(out);
  return true;
}

// Starts from the step passed in, so calling it on each chain in turn yields the smallest chord
// over both.
double SmallestChord(const FourAxisChain& c, double deviation, double step) {
  for (const PathEntry& e : c)
    if (e.kind == PathKind::Arc)
      if (const auto chord = ChordForDeviation(std::fabs(e.radius), deviation)) step = std::min(step, *chord);
  return step;
}

double ChainLength(const FourAxisChain& c) {
  double sum = 0;
  for (const PathEntry& e : c) sum += FourAxisEntryLength(e);
  return sum;
}

// A deviation of 0 or below falls back to 0.01.
double Deviation(const FourAxisSetup& s) { return s.chordalDeviation > 0 ? s.chordalDeviation : 0.01; }

int CompensationCodeOf(const FourAxisSetup& s) {
  if (!s.byCnc) return 0;
  if (s.compensation == kCompensationLeft) return kCompCodeLeft;
  if (s.compensation == kCompensationRight) return kCompCodeRight;
  return 0;
}

struct GuidePoints {
  Point3 lower, upper;
};
// The wire through a (UV) and b (XY) extended to the two guides.
GuidePoints Project(const Point3& a, const Point3& b, const FourAxisSettings& s) {
  const double t = b.z - a.z;
  // With no usable span between the two points the pair is returned as it is, lower = b and upper
  // = a.
  if (!HasGuideSpan(t)) return {b, a};
  const double sg = t < 0 ? -1 : 1, span = std::fabs(t);
  GuidePoints g;
  // Both points are pushed along the wire's own line. For example, a = (1,0,10), b = (0,0,0),
  // extraZ = 5 gives span 10, sg = -1 and a lower point of (-0.5,0,-5), and extraW = 2 gives an
  // upper point of (1.2,0,12).
  g.lower = {b.x + (b.x - a.x) * s.extraZ / span, b.y + (b.y - a.y) * s.extraZ / span, b.z + s.extraZ * sg};
  g.upper = {a.x + (a.x - b.x) * s.extraW / span, a.y + (a.y - b.y) * s.extraW / span, a.z - s.extraW * sg};
  return g;
}

// Writes the records of one run as the pairs come.
class FourAxisWriter final : public FourAxisPairSink {
 public:
  FourAxisWriter(const FourAxisInput& in, const FourAxisChain& xy, Host& host, const MessageTable& texts)
      : in_(in), xy_(xy), host_(host), texts_(texts), comp_(CompensationCodeOf(in.setup)), feed_(in.feedText) {}

  FourAxisStatus status = FourAxisStatus::Ok;
  double required = 0;
  int moves = 0;

  // With StopBeforeMove = 1 the stop is written before the entry's moves; otherwise it comes after
  // them.
  bool beforeEntry(int j) override {
    if (in_.settings.stopBeforeMove == 1) stopAfter(j);
    return true;
  }
  bool afterEntry(int j) override {
    if (in_.settings.stopBeforeMove != 1) stopAfter(j);
    return true;
  }

  bool pair(const Point3& a, const Point3& b) override {
    if (!withinTravel(a, b)) return false;
    move(moves == 0 ? rec::FourAxisFirst : rec::FourAxisMove, a, b);
    // moves has already been incremented by move, so events are pumped after every 256th move; if
    // pumpEvents returns true, the run stops as Escaped.
    if (moves % kPairsPerPump == 0 && host_.pumpEvents()) {
      status = FourAxisStatus::Escaped;
      return false;
    }
    return true;
  }

  void move(int code, const Point3& a, const Point3& b) {
    const GuidePoints g = Project(a, b, in_.settings);
    FieldList f;
    f.add(comp_).add(g.lower.x).add(g.lower.y).add(g.lower.z).add(g.upper.x).add(g.upper.y).add(g.upper.z);
    f.add(std::string_view(feed_));
    w.emit(code, f);
    // The compensation code and feed go only on the first move; every later move carries 0 and
    // "0".
    comp_ = 0;
    feed_ = "0";
    ++moves;
  }

  RecordWriter w;

 private:
  bool withinTravel(const Point3& a, const Point3& b) {
    const double du = std::fabs(a.x - b.x), dv = std::fabs(a.y - b.y);
    // The U and V travel is the horizontal distance between the UV and XY points, and the first
    // pair to exceed a limit stops the run with that distance recorded.
    if (ExceedsTravel(du, in_.uLimit)) return refuse(du, msg::UAxisLimit, FourAxisStatus::ULimit);
    if (ExceedsTravel(dv, in_.vLimit)) return refuse(dv, msg::VAxisLimit, FourAxisStatus::VLimit);
    return true;
  }
  bool refuse(double distance, int title, FourAxisStatus s) {
    host_.messageBox(texts_(msg::DistanceRequired) + FormatDialogValue(distance), texts_(title),
                     mb::Ok + mb::Information);
    status = s;
    required = distance;
    return false;
  }
  void stopAfter(int j) {
    const size_t next = static_cast<size_t>(j) + 1;
    // A stop is written when the XY entry after j has the stop colour; past the last entry there
    // is none.
    if (next < xy_.size() && xy_[next].colour == kStopColour) w.emitText(rec::Stop, kStopKeyword);
  }

  const FourAxisInput& in_;
  const FourAxisChain& xy_;
  Host& host_;
  const MessageTable& texts_;
  int comp_;
  std::string feed_;
};

std::vector<std::string> HeaderFields(const FourAxisInput& in) {
  const auto n = [](double v) { return FieldNumber(v); };
  // The header fields are positional. Electrolyte on is written as "0" and off as "1", and the
  // feed appears both as typed and as a number.
  return {n(Val(in.comment)), "0", "0", n(std::fabs(in.offsetNumber)), n(in.setup.xyLevel), n(in.setup.uvLevel),
          kFourAxisKind, n(in.generatorRegister), in.feedText, in.electrolyteOn ? "0" : "1", n(in.threadX),
          n(in.threadY), "0", n(in.homeX), n(in.homeY), "0", "0", n(Val(in.feedText))};
}

void RemovePointFiles(const FourAxisInput& in) {
  // Nothing is removed without a file system or a folder.
  if (!in.files || in.tempFolder.empty()) return;
  for (const std::string& f : in.files->list(in.tempFolder, kPointFileSuffix)) in.files->remove(f);
}

void ShowNotices(const std::vector<FourAxisNotice>& notices, Host& host, const MessageTable& texts) {
  // Every notice is shown, whatever its openingOnly flag says.
  for (const FourAxisNotice& n : notices) host.messageBox(texts(n.text), texts(n.title), mb::Ok + n.style);
}

}  // namespace

double FourAxisEntryLength(const PathEntry& e) {
  // An arc of radius 5 swept 90 degrees gives 2π·5·90/360 ≈ 7.854.
  if (e.kind == PathKind::Arc) return 2 * M_PI * std::fabs(e.radius) * ArcSweep(e) / 360.0;
  return std::sqrt((e.to.x - e.from.x) * (e.to.x - e.from.x) + (e.to.y - e.from.y) * (e.to.y - e.from.y) +
                   (e.to.z - e.from.z) * (e.to.z - e.from.z));
}

std::optional<double> ChordForDeviation(double r, double c) {
  // q is the half-chord squared, 2rc − c². For r = 10 and c = 0.01, q = 0.1999 and the chord is
  // about 0.894.
  const double q = r * r - (r - c) * (r - c);
  // Below half the deviation the whole arc lies within it of any chord: it
  // sets no step.
  if (!(c > 0) || r < c / 2 || !(q > 0)) return std::nullopt;
  return 2 * std::sqrt(q);
}

ChainLoadOptions FourAxisLoadOptions(int maximumElements) {
  ChainLoadOptions o;
  o.threadPointStart = false;
  o.splitArcs = false;
  o.quiet = true;
  o.initialCapacity = maximumElements;
  return o;
}

FourAxisAnalysis AnalyseFourAxis(const std::vector<PathList>& chains, const FourAxisSetup& setup) {
  FourAxisAnalysis a;
  a.chains = static_cast<int>(chains.size());
  // Past two chains a notice is added and only the first two are analysed.
  if (a.chains > 2)
    a.notices.push_back({msg::FourAxisTwoChains, msg::FourAxisPathError, mb::Information, true});
  const double c = Deviation(setup);
  for (int k = 0; k < std::min(a.chains, 2); ++k) {
    const PathList& chain = chains[static_cast<size_t>(k)];
    // The first chain is placed at the XY level by AtLevel anyway; this only warns that it was
    // drawn elsewhere.
    if (k == 0 && !SameCoordinate(chain.start.to.z, setup.xyLevel)) {
      a.firstNotAtXY = true;
      a.notices.push_back({msg::FirstChainAtXY, msg::SelectionWarning, mb::Exclamation});
    }
    FourAxisChain list = AtLevel(chain, LevelOf(k, setup));
    (k == 0 ? a.xyEntries : a.uvEntries) = static_cast<int>(list.size());
    // After the first chain's offset fails, the second chain is not offset.
    if (!setup.byCnc && !a.offsetFailed && !OffsetChain(list, setup)) {
      a.offsetFailed = true;
      a.notices.push_back({k == 0 ? msg::FourAxisXYOffsetFails : msg::FourAxisUVOffsetFails, msg::MachiningError,
                           mb::Exclamation});
    }
    a.step = SmallestChord(list, c, a.step);
    (k == 0 ? a.xyLength : a.uvLength) = ChainLength(list);
    (k == 0 ? a.xy : a.uv) = std::move(list);
  }
  // The thread-point test looks at every chain handed in, not only the first two.
  const bool pointFirst = std::any_of(chains.begin(), chains.end(),
                                      [](const PathList& ch) { return ch.start.colour == kThreadPointColour; });
  if (pointFirst) a.notices.push_back({msg::FourAxisPointFirst, msg::FourAxisPathErrorBang, mb::Exclamation, true});
  a.largestEntries = std::max(a.xyEntries, a.uvEntries);
  a.largestLength = std::max(a.xyLength, a.uvLength);
  // Equal counts need exactly two chains. With none or one, xy and uv stay empty, so okEnabled
  // guards the later use of an.xy.back().
  a.equalCounts = a.chains == 2 && a.xyEntries == a.uvEntries;
  a.syncEnabled = a.equalCounts;
  a.okEnabled = a.chains == 2 && !pointFirst && !a.offsetFailed;
  return a;
}

FourAxisRunResult RunFourAxis(const std::vector<PathList>& chains, const FourAxisInput& in, ToolpathTarget& target,
                              Host& host, const MessageTable& texts) {
  FourAxisRunResult result;
  result.analysis = AnalyseFourAxis(chains, in.setup);
  const FourAxisAnalysis& an = result.analysis;
  if (!an.okEnabled) {
    // The reason is chosen in this order: chain count first, then offset failure, then a
    // thread-point start.
    result.status = an.chains != 2 ? FourAxisStatus::NotTwoChains
                    : an.offsetFailed ? FourAxisStatus::OffsetFailed
                                      : FourAxisStatus::PointFirst;
    ShowNotices(an.notices, host, texts);
    // Fewer than two chains counts as NoChains; more than two counts as Aborted.
    result.outcome = an.chains < 2 ? RunOutcome::NoChains : RunOutcome::Aborted;
    return result;
  }
  host.setWaitCursor(true);
  result.synchronised = in.synchronise && an.equalCounts;
  const PathEntry& lastXY = an.xy.back();
  result.openContour = !SamePoint(an.xy.front().to.xy(), EntryEnd(lastXY).xy());

  FourAxisWriter fw(in, an.xy, host, texts);
  RecordWriter& w = fw.w;
  w.emitText(rec::Comment, in.comment);
  FieldList pre;
  pre.add(std::string_view(in.wireText)).add(result.openContour ? 1 : 0).add(in.homeX).add(in.homeY).add(0);
  w.emit(rec::Preamble, pre);
  FieldList tool;
  tool.add(0).add(std::string_view(in.wireText)).add(0).add(1).add(kPlainPathMarker).add(0);
  // Four-axis cuts have no edge allowance: the register holds the wire radius.
  if (in.compMode != CompMode::Wear)
    tool.add(static_cast<int>(in.compMode)).add(std::max(0.0, in.setup.wireDiameter) / 2);
  w.emit(rec::Tool, tool);
  // The same-offset header is used when the target's previous offset number equals |offsetNumber|.
  const bool same = target.previousOffsetNumber && *target.previousOffsetNumber == std::fabs(in.offsetNumber);
  FieldList header;
  for (const std::string& f : HeaderFields(in)) header.add(std::string_view(f));
  w.emit(same ? rec::HeaderSameOffset : rec::Header, header);
  w.emit(rec::Rapid, FieldList().add(0).add(in.threadX).add(in.threadY).add(0).add(0));

  const double c = Deviation(in.setup);
  const bool done = result.synchronised
                        ? SynchronisedPairs(an.xy, an.uv, an.step, c, in.settings.skipLine != 0, fw)
                        : WholeChainPairs(an.xy, an.uv, an.step == kNoArcStep ? c : an.step, fw);
  if (done) {
    const Point3 a = EntryEnd(an.uv.back()), b = EntryEnd(lastXY);
    fw.move(rec::FourAxisLast, a, b);
    // An open contour ends with the UV point set directly above the XY end, writing comp-off after
    // that move. A closed one writes comp-off first and then returns to the thread point.
    if (result.openContour) {
      w.emitText(rec::LastFeed, kLastFeedKeyword);
      fw.move(rec::FourAxisMove, {b.x, b.y, a.z}, b);
      if (in.setup.byCnc) w.emitText(rec::CompOff, kCompOffKeyword);
    } else {
      if (in.setup.byCnc) w.emitText(rec::CompOff, kCompOffKeyword);
      w.emitText(rec::LastFeed, kLastFeedKeyword);
      fw.move(rec::FourAxisMove, {in.threadX, in.threadY, a.z}, {in.threadX, in.threadY, b.z});
    }
    FieldList end = header;
    end.add(kVersionStamp);
    w.emit(rec::OperationEnd, end);
  }
  // Cleanup and the cursor reset run whether or not every pair was written.
  RemovePointFiles(in);
  host.setWaitCursor(false);
  result.moves = fw.moves;
  result.status = fw.status;
  result.requiredDistance = fw.required;
  if (!done) {
    // A stop that set no status of its own is reported as Escaped.
    if (result.status == FourAxisStatus::Ok) result.status = FourAxisStatus::Escaped;
    result.outcome = RunOutcome::Aborted;
    return result;
  }
  result.records = w.take();
  // Only a complete run reaches the acceptance question; toolFileUsed is set only when the user
  // accepts.
  result.outcome = AcceptRun({}, result.records, in.offsetNumber, target, host, texts, in.preview);
  if (result.outcome == RunOutcome::Accepted) result.toolFileUsed = target.path;
  return result;
}

}  // namespace zk
