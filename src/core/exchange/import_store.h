#pragma once
// The second half of an import: the read elements go into the store through
// the append operations (drawn at once, AutoFit, the store's ceiling), and
// the report becomes the messages the user sees.

#include <string>

#include "exchange/import_result.h"
#include "ops/append.h"

namespace zk {

class ElementStore;
class Host;
class MessageTable;

struct AddImportedResult {
  int added = 0;
  bool storeFull = false;  // the store refused; the rest was not added
  int zeroLengthLines = 0;  // lines the store refused as too short to keep
};

// Adds every element with its own layer, colour and line style (or the
// context's current layer and colour where the reader left them to it).
AddImportedResult AddImportedElements(ElementStore& store, AppendContext& ctx, const ImportResult& result);

// The end-of-import messages: the refusal of a binary file, arcs left out
// for their radius (one geometry error for all of them), the store's room
// reached, the zero-length lines, the DXF "must be exploded" list and the
// IGES "not converted" list, and the status line "Loaded File [path]".
void ShowImportMessages(Host& host, const MessageTable& texts, const ImportReport& report, const std::string& path);

// The texts of those messages, for callers that show them their own way.
std::string ExplodeMessage(const MessageTable& texts, const ImportReport& report);
std::string NotConvertedMessage(const MessageTable& texts, const ImportReport& report);
// The report's name for an IGES entity type ("Unknown" for types it does not name).
const char* IgesEntityName(int type);

}  // namespace zk
