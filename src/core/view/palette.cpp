/*
 * Maps colour codes to RGB through a fixed 16-entry palette, the adjustable special colours and
 * rules set by the drawing context. colourOf is the plain lookup; resolve calls it, then steps the
 * code forward until its colour differs from the background, and finally turns white into black
 * for printing. layerRgb goes through each layer's stored palette index.
 */
#include "view/palette.h"

#include "store/element.h"

namespace zk {

namespace {
constexpr std::array<Rgb, 16> kClassic{{{0, 0, 0},
                                         {0, 0, 128},
                                         {0, 128, 0},
                                         {0, 128, 128},
                                         {128, 0, 0},
                                         {128, 0, 128},
                                         {128, 128, 0},
                                         {192, 192, 192},
                                         {128, 128, 128},
                                         {0, 0, 255},
                                         {0, 255, 0},
                                         {0, 255, 255},
                                         {255, 0, 0},
                                         {255, 0, 255},
                                         {255, 255, 0},
                                         {255, 255, 255}}};
constexpr int kDimensionBlack = cc::DimensionFlag + 8;
}  // namespace

// Any index outside 0..15 falls back to black instead of reading past the table.
Rgb PaletteColour(int index) {
  if (index < 0 || index > 15) return kClassic[0];
  return kClassic[static_cast<size_t>(index)];
}

// Example: 240 becomes 272, past 255, so 208; 100 becomes 132; 0 stays 0.
Rgb FeedShade(Rgb feed) {
  auto shade = [](uint8_t c) -> uint8_t {
    if (c == 0) return 0;
    int v = c + 32;
    if (v > 255) v -= 64;
    return static_cast<uint8_t>(v);
  };
  return {shade(feed.r), shade(feed.g), shade(feed.b)};
}

// The modulo keeps the index in 0..14 and folds negatives up, so -1 picks 14; palette entry 15 is
// never the base.
Rgb HighlightColour(int currentColour) {
  int idx = currentColour % 15;
  if (idx < 0) idx += 15;
  return RgbOfValue(ColourValue(PaletteColour(idx)) + 104);
}

// The highlight test runs first so it wins over the range rules: negatives and 24..99 keep the
// previous colour, 100 and above are black, and what the switch leaves indexes the palette.
Rgb Palette::colourOf(int code, const ColourContext& ctx) const {
  if (code == cc::Highlight) return HighlightColour(ctx.currentColour);
  if (code < 0) return ctx.previous;
  if (code >= 100) return kClassic[0];
  if (code >= 24) return ctx.previous;
  switch (code) {
    case cc::Stop: return special.stop;
    case cc::Chain: return special.chain;
    case cc::Group: return special.group;
    case cc::Background: return special.background;
    case cc::Rapid: return special.rapid;
    case cc::Feed: return special.feed;
    case cc::FeedShade: return FeedShade(special.feed);
    case cc::Taper: return special.taper;
    default: break;
  }
  if (code == 15 && ctx.thumbnail) return kClassic[0];
  return kClassic[static_cast<size_t>(code)];
}

ResolvedColour Palette::resolve(int code, const ColourContext& ctx) const {
  // Thumbnail example: code 15 becomes 0, black, which equals the thumbnail's black background, so
  // the loop moves it to 1 and it draws navy.
  ResolvedColour out{code == 15 && ctx.thumbnail ? 0 : code, {}};
  out.rgb = colourOf(out.code, ctx);
  if (!ctx.erasing && code != kDimensionBlack) {
    // At most every code 0..18 once: some palette colour always differs.
    const Rgb bg = ctx.background.value_or(special.background);
    for (int guard = 0; guard < 24 && out.rgb == bg; ++guard) {
      out.code = out.code + 1 > 18 ? 0 : out.code + 1;
      out.rgb = colourOf(out.code, ctx);
    }
  }
  // Paper is white: white prints black.
  if (ctx.printing && out.code == 15) out = {0, kClassic[0]};
  return out;
}

Rgb Palette::layerRgb(int layer) const {
  // Layers outside 0..9 get white; an in-range layer whose stored index is outside 0..15 gets
  // black from PaletteColour.
  if (layer < 0 || layer > 9) return kClassic[15];
  return PaletteColour(layerColour[static_cast<size_t>(layer)]);
}

}  // namespace zk
