#pragma once
// The reader options the import commands accept on the command line.

#include <string>

#include "exchange/dxf_reader.h"
#include "exchange/iges_reader.h"

namespace zk::cli {

#define ZK_EXCHANGE_OPTIONS_HELP                                                  \
  "options:\n"                                                                    \
  "  --text             import TEXT and MTEXT (DXF)\n"                            \
  "  --flat             set every Z to 0 (DXF)\n"                                 \
  "  --no-polylines     no bulges, closing segments or blocks (DXF, older behaviour)\n" \
  "  --splines=MODE     curve (default), points, markers or ignore (DXF)\n"      \
  "  --mm               scale to millimetres by the file's units (DXF)\n"        \
  "  --iges-control-splines  IGES B-splines as lines, arcs through control points or points\n" \
  "  --no-transform     ignore IGES transformation matrices\n"                    \
  "  --deviation=D      chordal deviation of fitted curves (default .01)\n"

// False with `error` set for an option it does not know.
bool ApplyExchangeOption(const std::string& option, DxfOptions& dxf, IgesOptions& iges, std::string& error);

}  // namespace zk::cli
