/*
 * Turns chains into profile toolpath records. Each chain is checked, offset by the wire radius
 * plus edge allowance when compensation is on, given a planned entry and exit, written by
 * WriteProfileChain and optionally checked against every contour. RunProfile drives the run,
 * carrying the shared RunValues and header code from chain to chain, leaving out failing chains
 * when asked and collecting one note per chain. FinishProfileRun then refuses the run, rejects it,
 * or asks the user to accept it and writes the records. When the control does the offsetting, each
 * chain's records are rewritten from the drawn contour with leads grown by the clearance.
 */
#include "machining/profile.h"

#include <algorithm>
#include <cmath>

#include "base/host.h"
#include "base/message_table.h"
#include "base/msg_ids.h"
#include "base/number_text.h"
#include "base/support.h"
#include "base/tolerances.h"
#include "machining/chain_start.h"
#include "geom/region_fill.h"
#include "machining/profile_records.h"
#include "machining/toolpath_output.h"
#include "toolpath/record_reader.h"
#include "toolpath/record_writer.h"

namespace zk {

namespace {

// A chain that starts at the home point is taken as closed when it is cut as
// drawn: the wire comes back to where it started.
bool StartsAtHome(const PathList& chain, const OperationParams& p) {
  return SamePathPoint(chain.start.to.xy(), {p.homeX, p.homeY});
}

bool IsFinitePath(const PathList& list) {
  const auto finite = [](const PathEntry& e) {
    // Every coordinate, centre, radius and angle must be finite, including those of the start
    // entry.
    for (double v : {e.from.x, e.from.y, e.from.z, e.to.x, e.to.y, e.to.z, e.centre.x, e.centre.y, e.z, e.radius,
                     e.a1, e.a2})
      if (!std::isfinite(v)) return false;
    return true;
  };
  return finite(list.start) && std::all_of(list.entries.begin(), list.entries.end(), finite);
}

int HeaderCodeFor(const OperationParams& p, const ToolpathTarget& target) {
  // Compares against the absolute offset number, the form AcceptRun stores after a write.
  const bool same = target.previousOffsetNumber && *target.previousOffsetNumber == std::fabs(p.offsetNumber);
  return same ? rec::HeaderSameOffset : rec::Header;
}

bool Refused(const ProfileRunResult& r, const RunRefusal& refuse) {
  // Each kind of refusal applies only when its setting asks for it.
  return (refuse.failedCheck && r.checkFailed()) || (refuse.nothingCut && r.nothingCut()) ||
         (refuse.failedJoin && r.intersectionFailure != 0);
}

}  // namespace

bool ProfileRunResult::checkFailed() const {
  // Chains that were left out do not count as failing.
  return std::any_of(chains.begin(), chains.end(), [](const ChainProfile& c) { return !c.leftOut() && !c.check.clean(); });
}

bool ProfileRunResult::nothingCut() const {
  return std::all_of(chains.begin(), chains.end(), [](const ChainProfile& c) { return c.records.empty(); });
}

Compensation ProfileCompensation(const OperationParams& p) {
  Compensation c;
  if (!CompensationOn(p)) return c;
  double r = std::max(0.0, p.wireDiameter / 2);
  const double a = p.edgeAllowance;
  // A wire diameter of zero, or a negative one clamped to zero, is replaced by kTinyWireRadius
  // when the allowance is nonzero.
  if (r == 0 && a != 0) r = kTinyWireRadius;
  c.on = true;
  c.clearance = r + a;
  // Right compensation gives a negative offset. kSideBias is added after the sign, so it shifts
  // both sides the same way: r=0.1 and a=0.02 on the right give d = -0.12 + kSideBias, while the
  // clearance stays 0.12.
  c.d = (p.compensation == kCompensationRight ? -(r + a) : r + a) + kSideBias;
  return c;
}

CompensatedPath CompensatePath(const PathList& chain, const OperationParams& p, const Compensation& c,
                               const ProfileSettings& s, const std::function<bool(int)>& progress) {
  CompensatedPath out;
  if (!IsFinitePath(chain)) {
    // Written as it stands it would carry 0 for every bad value, uncompensated.
    out.invalid = true;
    out.status = OffsetStatus::InvalidInput;
    return out;
  }
  if (!c.on) {
    out.path = chain;
    // Without compensation, a chain counts as open unless it is closed or starts at home.
    out.open = !(IsClosedPath(chain) || StartsAtHome(chain, p));
    return out;
  }
  OffsetOptions o;
  o.corners = p.cornerStyle == kCornerSharp ? CornerStyle::Sharp : CornerStyle::Roll;
  o.keepJointZ = true;
  o.chainingTolerance = s.chainingTolerance;
  o.intersectionTolerance = KernelTolerances::FromChainingTolerance(s.chainingTolerance).intersection;
  o.progress = progress;
  OffsetState state;  // a freshly loaded chain
  OffsetResult r = Offset(chain, c.d, o, state);
  out.status = r.status;
  out.intersectionFailure = r.intersectionFailure;
  out.crossingAt = r.crossingAt;
  out.aborted = r.status == OffsetStatus::Aborted;
  out.open = !r.closed;
  out.path = std::move(r.list);
  // A swallowed path keeps no moves, so ProfileChain treats it as dissolved.
  if (r.status == OffsetStatus::Swallowed) out.path.entries.clear();
  return out;
}

namespace {

ChainVerdict RefusalVerdict(EntryRefusal r) {
  switch (r) {
    case EntryRefusal::NoRoom: return ChainVerdict::NoRoomForEntry;
    case EntryRefusal::ThreadPointWrongSide: return ChainVerdict::ThreadPointWrongSide;
    case EntryRefusal::ThreadApproachCrosses: return ChainVerdict::ThreadApproachCrosses;
    case EntryRefusal::None: break;
  }
  // No refusal maps to Cut.
  return ChainVerdict::Cut;
}

// Whether every move of the compensated path keeps its clearance.
bool PathClear(const PathList& path, const CurveGrid& contours, double clearance) {
  for (const PathEntry& e : path.entries)
    if (IsLineOrArc(e) && contours.nearestWithin(e, clearance - kWrittenPathMargin).distance < clearance - kWrittenPathMargin)
      return false;
  return true;
}


// A lead on the drawn contour that the control's offset turns into the
// program's own lead: an arc about the same centre, a line from the same point.
Lead GrownBy(Lead lead, double offset) {
  // A lead with no shape keeps its size.
  if (lead.shape != Lead::Shape::None) lead.size += offset;
  return lead;
}

EntryRequest RequestFor(const ChainToCut& chain, const ProfileInput& in, const Compensation& c, bool open) {
  EntryRequest r;
  r.mode = in.settings.start;
  r.startPicked = chain.startPicked;
  r.threadPoint = chain.threadPoint;
  r.entry = EntryLead(in.params, open);
  r.exit = ExitLead(in.params, open);
  r.clearance = c.clearance;
  return r;
}

}  // namespace

ChainProfile ProfileChain(const ChainToCut& toCut, bool wireInside, const CurveGrid& contours, const ProfileInput& in,
                          int headerCode, RunValues& run, const std::function<bool(int)>& progress) {
  ChainProfile out;
  out.wireInside = wireInside;
  const PathList& chain = toCut.path;
  // A chain with no line or arc is left out before any offset is tried.
  if (!HasLineOrArc(chain)) {
    out.dissolved = true;
    out.verdict = ChainVerdict::NothingToCut;
    return out;
  }
  const bool closed = IsClosedPath(chain);
  if (!closed && !in.settings.cutOpenChains) {
    out.dissolved = true;
    out.verdict = ChainVerdict::OpenLeftOut;
    return out;
  }
  const Compensation c = ProfileCompensation(in.params);
  out.compensated = CompensatePath(chain, in.params, c, in.settings, progress);
  // An aborted offset returns at once, with no verdict and no records; RunProfile stops the run
  // when it sees this.
  if (out.compensated.aborted) return out;
  out.dissolved = out.compensated.path.entries.empty();
  if (out.dissolved) {  // nothing to cut: no moves for it
    // An empty path after offsetting means either bad input or a chain the wire does not fit.
    out.verdict = out.compensated.invalid ? ChainVerdict::Invalid : ChainVerdict::SmallerThanWire;
    return out;
  }

  ChainWriteInput wi;
  wi.params = in.params;
  wi.openContour = out.compensated.open;
  wi.threadPoint = toCut.threadPoint;
  // Entries are planned only with compensation on and a closed chain whose offset is still closed;
  // otherwise the writer uses the thread point given with the chain.
  if (c.on && closed && !out.compensated.open) {
    const EntryRequest request = RequestFor(toCut, in, c, out.compensated.open);
    out.entry = PlanEntry(chain, out.compensated.path, wireInside, contours, request);
    out.planned = true;
    // A contour whose own wire path runs into another contour has no clear
    // entry anywhere; the check of its written path says where and which.
    if (out.entry.refusal == EntryRefusal::NoRoom && !PathClear(out.compensated.path, contours, c.clearance)) {
      // The NoRoom refusal is replaced by a default plan carrying the requested leads, the chain's
      // own start and the thread point, which leaves the problem for the written-path check to
      // report.
      out.entry = EntryPlan{};
      out.entry.entry = request.entry;
      out.entry.exit = request.exit;
      out.entry.contourStart = chain.start.to.xy();
      out.entry.threadPoint = request.threadPoint;
    }
    if (!out.entry.ok()) {
      out.dissolved = true;
      out.verdict = RefusalVerdict(out.entry.refusal);
      return out;
    }
    wi.entryLead = out.entry.entry;
    wi.exitLead = out.entry.exit;
    wi.threadPoint = out.entry.threadPoint;
  }

  // The path the records are written from is lent to the writer and given back.
  PathList& written = out.entry.moved ? out.entry.path : out.compensated.path;
  wi.path = std::move(written);
  // Tabs cut the lent path, so the path given back holds the tab part, not the whole contour.
  if (toCut.tab != TabCut::Whole) TabPart(wi.path, toCut.tab, toCut.tabLength);
  wi.stopAfterContour = toCut.stopAfterContour;
  wi.stopBeforeApproach = toCut.stopBeforeApproach;
  RecordWriter w;
  wi.headerCode = headerCode;
  wi.referenceZ = in.referenceZ;
  wi.feedFactor = in.settings.feedFactor;
  wi.stopBeforeMove = in.settings.stopBeforeMove;
  wi.forceRapids = in.settings.forceRapids;
  wi.compValue = c.clearance;
  // The run values are saved so that control mode can rewrite the chain from the same starting
  // values.
  const RunValues before = run;
  WriteProfileChain(w, wi, run);
  written = std::move(wi.path);
  out.records = w.take();
  // The check reads the path the wire takes, which with the control
  // offsetting is the program's own path, not the contour written.
  if (c.on && in.settings.checkWrittenPath)
    out.check = CheckWrittenPath(ReadToolpathRecords(out.records).records, contours, c.clearance);
  if (c.on && run.compMode == CompMode::Control) {
    // The written records are replaced: the run values are rewound and the chain is written again
    // as drawn, with the control doing the offset.
    run = before;
    const PathList& cut = out.entry.moved ? out.entry.path : out.compensated.path;
    const auto first = std::find_if(cut.entries.begin(), cut.entries.end(), [](const PathEntry& e) { return IsLineOrArc(e); });
    // When the plan moved the start, the drawn chain starts at the contour start on the source
    // entry of the first cut move. That source index must lie within the chain, or the whole chain
    // is used.
    const bool split = out.entry.moved && first != cut.entries.end() && first->source >= 0 &&
                       static_cast<size_t>(first->source) < chain.entries.size();
    wi.path = split ? StartAtPointOf(chain, static_cast<size_t>(first->source), out.entry.contourStart) : chain;
    // Leads missing from the plan fall back to the operation's leads for the chain's openness.
    const Lead entry = wi.entryLead ? *wi.entryLead : EntryLead(in.params, wi.openContour);
    const Lead exit = wi.exitLead ? *wi.exitLead : ExitLead(in.params, wi.openContour);
    wi.entryLead = GrownBy(entry, c.clearance);
    wi.exitLead = GrownBy(exit, c.clearance);
    RecordWriter drawn;
    WriteProfileChain(drawn, wi, run);
    out.records = drawn.take();
  }
  return out;
}

ChainProfile ProfileChain(const PathList& chain, const ProfileInput& in, int headerCode, RunValues& run,
                          const std::function<bool(int)>& progress) {
  const Compensation c = ProfileCompensation(in.params);
  CurveGrid contours(c.clearance);
  contours.add(chain, 0);
  // The wire is inside when a positive signed area goes with left compensation, or a non-positive
  // area goes with any other compensation.
  const bool inside = (SignedArea(chain) > 0) == (in.params.compensation == kCompensationLeft);
  return ProfileChain(ChainToCut{chain, std::nullopt, false}, inside, contours, in, headerCode, run, progress);
}

ProfileRunResult RunProfile(const std::vector<PathList>& chains, ProfileInput in, ToolpathTarget& target, Host& host,
                            const MessageTable& texts) {
  std::vector<ChainToCut> toCut;
  toCut.reserve(chains.size());
  for (const PathList& chain : chains) toCut.push_back({chain, std::nullopt, false});
  return RunProfile(std::move(toCut), std::move(in), target, host, texts);
}

ProfileRunResult RunProfile(std::vector<ChainToCut> chains, ProfileInput in, ToolpathTarget& target, Host& host,
                            const MessageTable& texts) {
  // Passes or tabs hand the whole run to RunProfilePasses, unless there are no chains.
  if ((!in.passes.empty() || in.tab.length > 0) && !chains.empty()) return RunProfilePasses(std::move(chains), std::move(in), target, host, texts);
  ProfileRunResult result;
  if (chains.empty()) {
    host.beep();
    host.messageBox(texts(msg::NoChainExisting), texts(msg::MachiningError), mb::Ok + mb::Exclamation);
    return result;
  }
  std::vector<PathList> paths;
  paths.reserve(chains.size());
  // Paths are moved out to be turned for their side and moved back one by one in the loop below;
  // until then chains[i].path is empty.
  for (ChainToCut& chain : chains) paths.push_back(std::move(chain.path));
  const ContourSides sides = TurnForSide(paths, in.settings.side, in.params.compensation);

  // Every contour the wire must keep clear of: each closed chain, and the
  // open ones that are cut.
  const Compensation c = ProfileCompensation(in.params);
  CurveGrid contours(c.clearance);
  for (size_t i = 0; i < paths.size(); ++i)
    if (in.settings.cutOpenChains || IsClosedPath(paths[i])) contours.add(paths[i], static_cast<int>(i));

  // The first chain opens with a new offset number unless the file's last
  // operation had it; every further chain of the run has the same one.
  int headerCode = HeaderCodeFor(in.params, target);
  const auto progress = [&](int pairs) {
    host.setStatus(texts(msg::ProcessingData) + std::to_string(pairs));
    // Returns false once events ask to stop, which makes the offset abort.
    return !host.pumpEvents();
  };
  std::string records;
  for (size_t i = 0; i < chains.size(); ++i) {
    // Checked before each chain, so a stop request ends the run before anything is written.
    if (host.pumpEvents()) {
      result.outcome = RunOutcome::Aborted;
      return result;
    }
    const RunValues before = in.run;
    chains[i].path = std::move(paths[i]);  // as turned for its side
    ChainProfile one = ProfileChain(chains[i], sides.wireInside[i], contours, in, headerCode, in.run, progress);
    one.turned = sides.turned[i];
    if (one.compensated.aborted) {
      result.outcome = RunOutcome::Aborted;
      return result;
    }
    // Only chains that produced records can be left out for a failed join or a failed check, and a
    // join failure takes precedence.
    if (in.settings.leaveOutFailing && !one.records.empty()) {
      if (one.compensated.intersectionFailure != 0) one.verdict = ChainVerdict::FailedJoin;
      else if (!one.check.clean()) one.verdict = ChainVerdict::FailedCheck;
      if (one.leftOut()) {
        one.records.clear();
        in.run = before;  // the comment and the index go with the next chain written
      }
    }
    // After the first chain with records, every later chain uses the same-offset header.
    if (!one.records.empty()) headerCode = rec::HeaderSameOffset;
    // Join failures of chains that were left out do not reach the acceptance question.
    if (!one.leftOut()) result.intersectionFailure = std::max(result.intersectionFailure, one.compensated.intersectionFailure);
    result.dissolved = result.dissolved || one.dissolved;
    records += one.records;
    result.notes.push_back(ChainNote(texts, one, static_cast<int>(i) + 1));
    result.chains.push_back(std::move(one));
  }
  return FinishProfileRun(std::move(result), records, in.params.offsetNumber, in, target, host, texts);
}

ProfileRunResult FinishProfileRun(ProfileRunResult result, const std::string& records, double offsetNumber,
                                  const ProfileInput& in, ToolpathTarget& target, Host& host, const MessageTable& texts) {
  // Refusal comes before any preview or question.
  if (Refused(result, in.settings.refuse)) {
    host.setStatus(texts(msg::ToolpathNotSaved));
    result.outcome = RunOutcome::Refused;
    return result;
  }
  // A swallowed chain is named among the notes; the question's own
  // path-dissolved flag stays off in a profile run.
  AcceptQuestion question{result.intersectionFailure, false, {}, {}};
  // The first failing check among the chains kept becomes the warning.
  for (const ChainProfile& one : result.chains)
    if (!one.leftOut() && !one.check.clean() && question.warning.empty())
      question.warning = PathCheckText(texts, one.check.problems.front());
  for (const std::string& note : result.notes)
    if (!note.empty()) question.notes += (question.notes.empty() ? "" : "\n") + note;
  // Accepting a run with no moves would create or empty the toolpath file for
  // nothing: the user is told why each chain was left out instead.
  if (records.empty()) {
    host.beep();
    host.messageBox(question.notes + (question.notes.empty() ? "" : "\n\n") + texts(msg::ToolpathNotSaved),
                    texts(msg::MachiningError), mb::Ok + mb::Exclamation);
    host.setStatus(texts(msg::ToolpathNotSaved));
    result.outcome = RunOutcome::Rejected;
    return result;
  }
  result.outcome = AcceptRun(question, records, offsetNumber, target, host, texts, in.preview);
  if (result.outcome == RunOutcome::Accepted) {
    result.toolFileUsed = target.path;
    result.records = records;
  }
  return result;
}

namespace {

std::string PointWords(Point2 p) { return NumberText(QZROUND(p.x, kPostedDecimals)) + " " + NumberText(QZROUND(p.y, kPostedDecimals)); }

// Verdicts with no reason of their own map to 0.
int LeftOutReason(ChainVerdict v) {
  switch (v) {
    case ChainVerdict::NothingToCut: return msg::ChainOfPoints;
    case ChainVerdict::SmallerThanWire: return msg::ChainSmallerThanWire;
    case ChainVerdict::Invalid: return msg::ChainNotANumber;
    case ChainVerdict::OpenLeftOut: return msg::ChainOpenLeftOut;
    case ChainVerdict::FailedJoin: return msg::ChainJoinFailed;
    case ChainVerdict::FailedCheck: return msg::ChainFailsCheck;
    case ChainVerdict::NoRoomForTab: return msg::ChainNoRoomForTab;
    default: return 0;
  }
}

}  // namespace

std::string ChainNote(const MessageTable& texts, const ChainProfile& one, int number) {
  const std::string n = std::to_string(number);
  switch (one.verdict) {
    case ChainVerdict::Cut: break;
    case ChainVerdict::NoRoomForEntry: return texts(msg::NoRoomForEntry) + n;
    case ChainVerdict::ThreadPointWrongSide: return texts(msg::ThreadPointWrongSide) + n;
    case ChainVerdict::ThreadApproachCrosses: return texts(msg::ThreadApproachCrosses) + n;
    default: {
      std::string why = texts(LeftOutReason(one.verdict));
      if (one.verdict == ChainVerdict::FailedCheck && !one.check.problems.empty()) {
        const PathCheckProblem& p = one.check.problems.front();
        why += PathCheckText(texts, p);
        // The nearby contour is named only when it is another chain; owners are 0-based chain
        // indices, while chain numbers start at 1.
        if (p.kind == PathCheckProblem::Kind::TooClose && p.nearContour >= 0 && p.nearContour + 1 != number)
          why += texts(msg::NearChain) + std::to_string(p.nearContour + 1);
      }
      return texts(msg::ChainWord) + n + texts(msg::ChainLeftOut) + why;
    }
  }
  std::string note;
  // A start note is made only for planned chains whose start moved or whose leads shrank.
  if (one.planned && (one.entry.moved || one.entry.shrunk)) {
    note = texts(msg::ChainWord) + n + texts(msg::ChainStartsAt) + PointWords(one.entry.contourStart);
    if (one.entry.moved) note += texts(msg::StartMoved);
    const Lead& in = one.entry.entry;
    const Lead& out = one.entry.exit;
    if (one.entry.shrunk) {
      // If either lead is a line, the longer size is reported as a square line. With both leads
      // gone, the note says there are no leads; otherwise it gives both radii.
      if (in.shape == Lead::Shape::Line || out.shape == Lead::Shape::Line) {
        note += texts(msg::LeadsSquareLine) + NumberText(std::max(in.size, out.size)) + texts(msg::LongWord);
      } else if (in.shape == Lead::Shape::None && out.shape == Lead::Shape::None) {
        note += texts(msg::NoLeads);
      } else {
        note += texts(msg::EntryRadiusNote) + NumberText(in.size) + texts(msg::ExitRadiusNote) + NumberText(out.size);
      }
    }
  }
  if (one.turned) {
    const std::string side = texts(one.wireInside ? msg::TurnedInside : msg::TurnedOutside);
    // A turned chain adds its side, after a semicolon when a start note already exists.
    note += note.empty() ? texts(msg::ChainWord) + n + side : ";" + side;
  }
  return note;
}

RunOutcome AcceptRun(const AcceptQuestion& question, const std::string& records, double offsetNumber,
                     ToolpathTarget& target, Host& host, const MessageTable& texts, const PathPreview& preview) {
  // The user sees the path before answering for it.
  if (preview.show) preview.show(records);
  const auto withdraw = [&] {
    if (preview.hide) preview.hide();
  };
  // The preview is withdrawn on every outcome except a successful write.
  if (!AskAcceptance(question, target, host, texts)) {
    withdraw();
    host.setStatus(texts(msg::ToolpathNotSaved));
    return RunOutcome::Rejected;
  }
  switch (WriteAcceptedRecords(records, target, host, texts)) {
    case OutputResult::ReadOnlyRefused: withdraw(); return RunOutcome::ReadOnlyRefused;
    case OutputResult::Failed: withdraw(); return RunOutcome::WriteFailed;
    case OutputResult::Written: break;
  }
  // Only an accepted write records the offset number that HeaderCodeFor compares against on the
  // next run.
  target.previousOffsetNumber = std::fabs(offsetNumber);
  return RunOutcome::Accepted;
}

}  // namespace zk
