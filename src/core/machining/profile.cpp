#include "machining/profile.h"

#include <algorithm>
#include <cmath>

#include "base/host.h"
#include "base/message_table.h"
#include "base/msg_ids.h"
#include "base/tolerances.h"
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
    for (double v : {e.from.x, e.from.y, e.from.z, e.to.x, e.to.y, e.to.z, e.centre.x, e.centre.y, e.z, e.radius,
                     e.a1, e.a2})
      if (!std::isfinite(v)) return false;
    return true;
  };
  return finite(list.start) && std::all_of(list.entries.begin(), list.entries.end(), finite);
}

int HeaderCodeFor(const OperationParams& p, const ToolpathTarget& target) {
  const bool same = target.previousOffsetNumber && *target.previousOffsetNumber == std::fabs(p.offsetNumber);
  return same ? rec::HeaderSameOffset : rec::Header;
}

bool Refused(const ProfileRunResult& r, const RunRefusal& refuse) {
  return (refuse.failedCheck && r.checkFailed()) || (refuse.nothingCut && r.nothingCut()) ||
         (refuse.failedJoin && r.intersectionFailure != 0);
}

}  // namespace

bool ProfileRunResult::checkFailed() const {
  return std::any_of(chains.begin(), chains.end(), [](const ChainProfile& c) { return !c.check.clean(); });
}

bool ProfileRunResult::nothingCut() const {
  return std::all_of(chains.begin(), chains.end(), [](const ChainProfile& c) { return c.dissolved; });
}

Compensation ProfileCompensation(const OperationParams& p) {
  Compensation c;
  if (!CompensationOn(p)) return c;
  double r = std::max(0.0, p.wireDiameter / 2);
  const double a = p.edgeAllowance;
  if (r == 0 && a != 0) r = kTinyWireRadius;
  c.on = true;
  c.clearance = r + a;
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
  if (r.status == OffsetStatus::Swallowed) out.path.entries.clear();
  return out;
}

ChainProfile ProfileChain(const PathList& chain, const ProfileInput& in, int headerCode, RunValues& run,
                          const std::function<bool(int)>& progress) {
  ChainProfile out;
  const Compensation c = ProfileCompensation(in.params);
  out.compensated = CompensatePath(chain, in.params, c, in.settings, progress);
  if (out.compensated.aborted) return out;
  out.dissolved = out.compensated.path.entries.empty();
  if (out.dissolved) return out;  // nothing to cut: no moves for it

  RecordWriter w;
  ChainWriteInput wi;
  wi.params = in.params;
  wi.path = out.compensated.path;
  wi.openContour = out.compensated.open;
  wi.headerCode = headerCode;
  wi.referenceZ = in.referenceZ;
  wi.feedFactor = in.settings.feedFactor;
  wi.stopBeforeMove = in.settings.stopBeforeMove;
  wi.forceRapids = in.settings.forceRapids;
  WriteProfileChain(w, wi, run);
  out.records = w.take();
  if (c.on && in.settings.checkWrittenPath) out.check = CheckWrittenPath(ReadToolpathRecords(out.records).records, chain, c.clearance);
  return out;
}

ProfileRunResult RunProfile(const std::vector<PathList>& chains, ProfileInput in, ToolpathTarget& target, Host& host,
                            const MessageTable& texts) {
  ProfileRunResult result;
  if (chains.empty()) {
    host.beep();
    host.messageBox(texts(msg::NoChainExisting), texts(msg::MachiningError), mb::Ok + mb::Exclamation);
    return result;
  }
  // The first chain opens with a new offset number unless the file's last
  // operation had it; every further chain of the run has the same one.
  int headerCode = HeaderCodeFor(in.params, target);
  const auto progress = [&](int pairs) {
    host.setStatus(texts(msg::ProcessingData) + std::to_string(pairs));
    return !host.pumpEvents();
  };
  std::string records;
  for (const PathList& chain : chains) {
    if (host.pumpEvents()) {
      result.outcome = RunOutcome::Aborted;
      return result;
    }
    ChainProfile one = ProfileChain(chain, in, headerCode, in.run, progress);
    if (!one.records.empty()) headerCode = rec::HeaderSameOffset;
    if (one.compensated.aborted) {
      result.outcome = RunOutcome::Aborted;
      return result;
    }
    result.intersectionFailure = std::max(result.intersectionFailure, one.compensated.intersectionFailure);
    result.dissolved = result.dissolved || one.dissolved;
    records += one.records;
    result.chains.push_back(std::move(one));
  }
  if (Refused(result, in.settings.refuse)) {
    host.setStatus(texts(msg::ToolpathNotSaved));
    result.outcome = RunOutcome::Refused;
    return result;
  }
  AcceptQuestion question{result.intersectionFailure, result.dissolved, {}};
  for (const ChainProfile& one : result.chains)
    if (!one.check.clean() && question.warning.empty()) question.warning = PathCheckText(texts, one.check.problems.front());
  result.outcome = AcceptRun(question, records, in.params.offsetNumber, target, host, texts);
  if (result.outcome == RunOutcome::Accepted) result.toolFileUsed = target.path;
  return result;
}

RunOutcome AcceptRun(const AcceptQuestion& question, const std::string& records, double offsetNumber,
                     ToolpathTarget& target, Host& host, const MessageTable& texts) {
  if (!AskAcceptance(question, target, host, texts)) {
    host.setStatus(texts(msg::ToolpathNotSaved));
    return RunOutcome::Rejected;
  }
  switch (WriteAcceptedRecords(records, target, host, texts)) {
    case OutputResult::ReadOnlyRefused: return RunOutcome::ReadOnlyRefused;
    case OutputResult::Failed: return RunOutcome::WriteFailed;
    case OutputResult::Written: break;
  }
  target.previousOffsetNumber = std::fabs(offsetNumber);
  return RunOutcome::Accepted;
}

}  // namespace zk
