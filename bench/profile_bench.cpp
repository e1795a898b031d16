// A closed contour of 10,000 elements (alternating lines and arcs round a
// circle of radius 100) profiled with the wire radius and written as toolpath
// records, with and without the check of the written path, beside reading the
// same contour as a drawing file (what `zelkora-cli info` does). Target: the
// profile with its check within 3 times the read.

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "base/message_table.h"
#include "base/recording_host.h"
#include "base/support.h"
#include "files/geometry_file.h"
#include "machining/profile.h"
#include "store/element_store.h"

namespace {

using namespace zk;

// Lines and small outward arcs alternating round a circle.
PathList Contour(int n) {
  std::vector<PathEntry> es;
  const auto at = [n](int k, double r) {
    const double a = 2 * kPi * (k % n) / n;
    return Point3{r * std::cos(a), r * std::sin(a), 0};
  };
  for (int k = 0; k < n; k += 2) {
    es.push_back(MakeLine(at(k, 100), at(k + 1, 100)));
    // An arc through the next vertex pair, bulging outwards about the mid angle.
    const Point3 a = at(k + 1, 100), b = at(k + 2, 100);
    const Point2 m{(a.x + b.x) / 2, (a.y + b.y) / 2};
    const double half = std::hypot(b.x - a.x, b.y - a.y) / 2, r = half * 1.5;
    const double h = std::sqrt(r * r - half * half), len = std::hypot(m.x, m.y);
    const Point2 c{m.x - h * m.x / len, m.y - h * m.y / len};  // centre inside: the arc bulges out
    PathEntry e = MakeArc(c, 0, r, QZRADTODEG(QZANG(a.x - c.x, a.y - c.y)), QZRADTODEG(QZANG(b.x - c.x, b.y - c.y)));
    NormaliseArc(e);
    es.push_back(e);
  }
  return MakePathList(es);
}

void BM_ProfileAndWrite(benchmark::State& state) {
  const PathList chain = Contour(10000);
  ProfileInput in;
  in.params.wireDiameter = 0.25;
  in.params.edgeAllowance = 0.02;
  in.params.feed = 2;
  in.params.entry = 1;
  in.params.exit = 1;
  in.params.exitRadius = 1;
  in.params.compensation = state.range(0) ? kCompensationLeft : kCompensationRight;
  in.settings.checkWrittenPath = state.range(1) != 0;
  size_t bytes = 0;
  bool clean = false;
  for (auto _ : state) {
    RunValues run;
    const ChainProfile p = ProfileChain(chain, in, 10, run);
    bytes = p.records.size();
    clean = p.check.clean();
    benchmark::DoNotOptimize(p.records.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["clean"] = clean ? 1 : 0;
}
// The contour as a geometry file: its lines, and its arcs counter-clockwise.
std::string ContourDrawing() {
  const std::string path = (std::filesystem::temp_directory_path() / "zk-bench-contour-10000.geo").string();
  RecordingHost host;
  MessageTable texts;
  ElementStore store(host, texts);
  for (const PathEntry& e : Contour(10000).entries) {
    store.el = {};
    store.el.colour = 7;
    if (e.kind == PathKind::Arc) {
      store.el.type = et::Arc;
      store.el.x = {0, e.centre.x, e.centre.y, 0, e.radius, e.a1, e.a2};
    } else {
      store.el.type = et::Line;
      store.el.x = {0, e.from.x, e.from.y, 0, e.to.x, e.to.y, 0};
    }
    store.append();
  }
  DrawingState state;
  GeometryFileFlags flags;
  GeometryWriteOptions opts;
  opts.quiet = true;
  std::filesystem::remove(path);
  WriteGeometryFile(store, state, flags, path, opts);
  return path;
}

void BM_ReadContourDrawing(benchmark::State& st) {
  const std::string path = ContourDrawing();
  RecordingHost host;
  MessageTable texts;
  ElementStore store(host, texts);
  for (auto _ : st) {
    st.PauseTiming();
    store.clear();
    st.ResumeTiming();
    DrawingState state;
    GeometryReadOptions opts;
    opts.quiet = true;
    ReadGeometryFile(store, state, path, opts);
    benchmark::DoNotOptimize(store.count);
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_ReadContourDrawing)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_ProfileAndWrite)
    ->ArgNames({"left", "check"})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
