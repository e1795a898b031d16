// zelkora-cli destruct DRAWING -o OUT.pst: the area inside a drawing's outer
// contour, less the contours inside it, cleared with parallel wire passes and
// written as one destruct operation.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "base/msg_ids.h"
#include "chain_run.h"
#include "cli_command.h"
#include "files/file_system.h"
#include "geom/fill_scan.h"
#include "geom/region_fill.h"
#include "machining/chain_folder_profile.h"
#include "machining/destruct.h"
#include "machining/toolpath_output.h"

namespace zk::cli {
namespace {

// Everything one destruct run needs from the command line. The defaults here (.25 wire, rolled
// corners, 70% stepover) are the ones the help text lists in brackets.
struct DestructOptions {
  std::string drawing;
  std::string out;
  ChainRunOptions chaining;
  DestructInput in = [] {
    DestructInput d;
    d.params.wireDiameter = 0.25;
    d.params.cornerStyle = kCornerRoll;
    d.stepoverFraction = 0.7;
    return d;
  }();
  // The stepover as typed, in percent; ParseArgs turns it into stepoverFraction after every option
  // is read, so 70 becomes 0.7.
  double stepoverPercent = 70;
  // Numbers start at 1, as the chains command prints them; ChooseChains turns them into indexes.
  std::vector<int> chains;  // chosen by number, the first the boundary
  bool append = false;
};

// Parses comma-separated chain numbers, each a whole number of at least 1: "1,3" appends 1 and 3,
// while "0" or "2.5" fail. It appends to out, so a repeated --chains adds to the earlier list;
// duplicates are kept.
bool ParseChainList(const std::string& text, std::vector<int>& out) {
  std::stringstream ss(text);
  std::string part;
  while (std::getline(ss, part, ',')) {
    double v = 0;
    if (!ParseNumberArg(part, v) || v < 1 || v != std::floor(v)) return false;
    out.push_back(static_cast<int>(v));
  }
  return !out.empty();
}

bool TakeDestructOption(const std::vector<std::string>& args, size_t& i, DestructOptions& o, std::string& error) {
  OperationParams& p = o.in.params;
  // Maps each numeric option name to the field it fills, so one loop handles all of them.
  const struct {
    const char* name;
    double* value;
  } numbers[] = {
      {"--wire-diameter", &p.wireDiameter}, {"--stepover", &o.stepoverPercent}, {"--angle", &o.in.pocketingAngle},
      {"--edge-allowance", &p.edgeAllowance}, {"--feed", &p.feed}, {"--offset-number", &p.offsetNumber},
  };
  // TakeNumberOption returns true once it has consumed the option, with error set when the value
  // was not a number.
  for (const auto& n : numbers)
    if (TakeNumberOption(args, i, n.name, *n.value, error)) return true;
  if (args[i] == "--climb" || args[i] == "--conventional") {
    o.in.cut = args[i] == "--climb" ? CutDirection::Climb : CutDirection::Conventional;
    return true;
  }
  if (args[i] == "--append") {
    o.append = true;
    return true;
  }
  if (TakeCompModeOption(args, i, o.in.run.compMode, error)) return true;
  std::string word;
  if (TakeOptionValue(args, i, "--corner", word, error)) {
    // An unknown word still returns true with error set, so the caller reports it instead of
    // calling the option unknown.
    if (error.empty()) {
      if (word == "roll") p.cornerStyle = kCornerRoll;
      else if (word == "sharp") p.cornerStyle = kCornerSharp;
      else error = "--corner takes roll|sharp, not '" + word + "'";
    }
    return true;
  }
  if (TakeOptionValue(args, i, "--chains", word, error)) {
    if (error.empty() && !ParseChainList(word, o.chains))
      error = "--chains takes chain numbers from 1 separated by commas, not '" + word + "'";
    return true;
  }
  if (TakeOptionValue(args, i, "--comment", o.in.run.comment, error)) return true;
  // The job output and the chaining options are tried last; false means args[i] belongs to none of
  // them.
  return TakeOptionValue(args, i, "-o", o.out, error) || TakeChainOption(args, i, o.chaining, error);
}

// Parses the job arguments through TakeDestructOption, then checks the values that depend on each
// other. Returns kOk or the usage status.
int ParseArgs(const std::vector<std::string>& args, DestructOptions& o) {
  const auto take = [&](size_t& i, std::string& error) { return TakeDestructOption(args, i, o, error); };
  if (const int status = ParseJobArgs(args, "destruct", take, o.drawing, o.out); status != kOk) return status;
  if (o.in.params.wireDiameter < 0) return Fail(kUsage, "--wire-diameter cannot be negative");
  if (o.stepoverPercent < 0) return Fail(kUsage, "--stepover cannot be negative");
  // Converted only here, after the whole command line is read, so the percent is the last
  // --stepover given.
  o.in.stepoverFraction = o.stepoverPercent / 100;
  // Control compensation is refused because the passes are not a contour the control could offset.
  if (o.in.run.compMode == CompMode::Control)
    return Fail(kUsage, "--comp-mode control: the control cannot offset a destruct, its passes are not a contour");
  return kOk;
}

// A chain counts as closed when its last entry ends where it starts, compared in XY only; a chain
// with no entries is never closed.
bool IsClosed(const PathList& c) {
  return !c.entries.empty() && SamePoint(c.start.to.xy(), EntryEnd(c.entries.back()).xy());
}

// Even-odd test of a point against one closed chain, by the fill's own
// crossing rules along a ray.
bool Inside(const PathList& chain, Point2 p) {
  RegionList one;
  AppendChain(one, chain);
  const PassLine ray = MakePassLine(p, 0.5, 0, 1);  // off any axis, so it meets no vertex squarely
  int ahead = 0;
  // Only the crossings ahead of p along the ray count: a positive dot product of (crossing minus
  // p) with the ray direction.
  for (const PassCrossing& c : PassCrossings(ray, one.entries, one.chainOf, 1 << 30))
    if ((c.at.x - p.x) * ray.dir.x + (c.at.y - p.y) * ray.dir.y > 0) ++ahead;
  // An odd count is inside: one crossing ahead is inside, two is outside.
  return ahead % 2 == 1;
}

// The chains of the run: those named, or the largest closed one and every
// closed one inside it.
bool ChooseChains(const std::vector<PathList>& all, const std::vector<int>& named, std::vector<PathList>& out,
                  std::string& error) {
  // Named chains are taken in the order given, so the first named is the boundary. Numbers below 1
  // are already refused by ParseChainList, so only numbers beyond the count are checked here.
  if (!named.empty()) {
    for (int n : named) {
      if (n > static_cast<int>(all.size())) {
        error = "--chains names chain " + std::to_string(n) + " but the drawing has " + std::to_string(all.size());
        return false;
      }
      out.push_back(all[static_cast<size_t>(n - 1)]);
    }
    return true;
  }
  // The boundary is the closed chain with the largest absolute area; the strict > keeps the first
  // of two equal ones.
  int outer = -1;
  double largest = 0;
  for (size_t k = 0; k < all.size(); ++k) {
    const double a = std::fabs(SignedArea(all[k]));
    // Open chains are skipped however large their area, and a closed chain of zero area never
    // becomes the boundary.
    if (IsClosed(all[k]) && a > largest) {
      largest = a;
      outer = static_cast<int>(k);
    }
  }
  if (outer < 0) {
    error = "nothing to clear: the drawing has no closed contour";
    return false;
  }
  out.push_back(all[static_cast<size_t>(outer)]);
  for (size_t k = 0; k < all.size(); ++k)
    if (static_cast<int>(k) != outer && IsClosed(all[k]) && Inside(all[static_cast<size_t>(outer)], all[k].start.to.xy()))
      out.push_back(all[k]);
  return true;
}

// Text for each way the destruct can stop; Ok, which never reaches here from Run, falls through to
// "failed".
const char* StatusText(DestructStatus s) {
  switch (s) {
    case DestructStatus::NotClosed: return "a chain is not closed";
    case DestructStatus::TooManyEntries: return "too many elements";
    case DestructStatus::OffsetFailed: return "nothing to clear after the offset";
    case DestructStatus::ZeroStep: return "the step (wire diameter times stepover) is 0";
    case DestructStatus::SearchFailed: return "no pass line found the area";
    case DestructStatus::Escaped: return "aborted";
    case DestructStatus::NoChains: return "no chain";
    case DestructStatus::Ok: break;
  }
  return "failed";
}

// Parses, chains the drawing, loads the chain files back as paths, picks the boundary and islands,
// runs the destruct into the target file, and reports the outcome.
int Run(const std::vector<std::string>& args) {
  DestructOptions o;
  if (const int status = ParseArgs(args, o); status != kOk) return status;
  CliSession s;
  std::string error;
  ChainedDrawing job;
  if (!LoadAndChain(s, o.drawing, o.chaining, job, error)) return Fail(kBadInput, error);
  RunValues loadRun;
  loadRun.profileDialog = false;
  const ChainFolderLoad loaded =
      LoadChainFolder(job.files, s.host, s.texts, job.folder.path(), ProfileLoadOptions(loadRun, 2000));
  // Loading stops at the first chain file that cannot be read, and that file is named in the
  // message.
  if (loaded.stopped) return Fail(kBadInput, "chain file " + loaded.stoppedAt + " could not be read");
  std::vector<PathList> chains;
  if (!ChooseChains(loaded.chains, o.chains, chains, error)) return Fail(kBadInput, error);

  ToolpathTarget target;
  size_t told = 0;
  // TakeJobTarget sets told, which is then handed to PrintRunMessages after the run.
  if (!TakeJobTarget(s, o.out, o.append, target, told)) return Fail(kBadInput, "cannot use " + o.out);
  // The destruct runs with the same tolerance the drawing was chained with.
  o.in.chainingTolerance = o.chaining.tolerance;
  const DestructRunResult r = RunDestruct(chains, o.in, target, s.host, s.texts);
  PrintRunMessages(s, told);
  switch (r.outcome) {
    case RunOutcome::Accepted: {
      // Each segment of the fill is one pass, so that count is printed as the number of passes.
      const auto cuts = r.fill.segments.size();
      // Every chain after the boundary counts as an island; with --chains naming one chain this
      // prints 0 islands.
      std::printf("%s: area inside 1 boundary and %zu islands cleared in %zu passes\n", r.toolFileUsed.c_str(),
                  chains.size() - 1, cuts);
      return kOk;
    }
    case RunOutcome::Aborted:
      // For an open chain the message names the chain the region reports.
      if (r.status == DestructStatus::NotClosed)
        return Fail(kBadInput, "chain " + std::to_string(r.region.chain) + " is not closed");
      return Fail(kBadInput, StatusText(r.status));
    case RunOutcome::ReadOnlyRefused: return Fail(kBadInput, target.path + " is read-only; not written");
    case RunOutcome::WriteFailed: return Fail(kBadInput, "cannot write " + target.path);
    // Any other outcome is reported as not written.
    default: return Fail(kBadInput, target.path + " not written");
  }
}

ZK_CLI_COMMAND({"destruct", "clear the area inside a contour, around its islands, with wire passes",
                "usage: zelkora-cli destruct DRAWING -o OUT.pst [OPTIONS]\n\n"
                "Chains DRAWING as zelkora-cli chains does. The largest closed contour is the\n"
                "boundary and every closed contour inside it an island, unless --chains names\n"
                "them. The chains are turned to suit the cut direction, offset into the area\n"
                "by the wire radius plus the edge allowance, and the area between them is swept\n"
                "by parallel passes, linked along the boundary or by hops over the islands.\n"
                "The run is written to OUT (.pst added when it has no extension).\n\n"
                "options (defaults in brackets):\n"
                "  -o OUT.pst             the toolpath file; an existing one is replaced\n"
                "  --append               add to an existing OUT instead of replacing it\n"
                "  --wire-diameter D      [.25]\n"
                "  --stepover PERCENT     pass spacing, percent of the wire diameter [70]\n"
                "  --angle A              pass direction, degrees; 0 along the first element [0]\n"
                "  --edge-allowance E     [0]\n"
                "  --climb|--conventional cut direction [climb]\n"
                "  --corner roll|sharp    roll hops over islands, sharp walks round them [roll]\n"
                "  --chains N,M,...       chain numbers (as zelkora-cli chains lists them): the\n"
                "                         boundary first, then the islands\n"
                "  --feed F               [0]\n"
                "  --offset-number N      [1]\n"
                "  --comp-mode wear|computer  who offsets the wire: this program, the post\n"
                "                         still writing G41/G42 with a register kept at the\n"
                "                         wear value (wear); this program alone, no G41/G42\n"
                "                         (computer). The control cannot offset a destruct's\n"
                "                         passes: control is refused [wear]\n"
                "  --comment TEXT         program comment\n"
                "  --tolerance T          ChainingTolerance [.001]\n"
                "  --by-layer             chain each layer 0 to 9 on its own\n"
                "  --layers L,L,...       chain only these layers (a CAM drawing's holes and outline)\n"
                "\nExit status: 0 written, 1 unreadable drawing, nothing to clear or an\n"
                "unwritable OUT, 2 wrong usage or a value that is not a number.\n",
                &Run});

}  // namespace
}  // namespace zk::cli
