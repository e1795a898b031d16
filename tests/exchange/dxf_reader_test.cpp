// The DXF reader on small fixtures that each show one rule, and on bad
// input that must end in a message, never a crash or a hang.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "exchange/curve_fit.h"
#include "exchange/dxf_reader.h"

namespace zk {
namespace {

// A DXF text from group/value pairs, LF line ends.
std::string Dxf(const std::vector<std::pair<std::string, std::string>>& pairs) {
  // Each pair becomes two lines, the group code and then its value. For example {"10","5"} gives
  // "10\n5\n". No padding is added to the codes.
  std::string s;
  for (const auto& [c, v] : pairs) s += c + "\n" + v + "\n";
  return s;
}

std::string Entities(const std::string& body) {
  return "  0\nSECTION\n  2\nENTITIES\n" + body + "  0\nENDSEC\n  0\nEOF\n";
}

// Returns pointers into r.elements, so they stay valid only as long as r lives.
std::vector<const ImportedElement*> OfType(const ImportResult& r, int type) {
  std::vector<const ImportedElement*> out;
  for (const auto& e : r.elements)
    if (e.el.type == type) out.push_back(&e);
  return out;
}

// This matches when a warning contains part as a substring. A negative line, the default, accepts
// a warning on any line; otherwise the warning's line must equal the one given.
bool HasWarning(const ImportReport& r, const std::string& part, int line = -1) {
  for (const auto& w : r.warnings)
    if (w.text.find(part) != std::string::npos && (line < 0 || w.line == line)) return true;
  return false;
}

// These helpers are declared here because their definitions come after the tests that use them.
// The default arguments appear only in these declarations, since C++ allows a default to be given
// just once.
std::string Blocks(const std::string& blocks, const std::string& entities);
std::string Block(const std::string& name, const std::string& body, double bx = 0, double by = 0);
std::string Insert(const std::string& name, const std::vector<std::pair<std::string, std::string>>& extra = {});

// The arc has centre (5,6), radius 2, and runs from 10 to 80 degrees. Several tests mirror it and
// expect 100 to 170.
const std::string kArc = Dxf({{"0", "ARC"}, {"8", "0"}, {"10", "5"}, {"20", "6"}, {"30", "0"}, {"40", "2"},
                              {"50", "10"}, {"51", "80"}});

TEST(DxfReader, LfAndCrLfReadTheSame) {
  // This file holds one arc and one line. It is rewritten below with every LF turned into CR LF.
  const std::string lf = Entities(kArc + Dxf({{"0", "LINE"}, {"8", "0"}, {"10", "1"}, {"20", "2"}, {"11", "3"}, {"21", "4"}}));
  std::string crlf;
  for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const ImportResult a = ReadDxf(lf, {}), b = ReadDxf(crlf, {});
  ASSERT_EQ(a.elements.size(), 2u);
  ASSERT_EQ(b.elements.size(), 2u);
  // Elements are compared by their full coordinate arrays, so the CR left after each value must
  // not change any number.
  for (size_t i = 0; i < 2; ++i) EXPECT_EQ(a.elements[i].el.x, b.elements[i].el.x);
  EXPECT_TRUE(b.report.warnings.empty());
}

// Line ends are found however far into a line they fall: values padded to
// every length up to a few machine words, with LF, CR LF and lone CR ends.
TEST(DxfReader, LineEndsAtEveryPlaceOfLongLines) {
  std::string entities;
  for (int pad = 0; pad < 20; ++pad) {
    const std::string blanks(static_cast<size_t>(pad), ' ');
    const std::string layer = "L" + std::string(static_cast<size_t>(pad), 'x');
    // Padding grows with pad, so line ends fall at every offset up to about 20 characters past a
    // word boundary. The end x is written as pad + ".5" followed by pad zeros, e.g. "3.5000",
    // which still reads as pad + 0.5.
    entities += Dxf({{"0", "LINE"}, {"8", layer}, {"10", blanks + std::to_string(pad)}, {"20", "2" + blanks},
                     {"11", std::to_string(pad) + ".5" + std::string(static_cast<size_t>(pad), '0')},
                     {"21", blanks + "-4.25"}});
  }
  const std::string lf = Entities(entities);
  auto ending = [&](const std::string& end) {
    std::string out;
    for (char c : lf) out += c == '\n' ? end : std::string(1, c);
    return out;
  };
  const ImportResult a = ReadDxf(lf, {});
  ASSERT_EQ(a.elements.size(), 20u);
  // Each other line ending must give the same 20 lines and as many warnings as LF does.
  for (const std::string end : {"\r\n", "\r"}) {
    const ImportResult b = ReadDxf(ending(end), {});
    ASSERT_EQ(b.elements.size(), 20u) << (end == "\r" ? "CR" : "CR LF");
    for (size_t i = 0; i < 20; ++i) {
      EXPECT_EQ(b.elements[i].el.x, a.elements[i].el.x) << i;
      // Element i came from pad = i, so its end x must be i + 0.5 whatever the padding or line
      // ending.
      EXPECT_EQ(b.elements[i].el.x[4], static_cast<double>(i) + 0.5);
    }
    EXPECT_EQ(b.report.warnings.size(), a.report.warnings.size());
  }
}

TEST(DxfReader, CircleArrivesAsFullArc) {
  const ImportResult r = ReadDxf(Entities(Dxf({{"0", "CIRCLE"}, {"8", "0"}, {"10", "1"}, {"20", "2"}, {"40", "3"}})), {});
  const auto arcs = OfType(r, et::Arc);
  ASSERT_EQ(arcs.size(), 1u);
  // Arc slots hold the centre in x[1] and x[2], the radius in x[4], and the start and end angles
  // in degrees in x[5] and x[6]. A circle becomes the full sweep from 0 to 360.
  EXPECT_EQ(arcs[0]->el.x[1], 1);
  EXPECT_EQ(arcs[0]->el.x[2], 2);
  EXPECT_EQ(arcs[0]->el.x[4], 3);
  EXPECT_EQ(arcs[0]->el.x[5], 0);
  EXPECT_EQ(arcs[0]->el.x[6], 360);
}

TEST(DxfReader, NegativeExtrusionMirrorsArcInX) {
  // Extrusion (0,0,-1) views the arc from below, so x changes sign. The centre (5,6) goes to
  // (-5,6), and 10..80 becomes 180-80 = 100 to 180-10 = 170, keeping the arc counter-clockwise.
  const std::string mirrored = kArc + Dxf({{"210", "0"}, {"220", "0"}, {"230", "-1"}});
  const ImportResult r = ReadDxf(Entities(mirrored), {});
  const auto arcs = OfType(r, et::Arc);
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_EQ(arcs[0]->el.x[1], -5);
  EXPECT_EQ(arcs[0]->el.x[2], 6);
  EXPECT_NEAR(arcs[0]->el.x[5], 100, 1e-9);
  EXPECT_NEAR(arcs[0]->el.x[6], 170, 1e-9);
}

TEST(DxfReader, BulgeOneIsHalfCircle) {
  // The two vertices are (0,0) and (2,0), with bulge 1 on the first. Bulge is the tangent of a
  // quarter of the included angle, so 1 means 180 degrees: a half circle of radius 1 about (1,0).
  const std::string poly = Dxf({{"0", "LWPOLYLINE"}, {"8", "0"}, {"90", "2"}, {"70", "0"}, {"10", "0"}, {"20", "0"},
                                {"42", "1"}, {"10", "2"}, {"20", "0"}});
  const ImportResult r = ReadDxf(Entities(poly), {});
  const auto arcs = OfType(r, et::Arc);
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_NEAR(arcs[0]->el.x[1], 1, 1e-12);
  EXPECT_NEAR(arcs[0]->el.x[2], 0, 1e-12);
  EXPECT_NEAR(arcs[0]->el.x[4], 1, 1e-12);
  // Counter-clockwise from (0,0) to (2,0): the half below the chord.
  EXPECT_NEAR(arcs[0]->el.x[5], 180, 1e-9);
  EXPECT_NEAR(arcs[0]->el.x[6], 360, 1e-9);
}

TEST(DxfReader, ClosedPolylineGetsClosingArcOnlyWithPolylineOption) {
  // Old-style polyline: a square with a bulge on the last vertex.
  const std::string poly =
      Dxf({{"0", "POLYLINE"}, {"8", "0"}, {"66", "1"}, {"70", "1"},
           {"0", "VERTEX"}, {"8", "0"}, {"10", "0"}, {"20", "0"},
           {"0", "VERTEX"}, {"8", "0"}, {"10", "4"}, {"20", "0"},
           {"0", "VERTEX"}, {"8", "0"}, {"10", "4"}, {"20", "4"},
           {"0", "VERTEX"}, {"8", "0"}, {"10", "0"}, {"20", "4"}, {"42", "-0.5"},
           {"0", "SEQEND"}, {"8", "0"}});
  const ImportResult on = ReadDxf(Entities(poly), {});
  // The open sides (0,0)-(4,0)-(4,4)-(0,4) give the three lines. The closing segment from (0,4)
  // back to (0,0) carries the last vertex's bulge and becomes the arc.
  EXPECT_EQ(OfType(on, et::Line).size(), 3u);
  ASSERT_EQ(OfType(on, et::Arc).size(), 1u);
  const auto& a = OfType(on, et::Arc)[0]->el.x;
  // Bulge -0.5 from (0,4) to (0,0): a clockwise arc bowing towards +x.
  const double r = 4 / (2 * std::sin(2 * std::atan(0.5)));
  EXPECT_NEAR(a[4], r, 1e-9);
  EXPECT_NEAR(a[2], 2, 1e-9);
  EXPECT_GT(a[1], -r);
  EXPECT_NEAR(a[1], -(r * std::cos(2 * std::atan(0.5))), 1e-9);

  DxfOptions off;
  off.polylines = false;
  // With polylines off, the three open sides still arrive as lines, but the closing segment is not
  // added at all.
  const ImportResult plain = ReadDxf(Entities(poly), off);
  EXPECT_EQ(OfType(plain, et::Line).size(), 3u);
  EXPECT_EQ(OfType(plain, et::Arc).size(), 0u);
}

TEST(DxfReader, LayerNamesMapToSlotsAndNumbers) {
  std::string body;
  for (const char* layer : {"0", "Contour", "7", "Holes", "23", "Contour"})
    body += Dxf({{"0", "POINT"}, {"8", layer}, {"10", "1"}, {"20", "1"}});
  const ImportResult r = ReadDxf(Entities(body), {});
  ASSERT_EQ(r.elements.size(), 6u);
  // Numeric names land on slot numbers: "0" goes to 0, "7" to 7 and "23" to 3. Other names take
  // slots in order of first use, so "Contour" gets 0 both times and "Holes" gets 1. layerNames
  // records those names, and slot 2 stays empty.
  const int expected[] = {0, 0, 7, 1, 3, 0};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(r.elements[i].el.layer, expected[i]) << "point " << i;
  EXPECT_EQ(r.layerNames[0], "Contour");
  EXPECT_EQ(r.layerNames[1], "Holes");
  EXPECT_EQ(r.layerNames[2], "");
}

TEST(DxfReader, EleventhLayerNameStaysOnCurrentLayer) {
  std::string body;
  // Eleven distinct names L0..L10 are used, with no y coordinate given.
  for (int i = 0; i < 11; ++i) body += Dxf({{"0", "POINT"}, {"8", "L" + std::to_string(i)}, {"10", "1"}});
  DxfOptions o;
  o.currentLayer = 4;
  const ImportResult r = ReadDxf(Entities(body), o);
  ASSERT_EQ(r.elements.size(), 11u);
  // The first ten names fill slots 0..9. The eleventh finds no free name slot and falls back to
  // currentLayer, here 4.
  EXPECT_EQ(r.elements[9].el.layer, 9);
  EXPECT_EQ(r.elements[10].el.layer, 4);
}

TEST(DxfReader, ColoursAndLineTypes) {
  struct Case {
    const char* entity;
    const char* colour;  // "" for none
    const char* lineType;
    int wantColour;
    double wantStyle;
  };
  const Case cases[] = {
      {"LINE", "20", "", 4, ls::Continuous},          // modulo 16
      {"LINE", "256", "DASHED", kDefaultLayerColours[3], ls::Dashed},  // by layer: the layer's colour (layer 3)
      {"LINE", "", "CENTER", kDefaultLayerColours[3], ls::Centre},
      {"LINE", "1", "PHANTOM", 1, ls::Centre},
      {"LINE", "5", "DOT", 5, ls::Heavy},
      {"LINE", "5", "HIDDEN", 5, ls::Dashed},         // the writer's dashed line type comes back dashed
      {"LINE", "0", "", 0, ls::Continuous},           // 0 outside a block: the palette's first colour
      {"ARC", "2", "CENTER", 2, ls::Dashed},          // centre-line arcs are shown dashed
  };
  for (const Case& c : cases) {
    // One list carries both a line's end (11/21) and an arc's radius and angles (40/50/51), so it
    // serves either entity. In every case exactly one element must come out.
    std::vector<std::pair<std::string, std::string>> p = {{"0", c.entity}, {"8", "3"}, {"10", "0"}, {"20", "0"},
                                                          {"11", "1"}, {"21", "1"}, {"40", "1"}, {"50", "0"},
                                                          {"51", "90"}};
    if (*c.colour) p.push_back({"62", c.colour});
    if (*c.lineType) p.push_back({"6", c.lineType});
    const ImportResult r = ReadDxf(Entities(Dxf(p)), {});
    ASSERT_EQ(r.elements.size(), 1u) << c.entity << " " << c.lineType;
    EXPECT_EQ(r.elements[0].el.colour, c.wantColour) << c.entity << " " << c.colour;
    EXPECT_EQ(r.elements[0].el.value, c.wantStyle) << c.entity << " " << c.lineType;
  }
}

TEST(DxfReader, LayerTableAndBlockColours) {
  const std::string tables =
      "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n"
      "  0\nLAYER\n  2\nCut\n 70\n0\n 62\n21\n  6\nDASHED\n  0\nENDTAB\n  0\nENDSEC\n";
  // Inside block B the line on "Cut" has colour 0 and line type BYBLOCK, so both come from the
  // insert: colour 3 and CENTER.
  const std::string block = Block("B", Dxf({{"0", "LINE"}, {"8", "Cut"}, {"62", "0"}, {"6", "BYBLOCK"}, {"10", "0"},
                                            {"11", "1"}}));
  // The second line sits directly in ENTITIES on "Cut" with no colour or line type, so both are
  // taken by layer.
  const std::string file = tables + Blocks(block, Insert("B", {{"62", "3"}, {"6", "CENTER"}}) +
                                                      Dxf({{"0", "LINE"}, {"8", "Cut"}, {"10", "0"}, {"11", "2"}}));
  DxfOptions o;
  // "Cut" is the first named layer and so takes slot 0. Its colour then comes from layerColours[0]
  // unless dxfLayerColours asks for the table's 62 value.
  o.layerColours[0] = 9;
  const ImportResult plain = ReadDxf(file, o);
  ASSERT_EQ(plain.elements.size(), 2u);
  // By block: the insert's colour and line type.
  EXPECT_EQ(plain.elements[0].el.colour, 3);
  EXPECT_EQ(plain.elements[0].el.value, ls::Centre);
  // By layer: the drawing's colour for the slot, the layer table's line type.
  EXPECT_EQ(plain.elements[1].el.colour, 9);
  EXPECT_EQ(plain.elements[1].el.value, ls::Dashed);
  o.dxfLayerColours = true;
  const ImportResult table = ReadDxf(file, o);
  // With dxfLayerColours the table's colour 21 is used, reduced modulo 16 to 5.
  EXPECT_EQ(table.elements[1].el.colour, 21 % 16);
}

TEST(DxfReader, FlatSetsEveryZToZero) {
  // A line's start sits in x[1..3] and its end in x[4..6], so the z values 5 and 7 land in x[3]
  // and x[6].
  const std::string line = Dxf({{"0", "LINE"}, {"8", "0"}, {"10", "0"}, {"20", "0"}, {"30", "5"}, {"11", "1"},
                                {"21", "0"}, {"31", "7"}});
  DxfOptions o;
  o.flat = true;
  const ImportResult r = ReadDxf(Entities(line + kArc), o);
  ASSERT_EQ(r.elements.size(), 2u);
  EXPECT_EQ(r.elements[0].el.x[3], 0);
  EXPECT_EQ(r.elements[0].el.x[6], 0);
  const ImportResult z = ReadDxf(Entities(line), {});
  EXPECT_EQ(z.elements[0].el.x[3], 5);
  EXPECT_EQ(z.elements[0].el.x[6], 7);
}

TEST(DxfReader, ZeroLengthLinesAreCountedNotAdded) {
  // Both ends are at (1,1). Such lines are only counted in zeroLengthLines; neither becomes an
  // element.
  const std::string zero = Dxf({{"0", "LINE"}, {"8", "0"}, {"10", "1"}, {"20", "1"}, {"11", "1"}, {"21", "1"}});
  const ImportResult r = ReadDxf(Entities(zero + zero), {});
  EXPECT_TRUE(r.elements.empty());
  EXPECT_EQ(r.report.zeroLengthLines, 2);
}

// Puts a BLOCKS section ahead of an ENTITIES section and ends the text with EOF.
std::string Blocks(const std::string& blocks, const std::string& entities) {
  return "  0\nSECTION\n  2\nBLOCKS\n" + blocks + "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n" + entities +
         "  0\nENDSEC\n  0\nEOF\n";
}

// The base point (bx,by) is the block point that an insert places at its own position.
std::string Block(const std::string& name, const std::string& body, double bx, double by) {
  return Dxf({{"0", "BLOCK"}, {"8", "0"}, {"2", name}, {"70", "0"}, {"10", std::to_string(bx)},
              {"20", std::to_string(by)}}) +
         body + Dxf({{"0", "ENDBLK"}, {"8", "0"}});
}

// Extra pairs are appended after the block name, e.g. the position (10/20), the scales (41/42),
// the rotation (50) or the array counts.
std::string Insert(const std::string& name, const std::vector<std::pair<std::string, std::string>>& extra) {
  std::vector<std::pair<std::string, std::string>> p = {{"0", "INSERT"}, {"8", "0"}, {"2", name}};
  p.insert(p.end(), extra.begin(), extra.end());
  return Dxf(p);
}

// This line runs from (1,0) to (2,0), so x[4] is 2 when it is read unchanged.
const std::string kUnitLine = Dxf({{"0", "LINE"}, {"8", "0"}, {"10", "1"}, {"20", "0"}, {"11", "2"}, {"21", "0"}});

TEST(DxfReader, InsertScalesRotatesAndMovesAboutTheBasePoint) {
  // The base (1,0) moves the line to (0,0)-(1,0). Scale 2 makes it (0,0)-(2,0), rotation by 90
  // gives (0,0)-(0,2), and moving to (10,5) gives (10,5)-(10,7).
  const std::string file = Blocks(Block("B", kUnitLine, 1, 0),
                                  Insert("B", {{"10", "10"}, {"20", "5"}, {"41", "2"}, {"42", "2"}, {"50", "90"}}));
  const ImportResult r = ReadDxf(file, {});
  ASSERT_EQ(r.elements.size(), 1u);
  const auto& x = r.elements[0].el.x;
  EXPECT_NEAR(x[1], 10, 1e-12);
  EXPECT_NEAR(x[2], 5, 1e-12);
  EXPECT_NEAR(x[4], 10, 1e-12);
  EXPECT_NEAR(x[5], 7, 1e-12);
  EXPECT_EQ(r.report.imported.at("INSERT"), 1);
}

TEST(DxfReader, BlockEntitiesOnLayerZeroTakeTheInsertsLayer) {
  const std::string inner = Block("INNER", kUnitLine + Dxf({{"0", "POINT"}, {"8", "Holes"}, {"10", "1"}}));
  const std::string outer = Block("OUTER", Insert("INNER"));
  // Elements come out as the point on "Start", then the line from INNER, then INNER's point on
  // "Holes". The INSERT on "Cut" passes that layer down through OUTER to INNER's entities on "0".
  const ImportResult r = ReadDxf(Blocks(inner + outer, Dxf({{"0", "POINT"}, {"8", "Start"}}) +
                                                           Dxf({{"0", "INSERT"}, {"8", "Cut"}, {"2", "OUTER"}})),
                                 {});
  ASSERT_EQ(r.elements.size(), 3u);
  EXPECT_EQ(r.layerNames[0], "Start");
  EXPECT_EQ(r.layerNames[1], "Cut");
  EXPECT_EQ(r.layerNames[2], "Holes");
  // The line was on "0" inside INNER, itself inserted on "0" inside OUTER. It inherits "Cut",
  // which holds slot 1, and the point on "Holes" keeps its own slot 2.
  EXPECT_EQ(r.elements[1].el.layer, 1);  // the line on "0", through two inserts
  EXPECT_EQ(r.elements[2].el.layer, 2);
}

TEST(DxfReader, MirroredInsertKeepsArcsCounterClockwise) {
  // An x scale of -1 mirrors like the negative extrusion above: the centre goes to -5 and the arc
  // becomes 100..170, still counter-clockwise.
  const std::string file = Blocks(Block("B", kArc), Insert("B", {{"41", "-1"}}));
  const ImportResult r = ReadDxf(file, {});
  const auto arcs = OfType(r, et::Arc);
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_EQ(arcs[0]->el.x[1], -5);
  EXPECT_NEAR(arcs[0]->el.x[5], 100, 1e-9);
  EXPECT_NEAR(arcs[0]->el.x[6], 170, 1e-9);
}

TEST(DxfReader, NonUniformScaleTurnsCircleIntoFittedEllipse) {
  const std::string circle = Dxf({{"0", "CIRCLE"}, {"8", "0"}, {"10", "0"}, {"20", "0"}, {"40", "10"}});
  // An x scale of 2 turns the radius-10 circle into an ellipse with semi-axes 20 and 10. The
  // reader approximates it with arcs, more than four and fewer than eighty here.
  const ImportResult r = ReadDxf(Blocks(Block("C", circle), Insert("C", {{"41", "2"}})), {});
  ASSERT_GT(r.elements.size(), 4u);
  EXPECT_LT(r.elements.size(), 80u);
  // Every piece lies within the chordal deviation of x^2/400 + y^2/100 = 1.
  for (const auto& e : r.elements) {
    ASSERT_EQ(e.el.type, et::Arc);
    const auto& x = e.el.x;
    for (int k = 0; k <= 8; ++k) {
      // Each arc is sampled at nine points, k = 0..8, spread evenly from its start angle to its
      // end angle and converted to radians.
      const double a = (x[5] + (x[6] - x[5]) * k / 8) * 3.14159265358979323846 / 180;
      const double px = x[1] + x[4] * std::cos(a), py = x[2] + x[4] * std::sin(a);
      // Distance to the ellipse, near enough: radial error scaled by the gradient.
      const double f = px * px / 400 + py * py / 100 - 1;
      // f/|grad f| is the first-order distance from the sample to the ellipse. The bound 0.0105
      // leaves a little room over a deviation of about 0.01.
      const double g = 2 * std::hypot(px / 400, py / 100);
      EXPECT_LT(std::fabs(f / g), 0.0105);
    }
  }
}

TEST(DxfReader, NestedInsertsAndArraysMultiply) {
  const std::string inner = Block("INNER", kUnitLine);
  // OUTER holds INNER twice, once moved to (0,10) and once at the origin.
  const std::string outer = Block("OUTER", Insert("INNER", {{"10", "0"}, {"20", "10"}}) + Insert("INNER"));
  // Codes 70 and 71 make 3 columns by 2 rows, spaced 100 and 50 apart. That gives 6 copies of
  // OUTER's 2 lines, 12 in all. The highest end is x = 2 + 2·100 = 202 and y = 10 + 50 = 60.
  const std::string file = Blocks(inner + outer, Insert("OUTER", {{"70", "3"}, {"71", "2"}, {"44", "100"}, {"45", "50"}}));
  const ImportResult r = ReadDxf(file, {});
  EXPECT_EQ(r.elements.size(), 12u);
  double maxX = 0, maxY = 0;
  for (const auto& e : r.elements) {
    maxX = std::max(maxX, e.el.x[4]);
    maxY = std::max(maxY, e.el.x[5]);
  }
  EXPECT_EQ(maxX, 202);
  EXPECT_EQ(maxY, 60);
}

TEST(DxfReader, RefusedNestedInsertsAreCountedAndAskedOnce) {
  const std::string file = Blocks(Block("INNER", kUnitLine) + Block("OUTER", Insert("INNER") + Insert("INNER")),
                                  Insert("OUTER") + Insert("OUTER"));
  int asked = 0;
  DxfOptions o;
  // The callback counts its calls and refuses. Each OUTER holds two INNER inserts and OUTER is
  // inserted twice, so 4 nested inserts are refused while the question is asked only once.
  o.askNestedBlocks = [&] { ++asked; return false; };
  const ImportResult r = ReadDxf(file, o);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(r.elements.empty());
  EXPECT_EQ(r.report.refusedNestedInserts, 4);
}

TEST(DxfReader, RecursiveBlocksEndWithAMessage) {
  // A holds a line and inserts B, which inserts A again. The line from the first A is kept, and
  // the second entry into A is dropped with a warning and counted once.
  const std::string file = Blocks(Block("A", kUnitLine + Insert("B")) + Block("B", Insert("A")), Insert("A"));
  const ImportResult r = ReadDxf(file, {});
  EXPECT_EQ(r.elements.size(), 1u);
  EXPECT_TRUE(HasWarning(r.report, "inserts itself"));
  EXPECT_EQ(r.report.skipped.at("INSERT (recursive)"), 1);
}

TEST(DxfReader, DeepBlockChainsStopAtTheDepthLimit) {
  std::string blocks;
  const int depth = 200;
  // Each block Bi inserts Bi+1, and only B199 holds a line. The chain of 200 goes past the nesting
  // limit, so no line is reached.
  for (int i = 0; i < depth; ++i)
    blocks += Block("B" + std::to_string(i), i + 1 < depth ? Insert("B" + std::to_string(i + 1)) : kUnitLine);
  const ImportResult r = ReadDxf(Blocks(blocks, Insert("B0")), {});
  EXPECT_TRUE(r.elements.empty());
  EXPECT_TRUE(HasWarning(r.report, "nested deeper"));
}

TEST(DxfReader, HugeArraysAndBlowUpsAreCut) {
  // Ten nested blocks each inserting the next 10 x 10 times: 10^20 copies.
  std::string blocks;
  for (int i = 0; i < 10; ++i)
    blocks += Block("B" + std::to_string(i), i < 9 ? Insert("B" + std::to_string(i + 1), {{"70", "10"}, {"71", "10"}})
                                                   : Dxf({{"0", "HATCH"}, {"8", "0"}}));
  DxfOptions o;
  // The cap on visited entities keeps the blow-up finite. The reader reports the array as cut and
  // the rest as left out instead of trying every copy.
  o.maxEntityVisits = 200000;
  const ImportResult r = ReadDxf(Blocks(blocks, Insert("B0", {{"70", "1000000000"}, {"71", "1000000000"}})), o);
  EXPECT_TRUE(HasWarning(r.report, "cut to"));
  EXPECT_TRUE(HasWarning(r.report, "the rest is left out"));
}

// The caller hears how far the reading is, also while one insert expands
// into many entities (the position then stands still), and stops it by
// answering false: the reader ends there and says nothing of a damaged file.
TEST(DxfReader, ProgressIsToldAndCanStopTheReading) {
  std::string lines;
  for (int i = 0; i < 2000; ++i) lines += kUnitLine;
  std::string ten;
  for (int i = 0; i < 10; ++i) ten += kUnitLine;
  // One insert of a 100 x 100 array of a block holding a 10 x 10 array of ten lines.
  const std::string blocks = Block("B2", ten) + Block("B1", Insert("B2", {{"70", "10"}, {"71", "10"}}));
  const struct {
    const char* name;
    std::string text;
    size_t stopAt;  // the call that answers false
    bool expanding;  // stopped while the insert expands
  } cases[] = {
      {"many lines", Entities(lines), 3, false},
      {"one big insert", Blocks(blocks, Insert("B1", {{"70", "100"}, {"71", "100"}})), 12, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ImportResult whole = ReadDxf(c.text, {});
    ASSERT_GT(whole.elements.size(), 1000u);
    EXPECT_FALSE(whole.report.aborted);

    DxfOptions o;
    std::vector<size_t> seen;
    // done is a position in the text and total its length, so done may never fall back or pass
    // total. The callback answers true until its stopAt-th call and false on that call, which
    // stops the reading.
    o.progress = [&](size_t done, size_t total) {
      EXPECT_EQ(total, c.text.size());
      EXPECT_LE(done, total);
      if (!seen.empty()) {
        EXPECT_GE(done, seen.back());
      }
      seen.push_back(done);
      return seen.size() < c.stopAt;
    };
    const ImportResult r = ReadDxf(c.text, o);
    EXPECT_TRUE(r.report.aborted);
    ASSERT_EQ(seen.size(), c.stopAt);
    // While the big insert expands, the position does not move, so the last two reported positions
    // are equal only in the expanding case.
    EXPECT_EQ(seen[c.stopAt - 1] == seen[c.stopAt - 2], c.expanding);
    // Stopped among the plain lines, the result holds no elements. Stopped during the expansion,
    // the copies already made are kept. Either way the reading ends short of the whole file and is
    // not reported as an early end of file.
    EXPECT_EQ(r.elements.empty(), !c.expanding);
    EXPECT_LT(r.elements.size(), whole.elements.size());
    EXPECT_FALSE(r.report.unexpectedEnd);
    EXPECT_FALSE(HasWarning(r.report, "EOF"));
  }
}

TEST(DxfReader, BinaryIsRefused) {
  std::string bin = "AutoCAD Binary DXF\r\n\x1a";
  // The length 4 is needed because the literal begins with a NUL. Without it the constructor would
  // stop at that NUL and append nothing.
  bin += std::string("\0\x02\x01\x00", 4) + "SECTION";
  const ImportResult r = ReadDxf(bin, {});
  EXPECT_TRUE(r.report.refused);
  EXPECT_EQ(r.report.refusedTitle, 408);
  EXPECT_EQ(r.report.refusedText, 664);
  EXPECT_TRUE(r.elements.empty());
}

TEST(DxfReader, SplineModes) {
  // A rational quadratic quarter circle of radius 1.
  const std::string spline = Dxf({{"0", "SPLINE"}, {"8", "0"}, {"70", "12"}, {"71", "2"}, {"72", "6"}, {"73", "3"},
                                  {"40", "0"}, {"40", "0"}, {"40", "0"}, {"40", "1"}, {"40", "1"}, {"40", "1"},
                                  {"41", "1"}, {"41", "0.70710678118654757"}, {"41", "1"},
                                  {"10", "1"}, {"20", "0"}, {"30", "0"}, {"10", "1"}, {"20", "1"}, {"30", "0"},
                                  {"10", "0"}, {"20", "1"}, {"30", "0"}});
  // The weights 1, √2/2, 1 on (1,0), (1,1) and (0,1) make an exact quarter circle. It is
  // recognised as one arc about (0,0) of radius 1 from 0 to 90 degrees.
  const ImportResult curve = ReadDxf(Entities(spline), {});
  ASSERT_EQ(curve.elements.size(), 1u);
  const auto& x = curve.elements[0].el.x;
  EXPECT_EQ(curve.elements[0].el.type, et::Arc);
  EXPECT_NEAR(x[1], 0, 1e-9);
  EXPECT_NEAR(x[2], 0, 1e-9);
  EXPECT_NEAR(x[4], 1, 1e-9);
  EXPECT_NEAR(x[5], 0, 1e-7);
  EXPECT_NEAR(x[6], 90, 1e-7);

  DxfOptions points;
  points.splines = DxfOptions::Splines::ControlPoints;
  const ImportResult p = ReadDxf(Entities(spline), points);
  // In control-point mode each control point becomes a point element, and the spline is counted as
  // unsupported.
  EXPECT_EQ(OfType(p, et::Point).size(), 3u);
  EXPECT_EQ(p.report.unsupportedSplines, 1);

  DxfOptions markers;
  markers.splines = DxfOptions::Splines::Markers;
  const ImportResult m = ReadDxf(Entities(spline), markers);
  // In marker mode one SplineMarker is made per control point, and each carries the text "BSPLIN".
  ASSERT_EQ(OfType(m, et::SplineMarker).size(), 3u);
  EXPECT_EQ(m.elements[1].el.x[4], 3);
  EXPECT_EQ(m.elements[1].el.x[5], 2);
  EXPECT_EQ(m.elements[1].el.x[6], 15);
  EXPECT_EQ(m.elements[1].el.text, "BSPLIN");

  DxfOptions ignore;
  ignore.splines = DxfOptions::Splines::Ignore;
  // With splines ignored nothing is made, and the spline is counted under its own skip key.
  const ImportResult i = ReadDxf(Entities(spline), ignore);
  EXPECT_TRUE(i.elements.empty());
  EXPECT_EQ(i.report.skipped.at("SPLINE (spline import off)"), 1);
}

TEST(DxfReader, CubicSplineBecomesFewArcsWithinDeviation) {
  Nurbs n;
  n.degree = 3;
  n.ctrl = {{0, 0, 0}, {10, 30, 0}, {40, -20, 0}, {60, 25, 0}, {80, 0, 0}};
  n.knots = ClampedUniformKnots(5, 3);
  // Only the degree, knots and control points are written, with no knot or control-point counts.
  // The reader must take the counts from the pairs themselves.
  std::string body = "  0\nSPLINE\n  8\n0\n 71\n3\n";
  for (double k : n.knots) body += " 40\n" + std::to_string(k) + "\n";
  for (const Point3& p : n.ctrl) body += " 10\n" + std::to_string(p.x) + "\n 20\n" + std::to_string(p.y) + "\n 30\n0\n";
  const ImportResult r = ReadDxf(Entities(body), {});
  ASSERT_FALSE(r.elements.empty());
  EXPECT_LT(r.elements.size(), 60u);
  // Every point of the true curve is within the deviation of some piece.
  for (int i = 0; i <= 400; ++i) {
    const Point3 c = NurbsPoint(n, i / 400.0);
    double best = 1e9;
    for (const auto& e : r.elements) {
      const auto& x = e.el.x;
      if (e.el.type == et::Line) {
        const double dx = x[4] - x[1], dy = x[5] - x[2];
        // t projects the sample onto the line. It is clamped to 0..1 so the distance is taken to
        // the segment, not to the infinite line.
        double t = ((c.x - x[1]) * dx + (c.y - x[2]) * dy) / (dx * dx + dy * dy);
        t = std::clamp(t, 0.0, 1.0);
        best = std::min(best, std::hypot(c.x - x[1] - t * dx, c.y - x[2] - t * dy));
      } else {
        // atan2 gives -180..180, so a is raised by whole turns until it reaches the start angle.
        // It then lies within the arc's span exactly when a ≤ end.
        double a = std::atan2(c.y - x[2], c.x - x[1]) * 180 / 3.14159265358979323846;
        while (a < x[5]) a += 360;
        if (a <= x[6]) best = std::min(best, std::fabs(std::hypot(c.x - x[1], c.y - x[2]) - x[4]));
        // The distances to both end points cover samples whose angle falls outside the span.
        for (double end : {x[5], x[6]}) {
          const double r = end * 3.14159265358979323846 / 180;
          best = std::min(best, std::hypot(c.x - x[1] - x[4] * std::cos(r), c.y - x[2] - x[4] * std::sin(r)));
        }
      }
    }
    EXPECT_LE(best, 0.0101) << "at u = " << i / 400.0;
  }
}

TEST(DxfReader, TextWhenAskedFor) {
  const std::string text = Dxf({{"0", "TEXT"}, {"8", "0"}, {"10", "3"}, {"20", "4"}, {"40", "2.5"}, {"50", "30"},
                                {"1", "%%c20 %%d"}}) +
                           Dxf({{"0", "MTEXT"}, {"8", "0"}, {"10", "1"}, {"20", "1"}, {"40", "2"}, {"50", "0.5"},
                                {"1", "{\\fArial|b0;Line\\Pone}"}});
  // By default text is not imported, and the TEXT entity is counted as skipped.
  const ImportResult off = ReadDxf(Entities(text), {});
  EXPECT_TRUE(off.elements.empty());
  EXPECT_EQ(off.report.skipped.at("TEXT (text import off)"), 1);
  DxfOptions o;
  o.text = true;
  o.dimensionScaling = true;
  const ImportResult on = ReadDxf(Entities(text), o);
  ASSERT_EQ(on.elements.size(), 2u);
  // The %%c and %%d codes are dropped from "%%c20 %%d", leaving "20 ".
  EXPECT_EQ(on.elements[0].el.text, "20 ");
  // With dimensionScaling the height 2.5 is stored as 2.5 / 0.75 in x[6]. The TEXT rotation of 30
  // degrees comes back negated as -30.
  EXPECT_NEAR(on.elements[0].el.x[6], 2.5 / 0.75, 1e-12);
  EXPECT_NEAR(on.elements[0].textRotation, -30, 1e-12);
  // The MTEXT font group is removed and \P becomes a space, giving "Line one". Its code 50 of 0.5
  // is read as radians and comes back as -0.5 rad in degrees.
  EXPECT_EQ(on.elements[1].el.text, "Line one");
  EXPECT_NEAR(on.elements[1].textRotation, -0.5 * 180 / 3.14159265358979323846, 1e-9);
}

TEST(DxfReader, UnitsAreReportedAndScaledOnRequest) {
  const std::string file = "  0\nSECTION\n  2\nHEADER\n  9\n$INSUNITS\n 70\n1\n  0\nENDSEC\n" +
                           Entities(kUnitLine).substr(0);
  const ImportResult plain = ReadDxf(file, {});
  // $INSUNITS 1 is reported as inches. Coordinates stay as written unless scaleToMillimetres asks
  // for conversion: then 2 · 25.4 = 50.8.
  EXPECT_EQ(plain.report.units, "inches");
  EXPECT_EQ(plain.elements[0].el.x[4], 2);
  DxfOptions o;
  o.scaleToMillimetres = true;
  const ImportResult mm = ReadDxf(file, o);
  EXPECT_NEAR(mm.elements[0].el.x[4], 50.8, 1e-12);
}

TEST(DxfReader, EntitiesThatCannotBeElementsAreNamed) {
  std::string body;
  for (const char* kind : {"DIMENSION", "HATCH", "3DSOLID", "IMAGE", "HATCH"}) body += Dxf({{"0", kind}, {"8", "0"}});
  const ImportResult r = ReadDxf(Entities(body), {});
  EXPECT_EQ(r.report.skipped.at("HATCH"), 2);
  EXPECT_EQ(r.report.skipped.at("DIMENSION"), 1);
  EXPECT_EQ(r.report.skipped.at("IMAGE"), 1);
  // The two HATCH entities count together under one key, and 3DSOLID goes to unsupportedSolids.
  EXPECT_EQ(r.report.unsupportedSolids, 1);
}

// --- bad input ---------------------------------------------------------------------

TEST(DxfReaderBadInput, EmptyFileSaysSo) {
  const ImportResult r = ReadDxf("", {});
  EXPECT_TRUE(r.elements.empty());
  EXPECT_TRUE(HasWarning(r.report, "empty"));
}

TEST(DxfReaderBadInput, TruncatedFileKeepsWhatWasRead) {
  const std::string full = Entities(kUnitLine + kArc);
  // Counting from the start of "ARC", 10 characters cover "ARC\n  8\n0\n". The cut therefore falls
  // just after the arc's layer pair, while the line before it is complete.
  const std::string cut = full.substr(0, full.find("ARC") + 10);  // inside the arc
  const ImportResult r = ReadDxf(cut, {});
  EXPECT_TRUE(r.report.unexpectedEnd);
  EXPECT_TRUE(HasWarning(r.report, "End of File reached unexpectedly"));
  ASSERT_FALSE(r.elements.empty());
  EXPECT_EQ(r.elements[0].el.type, et::Line);
}

TEST(DxfReaderBadInput, MissingEndsecAndEofAreReported) {
  const ImportResult noEndsec = ReadDxf("  0\nSECTION\n  2\nENTITIES\n" + kUnitLine, {});
  EXPECT_EQ(noEndsec.elements.size(), 1u);
  EXPECT_TRUE(HasWarning(noEndsec.report, "ENTITIES has no ENDSEC", 2));
  const ImportResult noEof = ReadDxf("  0\nSECTION\n  2\nENTITIES\n" + kUnitLine + "  0\nENDSEC\n", {});
  EXPECT_EQ(noEof.elements.size(), 1u);
  EXPECT_TRUE(HasWarning(noEof.report, "no EOF"));
}

TEST(DxfReaderBadInput, NonNumbersAndOddCodesNameTheirLine) {
  const std::string file = Entities(Dxf({{"0", "LINE"}, {"8", "0"}, {"10", "abc"}, {"20", "0"}, {"11", "nan"},
                                         {"21", "1"}, {"x7", "junk"}, {"0", "POINT"}, {"8", "0"}, {"10", "4"}}));
  const ImportResult r = ReadDxf(file, {});
  EXPECT_TRUE(HasWarning(r.report, "'abc' is not a number", 10));
  EXPECT_TRUE(HasWarning(r.report, "'nan' is not a number", 14));
  EXPECT_TRUE(HasWarning(r.report, "group code expected, found 'x7'", 17));
  // The damaged line keeps its good values, and the point after it is read.
  ASSERT_EQ(r.elements.size(), 2u);
  // The line still gets its end y of 1 from code 21, and the POINT after the junk is read with x =
  // 4.
  EXPECT_EQ(r.elements[0].el.x[5], 1);
  EXPECT_EQ(r.elements[1].el.x[1], 4);
}

TEST(DxfReaderBadInput, OutOfRangeAndHugeValuesLeaveTheElementOut) {
  // The entities are a line at 1e300, a circle whose radius overflows, an arc starting at 1e300
  // degrees, an LWPOLYLINE claiming 999999999 vertices but giving one coordinate, and a spline of
  // degree 99999. None of them may become an element.
  const std::string file = Entities(Dxf({{"0", "LINE"}, {"8", "0"}, {"10", "1e300"}, {"11", "1"}}) +
                                    Dxf({{"0", "CIRCLE"}, {"8", "0"}, {"40", "1e999"}}) +
                                    Dxf({{"0", "ARC"}, {"8", "0"}, {"40", "1"}, {"50", "1e300"}, {"51", "5"}}) +
                                    Dxf({{"0", "LWPOLYLINE"}, {"8", "0"}, {"90", "999999999"}, {"10", "0"}}) +
                                    Dxf({{"0", "SPLINE"}, {"8", "0"}, {"71", "99999"}, {"73", "999999"}, {"10", "0"}}));
  const ImportResult r = ReadDxf(file, {});
  EXPECT_TRUE(r.elements.empty());
  EXPECT_TRUE(HasWarning(r.report, "out of range"));
  EXPECT_TRUE(HasWarning(r.report, "degree 99999"));
}

TEST(DxfReaderBadInput, PolylinesWithoutVertices) {
  const std::string file = Entities(Dxf({{"0", "LWPOLYLINE"}, {"8", "0"}, {"90", "0"}, {"70", "0"}}) +
                                    Dxf({{"0", "POLYLINE"}, {"8", "0"}, {"70", "1"}, {"0", "SEQEND"}, {"8", "0"}}) +
                                    Dxf({{"0", "LWPOLYLINE"}, {"8", "0"}, {"70", "1"}, {"10", "1"}, {"20", "1"}}));
  const ImportResult r = ReadDxf(file, {});
  EXPECT_TRUE(r.elements.empty());
  EXPECT_TRUE(HasWarning(r.report, "polyline without vertices", 6));
  EXPECT_TRUE(HasWarning(r.report, "polyline with one vertex"));
}

TEST(DxfReaderBadInput, RandomBytesNeverCrash) {
  unsigned seed = 12345;
  for (int round = 0; round < 200; ++round) {
    std::string s;
    // The length, 1..700, comes from the seed as it stands at the start of the round. The seed
    // then advances once per character.
    const int n = 1 + static_cast<int>(seed % 700);
    for (int i = 0; i < n; ++i) {
      seed = seed * 1103515245 + 12345;
      // The alphabet mixes digits, signs, line ends and DXF keywords so the noise often looks like
      // group codes and values. Subtracting 1 from sizeof keeps the index off the closing NUL.
      const char alphabet[] = "0123456789 -.\n\r\n10203040SECTIONENTITIESLINEARCINSERTBLOCKENDBLK";
      s += alphabet[(seed >> 16) % (sizeof(alphabet) - 1)];
    }
    const ImportResult r = ReadDxf(s, {});
    for (const auto& e : r.elements)
      for (double v : e.el.x) ASSERT_TRUE(std::isfinite(v));
  }
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

// A big ENTITIES section is converted in pieces while it is read: the
// elements must still come whole and in file order, with a long POLYLINE
// crossing the pieces' borders, and the same whether kept or handed on.
TEST(DxfReader, LongSectionsKeepFileOrderWhetherKeptOrHandedOn) {
  std::string body;
  auto line = [&](int i) {
    body += Dxf({{"0", "LINE"}, {"8", "0"}, {"10", std::to_string(i)}, {"20", "0"}, {"11", std::to_string(i)},
                 {"21", "1"}});
  };
  // There are 150 lines, then an open POLYLINE of 400 vertices on y = 5, which gives 399 segments,
  // then 550 more lines. That makes 700 + 399 elements.
  for (int i = 0; i < 150; ++i) line(i);
  body += Dxf({{"0", "POLYLINE"}, {"8", "0"}, {"66", "1"}, {"70", "0"}});
  for (int k = 0; k < 400; ++k) body += Dxf({{"0", "VERTEX"}, {"8", "0"}, {"10", std::to_string(k)}, {"20", "5"}});
  body += Dxf({{"0", "SEQEND"}});
  for (int i = 150; i < 700; ++i) line(i);
  const std::string file = Entities(body);

  const ImportResult kept = ReadDxf(file, {});
  ASSERT_EQ(kept.elements.size(), 700u + 399u);
  EXPECT_TRUE(kept.report.warnings.empty());
  for (size_t i = 1; i < kept.elements.size(); ++i)
    ASSERT_LT(kept.elements[i - 1].sourceLine, kept.elements[i].sourceLine) << i;
  // Elements 0..149 are the first lines and 150..548 are the polyline's 399 segments. Index 549 is
  // therefore the line numbered 150.
  EXPECT_EQ(kept.elements[150].el.x[2], 5);   // the polyline's first segment
  EXPECT_EQ(kept.elements[548].el.x[4], 399);  // and its last
  EXPECT_EQ(kept.elements[549].el.x[1], 150);

  std::vector<ImportedElement> handed;
  // With a sink the elements are handed on one by one and result.elements stays empty. They must
  // still come in the same order with the same coordinates and counts.
  const ImportResult counted = ReadDxf(file, {}, [&](ImportedElement&& e) { handed.push_back(std::move(e)); });
  EXPECT_TRUE(counted.elements.empty());
  ASSERT_EQ(handed.size(), kept.elements.size());
  for (size_t i = 0; i < handed.size(); ++i) ASSERT_EQ(handed[i].el.x, kept.elements[i].el.x) << i;
  EXPECT_EQ(counted.report.imported, kept.report.imported);
}

// Sections are read in file order; an INSERT met before the BLOCKS section
// that defines its block still finds it, after the other entities.
TEST(DxfReader, InsertBeforeTheBlocksSectionFindsItsBlock) {
  // The insert of B at x = 10 and the insert of MISSING come before the plain line, and B is only
  // defined in a later BLOCKS section.
  const std::string file = "  0\nSECTION\n  2\nENTITIES\n" + Insert("B", {{"10", "10"}}) + Insert("MISSING") +
                           kUnitLine + "  0\nENDSEC\n  0\nSECTION\n  2\nBLOCKS\n" + Block("B", kUnitLine) +
                           "  0\nENDSEC\n  0\nEOF\n";
  const ImportResult r = ReadDxf(file, {});
  ASSERT_EQ(r.elements.size(), 2u);
  EXPECT_EQ(r.elements[0].el.x[1], 1);   // the plain line, where it stands
  // The insert is expanded after the plain line. The block's line from x = 1 is moved by 10 to 11,
  // and only the insert of B counts as imported.
  EXPECT_EQ(r.elements[1].el.x[1], 11);  // the block's line, moved by the insert
  EXPECT_EQ(r.report.imported.at("INSERT"), 1);
  EXPECT_TRUE(HasWarning(r.report, "undefined block 'MISSING'"));
}

// Some writers end lines with CR CR LF: that is one line end, not a line
// end and an empty line that would put every later pair out of step.
TEST(DxfReader, DoubledCrBeforeLfEndsOneLine) {
  std::string file;
  // Every LF becomes CR CR LF. If the double CR were read as two line ends, each code would be
  // paired with the wrong value.
  for (char c : Entities(kArc + kUnitLine)) file += c == '\n' ? std::string("\r\r\n") : std::string(1, c);
  const ImportResult r = ReadDxf(file, {});
  ASSERT_EQ(r.elements.size(), 2u);
  // The second element is the unit line, whose end x of 2 shows that the pairs stayed in step.
  EXPECT_EQ(r.elements[1].el.x[4], 2);
  EXPECT_TRUE(r.report.warnings.empty());
}

}  // namespace
}  // namespace zk
