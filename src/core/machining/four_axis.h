#pragma once
// The four-axis generator: the wire's lower guide follows the XY chain and
// its upper guide the UV chain. Both chains are divided into the same number
// of points (element by element when they have as many entries, otherwise
// along the whole chains), each pair is projected onto the wire guides and
// written as one move.
//
//   AnalyseFourAxis   what the 4 Axes dialog shows when it opens: entry
//                     counts, lengths, the resampling step, whether the
//                     Synchronisation toggle is offered, whether OK may run
//   FourAxisPairs     the point pairs, one at a time (four_axis_resample.h)
//   RunFourAxis       the records 15, 5, 11, 10/14, 0, 6/7/8 with stops and
//                     the ending, the acceptance question and the copy

#include <optional>
#include <string>
#include <vector>

#include "base/point.h"
#include "chains/chain_load.h"
#include "chains/chain_record.h"
#include "geom/path_list.h"
#include "machining/profile.h"
#include "machining/toolpath_output.h"
#include "toolpath/operation_params.h"

namespace zk {

class ChainFileSystem;
class Host;
class MessageTable;
struct ToolpathTarget;

// The resampling step before any arc makes it smaller.
inline constexpr double kNoArcStep = 10;
// Extension of the point files a run may leave behind; every one in the
// temporary folder is removed at the end of a run.
inline constexpr const char* kPointFileSuffix = ".rl$";

struct FourAxisSetup {
  double xyLevel = 0;   // txtXY
  double uvLevel = 0;   // txtUV
  double chordalDeviation = 0.01;  // Options/ChordalDeviation; 0 or less means 0.01
  // "By CNC": the controller compensates, the chains are used as drawn.
  // Otherwise both are offset by the wire radius to the compensation side
  // (none with compensation off) and the moves carry code 0.
  bool byCnc = true;
  double wireDiameter = 0;                   // the machining panel's wire diameter
  double compensation = kCompensationLeft;   // 99990 off, 99991 left, 99992 right
};

struct FourAxisNotice {
  int text = 0;   // message ids
  int title = 0;
  int style = 0;  // mb:: icon
  // Said when the dialog opens; the others also whenever the analysis runs
  // again (a level or the chordal deviation changed).
  bool openingOnly = false;
};

// The loader's switches for the two chains: every arc stays one entry, so
// that the chains pair element by element as drawn, and a chain starting at
// a point keeps that point as its start entry (which the analysis refuses).
ChainLoadOptions FourAxisLoadOptions(int maximumElements);

// One chain as the four-axis run holds it: its start entry first, every entry
// at the chain's level, point entries running from the previous point.
using FourAxisChain = std::vector<PathEntry>;

struct FourAxisAnalysis {
  int chains = 0;        // chains handed in
  int xyEntries = 0;     // "  Path XY:" (start entry counted)
  int uvEntries = 0;     // "  Path UV:"
  int largestEntries = 0;
  bool equalCounts = false;
  double xyLength = 0, uvLength = 0, largestLength = 0;
  double step = kNoArcStep;  // smallest chord of an arc for the chordal deviation, at most 10
  bool syncEnabled = false;  // the Synchronisation toggle is enabled and ticked
  bool okEnabled = false;    // exactly two chains, neither starting at a thread point
  bool firstNotAtXY = false; // the first chain was moved to the XY level
  bool offsetFailed = false; // the offset (not By CNC) changed a chain's entry count or crossed it
  std::vector<FourAxisNotice> notices;  // in the order the dialog shows them
  FourAxisChain xy, uv;      // the chains as the run uses them (offset when not By CNC)
};

// The chains in chain-file order: the first is the XY chain, the second the UV chain.
FourAxisAnalysis AnalyseFourAxis(const std::vector<PathList>& chains, const FourAxisSetup& setup);

// The length the resampling walks: a line's 3D length, an arc's 2π|R| × sweep ÷ 360.
double FourAxisEntryLength(const PathEntry& e);
// The chord of an arc of radius r whose sagitta is the chordal deviation c;
// none when the whole arc lies within c of any chord (r below c / 2).
std::optional<double> ChordForDeviation(double r, double c);

struct FourAxisSettings {
  double extraZ = 0;      // ExtraZ: XY level down to the lower guide
  double extraW = 0;      // ExtraW: UV level up to the upper guide
  int skipLine = 0;       // ToolPathWire/SkipLine: straight pairs are not divided
  int stopBeforeMove = 0; // ToolPathWire/StopBeforeMove
};

struct FourAxisInput {
  PathPreview preview;  // the window draws the path before the question
  FourAxisSetup setup;
  FourAxisSettings settings;
  bool synchronise = true;  // the Synchronisation toggle as the user left it
  double uLimit = 0;        // pnlU: an empty panel counts as 0
  double vLimit = 0;        // pnlV
  double homeX = 0, homeY = 0;
  double threadX = 0, threadY = 0;
  std::string comment;      // txtData(9)
  double offsetNumber = 1;  // the tool number panel
  double generatorRegister = 0;
  std::string wireText = "0";  // the panel's wire diameter as typed
  std::string feedText = "0";  // the panel's feed as typed
  bool electrolyteOn = true;
  // Who offsets the wire. Control needs byCnc, computer needs it off (the
  // callers refuse the others); wear writes the tool record as before.
  CompMode compMode = CompMode::Wear;
  // When set, every "*.rl$" file in `tempFolder` is removed at the end of the run.
  ChainFileSystem* files = nullptr;
  std::string tempFolder;
};

enum class FourAxisStatus { Ok, NotTwoChains, PointFirst, OffsetFailed, ULimit, VLimit, Escaped };

struct FourAxisRunResult {
  RunOutcome outcome = RunOutcome::NoChains;
  FourAxisStatus status = FourAxisStatus::Ok;
  FourAxisAnalysis analysis;
  bool synchronised = false;
  bool openContour = false;
  int moves = 0;               // records 6, 7 and 8 written
  double requiredDistance = 0; // the pair that broke a U or V limit
  std::string records;
  std::string toolFileUsed;    // set on acceptance
};

// The chains as AnalyseFourAxis takes them. Nothing reaches the toolpath file
// unless every pair fits the U and V travel and the user accepts.
FourAxisRunResult RunFourAxis(const std::vector<PathList>& chains, const FourAxisInput& in, ToolpathTarget& target,
                              Host& host, const MessageTable& texts);

}  // namespace zk
