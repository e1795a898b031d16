#pragma once
// Removing duplicate elements, the clean-up of imported drawings before they
// are chained. Both methods give the result of comparing every live element
// on a visible layer with every later one of the same type, but find the
// matches through sorted keys, so a drawing of tens of thousands of elements
// is checked in well under a second.
//
// Exact: element j keeps its place and every later element i equal to it
// (all six coordinates to 5 decimals; points their three; a line whose ends
// are exactly j's in reverse order) is deleted, chained or not, outside the
// delete history.
// Smart: element j goes when a later element i of the same type covers it
// (a point at the same place, a line running the same way from a shared end,
// an arc on the same circle sharing its start or end angle); the deletions
// are one batch of the delete history.

#include <cstdint>
#include <vector>

namespace zk {

class ElementStore;

// One deletion of the loop: `at` is the element the loop was checking when
// it found the duplicate, `deleted` the slot it deletes, `other` the element
// it was matched with. Exact: at == other survives and deleted is later.
// Smart: at == deleted and other is the first later element covering it.
struct DuplicateMatch {
  int32_t at = 0;
  int32_t deleted = 0;
  int32_t other = 0;
  bool operator==(const DuplicateMatch&) const = default;
};

// The deletions each method would make, in the order it makes them. They
// read the store only.
std::vector<DuplicateMatch> FindExactDuplicates(const ElementStore& store);
std::vector<DuplicateMatch> FindSmartDuplicates(const ElementStore& store);

// The two menu commands: status "Checking Elements" with the range under way
// and the progress bar, every deletion drawn in the highlight colour, Escape
// (the host's event pump) stops with what was deleted so far kept, and the
// status "Deleted n Duplicate(s)" at the end. Return the number deleted.
int DeleteDuplicatesExact(ElementStore& store);
int DeleteDuplicatesSmart(ElementStore& store);

}  // namespace zk
