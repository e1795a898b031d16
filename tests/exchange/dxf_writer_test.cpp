// The DXF writer: the file's exact lines where other programs depend on
// them, the round trip through our own reader, curves that came in as
// splines and ellipses staying on the original curve, and an outside reader
// (python3-ezdxf) taking the file.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <sys/wait.h>

#include "base/msg_ids.h"
#include "exchange/dxf_reader.h"
#include "exchange/dxf_writer.h"
#include "test_env.h"

namespace zk {
namespace {

// Test helpers feed DxfText hand-built elements and compare its CR LF output line by line, or
// parse it back with ReadDxf. Elem and Text put the coordinates, layer, colour and style into the
// element, and Entity cuts one entity's groups out of the ENTITIES section. The curve tests import
// a raw DXF entity with a chordal deviation, export the fitted pieces, and re-import them. DeBoor
// and the ellipse formula then give the true curve to measure those pieces against. Store exports
// go through WriteDxfFile with a fixture whose host records messages and answers from a queue.
constexpr double kPi = 3.14159265358979323846;

// The style argument lands in el.value, which is where the writer takes the line style from: an
// element built with ls::Dashed goes out with linetype HIDDEN.
DxfElement Elem(int type, std::array<double, 7> x, int16_t layer, int16_t colour, double style = 0) {
  DxfElement d;
  d.el.type = static_cast<int16_t>(type);
  d.el.x = x;
  d.el.layer = layer;
  d.el.colour = colour;
  d.el.value = style;
  return d;
}

DxfElement Text(double x, double y, double height, const std::string& s, int16_t layer, int16_t colour,
                double rotation = 0) {
  // Text keeps its height in x[6], which the dimension test reads back as the text height, and its
  // colour and layer as doubles in x[4] and x[5]. The rotation is kept outside the element, in
  // textRotation.
  DxfElement d = Elem(et::Text, {0, x, y, 0, static_cast<double>(colour), static_cast<double>(layer), height},
                      layer, colour);
  d.el.text = s;
  d.textRotation = rotation;
  return d;
}

// Empty text gives no lines. A last piece without CR LF fails the expectation and is dropped, so
// each test also checks the line endings.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "every line ends in CR LF";
    if (end == std::string::npos) break;
    out.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return out;
}

// The lines of the first entity of `kind` in the ENTITIES section, from its
// keyword to the "  0" that ends it.
std::vector<std::string> Entity(const std::string& text, const std::string& kind) {
  // Returns an empty vector when there is no ENTITIES line or no line equal to kind after it.
  // Otherwise the result runs from the keyword to the next "  0", and that closing line is kept.
  const std::vector<std::string> lines = Lines(text);
  auto at = std::find(lines.begin(), lines.end(), "ENTITIES");
  at = std::find(at, lines.end(), kind);
  std::vector<std::string> out;
  for (; at != lines.end(); ++at) {
    out.push_back(*at);
    if (*at == "  0") break;
  }
  return out;
}

// Text must be enabled or text entities are not read back. Dimension scaling undoes the height
// change the writer makes; without it, a stored height of 4 would come back as the written 3.0.
DxfOptions ReadBack() {
  DxfOptions o;
  o.text = true;
  o.dimensionScaling = true;  // the writer scales heights by the same modifier
  return o;
}

// --- The file's lines ---------------------------------------------------------------

TEST(DxfWriter, HeaderCarriesTheThreeLineTypesAndEndsWithEof) {
  // Empty element list and default options, so the file holds only the fixed sections.
  const std::string text = DxfText({}, {});
  const std::vector<std::string> lines = Lines(text);
  ASSERT_GT(lines.size(), 20u);
  EXPECT_EQ(lines[0], "  999");
  EXPECT_EQ(lines[1], "DXF from Zelkora V5 Wire 5.165");
  const std::vector<std::string> tables = {"  0", "SECTION", "  2", "HEADER", "  0", "ENDSEC", "  0", "SECTION",
                                           "  2", "TABLES", "  0", "TABLE", "  2", "LTYPE", "  70", "  11",
                                           "  0", "LTYPE", "  2", "HIDDEN", "  70", "  0", "  3"};
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.begin() + 2 + tables.size()), tables);
  const std::vector<std::string> tail = {"  0", "SECTION", "  2", "BLOCKS", "  0", "ENDSEC", "  0", "SECTION",
                                         "  2", "ENTITIES", "  0", "ENDSEC", "  0", "EOF"};
  EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(tail.size()), lines.end()), tail);
  // These are the groups of a line type's pattern: 73 gives the element count and 40 the total
  // length, then one 49 per dash, where a negative 49 is a gap.
  EXPECT_NE(text.find("  73\r\n  4\r\n  40\r\n   50.8\r\n  49\r\n   31.75\r\n  49\r\n  -6.25\r\n"), std::string::npos);
  EXPECT_NE(text.find("DOT\r\n  70\r\n  0\r\n  3\r\n............................................\r\n"),
            std::string::npos);
}

TEST(DxfWriter, SuppressedHeaderLeavesOnlyTheEntities) {
  DxfWriteOptions o;
  o.suppressHeader = true;
  // One text entity, so the check that no " 7" style group appears means something.
  const std::string text = DxfText({Text(1, 2, 3, "A", 0, 7)}, o);
  const std::vector<std::string> lines = Lines(text);
  const std::vector<std::string> head = {"  0", "SECTION", "  2", "ENTITIES", "  0", "TEXT"};
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 6), head);
  EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()), (std::vector<std::string>{"ENDSEC", "  0", "EOF"}));
  EXPECT_EQ(text.find("\r\n 7\r\n"), std::string::npos) << "no text style without the header";
  EXPECT_EQ(text.find("LTYPE"), std::string::npos);
}

TEST(DxfWriter, InchDrawingsScaleTheLineTypePatterns) {
  DxfWriteOptions o;
  o.unitFactor = 25.4;
  const std::string text = DxfText({}, o);
  // With a unit factor of 25.4, the HIDDEN pattern comes out at a total length of .5, with a .25
  // dash and a .25 gap.
  EXPECT_NE(text.find("HIDDEN\r\n  70\r\n  0\r\n  3\r\n_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _\r\n  72\r\n  65\r\n"
                      "  73\r\n  2\r\n  40\r\n   .5\r\n  49\r\n   .25\r\n  49\r\n  -.25\r\n"),
            std::string::npos);
}

TEST(DxfWriter, EntitiesHaveTheirFixedGroupsAndNumberForms) {
  // The line carries 1/3 to show the nine-decimal form, and the arc carries ls::Centre to show
  // that arcs drop that style.
  const std::string text =
      DxfText({Elem(et::Line, {0, 5, -0.5, 0, 1.0 / 3, 2, 0}, 4, 7, ls::Dashed),
               Elem(et::Point, {0, 1, 2, 3, 0, 0, 0}, 9, 12),
               Elem(et::Arc, {0, 1, 2, 0, 3, 10, 80}, 2, 1, ls::Centre)},
              {});
  // Line coordinates come from x[1], x[2], x[3] and x[4], x[5], x[6]. Whole numbers keep a ".0",
  // the colour is right-aligned in a padded field, and 1/3 is cut to nine decimals.
  EXPECT_EQ(Entity(text, "LINE"), (std::vector<std::string>{"LINE", "  8", "4", "  6", "HIDDEN", " 62", "    7",
                                                            " 10", "5.0", " 20", "-0.5", " 30", "0.0", " 11",
                                                            "0.333333333", " 21", "2.0", " 31", "0.0", "  0"}));
  // The point has the default style, so it has no "  6" linetype group, and x[3] gives its 30
  // group.
  EXPECT_EQ(Entity(text, "POINT"), (std::vector<std::string>{"POINT", "  8", "9", " 62", "    12", " 10", "1.0",
                                                             " 20", "2.0", " 30", "3.0", "  0"}));
  // Arcs are drawn solid, dashed or dotted only: a centre-line arc is solid.
  EXPECT_EQ(Entity(text, "ARC"), (std::vector<std::string>{"ARC", "  8", "2", " 62", "    1", " 10", "1.0", " 20",
                                                           "2.0", " 30", "0.0", " 40", "3.0", " 50", "10.0", " 51",
                                                           "80.0", "  0"}));
}

TEST(DxfWriter, FullCircleIsOneCircleOrTwoHalfArcs) {
  // Start 30 and end 390 make a sweep of exactly 360 degrees, which the writer turns into a
  // CIRCLE.
  const std::vector<DxfElement> circle = {Elem(et::Arc, {0, 4, 5, 0, 2, 30, 390}, 0, 7)};
  const std::string one = DxfText(circle, {});
  EXPECT_EQ(Entity(one, "CIRCLE"), (std::vector<std::string>{"CIRCLE", "  8", "0", " 62", "    7", " 10", "4.0",
                                                              " 20", "5.0", " 30", "0.0", " 40", "2.0", "  0"}));
  EXPECT_EQ(one.find("ARC"), std::string::npos);

  DxfWriteOptions o;
  o.autoBreakCircle = true;
  const std::string two = DxfText(circle, o);
  EXPECT_EQ(two.find("CIRCLE"), std::string::npos);
  // The two halves read back as 30 to 210 and 210 to 390, so the second half's end stays above 360
  // and is not wrapped to 30.
  const ImportResult r = ReadDxf(two, {});
  ASSERT_EQ(r.elements.size(), 2u);
  EXPECT_DOUBLE_EQ(r.elements[0].el.x[5], 30);
  EXPECT_DOUBLE_EQ(r.elements[0].el.x[6], 210);
  EXPECT_DOUBLE_EQ(r.elements[1].el.x[5], 210);
  EXPECT_DOUBLE_EQ(r.elements[1].el.x[6], 390);
}

TEST(DxfWriter, TextHasItsOwnGroupsAndStaysOnOneLine) {
  DxfWriteOptions o;
  o.fontName = "Romans";
  // Height 4 is written as 3.0, the CR LF inside the string becomes two spaces, and the rotation
  // of 30 is written as -30.0. Text groups use the unpadded codes "10", "40" and "1".
  const std::string text = DxfText({Text(1, 2, 4, "TWO\r\nLINES", 3, 5, 30)}, o);
  EXPECT_EQ(Entity(text, "TEXT"), (std::vector<std::string>{"TEXT", "  8", "3", " 62", "    5", " 7", "   Romans",
                                                             "10", "1.0", "20", "2.0", "30", "0.0", "40", "3.0", "1",
                                                             "TWO  LINES", "50", "-30.0", "  0"}));
}

TEST(DxfWriter, LeavesOutHiddenLayersDimensionsAndWhatIsNotANumber) {
  DxfWriteOptions o;
  o.layerVisible[3] = false;
  DxfWriteCount n;
  // The five inputs cover one counter each: a hidden layer, a dimension with no explodeDimension,
  // a NaN coordinate, a deleted element, and the one line that is written. The deleted line shows
  // up in no counter.
  const std::string text = DxfText({Elem(et::Line, {0, 0, 0, 0, 1, 1, 0}, 3, 7),
                                    Elem(et::Line, {0, 0, 0, 0, 2, 2, 0}, 2, 7),
                                    Elem(et::Dimension, {0, 0, 0, 5, 0, 0, 0}, 2, 1007),
                                    Elem(et::Line, {0, NAN, 0, 0, 2, 2, 0}, 2, 7),
                                    Elem(et::deleted(et::Line), {0, 0, 0, 0, 2, 2, 0}, 2, 7)},
                                   o, &n);
  EXPECT_EQ(n.elements, 1);
  EXPECT_EQ(n.entities, 1);
  EXPECT_EQ(n.hiddenLayer, 1);
  EXPECT_EQ(n.dimensions, 1);
  EXPECT_EQ(n.notWritable, 1);
  EXPECT_EQ(ReadDxf(text, {}).elements.size(), 1u);
}

TEST(DxfWriter, DimensionsAreWrittenAsTheirPiecesInTheirLayerAndColour) {
  DxfWriteOptions o;
  // The pieces come back in layer 0 with colour 0 so that the check below proves the writer gives
  // them the dimension's layer and colour.
  o.explodeDimension = [](const WorkElem& d) {
    return std::vector<DxfElement>{Elem(et::Line, {0, d.x[1], d.x[2], 0, d.x[4], d.x[5], 0}, 0, 0),
                                   Text(2, 1, 2.5, " 10 ", 0, 0)};
  };
  DxfWriteCount n;
  // The dimension's colour 1003 comes back on the pieces as 3, just as 1005 gives 5 in the next
  // test.
  const ImportResult r = ReadDxf(DxfText({Elem(et::Dimension, {0, 0, 0, 0, 10, 0, 0}, 6, 1003)}, o, &n), ReadBack());
  // elements counts the dimension once, not the two pieces it turned into.
  EXPECT_EQ(n.elements, 1);
  ASSERT_EQ(r.elements.size(), 2u);
  for (const ImportedElement& e : r.elements) {
    EXPECT_EQ(e.el.layer, 6);
    EXPECT_EQ(e.el.colour, 3);
  }
  o.viewScale = kDimensionScaleLimit * 2;  // nothing is drawn for dimensions at this scale
  EXPECT_TRUE(ReadDxf(DxfText({Elem(et::Dimension, {0, 0, 0, 0, 10, 0, 0}, 6, 1003)}, o), {}).elements.empty());
}

// Dimensions go out as the lines, arcs and value text that draw them, so
// that any program reads them; ours reads them back in the dimension's
// layer and colour.
TEST(DxfWriter, DimensionsExplodeIntoLinesArcsAndTheirValueText) {
  struct Case {
    const char* name;
    int type;
    std::array<double, 7> x;
    std::string text;
    double value;  // the length of the dimension line, or the arc's sweep
    size_t lines, arcs;
  };
  // In these cases the measured value follows from the points: aligned (0,0) to (30,40) is 50,
  // horizontal 12.25 minus 0, vertical 7.5 minus 0, radius from (5,5) to (8,9) is 5. Each text is
  // the value as the writer formats it.
  const Case cases[] = {
      {"aligned", et::Dimension, {0, 0, 0, 30, 40, 10, 0}, " 50. ", 50, 7, 0},
      {"horizontal", et::Dimension, {0, 0, 0, 12.25, 7, -5, 1}, " 12.25 ", 12.25, 7, 0},
      {"vertical", et::Dimension, {0, 0, 0, 12, 7.5, 4, 2}, " 7.5 ", 7.5, 7, 0},
      {"radius", et::Dimension, {0, 5, 5, 8, 9, 0, 3}, "R5.", 5, 3, 0},
      {"angle", et::Dimension2, {0, 0, 0, 10, 0, 90, 0}, " A90.\xB0 ", 90, 6, 1},
      {"clockwise angle", et::Dimension2, {0, 0, 0, 0, 10, -45, 6}, " A45.\xB0 ", 45, 6, 1},
  };
  DxfWriteOptions o;
  o.dimensionStyle = DimensionStyle{10, 2};
  o.viewScale = 4;  // text 2.5 units high
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DxfWriteCount n;
    // Each case is written alone and read back with ReadBack, so the text height can be compared
    // with what the comment above states.
    const ImportResult r = ReadDxf(DxfText({Elem(c.type, c.x, 4, 1005)}, o, &n), ReadBack());
    EXPECT_EQ(n.elements, 1);
    EXPECT_EQ(n.dimensions, 0);
    size_t lines = 0, arcs = 0, texts = 0;
    bool measured = false;
    for (const ImportedElement& e : r.elements) {
      EXPECT_EQ(e.el.layer, 4);
      EXPECT_EQ(e.el.colour, 5);
      const auto& x = e.el.x;
      if (e.el.type == et::Line) {
        ++lines;
        // At least one line must have the dimension's length, or one arc its sweep. The other
        // lines are extension and arrow strokes whose lengths are not checked.
        measured |= std::fabs(std::hypot(x[4] - x[1], x[5] - x[2]) - c.value) < 1e-6;
      } else if (e.el.type == et::Arc) {
        ++arcs;
        measured |= std::fabs(x[6] - x[5] - c.value) < 1e-6;
      } else if (e.el.type == et::Text) {
        ++texts;
        EXPECT_EQ(e.el.text, c.text);
        EXPECT_NEAR(x[6], 2.5, 1e-9);
      }
    }
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(arcs, c.arcs);
    EXPECT_EQ(texts, 1u);
    EXPECT_TRUE(measured) << "no line or arc measures " << c.value;
  }
  // Numbers that measure nothing write nothing, and count as written.
  DxfWriteCount n;
  // Both points are (3,3), so the dimension measures zero. It writes no entity and is not counted
  // under dimensions either.
  EXPECT_TRUE(ReadDxf(DxfText({Elem(et::Dimension, {0, 3, 3, 3, 3, 5, 0}, 4, 1005)}, o, &n), {}).elements.empty());
  EXPECT_EQ(n.dimensions, 0);
}

// --- Round trip through our reader ---------------------------------------------------

void ExpectSame(const ImportedElement& got, const DxfElement& want, size_t i) {
  SCOPED_TRACE("element " + std::to_string(i));
  EXPECT_EQ(got.el.type, want.el.type);
  EXPECT_EQ(got.el.layer, want.el.layer);
  EXPECT_EQ(got.el.colour, want.el.colour);
  if (want.el.type != et::Text) {
    EXPECT_EQ(got.el.value, want.el.value);
  }
  for (size_t k = 1; k <= 6; ++k) EXPECT_NEAR(got.el.x[k], want.el.x[k], 1e-9) << "x[" << k << "]";
  EXPECT_EQ(got.el.text, want.el.text);
  EXPECT_NEAR(got.textRotation, want.textRotation, 1e-9);
}

TEST(DxfWriter, RoundTripGivesTheSameElements) {
  // Every coordinate has at most nine decimals, so the written form holds it exactly. The arcs
  // cover a sweep through 360, a full circle kept as 0 to 360, and a sweep of 0.002 degrees across
  // 360.
  const std::vector<DxfElement> drawing = {
      Elem(et::Point, {0, 1.25, -3.5, 2, 0, 0, 0}, 2, 12),
      Elem(et::Line, {0, 0.123456789, 1, 0.5, 12345.678901234, -98.7654321, 0}, 0, 0, ls::Dashed),
      Elem(et::Line, {0, -1, -1, 0, 1, 1, 0}, 9, 15, ls::Heavy),
      Elem(et::Line, {0, 3, 0, 0, 3, 7, 0}, 4, 3, ls::Centre),
      Elem(et::Arc, {0, 10, 20, 0, 2.123456789, 10, 80}, 5, 7, ls::Dashed),
      Elem(et::Arc, {0, -4, 4, 1.5, 0.75, 300, 420}, 6, 8, ls::Heavy),
      Elem(et::Arc, {0, 0.1, 0.2, 0, 3.333333333, 0, 360}, 1, 1),
      Elem(et::Arc, {0, 7, 7, 0, 1, 359.999, 360.001}, 7, 11),
      Text(5.5, 6.25, 2.5, "HOLE 10 H7", 3, 5, -30),
      Text(-5, 0.000000001, 1, "0", 8, 14),
  };
  // ReadBack gives the reader scaling that matches the writer's, so text heights compare equal and
  // no warning is expected.
  const ImportResult r = ReadDxf(DxfText(drawing, {}), ReadBack());
  EXPECT_TRUE(r.report.warnings.empty()) << FormatImportReport(r.report);
  ASSERT_EQ(r.elements.size(), drawing.size());
  for (size_t i = 0; i < drawing.size(); ++i) ExpectSame(r.elements[i], drawing[i], i);
}

TEST(DxfWriter, StoreExportAsksBeforeReplacingAndTellsOfHiddenLayersOnce) {
  test::StoreFixture f;
  test::TempDir dir;
  // Four elements: a line on layer 1, an arc on layer 2, a point and a line on layer 3.
  f.addLine(0, 0, 10, 0, 1, 4);
  f.addArc(5, 5, 2, 0, 360, 2, 6);
  f.addPoint(1, 1, 3, 9);
  f.addLine(0, 5, 10, 5, 3, 4);
  f.store.layerVisible[3] = false;
  DxfWriteOptions o;
  // The writer's options take visibility from their own array, so the store's hidden layer must be
  // copied into it.
  std::copy(f.store.layerVisible.begin(), f.store.layerVisible.end(), o.layerVisible.begin());
  const std::string path = dir.file("part.dxf");

  // Hiding layer 3 drops two elements, yet only one information message is shown.
  const DxfWriteResult first = WriteDxfFile(f.store, path, o);
  ASSERT_TRUE(first.written);
  EXPECT_EQ(first.count.elements, 2);
  EXPECT_EQ(first.count.hiddenLayer, 2);
  ASSERT_EQ(f.host.messages.size(), 1u);
  EXPECT_EQ(f.host.messages[0].text, f.texts(msg::InvisibleLayersNotSaved));
  EXPECT_EQ(f.host.messages[0].title, f.texts(msg::Information));
  EXPECT_EQ(f.host.status, f.texts(msg::SaveOf) + path + f.texts(msg::Completed));
  const std::string bytes = test::ReadFileBytes(path);
  const ImportResult r = ReadDxf(bytes, {});
  ASSERT_EQ(r.elements.size(), 2u);
  EXPECT_EQ(r.elements[1].el.type, et::Arc);
  EXPECT_EQ(r.elements[1].el.colour, 6);

  // An existing file stays as it is when the user declines.
  f.host.queueAnswer(mb::AnsNo);
  f.store.layerVisible[3] = true;
  o.layerVisible[3] = true;
  const DxfWriteResult declined = WriteDxfFile(f.store, path, o);
  EXPECT_FALSE(declined.written);
  EXPECT_TRUE(declined.declined);
  EXPECT_EQ(f.host.messages.back().title, f.texts(msg::FileOpenBracket) + path + f.texts(msg::Exists));
  EXPECT_EQ(test::ReadFileBytes(path), bytes);

  // With Yes and every layer visible again, all four elements are written.
  f.host.queueAnswer(mb::AnsYes);
  const DxfWriteResult replaced = WriteDxfFile(f.store, path, o);
  EXPECT_TRUE(replaced.written);
  EXPECT_EQ(ReadDxf(test::ReadFileBytes(path), {}).elements.size(), 4u);
}

TEST(DxfWriter, UnwritableTargetIsReportedAndNothingIsWritten) {
  test::StoreFixture f;
  test::TempDir dir;
  f.addLine(0, 0, 10, 0);
  // The folder does not exist, so opening the file fails and no file may be created.
  const std::string path = dir.file("no/such/folder/part.dxf");
  const DxfWriteResult r = WriteDxfFile(f.store, path, {});
  EXPECT_FALSE(r.written);
  ASSERT_FALSE(f.host.messages.empty());
  // rfind at position 0 checks that the title starts with the error text.
  EXPECT_EQ(f.host.messages.back().title.rfind(f.texts(msg::Error), 0), 0u);
  EXPECT_FALSE(std::filesystem::exists(path));
}

// --- Curves fitted on import stay on the original curve -------------------------------

// The original curves, evaluated here from their definitions and nothing of
// the program's: de Boor for the NURBS, the parametric form for the ellipse.
struct P2 {
  // A plain 2D point, so the reference curves use nothing from the program.
  double x = 0, y = 0;
};

// Rational de Boor: control points are multiplied by their weights, the affine steps run on (wx,
// wy, w), and the result is divided by w at the end.
P2 DeBoor(int degree, const std::vector<double>& knots, const std::vector<P2>& ctrl, const std::vector<double>& w,
          double u) {
  size_t span = static_cast<size_t>(degree);
  while (span + 1 < ctrl.size() && knots[span + 1] <= u) ++span;
  std::vector<double> hx(static_cast<size_t>(degree) + 1), hy(hx.size()), hw(hx.size());
  for (int j = 0; j <= degree; ++j) {
    const size_t i = span - static_cast<size_t>(degree) + static_cast<size_t>(j);
    hw[static_cast<size_t>(j)] = w[i];
    hx[static_cast<size_t>(j)] = ctrl[i].x * w[i];
    hy[static_cast<size_t>(j)] = ctrl[i].y * w[i];
  }
  for (int r = 1; r <= degree; ++r) {
    for (int j = degree; j >= r; --j) {
      const size_t i = span - static_cast<size_t>(degree) + static_cast<size_t>(j);
      const double den = knots[i + static_cast<size_t>(degree) + 1 - static_cast<size_t>(r)] - knots[i];
      // Repeated knots make the denominator zero. Taking a as 0 then keeps the left point instead
      // of dividing by zero.
      const double a = den == 0 ? 0 : (u - knots[i]) / den;
      const size_t J = static_cast<size_t>(j);
      hx[J] = (1 - a) * hx[J - 1] + a * hx[J];
      hy[J] = (1 - a) * hy[J - 1] + a * hy[J];
      hw[J] = (1 - a) * hw[J - 1] + a * hw[J];
    }
  }
  const size_t d = static_cast<size_t>(degree);
  return {hx[d] / hw[d], hy[d] / hw[d]};
}

double DistanceToSegment(P2 p, P2 a, P2 b) {
  const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
  // The projection parameter is clamped to the segment. A zero-length segment gives t = 0, so the
  // result is the distance to a.
  double t = l2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// Anything that is not a line is treated as an arc with centre x[1], x[2], radius x[4] and angles
// x[5] to x[6] in degrees, start not above end.
double DistanceToElement(P2 p, const WorkElem& e) {
  if (e.type == et::Line) return DistanceToSegment(p, {e.x[1], e.x[2]}, {e.x[4], e.x[5]});
  const double cx = e.x[1], cy = e.x[2], r = e.x[4];
  double a = std::atan2(p.y - cy, p.x - cx) * 180 / kPi;
  while (a < e.x[5]) a += 360;
  if (a <= e.x[6]) return std::fabs(std::hypot(p.x - cx, p.y - cy) - r);
  auto end = [&](double deg) {
    return std::hypot(p.x - cx - r * std::cos(deg * kPi / 180), p.y - cy - r * std::sin(deg * kPi / 180));
  };
  // A point outside the sweep is measured to the nearer end point, not to the circle.
  return std::min(end(e.x[5]), end(e.x[6]));
}

// Returns n + 1 points, evenly spaced in length along a line or in angle along an arc, with both
// ends included.
std::vector<P2> SamplesOf(const WorkElem& e, int n) {
  std::vector<P2> out;
  for (int i = 0; i <= n; ++i) {
    const double t = static_cast<double>(i) / n;
    if (e.type == et::Line) {
      out.push_back({e.x[1] + t * (e.x[4] - e.x[1]), e.x[2] + t * (e.x[5] - e.x[2])});
    } else {
      const double a = (e.x[5] + t * (e.x[6] - e.x[5])) * kPi / 180;
      out.push_back({e.x[1] + e.x[4] * std::cos(a), e.x[2] + e.x[4] * std::sin(a)});
    }
  }
  return out;
}

// Every sample of the true curve lies within the deviation of the exported
// pieces, and every point of the pieces within it of the curve (measured
// against a dense polyline of the curve whose own error is far below it).
void ExpectWithinDeviation(const std::vector<P2>& curve, const std::vector<ImportedElement>& pieces, double dev) {
  // With no pieces the loops below would pass anything, so an empty result fails here.
  ASSERT_FALSE(pieces.empty());
  double worstOut = 0, worstBack = 0;
  for (const P2& p : curve) {
    double best = INFINITY;
    for (const ImportedElement& e : pieces) best = std::min(best, DistanceToElement(p, e.el));
    worstOut = std::max(worstOut, best);
  }
  for (const ImportedElement& e : pieces) {
    ASSERT_TRUE(e.el.type == et::Line || e.el.type == et::Arc);
    for (const P2& p : SamplesOf(e.el, 16)) {
      double best = INFINITY;
      for (size_t i = 0; i + 1 < curve.size(); ++i) best = std::min(best, DistanceToSegment(p, curve[i], curve[i + 1]));
      worstBack = std::max(worstBack, best);
    }
  }
  EXPECT_LE(worstOut, dev + 1e-9);
  // The back check measures against chords of the sampled curve, which carry a small error of
  // their own, so it gets the looser 1e-6.
  EXPECT_LE(worstBack, dev + 1e-6);
}

std::string Pairs(const std::vector<std::pair<int, double>>& values) {
  std::ostringstream s;
  // Seventeen digits let each double come back from the text unchanged. Lines end in LF, which the
  // reader has to accept too.
  s.precision(17);
  for (const auto& [code, v] : values) s << code << "\n" << v << "\n";
  return s.str();
}

std::vector<ImportedElement> ImportThenExportThenImport(const std::string& entity, double dev) {
  // Wraps the entity in the smallest file the reader takes: one ENTITIES section and EOF.
  const std::string file = "0\nSECTION\n2\nENTITIES\n" + entity + "0\nENDSEC\n0\nEOF\n";
  DxfOptions o;
  o.chordalDeviation = dev;
  const ImportResult first = ReadDxf(file, o);
  std::vector<DxfElement> list;
  // The first import has already turned the curve into lines and arcs, and these go out with
  // default writer options. The second import uses the same deviation, which does not refit them.
  for (const ImportedElement& e : first.elements) list.push_back({e.el, e.textRotation});
  return ReadDxf(DxfText(list, {}), o).elements;
}

TEST(DxfWriter, RationalSplineStaysWithinTheChordalDeviation) {
  const int degree = 3;
  // A clamped cubic: 11 knots for 7 control points plus degree 3 plus one. The uneven weights make
  // it rational.
  const std::vector<double> knots = {0, 0, 0, 0, 0.2, 0.5, 0.55, 1, 1, 1, 1};
  const std::vector<P2> ctrl = {{0, 0}, {10, 25}, {30, -10}, {45, 20}, {50, 0}, {70, 35}, {90, 5}};
  const std::vector<double> w = {1, 0.5, 2, 1, 3, 0.7, 1};
  // Group 71 holds the degree, 72 the knot count and 73 the control point count, then 40 for
  // knots, 41 for weights and 10/20/30 for each control point.
  std::vector<std::pair<int, double>> values = {{71, degree}, {72, 11}, {73, 7}};
  for (double k : knots) values.push_back({40, k});
  for (double x : w) values.push_back({41, x});
  for (const P2& p : ctrl) {
    values.push_back({10, p.x});
    values.push_back({20, p.y});
    values.push_back({30, 0});
  }
  for (double dev : {0.01, 0.001}) {
    SCOPED_TRACE("deviation " + std::to_string(dev));
    const std::vector<ImportedElement> pieces =
        ImportThenExportThenImport("0\nSPLINE\n8\nCUT\n" + Pairs(values), dev);
    std::vector<P2> curve;
    // 20001 samples from 0 to 1 make a polyline much finer than either deviation.
    for (int i = 0; i <= 20000; ++i) curve.push_back(DeBoor(degree, knots, ctrl, w, i / 20000.0));
    ExpectWithinDeviation(curve, pieces, dev);
  }
}

TEST(DxfWriter, EllipticArcStaysWithinTheChordalDeviation) {
  const P2 centre{12, -4}, major{30, 10};
  const double ratio = 0.35, t0 = 0.4, t1 = 5.1;
  // Group 11/21 is the major axis end relative to the centre, 40 the axis ratio, and 41/42 the
  // start and end parameters in radians, here 0.4 to 5.1.
  const std::string entity = "0\nELLIPSE\n8\nCUT\n" + Pairs({{10, centre.x}, {20, centre.y}, {30, 0},
                                                              {11, major.x}, {21, major.y}, {31, 0},
                                                              {40, ratio}, {41, t0}, {42, t1}});
  const std::vector<ImportedElement> pieces = ImportThenExportThenImport(entity, 0.01);
  std::vector<P2> curve;
  for (int i = 0; i <= 20000; ++i) {
    const double t = t0 + (t1 - t0) * i / 20000.0;
    // minor axis: the major turned a quarter counter-clockwise, times the ratio
    curve.push_back({centre.x + major.x * std::cos(t) - ratio * major.y * std::sin(t),
                     centre.y + major.y * std::cos(t) + ratio * major.x * std::sin(t)});
  }
  ExpectWithinDeviation(curve, pieces, 0.01);
}

// --- An outside reader ------------------------------------------------------------------

std::string RunCommand(const std::string& cmd, int& status) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) {
    status = -1;
    return out;
  }
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int raw = pclose(p);
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return out;
}

// A python3 that has ezdxf (Debian's python3-ezdxf lives beside the system
// python, which need not be the first python3 on the PATH); "" when none.
std::string PythonWithEzdxf() {
  // The first interpreter whose "import ezdxf" exits with 0 wins. Its error output is thrown away
  // so that a missing module only moves on to the next name.
  for (const char* py : {"/usr/bin/python3", "python3"}) {
    int status = 0;
    RunCommand(std::string(py) + " -c 'import ezdxf' 2>/dev/null", status);
    if (status == 0) return py;
  }
  return "";
}

TEST(DxfWriter, EzdxfReadsTheExportedFile) {
  const std::string python = PythonWithEzdxf();
  // The test skips rather than fails on machines without the library.
  if (python.empty()) GTEST_SKIP() << "python3 with ezdxf is not installed";
  test::TempDir dir;
  const std::string dxf = dir.file("export.dxf");
  const std::string script = dir.file("read.py");
  test::WriteFileBytes(dxf, DxfText({Elem(et::Point, {0, 1.25, -3.5, 2, 0, 0, 0}, 2, 12),
                                     Elem(et::Line, {0, 0.5, 1, 0, 12.25, -9.75, 0}, 0, 3, ls::Dashed),
                                     Elem(et::Arc, {0, 10, 20, 0, 2.5, 10, 80}, 5, 7, ls::Heavy),
                                     Elem(et::Arc, {0, 1, 2, 0, 3, 0, 360}, 1, 1),
                                     Text(5.5, 6.25, 2, "HOLE", 3, 5, -30)},
                                    {}));
  // Prints one line per entity with type, layer, colour, linetype ("-" when the entity has none)
  // and coordinates, then the sorted names of all line types in the file.
  test::WriteFileBytes(script, R"(import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace():
    t = e.dxftype()
    d = e.dxf
    lt = d.get('linetype', '-')
    if t == 'POINT': v = list(d.location)
    elif t == 'LINE': v = list(d.start) + list(d.end)
    elif t == 'ARC': v = list(d.center) + [d.radius, d.start_angle, d.end_angle]
    elif t == 'CIRCLE': v = list(d.center) + [d.radius]
    elif t == 'TEXT': v = list(d.insert) + [d.height, d.rotation, d.text]
    print(t, d.layer, d.color, lt, *v)
print('LTYPES', *sorted(l.dxf.name.upper() for l in doc.linetypes))
)");
  int status = 0;
  // Error output is merged into the captured text so that a failed parse shows in the assertion
  // message.
  const std::string out = RunCommand(python + " " + script + " " + dxf + " 2>&1", status);
  ASSERT_EQ(status, 0) << out;
  // The outside reader sees what the writer test above shows. Dashed goes out as HIDDEN, the heavy
  // arc as DOT, and 0 to 360 as a CIRCLE. The text's rotation of -30 comes back as 30 and its
  // height of 2 as 1.5.
  EXPECT_EQ(out,
            "POINT 2 12 - 1.25 -3.5 2.0\n"
            "LINE 0 3 HIDDEN 0.5 1.0 0.0 12.25 -9.75 0.0\n"
            "ARC 5 7 DOT 10.0 20.0 0.0 2.5 10.0 80.0\n"
            "CIRCLE 1 1 - 1.0 2.0 0.0 3.0\n"
            "TEXT 3 5 - 5.5 6.25 0.0 1.5 30.0 HOLE\n"
            "LTYPES BYBLOCK BYLAYER CENTER CONTINUOUS DOT HIDDEN\n");
}

}  // namespace
}  // namespace zk
