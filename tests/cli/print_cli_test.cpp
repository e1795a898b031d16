// zelkora-cli print: the sheet read back with poppler-utils, so what is
// checked is the PDF a printer would get: its page size, a 50 mm square
// measured on the rendered page, the toolpath drawn over the drawing, and
// bad requests refused.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../backplot/backplot_fixture.h"
#include "cli_run.h"
#include "test_env.h"

namespace zk {
namespace {

using cli_test::Cli;
using cli_test::CliRun;
using cli_test::Quote;

constexpr double kMmPerInch = 25.4;

bool HavePoppler() { return std::system("command -v pdftoppm >/dev/null 2>&1 && command -v pdfinfo >/dev/null 2>&1") == 0; }

std::string Output(const std::string& cmd) {
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

std::string SquareDxf(double side) {
  const auto line = [](double x1, double y1, double x2, double y2) {
    return "0\nLINE\n8\n0\n10\n" + std::to_string(x1) + "\n20\n" + std::to_string(y1) + "\n30\n0\n11\n" +
           std::to_string(x2) + "\n21\n" + std::to_string(y2) + "\n31\n0\n";
  };
  return "0\nSECTION\n2\nENTITIES\n" + line(0, 0, side, 0) + line(side, 0, side, side) + line(side, side, 0, side) +
         line(0, side, 0, 0) + "0\nENDSEC\n0\nEOF\n";
}

// Page size in points from pdfinfo.
bool PageSize(const std::string& pdf, double& w, double& h) {
  const std::string info = Output("pdfinfo " + Quote(pdf));
  const size_t at = info.find("Page size:");
  return at != std::string::npos && std::sscanf(info.c_str() + at, "Page size: %lf x %lf", &w, &h) == 2;
}

// A rendered page: pixels of a binary PPM.
struct Picture {
  int w = 0, h = 0;
  std::string rgb;
  // How strongly coloured (not grey) a pixel is: the drawing's lines are in
  // layer colours, the frame and title block in black.
  int chroma(int x, int y) const {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(rgb.data()) + 3 * (static_cast<size_t>(y) * w + x);
    return std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
  }
  bool near(int x, int y, int r, int g, int b) const {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(rgb.data()) + 3 * (static_cast<size_t>(y) * w + x);
    return std::abs(p[0] - r) + std::abs(p[1] - g) + std::abs(p[2] - b) < 40;
  }
};

Picture Render(const std::string& pdf, const test::TempDir& dir, int dpi) {
  const std::string stem = dir.file("page");
  std::system(("pdftoppm -r " + std::to_string(dpi) + " -singlefile " + Quote(pdf) + " " + Quote(stem)).c_str());
  const std::string bytes = test::ReadFileBytes(stem + ".ppm");
  Picture pic;
  int maxval = 0, used = 0;
  if (std::sscanf(bytes.c_str(), "P6 %d %d %d%n", &pic.w, &pic.h, &maxval, &used) != 3) return {};
  pic.rgb = bytes.substr(static_cast<size_t>(used) + 1);
  if (pic.rgb.size() < 3u * pic.w * pic.h) return {};
  return pic;
}

// Centre-line distance in millimetres between the first and the last line of
// coloured ink across the page, along x (columns) or y (rows): each line's
// position is the ink-weighted mean of its pixels, so antialiasing helps
// rather than hurts.
double InkSpanMm(const Picture& pic, bool alongX, int dpi) {
  const int n = alongX ? pic.w : pic.h, m = alongX ? pic.h : pic.w;
  std::vector<double> ink(static_cast<size_t>(n), 0.0);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < m; ++j) {
      const int c = alongX ? pic.chroma(i, j) : pic.chroma(j, i);
      if (c > 20) ink[static_cast<size_t>(i)] += c;
    }
  // Whole lines of ink stand out against the corners' few pixels.
  double peak = 0;
  for (double v : ink) peak = std::max(peak, v);
  const auto centre = [&](int from, int step) {
    int i = from;
    while (i >= 0 && i < n && ink[static_cast<size_t>(i)] < peak / 4) i += step;
    while (i - step >= 0 && i - step < n && ink[static_cast<size_t>(i - step)] > peak / 32) i -= step;
    double sum = 0, moment = 0;
    // The lines across add a little ink to every column between: a line
    // along ends where its own ink falls to a few hundredths of the peak.
    for (; i >= 0 && i < n && ink[static_cast<size_t>(i)] > peak / 32; i += step) {
      sum += ink[static_cast<size_t>(i)];
      moment += ink[static_cast<size_t>(i)] * i;
    }
    return sum > 0 ? moment / sum : -1e9;
  };
  return (centre(n - 1, -1) - centre(0, 1)) * kMmPerInch / dpi;
}

class PrintCli : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HavePoppler()) GTEST_SKIP() << "needs pdftoppm and pdfinfo (poppler-utils, scripts/deps.sh)";
    test::WriteFileBytes(drawing, SquareDxf(50));
  }
  CliRun print(const std::string& args) { return Cli("print " + Quote(drawing) + " -o " + Quote(pdf) + " " + args, err); }

  test::TempDir dir;
  const std::string drawing = dir.file("square.dxf"), pdf = dir.file("square.pdf"), err = dir.file("err.txt");
};

TEST_F(PrintCli, OneToOneSquareMeasuresFiftyMillimetresOnTheA4Page) {
  const CliRun r = print("--scale 1 --date 2024-05-06");
  ASSERT_EQ(r.status, 0) << test::ReadFileBytes(err);
  EXPECT_NE(r.out.find("scale 1:1"), std::string::npos) << r.out;
  double w = 0, h = 0;
  ASSERT_TRUE(PageSize(pdf, w, h));
  EXPECT_NEAR(w, 210 / kMmPerInch * 72, 0.5);
  EXPECT_NEAR(h, 297 / kMmPerInch * 72, 0.5);

  constexpr int kDpi = 600;
  const Picture page = Render(pdf, dir, kDpi);
  ASSERT_GT(page.w, 0);
  EXPECT_NEAR(InkSpanMm(page, true, kDpi), 50.0, 0.1);
  EXPECT_NEAR(InkSpanMm(page, false, kDpi), 50.0, 0.1);
  // The title block names the drawing, the date and the scale.
  const std::string text = Output("pdftotext " + Quote(pdf) + " - 2>/dev/null");
  if (!text.empty()) {
    for (const char* s : {"square", "2024-05-06", "1:1", "Drawing", "Date", "Scale"})
      EXPECT_NE(text.find(s), std::string::npos) << s << " in:\n" << text;
  }
}

TEST_F(PrintCli, FitFillsTheSheetAndPaperChoicesGiveTheirPageSizes) {
  const struct {
    const char* args;
    double wMm, hMm;
    double sideMm;  // the square's side on paper: the narrower drawing area
    const char* scale;
  } cases[] = {
      {"", 210, 297, 180, "3.6:1"},                     // 210 - 2 x 10 margin - 2 x 5 inset
      {"--paper A3 --landscape", 420, 297, 253, "5.06:1"},  // 297 - 20 - 14 title - 10
      {"--paper letter", 215.9, 279.4, 185.9, "3.72:1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const CliRun r = print(std::string("--scale fit ") + c.args);
    ASSERT_EQ(r.status, 0) << test::ReadFileBytes(err);
    EXPECT_NE(r.out.find(std::string("scale ") + c.scale), std::string::npos) << r.out;
    double w = 0, h = 0;
    ASSERT_TRUE(PageSize(pdf, w, h));
    EXPECT_NEAR(w, c.wMm / kMmPerInch * 72, 0.5);
    EXPECT_NEAR(h, c.hMm / kMmPerInch * 72, 0.5);
    constexpr int kDpi = 100;
    const Picture page = Render(pdf, dir, kDpi);
    ASSERT_GT(page.w, 0);
    EXPECT_NEAR(InkSpanMm(page, true, kDpi), c.sideMm, 0.6);
  }
}

TEST_F(PrintCli, TheToolpathIsDrawnOverTheDrawing) {
  const std::string job = dir.file("job.pst");
  test::WriteFileBytes(job, test::ToolpathText(test::SmallJob()));
  const auto feedPixels = [&] {
    const Picture page = Render(pdf, dir, 50);
    int n = 0;
    for (int y = 0; y < page.h; ++y)
      for (int x = 0; x < page.w; ++x) n += page.near(x, y, 224, 96, 128);
    return n;
  };
  ASSERT_EQ(print("").status, 0);
  EXPECT_EQ(feedPixels(), 0);
  const CliRun r = print("--toolpath " + Quote(job));
  ASSERT_EQ(r.status, 0) << test::ReadFileBytes(err);
  EXPECT_GT(feedPixels(), 20);
}

TEST_F(PrintCli, BadRequestsAreRefusedWithAReason) {
  const struct {
    std::string args;
    int status;
    const char* says;
  } cases[] = {
      {"print " + Quote(drawing), 2, "-o OUT.pdf"},
      {"print " + Quote(drawing) + " -o " + Quote(dir.file("x.png")), 2, ".pdf"},
      {"print " + Quote(drawing) + " -o " + Quote(pdf) + " --scale 2", 2, "--scale"},
      {"print " + Quote(drawing) + " -o " + Quote(pdf) + " --paper B9", 2, "--paper"},
      {"print " + Quote(dir.file("none.geo")) + " -o " + Quote(pdf), 1, "none.geo"},
      {"print " + Quote(drawing) + " -o " + Quote(pdf) + " --toolpath " + Quote(dir.file("none.pst")), 1, "none.pst"},
      {"print " + Quote(drawing) + " -o " + Quote(dir.file("no/such/folder/x.pdf")), 1, "x.pdf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const CliRun r = Cli(c.args, err);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(test::ReadFileBytes(err).find(c.says), std::string::npos) << test::ReadFileBytes(err);
  }
}

}  // namespace
}  // namespace zk
