// zelkora-cli fouraxis DRAWING -o OUT.pst: a four-axis cut whose lower guide
// follows the contour on one layer and whose upper guide follows the contour
// on another.

#include <cstdio>
#include <limits>

#include "base/msg_ids.h"
#include "base/number_text.h"
#include "chain_run.h"
#include "chains/chain_files.h"
#include "chains/chain_load.h"
#include "cli_command.h"
#include "files/file_system.h"
#include "geom/region_fill.h"
#include "machining/four_axis.h"
#include "machining/register_check.h"
#include "machining/toolpath_output.h"

namespace zk::cli {
namespace {

// Everything one four-axis run needs from the command line. Layers are doubles because
// TakeNumberOption fills doubles, and -1 means not given; the levels default later to the
// contours' own Z.
struct FourAxisOptions {
  std::string drawing;
  std::string out;
  ChainRunOptions chaining;
  double xyLayer = -1, uvLayer = -1;
  std::optional<double> xyLevel, uvLevel;
  FourAxisInput in = [] {
    FourAxisInput f;
    // Infinite limits mean no U or V travel limit, as the help text says.
    f.uLimit = f.vLimit = std::numeric_limits<double>::infinity();
    // The wire text default matches the diameter; ParseArgs rewrites it from the final diameter
    // anyway.
    f.wireText = ".25";
    f.setup.wireDiameter = .25;
    return f;
  }();
  bool append = false;
};

// True when args[i] is one of fouraxis's own options (or a chaining one).
bool TakeFourAxisOption(const std::vector<std::string>& args, size_t& i, FourAxisOptions& o, std::string& error) {
  const struct {
    const char* name;
    double* value;
  } numbers[] = {
      {"--xy-layer", &o.xyLayer},
      {"--uv-layer", &o.uvLayer},
      {"--extra-z", &o.in.settings.extraZ},
      {"--extra-w", &o.in.settings.extraW},
      {"--chordal-deviation", &o.in.setup.chordalDeviation},
      {"--u-limit", &o.in.uLimit},
      {"--v-limit", &o.in.vLimit},
      {"--wire-diameter", &o.in.setup.wireDiameter},
  };
  for (const auto& n : numbers)
    if (TakeNumberOption(args, i, n.name, *n.value, error)) return true;
  // One scratch value serves both levels; only the option that was matched stores it.
  double level = 0;
  if (TakeNumberOption(args, i, "--xy-level", level, error)) {
    o.xyLevel = level;
    return true;
  }
  if (TakeNumberOption(args, i, "--uv-level", level, error)) {
    o.uvLevel = level;
    return true;
  }
  // The later of --sync and --whole wins.
  if (args[i] == "--sync" || args[i] == "--whole") {
    o.in.synchronise = args[i] == "--sync";
    return true;
  }
  if (args[i] == "--skip-line") {
    o.in.settings.skipLine = 1;
    return true;
  }
  if (args[i] == "--append") {
    o.append = true;
    return true;
  }
  if (args[i] == "--no-cnc") {
    o.in.setup.byCnc = false;
    return true;
  }
  if (TakeCompModeOption(args, i, o.in.compMode, error)) return true;
  std::string word;
  if (TakeOptionValue(args, i, "--comp", word, error)) {
    // When TakeOptionValue failed, word stays empty and matches nothing, and the error it already
    // set is kept.
    if (word == "left") o.in.setup.compensation = kCompensationLeft;
    else if (word == "right") o.in.setup.compensation = kCompensationRight;
    else if (word == "off") o.in.setup.compensation = kCompensationOff;
    else if (error.empty()) error = "--comp takes left|right|off, not '" + word + "'";
    return true;
  }
  if (TakeOptionValue(args, i, "--feed", o.in.feedText, error)) return true;
  if (TakeOptionValue(args, i, "--comment", o.in.comment, error)) return true;
  return TakeOptionValue(args, i, "-o", o.out, error) || TakeChainOption(args, i, o.chaining, error);
}

// Parses the job arguments, then refuses any combination in which one option makes another
// meaningless, each with its reason. Both layers must be given.
int ParseArgs(const std::vector<std::string>& args, FourAxisOptions& o) {
  const auto take = [&](size_t& i, std::string& error) { return TakeFourAxisOption(args, i, o, error); };
  if (const int status = ParseJobArgs(args, "fouraxis", take, o.drawing, o.out); status != kOk) return status;
  if (o.xyLayer < 0 || o.uvLayer < 0) return Fail(kUsage, "fouraxis needs --xy-layer N and --uv-layer M");
  if (o.in.setup.wireDiameter < 0) return Fail(kUsage, "--wire-diameter cannot be negative");
  // Options the others make meaningless are refused with the reason.
  if (!o.in.setup.byCnc && o.in.setup.compensation == kCompensationOff)
    return Fail(kUsage, "--no-cnc offsets both contours to the compensation side: give --comp left or right");
  // Only the default wear mode is accepted with --comp off.
  if (o.in.compMode != CompMode::Wear && o.in.setup.compensation == kCompensationOff)
    return Fail(kUsage, "--comp-mode has no effect with --comp off: nobody offsets the wire");
  if (o.in.compMode == CompMode::Computer && o.in.setup.byCnc)
    return Fail(kUsage, "--comp-mode computer has this program offset both contours: give --no-cnc");
  if (o.in.compMode == CompMode::Control && !o.in.setup.byCnc)
    return Fail(kUsage, "--comp-mode control leaves the offset to the control: --no-cnc has no place with it");
  // --skip-line only applies to element-by-element pairing, so it needs --sync.
  if (o.in.settings.skipLine != 0 && !o.in.synchronise)
    return Fail(kUsage, "--skip-line joins straight entries paired element by element: it has no effect with --whole");
  if (o.chaining.byLayer || !o.chaining.layers.empty())
    return Fail(kUsage, "fouraxis chains the --xy-layer and --uv-layer contours on their own: --by-layer and --layers "
                        "have no effect");
  // The wire text is rebuilt from the final diameter, so the text and the number handed to the run
  // agree.
  o.in.wireText = NumberText(o.in.setup.wireDiameter);
  return kOk;
}

// Chains each layer separately, takes one contour from each of the two layers, turns both the same
// way, sets their levels, checks the offset register against the target, and writes the run.
int Run(const std::vector<std::string>& args) {
  FourAxisOptions o;
  if (const int status = ParseArgs(args, o); status != kOk) return status;
  CliSession s;
  std::string error;
  // byLayer is forced only after ParseArgs has refused --by-layer, so each layer's contours come
  // out as separate chains.
  o.chaining.byLayer = true;
  ChainedDrawing job;
  if (!LoadAndChain(s, o.drawing, o.chaining, job, error)) return Fail(kBadInput, error);
  const ChainLoadOptions lo = FourAxisLoadOptions(ChainLoadOptions{}.initialCapacity);
  std::optional<PathList> xy, uv;
  // The first chain file found on each layer wins. When both options name the same layer, the
  // first chain there becomes XY and the next one UV, because of the else.
  for (const std::string& path : job.files.list(job.folder.path(), kChainFileExtension)) {
    LoadedChain c = LoadChainFile(job.files, s.host, s.texts, path, lo);
    if (!c.ok() || c.layers.empty()) return Fail(kBadInput, "chain file " + path + " could not be read");
    if (!xy && c.layers.front() == o.xyLayer) xy = c.list;
    else if (!uv && c.layers.front() == o.uvLayer) uv = c.list;
  }
  // When both are missing, the message names the XY layer.
  if (!xy || !uv) return Fail(kBadInput, "no contour on layer " + NumberText(!xy ? o.xyLayer : o.uvLayer));
  // Chaining turns contours by layer; both guides must travel the same way.
  for (PathList* c : {&*xy, &*uv})
    if (SignedArea(*c) < 0) *c = ReversedPath(*c);
  // A level not given on the command line is the Z of that contour's start point.
  o.in.setup.xyLevel = o.xyLevel.value_or(xy->start.to.z);
  o.in.setup.uvLevel = o.uvLevel.value_or(uv->start.to.z);
  // The run is given the job's chain files and temporary folder.
  o.in.files = &job.files;
  o.in.tempFolder = job.folder.path();

  ToolpathTarget target;
  size_t told = 0;
  if (!TakeJobTarget(s, o.out, o.append, target, told)) return Fail(kBadInput, "cannot use " + o.out);
  // The file appended to may hold the register at another value already.
  if (const std::optional<RegisterClash> clash = RunRegisterClash(
          FourAxisRegisterUses(o.in.offsetNumber, o.in.setup.wireDiameter, o.in.compMode), target.path, target.appending))
    return Fail(kUsage, RegisterClashText(s.texts, *clash));
  const FourAxisRunResult r = RunFourAxis({*xy, *uv}, o.in, target, s.host, s.texts);
  PrintRunMessages(s, told);
  // Only these outcomes end the run here; any other falls through to the status switch below for a
  // specific reason.
  switch (r.outcome) {
    case RunOutcome::Accepted:
      std::printf("%s: %d and %d entries, %s, %d moves\n", r.toolFileUsed.c_str(), r.analysis.xyEntries,
                  r.analysis.uvEntries, r.synchronised ? "synchronised" : "whole chains", r.moves);
      return kOk;
    case RunOutcome::ReadOnlyRefused: return Fail(kBadInput, target.path + " is read-only; not written");
    case RunOutcome::WriteFailed: return Fail(kBadInput, "cannot write " + target.path);
    default: break;
  }
  // Statuses with no message of their own are reported as not written.
  switch (r.status) {
    case FourAxisStatus::ULimit: return Fail(kBadInput, "a pair needs more U travel than --u-limit");
    case FourAxisStatus::VLimit: return Fail(kBadInput, "a pair needs more V travel than --v-limit");
    case FourAxisStatus::PointFirst: return Fail(kBadInput, "a chain starts at a point");
    case FourAxisStatus::OffsetFailed: return Fail(kBadInput, "the wire offset of a chain failed");
    default: return Fail(kBadInput, target.path + " not written");
  }
}

// Registers the command with its summary and the full --help text.
ZK_CLI_COMMAND({"fouraxis", "cut a four-axis part between a lower and an upper contour",
                "usage: zelkora-cli fouraxis DRAWING -o OUT.pst --xy-layer N --uv-layer M [OPTIONS]\n\n"
                "Chains each layer of DRAWING on its own. The contour on layer N is followed\n"
                "by the lower wire guide (XY), the contour on layer M by the upper guide (UV).\n"
                "With as many entries in both (and --sync) they are paired element by element,\n"
                "otherwise both are divided evenly along their whole length; arcs are divided\n"
                "so that no chord strays more than the chordal deviation. Each pair is\n"
                "extended to the guides and written as one move to OUT (.pst added when it\n"
                "has no extension).\n\n"
                "options (defaults in brackets):\n"
                "  -o OUT.pst             the toolpath file; an existing one is replaced\n"
                "  --append               add to an existing OUT instead of replacing it\n"
                "  --xy-level Z, --uv-level Z  the two contour levels [the contours' own Z]\n"
                "  --extra-z Z            XY level down to the lower guide [0]\n"
                "  --extra-w W            UV level up to the upper guide [0]\n"
                "  --chordal-deviation C  [.01]\n"
                "  --sync|--whole         element by element when the counts agree, or whole\n"
                "                         chains [sync]\n"
                "  --skip-line            two straight entries make one move (SkipLine)\n"
                "  --u-limit U, --v-limit V  travel of the upper guide [no limit]\n"
                "  --comp left|right|off  compensation [left]\n"
                "  --no-cnc               offset both contours by the wire radius here\n"
                "                         instead of leaving it to the controller\n"
                "  --comp-mode wear|computer|control  who offsets the wire: as before, the\n"
                "                         tool record unchanged (wear); this program alone,\n"
                "                         no G41/G42, with --no-cnc (computer); the control,\n"
                "                         the program listing the wire radius each register\n"
                "                         must hold, without --no-cnc (control) [wear]\n"
                "  --wire-diameter D      [.25]\n"
                "  --feed F               [0]\n"
                "  --comment TEXT         program comment\n"
                "  --tolerance T          ChainingTolerance [.001]\n"
                "\nExit status: 0 written, 1 unreadable drawing, missing contour, a pair beyond\n"
                "the travel or an unwritable OUT, 2 wrong usage.\n",
                &Run});

}  // namespace
}  // namespace zk::cli
