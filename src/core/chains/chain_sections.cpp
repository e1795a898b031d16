/*
 * ChainSectionImport turns each CHAIN section of a read export into a chain file, working through
 * three hooks that must run in order for each section: begin, then element once per element, then
 * end. begin clears the collected slots and takes a chain number from the table. element appends
 * each stored slot to slots_, the only state the hooks share. end walks those slots from the first
 * element's start point, writes the chain file through a ChainRecordWriter, and records the
 * chain's start in the table.
 */
#include "chains/chain_sections.h"

#include <cmath>

#include "chains/chain_files.h"
#include "chains/chain_record.h"
#include "chains/chain_settings.h"
#include "chains/chain_table.h"
#include "chains/end_point_index.h"
#include "store/element_store.h"

namespace zk {

namespace {
// A strict box test on each axis: points that are exactly tol apart on any axis do not meet.
bool Meets(Point3 a, Point3 b, double tol) {
  return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol && std::fabs(a.z - b.z) < tol;
}
}  // namespace

GeometryFileHooks ChainSectionImport::hooks() {
  GeometryFileHooks h;
  h.beginChain = [this](const std::string& name) { return begin(name); };
  h.chainElement = [this](int chain, int32_t slot) { element(chain, slot); };
  h.endChain = [this](int chain) { end(chain); };
  return h;
}

int ChainSectionImport::begin(const std::string& /*name*/) {
  slots_.clear();
  const int n = ctx_.table.allocate();
  // A full table gives 0. The section is still read, but end writes nothing for chain 0, so its
  // elements stay unlinked.
  if (n == 0) ++withoutNumber_;
  return n;
}

void ChainSectionImport::element(int /*chain*/, int32_t slot) { slots_.push_back(slot); }

void ChainSectionImport::end(int chain) {
  const ElementStore& store = ctx_.store;
  // Nothing is written for a section without a number or without elements, and slots_ is left as
  // it was until the next begin.
  if (chain == 0 || slots_.empty()) return;
  ChainRecordWriter w(ctx_.settings.snapTolerance);
  Point3 at, s, e;
  // The first element supplies only the chain's starting point `at`; the loop below starts at the
  // second element.
  ChainEnds(store, slots_.front(), at, e);
  const Slot& first = store.slot(slots_.front());
  // When the second element is a point, the start record takes the thread-point colour instead of
  // the first element's own colour.
  const bool pointChain = slots_.size() > 1 && store.typeAt(slots_[1]) == et::Point;
  w.start(at, pointChain ? kThreadPointColour : first.colour, store.layerAt(slots_.front()));
  w.setSnapPoint(at.xy());
  ctx_.table.setStart(chain, at);
  for (size_t i = 1; i < slots_.size(); ++i) {
    const int32_t slot = slots_[i];
    const Slot& el = store.slot(slot);
    const int layer = store.layerAt(slot);
    // Kinds without chain ends are skipped, and `at` stays where it was.
    if (!ChainEnds(store, slot, s, e)) continue;
    // The exported walk order is kept; an element met at its end runs reversed.
    const bool reversed = !Meets(s, at, ctx_.settings.chainingTolerance) && Meets(e, at, ctx_.settings.chainingTolerance);
    // Example: a line stored from (0,0) to (5,0) with `at` at (5,0) meets at its end, so it runs
    // reversed and dest is (0,0).
    const Point3 dest = reversed ? s : e;
    switch (store.typeAt(slot)) {
      case et::Point: w.point(dest, el.colour, layer); break;
      case et::Arc:
        // A reversed arc is written with x[4] negated and its two angles x[5] and x[6] swapped.
        w.arc(dest.xy(), {el.x[1], el.x[2]}, el.x[3], reversed ? -el.x[4] : el.x[4], reversed ? el.x[6] : el.x[5],
              reversed ? el.x[5] : el.x[6], el.colour, layer);
        break;
      default: w.line(dest, el.colour, layer); break;
    }
    at = dest;
  }
  // The count rises only when the file is written; a failed write is reported instead.
  if (ctx_.files.write(ctx_.chainFile(chain), w.text())) ++chainsRead_;
  else ReportChainFileNotWritten(ctx_.store.host(), ctx_.store.texts(), ctx_.chainFile(chain));
  slots_.clear();
}

}  // namespace zk
