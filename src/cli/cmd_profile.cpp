// zelkora-cli profile DRAWING -o OUT.pst: every contour of a drawing chained
// as the chains command does and cut as a profile, the run accepted into the
// toolpath file unless its path fails the check.

#include <algorithm>
#include <cstdio>

#include "base/msg_ids.h"
#include "chain_run.h"
#include "cli_command.h"
#include "files/file_system.h"
#include "machining/chain_folder_profile.h"
#include "machining/toolpath_output.h"

namespace zk::cli {
namespace {

struct ProfileOptions {
  std::string drawing;
  std::string out;
  ChainRunOptions chaining;
  ProfileBoxes boxes = [] {
    ProfileBoxes b;
    b.wireDiameter = 0.25;
    b.compensation = kCompensationLeft;
    b.cornerStyle = kCornerRoll;
    b.entryStyle = EntryStyle::Radius;
    b.entryRadius = 1;
    b.exitRadius = 1;
    b.line = 0;
    b.offsetNumber = 1;
    return b;
  }();
  ChainStart start = ChainStart::AsChained;
  bool append = false;
  bool force = false;
};

// A word option ("--comp left"): false with `error` set for a word it does
// not know.
template <typename T>
bool Choose(const std::string& name, const std::string& word, std::initializer_list<std::pair<const char*, T>> choices,
            T& value, std::string& error) {
  std::string known;
  for (const auto& [text, v] : choices) {
    if (word == text) {
      value = v;
      return true;
    }
    known += known.empty() ? text : std::string("|") + text;
  }
  error = name + " takes " + known + ", not '" + word + "'";
  return false;
}

bool ParseHome(const std::string& text, ProfileBoxes& b) {
  const size_t comma = text.find(',');
  return comma != std::string::npos && ParseNumberArg(text.substr(0, comma), b.homeX) &&
         ParseNumberArg(text.substr(comma + 1), b.homeY);
}

// One option at args[i]; true when it was one (error set when its value is bad).
bool TakeProfileOption(const std::vector<std::string>& args, size_t& i, ProfileOptions& o, std::string& error) {
  ProfileBoxes& b = o.boxes;
  const struct {
    const char* name;
    double* value;
  } numbers[] = {
      {"--wire-diameter", &b.wireDiameter},
      {"--entry-radius", &b.entryRadius},
      {"--exit-radius", &b.exitRadius},
      {"--line", &b.line},
      {"--edge-allowance", &b.edgeAllowance},
      {"--taper", &b.initialTaper},
      {"--land", &b.landHeight},
      {"--feed", &b.feed},
      {"--offset-number", &b.offsetNumber},
      {"--program", &b.programNumber},
  };
  for (const auto& n : numbers)
    if (TakeNumberOption(args, i, n.name, *n.value, error)) return true;
  if (args[i] == "--append") {
    o.append = true;
    return true;
  }
  if (args[i] == "--force") {
    o.force = true;
    return true;
  }
  std::string word;
  if (TakeOptionValue(args, i, "--comp", word, error)) {
    if (error.empty())
      Choose<double>("--comp", word,
                     {{"left", kCompensationLeft}, {"right", kCompensationRight}, {"off", kCompensationOff}},
                     b.compensation, error);
    return true;
  }
  if (TakeOptionValue(args, i, "--corner", word, error)) {
    if (error.empty())
      Choose<double>("--corner", word, {{"roll", kCornerRoll}, {"sharp", kCornerSharp}}, b.cornerStyle, error);
    return true;
  }
  if (TakeOptionValue(args, i, "--entry", word, error)) {
    if (error.empty())
      Choose<EntryStyle>("--entry", word,
                         {{"radius", EntryStyle::Radius}, {"line", EntryStyle::Line}, {"none", EntryStyle::None}},
                         b.entryStyle, error);
    return true;
  }
  if (TakeOptionValue(args, i, "--start", word, error)) {
    if (error.empty())
      Choose<ChainStart>("--start", word,
                         {{"chained", ChainStart::AsChained}, {"middle", ChainStart::MiddleOfLongestLine}}, o.start,
                         error);
    return true;
  }
  if (TakeOptionValue(args, i, "--home", word, error)) {
    if (error.empty() && !ParseHome(word, b)) error = "--home takes X,Y as two numbers, not '" + word + "'";
    return true;
  }
  if (TakeOptionValue(args, i, "--comment", b.comment, error)) return true;
  return TakeOptionValue(args, i, "-o", o.out, error) || TakeChainOption(args, i, o.chaining, error);
}

int ParseArgs(const std::vector<std::string>& args, ProfileOptions& o) {
  const auto take = [&](size_t& i, std::string& error) { return TakeProfileOption(args, i, o, error); };
  if (const int status = ParseJobArgs(args, "profile", take, o.drawing, o.out); status != kOk) return status;
  if (o.boxes.wireDiameter < 0) return Fail(kUsage, "--wire-diameter cannot be negative");
  return kOk;
}

// Every problem the check and the offset found, one line each.
void PrintCheck(const ProfileRunResult& run, const MessageTable& texts) {
  for (size_t i = 0; i < run.chains.size(); ++i) {
    if (run.chains[i].compensated.intersectionFailure != 0)
      std::fprintf(stderr, "chain %zu: an offset join found no intersection\n", i + 1);
    for (const PathCheckProblem& p : run.chains[i].check.problems)
      std::fprintf(stderr, "chain %zu: %s\n", i + 1, PathCheckText(texts, p).c_str());
  }
}

int Report(const ChainFolderProfileResult& r, const ProfileOptions& o, const std::string& out,
           const MessageTable& texts) {
  const ProfileRunResult& run = r.run;
  PrintCheck(run, texts);
  switch (run.outcome) {
    case RunOutcome::Accepted: {
      const auto empty =
          std::count_if(run.chains.begin(), run.chains.end(), [](const ChainProfile& c) { return c.dissolved; });
      std::printf("%s: %zu chains profiled", run.toolFileUsed.c_str(), run.chains.size());
      if (empty > 0) std::printf(" (%d with nothing to cut)", static_cast<int>(empty));
      std::printf("\n");
      return kOk;
    }
    case RunOutcome::NoChains:
      return Fail(kBadInput, "nothing to cut: no chain");
    case RunOutcome::Aborted:
      return Fail(kBadInput, r.loaded.stopped ? "chain file " + r.loaded.stoppedAt + " could not be read" : "aborted");
    case RunOutcome::Refused:
      if (run.nothingCut())
        return Fail(kBadInput, "nothing to cut: every chain is a point chain or smaller than the wire");
      if (run.intersectionFailure != 0)
        return Fail(kBadInput, "an offset join found no intersection; " + out + " not written (--force writes it)");
      return Fail(
          kBadInput,
          "the wire path fails its check; " + out + " not written (" +
              (o.start == ChainStart::AsChained ? "--start middle moves a lead-in off an inside corner; " : "") +
              "--force writes it)");
    case RunOutcome::Rejected:
      return Fail(kBadInput, out + " not written");
    case RunOutcome::ReadOnlyRefused:
      return Fail(kBadInput, out + " is read-only; not written");
    case RunOutcome::WriteFailed:
      return Fail(kBadInput, "cannot write " + out);
  }
  return kBadInput;
}

int Run(const std::vector<std::string>& args) {
  ProfileOptions o;
  if (const int status = ParseArgs(args, o); status != kOk) return status;
  CliSession s;
  const ProfileSetup setup = ProfileParameters(o.boxes);
  if (setup.needsEntryExit) return Fail(kUsage, s.texts(msg::NeedEntryExit) + " (--entry-radius or --line)");

  std::string error;
  ChainedDrawing job;
  if (!LoadAndChain(s, o.drawing, o.chaining, job, error)) return Fail(kBadInput, error);

  // The questions are the tool's to answer; what else the run says is
  // printed once it is over.
  ToolpathTarget target;
  size_t told = 0;
  if (!TakeJobTarget(s, o.out, o.append, target, told)) return Fail(kBadInput, "cannot use " + o.out);

  ChainFolderProfileInput in;
  in.folder = job.folder.path();
  in.start = o.start;
  in.profile.params = setup.params;
  in.profile.run = setup.run;
  in.profile.settings.chainingTolerance = o.chaining.tolerance;
  in.profile.settings.refuse = {!o.force, true, !o.force};
  const ChainFolderProfileResult result = ProfileChainFolder(job.files, in, target, s.host, s.texts);
  PrintRunMessages(s, told);
  return Report(result, o, target.path, s.texts);
}

ZK_CLI_COMMAND({"profile", "cut every contour of a drawing as a wire profile",
                "usage: zelkora-cli profile DRAWING -o OUT.pst [OPTIONS]\n\n"
                "Chains DRAWING as zelkora-cli chains does, cuts every chain as a profile\n"
                "(offset by the wire radius plus the edge allowance to the compensation side,\n"
                "with lead-in and lead-out) and writes the accepted run to OUT (.pst added\n"
                "when it has no extension). Every written path is read back and checked: a\n"
                "move closer to the contour than wire radius plus edge allowance, a path that\n"
                "crosses itself or an offset join without intersection writes nothing and\n"
                "exits 1, unless --force. Contours on layer 0 are cut clockwise and on layer 1\n"
                "counter-clockwise, so with compensation left a layer 0 contour is cut from\n"
                "outside and a layer 1 contour from inside.\n\n"
                "options (defaults in brackets):\n"
                "  -o OUT.pst             the toolpath file; an existing one is replaced\n"
                "  --append               add to an existing OUT instead of replacing it\n"
                "  --wire-diameter D      [.25]\n"
                "  --comp left|right|off  compensation side [left]\n"
                "  --corner roll|sharp    outside corners [roll]\n"
                "  --entry radius|line|none  lead-in style [radius]; none only with --comp off\n"
                "  --entry-radius R       [1]; 0 with --line L gives a line entry\n"
                "  --exit-radius R        [1]\n"
                "  --line L               lead line length [0]\n"
                "  --edge-allowance E     [0]\n"
                "  --taper T              initial taper, degrees [0]\n"
                "  --land H               land height [0]\n"
                "  --feed F               [0]\n"
                "  --offset-number N      [1]\n"
                "  --program N            program number [0]\n"
                "  --start chained|middle where a closed chain starts its cut: where the chain\n"
                "                         starts, a corner for a polygon, or the middle of\n"
                "                         its longest line, which leaves room for a lead-in\n"
                "                         inside a hole [chained]\n"
                "  --home X,Y             home position [0,0]\n"
                "  --comment TEXT         program comment\n"
                "  --tolerance T          ChainingTolerance [.001]\n"
                "  --by-layer             chain each layer 0 to 9 on its own\n"
                "  --force                write the run even when its check fails\n"
                "\nExit status: 0 written, 1 unreadable drawing, nothing to cut, a failed check\n"
                "or an unwritable OUT, 2 wrong usage or a value that is not a number.\n",
                &Run});

}  // namespace
}  // namespace zk::cli
