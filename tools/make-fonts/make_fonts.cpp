// Makes the shipped machining fonts (data/fonts) from fonts already on a
// Debian machine. Run by hand; its output is committed, so building the
// program never needs FreeType or the font packages.
//
//   TEXT, ROMAN  single-stroke fonts from the Hershey stroke data
//                (hershey-fonts-data: futural.jhf and rowmans.jhf); the wire
//                follows each stroke, as engraving and marking need.
//   SOLID        closed outlines for letters cut out of a plate, from
//                DejaVu Sans Bold (fonts-dejavu-core) read with FreeType;
//                its quadratic curves become arcs and lines through the
//                program's own curve fitting.
//
// Every character is an ordinary geometry file drawn for a capital height
// of 1, baseline at y = 0, its leftmost point at x = 0.
//
// usage: make-fonts HERSHEY_DIR DEJAVU_TTF OUT_DIR

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_BBOX_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/message_table.h"
#include "base/recording_host.h"
#include "exchange/curve_fit.h"
#include "files/geometry_file.h"
#include "ops/append.h"
#include "store/element_store.h"
#include "text/machining_fonts.h"

namespace fs = std::filesystem;
using namespace zk;

namespace {

// How far a fitted arc or line may stray from the outline, in capital
// heights: 5 µm on a letter 10 mm high.
constexpr double kFitTolerance = 0.0005;

// The characters every font ships: letters, digits, the named punctuation
// and a few more that are safe as file names everywhere.
std::string Characters() {
  std::string s;
  for (char c = 'A'; c <= 'Z'; ++c) s += c;
  for (char c = 'a'; c <= 'z'; ++c) s += c;
  for (char c = '0'; c <= '9'; ++c) s += c;
  s += ",;?\":.'&!+-/*=\\";
  s += "()#%@_$";
  return s;
}

// The file a character is written to: lower-case letters as "L" + letter so
// they stay apart from the capitals on file systems that ignore case.
std::string FileFor(char c) {
  if (c >= 'a' && c <= 'z') return std::string("L") + c + ".zkr";
  return CharacterFileName(static_cast<char32_t>(static_cast<unsigned char>(c)));
}

struct Segment {
  bool arc = false;
  Point2 a, b;
  Point2 centre;
  double radius = 0, start = 0, end = 0;
};

// Writes the segments as a geometry file, moved so the leftmost point is at x = 0.
bool WriteCharacter(const std::string& path, std::vector<Segment> segs, double left) {
  RecordingHost host;
  MessageTable texts;
  ElementStore store(host, texts);
  DrawingState state;
  store.quietZeroLength = true;
  for (Segment& s : segs) {
    WorkElem e;
    e.colour = 7;
    e.layer = 0;
    if (s.arc) {
      e.type = et::Arc;
      e.x = {0, s.centre.x - left, s.centre.y, 0, s.radius, s.start, s.end};
    } else {
      e.type = et::Line;
      e.x = {0, s.a.x - left, s.a.y, 0, s.b.x - left, s.b.y, 0};
    }
    AppendWorkElem(store, e);
  }
  host.queueAnswer(mb::AnsYes);
  host.queueAnswer(mb::AnsYes);
  GeometryFileFlags flags;
  GeometryWriteOptions opts;
  opts.quiet = true;
  opts.silent = true;
  const GeometryWriteResult r = WriteGeometryFile(store, state, flags, path, opts);
  return r.written;
}

// --- Hershey strokes -------------------------------------------------------------

struct HersheyGlyph {
  int left = 0, right = 0;
  std::vector<std::vector<Point2>> strokes;  // Hershey units, y down
};

std::vector<HersheyGlyph> ReadHershey(const std::string& path) {
  std::ifstream in(path);
  std::vector<HersheyGlyph> glyphs;
  std::string line, record;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    record += line;
    if (record.size() < 8) continue;
    const int count = std::stoi(record.substr(5, 3));
    if (static_cast<int>(record.size()) < 8 + 2 * count) continue;  // continued on the next line
    HersheyGlyph g;
    g.left = record[8] - 'R';
    g.right = record[9] - 'R';
    std::vector<Point2> stroke;
    for (int i = 1; i < count; ++i) {
      const char x = record[static_cast<size_t>(8 + 2 * i)], y = record[static_cast<size_t>(9 + 2 * i)];
      if (x == ' ' && y == 'R') {
        if (stroke.size() > 1) g.strokes.push_back(stroke);
        stroke.clear();
        continue;
      }
      stroke.push_back({static_cast<double>(x - 'R'), static_cast<double>(y - 'R')});
    }
    if (stroke.size() > 1) g.strokes.push_back(stroke);
    glyphs.push_back(std::move(g));
    record.clear();
  }
  return glyphs;
}

int MakeHershey(const std::string& jhf, const fs::path& out) {
  const std::vector<HersheyGlyph> glyphs = ReadHershey(jhf);
  if (glyphs.size() < 95) {
    std::fprintf(stderr, "%s: %zu glyphs, expected the 95 printable ASCII ones\n", jhf.c_str(), glyphs.size());
    return 1;
  }
  // The capital H gives the baseline and the capital height.
  double top = 1e9, base = -1e9;
  for (const auto& s : glyphs['H' - 32].strokes)
    for (const Point2& p : s) top = std::min(top, p.y), base = std::max(base, p.y);
  const double unit = base - top;
  fs::create_directories(out);
  int written = 0;
  for (char c : Characters()) {
    const HersheyGlyph& g = glyphs[static_cast<size_t>(c - 32)];
    std::vector<Segment> segs;
    double left = 1e9;
    for (const auto& stroke : g.strokes) {
      for (size_t i = 0; i + 1 < stroke.size(); ++i) {
        Segment s;
        s.a = {stroke[i].x / unit, (base - stroke[i].y) / unit};
        s.b = {stroke[i + 1].x / unit, (base - stroke[i + 1].y) / unit};
        if (s.a.x == s.b.x && s.a.y == s.b.y) continue;
        left = std::min({left, s.a.x, s.b.x});
        segs.push_back(s);
      }
    }
    if (segs.empty()) continue;
    if (!WriteCharacter((out / FileFor(c)).string(), segs, left)) return 1;
    ++written;
  }
  std::printf("%s: %d characters\n", out.string().c_str(), written);
  return 0;
}

// --- outlines --------------------------------------------------------------------

struct OutlineWalk {
  double scale = 1;
  Point2 pen;
  std::vector<Segment> segs;
  Point2 at(const FT_Vector* v) const { return {v->x * scale, v->y * scale}; }
};

int MoveTo(const FT_Vector* to, void* user) {
  auto& w = *static_cast<OutlineWalk*>(user);
  w.pen = w.at(to);
  return 0;
}

int LineTo(const FT_Vector* to, void* user) {
  auto& w = *static_cast<OutlineWalk*>(user);
  const Point2 b = w.at(to);
  if (std::hypot(b.x - w.pen.x, b.y - w.pen.y) > 1e-9) w.segs.push_back({false, w.pen, b, {}, 0, 0, 0});
  w.pen = b;
  return 0;
}

void AddPieces(OutlineWalk& w, const Nurbs& curve, Point2 end) {
  std::vector<CurvePiece> pieces;
  FitNurbs(curve, kFitTolerance, pieces);
  for (const CurvePiece& p : pieces) {
    if (p.arc) {
      Segment s;
      s.arc = true;
      s.centre = {p.centre.x, p.centre.y};
      s.radius = p.radius;
      s.start = p.start;
      s.end = p.end;
      w.segs.push_back(s);
    } else if (std::hypot(p.b.x - p.a.x, p.b.y - p.a.y) > 1e-9) {
      w.segs.push_back({false, {p.a.x, p.a.y}, {p.b.x, p.b.y}, {}, 0, 0, 0});
    }
  }
  w.pen = end;
}

int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
  auto& w = *static_cast<OutlineWalk*>(user);
  const Point2 c = w.at(control), b = w.at(to);
  Nurbs n;
  n.degree = 2;
  n.ctrl = {{w.pen.x, w.pen.y, 0}, {c.x, c.y, 0}, {b.x, b.y, 0}};
  n.knots = ClampedUniformKnots(3, 2);
  AddPieces(w, n, b);
  return 0;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  auto& w = *static_cast<OutlineWalk*>(user);
  const Point2 a = w.at(c1), b = w.at(c2), e = w.at(to);
  Nurbs n;
  n.degree = 3;
  n.ctrl = {{w.pen.x, w.pen.y, 0}, {a.x, a.y, 0}, {b.x, b.y, 0}, {e.x, e.y, 0}};
  n.knots = ClampedUniformKnots(4, 3);
  AddPieces(w, n, e);
  return 0;
}

int MakeOutlines(const std::string& ttf, const fs::path& out) {
  FT_Library lib;
  FT_Face face;
  if (FT_Init_FreeType(&lib) || FT_New_Face(lib, ttf.c_str(), 0, &face)) {
    std::fprintf(stderr, "%s: not readable by FreeType\n", ttf.c_str());
    return 1;
  }
  if (FT_Load_Char(face, 'H', FT_LOAD_NO_SCALE)) return 1;
  FT_BBox box;
  FT_Outline_Get_CBox(&face->glyph->outline, &box);
  const double scale = 1.0 / static_cast<double>(box.yMax);
  FT_Outline_Funcs funcs{};
  funcs.move_to = MoveTo;
  funcs.line_to = LineTo;
  funcs.conic_to = ConicTo;
  funcs.cubic_to = CubicTo;
  fs::create_directories(out);
  int written = 0;
  for (char c : Characters()) {
    if (FT_Load_Char(face, static_cast<FT_ULong>(static_cast<unsigned char>(c)), FT_LOAD_NO_SCALE)) continue;
    OutlineWalk w;
    w.scale = scale;
    FT_Outline_Decompose(&face->glyph->outline, &funcs, &w);
    if (w.segs.empty()) continue;
    FT_Outline_Get_BBox(&face->glyph->outline, &box);
    if (!WriteCharacter((out / FileFor(c)).string(), w.segs, box.xMin * scale)) return 1;
    ++written;
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  std::printf("%s: %d characters\n", out.string().c_str(), written);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make-fonts HERSHEY_DIR DEJAVU_SANS_BOLD_TTF OUT_DIR\n");
    return 2;
  }
  const fs::path hershey = argv[1], out = argv[3];
  int bad = MakeHershey((hershey / "futural.jhf").string(), out / "TEXT");
  bad |= MakeHershey((hershey / "rowmans.jhf").string(), out / "ROMAN");
  bad |= MakeOutlines(argv[2], out / "SOLID");
  return bad;
}
