#include "machining/destruct.h"

#include <algorithm>
#include <cmath>

#include "base/host.h"
#include "base/message_table.h"
#include "base/msg_ids.h"
#include "geom/region_route.h"
#include "machining/profile_records.h"
#include "machining/toolpath_output.h"
#include "toolpath/record_writer.h"
#include "toolpath/toolpath_records.h"

namespace zk {

namespace {

// The header's kind for a destruct path: the writer marks the whole call as
// a destruct follow-up.
constexpr const char* kDestructKind = "8";
// Pass lines between two looks at the event queue.
constexpr int kPassLinesPerPump = 8;

bool IsClosedChain(const PathList& chain) {
  if (chain.entries.empty()) return false;
  return SamePoint(chain.start.to.xy(), EntryEnd(chain.entries.back()).xy());
}

bool SameMove(const Point3& a, const Point3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }  // exact: only a repeat

double Sign(double v) { return v < 0 ? -1.0 : 1.0; }

int HeaderCodeFor(const OperationParams& p, const ToolpathTarget& target) {
  const bool same = target.previousOffsetNumber && *target.previousOffsetNumber == std::fabs(p.offsetNumber);
  return same ? rec::HeaderSameOffset : rec::Header;
}

DestructStatus StatusOf(FillStatus s) {
  switch (s) {
    case FillStatus::Done: return DestructStatus::Ok;
    case FillStatus::Empty: return DestructStatus::OffsetFailed;
    case FillStatus::ZeroStep: return DestructStatus::ZeroStep;
    case FillStatus::SearchFailed: return DestructStatus::SearchFailed;
    case FillStatus::Escaped: return DestructStatus::Escaped;
  }
  return DestructStatus::Ok;
}

void ReportRegionFailure(const DestructRegion& r, Host& host, const MessageTable& texts) {
  switch (r.status) {
    case DestructStatus::NotClosed:
      host.setStatus(texts(msg::ChainOpening) + std::to_string(r.chain) + texts(msg::NotClosedSuffix));
      host.beep();
      break;
    case DestructStatus::TooManyEntries:
      host.beep();
      host.messageBox(texts(msg::MaxElementsExceeded), texts(msg::ChainError), mb::Ok + mb::Information);
      break;
    case DestructStatus::OffsetFailed: {
      host.beep();
      std::string text = texts(msg::NothingToClear);
      if (r.crossingAt)
        text = texts(msg::PathCrossesItself) + FieldNumber(r.crossingAt->x) + ", " + FieldNumber(r.crossingAt->y);
      host.messageBox(text, texts(msg::MachiningError), mb::Ok + mb::Critical);
      break;
    }
    default: break;
  }
}

// The writer's view of the run: one open path without leads or Z passes.
ChainWriteInput WriterInput(const DestructInput& in, PathList path, int headerCode) {
  ChainWriteInput wi;
  wi.params = in.params;
  wi.params.exitRadius = 0;    // 12
  wi.params.initialTaper = 0;  // 13
  wi.params.entry = 0;
  wi.params.exit = 0;
  wi.path = std::move(path);
  wi.openContour = true;
  wi.headerCode = headerCode;
  wi.referenceZ = in.referenceZ;
  wi.forceRapids = 1;  // the hops are the path's rapid-coloured moves
  // What the tool record names when the mode is not wear; the control never
  // offsets a destruct (its passes are no contour), so this is for reading.
  wi.compValue = std::max(0.0, in.params.wireDiameter) / 2 + in.params.edgeAllowance;
  return wi;
}

}  // namespace

ChainLoadOptions DestructLoadOptions(int maximumElements) {
  ChainLoadOptions o;
  o.threadPointStart = true;
  o.splitArcs = true;
  o.quiet = true;
  o.initialCapacity = maximumElements;
  return o;
}

std::optional<Point2> DestructPathStart(const std::vector<std::optional<Point2>>& threadPoints) {
  for (auto p = threadPoints.rbegin(); p != threadPoints.rend(); ++p)
    if (*p) return *p;
  return std::nullopt;
}

std::vector<bool> OrientForCut(std::vector<PathList>& chains, CutDirection cut) {
  std::vector<bool> reversed(chains.size(), false);
  // Climb wants the area on the left of travel: the outer chain
  // counter-clockwise, the islands clockwise.
  bool wantCounterClockwise = cut == CutDirection::Climb;
  for (size_t k = 0; k < chains.size(); ++k) {
    const double area = SignedArea(chains[k]);
    if (area != 0.0 && (area > 0) != wantCounterClockwise) {  // exact: a chain with no area has no sense
      chains[k] = ReversedPath(chains[k]);
      reversed[k] = true;
    }
    if (k == 0) wantCounterClockwise = !wantCounterClockwise;
  }
  return reversed;
}

double DestructOffset(const OperationParams& p, CutDirection cut) {
  const double w = (cut == CutDirection::Climb ? 1 : -1) * std::fabs(p.wireDiameter) / 2;
  if (w == 0.0) return 0;  // exact: no wire, nothing to offset
  return w + p.edgeAllowance * Sign(w) + kSideBias;
}

DestructRegion BuildRegion(const std::vector<PathList>& chains, const DestructInput& in) {
  DestructRegion out;
  const double d = DestructOffset(in.params, in.cut);
  OffsetOptions o;
  o.corners = in.params.cornerStyle == kCornerSharp ? CornerStyle::Sharp : CornerStyle::Roll;
  o.keepJointZ = true;
  o.chainingTolerance = in.chainingTolerance;
  o.intersectionTolerance = KernelTolerances::FromChainingTolerance(in.chainingTolerance).intersection;
  const auto fail = [&](DestructStatus s, int chain) {
    out.status = s;
    out.chain = chain;
    out.list = {};
  };
  for (size_t k = 0; k < chains.size(); ++k) {
    const int ordinal = static_cast<int>(k) + 1;
    const PathList& chain = chains[k];
    if (!IsClosedChain(chain)) {
      fail(DestructStatus::NotClosed, ordinal);
      return out;
    }
    PathList part = chain;
    if (d != 0.0) {  // exact: DestructOffset gives exactly 0 for no offset
      OffsetState state;
      OffsetResult r = Offset(chain, d, o, state);
      out.intersectionFailure = std::max(out.intersectionFailure, r.intersectionFailure);
      if (r.status == OffsetStatus::SelfIntersecting || r.status == OffsetStatus::InvalidInput ||
          (k == 0 && r.status == OffsetStatus::Swallowed)) {
        out.crossingAt = r.crossingAt;
        fail(DestructStatus::OffsetFailed, ordinal);
        return out;
      }
      part = std::move(r.list);
      if (r.status == OffsetStatus::Swallowed) part.entries.clear();
    }
    AppendChain(out.list, part);
    if (in.maximumEntries > 0 && static_cast<int>(out.list.entries.size()) > in.maximumEntries) {
      fail(DestructStatus::TooManyEntries, ordinal);
      return out;
    }
  }
  return out;
}

double DestructCutZ(const OperationParams& p) { return p.exitRadius; }
double DestructRapidZ(const OperationParams& p) { return std::max(p.exit, p.leadLine); }

std::vector<PathList> DestructToPaths(const std::vector<FillMove>& moves) {
  std::vector<PathList> paths;
  Point3 at;
  // Every part ends with the wire standing where its last cut ended, at the
  // cut level: the writer puts compensation off and the last-feed mark
  // before the final move of a path, and that move must not be a cut.
  bool closed = true;
  const auto close = [&] {
    if (!closed && !paths.empty() && !paths.back().entries.empty()) paths.back().entries.push_back(MakeLine(at, at));
    closed = true;
  };
  for (const FillMove& m : moves) {
    if (m.kind == FillMoveKind::Start) {
      close();
      paths.emplace_back();
      paths.back().start.from = paths.back().start.to = m.to;
      at = m.to;
      closed = false;
      continue;
    }
    if (paths.empty()) {
      paths.emplace_back();
      closed = false;
    }
    std::vector<PathEntry>& entries = paths.back().entries;
    switch (m.kind) {
      case FillMoveKind::Feed:
        if (!SameMove(at, m.to)) entries.push_back(MakeLine(at, m.to));
        break;
      case FillMoveKind::Rapid:
        if (SameMove(m.from, m.to)) {  // the fill's closing move
          at = m.to;
          close();
          continue;
        }
        entries.push_back(MakeLine(m.from, m.to, kRapidColour));
        break;
      case FillMoveKind::Arc: entries.push_back(MakeArc(m.centre, m.to.z, m.radius, m.a1, m.a2)); break;
      case FillMoveKind::Start: break;
    }
    at = m.to;
  }
  close();
  return paths;
}

DestructRunResult RunDestruct(const std::vector<PathList>& chainsIn, DestructInput in, ToolpathTarget& target,
                              Host& host, const MessageTable& texts) {
  DestructRunResult result;
  if (chainsIn.empty()) {
    host.beep();
    host.messageBox(texts(msg::NoChainExisting), texts(msg::MachiningError), mb::Ok + mb::Exclamation);
    return result;
  }
  in.params.compensation = in.cut == CutDirection::Climb ? kCompensationLeft : kCompensationRight;
  in.run.kindText = kDestructKind;
  std::vector<PathList> chains = chainsIn;
  if (in.autoSelect) result.reversed = OrientForCut(chains, in.cut);

  result.region = BuildRegion(chains, in);
  result.status = result.region.status;
  if (result.status != DestructStatus::Ok) {
    ReportRegionFailure(result.region, host, texts);
    result.outcome = RunOutcome::Aborted;
    return result;
  }

  FillInput fi;
  fi.angle = DestructFillAngle(result.region.list, in.pocketingAngle);
  fi.step = std::fabs(in.params.wireDiameter * in.stepoverFraction);
  fi.cutZ = DestructCutZ(in.params);
  fi.rapidZ = DestructRapidZ(in.params);
  fi.threadPoint = in.threadPoint;
  int lines = 0;
  fi.abort = [&] {
    if (++lines % kPassLinesPerPump != 0) return false;
    host.setStatus(texts(msg::ProcessingData) + std::to_string(lines));
    return host.pumpEvents();
  };
  host.setWaitCursor(true);
  result.fill = FillRegion(result.region.list, fi);
  host.setWaitCursor(false);
  host.setStatus("");
  result.status = StatusOf(result.fill.status);
  if (result.status == DestructStatus::ZeroStep) {
    host.beep();
    host.messageBox(texts(msg::StepSizeZero), texts(msg::MachiningError), mb::Ok + mb::Critical);
  } else if (result.status == DestructStatus::OffsetFailed) {
    ReportRegionFailure(result.region, host, texts);
  }
  if (result.status != DestructStatus::Ok) {
    result.outcome = RunOutcome::Aborted;
    return result;
  }

  // Each part the wire reaches without leaving the region is an operation
  // of its own: the wire is cut at the end of one and threaded again at the
  // start of the next. Each ends its contour, so that the wire is cut
  // before the rapid home: threaded, it would cross the islands on the way.
  RecordWriter w;
  in.run.destruct = false;
  int headerCode = HeaderCodeFor(in.params, target);
  for (PathList& part : DestructToPaths(result.fill.moves)) {
    WriteProfileChain(w, WriterInput(in, std::move(part), headerCode), in.run);
    headerCode = rec::HeaderSameOffset;
  }
  result.records = w.take();
  std::string warning;
  if (const std::optional<Point2> out = FindMoveOutside(result.region.list, result.fill.moves))
    warning = texts(msg::PathLeavesRegion) + FieldNumber(out->x) + ", " + FieldNumber(out->y);
  result.outcome = AcceptRun({result.region.intersectionFailure, false, warning, {}}, result.records,
                             in.params.offsetNumber, target, host, texts, in.preview);
  if (result.outcome == RunOutcome::Accepted) result.toolFileUsed = target.path;
  return result;
}

}  // namespace zk
