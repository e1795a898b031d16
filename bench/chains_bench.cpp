// Chain assembly and Group to Chain on large drawings.
//   AssembleClosedContour: one closed polygon of 10,000 lines stored in a
//     shuffled order, walked with branch checking off (and on), through the
//     end-point index and through plain scans of the store. Target: under
//     100 ms with the index.
//   GroupToChain: 65,000 lines in 2,000 closed polygons, grouped by one
//     window and turned into chains (sense test included). Target: under 1 s.
// Run: build/bench/chains_bench  (chain files are kept in memory)

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "base/message_table.h"
#include "base/recording_host.h"
#include "base/support.h"
#include "chains/chain_assembler.h"
#include "chains/chain_context.h"
#include "chains/chain_drawing.h"
#include "chains/chain_files.h"
#include "chains/chain_settings.h"
#include "chains/chain_table.h"
#include "chains/group_to_chain.h"
#include "chains/groups.h"
#include "store/element_store.h"

namespace {

using namespace zk;

// Fields are built in the order declared, so the store, table, files, settings and drawer all
// exist before the assembler and the context that are handed references to them; a field moved
// below its users would be passed to them unbuilt.
struct Drawing {
  RecordingHost host;
  MessageTable texts;
  ElementStore store{host, texts};
  ChainSettings settings;
  ChainTable table;
  MemoryChainFiles files;
  ChainDrawer drawer{store};
  ChainAssembler assembler{store, table, files, settings, drawer};
  ChainContext ctx{store, table, files, settings, drawer};

  // The table and the settings get the same chain limit: 99 for the single contour and 8192 for
  // Group to Chain below.
  explicit Drawing(int maximumChains) : table(maximumChains) {
    settings.maximumChains = maximumChains;
    settings.tempDirectory = "/mem/";
  }
  void addLine(Point2 a, Point2 b) {
    // Clearing the working element first keeps no field of the previous element in the new line.
    store.el = {};
    store.el.type = et::Line;
    store.el.colour = 7;
    store.el.x = {0, a.x, a.y, 0, b.x, b.y, 0};
    store.append();
    store.countElement(et::Line, +1);
  }
};

// Side k runs from vertex k to vertex k + 1, and k % n turns vertex n back into vertex 0, so the
// last side ends exactly where the first begins. For n = 4 the sides are 0-1, 1-2, 2-3 and 3-0.
std::vector<std::pair<Point2, Point2>> Polygon(Point2 c, double r, int n) {
  std::vector<std::pair<Point2, Point2>> sides;
  auto at = [&](int k) {
    const double a = 2 * kPi * (k % n) / n;
    return Point2{c.x + r * std::cos(a), c.y + r * std::sin(a)};
  };
  for (int k = 0; k < n; ++k) sides.emplace_back(at(k), at(k + 1));
  return sides;
}

void AssembleClosedContour(benchmark::State& state, bool linear, bool branch) {
  constexpr int kSides = 10000;
  std::vector<std::pair<Point2, Point2>> sides = Polygon({0, 0}, 2000, kSides);
  // The first side is left out of the shuffle, so sides[0] is still the side whose start the pick
  // below is placed near.
  std::shuffle(sides.begin() + 1, sides.end(), std::mt19937(5));
  for (auto _ : state) {
    // Building the 10,000-line drawing is left out of the timing; only start and follow are
    // measured.
    state.PauseTiming();
    auto d = std::make_unique<Drawing>(99);
    for (const auto& [a, b] : sides) d->addLine(a, b);
    d->assembler.linearScan = linear;
    d->assembler.branchChecking = branch;
    state.ResumeTiming();
    d->assembler.start(StartPickNear(d->store, 11, sides[0].first));
    const FollowResult r = d->assembler.follow(std::nullopt);
    // A contour that does not close marks the run as an error rather than reporting a time for a
    // different walk.
    if (r.how != ChainEnd::Closed) state.SkipWithError("the contour did not close");
    state.PauseTiming();
    d.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kSides);
}

void BM_AssembleIndexBranchOff(benchmark::State& s) { AssembleClosedContour(s, false, false); }
void BM_AssembleIndexBranchOn(benchmark::State& s) { AssembleClosedContour(s, false, true); }
void BM_AssembleLinearBranchOff(benchmark::State& s) { AssembleClosedContour(s, true, false); }
BENCHMARK(BM_AssembleIndexBranchOff)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssembleIndexBranchOn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssembleLinearBranchOff)->Unit(benchmark::kMillisecond)->Iterations(2);

// 2,000 polygons of radius 4 on a grid with 10 units between centres never touch; 1,000 of 33
// sides and 1,000 of 32 sides give 65,000 lines. Rows k / 50 run from 0 to 39, so centres reach
// (490, 390), and the window from (-10, -10) to (510, 410) holds every polygon.
void BM_GroupToChain(benchmark::State& state) {
  constexpr int kContours = 2000;
  int elements = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto d = std::make_unique<Drawing>(8192);
    elements = 0;
    for (int k = 0; k < kContours; ++k) {
      const Point2 c{10.0 * (k % 50), 10.0 * (k / 50)};
      for (const auto& [a, b] : Polygon(c, 4, k % 2 ? 33 : 32)) {
        d->addLine(a, b);
        ++elements;
      }
    }
    // Grouping happens while timing is paused, so only GroupToChain is measured.
    GroupByWindow(d->ctx, GroupWindow{{-10, -10}, {510, 410}, GroupFilter::All, 7, {}});
    state.ResumeTiming();
    const GroupToChainResult r = GroupToChain(d->ctx, d->assembler, false);
    if (r.chainsMade != kContours) state.SkipWithError("not every contour became a chain");
    state.PauseTiming();
    d.reset();
    state.ResumeTiming();
  }
  // The counter keeps the last iteration's line count, 65,000.
  state.counters["elements"] = elements;
}
BENCHMARK(BM_GroupToChain)->Unit(benchmark::kMillisecond);

}  // namespace
