#include "ops/delete_duplicates.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "base/host.h"
#include "base/message_table.h"
#include "base/msg_ids.h"
#include "base/support.h"
#include "base/tolerances.h"
#include "store/element_store.h"

namespace zk {

namespace {

// How often the loop shows where it is and lets the window run.
constexpr int32_t kStatusEvery = 5;

// A sort key: elements with equal keys match. The values are compared with
// == and <, so -0 and +0 are one value; keys holding a NaN are never built,
// as a NaN matches nothing and would break the ordering.
struct Key {
  int kind = 0;
  std::array<double, 6> v{};
  const std::string* text = nullptr;  // texts match only with the same words
  int32_t slot = 0;

  bool sameAs(const Key& o) const {
    return kind == o.kind && v == o.v && (text == o.text || (text && o.text && *text == *o.text));
  }
};

bool KeyLess(const Key& a, const Key& b) {
  if (a.kind != b.kind) return a.kind < b.kind;
  if (a.v != b.v) return a.v < b.v;
  if (a.text && b.text && *a.text != *b.text) return *a.text < *b.text;
  return a.slot < b.slot;
}

bool AllFinite(const std::array<double, 7>& x, int last) {
  for (int k = 1; k <= last; ++k)
    if (!std::isfinite(x[static_cast<size_t>(k)])) return false;
  return true;
}

// Live and on a visible layer: the only elements either method looks at.
bool Checked(const ElementStore& store, int32_t n) {
  if (store.typeAt(n) < 0) return false;
  const int layer = store.layerAt(n);
  return layer < kLayerCount && store.layerVisible[static_cast<size_t>(layer)];
}

// --- exact method --------------------------------------------------------------------------

int CoordinatesCompared(int type) { return type == et::Point ? 3 : 6; }

Key ExactKey(const Slot& s, int type, int32_t n) {
  Key k;
  k.kind = type;
  k.slot = n;
  for (int c = 1; c <= CoordinatesCompared(type); ++c)
    k.v[static_cast<size_t>(c - 1)] = QZROUND(s.x[static_cast<size_t>(c)], kDuplicateCoordinateDecimals);
  if (type == et::Text) k.text = &s.text;
  return k;
}

// A line's ends as stored, and the same ends the other way round.
using LineEnds = std::array<double, 6>;
LineEnds EndsOf(const Slot& s) { return {s.x[1], s.x[2], s.x[3], s.x[4], s.x[5], s.x[6]}; }
LineEnds Reversed(const LineEnds& e) { return {e[3], e[4], e[5], e[0], e[1], e[2]}; }

struct LineEntry {
  LineEnds ends;
  int32_t slot;
  bool operator<(const LineEntry& o) const { return ends != o.ends ? ends < o.ends : slot < o.slot; }
};

// --- smart method --------------------------------------------------------------------------

// Kinds of smart keys: a line's two rays share one kind, since either end of
// a later line may cover either end of an earlier one; arc starts and ends
// match only among themselves.
enum SmartKind { kPointAt = 0, kLineRay = 1, kArcStart = 2, kArcEnd = 3 };

double RoundedArcAngle(double a) {
  if (a > 360.0) a -= 360.0;
  return QZROUND(a, kDuplicateArcAngleDecimals);
}

// A line seen from one of its ends: that end exactly, and the direction
// towards the other end rounded. One line covers another when a ray of the
// earlier one is a ray of the later one.
Key LineRay(const Slot& s, int32_t n, bool fromStart) {
  const size_t e = fromStart ? 1 : 4, o = fromStart ? 4 : 1;
  Key k;
  k.kind = kLineRay;
  k.slot = n;
  k.v = {s.x[e], s.x[e + 1], s.x[e + 2],
         QZROUND(QZANG(s.x[o] - s.x[e], s.x[o + 1] - s.x[e + 1]), kDuplicateDirectionDecimals), 0, 0};
  return k;
}

void AddSmartKeys(const Slot& s, int type, int32_t n, std::vector<Key>& keys) {
  if (type == et::Point) {
    if (!AllFinite(s.x, 3)) return;
    Key k;
    k.kind = kPointAt;
    k.slot = n;
    k.v = {s.x[1], s.x[2], s.x[3], 0, 0, 0};
    keys.push_back(k);
  } else if (type == et::Line) {
    if (!AllFinite(s.x, 6)) return;
    keys.push_back(LineRay(s, n, true));
    keys.push_back(LineRay(s, n, false));
  } else if (type == et::Arc) {
    if (!AllFinite(s.x, 6)) return;
    Key k;
    k.slot = n;
    k.kind = kArcStart;
    k.v = {s.x[1], s.x[2], s.x[3], s.x[4], RoundedArcAngle(s.x[5]), 0};
    keys.push_back(k);
    k.kind = kArcEnd;
    k.v[4] = RoundedArcAngle(s.x[6]);
    keys.push_back(k);
  }
}

// --- the loop the user sees ------------------------------------------------------------------

enum class Method { Exact, Smart };

bool DeleteOne(ElementStore& store, int32_t n, Method method) {
  const int type = store.typeAt(n);
  if (type < 0) return false;  // gone while events ran
  store.LoadElem(n);
  store.listener().drawElement(n, cc::Highlight);
  if (method == Method::Exact) store.el.link = static_cast<int16_t>(store.el.link - 2000);
  store.el.type = static_cast<int16_t>(et::deleted(type));
  store.modified = true;  // before the save: a deletion is no first element to fit
  store.SaveElem(n);
  store.countElement(type, -1);
  if (method == Method::Smart) store.history.push_back(-n);  // the whole run is one batch
  if (type >= et::Point && type <= et::Arc) store.undeleteEnabled[static_cast<size_t>(type)] = true;
  return true;
}

std::string RangeText(const MessageTable& t, int32_t j) {
  const int32_t first = j - kScratchSlots;
  return t(msg::CheckingElements) + " " + std::to_string(first) + " -" + " " +
         std::to_string(first + kStatusEvery - 1);
}

int RunDeletions(ElementStore& store, const std::vector<DuplicateMatch>& plan, Method method) {
  Host& host = store.host();
  const MessageTable& t = store.texts();
  // Oops and Undelete wait while the loop lets events run.
  const bool wasBusy = store.busy;
  store.busy = true;
  host.setStatus(t(msg::CheckingElements));
  const int32_t last = store.count;
  host.progressShow(std::max<int32_t>(0, last - kScratchSlots));
  int deleted = 0;
  size_t next = 0;
  for (int32_t j = kScratchSlots + 1; j <= last; ++j) {
    if ((j - kScratchSlots - 1) % kStatusEvery == 0) {
      host.setStatus(RangeText(t, j));
      host.progressValue(j - kScratchSlots);
      if (host.pumpEvents()) break;
    }
    for (; next < plan.size() && plan[next].at == j; ++next)
      if (DeleteOne(store, plan[next].deleted, method)) ++deleted;
  }
  host.progressHide();
  host.setStatus(t(msg::DeletedPrefix) + std::to_string(deleted) + t(msg::DuplicatesSuffix));
  store.busy = wasBusy;
  store.listener().refreshMenus();
  return deleted;
}

}  // namespace

std::vector<DuplicateMatch> FindExactDuplicates(const ElementStore& store) {
  const int32_t first = kScratchSlots + 1, last = store.count;
  std::vector<Key> keys;
  std::vector<LineEntry> lines;
  std::vector<int32_t> checked;  // in slot order
  for (int32_t n = first; n <= last; ++n) {
    if (!Checked(store, n)) continue;
    const Slot& s = store.slot(n);
    const int type = store.typeAt(n);
    if (!AllFinite(s.x, CoordinatesCompared(type))) continue;
    checked.push_back(n);
    keys.push_back(ExactKey(s, type, n));
    if (type == et::Line) lines.push_back({EndsOf(s), n});
  }
  std::sort(keys.begin(), keys.end(), KeyLess);
  std::sort(lines.begin(), lines.end());
  std::vector<size_t> place(static_cast<size_t>(std::max(last - first + 1, 0)));
  for (size_t p = 0; p < keys.size(); ++p) place[static_cast<size_t>(keys[p].slot - first)] = p;

  // The loop's own order: an element deleted by an earlier one checks nothing,
  // so a line taken by the reverse rule cannot delete its own equals later.
  std::vector<char> gone(place.size(), 0);
  std::vector<DuplicateMatch> out;
  std::vector<int32_t> found;
  for (const int32_t j : checked) {
    if (gone[static_cast<size_t>(j - first)]) continue;
    found.clear();
    const size_t p = place[static_cast<size_t>(j - first)];
    for (size_t q = p + 1; q < keys.size() && keys[q].sameAs(keys[p]); ++q) found.push_back(keys[q].slot);
    if (store.typeAt(j) == et::Line) {
      const LineEntry probe{Reversed(EndsOf(store.slot(j))), j + 1};
      for (auto it = std::lower_bound(lines.begin(), lines.end(), probe); it != lines.end() && it->ends == probe.ends;
           ++it)
        found.push_back(it->slot);
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    for (const int32_t i : found) {
      char& g = gone[static_cast<size_t>(i - first)];
      if (g) continue;
      g = 1;
      out.push_back({j, i, j});
    }
  }
  return out;
}

std::vector<DuplicateMatch> FindSmartDuplicates(const ElementStore& store) {
  std::vector<Key> keys;
  for (int32_t n = kScratchSlots + 1; n <= store.count; ++n)
    if (Checked(store, n)) AddSmartKeys(store.slot(n), store.typeAt(n), n, keys);
  std::sort(keys.begin(), keys.end(), KeyLess);
  // The next key of a group is the first later element matching there; an
  // element goes to the earliest of those over its keys.
  std::vector<DuplicateMatch> out;
  for (size_t p = 0; p + 1 < keys.size(); ++p) {
    if (!keys[p].sameAs(keys[p + 1])) continue;
    out.push_back({keys[p].slot, keys[p].slot, keys[p + 1].slot});
  }
  std::sort(out.begin(), out.end(), [](const DuplicateMatch& a, const DuplicateMatch& b) {
    return a.at != b.at ? a.at < b.at : a.other < b.other;
  });
  out.erase(std::unique(out.begin(), out.end(),
                        [](const DuplicateMatch& a, const DuplicateMatch& b) { return a.at == b.at; }),
            out.end());
  return out;
}

int DeleteDuplicatesExact(ElementStore& store) {
  return RunDeletions(store, FindExactDuplicates(store), Method::Exact);
}

int DeleteDuplicatesSmart(ElementStore& store) {
  return RunDeletions(store, FindSmartDuplicates(store), Method::Smart);
}

}  // namespace zk
