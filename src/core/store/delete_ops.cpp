// Deleting, undeleting and Oops. Deleted elements keep their slot with a
// negative type, so every operation here is a relabelling of slots.

#include <cstdlib>

#include "base/host.h"
#include "base/message_table.h"
#include "base/msg_ids.h"
#include "store/element_store.h"

namespace zk {

namespace {

// Dimensions of either type pass the Dimension kind, and a hatch line passes the Line kind only
// for the generic delete.
bool Accepts(DeleteKind kind, int type, bool genericDelete) {
  switch (kind) {
    case DeleteKind::Point: return type == et::Point;
    case DeleteKind::Line:
      return type == et::Line || type == et::ThickLine || (genericDelete && type == et::Hatch);
    case DeleteKind::Arc: return type == et::Arc;
    case DeleteKind::Text: return type == et::Text;
    case DeleteKind::Dimension: return type == et::Dimension || type == et::Dimension2;
  }
  return false;
}

// Index of the P-, L- or C- menu entry for a kind, or -1.
int MenuIndex(DeleteKind kind) {
  switch (kind) {
    case DeleteKind::Point: return 0;
    case DeleteKind::Line: return 1;
    case DeleteKind::Arc: return 2;
    // Text and dimensions have no per-kind menu entry, so their deletions never touch
    // deleteEnabled or undeleteEnabled.
    case DeleteKind::Text:
    case DeleteKind::Dimension: return -1;
  }
  return -1;
}

// Read after the counters are decremented; text and dimensions share one annotation count.
int RemainingOfKind(const Counters& c, DeleteKind kind) {
  switch (kind) {
    case DeleteKind::Point: return c.points;
    case DeleteKind::Line: return c.lines;
    case DeleteKind::Arc: return c.arcs;
    case DeleteKind::Text:
    case DeleteKind::Dimension: return c.annotations;
  }
  return 0;
}

}  // namespace

// Every type not named here, hatch and thick lines included, maps to Line.
DeleteKind DeleteKindOf(int type) {
  switch (type) {
    case et::Point: return DeleteKind::Point;
    case et::Arc: return DeleteKind::Arc;
    case et::Text: return DeleteKind::Text;
    case et::Dimension:
    case et::Dimension2: return DeleteKind::Dimension;
    default: return DeleteKind::Line;
  }
}

// Adds sign, +1 or -1, to one element's counters: deleting a line lowers lines by 1 and endPoints
// by 2, a point lowers endPoints by 1, and a hatch line lowers only hatchLines.
void ElementStore::countElement(int type, int sign) {
  switch (type) {
    case et::Point:
      counters.endPoints += sign;
      counters.points += sign;
      break;
    case et::Hatch:
      counters.hatchLines += sign;
      break;
    case et::Line:
    case et::ThickLine:
      counters.endPoints += 2 * sign;
      counters.lines += sign;
      break;
    case et::Arc:
      counters.endPoints += 2 * sign;
      counters.arcs += sign;
      break;
    case et::Text:
    case et::Dimension:
    case et::Dimension2:
      counters.annotations += sign;
      break;
    default:
      break;
  }
}

DeleteResult ElementStore::deleteElement(int32_t n, DeleteKind kind, int mode, bool genericDelete) {
  // Slots up to kScratchSlots and past count hold no user element, so they are refused with a
  // beep, as is a type this kind does not accept.
  if (n <= kScratchSlots || n > count || !Accepts(kind, typeAt(n), genericDelete)) {
    host_.beep();
    return DeleteResult::Refused;
  }
  // Recording lastDeleted and clearing trim make Oops restore this deletion rather than an earlier
  // trim.
  lastDeleted = n;
  trim = {};
  LoadElem(n);
  const int type = el.type;
  // A hatch line's link is cleared so it is never refused as chained.
  if (type == et::Hatch) el.link = 0;
  if (el.link > 0) {
    host_.beep();
    host_.messageBox(texts_(msg::CantDeleteInChain), texts_(msg::ChainError), mb::Information);
    return DeleteResult::InChain;
  }
  listener_->eraseElement(n);
  if (mode == 1 || kind == DeleteKind::Text || kind == DeleteKind::Dimension) {
    // The link is zero or below here; shifting it by -2000 puts it under -1000, the mark the
    // undelete paths undo by adding 2000, so 0 becomes -2000 and later returns to 0.
    el.link = static_cast<int16_t>(el.link - 2000);
  }
  // The slot keeps its data and only its type is relabelled negative.
  el.type = static_cast<int16_t>(et::deleted(type));
  SaveElem(n);
  modified = true;
  countElement(type, -1);
  // A positive history entry is a single deletion, which undeleteLast restores alone.
  history.push_back(n);
  const int menu = MenuIndex(kind);
  if (menu >= 0) undeleteEnabled[menu] = true;

  DeleteResult result = DeleteResult::Deleted;
  if (RemainingOfKind(counters, kind) <= 0) {
    if (menu >= 0) deleteEnabled[menu] = false;
    result = DeleteResult::DeletedLastOfKind;
    // With nothing of the kind left, mode 0 also clears the status line and ends the command.
    if (mode == 0) {
      host_.setStatus("");
      listener_->endCommand();
    }
  }
  listener_->refreshMenus();
  return result;
}

int ElementStore::deleteAllOfType(int t) {
  int deleted = 0;
  // Only types 0 to 2 have undelete menu entries, indexed by the type itself.
  const int menu = t >= 0 && t <= 2 ? t : -1;
  for (int32_t j = kScratchSlots + 1; j <= count; ++j) {
    if (typeAt(j) != t) continue;
    LoadElem(j);
    // Chained elements are skipped, except hatch lines.
    if (el.link > 0 && t != et::Hatch) continue;
    listener_->eraseElement(j);
    el.type = static_cast<int16_t>(et::deleted(t));
    SaveElem(j);
    history.push_back(-j);  // one batch for the whole run
    modified = true;
    countElement(t, -1);
    ++deleted;
    // Points, lines and arcs stop the walk once their count reaches zero; other types use 1 and
    // run to the last slot.
    const int left = t == et::Point ? counters.points : t == et::Line ? counters.lines
                     : t == et::Arc ? counters.arcs : 1;
    if (left <= 0) {
      host_.setStatus("");
      break;
    }
  }
  // Anything deleted can be taken back, even when chained elements remain.
  if (deleted > 0 && menu >= 0) undeleteEnabled[menu] = true;
  listener_->refreshMenus();
  return deleted;
}

// Makes the entries from index from onward one batch by turning them negative. A 0 goes between
// them and an older negative entry so undeleteLast stops at the edge: [-3, 5, 6] with from 1
// becomes [-3, 0, -5, -6].
void ElementStore::closeDeleteBatch(size_t from) {
  if (from >= history.size()) return;
  for (size_t i = from; i < history.size(); ++i)
    if (history[i] > 0) history[i] = -history[i];
  if (from > 0 && history[from - 1] < 0) history.insert(history.begin() + static_cast<std::ptrdiff_t>(from), 0);
}

int ElementStore::undeleteAllOfType(int t) {
  int restored = 0;
  // loadDeleted is raised for the walk and lowered after it, bracketing every load of a deleted
  // slot.
  loadDeleted = true;
  for (int32_t j = kScratchSlots + 1; j <= count; ++j) {
    // Only slots deleted with exactly this type are restored; history is left unchanged, and
    // undeleteLast later skips these slots because they are live.
    if (typeAt(j) != et::deleted(t)) continue;
    LoadElem(j);
    el.type = static_cast<int16_t>(t);
    if (el.link < -1000) el.link = static_cast<int16_t>(el.link + 2000);
    SaveElem(j);
    listener_->drawElement(j, kOwnColour);
    modified = true;
    countElement(t, +1);
    ++restored;
  }
  if (t >= 0 && t <= 2) undeleteEnabled[t] = false;
  loadDeleted = false;
  listener_->refreshMenus();
  return restored;
}

// Works on el as the caller last loaded it from slot n. abs(type) - 10 recovers the live type; a
// result below zero means the slot is not labelled deleted, and nothing is saved.
void ElementStore::restoreEntry(int32_t n) {
  if (el.link < -1000) el.link = static_cast<int16_t>(el.link + 2000);
  const int type = std::abs(el.type) - 10;
  if (type < 0) return;
  el.type = static_cast<int16_t>(type);
  if (type == et::Hatch) el.link = 0;
  SaveElem(n);
  // Elements still linked to a chain or group are redrawn in the group colour.
  listener_->drawElement(n, el.link != 0 ? cc::Group : kOwnColour);
  modified = true;
  countElement(type, +1);
}

void ElementStore::undeleteLast() {
  if (busy) return;
  if (history.empty()) {
    host_.messageBox(texts_(msg::NothingToUndelete), texts_(msg::Information), mb::Ok);
    host_.setStatus("");
    listener_->endCommand();
    return;
  }
  loadDeleted = true;
  // Pops until one single deletion is restored or a batch ends: e >= 0 stops after one entry, and
  // a negative entry goes on while the next is negative too. From [0, -7, -8], slots 8 and 7 are
  // restored and the 0 stays.
  while (!history.empty()) {
    const int32_t e = history.back();
    history.pop_back();
    const int32_t n = std::abs(e);
    if (n <= kScratchSlots || n > count) continue;
    LoadElem(n);
    // A skipped live entry does not reach the stop test, so the loop moves on to the next entry.
    if (el.type >= 0) continue;  // already live again (L-UnDelete and friends)
    restoreEntry(n);
    if (e >= 0 || history.empty() || history.back() >= 0) break;
  }
  loadDeleted = false;
  listener_->refreshMenus();
}

void ElementStore::oops() {
  if (busy) return;
  loadDeleted = true;
  // Oops undoes one thing, in this order of preference: the last trim, else the last single
  // deletion, else the last chain or group.
  if (trim.active) {
    // The element the trim created is deleted again if it is still live.
    if (trim.created > kScratchSlots && trim.created <= count) {
      LoadElem(trim.created);
      if (el.type >= 0) {
        listener_->eraseElement(trim.created);
        const int type = el.type;
        el.type = static_cast<int16_t>(et::deleted(type));
        SaveElem(trim.created);
        countElement(type, -1);
      }
    }
    for (auto [n, xs] : {std::pair{trim.slot1, trim.x1}, std::pair{trim.slot2, trim.x2}}) {
      if (n <= kScratchSlots || n > count) continue;
      LoadElem(n);
      listener_->eraseElement(n);
      // Puts back x[1..6] as saved before the trim.
      for (int i = 0; i < 6; ++i) el.x[i + 1] = xs[i];
      // An edit that merged this element into the other (concentric arcs)
      // deleted it: bring it back as well.
      const bool wasDeleted = el.type <= -10;
      if (wasDeleted) el.type = static_cast<int16_t>(std::abs(el.type) - 10);
      SaveElem(n);
      if (wasDeleted) countElement(el.type, +1);
      listener_->drawElement(n, kOwnColour);
    }
    modified = true;
  } else if (lastDeleted > kScratchSlots && lastDeleted <= count && !history.empty()) {
    LoadElem(lastDeleted);
    if (el.type < 0) {
      // The restore also pops one history entry.
      restoreEntry(lastDeleted);
      history.pop_back();
    }
  } else if (lastChainOrGroup != 0) {
    listener_->undoChainOrGroup(lastChainOrGroup);
  }
  loadDeleted = false;
  // Every undo record is cleared, so a second Oops with nothing new to undo does nothing.
  lastDeleted = 0;
  trim = {};
  lastChainOrGroup = 0;
  listener_->refreshMenus();
}

}  // namespace zk
