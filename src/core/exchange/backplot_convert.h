#pragma once
// The backplot's reader in conversion mode: a toolpath file made into drawing
// elements for the import of toolpath files. Nothing is animated; feed moves
// become lines, arcs become arcs and, with MakeRapidsLine above 0, rapids
// become lines, all on the current layer in the current colour. The result
// goes into the store through the same step as the DXF and IGES readers'.

#include <string_view>

#include "exchange/import_result.h"

namespace zk {

struct ToolpathConvertOptions {
  bool rapidsAsLines = false;  // MakeRapidsLine above 0
};

// A fault in the file keeps the elements before it; the report says where
// (a warning naming the line, and unexpectedEnd for a missing data line).
ImportResult ConvertToolpathToElements(std::string_view text, const ToolpathConvertOptions& options = {});

}  // namespace zk
