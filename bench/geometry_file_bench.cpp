// Reading and writing a 65,000-element geometry file (target: 100 MB/s or
// more each way).
//   build/bench/geometry_file_bench

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>

#include "files/geometry_file.h"
#include "base/message_table.h"
#include "base/recording_host.h"
#include "store/element_store.h"

namespace zk {
namespace {

// Builds a seeded store of 65,000 lines and arcs, then times writing it to one temporary geometry
// file and reading that file back into a cleared store. Both benchmarks use the same path from
// TempPath. The read benchmark writes its own copy first, so it needs nothing from the write
// benchmark. Throughput is the file size in bytes times the iterations.
constexpr int kElements = 65000;

void Fill(ElementStore& store) {
  // The fixed seed 42 gives every run, and both benchmarks, the same drawing and so the same file
  // size.
  std::mt19937 rng(42);
  std::uniform_real_distribution<double> coord(-500.0, 500.0);
  for (int i = 0; i < kElements; ++i) {
    store.el = {};
    store.el.colour = static_cast<int16_t>(i % 16);
    store.el.layer = static_cast<int16_t>(i % 10);
    // Every third element is an arc (i = 2, 5, 8, …) and the rest are lines.
    if (i % 3 == 2) {
      store.el.type = et::Arc;
      double a0 = coord(rng), a1 = coord(rng);
      NormaliseArc(a0, a1);
      // The radius is 1 + |coord| / 10, so it falls between 1 and 51 and is never zero.
      store.el.x = {0, coord(rng), coord(rng), 0, 1 + std::abs(coord(rng)) / 10, a0, a1};
    } else {
      store.el.type = et::Line;
      store.el.x = {0, coord(rng), coord(rng), 0, coord(rng), coord(rng), 0};
    }
    store.append();
  }
}

std::string TempPath() {
  return (std::filesystem::temp_directory_path() / "zk-bench-65000.geo").string();
}

void BM_WriteGeometryFile(benchmark::State& st) {
  RecordingHost host;
  MessageTable texts;
  ElementStore store(host, texts);
  Fill(store);
  DrawingState state;
  const std::string path = TempPath();
  size_t bytes = 0;
  for (auto _ : st) {
    GeometryFileFlags flags;
    flags.alreadyWritten = true;
    GeometryWriteOptions opts;
    opts.plainSave = true;
    opts.quiet = true;
    WriteGeometryFile(store, state, flags, path, opts);
    // The size is taken after each write, and the last one sets the reported byte rate.
    bytes = std::filesystem::file_size(path);
  }
  st.SetBytesProcessed(static_cast<int64_t>(bytes) * st.iterations());
  st.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_WriteGeometryFile)->Unit(benchmark::kMillisecond);

void BM_ReadGeometryFile(benchmark::State& st) {
  RecordingHost host;
  MessageTable texts;
  const std::string path = TempPath();
  {
    ElementStore store(host, texts);
    Fill(store);
    DrawingState state;
    GeometryFileFlags flags;
    GeometryWriteOptions opts;
    opts.quiet = true;
    // Any earlier file is removed before this untimed write, so the write never meets an existing
    // file.
    std::remove(path.c_str());
    WriteGeometryFile(store, state, flags, path, opts);
  }
  const auto bytes = std::filesystem::file_size(path);
  ElementStore store(host, texts);
  for (auto _ : st) {
    st.PauseTiming();
    // The clear is untimed, so each read starts from an empty store and only the read itself is
    // measured.
    store.clear();
    st.ResumeTiming();
    DrawingState state;
    GeometryReadOptions opts;
    opts.quiet = true;
    ReadGeometryFile(store, state, path, opts);
    benchmark::DoNotOptimize(store.count);
  }
  st.SetBytesProcessed(static_cast<int64_t>(bytes) * st.iterations());
}
BENCHMARK(BM_ReadGeometryFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zk
