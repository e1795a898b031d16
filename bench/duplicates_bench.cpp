// Delete Duplicate on an imported-size drawing: 65,000 points, lines and
// arcs of which about a tenth repeat an earlier one (copies, lines drawn
// backwards, shorter lines from a shared end, arcs sharing an end angle).
// Target: under 1 s for each method, status and progress included. The
// all-pairs loop the methods replace is measured on smaller drawings to show
// how it grows.

#include <benchmark/benchmark.h>

#include <random>

#include "base/host.h"
#include "base/message_table.h"
#include "base/support.h"
#include "base/tolerances.h"
#include "ops/delete_duplicates.h"
#include "store/element_store.h"

namespace {

using namespace zk;

// A window that shows nothing and never asks to stop.
class QuietHost : public Host {
 public:
  int messageBox(const std::string&, const std::string&, int) override { return mb::AnsOk; }
  void setStatus(const std::string& text) override { status = text; }
  void progressShow(int) override {}
  void progressValue(int) override {}
  void progressHide() override {}
  void beep() override {}
  void setWaitCursor(bool) override {}
  bool pumpEvents() override { return false; }
  double nowMs() override { return 0; }
  std::string status;
};

void Append(ElementStore& store, const WorkElem& e) {
  store.el = e;
  const int32_t before = store.count;
  store.append();
  if (store.count != before) store.countElement(e.type, +1);
}

void FillWithDuplicates(ElementStore& store, int count) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> c(-500.0, 500.0);
  std::uniform_int_distribution<int> roll(0, 99);
  auto at = [&] { return QZROUND(c(rng), 3); };
  std::vector<WorkElem> made;
  made.reserve(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) {
    WorkElem e;
    e.colour = 7;
    const int r = roll(rng);
    if (r < 10 && !made.empty()) {
      e = made[std::uniform_int_distribution<size_t>(0, made.size() - 1)(rng)];
      if (e.type == et::Line && r < 4) {  // drawn backwards
        std::swap(e.x[1], e.x[4]);
        std::swap(e.x[2], e.x[5]);
      } else if (e.type == et::Line && r < 7) {  // half as long from its start
        e.x[4] = (e.x[1] + e.x[4]) / 2;
        e.x[5] = (e.x[2] + e.x[5]) / 2;
      } else if (e.type == et::Arc && r < 5) {  // same start, other end
        e.x[6] = e.x[5] + 30;
      }
    } else if (k % 3 == 0) {
      e.type = et::Arc;
      double a0 = QZROUND(c(rng), 1), a1 = QZROUND(c(rng), 1);
      NormaliseArc(a0, a1);
      e.x = {0, at(), at(), 0, 1 + QZROUND(std::abs(c(rng)) / 20, 3), a0, a1};
    } else if (k % 10 == 1) {
      e.type = et::Point;
      e.x = {0, at(), at(), 0, 0, 0, 0};
    } else {
      e.type = et::Line;
      e.x = {0, at(), at(), 0, at(), at(), 0};
    }
    made.push_back(e);
    Append(store, e);
  }
}

template <int (*Method)(ElementStore&)>
void BM_DeleteDuplicates(benchmark::State& state) {
  QuietHost host;
  MessageTable texts;
  ElementStore store(host, texts);
  int deleted = 0;
  for (auto _ : state) {
    state.PauseTiming();
    store.clear();
    FillWithDuplicates(store, static_cast<int>(state.range(0)));
    state.ResumeTiming();
    deleted = Method(store);
  }
  state.counters["deleted"] = deleted;
}
BENCHMARK_TEMPLATE(BM_DeleteDuplicates, DeleteDuplicatesExact)->Arg(65000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_DeleteDuplicates, DeleteDuplicatesSmart)->Arg(65000)->Unit(benchmark::kMillisecond);

// The exact method's comparison of every element with every later one.
int AllPairsExact(const ElementStore& s) {
  std::vector<int> type(static_cast<size_t>(s.count + 1));
  for (int32_t n = kScratchSlots + 1; n <= s.count; ++n) type[static_cast<size_t>(n)] = s.typeAt(n);
  int found = 0;
  for (int32_t j = kScratchSlots + 1; j <= s.count; ++j) {
    const int tj = type[static_cast<size_t>(j)];
    if (tj < 0) continue;
    const auto& J = s.slot(j).x;
    for (int32_t i = j + 1; i <= s.count; ++i) {
      if (type[static_cast<size_t>(i)] != tj) continue;
      const auto& I = s.slot(i).x;
      bool dup = true;
      for (size_t k = 1; k <= 6 && dup; ++k)
        dup = QZROUND(I[k], kDuplicateCoordinateDecimals) == QZROUND(J[k], kDuplicateCoordinateDecimals);
      if (!dup && tj == et::Line)
        dup = I[1] == J[4] && I[2] == J[5] && I[3] == J[6] && I[4] == J[1] && I[5] == J[2] && I[6] == J[3];
      if (dup) {
        type[static_cast<size_t>(i)] = et::deleted(tj);
        ++found;
      }
    }
  }
  return found;
}

void BM_AllPairsExactLoop(benchmark::State& state) {
  QuietHost host;
  MessageTable texts;
  ElementStore store(host, texts);
  FillWithDuplicates(store, static_cast<int>(state.range(0)));
  int found = 0;
  for (auto _ : state) found = AllPairsExact(store);
  state.counters["deleted"] = found;
}
BENCHMARK(BM_AllPairsExactLoop)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

void BM_FindExactDuplicates(benchmark::State& state) {
  QuietHost host;
  MessageTable texts;
  ElementStore store(host, texts);
  FillWithDuplicates(store, static_cast<int>(state.range(0)));
  size_t found = 0;
  for (auto _ : state) found = FindExactDuplicates(store).size();
  state.counters["deleted"] = static_cast<double>(found);
}
BENCHMARK(BM_FindExactDuplicates)->Arg(4000)->Arg(16000)->Arg(65000)->Unit(benchmark::kMillisecond);

}  // namespace
