#include "machining/profile_passes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "base/host.h"
#include "base/message_table.h"
#include "base/msg_ids.h"
#include "machining/profile.h"
#include "machining/toolpath_output.h"
#include "toolpath/toolpath_records.h"

namespace zk {

OperationParams PassParameters(const OperationParams& p, const WirePass& pass) {
  OperationParams out = p;
  out.edgeAllowance = pass.edgeAllowance;
  out.offsetNumber = pass.offsetNumber;
  out.generatorRegister = pass.generatorRegister;
  out.feed = pass.feed;
  // Walking the chain the other way puts the wire on its other side unless
  // the side is swapped with it.
  if (pass.reverse && CompensationOn(p))
    out.compensation = p.compensation == kCompensationRight ? kCompensationLeft : kCompensationRight;
  return out;
}

namespace {

struct PassRun {
  std::vector<std::vector<ChainProfile>> passes;  // per pass, per chain
  std::string records;
  bool aborted = false;
};

// Every pass over the chains (as turned for their side), leaving out those
// in `excluded`. The first operation written opens with a new offset number
// unless the file's last one had it; later ones only when the offset number
// changes.
// The chain as one row cuts it: row k < passes the pass k, row `passes` the
// tabs at the last pass's values.
ChainToCut ChainForRow(const ChainToCut& chain, const std::optional<TabPlace>& tab, const WirePass& pass, size_t row,
                       size_t passes) {
  ChainToCut out = chain;
  if (!tab) {
    if (pass.reverse) out.path = ReversedPath(chain.path);
    return out;
  }
  out.path = SplitAtTab(chain.path, *tab, pass.reverse);
  // Every pass enters beside the tab, whatever the start asked for.
  out.startPicked = true;
  out.tab = row < passes ? TabCut::LeaveTab : TabCut::TabOnly;
  out.tabLength = std::hypot(tab->to.x - tab->from.x, tab->to.y - tab->from.y);
  out.stopAfterContour = row == 0;
  out.stopBeforeApproach = row == passes;
  return out;
}

PassRun CutPasses(const std::vector<ChainToCut>& chains, const std::vector<std::optional<TabPlace>>& tabs,
                  const ContourSides& sides, const ProfileInput& in, const std::set<size_t>& excluded,
                  std::optional<double> previousOffset, RunValues& run, Host& host, const MessageTable& texts) {
  PassRun out;
  const auto progress = [&](int pairs) {
    host.setStatus(texts(msg::ProcessingData) + std::to_string(pairs));
    return !host.pumpEvents();
  };
  const bool anyTab = std::any_of(tabs.begin(), tabs.end(), [](const auto& t) { return t.has_value(); });
  const size_t rows = in.passes.size() + (anyTab ? 1 : 0);
  for (size_t row = 0; row < rows; ++row) {
    const WirePass& pass = in.passes[std::min(row, in.passes.size() - 1)];
    const bool tabRow = row == in.passes.size();
    ProfileInput one = in;
    one.passes.clear();
    one.params = PassParameters(in.params, pass);
    const Compensation c = ProfileCompensation(one.params);
    CurveGrid contours(c.clearance);
    for (size_t i = 0; i < chains.size(); ++i)
      if (in.settings.cutOpenChains || IsClosedPath(chains[i].path)) contours.add(chains[i].path, static_cast<int>(i));
    std::vector<ChainProfile>& cut = out.passes.emplace_back();
    for (size_t i = 0; i < chains.size(); ++i) {
      if (host.pumpEvents()) {
        out.aborted = true;
        return out;
      }
      if (excluded.count(i) || (tabRow && !tabs[i])) {
        cut.emplace_back();
        continue;
      }
      const ChainToCut chain = ChainForRow(chains[i], tabs[i], pass, row, in.passes.size());
      const double offset = std::fabs(one.params.offsetNumber);
      const int header = previousOffset && *previousOffset == offset ? rec::HeaderSameOffset : rec::Header;
      const RunValues before = run;
      ChainProfile profile = ProfileChain(chain, sides.wireInside[i], contours, one, header, run, progress);
      profile.turned = sides.turned[i];
      if (profile.compensated.aborted) {
        out.aborted = true;
        return out;
      }
      if (in.settings.leaveOutFailing && !profile.records.empty()) {
        if (profile.compensated.intersectionFailure != 0) profile.verdict = ChainVerdict::FailedJoin;
        else if (!profile.check.clean()) profile.verdict = ChainVerdict::FailedCheck;
      }
      if (profile.leftOut()) {
        profile.records.clear();
        run = before;
      }
      if (!profile.records.empty()) previousOffset = offset;
      out.records += profile.records;
      cut.push_back(std::move(profile));
    }
  }
  return out;
}

// The chains one pass left out and another wrote, each with the profile of
// the first pass that left it out.
std::map<size_t, ChainProfile> PartlyCut(const PassRun& r) {
  std::map<size_t, ChainProfile> out;
  if (r.passes.empty()) return out;
  for (size_t i = 0; i < r.passes.front().size(); ++i) {
    const ChainProfile* leftOut = nullptr;
    bool written = false;
    for (const std::vector<ChainProfile>& pass : r.passes) {
      if (pass[i].leftOut() && !leftOut) leftOut = &pass[i];
      written = written || !pass[i].records.empty();
    }
    if (leftOut && written) out.emplace(i, *leftOut);
  }
  return out;
}

// Where each chain's tab lies: on every closed chain, or on the one nearest
// the picked point. A chain with no room for a tab of its own is cut whole
// (a drawing's round holes have no line for one); the chain picked for it is
// left out, since the user asked for the tab there.
std::vector<std::optional<TabPlace>> PlaceTabs(const std::vector<ChainToCut>& chains, const ProfileInput& in,
                                               std::set<size_t>& excluded, std::map<size_t, ChainProfile>& leftOut,
                                               std::set<size_t>& untabbed) {
  std::vector<std::optional<TabPlace>> out(chains.size());
  if (in.tab.length <= 0 || !CompensationOn(in.params)) return out;
  double margin = 0;
  for (const WirePass& pass : in.passes)
    margin = std::max(margin, ProfileCompensation(PassParameters(in.params, pass)).clearance);
  std::optional<size_t> picked;
  if (in.tab.at) {
    double best = INFINITY;
    for (size_t i = 0; i < chains.size(); ++i)
      if (IsClosedPath(chains[i].path) && DistanceToLines(chains[i].path, *in.tab.at) < best)
        best = DistanceToLines(chains[i].path, *in.tab.at), picked = i;
  }
  for (size_t i = 0; i < chains.size(); ++i) {
    if (!IsClosedPath(chains[i].path) || (in.tab.at && picked != i)) continue;
    const TabPlace place = PlaceTab(chains[i].path, in.tab, margin);
    if (place.found) {
      out[i] = place;
      continue;
    }
    if (!in.tab.at) {
      untabbed.insert(i);
      continue;
    }
    ChainProfile none;
    none.dissolved = true;
    none.verdict = ChainVerdict::NoRoomForTab;
    excluded.insert(i);
    leftOut.emplace(i, std::move(none));
  }
  return out;
}

}  // namespace

ProfileRunResult RunProfilePasses(std::vector<ChainToCut> chains, ProfileInput in, ToolpathTarget& target, Host& host,
                                  const MessageTable& texts) {
  if (chains.empty() || (in.passes.empty() && in.tab.length <= 0)) {
    in.passes.clear();
    in.tab = {};
    return RunProfile(std::move(chains), std::move(in), target, host, texts);
  }
  // A tab with no pass table: one pass at the operation's values.
  if (in.passes.empty())
    in.passes.push_back({in.params.edgeAllowance, in.params.offsetNumber, in.params.generatorRegister, in.params.feed,
                         false});
  std::vector<PathList> paths;
  paths.reserve(chains.size());
  for (ChainToCut& chain : chains) paths.push_back(std::move(chain.path));
  const ContourSides sides = TurnForSide(paths, in.settings.side, in.params.compensation);
  for (size_t i = 0; i < chains.size(); ++i) chains[i].path = std::move(paths[i]);

  // A chain one pass cannot cut is cut in none: written again without it
  // until every pass keeps the same chains.
  std::set<size_t> excluded;
  std::map<size_t, ChainProfile> leftOut;
  std::set<size_t> untabbed;
  const std::vector<std::optional<TabPlace>> tabs = PlaceTabs(chains, in, excluded, leftOut, untabbed);
  PassRun cut;
  RunValues run;
  for (;;) {
    run = in.run;
    cut = CutPasses(chains, tabs, sides, in, excluded, target.previousOffsetNumber, run, host, texts);
    ProfileRunResult result;
    if (cut.aborted) {
      result.outcome = RunOutcome::Aborted;
      return result;
    }
    const std::map<size_t, ChainProfile> more = PartlyCut(cut);
    if (more.empty()) break;
    for (const auto& [i, profile] : more) {
      excluded.insert(i);
      leftOut.emplace(i, profile);
    }
  }

  // The rough pass stands for each chain; the verdict is the first pass's
  // that left it out, and the check's problems are those of every pass.
  ProfileRunResult result;
  for (size_t i = 0; i < chains.size(); ++i) {
    if (leftOut.count(i)) {
      ChainProfile one = leftOut.at(i);
      one.records.clear();
      result.notes.push_back(ChainNote(texts, one, static_cast<int>(i) + 1));
      result.chains.push_back(std::move(one));
      continue;
    }
    ChainProfile one = cut.passes.front()[i];
    for (const std::vector<ChainProfile>& pass : cut.passes) {
      const ChainProfile& p = pass[i];
      if (p.leftOut() && !one.leftOut()) one.verdict = p.verdict, one.check = p.check;
      if (&pass != &cut.passes.front() && !p.leftOut())
        one.check.problems.insert(one.check.problems.end(), p.check.problems.begin(), p.check.problems.end());
    }
    if (one.leftOut()) one.records.clear();
    result.intersectionFailure =
        std::max(result.intersectionFailure, one.leftOut() ? 0 : one.compensated.intersectionFailure);
    result.dissolved = result.dissolved || one.dissolved;
    std::string note = ChainNote(texts, one, static_cast<int>(i) + 1);
    if (untabbed.count(i) && !one.leftOut())
      note += (note.empty() ? texts(msg::ChainWord) + std::to_string(i + 1) : ";") + texts(msg::CutWithoutTab);
    result.notes.push_back(note);
    result.chains.push_back(std::move(one));
  }
  return FinishProfileRun(std::move(result), cut.records, in.passes.back().offsetNumber, in, target, host, texts);
}

}  // namespace zk
