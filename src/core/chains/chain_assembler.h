#pragma once
// Interactive chain assembly as a resumable state machine. Start begins a
// chain at a picked element; follow walks connected end points. The core
// cannot wait for a pick, so when a step finds several ways on (branch
// checking on) follow returns the candidates and the caller resumes with
// choose() or abandon().

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/point.h"
#include "chains/chain_record.h"
#include "chains/end_point_index.h"

namespace zk {

class ChainDrawer;
class ChainFileSystem;
class ChainTable;
class ElementStore;
struct ChainSettings;
struct EditContext;

// What the pick of the start element recorded: the end nearest the cursor
// (where the chain starts), the other end, and for an arc the signed radius
// and the angles in travel order (negative radius when picked near its end).
struct StartPick {
  int32_t slot = 0;
  Point3 nearEnd;
  Point3 farEnd;
  double radius = 0;
  double a1 = 0;
  double a2 = 0;
};

// The start pick of an element picked at `cursor`.
StartPick StartPickNear(const ElementStore& store, int32_t slot, Point2 cursor);

// Ctrl+Alt start: breaks the element at the point nearest `cursor` and picks
// the longer piece at the break, so the chain starts there. Nothing (slot 0)
// when the element cannot be broken.
StartPick BreakForChainStart(ElementStore& store, EditContext& ctx, int32_t slot, Point3 cursor);

enum class StartStatus { Started, NoElement, AlreadyLinked, NoNumber, Declined };

struct ChainCandidate {
  int32_t slot = 0;
  int direction = 1;  // 1 forward from the element's start, 2 reversed from its end
  friend bool operator==(const ChainCandidate&, const ChainCandidate&) = default;
};

enum class ChainEnd {
  AtTarget,   // reached the picked last element
  Closed,     // back at the start element
  Open,       // nothing more connects: "Chain is not Closed!"
  Escaped,    // Escape during the walk, or a choice abandoned
};

struct FollowResult {
  bool finished = true;
  ChainEnd how = ChainEnd::Open;
  // NeedsChoice (finished false): the recorded candidates (at most 9) and how
  // many were found.
  std::vector<ChainCandidate> candidates;
  int candidateCount = 0;
  bool needsChoice() const { return !finished; }
};

class ChainAssembler {
 public:
  static constexpr int kMaxRecordedCandidates = 9;
  static constexpr int kClosingPasses = 3;

  ChainAssembler(ElementStore& store, ChainTable& table, ChainFileSystem& files, const ChainSettings& settings,
                 ChainDrawer& drawer);

  // Switches the caller sets.
  bool branchChecking = true;
  bool groupMode = false;
  int groupNumber = 0;
  bool pointChain = false;
  bool skipPoints = false;     // the corner construction walks lines and arcs only
  bool noStartMarker = false;  // point on PCD and corner draw no start marker
  // Linear scans instead of the end-point index (benchmark comparison).
  bool linearScan = false;
  // Group to Chain keeps the index across chains: the elements do not move.
  bool keepIndex = false;

  StartStatus start(const StartPick& pick);
  // Target: the element picked as the last one; none: closing mode.
  FollowResult follow(std::optional<int32_t> target);
  // A pick while candidates wait; a slot that is none of them beeps and the
  // wait goes on.
  FollowResult choose(int32_t slot);
  // Escape or another command while candidates wait: the walk ends.
  FollowResult abandon();
  // Point chains: appends a point element to the chain in progress.
  bool addPoint(int32_t slot);

  // Writes the chain file and ends the chain in progress.
  void closeChainFile();

  bool inProgress() const { return inProgress_; }
  bool waiting() const { return waiting_; }
  int chainNumber() const { return number_; }
  const std::string& chainFile() const { return file_; }
  int32_t startSlot() const { return startSlot_; }
  Point3 currentEnd() const { return end_; }
  const std::vector<ChainCandidate>& candidates() const { return candidates_; }

 private:
  enum class Pass { Closed, Took, Choice, Nothing, Escaped };

  FollowResult run();
  Pass pass(int32_t from);
  void take(ChainCandidate c);
  bool backAtStart() const;
  FollowResult finish(ChainEnd how, bool complain);
  void redrawCandidates();
  void ensureIndex();
  bool eligible(int32_t slot, int& link) const;

  ElementStore& store_;
  ChainTable& table_;
  ChainFileSystem& files_;
  const ChainSettings& settings_;
  ChainDrawer& drawer_;
  EndPointIndex index_;
  std::vector<int32_t> near_;

  ChainRecordWriter writer_;
  bool inProgress_ = false;
  bool fileOpen_ = false;
  bool waiting_ = false;
  int number_ = 0;
  std::string file_;
  int32_t startSlot_ = 0;
  Point3 startPoint_;
  Point3 end_;
  Point3 savedEnd_;
  std::optional<int32_t> target_;
  bool closing_ = false;
  int passes_ = 0;
  int32_t lastTaken_ = 0;
  int steps_ = 0;
  double lastArcRadius_ = 0;
  std::vector<ChainCandidate> candidates_;
  int candidateCount_ = 0;
};

}  // namespace zk
