// zelkora-cli chains DRAWING: every contour of a drawing chained as Group to
// Chain does with branch checking off, printed record by record or exported
// as a .chn file.

#include <cstdio>

#include "chain_run.h"
#include "chains/chain_files.h"
#include "chains/chain_load.h"
#include "cli_command.h"

namespace zk::cli {
namespace {

// "chain 7" above the file's records, one a line (the files end their lines
// with CR LF; stdout takes the platform's own).
void PrintChainFiles(ChainFileSystem& files, const std::string& folder) {
  // Chains are printed in the order list returns them. The header number comes from the file's
  // stem through atoi, which gives 0 for a stem that is not a number.
  for (const std::string& path : files.list(folder, kChainFileExtension)) {
    std::printf("chain %d\n", std::atoi(ChainFileStem(path).c_str()));
    // A file that cannot be read prints as its header with no records under it.
    const std::string text = files.read(path).value_or("");
    size_t at = 0;
    while (at < text.size()) {
      size_t end = text.find('\n', at);
      // The last line is printed even when the text does not end in a newline; a final newline
      // does not add an empty line, because at then equals the size.
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(at, end - at);
      // Removes the CR of a CR LF ending, so each printed line ends only in the newline printf
      // writes.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      std::printf("%s\n", line.c_str());
      at = end + 1;
    }
  }
}

// Takes one DRAWING and the chaining options, chains it into a temporary folder, and then either
// prints the chain files or exports them to a .chn file.
int Run(const std::vector<std::string>& args) {
  std::string drawing, out, error;
  ChainRunOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    // Both helpers return true when they consume args[i] (and its value). A non-empty error then
    // means the value was bad, which is reported as wrong usage.
    if (TakeChainOption(args, i, options, error) || TakeOptionValue(args, i, "-o", out, error)) {
      if (!error.empty()) return Fail(kUsage, error);
    } else if (!args[i].empty() && args[i][0] == '-') {
      return Fail(kUsage, "unknown option '" + args[i] + "' (see zelkora-cli chains --help)");
    } else if (drawing.empty()) {
      drawing = args[i];
    } else {
      return Fail(kUsage, "chains takes one DRAWING (see zelkora-cli chains --help)");
    }
  }
  if (drawing.empty()) return Fail(kUsage, "chains needs a DRAWING (see zelkora-cli chains --help)");
  // LowerExtension lets "OUT.CHN" pass as well as "out.chn".
  if (!out.empty() && LowerExtension(out) != ".chn") return Fail(kUsage, "OUT must end in .chn");

  CliSession s;
  ChainedDrawing job;
  if (!LoadAndChain(s, drawing, options, job, error)) return Fail(kBadInput, error);
  if (out.empty()) {
    PrintChainFiles(job.files, job.folder.path());
    return kOk;
  }
  // An existing OUT is replaced, as the user named it; a read-only one is left alone.
  s.host.queueAnswer(mb::AnsNo);
  // Writes every chain file of the job's folder into OUT. The queued answer above is the one its
  // replace question gets.
  const ExportResult r = ExportChains(job.files, s.host, s.texts, job.folder.path(), out);
  if (!r.written) return Fail(kBadInput, "cannot write '" + out + "' (read-only, or no such folder)");
  // Chain files that could not be read are named on stderr but do not stop the export.
  for (const std::string& skipped : r.skipped)
    std::fprintf(stderr, "chain file %s could not be read\n", skipped.c_str());
  std::printf("%s: %d chains\n", out.c_str(), r.chains);
  // A file written with some chains skipped still exits 1, so scripts can tell a partial export
  // apart.
  return r.skipped.empty() ? kOk : kBadInput;
}

ZK_CLI_COMMAND({"chains", "chain every contour of a drawing",
                "usage: zelkora-cli chains DRAWING [-o OUT.chn] [--tolerance T] [--by-layer]\n\n"
                "Reads DRAWING (.geo, .zkr or .chn; .dxf, .igs or .iges are imported) and chains\n"
                "it as Group to Chain does with branch checking off: one group of every free\n"
                "line, arc and point on a visible layer, each contour walked from its first\n"
                "element in storage order, contours on even and odd layers turned opposite\n"
                "ways. Prints each chain's records under a \"chain N\" line, or with -o writes\n"
                "them as a chain export (.chn), which convert and the other commands read as\n"
                "a drawing. The chain files live in a private temporary folder that is removed\n"
                "afterwards.\n\n"
                "options:\n"
                "  -o OUT.chn        write the chain export instead of printing\n"
                "  --tolerance T     ChainingTolerance: ends closer than T in X, Y and Z\n"
                "                    connect (default .001)\n"
                "  --by-layer        chain each layer 0 to 9 on its own (WindowPathByLayer)\n"
                "  --layers L,L,...  chain only these layers (a CAM drawing's holes and outline)\n"
                "\nExit status: 0 chained, 1 unreadable drawing, nothing to chain or unwritable\n"
                "OUT, 2 wrong usage.\n",
                &Run});

}  // namespace
}  // namespace zk::cli
