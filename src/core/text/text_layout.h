#pragma once
// Laying text out in machining-font characters: along a line from a start
// point, or bent around the top or bottom of a circle; and putting the laid
// out elements into the store.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/point.h"
#include "files/geometry_file.h"
#include "store/element.h"

namespace zk {

class ElementStore;
class Host;
class MachiningFont;
class MessageTable;
struct AppendContext;

enum class TextPlacement { Line, CircleTop, CircleBottom };

// The character drawing of a code point; null when the font has none.
using CharacterSource = std::function<const FontCharacter*(char32_t)>;

struct PlacedCharacter {
  char32_t c = 0;
  Point2 base;        // where its drawing's origin went (before any bending)
  double width = 0;   // its width times the height
  size_t first = 0;   // its elements in TextLayout::elements
  size_t count = 0;
};

struct TextLayout {
  std::vector<WorkElem> elements;
  std::vector<PlacedCharacter> characters;
  // Characters with no file, in order of appearance, each once per place.
  std::vector<char32_t> missing;
  // How far the pen went along the last line, from its start x.
  double travel = 0;
};

// The straight layout: lines one below the other (a multi-line source
// starts one height below `start` and steps down 1.5 heights a line). Each
// character's elements are scaled by `height` (z too) and moved by the pen;
// the pen then advances by its width times the height plus `spacing`. A
// blank or a missing character advances by the width of the character
// before it plus the spacing.
TextLayout LayOutText(const std::vector<std::u32string>& lines, bool multiLine, double height, double spacing,
                      Point2 start, const CharacterSource& source);

// Bends a straight layout that started at (0, 0) around a circle: across
// its top reading left to right with the baselines on the circle, or across
// its bottom with the baselines one height outside it. The middle of the
// text sits at the top (bottom) of the circle.
void BendAroundCircle(TextLayout& layout, Point2 centre, double radius, bool top, double height, double spacing);

// Appends the laid out elements at the current colour and layer. Stops when
// the store is full; returns the slots appended.
std::vector<int32_t> PlaceTextElements(ElementStore& store, const AppendContext& ctx, const TextLayout& layout);

// What the text dialog (or the command line) asks for.
struct TextRequest {
  std::string text;            // the text string, or the name of a ".DOC" file
  double height = 10;          // H
  double spacingPercent = 20;  // S = H x percent / 100
  Point2 at;                   // start of the line (line placement)
  TextPlacement mode = TextPlacement::Line;
  Point2 centre;               // the picked arc (circle placements)
  double radius = 0;
  double spacing() const { return height * spacingPercent / 100; }
};

// The lines a request lays out: the text string itself, or the lines of the
// ".DOC" file it names (a relative name is taken in the geometry folder).
struct TextSource {
  std::vector<std::u32string> lines;
  bool multiLine = false;
  std::string docPath;  // the file read, or the one that was missing
  bool missing = false;
};
bool IsDocSource(std::string_view text);
TextSource ReadTextSource(const std::string& text, const std::string& geometryFolder);

// The layout of a request: straight from its location, or bent around its
// circle. The height and radius are checked by the caller.
TextLayout LayOutRequest(MachiningFont& font, const TextRequest& request, const TextSource& source);

// "File [c] not found" (title "Error") once for each character missing.
void ReportMissingCharacters(Host& host, const MessageTable& texts, const std::vector<char32_t>& missing);

}  // namespace zk
