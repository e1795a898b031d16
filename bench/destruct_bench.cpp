// Clearing a 100 x 80 region with 14 islands (wire .3, stepover 25 %: 1,067
// pass lines) beside a floor that only clips the same pass lines against the
// same offset region with the system's Clipper library (arcs flattened to
// .01), and a four-axis pair of 10,000-entry chains synchronised and written.
// Targets: the fill within 10 times the clip floor; the four-axis run under
// 200 ms.

#include <benchmark/benchmark.h>

#include <cmath>

#include "base/message_table.h"
#include "base/recording_host.h"
#include "base/support.h"
#include "geom/region_fill.h"
#include "machining/destruct.h"
#include "machining/four_axis.h"
#include "machining/toolpath_output.h"

#ifdef ZK_BENCH_CLIPPER
#include <clipper.hpp>
#endif

namespace {

using namespace zk;

// The four sides run (x0, y0), (x1, y0), (x1, y1), (x0, y1) and back to (x0, y0), so the last side
// closes the rectangle.
PathList Rect(double x0, double y0, double x1, double y1) {
  return MakePathList({MakeLine({x0, y0, 0}, {x1, y0, 0}), MakeLine({x1, y0, 0}, {x1, y1, 0}),
                       MakeLine({x1, y1, 0}, {x0, y1, 0}), MakeLine({x0, y1, 0}, {x0, y0, 0})});
}

// The outer rectangle, seven round and seven square islands.
std::vector<PathList> Part() {
  std::vector<PathList> chains = {Rect(0, 0, 100, 80)};
  for (int k = 0; k < 14; ++k) {
    // k % 5 picks the column (x = 10, 30, 50, 70 or 90) and k / 5 the row (y = 12, 38 or 64), and
    // the radius cycles 3, 4, 5. For k = 7: x = 50, y = 38, r = 4, a square from (46, 34) to (54,
    // 42). Centres are 20 apart with radius at most 5, so no two islands meet, and all stay inside
    // the 100 x 80 outline.
    const double x = 10 + (k % 5) * 20, y = 12 + (k / 5) * 26, r = 3 + k % 3;
    if (k % 2 == 0) {
      // Even k gives a round island made of two half arcs, 0 to 180 and 180 to 360.
      chains.push_back(MakePathList({MakeArc({x, y}, 0, r, 0, 180), MakeArc({x, y}, 0, r, 180, 360)}));
    } else {
      chains.push_back(Rect(x - r, y - r, x + r, y + r));
    }
  }
  return chains;
}

DestructInput Clearing() {
  DestructInput in;
  in.params.wireDiameter = 0.3;
  in.stepoverFraction = 0.25;
  in.pocketingAngle = 0;
  return in;
}

DestructRegion OffsetRegion() {
  std::vector<PathList> chains = Part();
  // The chains are oriented for a climb cut before the region is built, and the fill and the
  // Clipper floor both work from this same region.
  OrientForCut(chains, CutDirection::Climb);
  return BuildRegion(chains, Clearing());
}

void BM_DestructFill(benchmark::State& state) {
  const DestructRegion region = OffsetRegion();
  const DestructInput in = Clearing();
  FillInput fi;
  fi.angle = DestructFillAngle(region.list, in.pocketingAngle);
  fi.step = in.params.wireDiameter * in.stepoverFraction;
  size_t cuts = 0;
  for (auto _ : state) {
    const FillResult f = FillRegion(region.list, fi);
    cuts = f.segments.size();
    benchmark::DoNotOptimize(f.moves.data());
  }
  state.counters["cuts"] = static_cast<double>(cuts);
}
BENCHMARK(BM_DestructFill)->Unit(benchmark::kMillisecond);

// The whole run as the dialog starts it: orientation, offsets, fill and records.
void BM_DestructRun(benchmark::State& state) {
  const std::vector<PathList> chains = Part();
  MessageTable texts;
  for (auto _ : state) {
    // A new host each iteration means each run finds its own queued answer.
    RecordingHost host;
    ToolpathTarget target;
    target.path = "/nonexistent/never-written.pst";
    host.queueAnswer(mb::AnsNo);  // rejected: the records are made, no file is written
    const DestructRunResult r = RunDestruct(chains, Clearing(), target, host, texts);
    benchmark::DoNotOptimize(r.records.data());
  }
}
BENCHMARK(BM_DestructRun)->Unit(benchmark::kMillisecond);

#ifdef ZK_BENCH_CLIPPER
// Clipper works in integers, so coordinates are scaled by 1e6 and rounded. 12.3456789 becomes
// 12345679.
constexpr double kClipScale = 1e6;
constexpr double kFlattenStep = 0.01;

ClipperLib::IntPoint Scaled(Point2 p) {
  return {static_cast<ClipperLib::cInt>(std::llround(p.x * kClipScale)),
          static_cast<ClipperLib::cInt>(std::llround(p.y * kClipScale))};
}

// The offset region's chains as polygons.
ClipperLib::Paths RegionPolygons(const RegionList& r) {
  ClipperLib::Paths out;
  for (const RegionList::Range& range : r.ranges) {
    ClipperLib::Path poly;
    // Each entry adds its start point, and an arc adds n points from its first angle onward; the
    // arc's end point itself is not pushed.
    for (int i = range.first; i <= range.last; ++i) {
      const PathEntry& e = r.entries[static_cast<size_t>(i)];
      if (e.kind == PathKind::Line) poly.push_back(Scaled(e.from.xy()));
      if (e.kind != PathKind::Arc) continue;
      // A negative radius steps the angle down from a1, a positive one up.
      const double sweep = ArcSweep(e), sense = e.radius < 0 ? -1 : 1;
      // n is QZDEGTORAD(sweep) times |radius| over the .01 step, never below 2. When that product
      // is 9.42, n = 942.
      const int n = std::max(2, static_cast<int>(QZDEGTORAD(sweep) * std::fabs(e.radius) / kFlattenStep));
      for (int k = 0; k < n; ++k) poly.push_back(Scaled(ArcPoint(e.centre, e.radius, e.a1 + sense * sweep * k / n)));
    }
    out.push_back(poly);
  }
  return out;
}

void BM_ClipperScanlineFloor(benchmark::State& state) {
  const DestructRegion region = OffsetRegion();
  const ClipperLib::Paths polys = RegionPolygons(region.list);
  const FillExtents ext = ExtentsOf(region.list.entries);
  const double step = 0.3 * 0.25;
  size_t cuts = 0;
  for (auto _ : state) {
    ClipperLib::Clipper c;
    c.AddPaths(polys, ClipperLib::ptClip, true);
    // Pass lines start .001 above the region's lowest y and reach 1 unit beyond each side, so
    // every one crosses the whole region.
    for (double y = ext.min.y + 0.001; y < ext.max.y; y += step) {
      ClipperLib::Path line = {Scaled({ext.min.x - 1, y}), Scaled({ext.max.x + 1, y})};
      c.AddPath(line, ClipperLib::ptSubject, false);
    }
    ClipperLib::PolyTree tree;
    // Even-odd filling makes the islands inside the outline holes whatever their orientation, so
    // only the material between them clips the pass lines.
    c.Execute(ClipperLib::ctIntersection, tree, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    ClipperLib::Paths open;
    ClipperLib::OpenPathsFromPolyTree(tree, open);
    cuts = open.size();
    benchmark::DoNotOptimize(open.data());
  }
  state.counters["cuts"] = static_cast<double>(cuts);
}
BENCHMARK(BM_ClipperScanlineFloor)->Unit(benchmark::kMillisecond);
#endif

// A closed polygon of n lines round a circle at level z.
PathList Round(int n, double r, double z) {
  std::vector<PathEntry> es;
  const auto at = [&](int k) {
    const double a = 2 * kPi * (k % n) / n;
    return Point3{r * std::cos(a), r * std::sin(a), z};
  };
  for (int k = 0; k < n; ++k) es.push_back(MakeLine(at(k), at(k + 1)));
  PathList p = MakePathList(es);
  // The start entry is set to the chain's level z as well.
  p.start.to.z = z;
  return p;
}

void BM_FourAxisSynchronised(benchmark::State& state) {
  // The lower ring has radius 50 at z 0 and the upper has radius 30 at z 40, the level set as
  // uvLevel below.
  const std::vector<PathList> chains = {Round(9999, 50, 0), Round(9999, 30, 40)};  // 10,000 entries with the start
  MessageTable texts;
  FourAxisInput in;
  in.setup.uvLevel = 40;
  in.settings.extraZ = 5;
  in.settings.extraW = 5;
  in.uLimit = in.vLimit = 100;
  // Arg(1) runs with the chains synchronised and Arg(0) without.
  in.synchronise = state.range(0) != 0;
  int moves = 0;
  for (auto _ : state) {
    RecordingHost host;
    ToolpathTarget target;
    target.path = "/nonexistent/never-written.pst";
    host.queueAnswer(mb::AnsNo);
    const FourAxisRunResult r = RunFourAxis(chains, in, target, host, texts);
    moves = r.moves;
    benchmark::DoNotOptimize(r.records.data());
  }
  state.counters["moves"] = moves;
}
BENCHMARK(BM_FourAxisSynchronised)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
