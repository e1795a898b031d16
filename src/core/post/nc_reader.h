#pragma once
// Replays an NC program of the kind the post writes into the moves it makes,
// so that a posted program can be checked against its toolpath: G00 to G03
// with I/J or R, G40 to G42, G50 to G52, G90/G91, G92, G80/G81, U and V,
// M codes, N words, "(...)" and ";" comments, "%" and O lines. Other words
// (D, H, E, F, A, T, Z, W ...) are read and kept only where they matter: the
// register G41/G42 name is kept with the moves they apply to.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/point.h"

namespace zk {

class MessageTable;
struct PostDialect;

struct NcReadOptions {
  bool absoluteCentre = false;  // I, J give the centre itself
  bool uvRelative = false;      // U, V give the upper guide's offset from X, Y
  Point2 start;                 // where the wire is before the first block
  std::string registerWords = "D";  // the letters that name a compensation register
};
NcReadOptions NcReadOptionsFor(const PostDialect& d);

struct NcMove {
  enum class Kind { Rapid, Feed, ArcCw, ArcCcw };
  Kind kind = Kind::Feed;
  Point2 from, to;
  Point2 centre;    // arcs
  Point2 uvTo;      // the upper guide's position after the move
  bool fourAxis = false;  // the block carried U or V
  int line = 0;     // NC line from 1
  // The compensation in force for the move (40 none, 41 left, 42 right) and
  // the register G41/G42 named, -1 for none.
  int comp = 40;
  long long compRegister = -1;
};

struct NcProgramRead {
  std::vector<NcMove> moves;
  std::vector<Point2> cyclePoints;  // G81 positions
  std::vector<long long> blockNumbers;
  std::vector<int> mCodes;          // in program order
  std::vector<double> taperAngles;  // each taper block's signed angle (0 for off)
  std::string programNumber;        // the O word's text
};

struct NcReadError {
  enum class Problem { Unreadable, UnsupportedCode, ArcWithoutCentre };
  Problem problem = Problem::Unreadable;
  int line = 0;
};

struct NcReadResult {
  NcProgramRead program;
  std::optional<NcReadError> error;  // the blocks before it are kept
};

NcReadResult ReadNcProgram(std::string_view text, const NcReadOptions& options);
std::string NcReadErrorText(const MessageTable& texts, const NcReadError& e);

}  // namespace zk
