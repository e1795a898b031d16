#pragma once
// What the command-line commands share: a store on a host that prints
// messages to stderr, and loading a drawing with a clear failure.

#include <memory>
#include <string>

#include "files/drawing_state.h"
#include "files/geometry_file.h"
#include "base/message_table.h"
#include "base/recording_host.h"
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

}  // namespace zk::cli
