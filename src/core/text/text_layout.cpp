/*
 * Turns text into scaled font strokes and places them in the drawing. ReadTextSource gives the
 * lines, either the text itself or the lines of a ".DOC" file. LayOutRequest runs LayOutText with
 * the font's cached characters, and for circle modes bends the result with BendAroundCircle.
 * PlaceTextElements appends the strokes to the store, and ReportMissingCharacters reports the
 * characters that had no drawing.
 */
#include "text/text_layout.h"

#include <cmath>
#include <algorithm>
#include <numbers>

#include "base/host.h"
#include "base/message_table.h"
#include "base/msg_ids.h"
#include "base/paths.h"
#include "files/file_system.h"
#include "ops/append.h"
#include "text/machining_fonts.h"
#include "ops/transforms.h"
#include "store/element_store.h"

namespace zk {

namespace {

// The element scaled about the origin by h (z too) and moved by the pen.
WorkElem Scaled(const WorkElem& in, double h, Point2 pen) {
  WorkElem e = in;
  auto& x = e.x;
  // For arcs, x1 and x2 are the centre and x4 the radius, which scale. x5 and x6 are left
  // unchanged.
  switch (e.type) {
    case et::Arc:
    case et::ThickArc:
      x[1] = x[1] * h + pen.x;
      x[2] = x[2] * h + pen.y;
      x[3] *= h;
      x[4] *= h;
      break;
    case et::Point:
      x[1] = x[1] * h + pen.x;
      x[2] = x[2] * h + pen.y;
      x[3] *= h;
      break;
    default:
      // Two points; a thick line's last field is its half-width, which
      // scales as a z does.
      x[1] = x[1] * h + pen.x;
      x[2] = x[2] * h + pen.y;
      x[3] *= h;
      x[4] = x[4] * h + pen.x;
      x[5] = x[5] * h + pen.y;
      x[6] *= h;
      break;
  }
  return e;
}

}  // namespace

TextLayout LayOutText(const std::vector<std::u32string>& lines, bool multiLine, double height, double spacing,
                      Point2 start, const CharacterSource& source) {
  TextLayout out;
  Point2 pen = start;
  // In multi-line text the start point is the top of the first line, so its base sits one height
  // lower.
  if (multiLine) pen.y -= height;
  for (const std::u32string& line : lines) {
    double previous = 0;  // width of the character before, at height 1
    for (const char32_t c : line) {
      // A space is never looked up and is never reported as missing.
      const FontCharacter* ch = c == U' ' ? nullptr : source(c);
      if (c != U' ' && !ch) out.missing.push_back(c);
      if (ch) {
        // The record keeps where the character's strokes begin in out.elements, so that
        // BendAroundCircle can move them together.
        PlacedCharacter placed{c, pen, ch->width * height, out.elements.size(), 0};
        for (const WorkElem& e : ch->elements) {
          // Only points, lines, arcs and thick lines of a character are kept.
          if (e.type != et::Point && e.type != et::Line && e.type != et::Arc && e.type != et::ThickLine) continue;
          out.elements.push_back(Scaled(e, height, pen));
        }
        placed.count = out.elements.size() - placed.first;
        out.characters.push_back(placed);
        previous = ch->width;
      }
      // A space or missing character advances by the last drawn width, for example height 2,
      // spacing 0.5 and "A B" with A's width 0.8 put B 4.2 from the start.
      pen.x += previous * height + spacing;
    }
    // The travel is overwritten on each line, so it holds the last line's advance.
    out.travel = pen.x - start.x;
    if (multiLine) {
      pen.x = start.x;
      // Lines are spaced 1.5 heights apart.
      pen.y -= 1.5 * height;
    }
  }
  return out;
}

void BendAroundCircle(TextLayout& layout, Point2 centre, double radius, bool top, double height, double spacing) {
  const double dir = top ? 1.0 : -1.0;
  // Top text rests its feet on the circle, while bottom text is pushed out by one height so its
  // tops face the circle.
  const double placing = top ? radius : radius + height;
  const double turn = 2 * std::numbers::pi * radius;
  // The trailing spacing after the last character is not part of the length being centred.
  const double length = layout.travel - spacing;
  // With radius 10 and a length of 31.42, which is half the circumference, the top gives 180°, so
  // a foot at x = 0 lands at 180° and the end lands at 0°, centred on 90°.
  const double middle = dir * ((length / 2) / turn * 360 + 90);
  for (const PlacedCharacter& ch : layout.characters) {
    const Point2 foot{ch.base.x + ch.width / 2, ch.base.y};
    const double angle = middle - dir * foot.x / turn * 360;
    const double a = angle * std::numbers::pi / 180;
    const Point2 onCircle{centre.x + placing * std::cos(a), centre.y + placing * std::sin(a)};
    PointTransform t;
    t.centre = foot;
    // Rotating by angle minus 90 makes a character at the circle's top (90°) stay upright.
    t.angle = angle - dir * 90;
    t.dx = onCircle.x - foot.x;
    t.dy = onCircle.y - foot.y;
    for (size_t i = ch.first; i < ch.first + ch.count; ++i) TransformElement(layout.elements[i], t);
  }
}

std::vector<int32_t> PlaceTextElements(ElementStore& store, const AppendContext& ctx, const TextLayout& layout) {
  std::vector<int32_t> slots;
  // A stroke that scales to nothing is left out without a message each.
  const bool quiet = store.quietZeroLength;
  // The previous setting is saved and restored, so callers keep their own reporting.
  store.quietZeroLength = true;
  for (WorkElem e : layout.elements) {
    e.colour = ctx.colour;
    e.layer = ctx.layer;
    e.link = 0;
    e.value = 0;
    // Elements beyond the current capacity are left out.
    if (store.count >= store.capacity()) break;
    const int32_t slot = AppendWorkElem(store, e);
    // Only positive slot numbers are returned.
    if (slot > 0) slots.push_back(slot);
  }
  store.quietZeroLength = quiet;
  return slots;
}

bool IsDocSource(std::string_view text) {
  if (text.size() < 4) return false;
  std::string tail(text.substr(text.size() - 4));
  for (char& c : tail)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return tail == ".DOC";
}

TextSource ReadTextSource(const std::string& text, const std::string& geometryFolder) {
  TextSource src;
  // Plain text is a single line.
  if (!IsDocSource(text)) {
    src.lines.push_back(DecodeUtf8(text));
    return src;
  }
  src.multiLine = true;
  const std::string host = ToHostPath(text);
  // A relative ".DOC" path is taken from the geometry folder when there is one.
  src.docPath = IsAbsoluteSettingPath(host) || geometryFolder.empty() ? host : JoinPath(geometryFolder, host);
  std::string bytes;
  if (!FileExists(src.docPath) || ReadWholeFile(src.docPath, bytes)) {
    src.missing = true;
    return src;
  }
  size_t pos = 0;
  // Lines split at "\n" with a trailing "\r" removed, so "A\r\nB\n" gives {"A","B"} and an empty
  // file gives no lines.
  while (pos < bytes.size()) {
    size_t eol = bytes.find('\n', pos);
    if (eol == std::string::npos) eol = bytes.size();
    std::string_view line(bytes.data() + pos, eol - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    src.lines.push_back(DecodeUtf8(line));
    pos = eol + 1;
  }
  return src;
}

TextLayout LayOutRequest(MachiningFont& font, const TextRequest& r, const TextSource& source) {
  const CharacterSource chars = [&font](char32_t c) { return font.character(c); };
  if (r.mode == TextPlacement::Line) return LayOutText(source.lines, source.multiLine, r.height, r.spacing(), r.at, chars);
  // Circle text is laid out from the origin, so each foot's x is its distance along the text.
  TextLayout layout = LayOutText(source.lines, source.multiLine, r.height, r.spacing(), Point2{0, 0}, chars);
  BendAroundCircle(layout, r.centre, r.radius, r.mode == TextPlacement::CircleTop, r.height, r.spacing());
  return layout;
}

void ReportMissingCharacters(Host& host, const MessageTable& texts, const std::vector<char32_t>& missing) {
  std::vector<char32_t> told;
  for (const char32_t c : missing) {
    // Each distinct character is reported once, in first-seen order.
    if (std::find(told.begin(), told.end(), c) != told.end()) continue;
    told.push_back(c);
    host.messageBox(texts(msg::FileOpenBracket) + EncodeUtf8(c) + texts(msg::NotFound), texts(msg::Error), mb::Exclamation);
  }
}

}  // namespace zk
