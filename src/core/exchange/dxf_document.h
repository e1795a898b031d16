#pragma once
// The DXF file as the converter sees it: group-code pairs with their line
// numbers, split into the tables, blocks and entities the reader uses.
// Internal to the DXF reader.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/point.h"
#include "exchange/import_result.h"

namespace zk::dxf {

struct Pair {
  std::string_view value;
  int code = 0;
  int line = 0;  // line of the value
};

// One record: the pairs after its "0" pair, up to the next "0".
struct Record {
  std::string kind;  // upper case, trimmed
  int line = 0;      // line of the kind
  size_t begin = 0, end = 0;
};

struct Block {
  std::string name;  // upper case
  Point3 base;
  int flags = 0;
  int line = 0;
  std::vector<Record> entities;
};

struct LayerEntry {
  bool hasColour = false;
  int colour = 7;
  std::string lineType;  // upper case
};

struct Document {
  std::vector<Pair> pairs;
  std::map<std::string, LayerEntry> layers;  // upper-case names
  std::vector<Block> blocks;
  std::map<std::string, size_t> blockIndex;  // upper-case name -> blocks
  std::vector<Record> entities;
  int insUnits = -1;    // $INSUNITS, -1 when absent
  double dimTxt = 0;    // $DIMTXT, 0 when absent
};

// True when the first 50 bytes announce a binary DXF.
bool LooksBinary(std::string_view text);

Document ParseDocument(std::string_view text, ImportReport& report);

std::string_view Trim(std::string_view s);
std::string Upper(std::string_view s);
// The number in a value; a warning naming the line when it is not one.
double Number(const Pair& p, ImportReport& report);
// The same as a whole number, held within +-1e9 (flags, counts, colours).
int Whole(const Pair& p, ImportReport& report);

}  // namespace zk::dxf
