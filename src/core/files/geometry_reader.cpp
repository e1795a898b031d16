// Reading geometry files into the store. Lines are matched by keyword after
// all blanks are removed; unknown lines are skipped and fields that are not
// numbers read as 0, so damaged files load as far as they make sense.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "files/file_system.h"
#include "files/geometry_file.h"
#include "base/number_format.h"
#include "base/number_text.h"
#include "base/support.h"
#include "base/tolerances.h"
#include "base/host.h"
#include "base/message_table.h"
#include "base/msg_ids.h"
#include "store/element_store.h"

namespace zk {

// Maps an older-layout colour code into the range 0..15. Sixteen listed codes get fixed places;
// any other code is reduced modulo 16, and the second modulo keeps negatives in range. For
// example, -3 gives ((-3 % 16) + 16) % 16 = 13, and 20 gives 4. In this file it is applied only to
// element types below 5 read under a layout other than Current.
int TranslateOldColour(int c) {
  switch (c) {
    case 1: return 0;
    case 3: return 1;
    case 11: return 2;
    case 13: return 3;
    case 51: return 4;
    case 105: return 5;
    case 61: return 6;
    case 94: return 7;
    case 63: return 8;
    case 5: return 9;
    case 21: return 10;
    case 25: return 11;
    case 101: return 12;
    case 103: return 13;
    case 121: return 14;
    case 125: return 15;
    default: return ((c % 16) + 16) % 16;
  }
}

namespace {

// None stands for a line whose blank-free text begins with no known keyword.
enum class Keyword { None, Chain, Point, Line, Hand, Hatch, Arc, Circle, Dim, Window, Elements, Fonts, Text, Layer };

struct KeywordName {
  Keyword k;
  std::string_view name;
};
// Match takes the first name that is a prefix of the line, so any text after it stays in the rest:
// "LINES1,2" matches LINE with rest "S1,2". A name that begins with another name must therefore be
// listed before it.
constexpr KeywordName kKeywords[] = {
    {Keyword::Chain, "CHAIN"},   {Keyword::Point, "POINT"},   {Keyword::Line, "LINE"},
    {Keyword::Hand, "HAND"},     {Keyword::Hatch, "HATCH"},   {Keyword::Arc, "ARC"},
    {Keyword::Circle, "CIRCLE"}, {Keyword::Dim, "DIM"},       {Keyword::Window, "WINDOW"},
    {Keyword::Elements, "ELEMENTS"}, {Keyword::Fonts, "FONTS"}, {Keyword::Text, "TEXT"},
    {Keyword::Layer, "LAYER"},
};

// Only ASCII lower-case letters of s are folded, by subtracting 32. The prefix is never folded, so
// it must already be upper case: "line" matches "LINE", but a lower-case prefix would never match.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (c != prefix[i]) return false;
  }
  return true;
}

// keywordLength is written only on a match; on None it keeps whatever the caller set, which is why
// Classify starts it at 0.
Keyword Match(std::string_view stripped, size_t& keywordLength) {
  for (const KeywordName& k : kKeywords) {
    if (StartsWithNoCase(stripped, k.name)) {
      keywordLength = k.name.size();
      return k.k;
    }
  }
  return Keyword::None;
}

// Fields after the thirteenth are ignored. The array gets one extra entry so that index i is field
// i of the line and index 0 is never set.
constexpr int kMaxFields = 13;

// Fields 1..13 after the keyword, each a leading-number conversion.
struct Fields {
  // The zero-initialisation makes every field a short line lacks read as 0.
  std::array<double, kMaxFields + 1> f{};
  double operator[](int i) const { return f[static_cast<size_t>(i)]; }
};

// Splits on commas and converts each piece with Val, stopping after the last comma or at field 13.
// For example "3,4" sets f[1]=3 and f[2]=4 and leaves f[3..13] at 0. A trailing comma yields one
// more, empty, field.
Fields ParseFields(std::string_view rest) {
  Fields out;
  int i = 1;
  size_t pos = 0;
  while (i <= kMaxFields) {
    const size_t comma = rest.find(',', pos);
    const std::string_view field = rest.substr(pos, comma == std::string_view::npos ? rest.npos : comma - pos);
    out.f[static_cast<size_t>(i)] = Val(field);
    ++i;
    if (comma == std::string_view::npos) break;
    pos = comma + 1;
  }
  return out;
}

// Clamps to the int16 range. The negated comparisons also send NaN to -32768, because NaN fails v
// > -32768. Values in between are rounded half away from zero: 2.5 gives 3 and -2.5 gives -3.
int16_t ToInt16(double v) {
  if (!(v > -32768.0)) return -32768;
  if (!(v < 32767.0)) return 32767;
  return static_cast<int16_t>(std::lround(v));  // Val of an integer field rounds, as the files expect
}

// Only spaces and tabs are trimmed; a carriage return or other whitespace stays.
std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// True when some comma-separated field of `fields` starts with a number.
bool AnyNumber(std::string_view fields) {
  // The <= bound lets an empty field after a final comma be examined too. A field counts only when
  // Val consumed some of it and it holds a digit, so a lone sign or point never makes a line
  // understood.
  size_t pos = 0;
  while (pos <= fields.size()) {
    const size_t comma = fields.find(',', pos);
    const std::string_view field = fields.substr(pos, comma == std::string_view::npos ? fields.npos : comma - pos);
    size_t used = 0;
    Val(field, &used);
    if (used > 0 && field.find_first_of("0123456789") != std::string_view::npos) return true;
    if (comma == std::string_view::npos) break;
    pos = comma + 1;
  }
  return false;
}

// One line of the file as the reader sees it: the keyword, and whether the
// line is blank, understood, or neither. A keyword alone or with no number
// after it (a DXF entity name, a damaged line) is not understood: acting on
// it would only put elements at the origin.
struct LineView {
  Keyword k = Keyword::None;
  // rest and numeric are views into the string passed to Classify, so they are valid only until
  // the next Classify call clears and refills it.
  std::string_view rest;     // after the keyword, blanks removed
  std::string_view numeric;  // the part that holds the numbers
  bool blank = false;
  bool understood = false;
};

// Removes only spaces; tabs stay. This means "L I N E 1,2" reads as LINE. The rule for being
// understood depends on the keyword: CHAIN needs any text after it, FONTS a comma right after it,
// LAYER a first flag of 0 or 1, WINDOW a number after any leading '#', and every other keyword a
// number in its numeric part. "CIRCLE" alone is therefore skipped, and so is "TEXT;1,2", whose
// numeric part is empty.
LineView Classify(std::string_view raw, std::string& stripped) {
  LineView v;
  stripped.clear();
  for (char c : raw)
    if (c != ' ') stripped += c;
  // An empty line, or one holding only tabs and control whitespace once its spaces are gone,
  // counts as blank and is never reported.
  v.blank = stripped.find_first_not_of("\t\r\f\v") == std::string::npos;
  if (v.blank) return v;
  size_t kwLen = 0;
  v.k = Match(stripped, kwLen);
  if (v.k == Keyword::None) return v;
  v.rest = std::string_view(stripped).substr(kwLen);
  // Text strings may hold commas: numbers come only from the part before ";".
  v.numeric = v.rest;
  if (v.k == Keyword::Text) {
    const size_t semi = v.numeric.find(';');
    if (semi != std::string_view::npos) v.numeric = v.numeric.substr(0, semi);
  }
  switch (v.k) {
    case Keyword::Chain: v.understood = !v.rest.empty(); break;
    case Keyword::Fonts: v.understood = !v.rest.empty() && v.rest.front() == ','; break;
    case Keyword::Layer: v.understood = !v.rest.empty() && (v.rest.front() == '0' || v.rest.front() == '1'); break;
    case Keyword::Window: {
      std::string_view f = v.rest;
      while (!f.empty() && f.front() == '#') f.remove_prefix(1);
      v.understood = AnyNumber(f);
      break;
    }
    default: v.understood = AnyNumber(v.numeric); break;
  }
  return v;
}

// The lines neither blank nor understood, counted with the first few numbers.
struct UnreadLines {
  // Only the first five line numbers are kept, while count goes on rising, so LineList can show
  // that more were skipped.
  static constexpr size_t kListed = 5;
  int count = 0;
  std::vector<int> first;
  void add(int lineNumber) {
    ++count;
    if (first.size() < kListed) first.push_back(lineNumber);
  }
};

// Walks the lines of `text`, calling f(raw line, line number) until it returns false.
template <typename F>
void ForEachLine(std::string_view text, F&& f) {
  // Editors that save UTF-8 may put a byte-order mark before the first keyword.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  // Line numbers start at 1 and are counted after the byte-order mark is removed, so they match
  // what an editor shows.
  size_t pos = 0;
  int number = 0;
  // A last line with no newline is still read. Text ending in '\n' yields no extra empty line,
  // because pos then equals the size and the loop stops.
  while (pos < text.size()) {
    size_t eol = text.find('\n', pos);
    if (eol == std::string_view::npos) eol = text.size();
    std::string_view raw = text.substr(pos, eol - pos);
    pos = eol + 1;
    // Only one carriage return is removed, so files with CRLF endings read the same as LF files.
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    if (!f(raw, ++number)) break;
  }
}

// True when no line of the text is understood although some are not blank:
// the file is something else (binary data, another format) and holds nothing
// to load. Stops at the first understood line, so a drawing costs one line.
bool NothingUnderstood(std::string_view text, UnreadLines& unread) {
  // Lines before the first understood one are recorded in unread. When a line is understood the
  // list is partial, but the caller uses it only when this returns true.
  std::string stripped;
  bool understood = false;
  ForEachLine(text, [&](std::string_view raw, int number) {
    const LineView v = Classify(raw, stripped);
    if (v.understood) {
      understood = true;
      return false;
    }
    if (!v.blank) unread.add(number);
    return true;
  });
  // Empty or all-blank text gives false (count 0), so it goes on to the normal read and loads
  // nothing.
  return !understood && unread.count > 0;
}

// For a count of 7 with first lines {2, 3, 5, 8, 9} this gives "2, 3, 5, 8, 9 ..."; for a count of
// 2 with {4, 6} it gives "4, 6".
std::string LineList(const UnreadLines& unread) {
  std::string s;
  for (size_t i = 0; i < unread.first.size(); ++i) {
    if (i > 0) s += ", ";
    s += std::to_string(unread.first[i]);
  }
  if (static_cast<size_t>(unread.count) > unread.first.size()) s += " ...";
  return s;
}

// Turns an element line into the working element `e`. False for keywords
// that are no element. The hatch-number maximum rises with each hatch line.
bool DecodeElement(Keyword k, const Fields& f, std::string_view raw, FileLayout layout, bool annotateHeights,
                   WorkElem& e, int& hatchMax) {
  // e is the store's shared working element, so link is cleared first to keep a previous line's
  // link from carrying over. Fields 1..6 always become coordinates. Colour, layer and value then
  // come from different fields per keyword: 4, 5 and 7 for POINT; 7, 8 and 10 for LINE, HAND and
  // HATCH; 8, 9 and 11 for ARC; 8 and 9 for CIRCLE; 7 and 8 for DIM; 4 and 5 for TEXT.
  e.link = 0;
  for (int i = 1; i <= 6; ++i) e.x[i] = f[i];
  switch (k) {
    case Keyword::Point:
      e.type = et::Point;
      e.colour = ToInt16(f[4]);
      e.layer = ToInt16(f[5]);
      e.value = f[7];
      break;
    case Keyword::Line:
    case Keyword::Hand:
    case Keyword::Hatch:
      e.type = static_cast<int16_t>(k == Keyword::Line ? et::Line : k == Keyword::Hand ? et::ThickLine : et::Hatch);
      e.colour = ToInt16(f[7]);
      e.layer = ToInt16(f[8]);
      e.value = f[10];
      if (k == Keyword::Hatch) {
        e.link = ToInt16(f[9]);
        // Hatch number 0 becomes 1. hatchMax keeps the largest number seen: hatch lines numbered 3
        // and then 1 leave it at 3.
        if (e.link == 0) e.link = 1;
        hatchMax = std::max<int>(hatchMax, e.link);
      }
      // The oldest layout kept hatch lines as lines with a colour above 99.
      if (k == Keyword::Line && layout == FileLayout::Oldest && e.colour > 99) {
        e.type = et::Hatch;
        e.colour = static_cast<int16_t>(e.colour - 100);
        e.link = static_cast<int16_t>(std::abs(ToInt16(f[9])));
        if (e.link == 0) e.link = 1;
        hatchMax = std::max<int>(hatchMax, e.link);
      }
      break;
    case Keyword::Arc:
      // When field 7 is 2, the arc is reflected across the y axis. A centre x of 10 with angles
      // 30..90 becomes centre x -10 with angles 90..150, since 180 - 90 = 90 and 180 - 30 = 150.
      if (f[7] == 2) {  // mirrored in x
        const double s = 180 - e.x[5];
        e.x[5] = 180 - e.x[6];
        e.x[6] = s;
        e.x[1] = -e.x[1];
      }
      e.type = et::Arc;
      // A negative radius is read as the same arc with start and end swapped. Radius -5 with
      // angles 0..90 becomes radius 5 with angles 90..0 before NormaliseArc.
      if (e.x[4] < 0) {
        std::swap(e.x[5], e.x[6]);
        e.x[4] = -e.x[4];
      }
      NormaliseArc(e.x[5], e.x[6]);
      e.colour = ToInt16(f[8]);
      e.layer = ToInt16(f[9]);
      e.value = f[11];
      break;
    // A circle is stored as an arc: its radius is made positive and it gets a full 0..360 sweep.
    case Keyword::Circle:
      e.type = et::Arc;
      e.x[4] = std::fabs(e.x[4]);
      e.x[5] = 0;
      e.x[6] = 360;
      e.colour = ToInt16(f[8]);
      e.layer = ToInt16(f[9]);
      e.value = 0;
      break;
    case Keyword::Dim: {
      // The element is Dimension2 only when field 10 equals that type exactly; any other value
      // gives Dimension.
      const int t = ToInt16(f[10]);
      e.type = static_cast<int16_t>(t == et::Dimension2 ? et::Dimension2 : et::Dimension);
      e.colour = ToInt16(f[7]);
      // Oldest-layout dimension colours above 99 are shifted by 900, so 105 becomes 1005.
      if (layout == FileLayout::Oldest && e.colour > 99) e.colour = static_cast<int16_t>(e.colour + 900);
      e.layer = ToInt16(f[8]);
      e.value = 0;
      break;
    }
    // The text is cut from raw rather than the stripped line, so its blanks survive. With ';' the
    // text is everything after the first one. Without ';' it is everything after the fifth comma,
    // so "TEXT1,2,3,4,5,Hi" gives "Hi"; fewer than five commas give an empty text. Either way x[3]
    // is zeroed unless the layout is Current and heights are annotated.
    case Keyword::Text: {
      e.type = et::Text;
      const size_t semi = raw.find(';');
      if (semi != std::string_view::npos) {
        e.text = std::string(raw.substr(semi + 1));
      } else {
        size_t p = 0;
        for (int commas = 0; commas < 5 && p != std::string_view::npos; ++commas) {
          p = raw.find(',', p);
          if (p != std::string_view::npos) ++p;
        }
        e.text = p == std::string_view::npos ? std::string() : std::string(raw.substr(p));
        e.x[6] = 0;
      }
      if (layout != FileLayout::Current || !annotateHeights) e.x[3] = 0;
      e.colour = ToInt16(f[4]);
      e.layer = ToInt16(f[5]);
      e.value = 0;
      break;
    }
    default:
      return false;
  }
  return true;
}

// A Reader's counters, chain flags and unread list start fresh only at construction, so both read
// entry points build a new Reader for each text. It holds references to the store, state, options
// and hooks, which must outlive it.
class Reader {
 public:
  Reader(ElementStore& store, DrawingState& state, const GeometryReadOptions& opts, const GeometryFileHooks& hooks)
      : store_(store), state_(state), opts_(opts), hooks_(hooks), host_(store.host()) {
    // Element lines before any WINDOW line decode with the layout the state already holds;
    // ReadGeometryFile sets that to Current just before constructing.
    result_.layout = state.layout;
  }

  GeometryReadResult run(std::string_view text, const std::string& name);

 private:
  void line(std::string_view raw, int number);
  void element(Keyword k, const Fields& f, std::string_view raw);
  void storeElement();
  void window(std::string_view stripped);
  void elements(std::string_view rest, const Fields& f);
  void fonts(std::string_view raw, const Fields& f);
  void layer(std::string_view raw);
  void chain(std::string_view raw);
  void progress();

  ElementStore& store_;
  DrawingState& state_;
  const GeometryReadOptions& opts_;
  const GeometryFileHooks& hooks_;
  Host& host_;
  GeometryReadResult result_;
  std::string stripped_;
  bool inChainSection_ = false;
  int chain_ = 0;            // chain of the open section (0: elements stay free)
  bool chainStarted_ = false;
  std::string chainName_;
  int progressEvery_ = 0;    // 0 until an ELEMENTS line sized the bar
  int stored_ = 0;
  double nextPumpMs_ = 0;
  int linesSincePumpCheck_ = 0;
  UnreadLines unread_;
};

// quietZeroLength is forced on for the whole read and restored afterwards. The abort flag is
// checked before each line. Events are pumped only on every 17th line, and only once 1200 ms have
// passed since the last pump. A true answer from pumpEvents sets abort, which stops the walk at
// the next line.
GeometryReadResult Reader::run(std::string_view text, const std::string& name) {
  result_.opened = true;
  const bool quietZero = store_.quietZeroLength;
  store_.quietZeroLength = true;  // a damaged line never interrupts a load with a message box
  if (!opts_.quiet && !name.empty()) host_.setStatus(store_.texts()(msg::ReadingFile) + name + "]");
  host_.setWaitCursor(true);
  nextPumpMs_ = host_.nowMs() + 1200.0;

  ForEachLine(text, [this](std::string_view raw, int number) {
    if (store_.abort) return false;
    // No value is left over from the previous line in the working element.
    store_.el.value = 0;
    if (++linesSincePumpCheck_ >= 17) {
      linesSincePumpCheck_ = 0;
      if (host_.nowMs() >= nextPumpMs_) {
        if (host_.pumpEvents()) store_.abort = true;
        nextPumpMs_ = host_.nowMs() + 1200.0;
      }
    }
    line(raw, number);
    return true;
  });
  result_.aborted = store_.abort;
  result_.unreadLines = unread_.count;
  result_.firstUnreadLines = unread_.first;
  // Any layout change made by WINDOW lines is handed back to the caller's state.
  state_.layout = result_.layout;
  if (!opts_.quiet && !name.empty()) host_.setStatus(store_.texts()(msg::LoadedFile) + FileNameOf(name) + "]");
  // A previous chain section is closed only when the next CHAIN line arrives, so the last open
  // section is closed here.
  if (inChainSection_ && chain_ != 0 && hooks_.endChain) hooks_.endChain(chain_);
  // Clearing abort here means the next read starts clean, even after a user interrupt.
  store_.abort = false;
  store_.quietZeroLength = quietZero;
  host_.setWaitCursor(false);
  // The bar is hidden only when an ELEMENTS line enabled progress counting.
  if (progressEvery_ && !opts_.quiet) host_.progressHide();
  return result_;
}

void Reader::progress() {
  ++stored_;
  // The bar moves only on every 27th stored element, and only after an ELEMENTS line set
  // progressEvery_.
  if (progressEvery_ && !opts_.quiet && stored_ % 27 == 0) host_.progressValue(stored_);
}

void Reader::line(std::string_view raw, int number) {
  const LineView v = Classify(raw, stripped_);
  if (!v.understood) {
    if (!v.blank) unread_.add(number);
    return;
  }
  const Keyword k = v.k;
  const std::string_view rest = v.rest;
  // Fields come from the numeric part for every keyword, even those whose handlers reread the raw
  // line.
  const Fields f = ParseFields(v.numeric);
  switch (k) {
    case Keyword::Chain: chain(raw); break;
    case Keyword::Window: window(stripped_); break;
    case Keyword::Elements: elements(rest, f); break;
    case Keyword::Fonts: fonts(raw, f); break;
    case Keyword::Layer: layer(raw); break;
    case Keyword::None: break;
    default: element(k, f, raw); break;
  }
}

// In preview, CHAIN lines are ignored, so all elements load free. Otherwise the previous section's
// chain is closed. The new chain is not opened here but by storeElement at the section's first
// point, line or arc, so a section holding none of these opens no chain. The name is the raw line
// trimmed, its first five characters removed, and trimmed again: " CHAIN Outer " gives "Outer".
void Reader::chain(std::string_view raw) {
  if (opts_.preview) return;
  if (inChainSection_ && chain_ != 0 && hooks_.endChain) hooks_.endChain(chain_);
  inChainSection_ = true;
  chainStarted_ = false;
  chain_ = 0;
  std::string_view name = TrimBlanks(raw);
  name.remove_prefix(std::min<size_t>(5, name.size()));
  chainName_ = std::string(TrimBlanks(name));
  result_.chainSections = true;
}

// hatchMax is copied in and written back only when the line decoded as an element.
void Reader::element(Keyword k, const Fields& f, std::string_view raw) {
  WorkElem& e = store_.el;
  int hatchMax = store_.hatchMax;
  if (!DecodeElement(k, f, raw, result_.layout, opts_.annotateHeights, e, hatchMax)) return;
  store_.hatchMax = hatchMax;
  // When linking into a group, only free non-hatch elements take the group number; hatch lines
  // keep their hatch number and chain sections keep their chain.
  if (opts_.link != 0 && !inChainSection_ && e.type != et::Hatch) e.link = static_cast<int16_t>(opts_.link);
  storeElement();
}

void Reader::storeElement() {
  WorkElem& e = store_.el;
  // A layer outside 0..9 falls back to the current layer, which a WINDOW line earlier in the file
  // may have set.
  if (e.layer > 9 || e.layer < 0) e.layer = static_cast<int16_t>(state_.currentLayer);
  // The oldest layout's legacy palette maps each old code to itself, so only
  // the translation of the older layouts below changes colours.
  if (result_.layout != FileLayout::Current && e.type < 5) e.colour = static_cast<int16_t>(TranslateOldColour(e.colour));

  // Inside a chain section the elements join the section's chain; degenerate
  // pieces are left out so the chain stays connected.
  if (inChainSection_) {
    // Lines whose two ends coincide and zero-radius arcs inside a section are dropped outright:
    // they are neither stored nor counted.
    if (e.type == et::Line && SamePoint(Point3{e.x[1], e.x[2], e.x[3]}, Point3{e.x[4], e.x[5], e.x[6]}))
      return;
    if (e.type == et::Arc && IsZeroRadius(e.x[4])) return;
    // The first point, line or arc opens the chain; without a beginChain hook, chain_ stays 0 and
    // the section's elements stay free.
    if (!chainStarted_ && (e.type == et::Point || e.type == et::Line || e.type == et::Arc)) {
      chainStarted_ = true;
      chain_ = hooks_.beginChain ? hooks_.beginChain(chainName_) : 0;
      // When the first element is a line or arc, a start point is stored before it. A line gives
      // its first end; an arc gives the point at its start angle, so centre (10, 0), radius 5 and
      // start 90° give about (10, 5). The point goes straight to SaveElem, so it is not drawn and
      // not counted in elementsRead. The saved copy is then restored into e.
      if (e.type != et::Point) {
        // The section's start point is the first element's start.
        const WorkElem first = e;
        e = {};
        e.type = et::Point;
        e.layer = first.layer;
        e.colour = first.colour;
        if (first.type == et::Line) {
          e.x = {0, first.x[1], first.x[2], first.x[3], 0, 0, 0};
        } else {
          const double a = QZDEGTORAD(first.x[5]);
          e.x = {0, first.x[1] + first.x[4] * std::cos(a), first.x[2] + first.x[4] * std::sin(a), first.x[3], 0, 0, 0};
        }
        e.link = static_cast<int16_t>(chain_);
        store_.count++;
        store_.SaveElem(store_.count);
        store_.countElement(et::Point, +1);
        if (hooks_.chainElement && chain_) hooks_.chainElement(chain_, store_.count);
        e = first;
      }
    }
    // Every element stored in the section from here on, except hatch lines, takes the chain's
    // number.
    if (chainStarted_ && e.type != et::Hatch) e.link = static_cast<int16_t>(chain_);
  }

  // SaveElem marks the layer as having data.
  const int32_t before = store_.count;
  store_.count++;
  store_.SaveElem(store_.count);
  if (store_.count == before) return;  // rejected (zero length) or refused (full)
  if (store_.abort && store_.count > store_.capacity()) {
    store_.count = before;
    return;
  }
  // The type is read back from the stored slot rather than from e. A negative type is neither
  // counted in elementsRead nor drawn.
  const int type = store_.typeAt(store_.count);
  store_.countElement(type, +1);
  if (type == et::Hatch) result_.hatchRead = true;
  if (type >= 0) ++result_.elementsRead;
  if (inChainSection_ && chain_ && hooks_.chainElement) hooks_.chainElement(chain_, store_.count);
  // Free elements and hatch lines are drawn in their own colour. A link from -maximumChains to -1
  // gives the group colour, and any other non-zero link gives the chain colour, which a preview
  // shows as the element's own. With the default of 99, link -5 is a group, while -120 and 3 are
  // chains. Elements whose own colour is at or above DimensionFlag get that flag added.
  if (hooks_.drawElement && type >= 0) {
    const int link = store_.slot(store_.count).link;
    int colour = kOwnColour;
    if (link != 0 && type != et::Hatch) {
      colour = (link < 0 && link >= -opts_.maximumChains) ? cc::Group : cc::Chain;
      if (colour == cc::Chain && opts_.preview) colour = kOwnColour;
      const int own = store_.slot(store_.count).colour;
      if (colour != kOwnColour && own >= cc::DimensionFlag) colour += cc::DimensionFlag;
    }
    hooks_.drawElement(store_.count, colour);
  }
  progress();
}

// The layout comes from '#' marks right after "WINDOW" in the blank-free line: two give Current,
// one gives Intermediate, none gives Oldest. The layout is set even when linking into a group,
// while the view is left alone. Fields: 1..4 extents, 5..6 origin, 7 scale, 8 layer, 9 rotation,
// 10 tilt, 11 axes (Current only), 13 font height.
void Reader::window(std::string_view stripped) {
  if (stripped.size() >= 8 && stripped[6] == '#' && stripped[7] == '#') {
    result_.layout = FileLayout::Current;
  } else if (stripped.size() >= 7 && stripped[6] == '#') {
    result_.layout = FileLayout::Intermediate;
  } else {
    result_.layout = FileLayout::Oldest;
  }
  // Fields count from after "WINDOW##" (or "WINDOW#" / "WINDOW").
  const size_t skip = result_.layout == FileLayout::Current ? 8 : result_.layout == FileLayout::Intermediate ? 7 : 6;
  const Fields g = ParseFields(stripped.substr(std::min(skip, stripped.size())));
  if (opts_.link != 0) return;
  ViewHeader& v = state_.view;
  v.xMin = g[1];
  v.xMax = g[2];
  v.yMin = g[3];
  v.yMax = g[4];
  v.originX = g[5];
  v.originY = g[6];
  v.scale = static_cast<float>(g[7]);
  if (v.scale == 0) v.scale = 0.001f;  // exact: only a missing scale is replaced
  v.rotation = g[9];
  v.tilt = g[10];
  int layer = ToInt16(g[8]);
  // A current layer outside 0..9 becomes 0.
  if (layer > 9 || layer < 0) layer = 0;
  state_.currentLayer = layer;
  if (result_.layout == FileLayout::Current) state_.axesVisible = g[11] != 0;
  if (g[13] != 0) state_.font.height = g[13];
  result_.windowRead = true;
}

// The bar is sized from field 1 only when that field lies between 0 and 2e9, both excluded, and
// otherwise gets 0. With automatic layer selection, the second and third comma fields become the
// XY and UV level texts: rest "120,5,2.5" takes "5" and "2.5", each converted by Val and formatted
// with the pattern.
void Reader::elements(std::string_view rest, const Fields& f) {
  if (!opts_.quiet) {
    host_.progressValue(0);
    const double n = f[1];
    host_.progressShow(n > 0 && n < 2e9 ? static_cast<int>(n) : 0);
  }
  progressEvery_ = 27;
  if (!opts_.autoLayerSelection) return;
  // The level boxes take the texts after the count.
  size_t c1 = rest.find(',');
  if (c1 == std::string_view::npos) return;
  size_t c2 = rest.find(',', c1 + 1);
  std::string_view xy = rest.substr(c1 + 1, c2 == std::string_view::npos ? rest.npos : c2 - c1 - 1);
  std::string_view uv = c2 == std::string_view::npos ? std::string_view() : rest.substr(c2 + 1);
  const size_t c3 = uv.find(',');
  if (c3 != std::string_view::npos) uv = uv.substr(0, c3);
  auto level = [](std::string_view t) {
    std::string s(t);
    for (char& c : s)
      if (c == ',') c = '.';
    return FormatValue("#######0.0###", Val(s));
  };
  state_.levelXY = level(xy);
  state_.levelUV = level(uv);
  result_.levelsRead = true;
}

// The face is the raw text between the first and second commas, blanks included. Height and places
// change only when non-zero, so "FONTS,Sans,0,3" keeps the height and sets the places to 3.
void Reader::fonts(std::string_view raw, const Fields& f) {
  const size_t c1 = raw.find(',');
  if (c1 == std::string_view::npos) return;
  const size_t c2 = raw.find(',', c1 + 1);
  state_.font.face = std::string(raw.substr(c1 + 1, c2 == std::string_view::npos ? raw.npos : c2 - c1 - 1));
  // The fields after the keyword are: (empty), name, height, places.
  if (f[3] != 0) state_.font.height = f[3];
  if (f[4] != 0) state_.font.places = ToInt16(f[4]);
}

// The text before the first comma holds up to ten visibility flags, where '0' hides a layer and
// anything else shows it. "1101" sets layers 0..3 and leaves 4..9 as they were. Up to twenty comma
// parts follow. The first ten are colours, and one outside 0..15 becomes the layer's own index: 22
// on layer 3 gives 3. Parts from the eleventh on are names; with automatic layer selection the
// first two are kept.
void Reader::layer(std::string_view raw) {
  std::string_view s = TrimBlanks(raw);
  s.remove_prefix(std::min<size_t>(5, s.size()));
  s = TrimBlanks(s);
  const size_t comma = s.find(',');
  std::string flags;  // blanks between the flags never count
  for (char c : s.substr(0, comma))
    if (c != ' ') flags += c;
  for (size_t i = 0; i < 10 && i < flags.size(); ++i) store_.layerVisible[i] = flags[i] != '0';
  if (comma == std::string_view::npos) return;
  std::string_view rest = s.substr(comma + 1);
  std::array<std::string_view, 20> parts{};
  size_t n = 0;
  while (n < parts.size()) {
    const size_t c = rest.find(',');
    parts[n++] = rest.substr(0, c);
    if (c == std::string_view::npos) break;
    rest = rest.substr(c + 1);
  }
  for (size_t i = 0; i < 10 && i < n; ++i) {
    const int c = ToInt16(Val(TrimBlanks(parts[i])));
    state_.layers.colours[i] = c < 0 || c > 15 ? static_cast<int>(i) : c;
  }
  for (size_t i = 10; i < n; ++i) {
    if (opts_.autoLayerSelection && i - 10 < 2) continue;
    state_.layers.names[i - 10] = std::string(parts[i]);
  }
  result_.layersRead = true;
}

}  // namespace

// Uses its own layout and hatch number and no store, so nothing in the open drawing changes. The
// first element sets the width even when its x is negative, and text with no elements gives a
// width of 0.
FontCharacter ReadFontCharacter(std::string_view text) {
  FontCharacter out;
  FileLayout layout = FileLayout::Current;
  int hatchMax = 0;
  std::string stripped;
  bool any = false;
  double width = 0;
  const auto widen = [&](double x) {
    width = any ? std::max(width, x) : x;
    any = true;
  };
  ForEachLine(text, [&](std::string_view raw, int) {
    const LineView v = Classify(raw, stripped);
    if (!v.understood) {
      if (!v.blank) ++out.unreadLines;
      return true;
    }
    // The header still says how the element lines after it are laid out.
    if (v.k == Keyword::Window) {
      layout = stripped.size() >= 8 && stripped[6] == '#' && stripped[7] == '#' ? FileLayout::Current
               : stripped.size() >= 7 && stripped[6] == '#'                      ? FileLayout::Intermediate
                                                                                   : FileLayout::Oldest;
      return true;
    }
    WorkElem e;
    if (!DecodeElement(v.k, ParseFields(v.numeric), raw, layout, false, e, hatchMax)) return true;
    if (layout != FileLayout::Current && e.type < 5) e.colour = static_cast<int16_t>(TranslateOldColour(e.colour));
    // Hatch lines set a link to their hatch number; a character keeps no links.
    e.link = 0;
    const auto& x = e.x;
    switch (e.type) {
      case et::Point: widen(x[1]); break;
      case et::Line:
      case et::ThickLine:
      case et::Hatch:
        widen(x[1]);
        widen(x[4]);
        break;
      case et::Arc: {
        // Zero-radius arcs are left out of the character altogether.
        if (IsZeroRadius(x[4])) return true;
        widen(x[1] + x[4] * std::cos(QZDEGTORAD(x[5])));
        widen(x[1] + x[4] * std::cos(QZDEGTORAD(x[6])));
        // The sweep runs counter-clockwise from start to end; it passes 0°
        // when it ends beyond a full turn or wraps past 360.
        const double start = std::fmod(std::fmod(x[5], 360.0) + 360.0, 360.0);
        const double sweep = x[6] - x[5];
        // For example, start 300 and end 420 give a sweep of 120. Since 300 + 120 reaches 360, the
        // rightmost point x1 + r is counted.
        if (sweep >= 360.0 || start == 0.0 || start + sweep >= 360.0) widen(x[1] + x[4]);
        break;
      }
      default: break;
    }
    out.elements.push_back(std::move(e));
    return true;
  });
  out.width = any ? width : 0;
  return out;
}

// Unlike ReadGeometryFile, this keeps the caller's layout until a WINDOW line, does not check
// whether anything is understood, and shows no message about skipped lines.
GeometryReadResult ReadGeometryText(ElementStore& store, DrawingState& state, std::string_view text,
                                    const GeometryReadOptions& opts, const GeometryFileHooks& hooks) {
  store.abort = false;
  store.hatchMax = 0;
  for (int i = 0; i < 10; ++i) store.layerVisible[i] = true;
  Reader reader(store, state, opts, hooks);
  return reader.run(text, std::string());
}

// Checks run in order: add the extension, test that the file exists, read it, reject a file with
// no understood line, then load. A path whose file name has no dot gets ".zkr"; only the name is
// tested, so "my.dir/shape" becomes "my.dir/shape.zkr".
GeometryReadResult ReadGeometryFile(ElementStore& store, DrawingState& state, const std::string& pathIn,
                                    const GeometryReadOptions& opts, const GeometryFileHooks& hooks) {
  Host& host = store.host();
  const MessageTable& texts = store.texts();
  const auto startReading = [&] {
    store.abort = false;
    store.hatchMax = 0;
    state.layout = FileLayout::Current;
    for (int i = 0; i < 10; ++i) store.layerVisible[i] = true;
  };
  std::string path = pathIn;
  if (FileNameOf(path).find('.') == std::string::npos) path += ".zkr";

  GeometryReadResult result;
  // The reset state is applied even though nothing is read.
  if (!FileExists(path)) {
    startReading();
    if (!opts.preview) host.setStatus(texts(msg::FileOpenBracket) + path + texts(msg::NotFound));
    result.notFound = true;
    return result;
  }
  std::string bytes;
  if (FsError e = ReadWholeFile(path, bytes)) {
    startReading();
    host.messageBox(e.description, texts(msg::Error) + " " + std::to_string(e.number), mb::Critical);
    return result;
  }
  // Something that is no drawing at all loads nothing and changes nothing.
  UnreadLines unread;
  // This path skips startReading, so the store and state keep exactly what they held before.
  if (NothingUnderstood(bytes, unread)) {
    result.notADrawing = true;
    result.unreadLines = unread.count;
    result.firstUnreadLines = unread.first;
    if (!opts.preview) {
      host.messageBox("Nothing in the file could be read as a drawing: " + std::to_string(unread.count) +
                          (unread.count == 1 ? " line" : " lines") + " not understood (" +
                          (unread.first.size() == 1 ? "line " : "lines ") + LineList(unread) +
                          "). Nothing was loaded.",
                      texts(msg::FileOpenBracket) + path + "]", mb::Exclamation);
    }
    return result;
  }
  // The reset runs just before the Reader is built, so the Reader starts from the Current layout
  // and fully visible layers.
  startReading();
  Reader reader(store, state, opts, hooks);
  result = reader.run(bytes, path);
  // The unread list is rebuilt from the result, because the one filled by NothingUnderstood
  // stopped at the first understood line.
  if (result.unreadLines > 0 && !opts.preview) {
    unread.count = result.unreadLines;
    unread.first = result.firstUnreadLines;
    host.messageBox(std::to_string(unread.count) + (unread.count == 1 ? " line" : " lines") +
                        " could not be read and " + (unread.count == 1 ? "was" : "were") + " skipped (" +
                        (unread.first.size() == 1 ? "line " : "lines ") + LineList(unread) + ").",
                    texts(msg::FileOpenBracket) + path + "]", mb::Exclamation);
  }
  return result;
}

}  // namespace zk
