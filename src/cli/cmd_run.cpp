// zelkora-cli run SCRIPT [--out DIR]: replays a script of window actions on
// the same core as the desktop program and prints the transcript.

#include <cstdio>
#include <filesystem>

#include "cli_command.h"
#include "commands/controller.h"
#include "commands/script/script.h"
#include "program/script_runner.h"
#include "files/file_system.h"
#include "program/application.h"
#include "base/recording_host.h"

namespace zk::cli {

namespace {

// Writes exactly line.size() bytes and then a newline, so the text is written as is, without any
// format interpretation.
void PrintLine(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
}

// Appends the file's bytes to text and does not clear what text already holds. Binary mode leaves
// the bytes untranslated. The result is false when the file cannot be opened or when a read error
// occurs, and in the read-error case text may already hold part of the file.
bool ReadWholeFile(const std::string& path, std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

int Run(const std::vector<std::string>& args) {
  std::string script, out;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--out") {
      if (i + 1 >= args.size()) return Fail(kUsage, "--out needs a folder");
      out = args[++i];
    } else if (!args[i].empty() && args[i][0] == '-' && args[i] != "-") {
      return Fail(kUsage, "unknown option " + args[i] + " (see zelkora-cli run --help)");
    } else if (script.empty()) {
      script = args[i];
    } else {
      // A second word that is not an option is rejected, because only one script is run.
      return Fail(kUsage, "run takes one SCRIPT (see zelkora-cli run --help)");
    }
  }
  if (script.empty()) return Fail(kUsage, "run needs a SCRIPT (see zelkora-cli run --help)");

  std::string text;
  if (!FileExists(script) || !ReadWholeFile(script, text)) return Fail(kBadInput, "cannot read '" + script + "'");
  const ParsedScript parsed = ParseScript(text);
  // Every parse error is reported, each with its script line, and nothing runs if there are any.
  if (!parsed.ok()) {
    for (const ScriptError& e : parsed.errors)
      std::fprintf(stderr, "zelkora-cli: %s:%d: %s\n", script.c_str(), e.line, e.message.c_str());
    return kBadInput;
  }
  if (!out.empty()) {
    std::error_code ec;
    // Creates the folder together with any missing parents. The is_directory check also rejects an
    // existing path that is a file.
    std::filesystem::create_directories(out, ec);
    if (ec || !std::filesystem::is_directory(out)) return Fail(kBadInput, "cannot use '" + out + "' as output folder");
  }

  RecordingHost host;
  Application app(host, Environment::FromProcess());
  // What the run calibrates, opens or changes stays with the run.
  app.useSettingsCopies();
  // Runs after useSettingsCopies, so start-up already works on the copies.
  app.startUp();
  Controller controller(app);
  ScriptOptions options;
  // Relative open paths resolve against this folder. "scripts/a.txt" gives "scripts", while a bare
  // "a.txt" gives an empty string.
  options.scriptFolder = std::filesystem::path(script).parent_path().string();
  options.outFolder = out;
  // PrintLine is the sink through which the runner emits each transcript line to stdout.
  ScriptRunner runner(app, host, &controller, PrintLine, options);
  const ScriptOutcome outcome = runner.run(parsed.lines);
  // Flushes the transcript before any stderr message, so in combined output the transcript comes
  // before the error.
  std::fflush(stdout);
  // A script error takes precedence: when one occurs, unmet expectations are not reported.
  if (outcome.error) {
    std::fprintf(stderr, "zelkora-cli: %s:%d: %s\n", script.c_str(), outcome.error->line,
                 outcome.error->message.c_str());
    return kBadInput;
  }
  if (outcome.unmetExpectations > 0) {
    // Pluralises the count: 1 gives "expectation" and 3 gives "expectations".
    std::fprintf(stderr, "zelkora-cli: %s: %d expectation%s not met\n", script.c_str(), outcome.unmetExpectations,
                 outcome.unmetExpectations == 1 ? "" : "s");
    return kBadInput;
  }
  return kOk;
}

ZK_CLI_COMMAND({"run", "replay a script of window actions headless",
                "usage: zelkora-cli run SCRIPT [--out DIR]\n\n"
                "Runs the script's lines on a drawing window of 800 x 600 pixels (or the\n"
                "size a `window` line gives) and prints the transcript: every message box\n"
                "as \"message TITLE: TEXT\", every status text as \"status TEXT\", and what\n"
                "`dump` and `state` print. Relative `open` paths start at the script's\n"
                "folder, relative `save` paths at DIR (default: the current folder, created\n"
                "when missing). The run reads copies of the settings and changes only those\n"
                "(a `set` included): nothing is written outside DIR.\n\n"
                "Verbs: window W H | open PATH | save PATH | new | menu NAME [INDEX] |\n"
                "  press|release|click|move X Y [left|right|middle] [ctrl] [shift] [alt] |\n"
                "  pixel press|release|click|move PX PY [button] [ctrl] ... | key NAME [down|up] |\n"
                "  values V1 [V2 ...] | cancel | option NAME | check NAME on|off |\n"
                "  answer yes|no|cancel|ok | set SECTION KEY VALUE | setting SECTION KEY |\n"
                "  dump | state |\n"
                "  expect-state CMD STAGE | expect-count N | expect-prompt TEXT\n"
                "\"#\" starts a comment; \"double quotes\" group an argument with blanks.\n\n"
                "Exit status: 0 success; 1 a script error (reported with its line), a\n"
                "missing file or an unmet expectation; 2 wrong usage.\n",
                &Run});

}  // namespace
}  // namespace zk::cli
