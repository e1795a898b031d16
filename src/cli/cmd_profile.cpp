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
#include "machining/register_check.h"
#include "machining/toolpath_output.h"
#include "pass_options.h"

namespace zk::cli {
namespace {

// Holds every parsed argument of the command: the drawing, OUT, chaining settings, the profile
// parameter set with its defaults, the start and side choices, flags, passes and the tab.
struct ProfileOptions {
  std::string drawing;
  std::string out;
  ChainRunOptions chaining;
  // Fills the defaults in an immediately called lambda, so a default-constructed ProfileOptions
  // already matches the bracketed defaults in the help text.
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
  ChainStart start = ChainStart::Auto;
  ContourSide side = ContourSide::Part;
  bool append = false;
  bool force = false;
  // Passes keep the order they were given in, so the first --pass is the rough cut.
  std::vector<PassOption> passes;  // --pass, the rough first
  TabRequest tab;
};

// A word option ("--comp left"): false with `error` set for a word it does
// not know.
template <typename T>
bool Choose(const std::string& name, const std::string& word, std::initializer_list<std::pair<const char*, T>> choices,
            T& value, std::string& error) {
  // Searches the choices in order and stops at the first match. Meanwhile it builds the "a|b|c"
  // list used only in the error message, so "--corner bevel" fails with "--corner takes
  // roll|sharp, not 'bevel'".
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
  // Splits at the first comma, and both halves must parse as numbers for the home position to be
  // accepted.
  const size_t comma = text.find(',');
  return comma != std::string::npos && ParseNumberArg(text.substr(0, comma), b.homeX) &&
         ParseNumberArg(text.substr(comma + 1), b.homeY);
}

// One option at args[i]; true when it was one (error set when its value is bad).
bool TakeProfileOption(const std::vector<std::string>& args, size_t& i, ProfileOptions& o, std::string& error) {
  // Tries the number options from the table first, then the flags, then the word options, and
  // finally -o and the chaining options. It returns true when args[i] belonged to one of them,
  // even if its value was bad; in that case error carries the reason for the caller.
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
  // The table binds each option name to the field it fills, so adding a numeric option means
  // adding one row.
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
    // The word is interpreted only when taking the value itself raised no error. Either way it
    // returns true, so the caller sees error rather than an unknown option.
    if (error.empty())
      Choose<double>("--comp", word,
                     {{"left", kCompensationLeft}, {"right", kCompensationRight}, {"off", kCompensationOff}},
                     b.compensation, error);
    return true;
  }
  if (TakeCompModeOption(args, i, b.compMode, error)) return true;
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
                         {{"auto", ChainStart::Auto},
                          {"as-chained", ChainStart::AsChained},
                          {"chained", ChainStart::AsChained},
                          {"middle", ChainStart::MiddleOfLongestLine}},
                         o.start, error);
    return true;
  }
  if (TakeOptionValue(args, i, "--side", word, error)) {
    if (error.empty())
      Choose<ContourSide>("--side", word,
                          {{"part", ContourSide::Part}, {"die", ContourSide::Die}, {"as-chained", ContourSide::AsChained}},
                          o.side, error);
    return true;
  }
  if (TakeOptionValue(args, i, "--home", word, error)) {
    if (error.empty() && !ParseHome(word, b)) error = "--home takes X,Y as two numbers, not '" + word + "'";
    return true;
  }
  if (TakeOptionValue(args, i, "--pass", word, error)) {
    // Each --pass appends a new PassOption before parsing into it, so passes stay in the order
    // given.
    if (error.empty()) ParsePassOption(word, o.passes.emplace_back(), error);
    return true;
  }
  if (TakeOptionValue(args, i, "--tab", word, error)) {
    if (error.empty()) ParseTabOption(word, o.tab, error);
    return true;
  }
  if (TakeOptionValue(args, i, "--comment", b.comment, error)) return true;
  // -o and the chaining options from the shared chain command are tried last.
  return TakeOptionValue(args, i, "-o", o.out, error) || TakeChainOption(args, i, o.chaining, error);
}

bool Given(const std::vector<std::string>& args, const std::string& name) {
  // Matches both "--name" and "--name=value". It checks what was written on the command line
  // rather than the resulting values, so defaults never trigger a refusal.
  for (const std::string& a : args)
    if (a == name || a.rfind(name + "=", 0) == 0) return true;
  return false;
}

// Options that the other options make meaningless are refused with the
// reason rather than silently ignored, as the profile dialog disables them.
int CheckHonoured(const std::vector<std::string>& args, const ProfileOptions& o) {
  // The rules are checked in order and the first one broken ends the check.
  const ProfileBoxes& b = o.boxes;
  const bool compOn = b.compensation != kCompensationOff;
  // A path with compensation needs a lead-in, so --entry none is refused unless --comp off.
  if (b.entryStyle == EntryStyle::None && compOn)
    return Fail(kUsage, "--entry none is available only with --comp off");
  if (!compOn) {
    // With --comp off the path is cut as drawn, so every option that only shapes the offset path
    // is refused when it was given.
    for (const char* name : {"--edge-allowance", "--corner", "--entry-radius", "--exit-radius", "--line", "--side", "--comp-mode"})
      if (Given(args, name))
        return Fail(kUsage, std::string(name) + " has no effect with --comp off: the path is cut as drawn");
    // --entry none is the only entry allowed with --comp off. An explicit radius or line entry is
    // refused, but an --entry left at its default is not.
    if (Given(args, "--entry") && b.entryStyle != EntryStyle::None)
      return Fail(kUsage, "--entry radius and --entry line need compensation: with --comp off the entry is none");
  }
  if (b.entryStyle == EntryStyle::Line) {
    // A line entry uses --line for its length, so the radius options would be ignored and are
    // refused.
    for (const char* name : {"--entry-radius", "--exit-radius"})
      if (Given(args, name)) return Fail(kUsage, std::string(name) + " has no effect with --entry line: give --line");
  }
  if (b.entryStyle == EntryStyle::None && Given(args, "--line"))
    return Fail(kUsage, "--line has no effect with --entry none");
  if (!compOn && Given(args, "--tab"))
    return Fail(kUsage, "--tab has no effect with --comp off: the path is cut as drawn");
  // Passes each carry their own edge allowance and only make sense with an offset path. A rough
  // pass plus kMaxSkimPasses skims is the most allowed.
  if (!o.passes.empty()) {
    if (!compOn) return Fail(kUsage, "--pass has no effect with --comp off: the path is cut as drawn, once");
    if (Given(args, "--edge-allowance"))
      return Fail(kUsage, "--edge-allowance has no effect with --pass: each pass gives its own");
    if (o.passes.size() > static_cast<size_t>(1 + kMaxSkimPasses))
      return Fail(kUsage, "--pass is given at most " + std::to_string(1 + kMaxSkimPasses) +
                              " times: a rough pass and " + std::to_string(kMaxSkimPasses) + " skims");
  }
  // Lengths are checked last, so an option given without effect is reported before a negative
  // length.
  if (b.entryRadius < 0 || b.exitRadius < 0 || b.line < 0)
    return Fail(kUsage, "--entry-radius, --exit-radius and --line take a length of 0 or more");
  return kOk;
}

int ParseArgs(const std::vector<std::string>& args, ProfileOptions& o) {
  // ParseJobArgs drives the argument loop, handing each argument to TakeProfileOption. The wire
  // diameter and the option combinations are checked only after every argument has been read.
  const auto take = [&](size_t& i, std::string& error) { return TakeProfileOption(args, i, o, error); };
  if (const int status = ParseJobArgs(args, "profile", take, o.drawing, o.out); status != kOk) return status;
  if (o.boxes.wireDiameter < 0) return Fail(kUsage, "--wire-diameter cannot be negative");
  return CheckHonoured(args, o);
}

// Every problem the check and the offset found in a chain that was
// written, one line each; what the run did on its own, and why a chain was
// left out, one line a chain.
void PrintCheck(const ProfileRunResult& run, const MessageTable& texts) {
  // For each chain that was written, prints the offset-join failure and each check problem to
  // stderr.
  for (size_t i = 0; i < run.chains.size(); ++i) {
    const ChainProfile& one = run.chains[i];
    if (!one.leftOut()) {
      if (one.compensated.intersectionFailure != 0)
        std::fprintf(stderr, "chain %zu: an offset join found no intersection\n", i + 1);
      for (const PathCheckProblem& p : one.check.problems)
        std::fprintf(stderr, "chain %zu: %s\n", i + 1, PathCheckText(texts, p).c_str());
    }
    // notes may be shorter than chains. A note on a chain left out for a reason other than having
    // nothing to cut goes to stderr; every other note goes to stdout.
    if (i < run.notes.size() && !run.notes[i].empty())
      std::fprintf(one.leftOut() && one.verdict != ChainVerdict::NothingToCut ? stderr : stdout, "%s\n",
                   run.notes[i].c_str());
  }
}

int Report(const ChainFolderProfileResult& r, const std::string& out,
           const MessageTable& texts) {
  // Prints the check first, then turns the run outcome into the summary line or the failure
  // message and its exit status.
  const ProfileRunResult& run = r.run;
  PrintCheck(run, texts);
  switch (run.outcome) {
    case RunOutcome::Accepted: {
      // count is a generic lambda, so each predicate below is passed straight to count_if.
      const auto count = [&](auto pick) { return std::count_if(run.chains.begin(), run.chains.end(), pick); };
      const auto points = count([](const ChainProfile& c) { return c.verdict == ChainVerdict::NothingToCut; });
      const auto leftOut =
          count([](const ChainProfile& c) { return c.leftOut() && c.verdict != ChainVerdict::NothingToCut; });
      // The profiled count is the total minus the chains with nothing to cut and the chains left
      // out. For example, 5 chains with 1 of each prints "3 chains profiled, 1 with nothing to
      // cut, 1 left out".
      std::printf("%s: %zu chains profiled", run.toolFileUsed.c_str(), run.chains.size() - points - leftOut);
      if (points > 0) std::printf(", %d with nothing to cut", static_cast<int>(points));
      if (leftOut > 0) std::printf(", %d left out", static_cast<int>(leftOut));
      std::printf("\n");
      return kOk;
    }
    case RunOutcome::NoChains:
      return Fail(kBadInput, "nothing to cut: no chain");
    case RunOutcome::Aborted:
      // An aborted run names the chain file that stopped loading when there is one; otherwise it
      // just says "aborted".
      return Fail(kBadInput, r.loaded.stopped ? "chain file " + r.loaded.stoppedAt + " could not be read" : "aborted");
    case RunOutcome::Refused:
      // The most specific reason is given first: nothing cuttable at all, then an offset join
      // failure, then a failed path check. The last two say that --force would write the file.
      if (run.nothingCut())
        return Fail(kBadInput, "nothing to cut: no chain can be cut (each says why above); " + out + " not written");
      if (run.intersectionFailure != 0)
        return Fail(kBadInput, "an offset join found no intersection; " + out + " not written (--force writes it)");
      return Fail(kBadInput, "the wire path fails its check; " + out + " not written (--force writes it)");
    case RunOutcome::Rejected:
      return Fail(kBadInput, out + " not written");
    case RunOutcome::ReadOnlyRefused:
      return Fail(kBadInput, out + " is read-only; not written");
    case RunOutcome::WriteFailed:
      return Fail(kBadInput, "cannot write " + out);
  }
  // Reached only for an outcome value outside the cases above; it is reported as bad input.
  return kBadInput;
}

int Run(const std::vector<std::string>& args) {
  ProfileOptions o;
  if (const int status = ParseArgs(args, o); status != kOk) return status;
  CliSession s;
  // ProfileParameters turns the option values into the run's parameters. A setup that needs an
  // entry or exit but has none is refused before the drawing is even loaded.
  const ProfileSetup setup = ProfileParameters(o.boxes);
  if (setup.needsEntryExit) return Fail(kUsage, s.texts(msg::NeedEntryExit) + " (--entry-radius or --line)");

  std::string error;
  ChainedDrawing job;
  if (!LoadAndChain(s, o.drawing, o.chaining, job, error)) return Fail(kBadInput, error);

  // The questions are the tool's to answer; what else the run says is
  // printed once it is over.
  ToolpathTarget target;
  size_t told = 0;
  // told is passed on to PrintRunMessages once the run is over.
  if (!TakeJobTarget(s, o.out, o.append, target, told)) return Fail(kBadInput, "cannot use " + o.out);

  ChainFolderProfileInput in;
  in.folder = job.folder.path();
  in.profile.params = setup.params;
  in.profile.run = setup.run;
  in.profile.settings.chainingTolerance = o.chaining.tolerance;
  in.profile.settings.start = o.start;
  in.profile.settings.side = o.side;
  // A whole drawing holds construction lines and text: with a side to cut by
  // nesting, only closed contours are parts.
  in.profile.settings.cutOpenChains = o.side == ContourSide::AsChained;
  // Failing chains are left out unless --force, in which case they are written as well.
  in.profile.settings.leaveOutFailing = !o.force;
  in.profile.settings.refuse = {false, true, false};
  in.profile.tab = o.tab;
  // Fills the defaults of each pass from the offset number, generator register and feed of the
  // main parameters.
  in.profile.passes = ResolvePasses(o.passes, setup.params.offsetNumber, setup.params.generatorRegister, setup.params.feed);
  // A register the control is to hold for two passes, or for a pass and an
  // operation of the file appended to, is refused before anything is cut.
  if (const std::optional<RegisterClash> clash =
          RunRegisterClash(ProfileRegisterUses(setup.params, setup.run.compMode, in.profile.passes), target.path,
                           target.appending))
    return Fail(kUsage, RegisterClashText(s.texts, *clash) + ": give each --pass its own d=");
  // Runs only after every refusal above, so a usage error never produces or changes OUT.
  const ChainFolderProfileResult result = ProfileChainFolder(job.files, in, target, s.host, s.texts);
  // The messages gathered during the run are printed before the summary, so the summary line comes
  // last.
  PrintRunMessages(s, told);
  return Report(result, target.path, s.texts);
}

ZK_CLI_COMMAND({"profile", "cut every contour of a drawing as a wire profile",
                "usage: zelkora-cli profile DRAWING -o OUT.pst [OPTIONS]\n\n"
                "Chains DRAWING as zelkora-cli chains does, cuts every chain as a profile\n"
                "(offset by the wire radius plus the edge allowance to the compensation side,\n"
                "with lead-in and lead-out) and writes the accepted run to OUT (.pst added\n"
                "when it has no extension). A hole (a contour inside an odd number of others)\n"
                "is cut from inside, every other contour from outside; open chains are left\n"
                "out. Each contour starts where it was chained when its entry is clear, else\n"
                "in the middle of its longest element with a clear entry, else with a smaller\n"
                "entry; a line per chain says what moved. Every written path is read back and\n"
                "checked: a chain whose path comes closer to any contour than wire radius plus\n"
                "edge allowance, crosses itself or has an offset join without intersection is\n"
                "left out and named, unless --force. Nothing to cut at all exits 1.\n\n"
                "options (defaults in brackets):\n"
                "  -o OUT.pst             the toolpath file; an existing one is replaced\n"
                "  --append               add to an existing OUT instead of replacing it\n"
                "  --wire-diameter D      [.25]\n"
                "  --comp left|right|off  compensation side [left]\n"
                "  --comp-mode wear|computer|control  who offsets the wire: this program,\n"
                "                         the post still writing G41/G42 with a register kept\n"
                "                         at the wear value (wear); this program alone, no\n"
                "                         G41/G42 (computer); the control, the path cut as\n"
                "                         drawn and the register holding wire radius plus\n"
                "                         edge allowance (control) [wear]. With control,\n"
                "                         passes asking one register for two values, or a\n"
                "                         register the file appended to holds at another,\n"
                "                         are refused before anything is cut\n"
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
                "  --pass A[:e=N][:d=N][:f=F][:reverse]  one pass leaving edge allowance A,\n"
                "                         with generator register e, offset number d, feed f,\n"
                "                         against the chain's direction when reverse; given\n"
                "                         again for each skim, the rough first (at most 8).\n"
                "                         Each pass is an operation of its own; d defaults to\n"
                "                         --offset-number plus the pass's place from 0, e to 0,\n"
                "                         f to --feed. Not with --edge-allowance\n"
                "  --tab L[@X,Y]          leave a tab L long on each closed contour (on its\n"
                "                         longest line), or only on the line nearest X,Y;\n"
                "                         every pass enters beside it and leaves it uncut,\n"
                "                         the rough stops there, and the tab is cut last at\n"
                "                         the last pass's values after a stop [0: none]\n"
                "  --program N            program number [0]\n"
                "  --start auto|as-chained|middle  where a closed chain starts its cut: where\n"
                "                         it was chained when its entry is clear, else where\n"
                "                         one is (auto); always where it was chained; or the\n"
                "                         middle of its longest line [auto]\n"
                "  --side part|die|as-chained  which side of each closed contour is cut: holes\n"
                "                         from inside and outlines from outside (part); all\n"
                "                         from inside (die); by the chain's direction and\n"
                "                         --comp, open chains cut too (as-chained) [part]\n"
                "  --home X,Y             home position [0,0]\n"
                "  --comment TEXT         program comment\n"
                "  --tolerance T          ChainingTolerance [.001]\n"
                "  --by-layer             chain each layer 0 to 9 on its own\n"
                "  --layers L,L,...       chain only these layers (a CAM drawing's holes and outline)\n"
                "  --force                write the chains whose check fails too\n"
                "\nExit status: 0 written, 1 unreadable drawing, nothing to cut, a failed check\n"
                "or an unwritable OUT, 2 wrong usage or a value that is not a number.\n",
                &Run});

}  // namespace
}  // namespace zk::cli
