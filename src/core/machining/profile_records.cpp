/*
 * Writes one chain's records through a RecordWriter. It first writes the operation start: the
 * comment, preamble, tool record, header and an optional index. Then, for each Z pass, it writes
 * the approach, an optional lead-in, the contour's entries with their stop, taper and Z markers,
 * an optional lead-out, a rapid home and an operation end that repeats the header. ChainEmitter
 * holds what those records share: the header values, the working Z, the last Z written and whether
 * the next move must carry the compensation code. PlanZPasses and LeadIn/LeadOut supply the pass
 * count and the lead geometry, and the run's comment and index are used up by the first chain
 * written.
 */
#include "machining/profile_records.h"

#include <algorithm>
#include <cmath>

#include "base/number_text.h"
#include "base/support.h"
#include "base/tolerances.h"
#include "toolpath/toolpath_records.h"

namespace zk {

namespace {

Point2 Direction(double degrees) {
  const double a = QZDEGTORAD(degrees);
  return {std::cos(a), std::sin(a)};
}
// Turns a direction 90° counterclockwise, e.g. (1,0) becomes (0,1), so a positive distance along
// it lies left of travel.
Point2 LeftNormal(Point2 dir) { return {-dir.y, dir.x}; }

bool IsTaperColour(int colour) { return colour == kTaperColour || colour == kEliminatedPointColour; }

// The parameter's sign picks the shape and its size the length: -2 gives a line lead of 2, +2 an
// arc of radius 2. There is no lead with compensation off, on an open contour or below
// kNegligibleLead. Right compensation puts the lead on the right (side -1).
Lead LeadFrom(double value, const OperationParams& p, bool openContour) {
  Lead lead;
  if (!CompensationOn(p) || openContour || std::fabs(value) < kNegligibleLead) return lead;
  lead.shape = value < 0 ? Lead::Shape::Line : Lead::Shape::Arc;
  lead.size = std::fabs(value);
  lead.side = p.compensation == kCompensationRight ? -1 : 1;
  return lead;
}

// Writes one chain; its members are what the records of the chain share.
class ChainEmitter {
 public:
  // The feed is formatted once, so every feed field of the chain carries the same text.
  ChainEmitter(RecordWriter& w, const ChainWriteInput& in, RunValues& run)
      : w_(w), in_(in), p_(in.params), run_(run), feed_(FieldNumber(p_.feed)) {}

  void write() {
    w_.resetPosition();
    writeOperationStart();
    const ZPassPlan plan = PlanZPasses(p_, in_.referenceZ);
    // Passes are numbered from 1, as plan.level expects.
    for (int k = 1; k <= plan.passes; ++k) writePass(plan, k);
  }

 private:
  // Comment, preamble, tool record, header, index.
  void writeOperationStart() {
    w_.emitText(rec::Comment, run_.comment);
    // Cleared so that later chains of the run do not repeat the comment.
    run_.comment.clear();
    FieldList pre;
    pre.add(p_.wireDiameter).add(in_.openContour ? 1 : 0).add(p_.homeX).add(p_.homeY);
    // A destruct run writes the land height in this field instead of the exit radius.
    pre.add(run_.destruct ? p_.landHeight : p_.exitRadius);
    w_.emit(rec::Preamble, pre);
    FieldList tool;
    tool.add(CompensationCode(p_)).add(p_.wireDiameter).add(p_.leadLine).add(0).add(kPlainPathMarker).add(0);
    // Files cut the way they always were stay as they were.
    if (run_.compMode != CompMode::Wear) tool.add(static_cast<int>(run_.compMode)).add(in_.compValue);
    w_.emit(rec::Tool, tool);
    // Kept because every pass's operation end repeats these values.
    header_ = headerValues();
    // Record 14 carries no edge allowance, and record 12 repeats the header as written.
    if (in_.headerCode == rec::HeaderSameOffset) header_[16] = 0;
    FieldList h;
    for (double v : header_) h.add(v);
    w_.emit(in_.headerCode, h);
    if (run_.indexSet) {
      w_.emit(rec::Index, FieldList().add(run_.index));
      // The index goes out with the first chain only.
      run_.indexSet = false;
    }
  }

  std::array<double, kHeaderFields> headerValues() const {
    const ZPassPlan plan = PlanZPasses(p_, in_.referenceZ);
    OperationHeader h;
    h.programNumber = p_.programNumber;
    // -1 marks a chain with no entries.
    h.firstColour = in_.path.entries.empty() ? -1 : in_.path.entries.front().colour;
    h.referenceZ = in_.referenceZ;
    h.offsetNumber = std::fabs(p_.offsetNumber);
    h.zPasses = plan.passes;
    h.zStep = plan.step;
    h.kind = Val(run_.kindText);
    h.generatorRegister = p_.generatorRegister;
    h.feed = p_.feed;
    h.electrolyte = p_.electrolyte - kElectrolyteOn;
    h.startX = in_.path.start.to.x;
    h.startY = in_.path.start.to.y;
    h.workingZ = plan.level(1);
    h.homeX = p_.homeX;
    h.homeY = p_.homeY;
    h.approachZ = 0;  // the wire operations always approach at the working Z
    h.edgeAllowance = p_.edgeAllowance;
    // E.g. feed 5 with feed factor 1.2 gives 6.
    h.scaledFeed = p_.feed * in_.feedFactor;
    return HeaderValues(h);
  }

  void writePass(const ZPassPlan& plan, int k) {
    workingZ_ = plan.level(k);
    lastPass_ = k == plan.passes;
    // Makes the first move of each Z pass carry the compensation code again.
    compPending_ = true;
    const Point2 s = in_.path.start.to.xy();
    // Point entries are skipped; -1 means the chain has no line or arc, and its directions then
    // fall back to 0°.
    const int first = nextMoving(0), last = previousMoving(static_cast<int>(in_.path.entries.size()) - 1);
    const double inDir = first >= 0 ? EntryDirection(in_.path.entries[first]) : 0;
    const double outDir = last >= 0 ? ExitDirection(in_.path.entries[last]) : 0;
    const Lead entry = in_.entryLead ? *in_.entryLead : EntryLead(p_, in_.openContour);
    const Lead exit = in_.exitLead ? *in_.exitLead : ExitLead(p_, in_.openContour);
    const LeadMove in = LeadIn(entry, s, inDir);
    // Without a lead the approach goes straight to the contour start; with one it goes to the
    // lead's far end.
    const Point2 leadStart = entry.shape == Lead::Shape::None ? s : in.from;
    // Only the first Z pass starts tapered.
    const double taper = k == 1 ? p_.initialTaper : 0;
    if (in_.stopBeforeApproach && k == 1) w_.emitText(rec::Stop, kStopKeyword);
    if (in_.threadPoint) {
      writeApproach(*in_.threadPoint, taper);
      // From a thread point the wire feeds straight to the lead start unless it is already there.
      if (!SamePathPoint(*in_.threadPoint, leadStart)) writeCut(leadStart);
    } else {
      writeApproach(leadStart, taper);
    }
    if (entry.shape != Lead::Shape::None) writeLead(in);
    w_.emitText(rec::Contour, kContourStartKeyword);
    // With a lead-out, the final markers come before it. Without one, writeEntries puts them
    // before the last move.
    const bool hasExit = exit.shape != Lead::Shape::None && last >= 0;
    writeEntries(last, hasExit);
    if (in_.stopAfterContour && lastPass_) w_.emitText(rec::Stop, kStopKeyword);
    if (hasExit) {
      writeFinalMarkers();
      writeLead(LeadOut(exit, EntryEnd(in_.path.entries[last]).xy(), outDir));
    }
    // A destruct path is written as a follow-up pass, which has no contour end.
    if (!run_.destruct) w_.emitText(rec::Contour, kContourEndKeyword);
    // The rapid home is at the working Z, with compensation left in force.
    w_.emit(rec::Rapid, FieldList().add(kCompInForce).add(p_.homeX).add(p_.homeY).add(workingZ_).add(0));
    FieldList end;
    for (double v : header_) end.add(v);
    end.add(kVersionStamp);
    w_.emit(rec::OperationEnd, end);
  }

  // To the first point of the cut at the working Z; from above it first when
  // parameter 6 lies above the working Z. A tapered start comes at feed.
  void writeApproach(Point2 at, double taper) {
    // A chain continuing from the last one feeds in instead of rapiding.
    const int code = in_.continueFromLast ? rec::Feed : rec::Rapid;
    const auto move = [&](double z) {
      FieldList f;
      f.add(takeComp()).add(at.x).add(at.y).add(z);
      if (taper != 0) f.add(std::string_view(feed_));
      else f.add(0);
      w_.emit(code, f);
    };
    // Only the first of the two moves takes the pending compensation code; the second gets
    // kCompInForce.
    if (p_.leadLine > workingZ_) move(p_.leadLine);
    move(workingZ_);
  }

  // A straight feed move at the working Z.
  void writeCut(Point2 to) {
    w_.emit(rec::Feed, FieldList().add(takeComp()).add(to.x).add(to.y).add(workingZ_).add(std::string_view(feed_)));
  }

  void writeLead(const LeadMove& m) {
    // A line lead is a plain feed move; an arc's direction follows the sign of its radius,
    // positive being counterclockwise.
    if (!m.arc) {
      writeCut(m.to);
      return;
    }
    FieldList f;
    f.add(takeComp()).add(0).add(m.to.x).add(m.to.y).add(m.centre.x).add(m.centre.y).add(workingZ_);
    f.add(std::string_view(feed_));
    w_.emitArc(m.signedRadius > 0 ? rec::ArcCcw : rec::ArcCw, f, {m.to.x, m.to.y, workingZ_});
  }

  void writeEntries(int last, bool hasExit) {
    const auto& es = in_.path.entries;
    for (int i = 0; i < static_cast<int>(es.size()); ++i) {
      const PathEntry& e = es[static_cast<size_t>(i)];
      if (!IsLineOrArc(e)) {
        // A point writes a taper-point marker only beside a taper-coloured entry, and never in a
        // destruct run.
        if (e.kind == PathKind::Point && !run_.destruct && taperNeighbour(i)) w_.emitText(rec::TaperPoint, kTaperPointKeyword);
        continue;
      }
      writeTaperChange(i);
      writeZChange(e);
      // StopBeforeMove 1 puts a stop-coloured entry's stop before its move; any other value puts
      // it after.
      if (e.colour == kStopColour && in_.stopBeforeMove == 1) w_.emitText(rec::Stop, kStopKeyword);
      if (i == last && !hasExit) writeFinalMarkers();
      writeEntryMove(i);
      if (e.colour == kStopColour && in_.stopBeforeMove != 1) w_.emitText(rec::Stop, kStopKeyword);
    }
  }

  void writeEntryMove(int i) {
    const PathEntry& e = in_.path.entries[static_cast<size_t>(i)];
    // With forced rapids, rapid-coloured entries become rapids with a feed field of "0".
    const bool rapid = in_.forceRapids > 0 && e.colour == kRapidColour;
    int comp = takeComp();
    if (rapid) {
      compPending_ = true;  // the move after the rapid takes the compensation again
    } else if (in_.forceRapids > 0) {
      const int next = nextMoving(i + 1);
      // The move just before a forced rapid turns compensation off, and the move after it takes
      // the code again.
      if (next >= 0 && in_.path.entries[static_cast<size_t>(next)].colour == kRapidColour) comp = kCompCodeOff;
    }
    const double z = entryZ(e);
    lastZ_ = z;
    if (e.kind == PathKind::Line) {
      w_.emit(rapid ? rec::Rapid : rec::Feed,
              FieldList().add(comp).add(e.to.x).add(e.to.y).add(z).add(rapid ? std::string_view("0") : std::string_view(feed_)));
      return;
    }
    const Point3 end = EntryEnd(e);
    FieldList f;
    f.add(comp).add(0).addArc(end.x).addArc(end.y).addArc(e.centre.x).addArc(e.centre.y).addArc(z);
    f.add(std::string_view(feed_));
    w_.emitArc(e.radius > 0 ? rec::ArcCcw : rec::ArcCw, f, {end.x, end.y, z});
  }

  // Before the final move of the contour: compensation off, and the last
  // feed move follows unless another Z pass does.
  void writeFinalMarkers() {
    if (CompensationOn(p_)) w_.emitText(rec::CompOff, kCompOffKeyword);
    if (lastPass_) w_.emitText(rec::LastFeed, kLastFeedKeyword);
  }

  void writeTaperChange(int i) {
    const auto& es = in_.path.entries;
    const PathEntry& e = es[static_cast<size_t>(i)];
    const int prev = previousMoving(i - 1);
    // Only between two taper-coloured moves: a change of raw Z between them is marked.
    if (e.colour != kTaperColour || prev < 0 || es[static_cast<size_t>(prev)].colour != kTaperColour) return;
    if (RawZ(es[static_cast<size_t>(prev)]) != RawZ(e)) w_.emitText(rec::TaperChange, kTaperChangeKeyword);
  }

  // Z taken from the entries (a working Z of 0) that changes between moves.
  void writeZChange(const PathEntry& e) {
    // Applies only when Z comes from the entries (working Z 0). lastZ_ is NaN until the first move
    // has been written.
    if (workingZ_ != 0 || IsTaperColour(e.colour) || std::isnan(lastZ_)) return;
    const double z = entryZ(e);
    if (z == lastZ_) return;
    const ZPassPlan plan = PlanZPasses(p_, in_.referenceZ);
    // E.g. last Z 2 and new Z 5 with several Z passes gives a rise record of 3 to 5; a fall, or a
    // single pass, writes a Z change at feed.
    if (plan.passes > 1 && z > lastZ_) {
      w_.emit(rec::ZRise, FieldList().add(z - lastZ_).add(z));
    } else {
      w_.emit(rec::ZChange, FieldList().add(z - lastZ_).add(z).add(std::string_view(feed_)));
    }
  }

  static double RawZ(const PathEntry& e) { return e.kind == PathKind::Arc ? e.z : e.to.z; }

  // A taper entry's Z is its taper, written whatever the working Z; other
  // entries lie at the working Z, or at their own Z when that is 0.
  double entryZ(const PathEntry& e) const {
    // A taper of 0 is written as kZeroTaperZ.
    if (e.colour == kTaperColour && !run_.destruct) return RawZ(e) == 0 ? kZeroTaperZ : RawZ(e);
    return workingZ_ == 0 ? RawZ(e) : workingZ_;
  }

  bool taperNeighbour(int i) const {
    const auto& es = in_.path.entries;
    const bool before = i > 0 && IsTaperColour(es[static_cast<size_t>(i - 1)].colour);
    const bool after = i + 1 < static_cast<int>(es.size()) && IsTaperColour(es[static_cast<size_t>(i + 1)].colour);
    return before || after;
  }

  int nextMoving(int from) const {
    // A negative start is clamped to 0. previousMoving returns -1 at once for a negative start.
    for (int i = std::max(from, 0); i < static_cast<int>(in_.path.entries.size()); ++i)
      if (IsLineOrArc(in_.path.entries[static_cast<size_t>(i)])) return i;
    return -1;
  }
  int previousMoving(int from) const {
    for (int i = from; i >= 0; --i)
      if (IsLineOrArc(in_.path.entries[static_cast<size_t>(i)])) return i;
    return -1;
  }

  // The first move of a pass carries the compensation code, the rest leave it in force.
  int takeComp() {
    const int c = compPending_ ? CompensationCode(p_) : kCompInForce;
    compPending_ = false;
    return c;
  }

  RecordWriter& w_;
  const ChainWriteInput& in_;
  const OperationParams& p_;
  RunValues& run_;
  const std::string feed_;
  std::array<double, kHeaderFields> header_{};
  double workingZ_ = 0;
  double lastZ_ = std::nan("");
  bool lastPass_ = true;
  bool compPending_ = true;
};

}  // namespace

ZPassPlan PlanZPasses(const OperationParams& p, double referenceZ) {
  ZPassPlan plan;
  plan.base = p.exit - referenceZ;
  const double span = p.exitRadius - plan.base;
  // The pass count is |span / initial taper| rounded up and clamped to 1..kMaxZPasses: span 10 and
  // taper 3 give 3.33, so 4 passes of 2.5. Otherwise the plan's own pass count stands.
  if (p.operationKind < kOperationPointCycle && p.initialTaper != 0 && std::isfinite(span)) {
    const double q = std::fabs(span / p.initialTaper);
    const double whole = std::floor(q);
    const double n = whole + (q > whole ? 1 : 0);
    plan.passes = static_cast<int>(std::clamp(n, 1.0, static_cast<double>(kMaxZPasses)));
  }
  plan.step = span / plan.passes;
  return plan;
}

// A lead-in arrives at p, a lead-out leaves it; both lie to the lead's side.
// The arc's far end lies one radius back (lead-in) or on (lead-out) along
// the contour's direction from the centre.
static LeadMove LeadAt(const Lead& lead, Point2 p, double directionDegrees, bool in) {
  const Point2 dir = Direction(directionDegrees);
  const Point2 n = LeftNormal(dir);
  // E.g. direction 0°, side +1, size 2 and p (10,0) give the centre (10,2). The lead-in then runs
  // from (8,2) to (10,0), and the lead-out from (10,0) to (12,2).
  const double rho = lead.side * lead.size;
  LeadMove m;
  (in ? m.to : m.from) = p;
  Point2& away = in ? m.from : m.to;
  if (lead.shape == Lead::Shape::None) {
    away = p;
    return m;
  }
  if (lead.shape == Lead::Shape::Line) {
    away = {p.x + rho * n.x, p.y + rho * n.y};
    return m;
  }
  m.arc = true;
  m.signedRadius = rho;
  m.centre = {p.x + rho * n.x, p.y + rho * n.y};
  const double along = in ? -lead.size : lead.size;
  away = {m.centre.x + along * dir.x, m.centre.y + along * dir.y};
  return m;
}

LeadMove LeadIn(const Lead& lead, Point2 s, double directionDegrees) { return LeadAt(lead, s, directionDegrees, true); }
LeadMove LeadOut(const Lead& lead, Point2 e, double directionDegrees) {
  return LeadAt(lead, e, directionDegrees, false);
}

PathEntry LeadMove::entry(double z) const {
  if (!arc) return MakeLine({from.x, from.y, z}, {to.x, to.y, z});
  // The angles run from the centre to each end. The ends are then set to the lead's own points, so
  // the entry meets the contour exactly.
  const double a1 = QZRADTODEG(QZANG(from.x - centre.x, from.y - centre.y));
  const double a2 = QZRADTODEG(QZANG(to.x - centre.x, to.y - centre.y));
  PathEntry e = MakeArc(centre, z, signedRadius, a1, a2);
  e.to = {to.x, to.y, z};
  e.from = {from.x, from.y, z};
  return e;
}

Lead EntryLead(const OperationParams& p, bool openContour) { return LeadFrom(p.entry, p, openContour); }
Lead ExitLead(const OperationParams& p, bool openContour) { return LeadFrom(p.exit, p, openContour); }

void WriteProfileChain(RecordWriter& w, const ChainWriteInput& in, RunValues& run) {
  // A fresh emitter per chain, so its compensation, Z and header state never carry over from
  // another chain.
  ChainEmitter(w, in, run).write();
}

}  // namespace zk
