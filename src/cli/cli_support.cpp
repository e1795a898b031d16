/*
 * Sets up the command-line session and loads drawings. LoadAnyDrawing routes by the file: an
 * exchange format goes through ImportExchangeFile, a geometry extension through LoadDrawing, and
 * anything else fails with the accepted list. Each failure returns false with a one-line reason in
 * `error`, taken from the host's last recorded message when the reader left one.
 */
#include "cli_support.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "exchange/import_file.h"
#include "exchange/import_store.h"
#include "files/file_system.h"

namespace zk::cli {

CliSession::CliSession() {
  // Questions take their defaults; messages go to stderr so stdout stays data.
  host.echo = [](const std::string& line) {
    // Only lines that start with "message " reach stderr; every other echoed line is dropped.
    if (line.rfind("message ", 0) == 0) std::fprintf(stderr, "%s\n", line.c_str());
  };
}

bool LoadDrawing(CliSession& s, const std::string& path, std::string& error, GeometryReadResult* out) {
  FsError err;
  if (!FileExists(path, &err)) {
    error = "cannot read '" + path + "': " + (err ? err.description : "no such file");
    return false;
  }
  // Messages recorded from here on belong to this read; the last of them becomes the reason when
  // the file does not open.
  const size_t before = s.host.messages.size();
  GeometryReadOptions opts;
  opts.quiet = true;
  const GeometryReadResult r = ReadGeometryFile(s.store, s.state, path, opts);
  // Copied out even on failure, so the caller can see notADrawing or opened.
  if (out) *out = r;
  if (r.notADrawing) {
    // The reader has said which lines it could not read.
    error = "'" + path + "' holds no drawing; nothing was read";
    return false;
  }
  if (!r.opened) {
    error = "cannot read '" + path + "'";
    if (s.host.messages.size() > before) error += ": " + s.host.messages.back().text;
    return false;
  }
  return true;
}

std::string LowerExtension(const std::string& path) {
  const size_t sep = path.find_last_of("/\\");
  const size_t dot = path.find_last_of('.');
  // A dot before the last separator belongs to a folder: "a.b/c" gives "", and "x/Part.GEO" gives
  // ".geo".
  if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return "";
  std::string ext = path.substr(dot);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

bool ImportExchangeFile(CliSession& s, const std::string& in, const DxfOptions& dxf, const IgesOptions& iges,
                        std::string& error) {
  ImportResult r;
  if (!ReadExchangeFile(in, dxf, iges, r, error)) return false;
  if (r.report.refused) {
    error = "cannot import '" + in + "': " + s.texts.get(r.report.refusedText);
    return false;
  }
  AppendContext ctx;
  ctx.colour = static_cast<int16_t>(s.state.currentColour);
  ctx.layer = static_cast<int16_t>(s.state.currentLayer);
  const AddImportedResult added = AddImportedElements(s.store, ctx, r);
  for (size_t i = 0; i < r.layerNames.size(); ++i)
    if (!r.layerNames[i].empty()) s.state.layers.names[i] = r.layerNames[i];
  // Checked after the elements and names went in, so a full store still fails the import even
  // though some elements were added.
  if (added.storeFull || r.report.elementLimit) {
    error = "'" + in + "' holds more elements than a drawing can";
    return false;
  }
  // As with a drawing file that holds no geometry: no empty drawing is written.
  if (added.added == 0) {
    error = "nothing in '" + in + "' could be imported (zelkora-cli import-report shows why)";
    return false;
  }
  return true;
}

bool LoadAnyDrawing(CliSession& s, const std::string& path, std::string& error) {
  if (ExchangeFormatOf(path) != ExchangeFormat::None) return ImportExchangeFile(s, path, DxfOptions{}, IgesOptions{}, error);
  const std::string ext = LowerExtension(path);
  if (ext != ".geo" && ext != ".zkr" && ext != ".chn") {
    error = "'" + path + "' is not a drawing: expected .geo, .zkr, .chn, .dxf, .igs or .iges";
    return false;
  }
  return LoadDrawing(s, path, error);
}

bool ParseNumberArg(const std::string& text, double& value) {
  // strtod would skip leading spaces, so " 2" is refused here. The end check refuses "2mm", and
  // isfinite refuses "inf" and "nan".
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(v)) return false;
  value = v;
  return true;
}

}  // namespace zk::cli
