/*
 * Checks how the display turns stored elements into canvas calls. The Redraw fixture sets a
 * 400×300 view at scale 1 with the drawing origin at pixel (400, 300), adds elements to the store,
 * runs the renderer into a RecordingCanvas, and inspects the recorded calls by kind, colour,
 * style, width and points. Other tests call ArcSegmentCount and Palette directly for segment
 * counts and colour resolution. Two file-level helpers, Contrast and Confusable, judge the default
 * colours against the background and against the colours of the example drawings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "base/support.h"
#include "test_env.h"
#include "view_fixture.h"

namespace zk {
namespace {

using test::ViewFixture;
using Kind = RecordingCanvas::Kind;

class Redraw : public ::testing::Test, public ViewFixture {
 protected:
  // Elements added first land in slot 11, which the single-slot tests below rely on.
  Redraw() { setView(1, 400, 300); }
  // Resolves a special colour code with an empty context, the same way the renderer's expectations
  // are written.
  Rgb special(int code) { return display.palette.colourOf(code, {}); }
  // Keeps only Line and Polyline calls, so points, markers and flushes do not shift the indexes
  // the tests check.
  std::vector<const RecordingCanvas::Call*> strokes() {
    std::vector<const RecordingCanvas::Call*> out;
    for (const auto& c : canvas.calls)
      if (c.kind == Kind::Line || c.kind == Kind::Polyline) out.push_back(&c);
    return out;
  }
};

TEST(ArcSegments, FollowTheDrawStepDeviation) {
  struct Case { double r, sweepDeg, scale; bool halved, wire; int want; };
  const Case cases[] = {
      {1, 360, 1, false, false, 7},     // step about 60.45 degrees
      {0.2, 360, 1, false, false, 1},   // radius below the deviation
      {1, 360, 1, true, false, 4},      // dotted: CInt(7 / 2) rounds half to even
      {1, 90, 1, false, false, 2},
      {1, 360, 100, false, false, 46},
      {1, 360, 1, false, true, 19},     // wire paths deviate a fifteenth as much
      {1e6, 360, 95400, false, false, 200000},
  };
  // The arguments are radius, sweep in radians, scale and a fixed deviation of 0.25, then the
  // dotted and wire flags. The count rises with scale, from 7 at scale 1 to 46 at scale 100 for
  // the same unit circle.
  for (const Case& c : cases)
    EXPECT_EQ(ArcSegmentCount(c.r, QZDEGTORAD(c.sweepDeg), c.scale, 0.25, c.halved, c.wire), c.want)
        << c.r << " " << c.sweepDeg << " " << c.scale;
}

TEST_F(Redraw, CirclesAreDrawnAsPolylinesWithTheExpectedSegments) {
  addArc(0, 0, 1, 0, 360);
  addArc(50, 50, 0.2, 0, 360);
  display.renderer.fullRedraw();
  // The unit circle is one closed polyline that starts and ends one pixel right of the centre. The
  // 0.2 circle, smaller than the deviation, is a single segment.
  const auto polys = canvas.of(Kind::Polyline);
  ASSERT_EQ(polys.size(), 2u) << canvas.describe();
  EXPECT_EQ(polys[0]->segments(), 7);
  EXPECT_EQ(polys[0]->pts.front(), (Pixel{401, 300}));
  EXPECT_EQ(polys[0]->pts.back(), (Pixel{401, 300}));
  EXPECT_EQ(polys[1]->segments(), 1);
}

TEST_F(Redraw, ArcsRunCounterClockwiseOnScreenForBothYDirections) {
  setView(10, 400, 300);
  addArc(0, 0, 10, 0, 90);
  // The quarter arc at scale 10 has a radius of 100 pixels and starts at (500, 300). It must end
  // 100 pixels above the centre for ySign 1 and below it for -1, that is, at 300 - 100 * s.
  for (int s : {1, -1}) {
    display.view.ySign = s;
    // Clearing the recording between passes keeps each pass's polylines apart.
    canvas.reset();
    display.renderer.fullRedraw();
    const auto polys = canvas.of(Kind::Polyline);
    ASSERT_EQ(polys.size(), 1u);
    EXPECT_EQ(polys[0]->pts.front(), (Pixel{500, 300}));
    EXPECT_EQ(polys[0]->pts.back(), (Pixel{400, 300 - 100 * s})) << s;
  }
}

TEST_F(Redraw, ColourOnTheBackgroundMovesToTheNextCode) {
  struct Case { Rgb background; int code; bool thumbnail; int want; };
  const Case cases[] = {
      {{255, 255, 255}, 15, false, 16},  // white on white: the stop colour
      {{0, 0, 0}, 0, false, 1},          // black on black: blue
      {{224, 224, 128}, 17, false, 18},  // chain colour on itself: group colour
      {{192, 32, 224}, 18, false, 0},    // codes above 18 wrap to 0
      {{0, 0, 0}, 15, true, 1},          // thumbnail white is black, then bumped
      {{0, 0, 0}, 1008, false, 1008},    // a flagged black dimension keeps its code
      {{0, 0, 0}, 150, false, 1},        // 100..999 draw black
  };
  for (const Case& c : cases) {
    Palette p;
    p.special.background = c.background;
    ColourContext ctx;
    ctx.thumbnail = c.thumbnail;
    EXPECT_EQ(p.resolve(c.code, ctx).code, c.want) << c.code;
    ctx.erasing = true;
    // When erasing, the code is kept unchanged, except thumbnail white (15), which becomes 0.
    EXPECT_EQ(p.resolve(c.code, ctx).code, c.code == 15 && c.thumbnail ? 0 : c.code) << "erase " << c.code;
  }
  // Through the renderer: the code drawn is handed back.
  display.palette.special.background = {255, 255, 255};
  addLine(0, 0, 10, 10, 0, 15);
  WorkElem e;
  ReadSlot(store, 11, e);
  // drawElement returns the code it actually drew, 16 here rather than the stored 15, and the
  // recorded line uses that code's colour.
  EXPECT_EQ(display.renderer.drawElement(e, kOwnColour), 16);
  EXPECT_EQ(canvas.of(Kind::Line).back()->colour, (Rgb{0, 192, 192}));
}

TEST_F(Redraw, ThumbnailDrawsOnItsOwnBlackBackgroundWithoutLinks) {
  display.palette.special.background = {255, 255, 255};
  RecordingCanvas thumb(64, 48);
  // The thumbnail has its own canvas and view, and becomes the current window, so fullRedraw draws
  // there and not into canvas.
  display.bind(kThumbnailWindow, &thumb);
  display.view.windows[kThumbnailWindow].now = {1, 32, 24};
  display.view.current = kThumbnailWindow;
  addLine(0, 0, 10, 0, 0, 15);                     // white: black in the thumbnail, then off the black
  add(et::Line, {0, 0, 5, 0, 10, 5, 0}, 12, 0, 3);  // a chain member keeps its own colour
  addPoint(0, 0);
  display.renderer.fullRedraw();
  const auto lines = thumb.of(Kind::Line);
  // Four lines: the white line, the chain member, and the two strokes of the point marker. The
  // marker's centre point is black, the thumbnail's own background, not the display's white.
  ASSERT_EQ(lines.size(), 4u) << thumb.describe();
  EXPECT_EQ(lines[0]->colour, PaletteColour(1));
  EXPECT_EQ(lines[1]->colour, PaletteColour(12));
  EXPECT_EQ(lines[2]->pts[0], (Pixel{31, 24}));  // a marker of half size
  EXPECT_EQ(thumb.of(Kind::Point).back()->colour, (Rgb{0, 0, 0}));
}

TEST_F(Redraw, SpecialColoursAndTheirDefaults) {
  Palette p;
  // Code 22 is derived from the feed colour. Code 42 gives back ctx.previous unchanged, and
  // layerRgb maps a layer's code through the palette, so code 12 gives red.
  EXPECT_EQ(p.colourOf(22, {}), (Rgb{192, 128, 160}));  // feed 224,96,128: 256 is over, so 192
  EXPECT_EQ(FeedShade({0, 250, 10}), (Rgb{0, 218, 42}));
  EXPECT_EQ(p.colourOf(23, {}), (Rgb{128, 96, 128}));
  EXPECT_EQ(HighlightColour(12), (Rgb{103, 1, 0}));  // 255 + 104 carries into green
  EXPECT_EQ(HighlightColour(16), (Rgb{104, 0, 128}));  // 16 mod 15 = 1: blue
  ColourContext keep;
  keep.previous = {1, 2, 3};
  EXPECT_EQ(p.colourOf(42, keep), (Rgb{1, 2, 3}));
  p.layerColour[3] = 12;
  EXPECT_EQ(p.layerRgb(3), (Rgb{255, 0, 0}));
}

// Contrast of two colours by relative luminance, 1 (none) to 21.
double Contrast(Rgb a, Rgb b) {
  auto lum = [](Rgb c) {
    auto lin = [](int v) {
      const double s = v / 255.0;
      return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
  };
  const double x = lum(a), y = lum(b);
  return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// Everything the program draws in a colour of its own choosing, the layers'
// colours of a fresh drawing and the special colours, shows on the default
// background: at least the contrast asked of lines and marks on a screen.
TEST(DefaultColours, StandOutAgainstTheBackground) {
  // Each of the first ten layers' default colours is resolved just as the renderer would draw it,
  // then compared with the default background.
  const Palette p;
  const Rgb background = p.special.background;
  ColourContext ctx;
  for (size_t layer = 0; layer < 10; ++layer) {
    const Rgb drawn = p.resolve(p.layerColour[layer], ctx).rgb;
    EXPECT_GE(Contrast(drawn, background), 3.0) << "layer " << layer;
  }
  // Checks codes 16 to 23 except the background itself; 3.0 is the least contrast required.
  for (int code = 16; code <= 23; ++code) {
    if (code == cc::Background) continue;
    EXPECT_GE(Contrast(p.colourOf(code, ctx), background), 3.0) << "code " << code;
  }
}

// Two colours a user takes for one: both grey and about as light, or both
// coloured with hues less than 30 degrees apart.
bool Confusable(Rgb a, Rgb b) {
  struct Hsv {
    double h, s, v;
  };
  auto hsv = [](Rgb c) {
    const double r = c.r / 255.0, g = c.g / 255.0, bl = c.b / 255.0;
    const double mx = std::max({r, g, bl}), mn = std::min({r, g, bl}), d = mx - mn;
    double h = 0;
    if (d > 0) h = mx == r ? std::fmod((g - bl) / d + 6, 6.0) : mx == g ? (bl - r) / d + 2 : (r - g) / d + 4;
    return Hsv{h * 60, mx > 0 ? d / mx : 0, mx};
  };
  const Hsv x = hsv(a), y = hsv(b);
  const bool greyX = x.s < 0.2, greyY = y.s < 0.2;
  // A grey and a coloured value are never confusable.
  if (greyX != greyY) return false;
  if (greyX) return std::fabs(x.v - y.v) < 0.2;
  const double dh = std::fabs(x.h - y.h);
  return std::min(dh, 360 - dh) < 30;
}

// The example drawings draw their free geometry in colours no chain, group
// or stop mark could be taken for: what is chained can be told from what
// is not.
TEST(DefaultColours, ExampleDrawingsKeepClearOfTheMarkColours) {
  const Palette p;
  ColourContext ctx;
  const Rgb marks[] = {p.special.chain, p.special.group, p.special.stop};
  // Reads every .geo file in data/examples under the source folder. Other record kinds are
  // skipped.
  for (const auto& entry : std::filesystem::directory_iterator(std::string(ZK_SOURCE_DIR) + "/data/examples")) {
    if (entry.path().extension() != ".geo") continue;
    std::istringstream in(test::ReadFileBytes(entry.path().string()));
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      std::string kind, f;
      fields >> kind;
      // After the keyword, the rest of the line is split on commas, and the colour is field 6 for
      // LINE, 7 for ARC and 3 for POINT. The assert stops a short record before it is indexed.
      const int colourField = kind == "LINE" ? 6 : kind == "ARC" ? 7 : kind == "POINT" ? 3 : -1;
      if (colourField < 0) continue;
      std::vector<std::string> values;
      while (std::getline(fields, f, ',')) values.push_back(f);
      ASSERT_GT(values.size(), static_cast<size_t>(colourField)) << line;
      const Rgb drawn = p.resolve(std::stoi(values[static_cast<size_t>(colourField)]), ctx).rgb;
      for (const Rgb mark : marks)
        EXPECT_FALSE(Confusable(drawn, mark)) << entry.path().filename() << ": " << line;
    }
  }
}

TEST_F(Redraw, HiddenLayersAreSkippedButLayerTenIsAlwaysDrawn) {
  // The first line is on hidden layer 3. The second is on layer 10, the only one drawn despite its
  // visible flag being cleared.
  addLine(0, 0, 10, 0, 3, 12);
  addLine(0, 0, 0, 10, 10, 10);
  store.layerVisible[3] = false;
  store.layerVisible[10] = false;  // the internal layer cannot be hidden
  display.renderer.fullRedraw();
  const auto s = strokes();
  ASSERT_EQ(s.size(), 1u) << canvas.describe();
  EXPECT_EQ(s[0]->colour, PaletteColour(10));
  canvas.reset();
  // Drawing slot 11 alone must also skip the hidden layer.
  display.renderer.drawSlot(11, kOwnColour);
  EXPECT_TRUE(strokes().empty());
}

TEST_F(Redraw, MembersAreDrawnAfterFreeGeometryInTheirChainOrGroupColour) {
  // Positive numbers are chains and negative ones groups; the hatch's number does not make it a
  // member. Free geometry (the hatch, then the last line) is drawn first in its own colours, then
  // members in stored order: chain, group, and -200 in the chain colour.
  add(et::Line, {0, 0, 0, 0, 10, 0, 0}, 12, 0, 5);      // chain 5
  add(et::Line, {0, 0, 5, 0, 10, 5, 0}, 12, 0, -3);     // group 3
  add(et::Line, {0, 0, 9, 0, 10, 9, 0}, 12, 0, -200);   // beyond MaximumChains: chain colour
  add(et::Hatch, {0, 0, 20, 0, 10, 20, 0}, 11, 0, 4);   // hatch number, not a chain
  addLine(0, 30, 10, 30, 0, 14);                        // free, stored last
  display.renderer.fullRedraw();
  const auto s = strokes();
  ASSERT_EQ(s.size(), 5u) << canvas.describe();
  EXPECT_EQ(s[0]->colour, PaletteColour(11));
  EXPECT_EQ(s[1]->colour, PaletteColour(14));
  EXPECT_EQ(s[2]->colour, special(cc::Chain));
  EXPECT_EQ(s[3]->colour, special(cc::Group));
  EXPECT_EQ(s[4]->colour, special(cc::Chain));
}

TEST_F(Redraw, AnnotationsComeLastAndTextOnlyInTheXyView) {
  add(et::Text, {0, 10, 20, 0, 0, 0, 3}, 9, 0, 0, 0, "HOLE\xC2\xAC" "2");
  addLine(0, 0, 10, 0);
  display.renderer.fullRedraw();
  ASSERT_EQ(canvas.calls.back().kind, Kind::Flush);
  const auto texts = canvas.of(Kind::Text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->text, "HOLE");
  // The text at (10, 20) lands at (410, 280), since drawing y grows upward. The drawn text stops
  // before the \xC2\xAC bytes, and it is recorded after the line, with Flush as the final call.
  EXPECT_EQ(texts[0]->pts[0], (Pixel{410, 280}));
  EXPECT_DOUBLE_EQ(texts[0]->height, 3);
  EXPECT_GT(texts[0] - &canvas.calls[0], canvas.of(Kind::Line)[0] - &canvas.calls[0]);

  // With the view rotated and tilted, text is left out and the line is still drawn.
  display.view.rotation = QZDEGTORAD(315);
  display.view.tilt = QZDEGTORAD(60);
  canvas.reset();
  display.renderer.fullRedraw();
  EXPECT_TRUE(canvas.of(Kind::Text).empty());
  EXPECT_EQ(canvas.of(Kind::Line).size(), 1u);
}

TEST_F(Redraw, DeletedAndInvalidElementsAreNotDrawn) {
  addLine(0, 0, 10, 0);
  // The 2e9 line is invalid and slot 11 is deleted, so nothing at all should be stroked; the reset
  // drops anything recorded while adding.
  addLine(0, 0, 2e9, 0);  // beyond the coordinate limit: invalid
  store.deleteElement(11, DeleteKind::Line, 1);
  canvas.reset();
  display.renderer.fullRedraw();
  EXPECT_TRUE(strokes().empty()) << canvas.describe();
}

TEST_F(Redraw, UnknownTypesAreReportedAndDrawingGoesOn) {
  WorkElem e;
  // Type 12 produces one message box titled "Type Error" with an exclamation style and one beep.
  // The negative types then draw nothing and add no message.
  e.type = 12;
  display.renderer.drawElement(e, 7);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "Error Type12 unknown");
  EXPECT_EQ(host.messages[0].title, "Type Error");
  EXPECT_EQ(host.messages[0].style, mb::Exclamation);
  EXPECT_EQ(host.beeps, 1);
  // Deleted and invalid elements of every type are quietly left out.
  for (int t : {-18, -13, -11, -4, -3, -1}) {
    e.type = static_cast<int16_t>(t);
    display.renderer.drawElement(e, 7);
  }
  EXPECT_EQ(host.messages.size(), 1u);
}

TEST_F(Redraw, AbortStopsTheRedrawWithoutRefreshing) {
  // Every clock read advances by 2000 while an abort is pending, so the redraw stops before the
  // 300th line. It must leave without a Flush and with store.busy and store.abort cleared, so
  // later redraws start clean.
  for (int i = 0; i < 300; ++i) addLine(i, 0, i, 10);
  host.scriptedClock = true;
  host.clockStep = 2000;
  host.abortRequested = true;
  display.renderer.fullRedraw();
  EXPECT_LT(strokes().size(), 300u);
  EXPECT_TRUE(canvas.of(Kind::Flush).empty());
  EXPECT_FALSE(store.busy);
  EXPECT_FALSE(store.abort);
}

TEST_F(Redraw, FarLinesAreClippedToTheCircleAroundTheWindow) {
  addLine(-1e6, 0, 0, 0);
  addLine(-1e6, 1e6, -1e6 + 1, 1e6);  // wholly beyond one edge
  display.renderer.fullRedraw();
  const auto lines = canvas.of(Kind::Line);
  ASSERT_EQ(lines.size(), 1u) << canvas.describe();
  // The far end is clipped to 400 - 500 = -100. The line wholly outside the circle records no Line
  // call.
  EXPECT_EQ(lines[0]->pts[0], (Pixel{-100, 300}));  // radius 500 about (400, 300)
  EXPECT_EQ(lines[0]->pts[1], (Pixel{400, 300}));
  EXPECT_EQ(canvas.of(Kind::Point).back()->pts[0], (Pixel{400, 300}));  // the end pixel is set
}

TEST_F(Redraw, LineStylesApplyToTheirElementOnly) {
  display.settings.lineStyle = true;
  // With line styles on, Dashed draws dotted, Heavy at width 3, and Centre as dash-dot, where the
  // arc's seven segments are halved to 4. The plain line keeps the solid width-1 pen, so styles do
  // not leak between elements.
  add(et::Line, {0, 0, 0, 0, 10, 0, 0}, 7, 0, 0, ls::Dashed);
  add(et::Line, {0, 0, 1, 0, 10, 1, 0}, 7, 0, 0, ls::Heavy);
  add(et::Arc, {0, 0, 0, 0, 1, 0, 360}, 7, 0, 0, ls::Centre);
  addLine(0, 2, 10, 2);
  display.renderer.fullRedraw();
  const auto s = strokes();
  ASSERT_EQ(s.size(), 4u);
  EXPECT_EQ(s[0]->style, PenStyle::Dot);
  EXPECT_EQ(s[1]->width, 3);
  EXPECT_EQ(s[2]->style, PenStyle::DashDot);
  EXPECT_EQ(s[2]->segments(), 4);  // seven halved
  EXPECT_EQ(s[3]->style, PenStyle::Solid);
  EXPECT_EQ(s[3]->width, 1);

  // With line styles off, every stroke is solid.
  display.settings.lineStyle = false;
  canvas.reset();
  display.renderer.fullRedraw();
  for (const auto* c : strokes()) EXPECT_EQ(c->style, PenStyle::Solid);
}

TEST_F(Redraw, PointMarkerIsACrossWithABackgroundCentre) {
  addPoint(0, 0);
  display.renderer.fullRedraw();
  const auto lines = canvas.of(Kind::Line);
  ASSERT_EQ(lines.size(), 2u);
  // The cross spans 397 to 404 across and 303 to 296 down. With their end pixels left off, these
  // strokes cover three pixels either side of (400, 300) plus one. The centre is then set in the
  // background colour.
  EXPECT_EQ(lines[0]->pts[0], (Pixel{397, 300}));
  EXPECT_EQ(lines[0]->pts[1], (Pixel{404, 300}));
  EXPECT_EQ(lines[1]->pts[0], (Pixel{400, 303}));
  EXPECT_EQ(lines[1]->pts[1], (Pixel{400, 296}));
  const auto centre = canvas.of(Kind::Point);
  ASSERT_EQ(centre.size(), 1u);
  EXPECT_EQ(centre[0]->colour, display.palette.special.background);
}

TEST_F(Redraw, ThickLinesTakeTheirWidthFromTheScale) {
  setView(10, 400, 300);
  add(et::ThickLine, {0, 0, 0, 0, 10, 0, 0.26}, 12);
  display.renderer.fullRedraw();
  const auto lines = canvas.of(Kind::Line);
  ASSERT_GE(lines.size(), 1u);
  EXPECT_EQ(lines[0]->width, 5);  // CInt(0.26 * 2 * 10)
  EXPECT_EQ(lines[0]->colour, PaletteColour(12));
  // Both ends then carry background-coloured markers.
  const auto bg = canvas.inColour(display.palette.special.background);
  // The thick line's two ends each carry background-coloured marker calls, six in all. With
  // showOutline on, the ends become two black polylines.
  EXPECT_EQ(bg.size(), 6u);

  display.settings.showOutline = true;
  canvas.reset();
  display.renderer.fullRedraw();
  EXPECT_EQ(canvas.of(Kind::Polyline).size(), 2u);  // the two end caps
  EXPECT_EQ(canvas.of(Kind::Polyline)[0]->colour, (Rgb{0, 0, 0}));
}

TEST_F(Redraw, EraseUsesTheBackgroundAndHighlightIsReversible) {
  addLine(0, 0, 10, 0, 0, 15);
  // Erasing redraws the element in the background colour whatever its own code.
  display.renderer.eraseSlot(11);
  auto lines = canvas.of(Kind::Line);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]->colour, display.palette.special.background);
  canvas.reset();
  display.renderer.currentColour = 2;
  // Highlighting uses not-XOR in HighlightColour of the current colour, so drawing it a second
  // time removes it.
  display.renderer.highlightSlot(11);
  lines = canvas.of(Kind::Line);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]->mode, DrawMode::NotXorPen);
  EXPECT_EQ(lines[0]->colour, HighlightColour(2));
}

TEST_F(Redraw, SelectionAndHighlightedSlotsAreDrawnOverTheDrawing) {
  addLine(0, 0, 10, 0);
  addLine(0, 5, 10, 5);
  // The two lines come first, so overlay strokes start at index 2: the selection is dotted in the
  // chain colour, and the last stroke is the not-XOR highlight.
  display.renderer.selection = {11, 12};
  display.renderer.highlighted = {12, 0};
  display.renderer.fullRedraw();
  const auto s = strokes();
  ASSERT_EQ(s.size(), 5u);
  EXPECT_EQ(s[2]->style, PenStyle::Dot);
  EXPECT_EQ(s[2]->colour, special(cc::Chain));
  EXPECT_EQ(s[4]->mode, DrawMode::NotXorPen);
}

TEST_F(Redraw, ToolpathMovesUseTheirColourAndStyleThenRestore) {
  WorkElem rapid;
  rapid.type = et::Line;
  rapid.x = {0, 0, 0, 0, 10, 0, 0};
  rapid.layer = kInternalLayer;
  // The rapid runs from (0, 0) to (10, 0) dotted. The feed starts at (10, 0), where the rapid
  // ended, and with no style given it draws solid, so the dotted pen was not left set.
  display.renderer.drawToolpathMove(rapid, cc::Rapid, PenStyle::Dot);
  WorkElem feed = rapid;
  feed.x = {0, 10, 0, 0, 10, 10, 0};
  display.view.toolpathDisplayed = true;
  display.renderer.drawToolpathMove(feed, cc::Feed);
  EXPECT_TRUE(display.renderer.lastMoveJoined);
  const auto lines = canvas.of(Kind::Line);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]->style, PenStyle::Dot);
  EXPECT_EQ(lines[0]->colour, special(cc::Rapid));
  EXPECT_EQ(lines[1]->style, PenStyle::Solid);
  EXPECT_EQ(lines[1]->colour, special(cc::Feed));
  // A toolpath point is a radius-2 circle in the stop colour.
  display.renderer.drawToolpathPoint(10, 10, 0);
  ASSERT_EQ(canvas.of(Kind::Circle).size(), 1u);
  EXPECT_EQ(canvas.of(Kind::Circle)[0]->radius, 2);
  EXPECT_EQ(canvas.of(Kind::Circle)[0]->colour, special(cc::Stop));
}

TEST_F(Redraw, NothingFarOutsideTheSixteenBitRangeReachesTheSurface) {
  // At scale 95400 the radius-1000 arc and the line reach pixel coordinates in the tens of
  // millions, yet every recorded point must stay within ±32767.
  setView(95400, 400, 300);
  addArc(0, 0, 1000, 0, 360);
  addLine(-500, -400, 700, 900);
  display.renderer.fullRedraw();
  for (const auto& c : canvas.calls)
    for (const Pixel& p : c.pts) {
      EXPECT_LE(std::abs(p.x), 32767);
      EXPECT_LE(std::abs(p.y), 32767);
    }
}

}  // namespace
}  // namespace zk
