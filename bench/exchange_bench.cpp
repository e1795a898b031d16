// Reading DXF and IGES text and fitting curves, on drawings made here so the
// figures do not depend on files outside the tree:
//   build/bench/exchange_bench
//   build/bench/exchange_bench --benchmark_filter='Big'   (the 20 MB DXF and 100,000-curve IGES)
//
// The 20 MB DXF is read side by side by our reader, by Debian's dxflib (when
// libdxflib-dev is installed) and by a bare group-code tokenizer, the floor
// any reader of the same bytes stands on. Ours hands each element on as
// dxflib hands each entity to its adapter; OursKept keeps them in the
// result's list as well, and FreshMemory shows what the first touch of that
// list's memory costs on its own.

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstring>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>

#ifdef __linux__
#include <sys/mman.h>
#endif

#include "exchange/curve_fit.h"
#include "exchange/dxf_reader.h"
#include "exchange/iges_reader.h"

#ifdef ZK_BENCH_DXFLIB
#include <dl_creationadapter.h>
#include <dl_dxf.h>
#endif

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

// --- The 20 MB drawing ----------------------------------------------------------------

// As a CAD program of the R2000 family writes it: CR LF, padded group codes,
// handles, subclass markers, a layer table and coordinates with their full
// digits. 90,000 entities in turn lines, arcs, circles and closed
// lightweight polylines of six vertices, some with bulges.
constexpr int kBigEntities = 90000;

void Code(std::string& s, int code) {
  char b[8];
  std::snprintf(b, sizeof b, "%3d\r\n", code);
  s += b;
}
void Text(std::string& s, int code, std::string_view v) {
  Code(s, code);
  s += v;
  s += "\r\n";
}
void Real(std::string& s, int code, double v) {
  char b[40];
  std::snprintf(b, sizeof b, "%.12f", v);
  Text(s, code, b);
}
void Handle(std::string& s, int& h) {
  char b[16];
  std::snprintf(b, sizeof b, "%X", ++h);
  Text(s, 5, b);
}

std::string BigDrawing() {
  static const char* const kLayers[] = {"CUT", "HOLES", "OUTLINE", "0", "MARKS"};
  std::string s;
  s.reserve(21u << 20);
  int h = 0x100;
  Text(s, 0, "SECTION");
  Text(s, 2, "HEADER");
  Text(s, 9, "$ACADVER");
  Text(s, 1, "AC1015");
  Text(s, 9, "$INSUNITS");
  Text(s, 70, "4");
  Text(s, 0, "ENDSEC");
  Text(s, 0, "SECTION");
  Text(s, 2, "TABLES");
  Text(s, 0, "TABLE");
  Text(s, 2, "LAYER");
  Text(s, 70, "5");
  for (int i = 0; i < 5; ++i) {
    Text(s, 0, "LAYER");
    Handle(s, h);
    Text(s, 100, "AcDbSymbolTableRecord");
    Text(s, 100, "AcDbLayerTableRecord");
    Text(s, 2, kLayers[i]);
    Text(s, 70, "0");
    Text(s, 62, std::to_string(i + 1));
    Text(s, 6, "CONTINUOUS");
  }
  Text(s, 0, "ENDTAB");
  Text(s, 0, "ENDSEC");
  Text(s, 0, "SECTION");
  Text(s, 2, "ENTITIES");
  for (int i = 0; i < kBigEntities; ++i) {
    const double x = (i % 300) * 37.123456789, y = (i / 300) * 41.987654321;
    const char* layer = kLayers[i % 5];
    auto common = [&](const char* kind, const char* subclass) {
      Text(s, 0, kind);
      Handle(s, h);
      Text(s, 100, "AcDbEntity");
      Text(s, 8, layer);
      if (i % 7 == 0) Text(s, 62, std::to_string(i % 15 + 1));
      Text(s, 100, subclass);
    };
    switch (i % 4) {
      case 0:
        common("LINE", "AcDbLine");
        Real(s, 10, x);
        Real(s, 20, y);
        Real(s, 30, 0);
        Real(s, 11, x + 25.5 + i % 11);
        Real(s, 21, y + 13.25);
        Real(s, 31, 0);
        break;
      case 1:
        common("ARC", "AcDbCircle");
        Real(s, 10, x);
        Real(s, 20, y);
        Real(s, 30, 0);
        Real(s, 40, 5 + i % 13 * 0.37);
        Text(s, 100, "AcDbArc");
        Real(s, 50, i % 90 * 1.5);
        Real(s, 51, 180 + i % 60 * 2.25);
        break;
      case 2:
        common("CIRCLE", "AcDbCircle");
        Real(s, 10, x);
        Real(s, 20, y);
        Real(s, 30, 0);
        Real(s, 40, 3 + i % 17 * 0.29);
        break;
      default: {
        common("LWPOLYLINE", "AcDbPolyline");
        Text(s, 90, "6");
        Text(s, 70, "1");
        Real(s, 43, 0);
        const double px[] = {0, 20, 30, 30, 10, 0}, py[] = {0, 0, 5, 15, 20, 12};
        for (int k = 0; k < 6; ++k) {
          Real(s, 10, x + px[k] + 0.001 * (i % 100));
          Real(s, 20, y + py[k]);
          if (k == 2 || k == 4) Real(s, 42, k == 2 ? 0.41421356237 : -0.25);
        }
        break;
      }
    }
  }
  Text(s, 0, "ENDSEC");
  Text(s, 0, "EOF");
  return s;
}

const std::string& Big() {
  static const std::string text = BigDrawing();
  return text;
}

void Bytes(benchmark::State& state, const std::string& text) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
  state.counters["MB"] = static_cast<double>(text.size()) / (1 << 20);
}

// Every element made and handed on, as dxflib hands each entity to its
// adapter below: parsing and converting, without the keeping.
void BM_BigDxf_Ours(benchmark::State& state) {
  const std::string& text = Big();
  zk::DxfOptions o;
  o.maxElements = 10000000;  // every entity, as the other readers take them all
  size_t elements = 0;
  double sum = 0;
  const zk::ElementTaker take = [&](zk::ImportedElement&& e) {
    ++elements;
    sum += e.el.x[1];
  };
  for (auto _ : state) {
    elements = 0;
    const zk::ImportResult r = zk::ReadDxf(text, o, take);
    benchmark::DoNotOptimize(sum);
  }
  Bytes(state, text);
  state.counters["elements"] = static_cast<double>(elements);
}
BENCHMARK(BM_BigDxf_Ours)->Unit(benchmark::kMillisecond);

// The same with the elements kept in the result's list, as the import does.
void BM_BigDxf_OursKept(benchmark::State& state) {
  const std::string& text = Big();
  zk::DxfOptions o;
  o.maxElements = 10000000;
  size_t elements = 0;
  for (auto _ : state) {
    const zk::ImportResult r = zk::ReadDxf(text, o);
    elements = r.elements.size();
    benchmark::DoNotOptimize(elements);
  }
  Bytes(state, text);
  state.counters["elements"] = static_cast<double>(elements);
  state.counters["kept_MB"] = static_cast<double>(elements * sizeof(zk::ImportedElement)) / (1 << 20);
}
BENCHMARK(BM_BigDxf_OursKept)->Unit(benchmark::kMillisecond);

#ifdef __linux__
// What keeping costs before anything is written: the first touch of as many
// fresh bytes as the kept list takes, a page fault for every 4 KiB. Faults
// are dear on a virtual machine, and this is the part of OursKept that no
// reader keeping that list can avoid. The pages are mapped afresh each
// time, as a single import finds them, not recycled by the allocator.
void BM_BigDxf_FreshMemory(benchmark::State& state) {
  const size_t bytes = 202500 * sizeof(zk::ImportedElement);
  for (auto _ : state) {
    void* m = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) {
      state.SkipWithError("mmap failed");
      break;
    }
    char* p = static_cast<char*>(m);
    for (size_t i = 0; i < bytes; i += 4096) p[i] = 1;
    benchmark::ClobberMemory();
    munmap(m, bytes);
  }
  state.counters["MB"] = static_cast<double>(bytes) / (1 << 20);
}
BENCHMARK(BM_BigDxf_FreshMemory)->Unit(benchmark::kMillisecond);
#endif

#ifdef ZK_BENCH_DXFLIB
// Counts what dxflib hands over; dxflib keeps nothing itself.
class Counting : public DL_CreationAdapter {
 public:
  void addLine(const DL_LineData&) override { ++entities; }
  void addArc(const DL_ArcData&) override { ++entities; }
  void addCircle(const DL_CircleData&) override { ++entities; }
  void addPolyline(const DL_PolylineData&) override { ++entities; }
  void addVertex(const DL_VertexData&) override { ++vertices; }
  long entities = 0, vertices = 0;
};

void BM_BigDxf_Dxflib(benchmark::State& state) {
  const std::string& text = Big();
  std::istringstream in(text);
  long entities = 0;
  for (auto _ : state) {
    in.clear();
    in.seekg(0);
    Counting c;
    DL_Dxf dxf;
    dxf.in(in, &c);
    entities = c.entities;
    benchmark::DoNotOptimize(entities);
  }
  Bytes(state, text);
  state.counters["entities"] = static_cast<double>(entities);
}
BENCHMARK(BM_BigDxf_Dxflib)->Unit(benchmark::kMillisecond);
#endif

// The floor: lines split at CR LF, the group code made a number, the value
// left as the bytes it is (or, with numbers = 1, the coordinates and other
// reals of groups 10 to 59 converted too). Nothing is checked or kept.
void BM_BigDxf_Tokenizer(benchmark::State& state) {
  const std::string& text = Big();
  const bool numbers = state.range(0) != 0;
  long pairs = 0;
  for (auto _ : state) {
    long n = 0, codeSum = 0;
    size_t valueBytes = 0;
    double realSum = 0;
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
      const char* eol = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
      if (!eol) break;
      while (*p == ' ') ++p;
      int code = 0;
      std::from_chars(p, eol, code);
      p = eol + 1;
      eol = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
      if (!eol) break;
      const std::string_view value(p, static_cast<size_t>(eol - p) - (eol > p && eol[-1] == '\r'));
      p = eol + 1;
      codeSum += code;
      valueBytes += value.size();
      if (numbers && code >= 10 && code < 60) {
        const char* v = value.data();
        while (v < eol && *v == ' ') ++v;
        double x = 0;
        std::from_chars(v, value.data() + value.size(), x);
        realSum += x;
      }
      ++n;
    }
    benchmark::DoNotOptimize(realSum);
    benchmark::DoNotOptimize(codeSum);
    benchmark::DoNotOptimize(valueBytes);
    pairs = n;
  }
  Bytes(state, text);
  state.counters["pairs"] = static_cast<double>(pairs);
}
BENCHMARK(BM_BigDxf_Tokenizer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// --- 100,000 IGES curves ----------------------------------------------------------------

std::string IgesRecord(std::string text, char section, int seq) {
  text.resize(72, ' ');
  char b[16];
  std::snprintf(b, sizeof b, "%c%7d\r\n", section, seq);
  return text + b;
}

std::string Col8(int v) {
  char b[16];
  std::snprintf(b, sizeof b, "%8d", v);
  return b;
}

// Lines, arcs and smooth cubic B-splines of eight control points in turn,
// as a wireframe export of a large plate would hold them.
std::string BigIges(int curves) {
  std::string s = IgesRecord("generated for the benchmark", 'S', 1);
  s += IgesRecord("1H,,1H;,5Hbench,9Hbench.igs,5Hbench,5Hbench,32,38,6,308,15,5Hbench,1.,2,2HMM,1,", 'G', 1);
  s += IgesRecord("1.,13H260101.120000,1E-6,1000.,5Hbench,5Hbench,11,0;", 'G', 2);
  std::string d, p;
  d.reserve(static_cast<size_t>(curves) * 164);
  p.reserve(static_cast<size_t>(curves) * 300);
  int dSeq = 0, pSeq = 0;
  char num[64];
  for (int i = 0; i < curves; ++i) {
    const double x = (i % 400) * 25.0, y = (i / 400) * 25.0;
    int type = 0;
    std::string params;
    auto add = [&](double v) {
      std::snprintf(num, sizeof num, "%.6f,", v);
      params += num;
    };
    switch (i % 3) {
      case 0:
        type = 110;
        for (double v : {x, y, 0.0, x + 20, y + 7.5, 0.0}) add(v);
        break;
      case 1:
        type = 100;
        for (double v : {0.0, x, y, x + 10, y, x, y + 10}) add(v);
        break;
      default: {
        type = 126;
        params = "7,3,0,0,1,0,";
        for (double k : {0.0, 0.0, 0.0, 0.0, 0.2, 0.4, 0.6, 0.8, 1.0, 1.0, 1.0, 1.0}) add(k);
        for (int k = 0; k < 8; ++k) add(1);
        // a smooth bow, as a fillet or a cam flank would be drawn
        for (int k = 0; k < 8; ++k) {
          add(x + k * 2.5);
          add(y + 6 * std::sin(k * 0.45));
          add(0);
        }
        params += "0.,1.,0.,0.,1.,";
        break;
      }
    }
    params.back() = ';';
    const std::string text = std::to_string(type) + "," + params;
    const int de = 2 * i + 1;
    const int first = pSeq + 1;
    int lines = 0;
    for (size_t k = 0; k < text.size(); k += 64) {
      std::string rec = text.substr(k, 64);
      rec.resize(64, ' ');
      p += IgesRecord(rec + Col8(de), 'P', ++pSeq);
      ++lines;
    }
    d += IgesRecord(Col8(type) + Col8(first) + Col8(0) + Col8(0) + Col8(0) + Col8(0) + Col8(0) + Col8(0) +
                        "00000000",
                    'D', ++dSeq);
    d += IgesRecord(Col8(type) + Col8(0) + Col8(0) + Col8(lines) + Col8(0), 'D', ++dSeq);
  }
  s += d + p;
  s += IgesRecord("S      1G      2D" + Col8(dSeq).substr(1) + "P" + Col8(pSeq).substr(1), 'T', 1);
  return s;
}

void BM_BigIges_Ours(benchmark::State& state) {
  static const std::string text = BigIges(100000);
  zk::IgesOptions o;
  o.maxElements = 10000000;
  size_t elements = 0;
  for (auto _ : state) {
    const zk::ImportResult r = zk::ReadIges(text, o);
    elements = r.elements.size();
    benchmark::DoNotOptimize(elements);
  }
  Bytes(state, text);
  state.counters["elements"] = static_cast<double>(elements);
}
BENCHMARK(BM_BigIges_Ours)->Unit(benchmark::kMillisecond);

}  // namespace
