// zelkora-cli convert IN OUT: re-writes a drawing (.geo, .zkr, .chn in;
// .geo or .zkr out).

#include <cstdio>

#include "cli_command.h"
#include "cli_support.h"

namespace zk::cli {
namespace {

std::string LowerExtension(const std::string& path) {
  const size_t sep = path.find_last_of("/\\");
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return "";
  std::string ext = path.substr(dot);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

int Run(const std::vector<std::string>& args) {
  if (args.size() != 2) return Fail(kUsage, "convert takes IN and OUT (see zelkora-cli convert --help)");
  const std::string& in = args[0];
  const std::string& out = args[1];
  const std::string inExt = LowerExtension(in);
  if (inExt != ".geo" && inExt != ".zkr" && inExt != ".chn")
    return Fail(kUsage, "IN must be a .geo, .zkr or .chn file");
  const std::string outExt = LowerExtension(out);
  if (outExt != ".geo" && outExt != ".zkr") return Fail(kUsage, "OUT must end in .geo or .zkr");

  CliSession s;
  std::string error;
  if (!LoadDrawing(s, in, error)) return Fail(kBadInput, error);
  // The command line replaces without asking, as the user named the target.
  s.host.queueAnswer(mb::AnsYes);
  s.host.queueAnswer(mb::AnsYes);
  GeometryFileFlags flags;
  GeometryWriteOptions opts;
  opts.quiet = true;
  const GeometryWriteResult r = WriteGeometryFile(s.store, s.state, flags, out, opts);
  if (!r.written) {
    std::string why = s.host.messages.empty() ? "not written" : s.host.messages.back().text;
    return Fail(kBadInput, "cannot write '" + out + "': " + why);
  }
  std::printf("%s: %d elements\n", out.c_str(), r.linesWritten);
  return kOk;
}

ZK_CLI_COMMAND({"convert", "re-write a drawing as .geo or .zkr",
                "usage: zelkora-cli convert IN OUT\n\n"
                "Reads IN (.geo, .zkr or .chn) and writes OUT (.geo or .zkr) in the current\n"
                "geometry file layout. An existing OUT is replaced, its old contents kept as .BAK.\n"
                "Exit status: 0 success, 1 unreadable input or unwritable output, 2 wrong usage.\n",
                &Run});

}  // namespace
}  // namespace zk::cli
