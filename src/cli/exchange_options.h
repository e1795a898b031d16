#pragma once
// The reader options the import commands accept on the command line.

#include <string>

#include <vector>

#include "exchange/dxf_reader.h"
#include "exchange/dxf_writer.h"
#include "exchange/iges_reader.h"
#include "exchange/import_file.h"

namespace zk::cli {

#define ZK_EXCHANGE_OPTIONS_HELP                                                  \
  "options:\n"                                                                    \
  "  --settings=INI     start from the DXF and IGES keys of a settings file; the\n" \
  "                     options below override them\n"                          \
  "  --text             import TEXT and MTEXT (DXF)\n"                            \
  "  --flat             set every Z to 0 (DXF)\n"                                 \
  "  --no-polylines     no bulges, closing segments or blocks (DXF, older behaviour)\n" \
  "  --splines=MODE     curve (default), points, markers or ignore (DXF)\n"      \
  "  --mm               scale to millimetres by the file's units (DXF)\n"        \
  "  --iges-control-splines  IGES B-splines as lines, arcs through control points or points\n" \
  "  --no-transform     ignore IGES transformation matrices\n"                    \
  "  --deviation=D      chordal deviation of fitted curves (default .01)\n"

// The options a --settings=INI among `args` gives (the defaults without
// one); false with `error` set when the file cannot be read.
bool ExchangeOptionsFromSettingsArg(const std::vector<std::string>& args, DxfOptions& dxf, IgesOptions& iges,
                                    DxfWriteOptions& write, std::string& error);

// False with `error` set for an option it does not know. --settings= is
// taken as known: ExchangeOptionsFromSettingsArg reads it first.
bool ApplyExchangeOption(const std::string& option, DxfOptions& dxf, IgesOptions& iges, std::string& error);

// The one format an option acts on (DXF or IGES), None for one that acts on
// both or is not a reader option. An option for the other format than the
// file's would be silently ignored, so it is refused instead.
ExchangeFormat ExchangeOptionFormat(const std::string& option);

}  // namespace zk::cli
