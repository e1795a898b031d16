#include "cli_support.h"

#include <cstdio>

#include "files/file_system.h"

namespace zk::cli {

CliSession::CliSession() {
  // Questions take their defaults; messages go to stderr so stdout stays data.
  host.echo = [](const std::string& line) {
    if (line.rfind("message ", 0) == 0) std::fprintf(stderr, "%s\n", line.c_str());
  };
}

bool LoadDrawing(CliSession& s, const std::string& path, std::string& error, GeometryReadResult* out) {
  FsError err;
  if (!FileExists(path, &err)) {
    error = "cannot read '" + path + "': " + (err ? err.description : "no such file");
    return false;
  }
  const size_t before = s.host.messages.size();
  GeometryReadOptions opts;
  opts.quiet = true;
  const GeometryReadResult r = ReadGeometryFile(s.store, s.state, path, opts);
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

}  // namespace zk::cli
