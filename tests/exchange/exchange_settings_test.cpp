// The import and export options the settings file gives, and the command
// line taking them with --settings.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sys/wait.h>

#include "base/ini_file.h"
#include "exchange/exchange_settings.h"
#include "exchange/dxf_reader.h"
#include "corpus.h"
#include "test_env.h"

namespace zk {
namespace {

Settings Read(const std::string& text) {
  test::TempDir dir;
  const std::string path = dir.file("Zelkora V5.INI");
  test::WriteFileBytes(path, text);
  IniFile ini(path);
  SettingsReadOptions o;
  o.readOnly = true;
  const Settings s = ReadSettings(ini, o);
  EXPECT_EQ(test::ReadFileBytes(path), text) << "reading leaves the file as it was";
  return s;
}

// Each Read("") makes its own temporary directory, so the three conversions share no file.
TEST(ExchangeSettings, EmptyFileGivesTheReadersDefaults) {
  const DxfOptions d = DxfOptionsFromSettings(Read(""));
  EXPECT_TRUE(d.polylines) << "DXFPolyline is on unless the file turns it off";
  EXPECT_FALSE(d.flat);
  EXPECT_FALSE(d.text);
  EXPECT_FALSE(d.dimensionScaling);
  EXPECT_EQ(d.splines, DxfOptions::Splines::Curve);
  EXPECT_DOUBLE_EQ(d.chordalDeviation, 0.01);
  EXPECT_TRUE(IgesOptionsFromSettings(Read("")).transform);
  const DxfWriteOptions w = DxfWriteOptionsFromSettings(Read(""));
  EXPECT_FALSE(w.suppressHeader);
  EXPECT_FALSE(w.autoBreakCircle);
  EXPECT_DOUBLE_EQ(w.dimModifier, 0.75);
  EXPECT_EQ(w.fontName, "Arial");
}

// One file feeds all three option sets. ChordalDeviation reaches both the DXF and IGES options,
// and DXFDimModifier reaches both the DXF read and write options. IgnoreDXFSplines is given as the
// word True rather than 1 and still selects Splines::Ignore.
TEST(ExchangeSettings, KeysReachTheOptions) {
  const Settings s = Read(
      "[Options]\nFlatDXF=1\nDXFPolyline=0\nChordalDeviation=.002\nMaximumRad=500\nIgnoreDXFSplines=True\n"
      "SuppressHeader=1\nDXFAutoBreakCircle=1\nDXFDimModifier=.5\nIGSTransform=0\nFontName=Romans\n"
      "[ToolPathWire]\nScaleDimensions=1\n");
  const DxfOptions d = DxfOptionsFromSettings(s);
  EXPECT_TRUE(d.flat);
  EXPECT_FALSE(d.polylines);
  EXPECT_TRUE(d.dimensionScaling);
  EXPECT_DOUBLE_EQ(d.dimModifier, 0.5);
  EXPECT_EQ(d.splines, DxfOptions::Splines::Ignore);
  EXPECT_DOUBLE_EQ(d.chordalDeviation, 0.002);
  EXPECT_DOUBLE_EQ(d.maximumRad, 500);
  const IgesOptions g = IgesOptionsFromSettings(s);
  EXPECT_FALSE(g.transform);
  EXPECT_DOUBLE_EQ(g.chordalDeviation, 0.002);
  const DxfWriteOptions w = DxfWriteOptionsFromSettings(s);
  EXPECT_TRUE(w.suppressHeader);
  EXPECT_TRUE(w.autoBreakCircle);
  EXPECT_DOUBLE_EQ(w.dimModifier, 0.5);
  EXPECT_EQ(w.fontName, "Romans");

  // DXFText brings polylines with it; CreateSplines makes spline markers.
  const DxfOptions t = DxfOptionsFromSettings(Read("[Options]\nCreateSplines=1\n[ToolPathWire]\nDXFText=1\n"));
  EXPECT_TRUE(t.text);
  EXPECT_TRUE(t.polylines);
  EXPECT_EQ(t.splines, DxfOptions::Splines::Markers);
}

// Runs the program at ZK_CLI_PATH through the shell, which is why callers quote paths in single
// quotes. Stderr is merged into the output so a failed assertion prints the program's message.
// Output is read in 4096-byte pieces until fread returns 0. The exit code is returned only when
// the process ended normally; a failed popen or an abnormal end gives -1.
std::pair<int, std::string> Cli(const std::string& args) {
  const std::string cmd = std::string(ZK_CLI_PATH) + " " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  if (!p) return {-1, out};
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  const int st = pclose(p);
  return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, out};
}

TEST(ExchangeSettings, ConvertWritesDxfAsTheSettingsSay) {
  // The test is skipped when the corpus of sample files is not present.
  ZK_SKIP_WITHOUT_CORPUS();
  test::TempDir dir;
  const std::string corpus = test::CorpusDir();
  const std::string in = corpus + "/dxf/r12_autopol_sheet_metal_arc_circle_line_ezdxf.dxf";
  const std::string plain = dir.file("plain.dxf"), broken = dir.file("broken.dxf"), ini = dir.file("z.ini");

  const auto [status, out] = Cli("convert '" + in + "' '" + plain + "'");
  ASSERT_EQ(status, 0) << out;
  const std::string bytes = test::ReadFileBytes(plain);
  // rfind(prefix, 0) == 0 is a starts-with test: with no settings the output opens with a 999
  // comment line, with CRLF line ends.
  EXPECT_EQ(bytes.rfind("  999\r\nDXF from ", 0), 0u);
  // Round trip: reading the written DXF back must give the same element total and arc count as
  // reading the source.
  const ImportResult original = ReadDxf(test::ReadFileBytes(in), {});
  const ImportResult again = ReadDxf(bytes, {});
  EXPECT_EQ(again.report.elements.total(), original.report.elements.total());
  EXPECT_EQ(again.report.elements.arcs, original.report.elements.arcs);

  test::WriteFileBytes(ini, "[Options]\nSuppressHeader=1\nDXFAutoBreakCircle=1\n");
  const auto [status2, out2] = Cli("convert '" + in + "' '" + broken + "' --settings='" + ini + "'");
  ASSERT_EQ(status2, 0) << out2;
  const std::string b2 = test::ReadFileBytes(broken);
  // With SuppressHeader the output starts straight at the ENTITIES section, and DXFAutoBreakCircle
  // leaves no CIRCLE entity in it.
  EXPECT_EQ(b2.rfind("  0\r\nSECTION\r\n  2\r\nENTITIES\r\n", 0), 0u);
  EXPECT_EQ(b2.find("CIRCLE"), std::string::npos);
  EXPECT_EQ(test::ReadFileBytes(ini), "[Options]\nSuppressHeader=1\nDXFAutoBreakCircle=1\n");

  // A settings file that does not exist gives exit code 1, and an output name ending in .txt gives
  // 2. import-report also takes --settings.
  EXPECT_EQ(Cli("convert '" + in + "' '" + plain + "' --settings=" + dir.file("none.ini")).first, 1);
  EXPECT_EQ(Cli("convert '" + in + "' '" + dir.file("x.txt") + "'").first, 2);
  EXPECT_EQ(Cli("import-report '" + in + "' --settings='" + ini + "' --text").first, 0);
}

}  // namespace
}  // namespace zk
