// Offset of a closed contour of 2,000 arcs (scallops bulging in and out round
// a circle of radius 100) by the wire radius to either side, with rolled and
// sharp corners. Target: under 5 ms per offset.

#include <benchmark/benchmark.h>

#include <cmath>

#include "base/support.h"
#include "geom/path_offset.h"

namespace {

using namespace zk;

// The arc from a to b whose sweep is 4 atan(|bulge|), bulging to the right of
// a->b for a positive bulge.
PathEntry BulgeArc(Point2 a, Point2 b, double bulge) {
  const double chord = std::hypot(b.x - a.x, b.y - a.y);
  const double sweep = 4 * std::atan(std::fabs(bulge));
  const double r = chord / (2 * std::sin(sweep / 2));
  const double h = r * std::cos(sweep / 2);
  const Point2 m{(a.x + b.x) / 2, (a.y + b.y) / 2}, u{(b.x - a.x) / chord, (b.y - a.y) / chord};
  const double side = bulge > 0 ? 1 : -1;
  const Point2 c{m.x - side * h * u.y, m.y + side * h * u.x};
  const double a1 = QZRADTODEG(QZANG(a.x - c.x, a.y - c.y)), a2 = QZRADTODEG(QZANG(b.x - c.x, b.y - c.y));
  PathEntry e = MakeArc(c, 0, bulge > 0 ? r : -r, a1, a2);
  NormaliseArc(e);
  return e;
}

PathList Scallops(int n) {
  std::vector<PathEntry> es;
  auto at = [n](int k) {
    const double a = 2 * kPi * (k % n) / n;
    return Point2{100 * std::cos(a), 100 * std::sin(a)};
  };
  for (int k = 0; k < n; ++k) es.push_back(BulgeArc(at(k), at(k + 1), k % 2 ? 0.25 : -0.25));
  return MakePathList(es);
}

void BM_OffsetArcContour(benchmark::State& state) {
  const PathList contour = Scallops(2000);
  const double d = state.range(0) > 0 ? 0.15 : -0.15;
  OffsetOptions o;
  o.corners = state.range(1) ? CornerStyle::Roll : CornerStyle::Sharp;
  OffsetStatus status = OffsetStatus::Ok;
  size_t entries = 0;
  for (auto _ : state) {
    OffsetState fresh;
    const OffsetResult r = Offset(contour, d, o, fresh);
    status = r.status;
    entries = r.list.entries.size();
    benchmark::DoNotOptimize(r.list.entries.data());
  }
  state.counters["entries"] = static_cast<double>(entries);
  state.counters["ok"] = status == OffsetStatus::Ok ? 1 : 0;
}
BENCHMARK(BM_OffsetArcContour)
    ->ArgNames({"inward", "roll"})
    ->Args({1, 1})
    ->Args({-1, 1})
    ->Args({1, 0})
    ->Args({-1, 0})
    ->Unit(benchmark::kMillisecond);

// An offset larger than the scallops: every other arc is swallowed and the
// validation passes cascade.
void BM_OffsetSwallowingScallops(benchmark::State& state) {
  const PathList contour = Scallops(2000);
  OffsetOptions o;
  o.corners = CornerStyle::Roll;
  size_t entries = 0;
  for (auto _ : state) {
    OffsetState fresh;
    const OffsetResult r = Offset(contour, state.range(0) / 100.0, o, fresh);
    entries = r.list.entries.size();
    benchmark::DoNotOptimize(r.list.entries.data());
  }
  state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_OffsetSwallowingScallops)->ArgName("d_hundredths")->Arg(50)->Arg(-50)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace
