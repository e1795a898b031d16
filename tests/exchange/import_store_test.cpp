// Read elements reach the store with their layer, colour and line style, the
// store's ceiling stops the import, and the end-of-import messages are those
// the user knows.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sys/wait.h>

#include "exchange/dxf_reader.h"
#include "exchange/import_store.h"
#include "corpus.h"
#include "test_env.h"

namespace zk {
namespace {

// Tests how imported elements reach the store through AddImportedElements, how a full store stops
// the import, what ShowImportMessages shows at the end of an import, and the import-report,
// convert and info commands. Elem builds one ImportedElement from a type, seven coordinates, a
// layer, a colour and a line style, which it keeps in el.value. An AppendContext gives the layer
// and colour used by elements marked kCurrentLayer or kCurrentColour. A RecordingHost keeps each
// message and the status text so the tests can compare them.
ImportedElement Elem(int type, std::array<double, 7> x, int16_t layer, int16_t colour, double style = 0) {
  ImportedElement e;
  e.el.type = static_cast<int16_t>(type);
  e.el.x = x;
  e.el.layer = layer;
  e.el.colour = colour;
  e.el.value = style;
  return e;
}

TEST(ImportStore, ElementsKeepTheirLookOrTakeTheCurrentOne) {
  test::StoreFixture f;
  ImportResult r;
  r.elements.push_back(Elem(et::Line, {0, 0, 0, 1, 5, 0, 2}, 3, 12, ls::Dashed));
  r.elements.push_back(Elem(et::Arc, {0, 1, 1, 0, 2, 0, 90}, kCurrentLayer, kCurrentColour));
  r.elements.push_back(Elem(et::Point, {0, 7, 8, 9, 0, 0, 0}, 5, 6));
  ImportedElement text = Elem(et::Text, {0, 1, 2, 0, 0, 0, 2.5}, 2, 4);
  text.el.text = "HOLE";
  r.elements.push_back(text);
  AppendContext ctx;
  ctx.layer = 8;
  ctx.colour = 9;
  // The fixture store already holds 10 elements, since adding 4 gives 14, so the new ones land in
  // slots 11 to 14.
  const AddImportedResult added = AddImportedElements(f.store, ctx, r);
  EXPECT_EQ(added.added, 4);
  ASSERT_EQ(f.store.count, 14);
  EXPECT_EQ(f.store.typeAt(11), et::Line);
  EXPECT_EQ(f.store.layerAt(11), 3);
  EXPECT_EQ(f.store.slot(11).colour, 12);
  // The style passed as el.value comes out in the slot's num.
  EXPECT_EQ(f.store.slot(11).num, ls::Dashed);
  EXPECT_EQ(f.store.slot(11).x[3], 1);  // z kept
  EXPECT_EQ(f.store.slot(11).x[6], 2);
  // The arc was marked kCurrentLayer and kCurrentColour, so it takes the context's layer 8 and
  // colour 9.
  EXPECT_EQ(f.store.layerAt(12), 8);
  EXPECT_EQ(f.store.slot(12).colour, 9);
  EXPECT_EQ(f.store.slot(12).x[6], 90);
  EXPECT_EQ(f.store.layerAt(13), 5);
  EXPECT_EQ(f.store.slot(13).x[3], 9);
  EXPECT_EQ(f.store.slot(14).text, "HOLE");
  EXPECT_EQ(f.store.counters.lines, 1);
  EXPECT_EQ(f.store.counters.arcs, 1);
  EXPECT_EQ(f.store.counters.points, 1);
  EXPECT_FALSE(ctx.readingFile);
}

TEST(ImportStore, FullStoreStopsTheImport) {
  test::StoreFixture f;
  ImportResult r;
  for (int i = 0; i < 65600; ++i) r.elements.push_back(Elem(et::Point, {0, 1.0 * i, 0, 0, 0, 0, 0}, 0, 7));
  AppendContext ctx;
  const AddImportedResult added = AddImportedElements(f.store, ctx, r);
  EXPECT_TRUE(added.storeFull);
  // The count stops at 65502, so added is 65502 - 10 elements already present = 65492. The other
  // 108 points are dropped and storeFull is set.
  EXPECT_EQ(f.store.count, 65502);
  EXPECT_EQ(added.added, 65492);
}

TEST(ImportStore, EndOfImportMessages) {
  ImportReport r;
  r.zeroLengthLines = 2;
  r.unsupportedPolylines = 1;
  r.unsupportedSplines = 3;
  r.refusedNestedInserts = 1;
  RecordingHost host;
  const MessageTable texts;
  // The zero-length lines get their own "Import Information" message. Polylines, splines and
  // refused nested inserts share one message under the explode title, joined first by CRLF and
  // then by a blank line.
  ShowImportMessages(host, texts, r, "a.dxf");
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_EQ(host.messages[0].title, "Import Information");
  EXPECT_EQ(host.messages[0].text, "2 Zero Length Line(s) Ignored");
  EXPECT_EQ(host.messages[1].title, "DXF file MUST be exploded before import");
  EXPECT_EQ(host.messages[1].text,
            "1 Unsupported Polyline(s) found\r\n3 Unsupported Spline(s) found\n\nBlock Structure too Complex");
  EXPECT_EQ(host.status, "Loaded File [a.dxf]");

  // Input starting with the binary DXF signature gives a report that produces the single binary
  // message.
  ImportReport binary = ReadDxf("AutoCAD Binary DXF\r\n", {}).report;
  RecordingHost h2;
  ShowImportMessages(h2, texts, binary, "b.dxf");
  ASSERT_EQ(h2.messages.size(), 1u);
  EXPECT_EQ(h2.messages[0].title, "DXF file is Binary");
  EXPECT_EQ(h2.messages[0].text, "Only ASCII DXF files supported");
}

// Same as the helper in the settings test: it runs through the shell with stderr merged and
// returns the exit code, or -1 if popen fails or the process ends abnormally.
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

TEST(ImportCli, ReportAndConvert) {
  ZK_SKIP_WITHOUT_CORPUS();
  const std::string corpus = test::CorpusDir();
  const auto [status, out] = Cli("import-report '" + corpus + "/dxf/r2004_crlf_floorplan_dimension_hatch_nested_insert_skymakerolof.dxf'");
  EXPECT_EQ(status, 0);
  // The report lists each entity type as "  NAME x count".
  EXPECT_NE(out.find("  DIMENSION x 63\n"), std::string::npos) << out;
  EXPECT_NE(out.find("brought in:"), std::string::npos);
  EXPECT_NE(out.find("  LINE x "), std::string::npos);

  const auto [igs, igsOut] = Cli("import-report '" + corpus + "/iges/euclid_surfaces_102_126_128_142_144_occt.iges'");
  EXPECT_EQ(igs, 0);
  EXPECT_NE(igsOut.find("128 Rational BSpline Surface x 45"), std::string::npos) << igsOut;

  // A binary DXF exits with 1, and a missing file argument or an unknown option exits with 2.
  EXPECT_EQ(Cli("import-report '" + corpus + "/dxf/binary_r2000_ezdxf.dxf'").first, 1);
  EXPECT_EQ(Cli("import-report").first, 2);
  EXPECT_EQ(Cli("import-report x.dxf --bogus").first, 2);

  test::TempDir dir;
  const auto [conv, convOut] =
      Cli("convert '" + corpus + "/dxf/r12_autopol_sheet_metal_arc_circle_line_ezdxf.dxf' '" + dir.file("part.geo") + "'");
  EXPECT_EQ(conv, 0) << convOut;
  // info must read back the .geo file that convert just wrote.
  const auto [dump, dumpOut] = Cli("info '" + dir.file("part.geo") + "'");
  EXPECT_EQ(dump, 0);
  const auto [conv2, conv2Out] =
      Cli("convert '" + corpus + "/iges/bom_81col_first_line_110_100_colors_labels_bcad.igs' '" + dir.file("b.zkr") + "'");
  EXPECT_EQ(conv2, 0) << conv2Out;
}

}  // namespace
}  // namespace zk
