// zelkora-cli dump FILE: one line per live slot, a stable format that scripts
// and tests compare against.

#include <cstdio>

#include "cli_command.h"
#include "cli_support.h"
#include "files/dump_format.h"

namespace zk::cli {

namespace {

// Takes exactly one FILE and no options; the dump text is written byte for byte with no newline
// added, so its format is exactly what DumpStore produces.
int Run(const std::vector<std::string>& args) {
  if (args.size() != 1) return Fail(kUsage, "dump takes one FILE (see zelkora-cli dump --help)");
  CliSession s;
  std::string error;
  if (!LoadAnyDrawing(s, args[0], error)) return Fail(kBadInput, error);
  const std::string out = DumpStore(s.store);
  std::fwrite(out.data(), 1, out.size(), stdout);
  return kOk;
}

// Registers the command; the help text documents the line format scripts compare against.
ZK_CLI_COMMAND({"dump", "one line per live element, for scripts",
                "usage: zelkora-cli dump FILE\n\n"
                "Prints one line per live slot of the drawing (a geometry file, or a .dxf,\n"
                ".igs or .iges imported):\n"
                "  slot type layer colour link X1 X2 X3 X4 X5 X6 value\n"
                "fields separated by one blank, reals in their shortest round-trip form\n"
                "(\".5\", \"1E-05\"); a text element adds \" | \" and its string.\n"
                "Exit status: 0 success, 1 unreadable input, 2 wrong usage.\n",
                &Run});

}  // namespace
}  // namespace zk::cli
