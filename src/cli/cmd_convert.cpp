// zelkora-cli convert IN OUT: re-writes a drawing (.geo, .zkr, .chn, .dxf,
// .igs, .iges in; .geo, .zkr or .dxf out).

#include <cstdio>

#include "cli_command.h"
#include "cli_support.h"
#include "exchange/dxf_writer.h"
#include "exchange/import_file.h"
#include "exchange/import_store.h"
#include "exchange_options.h"

namespace zk::cli {
namespace {

// The drawing as File > Export writes it: the elements of the visible
// layers, each full circle as one CIRCLE.
int WriteDxf(CliSession& s, const std::string& out, DxfWriteOptions opts) {
  // Copies the session's layer visibility into the options, so only the visible layers are
  // written, as the help text says.
  std::copy(s.store.layerVisible.begin(), s.store.layerVisible.end(), opts.layerVisible.begin());
  const DxfWriteResult r = WriteDxfFile(s.store, out, opts);
  if (!r.written) {
    // The last message the writer left on the host is the most specific reason it gives; with none
    // the message is "not written".
    std::string why = s.host.messages.empty() ? "not written" : s.host.messages.back().text;
    return Fail(kBadInput, "cannot write '" + out + "': " + why);
  }
  std::printf("%s: %d elements\n", out.c_str(), r.count.elements);
  // Elements on hidden layers and dimensions are left out; their counts go to stderr so the "N
  // elements" line on stdout stays the only output there.
  if (r.count.hiddenLayer > 0)
    std::fprintf(stderr, "%d elements on switched-off layers left out\n", r.count.hiddenLayer);
  if (r.count.dimensions > 0) std::fprintf(stderr, "%d dimensions left out\n", r.count.dimensions);
  return kOk;
}

// Scans the arguments twice: first to split out IN and OUT while skipping --settings=, then
// ExchangeOptionsFromSettingsArg reads that option from the full list.
int Run(const std::vector<std::string>& all) {
  std::vector<std::string> args;
  DxfOptions dxf;
  IgesOptions iges;
  DxfWriteOptions write;
  std::string error;
  for (const std::string& a : all) {
    if (a.rfind("--settings=", 0) == 0) continue;
    // Any other argument starting with "-" is refused, so IN and OUT cannot begin with a dash.
    if (!a.empty() && a[0] == '-') return Fail(kUsage, "unknown option '" + a + "' (see zelkora-cli convert --help)");
    args.push_back(a);
  }
  if (args.size() != 2) return Fail(kUsage, "convert takes IN and OUT (see zelkora-cli convert --help)");
  // The settings are read only after the count check, so an argument count error is reported as
  // usage before a bad settings file is reported as bad input.
  if (!ExchangeOptionsFromSettingsArg(all, dxf, iges, write, error)) return Fail(kBadInput, error);
  const std::string& in = args[0];
  const std::string& out = args[1];
  const std::string inExt = LowerExtension(in);
  // The exchange formats (.dxf, .igs, .iges) are imported; the native ones (.geo, .zkr, .chn) are
  // loaded directly.
  const bool exchange = ExchangeFormatOf(in) != ExchangeFormat::None;
  if (inExt != ".geo" && inExt != ".zkr" && inExt != ".chn" && !exchange)
    return Fail(kUsage, "IN must be a .geo, .zkr, .chn, .dxf, .igs or .iges file");
  const std::string outExt = LowerExtension(out);
  if (outExt != ".geo" && outExt != ".zkr" && outExt != ".dxf")
    return Fail(kUsage, "OUT must end in .geo, .zkr or .dxf");

  CliSession s;
  if (exchange) {
    if (!ImportExchangeFile(s, in, dxf, iges, error)) return Fail(kBadInput, error);
  } else if (!LoadDrawing(s, in, error)) {
    return Fail(kBadInput, error);
  }
  // The command line replaces without asking, as the user named the target.
  s.host.queueAnswer(mb::AnsYes);
  // Each queued answer meets one question the writers may ask; two yes answers are queued, so up
  // to two questions in this write are answered yes without a prompt.
  s.host.queueAnswer(mb::AnsYes);
  if (outExt == ".dxf") {
    // The DXF takes its annotation font from the loaded drawing's state rather than the option
    // defaults.
    write.fontName = s.state.font.face;  // the annotation font of the drawing
    return WriteDxf(s, out, write);
  }
  GeometryFileFlags flags;
  GeometryWriteOptions opts;
  // quiet is set for the geometry writer; failures are then reported here from the host's last
  // message.
  opts.quiet = true;
  const GeometryWriteResult r = WriteGeometryFile(s.store, s.state, flags, out, opts);
  if (!r.written) {
    std::string why = s.host.messages.empty() ? "not written" : s.host.messages.back().text;
    return Fail(kBadInput, "cannot write '" + out + "': " + why);
  }
  // The geometry writer's linesWritten count is what is reported as the number of elements.
  std::printf("%s: %d elements\n", out.c_str(), r.linesWritten);
  return kOk;
}

ZK_CLI_COMMAND({"convert", "re-write a drawing as .geo, .zkr or .dxf",
                "usage: zelkora-cli convert IN OUT [--settings=INI]\n\n"
                "Reads IN (.geo, .zkr or .chn; .dxf, .igs or .iges are imported into an empty\n"
                "drawing) and writes OUT: .geo or .zkr in the current geometry file layout,\n"
                "an existing OUT replaced and its old contents kept as .BAK; or .dxf as\n"
                "File > Export writes it (ASCII DXF, the elements of the visible layers;\n"
                "dimensions are left out), an existing OUT replaced.\n"
                "--settings=INI imports and exports with the DXF and IGES keys of that\n"
                "settings file (FlatDXF, DXFPolyline, DXFText, ChordalDeviation, SuppressHeader,\n"
                "DXFAutoBreakCircle, DXFDimModifier ...); without it the defaults apply.\n"
                "Exit status: 0 success, 1 unreadable input or unwritable output, 2 wrong usage.\n",
                &Run});

}  // namespace
}  // namespace zk::cli
