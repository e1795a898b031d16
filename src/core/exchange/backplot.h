#pragma once
// The backplot: a toolpath file replayed move by move, with the distances,
// the estimated feed time and the extents it reports at the end.
//
// The replay is a stepper the caller drives: next() reads records up to and
// including the next move to show and says what the caller does before
// asking again (wait for a key, pause, or go on at once). The core never
// waits itself, so the window paces it with a timer and the command-line
// tool runs it straight to the end.

#include <optional>
#include <string>
#include <vector>

#include "base/point.h"
#include "toolpath/record_reader.h"

namespace zk {

class Host;
class MessageTable;
struct Settings;

struct BackplotOptions {
  bool noAddPath = false;       // NoAddPath: operations are not labelled "Path" + number
  bool homeMoveOff = false;     // HomeMoveOff: the last rapid goes to the last start point
  bool roundFields = false;     // BackplotWithDecimalPlaces
  int decimalPlaces = 4;        // the display's decimals, for roundFields
  double delay = 0.1;           // BackPlotDelay: seconds between moves in automatic mode
  bool autoAnalyse = false;     // AutoAnalyse: refresh the analysis text even for short pauses
  bool notPostOut = false;      // NotPostOut: a finished replay leaves ToolFileUsed alone
  bool simulateFeedrate = false;  // "Simulate Feedrate for Tool moves": moves drawn progressively
  bool showExtents = true;      // the extents block of the analysis text
  bool fourAxisDisplay = false; // feed time, feed and register in every move's text
  bool alternateShade = false;  // successive operations alternate feed colour and its shade
  std::vector<int> hiddenOffsets;  // the tool filter: offset numbers whose paths are not drawn
  // Operations (numbered from 1 in file order) the arrange tool unticked:
  // replayed but not drawn.
  std::vector<int> hiddenOperations;
};
BackplotOptions BackplotOptionsFromSettings(const Settings& s);

enum class BackplotMode { Single, Automatic, ToNextOperation, PlotToEnd };

// What a key or a button of the control window asks for while a replay runs.
enum class BackplotKey {
  None,             // not the backplot's: the drawing window handles it
  Ignored,          // swallowed while a replay runs ("D", "F", "H", "R", "Z")
  Step,             // Space, "Next move": single mode and one step
  Single,           // "S"
  Automatic,        // "A"
  ToggleAutomatic,  // "Automatic (backplot all)"
  NextOperation,    // "O", "Backplot path to the next operation"
  PlotToEnd,        // "+"
  Stop,             // Esc, "Stop Backplot"
};
inline constexpr int kEscapeKey = 27;
// The key by its character code (kEscapeKey for Esc).
BackplotKey BackplotKeyOf(int key);

enum class BackplotMoveKind { Rapid, Line, Arc, WireLine, Drill };

// One move to show. Lines run from `from` to `to`; an arc runs around
// `centre` with a radius that is negative when clockwise, from `startAngle`
// to `endAngle` (degrees, the end being the start plus or minus the sweep, so
// a full circle ends 360 away); a wire line runs from the lower guide (`to`, reached
// from `from`) up to the upper guide (`upper`); a drill is the point `to`
// (fields 2, 3 and 12).
struct BackplotMove {
  BackplotMoveKind kind = BackplotMoveKind::Rapid;
  Point3 from;
  Point3 to;
  Point3 upper;
  Point2 centre;
  double radius = 0;
  double startAngle = 0;
  double endAngle = 0;
  double depth = 0;         // drill: the cycle's depth (field 11) and retract
  double retract = 0;       // height (field 12), added as feed and as rapid twice
  double wireDiameter = 0;  // drawn width of the path
  int colour = 0;           // colour code: rapid 20, feed 21 / shade 22, taper 23
  bool visible = true;      // false when the tool filter hides the operation
  bool contourStart = false;  // the move leaves the contour's start: drawn with a marker there
  int line = 0;             // file line of the record, 0 for the final rapid
};

// A box that starts empty at +-9999999, as the analysis shows it. Z counts
// only where the machine moves in it, at the guides of a four-axis move and
// at a drill point: the Z of a plain wire move is the level the writer
// carries, which the post-processor turns into no motion, and the analysis
// shows 0 to 0 when nothing moved in Z.
struct BackplotExtents {
  double minX = 9999999, maxX = -9999999;
  double minY = 9999999, maxY = -9999999;
  double minZ = 9999999, maxZ = -9999999;
  void add(const Point3& p, double margin);
  void addPlanar(const Point3& p, double margin);
};

struct BackplotTotals {
  double rapidDistance = 0;
  double feedDistance = 0;
  double feedTime = 0;  // minutes when the feed is in units per minute
  int tools = 0;        // records 10: offset numbers used
  int operations = 0;   // records 10 and 14, numbered "Path" + n unless NoAddPath
  BackplotExtents extents;
};

enum class BackplotWait { None, ForKey, Pause };

struct BackplotStep {
  std::optional<BackplotMove> move;
  BackplotWait wait = BackplotWait::None;
  double pauseSeconds = 0;
  bool refreshAnalysis = true;  // show the move's text in the analysis box
  bool finished = false;        // the replay is over (end of file, a fault or a stop)
};

class Backplot {
 public:
  // A replay of records already read. A read fault ends the replay after the
  // records before it, with the fault's text on the status line.
  Backplot(ToolpathReadResult file, std::string path, BackplotOptions options, Host& host,
           const MessageTable& texts);

  // Reads the file; a missing or unreadable file shows "File [" + path +
  // "] not found" on the status line and gives nothing.
  static std::optional<Backplot> Open(const std::string& path, const BackplotOptions& options, Host& host,
                                      const MessageTable& texts);

  // Whether next() may be called now: the replay runs and does not wait
  // for a key.
  bool ready() const { return !finished_ && (mode_ != BackplotMode::Single || stepPending_); }
  bool finished() const { return finished_; }
  bool stopped() const { return stopped_; }
  BackplotStep next();

  // A key or button; returns false when the key is not the backplot's.
  bool press(BackplotKey key);
  BackplotMode mode() const { return mode_; }
  // The control window's "Simulate Feedrate for Tool moves", ticked or
  // cleared while the replay runs.
  void setSimulateFeedrate(bool on) { options_.simulateFeedrate = on; }
  bool plotToEndTicked() const { return plotToEndTicked_; }
  // The pause of automatic mode; 0 in the other modes.
  double pause() const { return mode_ == BackplotMode::Automatic ? options_.delay : 0; }

  const BackplotTotals& totals() const { return totals_; }
  // The text of the last move shown (status line and analysis box).
  const std::string& moveText() const { return moveText_; }
  // The finishing analysis text; empty until the end of the file.
  const std::string& analysis() const { return analysis_; }
  const std::optional<ToolpathReadError>& readError() const { return error_; }
  // Set at the end of a completed replay unless NotPostOut: the value of
  // PostProcessor/ToolFileUsed.
  const std::optional<std::string>& toolFileUsed() const { return toolFileUsed_; }
  bool someInvisible() const { return someInvisible_; }
  const std::string& comment() const { return comment_; }
  const std::vector<std::string>& headerTexts() const { return headerTexts_; }

 private:
  struct Header {
    double referenceZ = 0;
    double kind = 4;
    int offsetNumber = 1;
    double feed = 1;
    double generatorRegister = 1;
    double feedFactor = 1;
    Point3 home;
    Point3 start;
    bool seen = false;
  };

  std::optional<BackplotMove> interpret(const ToolpathRecord& r);
  std::optional<BackplotMove> header(const ToolpathRecord& r);
  std::optional<BackplotMove> straight(const ToolpathRecord& r);
  std::optional<BackplotMove> arc(const ToolpathRecord& r);
  std::optional<BackplotMove> wireLine(const ToolpathRecord& r);
  std::optional<BackplotMove> drill(const ToolpathRecord& r);
  BackplotMove rapidTo(const Point3& to, int line);
  void account(const BackplotMove& m, double sweepDegrees);
  void show(const BackplotMove& m);
  BackplotStep pace(BackplotMove m);
  BackplotStep finish();
  double field(const ToolpathRecord& r, int k) const;
  double round(double v) const;
  double effectiveFeed() const;
  bool operationVisible() const;

  std::vector<ToolpathRecord> records_;
  std::optional<ToolpathReadError> error_;
  std::string path_;
  BackplotOptions options_;
  Host& host_;
  const MessageTable& texts_;

  size_t next_ = 0;
  BackplotMode mode_ = BackplotMode::Single;
  bool stepPending_ = true;  // the first move is shown without a key
  bool plotToEndTicked_ = false;
  bool finished_ = false;
  bool stopped_ = false;

  Header header_;
  Point3 position_;
  double wireDiameter_ = 0;
  int pathColourIndex_ = 0;
  std::optional<int> firstOffset_;  // the offset number of the file's first operation
  std::string comment_;
  bool contourStartPending_ = false;  // a contour start record came: the next move starts the contour
  std::vector<std::string> headerTexts_;
  BackplotTotals totals_;
  std::string moveText_;
  std::string analysis_;
  std::optional<std::string> toolFileUsed_;
  bool someInvisible_ = false;
};

// The finishing text: extents (when shown), distances, feed time and tools,
// one per line.
std::string BackplotAnalysisText(const BackplotTotals& totals, bool showExtents, const MessageTable& texts);

// Runs a replay to its end without waits, handing every move to `draw`.
template <class Draw>
void RunBackplotToEnd(Backplot& b, Draw&& draw) {
  b.press(BackplotKey::PlotToEnd);
  while (!b.finished()) {
    const BackplotStep s = b.next();
    if (s.move) draw(*s.move);
  }
}

}  // namespace zk
