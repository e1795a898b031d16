/*
 * Builds a chain from connected drawing elements and writes it to a numbered chain file. start
 * claims a chain number and file, links the picked element and records its first move. follow then
 * repeats passes that look for an unlinked element touching the current end, and take writes and
 * links each one found. The walk stops at the target, back at the start, when nothing connects, or
 * on Escape. With branch checking, a pass that finds several ways on returns them to the caller,
 * who continues with choose or abandon; finish always writes the file and clears the walk's state.
 */
#include "chains/chain_assembler.h"

#include <algorithm>
#include <cmath>

#include "base/host.h"
#include "base/message_table.h"
#include "base/msg_ids.h"
#include "base/support.h"
#include "base/tolerances.h"
#include "chains/chain_drawing.h"
#include "chains/chain_files.h"
#include "chains/chain_settings.h"
#include "chains/chain_table.h"
#include "geom/path_list.h"
#include "ops/edit_ops.h"
#include "store/element_store.h"

namespace zk {

namespace {

// Escape is looked at every this many elements taken.
constexpr int kEventsEvery = 17;

// Each axis must separately differ by less than tol, so this is a box test, not a distance test.
bool WithinBox(Point3 a, Point3 b, double tol) {
  return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol && std::fabs(a.z - b.z) < tol;
}

double Distance2(Point2 a, Point2 b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }

// Z of a line or arc record: a taper change carries its angle there.
double FieldZ(const WorkElem& e, double z) { return e.colour == cc::Taper ? e.value : z; }

// The span between the angles x[5] and x[6] counts as a whole circle when IsFullTurn accepts it.
bool IsFullCircle(const WorkElem& e) { return IsFullTurn(std::fabs(e.x[6] - e.x[5])); }

}  // namespace

StartPick StartPickNear(const ElementStore& store, int32_t slot, Point2 cursor) {
  StartPick p;
  Point3 s, e;
  // Scratch slots, invalid slots and elements without chain ends give an empty pick with slot 0.
  if (!store.validSlot(slot) || slot <= kScratchSlots || !ChainEnds(store, slot, s, e)) return p;
  p.slot = slot;
  // On a tie the start end is taken.
  const bool nearStart = Distance2(s.xy(), cursor) <= Distance2(e.xy(), cursor);
  p.nearEnd = nearStart ? s : e;
  p.farEnd = nearStart ? e : s;
  if (store.typeAt(slot) == et::Arc) {
    const Slot& a = store.slot(slot);
    // An arc picked near its end is run backwards: the radius turns negative and the angles swap.
    // For example, radius 5 from 30 to 90 becomes -5 from 90 to 30.
    p.radius = nearStart ? a.x[4] : -a.x[4];
    p.a1 = nearStart ? a.x[5] : a.x[6];
    p.a2 = nearStart ? a.x[6] : a.x[5];
  }
  return p;
}

StartPick BreakForChainStart(ElementStore& store, EditContext& ctx, int32_t slot, Point3 cursor) {
  const EditResult r = BreakAtPoint(store, ctx, slot, cursor);
  if (!r.done() || r.created.empty()) return {};
  // The element keeps the first piece; the break appended the other.
  int32_t longer = 0;
  double best = -1;
  // Between pieces of equal length the original one wins, since only a strictly longer piece
  // replaces the best.
  for (int32_t piece : {slot, r.created.front()}) {
    Point3 s, e;
    if (!ChainEnds(store, piece, s, e)) continue;
    double length = std::hypot(e.x - s.x, e.y - s.y);
    if (store.typeAt(piece) == et::Arc) {
      const Slot& a = store.slot(piece);
      // An arc's length is its radius times its span in radians; other pieces use the straight
      // distance between their ends.
      length = a.x[4] * QZDEGTORAD(std::fabs(a.x[6] - a.x[5]));
    }
    if (length > best) {
      best = length;
      longer = piece;
    }
  }
  // The piece's end at the break is the end nearest the cursor.
  return longer ? StartPickNear(store, longer, cursor.xy()) : StartPick{};
}

ChainAssembler::ChainAssembler(ElementStore& store, ChainTable& table, ChainFileSystem& files,
                               const ChainSettings& settings, ChainDrawer& drawer)
    : store_(store), table_(table), files_(files), settings_(settings), drawer_(drawer),
      writer_(settings.snapTolerance) {}

StartStatus ChainAssembler::start(const StartPick& pick) {
  Host& host = store_.host();
  const MessageTable& texts = store_.texts();
  inProgress_ = true;
  if (pick.slot <= kScratchSlots || pick.slot > store_.count || store_.typeAt(pick.slot) < 0) {
    host.beep();
    inProgress_ = false;
    return StartStatus::NoElement;
  }
  store_.LoadElem(pick.slot);
  // In group mode, an element carrying the negative group number belongs to the group being
  // chained and counts as free.
  const bool ownGroup = groupMode && store_.el.link == -groupNumber;
  if (store_.el.link != 0 && !ownGroup) {
    host.setStatus(texts(store_.el.link < 0 ? msg::ElementInGroup : msg::ElementInChain));
    host.beep();
    // A point chain keeps going after a refused pick and asks for the next point.
    if (pointChain) {
      host.setStatus(texts(msg::PickNextPoint));
    } else {
      inProgress_ = false;
    }
    return StartStatus::AlreadyLinked;
  }
  if (pointChain) return addPoint(pick.slot) ? StartStatus::Started : StartStatus::Declined;

  const int number = table_.allocate();
  if (number == 0) {
    inProgress_ = false;
    return StartStatus::NoNumber;
  }
  const std::string file = ChainFileName(settings_.tempDirectory, number);
  if (!MayWrite(files_, host, texts, file)) {
    // Gives back the number and its allocation count, and sets the store's abort flag.
    table_.free(number);
    --table_.allocations;
    store_.abort = true;
    inProgress_ = false;
    return StartStatus::Declined;
  }
  closeChainFile();
  // closeChainFile clears inProgress_, so it is set again for the new chain.
  inProgress_ = true;
  number_ = number;
  file_ = file;
  fileOpen_ = true;
  writer_.clear();

  store_.LoadElem(pick.slot);
  WorkElem e = store_.el;
  // The copy e keeps the unlinked record for writing, while the stored element now carries the
  // chain number.
  store_.el.link = static_cast<int16_t>(number_);
  store_.SaveElem(pick.slot);
  drawer_.element(pick.slot, cc::Chain);

  const bool isPoint = e.type == et::Point;
  // A point has no other end, so its chain starts and stays at the point.
  const Point3 farEnd = isPoint ? pick.nearEnd : pick.farEnd;
  startPoint_ = pick.nearEnd;
  table_.setStart(number_, startPoint_);
  if (!noStartMarker) {
    drawer_.pointMarker(startPoint_, cc::Chain);
    if (groupMode && !isPoint) drawer_.pointMarker(farEnd, cc::Stop);
  }
  startSlot_ = pick.slot;

  writer_.start(startPoint_, isPoint ? kThreadPointColour : e.colour, e.layer);
  writer_.setSnapPoint(startPoint_.xy());
  lastArcRadius_ = 0;
  if (e.type == et::Line || e.type == et::ThickLine) {
    writer_.line({farEnd.x, farEnd.y, FieldZ(e, farEnd.z)}, e.colour, e.layer);
  } else if (e.type == et::Arc) {
    writer_.arc(farEnd.xy(), {e.x[1], e.x[2]}, FieldZ(e, e.x[3]), pick.radius, pick.a1, pick.a2, e.colour, e.layer);
    lastArcRadius_ = pick.radius;
  }
  // A group chain started on a point continues as a point chain.
  if (groupMode && isPoint) pointChain = true;
  // savedEnd_ is where follow resumes; end_ moves on with each element taken.
  savedEnd_ = farEnd;
  end_ = farEnd;
  if (e.colour == cc::Stop) drawer_.stopMarker(farEnd, false);
  return StartStatus::Started;
}

bool ChainAssembler::addPoint(int32_t slot) {
  // Only a point in a real slot can be added, and only while a chain file is open.
  if (!fileOpen_ || slot <= kScratchSlots || slot > store_.count || store_.typeAt(slot) != et::Point) return false;
  store_.LoadElem(slot);
  const bool ownGroup = groupMode && store_.el.link == -groupNumber;
  if (store_.el.link != 0 && !ownGroup) return false;
  const WorkElem e = store_.el;
  store_.el.link = static_cast<int16_t>(number_);
  store_.SaveElem(slot);
  drawer_.element(slot, cc::Chain);
  writer_.point({e.x[1], e.x[2], e.x[3]}, e.colour, e.layer);
  end_ = savedEnd_ = {e.x[1], e.x[2], e.x[3]};
  return true;
}

void ChainAssembler::closeChainFile() {
  if (fileOpen_) {
    if (!files_.write(file_, writer_.text())) {
      ReportChainFileNotWritten(store_.host(), store_.texts(), file_);
      store_.abort = true;
    }
    // The flags are cleared even when the write failed.
    fileOpen_ = false;
  }
  inProgress_ = false;
  pointChain = false;
  waiting_ = false;
}

void ChainAssembler::ensureIndex() {
  if (linearScan) return;
  // With keepIndex set, the index is rebuilt only when the element count has changed.
  if (keepIndex && index_.builtCount() == store_.count) return;
  index_.build(store_, settings_.chainingTolerance);
}

FollowResult ChainAssembler::follow(std::optional<int32_t> target) {
  Host& host = store_.host();
  host.setWaitCursor(true);
  inProgress_ = false;
  // Every follow starts from the end that start or addPoint left, not from where an earlier walk
  // stopped.
  end_ = savedEnd_;
  target_ = target;
  // Without a target the walk runs in closing mode and ends when it meets the start element again.
  closing_ = !target;
  passes_ = 0;
  steps_ = 0;
  lastTaken_ = kScratchSlots + 1;
  candidates_.clear();
  candidateCount_ = 0;
  host.setStatus(store_.texts()(msg::AbortChainAssembly));
  if (!fileOpen_) return finish(ChainEnd::Escaped, false);
  // Outside group mode, a target equal to the start element closes the chain at once.
  if (target && *target == startSlot_ && !groupMode) return finish(ChainEnd::Closed, false);
  ensureIndex();
  return run();
}

bool ChainAssembler::eligible(int32_t slot, int& link) const {
  if (!store_.layerVisible[static_cast<size_t>(store_.layerAt(slot))]) return false;
  link = store_.slot(slot).link;
  if (groupMode) {
    if (link != -groupNumber) return false;
    // A group member is treated as unlinked, so the group's own elements can be taken.
    link = 0;
  }
  const int type = store_.typeAt(slot);
  if (type == et::Point) return !skipPoints;
  // Thick arcs keep their line-like end points out of chains.
  return type == et::Line || type == et::Arc || type == et::ThickLine;
}

ChainAssembler::Pass ChainAssembler::pass(int32_t from) {
  const double tol = settings_.chainingTolerance;
  std::optional<ChainCandidate> lastMatch;
  candidates_.clear();
  candidateCount_ = 0;
  if (linearScan) {
    near_.clear();
    for (int32_t j = from; j <= store_.count; ++j) near_.push_back(j);
  } else {
    index_.near(end_, from, near_);
  }
  for (int32_t slot : near_) {
    if (slot > store_.count) break;
    int link = 0;
    if (store_.typeAt(slot) < 0 || !eligible(slot, link)) continue;
    Point3 s, e;
    if (!ChainEnds(store_, slot, s, e)) continue;
    int direction = 0;
    // Direction 2 means the element's end touches the chain end, so it is travelled backwards;
    // direction 1 means its start touches.
    if (WithinBox(e, end_, tol)) {
      direction = 2;
    } else if (WithinBox(s, end_, tol)) {
      direction = 1;
    } else {
      continue;
    }
    // On the first pass the start element touches end_, because its far end is where the walk
    // begins. Meeting it therefore counts as closing only after kClosingPasses passes.
    if (closing_ && slot == startSlot_ && passes_ >= kClosingPasses && !groupMode) return Pass::Closed;
    if (link != 0) continue;
    lastMatch = ChainCandidate{slot, direction};
    // Without branch checking, the first free element found is taken at once.
    if (!branchChecking) {
      take(*lastMatch);
      return Pass::Took;
    }
    if (store_.typeAt(slot) == et::Point) continue;  // a point is no other way on
    ++candidateCount_;
    // Every candidate is counted, but only the first nine are kept for the caller.
    if (candidateCount_ <= kMaxRecordedCandidates) candidates_.push_back(*lastMatch);
  }
  // Two or more ways on stop the walk for a choice; a single match is taken.
  if (branchChecking && candidateCount_ > 1) return Pass::Choice;
  if (lastMatch) {
    take(*lastMatch);
    return Pass::Took;
  }
  return Pass::Nothing;
}

FollowResult ChainAssembler::run() {
  Host& host = store_.host();
  const double roundedStartX = QZROUND(startPoint_.x, kAngleDecimals);
  const double roundedStartY = QZROUND(startPoint_.y, kAngleDecimals);
  while (true) {
    ++passes_;
    // With branch checking, each scan starts from the first real slot. Otherwise it starts at the
    // last element taken and, if that finds nothing, repeats from the first real slot so that
    // lower slots are not missed.
    Pass p = pass(branchChecking ? kScratchSlots + 1 : lastTaken_);
    if (p == Pass::Nothing && !branchChecking && lastTaken_ > kScratchSlots + 1) p = pass(kScratchSlots + 1);
    switch (p) {
      case Pass::Closed: return finish(ChainEnd::Closed, false);
      case Pass::Nothing:
        // A circle, or two arcs, is back at its start before the closing
        // test's passes have run: closed all the same.
        if (backAtStart()) return finish(ChainEnd::Closed, false);
        // Only an open end outside group mode beeps and reports that the chain is not closed.
        return finish(ChainEnd::Open, !groupMode);
      case Pass::Escaped: return finish(ChainEnd::Escaped, false);
      case Pass::Choice: {
        // The walk is suspended here: the candidates are shown in the stop colour, and waiting_
        // holds until choose or abandon is called.
        for (const ChainCandidate& c : candidates_) drawer_.element(c.slot, cc::Stop);
        host.beep();
        host.setStatus(store_.texts()(msg::SelectNextElement));
        host.setWaitCursor(false);
        waiting_ = true;
        FollowResult r;
        r.finished = false;
        r.candidates = candidates_;
        r.candidateCount = candidateCount_;
        return r;
      }
      case Pass::Took: break;
    }
    // Closed in group mode: back at the start point to 3 decimals.
    if (groupMode && QZROUND(end_.x, kAngleDecimals) == roundedStartX &&
        QZROUND(end_.y, kAngleDecimals) == roundedStartY) {
      return finish(ChainEnd::Closed, false);
    }
    if (target_ && lastTaken_ == *target_) return finish(ChainEnd::AtTarget, false);
    // Every 17th step lets the host process events; a true answer ends the walk as escaped.
    if (++steps_ % kEventsEvery == 0 && host.pumpEvents()) return finish(ChainEnd::Escaped, false);
  }
}

bool ChainAssembler::backAtStart() const {
  // A start on a point has no travelled end that could return to it.
  return store_.typeAt(startSlot_) != et::Point && WithinBox(end_, startPoint_, settings_.chainingTolerance);
}

void ChainAssembler::take(ChainCandidate c) {
  store_.LoadElem(c.slot);
  WorkElem e = store_.el;
  Point3 s, t;
  ChainEnds(store_, c.slot, s, t);
  const bool forward = c.direction == 1;
  const Point3 dest = forward ? t : s;
  const Point3 travelStart = forward ? s : t;
  switch (e.type) {
    case et::Point: writer_.point(dest, e.colour, e.layer); break;
    case et::Line:
    case et::ThickLine: {
      // Forward travel ends at x[6] for a line, while a thick line always takes x[3] as its Z.
      const double z = forward ? (e.type == et::ThickLine ? e.x[3] : e.x[6]) : e.x[3];
      writer_.line({dest.x, dest.y, FieldZ(e, z)}, e.colour, e.layer);
      break;
    }
    case et::Arc: {
      // Backward travel negates the radius and swaps the angles, as in StartPickNear.
      double radius = forward ? e.x[4] : -e.x[4];
      double a1 = forward ? e.x[5] : e.x[6], a2 = forward ? e.x[6] : e.x[5];
      Point3 arcDest = dest;
      // A full circle met from its end keeps the turning sense of the arc
      // before it.
      if (!forward && IsFullCircle(e) && lastArcRadius_ != 0 && (lastArcRadius_ < 0) != (-e.x[4] < 0)) {
        radius = e.x[4];
        a1 = e.x[5];
        a2 = e.x[6];
        arcDest = t;
      }
      writer_.arc(arcDest.xy(), {e.x[1], e.x[2]}, FieldZ(e, e.x[3]), radius, a1, a2, e.colour, e.layer);
      lastArcRadius_ = radius;
      break;
    }
    default:
      break;
  }
  store_.el.link = static_cast<int16_t>(number_);
  store_.SaveElem(c.slot);
  drawer_.element(c.slot, cc::Chain);
  end_ = dest;
  lastTaken_ = c.slot;
  // settings_.stopBeforeMove puts the stop marker where travel along the element starts rather
  // than where it ends.
  if (e.colour == cc::Stop) drawer_.stopMarker(settings_.stopBeforeMove ? travelStart : dest, true);
}

FollowResult ChainAssembler::choose(int32_t slot) {
  // Without a pending choice, the call ends the walk as escaped.
  if (!waiting_) return finish(ChainEnd::Escaped, false);
  const auto it = std::find_if(candidates_.begin(), candidates_.end(),
                               [slot](const ChainCandidate& c) { return c.slot == slot; });
  // A pick that is not a candidate beeps and hands back the same candidates, so the wait
  // continues.
  if (it == candidates_.end()) {
    store_.host().beep();
    FollowResult r;
    r.finished = false;
    r.candidates = candidates_;
    r.candidateCount = candidateCount_;
    return r;
  }
  const ChainCandidate chosen = *it;
  // Candidates get their own colours back before take draws the chosen one in the chain colour.
  redrawCandidates();
  waiting_ = false;
  store_.host().setWaitCursor(true);
  take(chosen);
  if (target_ && chosen.slot == *target_) return finish(ChainEnd::AtTarget, false);
  return run();
}

FollowResult ChainAssembler::abandon() {
  if (waiting_) redrawCandidates();
  return finish(ChainEnd::Escaped, false);
}

void ChainAssembler::redrawCandidates() {
  for (const ChainCandidate& c : candidates_) {
    if (store_.slot(c.slot).link == number_) continue;  // taken since: already in the chain colour
    drawer_.element(c.slot, kOwnColour);
  }
}

FollowResult ChainAssembler::finish(ChainEnd how, bool complain) {
  Host& host = store_.host();
  waiting_ = false;
  host.setStatus("");
  // The chain file is written however the walk ends.
  closeChainFile();
  if (how == ChainEnd::Open && complain) {
    host.setStatus(store_.texts()(msg::ChainNotClosed));
    host.beep();
  }
  candidates_.clear();
  candidateCount_ = 0;
  host.setWaitCursor(false);
  FollowResult r;
  r.how = how;
  return r;
}

}  // namespace zk
