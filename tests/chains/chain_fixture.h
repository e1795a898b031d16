/*
 * Builds a test fixture that wires a chain assembler to the base fixture's store, a chain table,
 * in-memory chain files and a recording drawer, and bundles the same objects into one shared
 * context. Tests append elements with addElement and the square helper, start and follow chains
 * through the assembler, then read back a chain's file text or parsed records by chain number. The
 * members are declared so that settings, table, files and drawer are built before the assembler
 * and context that take them.
 */
#pragma once
// A store on a recording host with a chain table, in-memory chain files and
// a drawer that records what it was asked to draw.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "chains/chain_assembler.h"
#include "chains/chain_context.h"
#include "chains/chain_drawing.h"
#include "chains/chain_files.h"
#include "chains/chain_load.h"
#include "chains/chain_record.h"
#include "chains/chain_settings.h"
#include "chains/chain_table.h"
#include "test_env.h"

namespace zk::chain_test {

// Keeps every draw request in call order: each element drawn as a (slot, colour) pair, each erased
// slot and each stop-marker position. The stop marker's flag is dropped.
struct RecordingDrawer : ChainDrawer {
  using ChainDrawer::ChainDrawer;
  std::vector<std::pair<int32_t, int>> drawn;
  std::vector<int32_t> erased;
  std::vector<Point3> stops;
  void element(int32_t slot, int colour) override { drawn.emplace_back(slot, colour); }
  void erase(int32_t slot) override { erased.push_back(slot); }
  void stopMarker(Point3 p, bool) override { stops.push_back(p); }
};

// Chain file names are built from the temporary directory "/tmp-chains/". The snap tolerance is
// derived from whatever chaining tolerance the settings already hold.
inline ChainSettings TestSettings(int maximumChains = 99) {
  ChainSettings s;
  s.maximumChains = maximumChains;
  s.tempDirectory = "/tmp-chains/";
  s.snapTolerance = SnapToleranceFor(s.chainingTolerance);
  return s;
}

struct ChainFixture : test::StoreFixture {
  // The table is sized by the same limit as the settings, so a small limit such as 2 applies to
  // both. Branch checking is off for every test that uses this fixture.
  explicit ChainFixture(int maximumChains = 99)
      : settings(TestSettings(maximumChains)), table(maximumChains), drawer(store),
        assembler(store, table, files, settings, drawer), ctx{store, table, files, settings, drawer} {
    assembler.branchChecking = false;
  }

  void addElement(int type, std::array<double, 7> x, int layer = 0, int colour = 7, int link = 0) {
    // The scratch element is reset first so that no field of the previous element carries over
    // into this one.
    store.el = {};
    store.el.type = static_cast<int16_t>(type);
    store.el.x = x;
    store.el.layer = static_cast<int16_t>(layer);
    store.el.colour = static_cast<int16_t>(colour);
    store.el.link = static_cast<int16_t>(link);
    store.append();
    // The type counter goes up by one per element, so tests can compare the store's counters
    // against what they added.
    store.countElement(type, +1);
  }

  // A closed square walked counter-clockwise from (x, y) when ccw.
  void addSquare(double x, double y, double side, int layer = 0, bool ccw = true) {
    // Each line starts where the previous one ended and the last returns to (x, y), so a chain can
    // close. When ccw is false the same corners are visited in the opposite order.
    if (ccw) {
      addLine(x, y, x + side, y, layer);
      addLine(x + side, y, x + side, y + side, layer);
      addLine(x + side, y + side, x, y + side, layer);
      addLine(x, y + side, x, y, layer);
    } else {
      addLine(x, y, x, y + side, layer);
      addLine(x, y + side, x + side, y + side, layer);
      addLine(x + side, y + side, x + side, y, layer);
      addLine(x + side, y, x, y, layer);
    }
  }

  StartStatus startAt(int32_t slot, Point2 cursor) { return assembler.start(StartPickNear(store, slot, cursor)); }

  // A missing chain file reads as an empty string.
  std::string chainText(int number) {
    const auto t = files.read(ChainFileName(settings.tempDirectory, number));
    return t ? *t : std::string();
  }
  std::vector<ChainRecord> records(int number) {
    const ChainReadResult r = ParseChainText(chainText(number));
    // A parse failure is reported with its reason as a non-fatal failure, and whatever records
    // were parsed are still returned.
    EXPECT_TRUE(r.ok()) << (r.error ? r.error->reason : "");
    return r.records;
  }
  // The tests read a positive link as a chain number, a negative one as a group number and zero as
  // free.
  int link(int32_t slot) const { return store.slot(slot).link; }

  ChainSettings settings;
  ChainTable table;
  MemoryChainFiles files;
  RecordingDrawer drawer;
  ChainAssembler assembler;
  ChainContext ctx;
};

}  // namespace zk::chain_test
