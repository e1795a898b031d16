#pragma once
// The DXF file as the converter sees it: group-code pairs with their line
// numbers, split into the tables, blocks and entities the reader uses.
// Internal to the DXF reader.
//
// The ENTITIES section, nearly all of a big drawing, is handed on in
// batches while it is read instead of being held whole: the pairs of a
// 20 MB file would take some 30 MB that is written once and read once.

#include <cstdint>
#include <functional>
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

// The record kinds the converter tells apart; the rest are Other.
enum class Kind : uint8_t {
  Other, Line, Line3d, Point, Circle, Arc, Ellipse, LwPolyline, Polyline, Vertex, SeqEnd, Spline,
  Text, MText, Attrib, Insert, Solid3d, Solid, Trace, EndBlk, EndSec,
};
Kind KindOf(std::string_view upper);

// One record: the pairs after its "0" pair, up to the next "0", as indexes
// into the pair list it was read into.
struct Record {
  std::string kind;  // upper case, trimmed
  Kind type = Kind::Other;
  int line = 0;      // line of the kind
  size_t begin = 0, end = 0;
};

// Entities index Document::pairs.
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
  std::vector<Pair> pairs;  // of the HEADER, TABLES and BLOCKS sections
  std::map<std::string, LayerEntry> layers;  // upper-case names
  std::vector<Block> blocks;
  std::map<std::string, size_t> blockIndex;  // upper-case name -> blocks
  bool blocksRead = false;  // a BLOCKS section has been read
  int insUnits = -1;    // $INSUNITS, -1 when absent
  double dimTxt = 0;    // $DIMTXT, 0 when absent
};

// True when the first 50 bytes announce a binary DXF.
bool LooksBinary(std::string_view text);

// Takes the ENTITIES section as it is read.
class EntitySink {
 public:
  virtual ~EntitySink() = default;
  // Complete records, indexes into `pairs`; a POLYLINE always comes in the
  // same batch as its VERTEX and SEQEND records. Neither list outlives the call.
  virtual void entities(const std::vector<Pair>& pairs, const std::vector<Record>& records) = 0;
};

// Reads the whole file into `doc`, the entities into `sink`. The sections
// are taken in file order, so a BLOCKS section after ENTITIES is read only
// after the entities have been handed on. `progress`, when set, is asked
// every few pairs with the bytes read; false stops the reading with the
// report marked aborted.
void ReadDocument(std::string_view text, Document& doc, EntitySink& sink, ImportReport& report,
                  const std::function<bool(size_t)>& progress = {});

std::string_view Trim(std::string_view s);
std::string Upper(std::string_view s);
// The number in a value; a warning naming the line when it is not one.
double Number(const Pair& p, ImportReport& report);
// The same as a whole number, held within +-1e9 (flags, counts, colours).
int Whole(const Pair& p, ImportReport& report);

}  // namespace zk::dxf
