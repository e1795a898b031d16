// Machining fonts: the reader's font mode, finding fonts and character
// files, and laying text out along a line and around a circle.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>

#include "files/geometry_file.h"
#include "ops/append.h"
#include "test_env.h"
#include "text/machining_fonts.h"
#include "text/text_layout.h"

namespace zk {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::WriteFileBytes;

const std::string kShipped = std::string(ZK_SOURCE_DIR) + "/data/fonts";

struct Box {
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  void add(double x, double y) {
    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  }
};

// The true extents of elements: lines by their ends, arcs by their ends and
// every quadrant point inside their sweep.
Box Extents(const std::vector<WorkElem>& elements, size_t first = 0, size_t count = SIZE_MAX) {
  Box b;
  for (size_t i = first; i < elements.size() && i - first < count; ++i) {
    const auto& x = elements[i].x;
    if (elements[i].type == et::Arc) {
      const auto at = [&](double deg) {
        const double a = deg * std::numbers::pi / 180;
        b.add(x[1] + x[4] * std::cos(a), x[2] + x[4] * std::sin(a));
      };
      at(x[5]);
      at(x[6]);
      for (double q = 0; q < 720; q += 90)
        if (q > x[5] && q < x[6]) at(q);
    } else {
      b.add(x[1], x[2]);
      if (elements[i].type != et::Point) b.add(x[4], x[5]);
    }
  }
  return b;
}

TEST(FontReader, ReadsElementLinesOnlyAndMeasuresTheTrueWidth) {
  struct Case {
    const char* name;
    const char* text;
    size_t elements;
    double width;
  };
  const Case cases[] = {
      // The header, layer table and chain section are passed over.
      {"header and chain skipped",
       "WINDOW##  0, 9, 0, 9, 1, 2, 3, 4 , 0 , 0 ,-1 , 5.165, 10\r\nELEMENTS 12,0,0\r\nFONTS,Arial, 10, 3\r\n"
       "LAYER    0000000000, 1,1,1,1,1,1,1,1,1,1,a,b,c,d,e,f,g,h,i,j\r\nCHAIN one\r\n"
       "LINE 0,0,0,0.4,1,0,7,0,0,0\r\nLINE 0.4,1,0,0.8,0,0,7,0,0,0\r\n",
       2, 0.8},
      // An arc through 0° reaches further right than its ends.
      {"arc through 0 degrees", "ARC 0.3,0.5,0,0.5,270,450,1,7,0,1,0\r\n", 1, 0.8},
      {"arc away from 0 degrees", "ARC 0.5,0.5,0,0.5,90,270,1,7,0,1,0\r\n", 1, 0.5},
      {"full circle", "CIRCLE 0.5,0.5,0,0.25,0,360,1,7,0\r\n", 1, 0.75},
      {"nothing drawn", "FONTS,Arial, 10, 3\r\nrubbish line\r\n", 0, 0},
  };
  for (const Case& c : cases) {
    const FontCharacter ch = ReadFontCharacter(c.text);
    EXPECT_EQ(ch.elements.size(), c.elements) << c.name;
    EXPECT_NEAR(ch.width, c.width, 1e-12) << c.name;
  }
  EXPECT_EQ(ReadFontCharacter("rubbish line\r\nLINE 0,0,0,1,1,0,7,0,0,0\r\n").unreadLines, 1);
}

TEST(FontFiles, NamesFoldersAndCharacterFiles) {
  // The fifteen punctuation characters have names of their own, in order.
  const std::u32string punctuation = U",;?\":.'&!+-/*=\\";
  const char* names[] = {"comma", "semicoln", "question", "squotes", "colon", "period", "quote", "and",
                         "excl",  "plus",     "minus",    "divide",  "times", "equal",  "slash"};
  for (size_t i = 0; i < punctuation.size(); ++i)
    EXPECT_EQ(CharacterFileName(punctuation[i]), std::string(names[i]) + ".zkr");
  EXPECT_EQ(CharacterFileName(U'A'), "A.zkr");
  EXPECT_EQ(CharacterFileName(U'\u00e9'), "\xc3\xa9.zkr");
  EXPECT_EQ(CharacterFileName(U' '), "");
  EXPECT_EQ(CharacterFileName(U'\t'), "");

  for (const char* bad : {"", ".", "..", "../TEXT", "a/b", "a\\b", "C:x", "x..y"}) EXPECT_FALSE(IsFontName(bad)) << bad;
  for (const char* good : {"Text", "SOLID", "My Font", "f-1"}) EXPECT_TRUE(IsFontName(good)) << good;
  EXPECT_EQ(FontNamesOf(" Text, Roman ,,Solid "), (std::vector<std::string>{"Text", "Roman", "Solid"}));

  TempDir dir;
  fs::create_directories(dir.path() / "TEXT");
  fs::create_directories(dir.path() / "Solid");
  fs::create_directories(dir.path() / "OUTSIDE");
  const std::vector<std::string> roots{dir.path().string()};
  // Upper-cased exactly first, then ignoring case; only folders that exist.
  EXPECT_EQ(FindFontFolder(roots, "text"), (dir.path() / "TEXT").string());
  EXPECT_EQ(FindFontFolder(roots, "SOLID"), (dir.path() / "Solid").string());
  EXPECT_EQ(FindFontFolder(roots, "Roman"), "");
  EXPECT_EQ(FindFontFolder({(dir.path() / "TEXT").string()}, "../OUTSIDE"), "");
  EXPECT_EQ(AvailableFonts("Text,Roman,Solid,text", roots), (std::vector<std::string>{"Text", "Solid"}));
  // The program folder is looked in before the shipped fonts.
  EXPECT_EQ(FontRoots("/p", "/p/bin", "/src/data/fonts"),
            (std::vector<std::string>{"/p", "/p/data/fonts", "/p/bin/../data/fonts", "/src/data/fonts"}));
}

TEST(FontFiles, LowerCaseLettersPreferTheirOwnFile) {
  TempDir dir;
  const std::string line = "LINE 0,0,0,0.5,1,0,7,0,0,0\r\n";
  WriteFileBytes(dir.file("A.zkr"), line);
  WriteFileBytes(dir.file("B.zkr"), line);
  WriteFileBytes(dir.file("Lb.zkr"), "LINE 0,0,0,0.25,0.5,0,7,0,0,0\r\n");
  WriteFileBytes(dir.file("comma.zkr"), line);
  MachiningFont font(dir.path().string());
  // a: no La.zkr, so the letter's own file (found ignoring case).
  EXPECT_EQ(font.characterPath(U'a'), dir.file("A.zkr"));
  EXPECT_EQ(font.characterPath(U'b'), dir.file("Lb.zkr"));
  EXPECT_EQ(font.characterPath(U','), dir.file("comma.zkr"));
  EXPECT_EQ(font.characterPath(U'c'), "");
  ASSERT_NE(font.character(U'b'), nullptr);
  EXPECT_DOUBLE_EQ(font.character(U'b')->width, 0.25);
  EXPECT_EQ(font.character(U'c'), nullptr);
}

TEST(FontText, WalksByCharacterNotByByte) {
  EXPECT_EQ(DecodeUtf8("A\xc3\xa9\xe2\x82\xac"), U"A\u00e9\u20ac");
  // A stray byte, a cut sequence and an overlong form each stand for themselves.
  EXPECT_EQ(DecodeUtf8("\xe9z"), std::u32string({0xE9, U'z'}));
  EXPECT_EQ(DecodeUtf8("x\xe2\x82"), std::u32string({U'x', 0xE2, 0x82}));
  EXPECT_EQ(DecodeUtf8("\xc0\xaf"), std::u32string({0xC0, 0xAF}));
}

// A font in memory: characters by code point.
struct MemoryFont {
  std::map<char32_t, FontCharacter> chars;
  void add(char32_t c, const char* text) { chars[c] = ReadFontCharacter(text); }
  CharacterSource source() const {
    return [this](char32_t c) -> const FontCharacter* {
      auto it = chars.find(c);
      return it == chars.end() ? nullptr : &it->second;
    };
  }
};

TEST(FontLayout, AdvancesByWidthAndSpacingWithGapsForBlanksAndMissingCharacters) {
  MemoryFont f;
  f.add(U'A', "LINE 0,0,0,0.8,1,0,7,0,0,0\r\n");
  f.add(U'B', "LINE 0,0,0.1,0.6,1,0.1,7,0,0,0\r\n");
  struct Case {
    std::u32string text;
    std::vector<double> x;  // where each placed character starts
    std::vector<char32_t> missing;
  };
  const Case cases[] = {
      {U"AB", {5, 5 + 8 + 2}, {}},
      // A blank advances by the width of the character before it plus S.
      {U"A B", {5, 5 + 2 * (8 + 2)}, {}},
      {U" A", {5 + 2}, {}},
      // A missing character leaves the same gap and is reported.
      {U"A?B", {5, 5 + 2 * (8 + 2)}, {U'?'}},
  };
  for (const Case& c : cases) {
    const TextLayout l = LayOutText({c.text}, false, 10, 2, {5, 7}, f.source());
    ASSERT_EQ(l.characters.size(), c.x.size());
    for (size_t i = 0; i < c.x.size(); ++i) {
      const Box b = Extents(l.elements, l.characters[i].first, l.characters[i].count);
      EXPECT_NEAR(b.x0, c.x[i], 1e-12);
      EXPECT_NEAR(b.y0, 7, 1e-12);
      EXPECT_NEAR(b.y1, 17, 1e-12);
    }
    EXPECT_EQ(l.missing, c.missing);
  }
  // z is scaled, never moved.
  const TextLayout b = LayOutText({U"B"}, false, 10, 2, {5, 7}, f.source());
  EXPECT_NEAR(b.elements[0].x[3], 1, 1e-12);

  // Lines of a document: the first one height below the start, then 1.5 H apart.
  const TextLayout doc = LayOutText({U"A", U"", U"B"}, true, 10, 2, {5, 7}, f.source());
  ASSERT_EQ(doc.characters.size(), 2u);
  EXPECT_NEAR(doc.characters[0].base.y, -3, 1e-12);
  EXPECT_NEAR(doc.characters[1].base.y, -3 - 30, 1e-12);
  EXPECT_NEAR(doc.characters[1].base.x, 5, 1e-12);
}

TEST(FontLayout, ShippedTextAtHeightTenLandsWhereTheWidthsSay) {
  for (const char* name : {"TEXT", "ROMAN", "SOLID"}) {
    MachiningFont font(kShipped + "/" + name);
    TextRequest r;
    r.text = "AB 12";
    r.height = 10;
    r.spacingPercent = 20;
    r.at = {5, 7};
    const TextLayout l = LayOutRequest(font, r, ReadTextSource(r.text, ""));
    ASSERT_EQ(l.characters.size(), 4u) << name;
    EXPECT_TRUE(l.missing.empty()) << name;
    double pen = 5, previous = 0;
    size_t i = 0;
    for (char32_t c : std::u32string(U"AB 12")) {
      if (c == U' ') {
        pen += previous * 10 + 2;
        continue;
      }
      const FontCharacter* ch = font.character(c);
      ASSERT_NE(ch, nullptr);
      const Box own = Extents(ch->elements);
      const Box b = Extents(l.elements, l.characters[i].first, l.characters[i].count);
      EXPECT_NEAR(b.x0, pen, 1e-6) << name << " " << static_cast<char>(c);
      EXPECT_NEAR(b.x1, pen + ch->width * 10, 1e-6) << name << " " << static_cast<char>(c);
      EXPECT_NEAR(b.y0, 7 + own.y0 * 10, 1e-6) << name << " " << static_cast<char>(c);
      EXPECT_NEAR(b.y1, 7 + own.y1 * 10, 1e-6) << name << " " << static_cast<char>(c);
      pen += ch->width * 10 + 2;
      previous = ch->width;
      ++i;
    }
  }
}

TEST(FontLayout, AroundACircleTheMiddleSitsAtTheTopOrBottom) {
  MemoryFont f;
  f.add(U'I', "LINE 0,0,0,0,1,0,7,0,0,0\r\nLINE 0,0,0,0.5,0,0,7,0,0,0\r\n");
  const double R = 50, H = 10, S = 2;
  const Point2 c{100, 200};
  struct Case {
    bool top;
    double footRadius;  // baselines on the circle (top) or H outside it (bottom)
    double headRadius;
  };
  for (const Case& k : {Case{true, R, R + H}, Case{false, R + H, R}}) {
    TextLayout l = LayOutText({U"III"}, false, H, S, {0, 0}, f.source());
    BendAroundCircle(l, c, R, k.top, H, S);
    ASSERT_EQ(l.characters.size(), 3u);
    std::vector<double> angles;
    for (const PlacedCharacter& ch : l.characters) {
      // The stem: foot on the placing radius, head pointing away from (top)
      // or towards (bottom) the centre, on the same radius line.
      const WorkElem& stem = l.elements[ch.first];
      const double footR = std::hypot(stem.x[1] - c.x, stem.x[2] - c.y);
      const double headR = std::hypot(stem.x[4] - c.x, stem.x[5] - c.y);
      EXPECT_NEAR(std::min(footR, headR), std::min(k.footRadius, k.headRadius), 0.2);
      EXPECT_NEAR(std::max(footR, headR), std::max(k.footRadius, k.headRadius), 0.2);
      // The base stroke spans the character: its middle is the foot.
      const WorkElem& base = l.elements[ch.first + 1];
      const Point2 foot{(base.x[1] + base.x[4]) / 2, (base.x[2] + base.x[5]) / 2};
      EXPECT_NEAR(std::hypot(foot.x - c.x, foot.y - c.y), k.footRadius, 1e-9);
      angles.push_back(std::atan2(foot.y - c.y, foot.x - c.x) * 180 / std::numbers::pi);
    }
    // The middle character sits straight above (below) the centre, upright,
    // and the text reads left to right.
    const WorkElem& middle = l.elements[l.characters[1].first + 1];  // its base stroke
    EXPECT_NEAR((middle.x[1] + middle.x[4]) / 2, c.x, 1e-9);
    EXPECT_NEAR(middle.x[2], middle.x[5], 1e-9);
    EXPECT_NEAR(middle.x[2], k.top ? c.y + R : c.y - R - H, 1e-9);
    EXPECT_LT(l.elements[l.characters[0].first].x[1], l.elements[l.characters[2].first].x[1]);
    // Symmetric about the vertical, one character's width plus S apart on R.
    const double up = k.top ? 90 : -90;
    EXPECT_NEAR(angles[0] - up, -(angles[2] - up), 1e-9);
    EXPECT_NEAR(std::fabs(angles[0] - angles[1]), (0.5 * H + S) / (2 * std::numbers::pi * R) * 360, 1e-9);
  }
}

TEST(FontLayout, PlacedElementsTakeTheCurrentColourAndLayer) {
  test::StoreFixture s;
  MemoryFont f;
  f.add(U'A', "LINE 0,0,0,0.8,1,0,3,5,0,0\r\nARC 0.3,0.5,0,0.5,270,450,1,9,2,1,0\r\nLINE 0,0,0,0,0,0,7,0,0,0\r\n");
  const TextLayout l = LayOutText({U"AA"}, false, 10, 2, {0, 0}, f.source());
  AppendContext ctx;
  ctx.colour = 12;
  ctx.layer = 4;
  const int32_t before = s.store.count;
  const std::vector<int32_t> slots = PlaceTextElements(s.store, ctx, l);
  // The zero-length stroke is left out without a message.
  EXPECT_EQ(slots.size(), 4u);
  EXPECT_TRUE(s.host.messages.empty());
  for (int32_t slot : slots) {
    EXPECT_GT(slot, before);
    EXPECT_EQ(s.store.slot(slot).colour, 12);
    EXPECT_EQ(s.store.layerAt(slot), 4);
  }
}

TEST(FontText, DocumentSourceIsReadFromTheGeometryFolder) {
  TempDir dir;
  WriteFileBytes(dir.file("Plate.doc"), "AB\r\nC\xc3\xa9\n");
  const TextSource src = ReadTextSource("Plate.doc", dir.path().string());
  EXPECT_FALSE(src.missing);
  EXPECT_TRUE(src.multiLine);
  EXPECT_EQ(src.lines, (std::vector<std::u32string>{U"AB", U"C\u00e9"}));
  const TextSource gone = ReadTextSource("Gone.DOC", dir.path().string());
  EXPECT_TRUE(gone.missing);
  EXPECT_EQ(gone.docPath, dir.file("Gone.DOC"));
  // A plain string is itself, even when it names a file.
  EXPECT_FALSE(ReadTextSource("Plate.do", dir.path().string()).multiLine);
}

}  // namespace
}  // namespace zk
