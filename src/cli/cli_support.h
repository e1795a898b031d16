#pragma once
// What the command-line commands share: a store on a host that prints
// messages to stderr, and loading a drawing with a clear failure.

#include <memory>
#include <string>

#include "files/drawing_state.h"
#include "files/geometry_file.h"
#include "base/message_table.h"
#include "base/recording_host.h"
#include "exchange/dxf_reader.h"
#include "exchange/iges_reader.h"
#include "store/element_store.h"

namespace zk::cli {

struct CliSession {
  CliSession();
  RecordingHost host;
  MessageTable texts;
  ElementStore store{host, texts};
  DrawingState state;
};

// Reads a geometry file (.geo, .zkr, .chn) into the session. On failure
// returns false and sets `error` to a one-line reason.
bool LoadDrawing(CliSession& s, const std::string& path, std::string& error, GeometryReadResult* result = nullptr);

// The extension of a path in lower case with its dot ("" when it has none).
std::string LowerExtension(const std::string& path);

// Brings a DXF or IGES file into the session's empty drawing as the Import
// command does: every element with its layer and colour, the layer list named
// after the file's layers. False with `error` set when nothing came in.
bool ImportExchangeFile(CliSession& s, const std::string& in, const DxfOptions& dxf, const IgesOptions& iges,
                        std::string& error);

// Any drawing the tool reads: a geometry file (.geo, .zkr, .chn) or an
// imported .dxf, .igs or .iges with the default import options.
bool LoadAnyDrawing(CliSession& s, const std::string& path, std::string& error);

// A whole argument read as a finite number ("2", "-.5", "1e-3"); nothing
// else is taken, so a typing slip is a usage error, not a zero.
bool ParseNumberArg(const std::string& text, double& value);

}  // namespace zk::cli
