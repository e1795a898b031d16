#pragma once
// Colour codes to RGB: the 16-colour palette, the special colours of codes
// 16 to 23, the highlight, and the rule that nothing is drawn in the
// background colour.

#include <array>
#include <optional>

#include "base/default_colours.h"
#include "view/canvas.h"

namespace zk {

// The classic 16-colour palette, index 0 black to 15 bright white.
Rgb PaletteColour(int index);

// The colours of codes 16 to 23 other than the derived feed shade.
struct SpecialColours {
  Rgb stop{0, 192, 192};
  Rgb chain{224, 224, 128};
  Rgb group{192, 32, 224};
  Rgb background{0, 0, 0};
  Rgb rapid{96, 160, 224};
  Rgb feed{224, 96, 128};
  Rgb taper{128, 96, 128};
};

// Each non-zero component of the feed colour plus 32, less 64 past 255.
Rgb FeedShade(Rgb feed);

// The highlight colour: the palette colour of (current colour mod 15) as a
// colour value, plus 104.
Rgb HighlightColour(int currentColour);

struct ColourContext {
  bool thumbnail = false;   // the thumbnail picture: code 15 draws as code 0
  bool printing = false;    // code 15 prints black
  bool erasing = false;     // background colour allowed
  int currentColour = 15;   // drawing colour, for the highlight
  Rgb previous{};           // what codes 24..99 keep
  // The surface's own background when it is not the drawing window's (the
  // thumbnail picture is black): what the clash rule compares with.
  std::optional<Rgb> background;
};

struct ResolvedColour {
  int code = 0;  // the code actually drawn (bumped off the background)
  Rgb rgb{};
};

struct Palette {
  SpecialColours special;
  // Palette index of each user layer's colour (layers 0..9).
  std::array<int, 10> layerColour = kDefaultLayerColours;

  // The RGB of a code, without the background rule.
  Rgb colourOf(int code, const ColourContext& ctx) const;
  // The renderer's resolution: a code whose colour equals the background (and
  // that is not an erase, nor the dimension code 1008) moves to the next code,
  // codes above 18 wrapping to 0, until it shows.
  ResolvedColour resolve(int code, const ColourContext& ctx) const;
  Rgb layerRgb(int layer) const;
};

}  // namespace zk
