#pragma once
// The in-memory drawing: one growable array of slots, the working element,
// the counters that drive menu enabling, and the delete history. Every write
// to a slot goes through SaveElem.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "store/element.h"

namespace zk {

class Host;
class MessageTable;

struct Counters {
  int32_t endPoints = 0;
  int32_t points = 0;
  int32_t lines = 0;
  int32_t arcs = 0;
  int32_t hatchLines = 0;
  int32_t annotations = 0;
};

// What the store asks of the rest of the program. Every method has a do-nothing
// default so the store runs on its own in tests and in the command-line tool.
class StoreListener {
 public:
  virtual ~StoreListener() = default;
  // Draw a slot in a colour code (its own colour when colour is nullopt-like -2).
  virtual void drawElement(int32_t /*slot*/, int /*colour*/) {}
  virtual void eraseElement(int32_t /*slot*/) {}
  // The first element of an empty, unmodified drawing was stored: AutoFit.
  virtual void firstElementStored() {}
  // Oops found a chain or group as the last thing made.
  virtual void undoChainOrGroup(int /*number*/) {}
  virtual void refreshMenus() {}
  // Delete commands end the running command and clear the prompt.
  virtual void endCommand() {}
};

inline constexpr int kOwnColour = -2;  // drawElement: use the element's colour

// Oops record of the last trim or extend.
struct TrimRecord {
  bool active = false;
  int32_t slot1 = 0;
  std::array<double, 6> x1{};
  int32_t slot2 = 0;  // 0: none
  std::array<double, 6> x2{};
  int32_t created = 0;  // 0: none
};

// The kinds of the single-element delete commands.
enum class DeleteKind { Point, Line, Arc, Text, Dimension };
enum class DeleteResult { Refused, InChain, Deleted, DeletedLastOfKind };
// The delete of an element's own kind: points, arcs, texts and dimensions
// by theirs, lines, thick lines and hatch lines by the line delete.
DeleteKind DeleteKindOf(int type);

class ElementStore {
 public:
  static constexpr int32_t kInitialCapacity = 8202;
  static constexpr int32_t kGrowth = 100;
  static constexpr int32_t kGrowthCeiling = 65426;  // no growth for slots above this
  // The last slot growth reaches, so the most the store can hold.
  static constexpr int32_t kLastSlot =
      kInitialCapacity + ((kGrowthCeiling - kInitialCapacity) / kGrowth + 1) * kGrowth;
  static constexpr int32_t kEmptyCount = 10;

  ElementStore(Host& host, const MessageTable& texts);

  void setListener(StoreListener* l) { listener_ = l ? l : &nullListener_; }
  StoreListener& listener() { return *listener_; }
  Host& host() { return host_; }
  const MessageTable& texts() const { return texts_; }

  // Empties the store for a new drawing: capacity 8202, count 10, counters,
  // flags and histories cleared, layer 10 visible with data, scratch slots
  // invalid.
  void clear();

  void LoadElem(int32_t slot);
  // Stores the working element in a slot. A zero-length line or thick line is
  // refused and reported; the slot keeps what it held. Saving at the count is
  // the caller's append, so a refusal there takes the count back by one; below
  // the count it is an edit in place and the count stays.
  void SaveElem(int32_t slot);

  // Appends the working element at count + 1 (the caller's usual sequence).
  void append() { ++count; SaveElem(count); }

  // Direct read access for renderers, writers and pickers.
  const Slot& slot(int32_t n) const { return slots_[static_cast<size_t>(n)]; }
  int typeAt(int32_t n) const { return TypeOfCode(slots_[static_cast<size_t>(n)].code); }
  int layerAt(int32_t n) const { return LayerOfCode(slots_[static_cast<size_t>(n)].code); }
  bool validSlot(int32_t n) const { return n >= 1 && n <= capacity_; }
  int32_t capacity() const { return capacity_; }

  // Preview in the scratch slots.
  void beginPreview();
  void endPreview();
  // The last slot a writer should write (the parked count while previewing).
  int32_t lastSlotToWrite() const { return parked >= 11 ? parked : count; }

  // Moves the live elements of the drawing down over the deleted and invalid
  // ones, shrinks the count by the number dropped and recomputes the
  // layers' has-data flags; returns the number dropped. Slot numbers change,
  // so callers clear whatever holds them (the delete history).
  int32_t compact();

  // Deletes and restores.
  DeleteResult deleteElement(int32_t slot, DeleteKind kind, int mode, bool genericDelete = false);
  int deleteAllOfType(int type);     // returns how many were deleted
  // The history entries from `from` on become one batch that a single
  // Undelete restores, kept apart from a batch just before them.
  void closeDeleteBatch(size_t from);
  int undeleteAllOfType(int type);   // returns how many were restored
  void undeleteLast();
  void oops();

  // Counter arithmetic for one element of a type (+1 or -1).
  void countElement(int type, int sign);

  // --- state, public as plain data -------------------------------------------------
  WorkElem el;                  // the working element
  int32_t count = kEmptyCount;  // last slot in use
  int32_t parked = 0;           // parked count during a preview
  Counters counters;
  std::array<bool, kLayerCount> layerVisible{};
  std::array<bool, kLayerCount> layerHasData{};

  bool modified = false;
  bool abort = false;
  bool busy = false;
  bool loadDeleted = false;

  // Zero-length reporting: batch readers count rejects instead of showing a
  // message; file reading and some dialogs stay silent.
  bool countZeroLength = false;
  int32_t zeroLengthRejected = 0;
  bool quietZeroLength = false;

  // Delete history: slot numbers, negative ones forming batches; a 0 only
  // separates two batches and restores nothing.
  std::vector<int32_t> history;
  int32_t lastDeleted = 0;
  TrimRecord trim;
  int lastChainOrGroup = 0;
  int hatchMax = 0;

  // Menu entries whose enabling the store decides (P-, L-, C-).
  std::array<bool, 3> undeleteEnabled{};
  std::array<bool, 3> deleteEnabled{{true, true, true}};

 private:
  void runtimeFailure(int titleMsg, const char* description);
  void takeBackAppend(int32_t slot);
  void reportZeroLength();
  void restoreEntry(int32_t slot);

  Host& host_;
  const MessageTable& texts_;
  StoreListener nullListener_;
  StoreListener* listener_ = &nullListener_;
  std::vector<Slot> slots_;
  int32_t highWater_ = 0;  // highest slot written since the last clear
  int32_t capacity_ = kInitialCapacity;
};

// Brings arc angles (degrees) into the store's normal form:
// 0 <= start < 360, start < end <= start + 360.
void NormaliseArc(double& start, double& end);

// Menu enabling from the counters (negative counters count as 0).
struct CounterEnabling {
  bool anyEndPoint = false;      // PCD, polar point, point-angle line, centre-point circle, ...
  bool anyPoint = false;         // P-Delete, "Points Only" grouping
  bool twoEndPoints = false;     // circle by two points, delete duplicate, dimensions
  bool threePointCircle = false; // circle by three points (not with exactly two)
  bool anyLine = false;
  bool twoLines = false;         // line-line commands, chamfer, angle dimension
};
CounterEnabling ComputeCounterEnabling(Counters& c);

}  // namespace zk
