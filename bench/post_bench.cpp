// A toolpath file of 100,000 moves (lines and arcs alternating round a
// circle of radius 100, one operation) posted to an NC program in each
// shipped dialect form. Target: under 200 ms a post.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "base/number_text.h"
#include "post/toolpath_post.h"

namespace {

using namespace zk;

constexpr double kPi = 3.14159265358979323846;

std::string Field(double v) { return NumberText(v); }

// Feed lines and counter-clockwise arcs about the origin, alternating.
std::string Toolpath(int moves) {
  std::string t = "15\r\nbench\r\n5\r\n.25 0 0 0 1\r\n11\r\n41 .25 0 0 3 0\r\n10\r\n1 -1 0 1 1 0 4 0 2 0 100 0 0 0 0 0 0 2\r\n";
  t += "0\r\n41 100 0 0 0\r\n13\r\nStart_C\r\n";
  const double r = 100;
  for (int k = 1; k <= moves; ++k) {
    const double a = 2 * kPi * k / moves;
    const double x = r * std::cos(a), y = r * std::sin(a);
    if (k % 2) t += "1\r\n0 " + Field(x) + " " + Field(y) + " 0 2\r\n";
    else t += "3\r\n0 0 " + Field(x) + " " + Field(y) + " 0 0 0 2\r\n";
  }
  t += "13\r\nEnd_C\r\n0\r\n0 0 0 0 0\r\n12\r\n1 -1 0 1 1 0 4 0 2 0 100 0 0 0 0 0 0 2 5.165\r\n";
  return t;
}

PostDialect Form(int form) {
  PostDialect d;  // absolute, I/J from the start, block numbers
  if (form == 1) {
    d.incremental = true;
    d.taperForm = PostDialect::TaperForm::TWord;
  }
  if (form == 2) {
    d.arcForm = PostDialect::ArcForm::Radius;
    d.splitFullCircles = true;
    d.blockNumbers = false;
  }
  return d;
}

void BM_Post100kMoves(benchmark::State& state) {
  const std::string text = Toolpath(100000);
  const PostDialect d = Form(static_cast<int>(state.range(0)));
  size_t bytes = 0;
  bool ok = false;
  for (auto _ : state) {
    const PostResult r = PostToolpath(text, d);
    bytes = r.program.size();
    ok = !r.error;
    benchmark::DoNotOptimize(r.program.data());
  }
  state.counters["ok"] = ok ? 1 : 0;
  state.counters["nc_bytes"] = static_cast<double>(bytes);
}
// 0 absolute I/J, 1 incremental, 2 radius arcs.
BENCHMARK(BM_Post100kMoves)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
