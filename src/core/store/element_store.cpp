#include "store/element_store.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "base/support.h"
#include "base/tolerances.h"
#include "base/host.h"
#include "base/message_table.h"
#include "base/msg_ids.h"

namespace zk {

namespace {
constexpr const char* kSubscriptOutOfRange = "Subscript out of range";
constexpr const char* kOutOfMemory = "Out of memory";

bool IsTextType(int type) { return type == et::Text || type == et::DeletedText; }

Point2 StartXY(const WorkElem& e) { return {e.x[1], e.x[2]}; }
Point2 EndXY(const WorkElem& e) { return {e.x[4], e.x[5]}; }

bool WithinCoordinateLimit(const WorkElem& e) {
  for (int i = 1; i <= 6; ++i) {
    if (!(std::fabs(e.x[i]) <= kCoordinateLimit)) return false;
  }
  return true;
}
}  // namespace

ElementStore::ElementStore(Host& host, const MessageTable& texts) : host_(host), texts_(texts) {
  clear();
}

void ElementStore::clear() {
  // Only slots written since the last clear can differ from an empty slot, so
  // only those are reset; the array keeps its memory for the next drawing.
  const size_t initial = static_cast<size_t>(kInitialCapacity) + 1;
  const size_t used = std::min(static_cast<size_t>(highWater_) + 1, std::min(slots_.size(), initial));
  capacity_ = kInitialCapacity;
  slots_.resize(initial);
  for (size_t i = 0; i < used; ++i) slots_[i] = Slot{};
  highWater_ = kScratchSlots;
  // Scratch slots hold invalid elements until a preview fills them.
  for (int32_t i = 1; i <= kScratchSlots; ++i) slots_[i].code = static_cast<int16_t>(-1 * 512);
  count = kEmptyCount;
  parked = 0;
  counters = {};
  layerVisible.fill(true);
  layerHasData.fill(false);
  layerVisible[kInternalLayer] = true;
  layerHasData[kInternalLayer] = true;
  modified = false;
  abort = false;
  loadDeleted = false;
  zeroLengthRejected = 0;
  history.clear();
  history.reserve(1000);
  lastDeleted = 0;
  trim = {};
  lastChainOrGroup = 0;
  hatchMax = 0;
  undeleteEnabled.fill(false);
  deleteEnabled.fill(true);
  el = {};
}

void ElementStore::runtimeFailure(int titleMsg, const char* description) {
  host_.messageBox(description, texts_(titleMsg), mb::Information);
  abort = true;
}

void ElementStore::LoadElem(int32_t n) {
  if (n < 0 || n > capacity_) {
    runtimeFailure(msg::LoadElemError, kSubscriptOutOfRange);
    return;
  }
  const Slot& s = slots_[static_cast<size_t>(n)];
  el.type = static_cast<int16_t>(TypeOfCode(s.code));
  if (el.type < 0 && n > kScratchSlots && !loadDeleted) return;
  for (int i = 1; i <= 6; ++i) el.x[i] = s.x[i];
  el.layer = static_cast<int16_t>(LayerOfCode(s.code));
  el.link = s.link;
  el.colour = s.colour;
  if (IsTextType(el.type)) {
    el.text = s.text;
    el.value = 0;
  } else {
    el.value = s.num;
  }
  if (el.colour == cc::Taper) el.taper = el.value;
}

void ElementStore::takeBackAppend(int32_t n) {
  // Only an append owns the slot at the count; an element edited in place
  // must not take the drawing's last element with it.
  if (n == count) --count;
}

void ElementStore::reportZeroLength() {
  if (quietZeroLength) return;
  host_.setStatus("");
  host_.beep();
  host_.messageBox(texts_(msg::ZeroLength), texts_(msg::GeometryError), mb::Information);
}

void ElementStore::SaveElem(int32_t n) {
  // 1. Zero-length line.
  if (el.type == et::Line && count > kEmptyCount &&
      SamePoint(Point3{el.x[1], el.x[2], el.x[3]}, Point3{el.x[4], el.x[5], el.x[6]})) {
    takeBackAppend(n);
    if (countZeroLength) {
      ++zeroLengthRejected;
    } else {
      reportZeroLength();
    }
    return;
  }
  // 2. Capacity.
  if (n < 0) {
    runtimeFailure(msg::SaveElemError, kSubscriptOutOfRange);
    return;
  }
  if (n > capacity_) {
    if (n > kGrowthCeiling) {
      host_.messageBox(texts_(msg::MaxGeometryItems), texts_(msg::CreateError), mb::Critical);
      abort = true;
      return;
    }
    try {
      capacity_ += kGrowth;
      slots_.resize(static_cast<size_t>(capacity_) + 1);
    } catch (const std::bad_alloc&) {
      capacity_ = static_cast<int32_t>(slots_.size()) - 1;
      runtimeFailure(msg::SaveElemError, kOutOfMemory);
      return;
    }
    if (n > capacity_) {
      runtimeFailure(msg::SaveElemError, kSubscriptOutOfRange);
      return;
    }
  }
  // 3a. Zero-length thick line, refused before anything is written so that an
  // edit in place leaves its slot whole. Out-of-range coordinates make the
  // element invalid below instead.
  if (el.type == et::ThickLine && WithinCoordinateLimit(el) && SamePoint(StartXY(el), EndXY(el))) {
    takeBackAppend(n);
    reportZeroLength();
    return;
  }
  Slot& s = slots_[static_cast<size_t>(n)];
  highWater_ = std::max(highWater_, n);
  // 3. Coordinates: out of range (or not a number at all) makes the element invalid.
  for (int i = 1; i <= 6; ++i) {
    const double v = el.x[i];
    if (!(std::fabs(v) <= kCoordinateLimit)) {
      el.type = static_cast<int16_t>(et::invalid(el.type));
      break;
    }
    s.x[i] = QZROUND(v, 14);
  }
  // 5. Zero radius.
  if (el.type == et::Arc && el.x[4] == 0.0) el.type = -et::Arc;  // exact: only a true zero is degenerate
  // 6. Code.
  const int layer = std::abs(el.layer) % 512;
  const int sign = el.type < 0 ? -1 : 1;
  s.code = static_cast<int16_t>(el.type * 512 + sign * layer);
  // 7. Layer has data.
  if (n > kScratchSlots && layer < kLayerCount) layerHasData[layer] = true;
  // 8.
  s.link = el.link;
  s.colour = el.colour;
  // 9. Value.
  if (IsTextType(el.type)) {
    s.text = el.text;
    s.num = 0;
  } else {
    if (el.value > ls::Dashed && el.colour != cc::Taper) el.value = 0;
    s.num = el.value;
    if (!s.text.empty()) s.text.clear();
  }
  // 10. The first element of a fresh drawing triggers AutoFit.
  if (!modified && counters.endPoints == 0 && el.type != et::ThickLine) {
    counters.endPoints += 1;
    listener_->firstElementStored();
    counters.endPoints -= 1;
  }
  // 11.
  modified = true;
}

void ElementStore::beginPreview() {
  parked = count;
  count = 1;
}

void ElementStore::endPreview() {
  if (parked > kEmptyCount) {
    count = parked;
    parked = kEmptyCount;
  }
}

int32_t ElementStore::compact() {
  const int32_t last = std::min(count, capacity_);
  int32_t dropped = 0;
  for (int32_t j = kScratchSlots + 1; j <= last; ++j) {
    if (TypeOfCode(slots_[static_cast<size_t>(j)].code) < 0) {
      ++dropped;
    } else if (dropped > 0) {
      slots_[static_cast<size_t>(j - dropped)] = std::move(slots_[static_cast<size_t>(j)]);
    }
  }
  if (dropped == 0) return 0;
  for (int32_t j = last - dropped + 1; j <= last; ++j) slots_[static_cast<size_t>(j)] = Slot{};
  count -= dropped;
  for (int l = 0; l < kInternalLayer; ++l) layerHasData[static_cast<size_t>(l)] = false;
  for (int32_t j = kScratchSlots + 1; j <= count; ++j) {
    const int l = LayerOfCode(slots_[static_cast<size_t>(j)].code);
    if (l < kInternalLayer) layerHasData[static_cast<size_t>(l)] = true;
  }
  return dropped;
}

void NormaliseArc(double& start, double& end) {
  if (!std::isfinite(start) || !std::isfinite(end)) return;
  // Bring hugely wound angles near one turn first so the loops below stay short.
  if (std::fabs(start) > 7200.0) start = std::fmod(start, 360.0);
  if (std::fabs(end) > 7200.0) end = std::fmod(end, 360.0);
  while (end < 0) end += 360;
  while (start < 0) start += 360;
  while (end < start) end += 360;
  if (SameAngle(end, start)) end += 360;
  while (RoundAngle(start) >= 360 && RoundAngle(end) >= 360) {
    start -= 360;
    end -= 360;
  }
}

CounterEnabling ComputeCounterEnabling(Counters& c) {
  for (int32_t* v : {&c.endPoints, &c.points, &c.lines, &c.arcs, &c.hatchLines, &c.annotations}) {
    if (*v < 0) *v = 0;
  }
  CounterEnabling e;
  e.anyEndPoint = c.endPoints > 0;
  e.anyPoint = c.points > 0;
  e.twoEndPoints = c.endPoints >= 2;
  e.threePointCircle = c.endPoints > 2;
  e.anyLine = c.lines > 0;
  e.twoLines = c.lines >= 2;
  return e;
}

}  // namespace zk
