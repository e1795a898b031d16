// zelkora-cli import-report FILE: what a DXF or IGES import brings in and
// what it leaves out, by entity kind, without touching any drawing.

#include <cstdio>

#include "base/number_text.h"
#include "cli_command.h"
#include "exchange/import_file.h"
#include "exchange_options.h"

namespace zk::cli {
namespace {

// Reads settings first, then applies each dash option, so a later option overrides a value taken
// from the settings argument. It takes exactly one FILE: a second bare argument or none at all
// fails with kUsage. A bad settings argument or a file that cannot be read fails with kBadInput.
// Otherwise it prints the report, the extents and the layer names.
int Run(const std::vector<std::string>& args) {
  std::string path;
  DxfOptions dxf;
  IgesOptions iges;
  std::string error;
  DxfWriteOptions unused;
  if (!ExchangeOptionsFromSettingsArg(args, dxf, iges, unused, error)) return Fail(kBadInput, error);
  for (const std::string& a : args) {
    if (!a.empty() && a[0] == '-') {
      if (!ApplyExchangeOption(a, dxf, iges, error)) return Fail(kUsage, error);
    } else if (path.empty()) {
      path = a;
    } else {
      return Fail(kUsage, "import-report takes one FILE (see zelkora-cli import-report --help)");
    }
  }
  if (path.empty()) return Fail(kUsage, "import-report needs a FILE (see zelkora-cli import-report --help)");
  const ExchangeFormat format = ExchangeFormatOf(path);
  // This check runs only once the path is known. An option tied to one format fails when given
  // with a file of the other, for example a DXF-only option with part.igs. It is skipped when
  // either the option or the file has no format.
  for (const std::string& a : args) {
    const ExchangeFormat only = ExchangeOptionFormat(a);
    if (only != ExchangeFormat::None && format != ExchangeFormat::None && only != format)
      return Fail(kUsage, a + " applies to " + (only == ExchangeFormat::Dxf ? "DXF" : "IGES") + " files only, not to '" +
                              path + "'");
  }
  ImportResult r;
  if (!ReadExchangeFile(path, dxf, iges, r, error)) return Fail(kBadInput, error);
  std::printf("file: %s\n%s", path.c_str(), FormatImportReport(r.report).c_str());
  ImportExtents box;
  if (ExtentsOf(r, box)) {
    std::printf("extents: x %s .. %s, y %s .. %s\n", NumberText(box.minX).c_str(), NumberText(box.maxX).c_str(),
                NumberText(box.minY).c_str(), NumberText(box.maxY).c_str());
  }
  // Empty names are skipped, but the printed number stays the index, so the numbers keep the
  // file's layer numbering even when there are gaps.
  for (size_t i = 0; i < r.layerNames.size(); ++i)
    if (!r.layerNames[i].empty()) std::printf("layer %zu: %s\n", i, r.layerNames[i].c_str());
  // A refused import still prints everything above, but exits 1 so scripts can tell it from a
  // clean read.
  return r.report.refused ? kBadInput : kOk;
}

ZK_CLI_COMMAND({"import-report", "what a DXF or IGES import brings in and skips",
                "usage: zelkora-cli import-report FILE [OPTIONS]\n\n"
                "Reads FILE (.dxf, .igs or .iges) as the Import command would and prints, by\n"
                "entity kind, what was brought in and what was skipped, the elements made,\n"
                "their extents, the layer names taken from the file and every warning with\n"
                "its line number. Nothing is written.\n\n" ZK_EXCHANGE_OPTIONS_HELP
                "\nExit status: 0 read, 1 unreadable or refused file, 2 wrong usage.\n",
                &Run});

}  // namespace
}  // namespace zk::cli
