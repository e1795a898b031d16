// Reading DXF and IGES text and fitting curves, on drawings made here so the
// figures do not depend on files outside the tree:
//   build/bench/exchange_bench

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "exchange/curve_fit.h"
#include "exchange/dxf_reader.h"

namespace {

std::string Pair(int code, const std::string& v) { return std::to_string(code) + "\n" + v + "\n"; }

// n lines, n/10 closed polylines with bulges and n/100 cubic splines.
std::string Drawing(int n) {
  std::string s = Pair(0, "SECTION") + Pair(2, "ENTITIES");
  for (int i = 0; i < n; ++i) {
    s += Pair(0, "LINE") + Pair(8, "CUT") + Pair(10, std::to_string(i)) + Pair(20, "0") + Pair(11, std::to_string(i)) +
         Pair(21, "10");
  }
  for (int i = 0; i < n / 10; ++i) {
    s += Pair(0, "LWPOLYLINE") + Pair(8, "CUT") + Pair(90, "4") + Pair(70, "1");
    const double x = i * 20.0;
    s += Pair(10, std::to_string(x)) + Pair(20, "0") + Pair(42, "0.4") + Pair(10, std::to_string(x + 10)) +
         Pair(20, "0") + Pair(10, std::to_string(x + 10)) + Pair(20, "10") + Pair(42, "-0.2") +
         Pair(10, std::to_string(x)) + Pair(20, "10");
  }
  for (int i = 0; i < n / 100; ++i) {
    s += Pair(0, "SPLINE") + Pair(8, "CUT") + Pair(71, "3");
    for (double k : {0.0, 0.0, 0.0, 0.0, 0.25, 0.5, 0.75, 1.0, 1.0, 1.0, 1.0}) s += Pair(40, std::to_string(k));
    for (int j = 0; j < 7; ++j)
      s += Pair(10, std::to_string(i * 100 + j * 10)) + Pair(20, std::to_string((j % 2) * 15)) + Pair(30, "0");
  }
  return s + Pair(0, "ENDSEC") + Pair(0, "EOF");
}

void BM_ReadDxf(benchmark::State& state) {
  const std::string text = Drawing(static_cast<int>(state.range(0)));
  size_t elements = 0;
  for (auto _ : state) {
    const zk::ImportResult r = zk::ReadDxf(text, {});
    elements = r.elements.size();
    benchmark::DoNotOptimize(elements);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
  state.counters["elements"] = static_cast<double>(elements);
}
BENCHMARK(BM_ReadDxf)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_FitEllipse(benchmark::State& state) {
  const zk::EllipticArc e{{0, 0, 0}, {100, 0, 0}, {0, 40, 0}, 0, 360};
  size_t pieces = 0;
  for (auto _ : state) {
    std::vector<zk::CurvePiece> out;
    zk::FitEllipticArc(e, 0.01, out);
    pieces = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["pieces"] = static_cast<double>(pieces);
}
BENCHMARK(BM_FitEllipse)->Unit(benchmark::kMicrosecond);

}  // namespace
