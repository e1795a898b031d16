/*
 * Converts ASCII DXF text into imported elements. Read rejects binary and empty input, then
 * dxf::ReadDocument parses the header, tables and blocks into a Document and passes ENTITIES
 * batches to Converter::entities; finish runs afterwards for blocks and deferred inserts found
 * late. Converter sends each record by its Kind to a handler that reads its group codes, places
 * its points through a chain of Placement frames (unit scale, extrusion, inserts) and resolves a
 * Look (layer slot, colour, style). Every handler ends in add, which hands each element to the
 * taker callback or appends it to the result, while the shared counters made_ and visits_ and the
 * flag stopped_ cap the whole read.
 */
#include "exchange/dxf_reader.h"

#include <array>
#include <utility>
#include <algorithm>
#include <cmath>
#include <functional>

#include "base/msg_ids.h"
#include "exchange/curve_fit.h"
#include "exchange/dxf_document.h"
#include "exchange/exchange_texts.h"
#include "store/element_store.h"

namespace zk {

namespace {

using dxf::Kind;
using dxf::Number;
using dxf::Pair;
using dxf::Record;
using dxf::Trim;
using dxf::Upper;

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = 180.0 / kPi;
// Deepest chain of inserts that insert() expands; deeper inserts are left out with a warning.
constexpr int kMaxBlockDepth = 64;
// Cap on rows times columns of one array INSERT; a larger array is cut back in insert().
constexpr long kMaxArrayCopies = 10000;
// Entities visited between two progress checks while blocks are expanded,
// where the file position stands still.
constexpr long kVisitsPerProgress = 4096;

// Entities whose coordinates are in the object coordinate system of their
// extrusion direction; the others carry world coordinates.
bool InObjectFrame(Kind kind) {
  // Used only by placeOf. LINE, 3D lines, POINT, ELLIPSE and SPLINE are absent, so they keep the
  // frame they are given; POLYLINE and MTEXT pick their own frame elsewhere.
  switch (kind) {
    case Kind::Circle: case Kind::Arc: case Kind::LwPolyline: case Kind::Text: case Kind::Insert:
    case Kind::Attrib: case Kind::Polyline: case Kind::Solid: case Kind::Trace:
      return true;
    default:
      return false;
  }
}

// Line-type names to the store's line styles, compared in upper case.
double StyleOfLineType(const std::string& name) {
  // rfind(x, 0) == 0 is a prefix test, so "CENTER2" and "PHANTOMX2" also match. The checks run in
  // order, and any name that matches none of them, including "" and "BYLAYER", becomes Continuous.
  if (name.rfind("CENTER", 0) == 0 || name.rfind("PHANTOM", 0) == 0) return ls::Centre;
  if (name == "DOT" || name == "DOT2" || name == "DOTX2") return ls::Heavy;  // dotted
  // HIDDEN is the dashed line type of most drawings, and of our own writer.
  if (name.rfind("DASH", 0) == 0 || name.rfind("HIDDEN", 0) == 0) return ls::Dashed;
  return ls::Continuous;
}

// The degree and diameter codes go; a value holding }" keeps what follows.
std::string CleanText(std::string_view v) {
  // Each "%%" is dropped along with the character after it: i += 2 plus the loop's ++i skips three
  // characters, so "45%%d" becomes "45". A lone trailing '%' is kept.
  std::string out;
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i] == '%' && i + 1 < v.size() && v[i + 1] == '%') {
      i += 2;  // "%%" and the character after it
      continue;
    }
    out += v[i];
  }
  // Only the first "}\"" counts; for `ab}"cd` the result is "cd".
  const size_t pair = out.find("}\"");
  if (pair != std::string::npos) out = out.substr(pair + 2);
  return out;
}

// MTEXT keeps its words and drops its formatting codes.
std::string PlainMText(std::string_view v) {
  std::string out;
  for (size_t i = 0; i < v.size(); ++i) {
    const char c = v[i];
    if (c == '{' || c == '}') continue;
    if (c != '\\' || i + 1 >= v.size()) {
      out += c;
      continue;
    }
    const char k = v[++i];
    if (k == 'P' || k == 'N' || k == '~') {
      out += ' ';
    } else if (k == '\\' || k == '{' || k == '}') {
      out += k;
    } else if (k == 'L' || k == 'l' || k == 'O' || k == 'o' || k == 'K' || k == 'k') {
      // underline and friends: no text
    } else if (k == 'S') {
      for (++i; i < v.size() && v[i] != ';'; ++i) out += (v[i] == '^' || v[i] == '#') ? '/' : v[i];
    } else {
      while (i < v.size() && v[i] != ';') ++i;  // \f...; \H...; \C...; and the like
    }
  }
  // The result also goes through CleanText, so "%%" codes inside MTEXT are removed too.
  return CleanText(out);
}

// Group codes that every entity may carry, with the defaults used when they are absent: layer "0",
// colour 256 (by layer) and extrusion +Z.
struct Common {
  std::string_view layer = "0";
  std::string lineType;  // upper case, "" when absent
  bool hasColour = false;
  int colour = 256;
  Point3 extrusion{0, 0, 1};
  bool paperSpace = false;
};

// The resolved output attributes: a layer slot from 0 to 9, a colour from 0 to 15, and a line
// style value that base() stores in el.value.
struct Look {
  int16_t layer = 0;
  int16_t colour = 7;
  double style = 0;
};

// One level of block expansion.
struct Frame {
  // Maps the coordinates of the records at this level into output coordinates. The top frame holds
  // only the unit scale; each insert composes another frame onto it.
  Placement place;
  int depth = 0;
  int16_t colour = 7;  // for BYBLOCK colours
  double style = 0;    // for BYBLOCK line types
  std::string_view layer = "0";  // the insert's layer, taken by block entities on layer "0"
};

// A polyline vertex. line is the source line, used to warn about one segment.
struct Vertex {
  Point3 p;
  double bulge = 0;
  int line = 0;
};

// Receives the entity batches as an EntitySink and turns each record into elements. pairs_ always
// points to the pair list that the records being converted index into.
class Converter : public dxf::EntitySink {
 public:
  // textHeight_ starts from the option and is replaced in start() when the header gives $DIMTXT.
  Converter(const dxf::Document& doc, const DxfOptions& o, ImportResult& r, const ElementTaker* take)
      : doc_(doc), o_(o), r_(r), rep_(r.report), take_(take), textHeight_(o.defaultTextHeight) {}

  // Asked now and then while blocks are expanded; false stops the reading.
  void onProgress(std::function<bool()> goOn) { goOn_ = std::move(goOn); }

  // Room for the elements of a drawing this big, so a big drawing is not
  // copied over and over as the list grows; pages never written cost nothing.
  void reserve(size_t bytes) {
    // Skipped when a taker is set, because then the elements never land in r_.elements. For
    // example, a 20 MB file reserves 327,680 slots, or maxElements if that is smaller.
    if (!take_) r_.elements.reserve(std::min(bytes / 64, o_.maxElements));
  }

  void entities(const std::vector<Pair>& pairs, const std::vector<Record>& records) override {
    // start() runs once, before the first batch, so the units and the early block definitions come
    // before any entity.
    start();
    emitList(records, pairs, top_);
  }

  void finish() {
    // Called here too, in case no ENTITIES batch ever arrived.
    start();
    if (!o_.polylines) emitBlocks();  // definitions found after the entities
    if (!deferred_.empty()) {
      // Inserts met before any BLOCKS section: the blocks they name may have come later.
      finishing_ = true;
      // Moved into locals so the members are empty and pairs_ can point into a list that stays
      // alive for the whole emitList. finishing_ stops insert() from deferring these records a
      // second time.
      const std::vector<Record> records = std::move(deferred_);
      const std::vector<Pair> pairs = std::move(deferredPairs_);
      emitList(records, pairs, top_);
    }
  }

 private:
  // The header is read by the time the entities come.
  void start() {
    // Only the first call does anything; both entities() and finish() rely on this.
    if (started_) return;
    started_ = true;
    applyUnits(top_);
    // The header text size times 1.5; for example, $DIMTXT 2.5 gives 3.75. text() uses this fixed
    // height unless dimension scaling applies.
    if (doc_.dimTxt > 0) textHeight_ = doc_.dimTxt * 1.5;
    // A false o_.polylines also means inserts are refused (see insert), so block definitions are
    // drawn once as plain geometry in the top frame.
    if (!o_.polylines) emitBlocks();
  }

  // Without block handling the definitions are plain geometry, read in
  // file order like everything else.
  void emitBlocks() {
    // blocksEmitted_ survives between calls, so each block is drawn only once, whether it is
    // reached from start() or from finish().
    for (; blocksEmitted_ < doc_.blocks.size(); ++blocksEmitted_)
      emitList(doc_.blocks[blocksEmitted_].entities, doc_.pairs, top_);
  }

  void applyUnits(Frame& top) {
    // Indexed by $INSUNITS from 0 to 20: the unit's name and its size in millimetres. For example,
    // 6 gives "metres" and 1000, and 1 gives "inches" and 25.4.
    static const char* const kNames[] = {"unitless", "inches", "feet", "miles", "millimetres", "centimetres",
                                         "metres", "kilometres", "microinches", "mils", "yards", "angstroms",
                                         "nanometres", "microns", "decimetres", "decametres", "hectometres",
                                         "gigametres", "astronomical units", "light years", "parsecs"};
    static const double kMm[] = {0, 25.4, 304.8, 1609344, 1, 10, 1000, 1e6, 25.4e-6, 0.0254, 914.4, 1e-7,
                                 1e-6, 1e-3, 100, 1e4, 1e5, 1e12, 1.495978707e14, 9.4607304725808e18,
                                 3.0856776e19};
    const int u = doc_.insUnits;
    // -1, or any other negative, means the header gave no units, so nothing is reported or scaled.
    if (u < 0) return;
    if (u > 20) {
      rep_.units = "unknown ($INSUNITS " + std::to_string(u) + ")";
      return;
    }
    rep_.units = kNames[u];
    // Unitless (0) and millimetres (4) are never rescaled. With metres, unitScale is 1000 and a
    // 2-unit line comes out 2000 long.
    if (o_.scaleToMillimetres && u != 0 && u != 4) {
      rep_.unitScale = kMm[u];
      top.place = Placement::scale(kMm[u], kMm[u], kMm[u]);
    }
  }

  // --- attributes ------------------------------------------------------------------

  Common readCommon(const Record& e) {
    // Every pair of the record is scanned, so a repeated code keeps its last value. Only a code 67
    // equal to exactly 1 marks paper space.
    Common c;
    for (size_t k = e.begin; k < e.end; ++k) {
      const Pair& p = pair(k);
      switch (p.code) {
        case 8: c.layer = Trim(p.value); break;
        case 6: c.lineType = Upper(Trim(p.value)); break;
        case 62: c.hasColour = true; c.colour = whole(p); break;
        case 210: c.extrusion.x = num(p); break;
        case 220: c.extrusion.y = num(p); break;
        case 230: c.extrusion.z = num(p); break;
        case 67: c.paperSpace = num(p) == 1; break;
        default: break;
      }
    }
    return c;
  }

  // Layer names: "0" and positive numbers are layer numbers
  // (modulo 10); other names take the free slots in the order met.
  int16_t mapLayer(std::string_view raw) {
    // The cache is keyed by the upper-case name; numeric names are never stored in it.
    const std::string key = Upper(raw);
    const auto it = layerSlots_.find(key);
    if (it != layerSlots_.end()) return it->second;
    bool digits = !key.empty();
    int mod = 0;
    bool positive = false;
    for (char ch : key) {
      if (ch < '0' || ch > '9') {
        digits = false;
        break;
      }
      // (mod * 10 + d) % 10 is simply d, so mod ends up as the last digit. "12" gives slot 2,
      // "007" gives 7, and "00" is neither positive nor "0", so it takes a free slot.
      mod = (mod * 10 + (ch - '0')) % 10;
      positive = positive || ch != '0';
    }
    if (digits && (positive || key == "0")) return static_cast<int16_t>(mod);
    // Once ten named layers have taken slots, each further new name maps to the current-layer
    // option, clamped to 0 to 9. That result is not cached.
    if (nextSlot_ >= 10) return static_cast<int16_t>(std::clamp(o_.currentLayer, 0, 9));
    const int16_t slot = static_cast<int16_t>(nextSlot_++);
    layerSlots_[key] = slot;
    // The first spelling met is the one recorded, as it stands.
    if (o_.polylines) r_.layerNames[static_cast<size_t>(slot)] = std::string(raw);
    return slot;
  }

  // What a layer name stands for: its slot and its entry in the file's
  // layer table (none when the table does not list it).
  struct LayerUse {
    int16_t slot = 0;
    const dxf::LayerEntry* table = nullptr;
  };
  // Remembered for the few names a drawing uses over and over.
  LayerUse layerUse(std::string_view raw) {
    // The cache is keyed by the raw, case-sensitive name and holds at most 32 entries. Names
    // beyond that are looked up anew on every call, while mapLayer still caches their slot.
    for (const auto& [name, use] : layerUses_)
      if (name == raw) return use;
    LayerUse use{mapLayer(raw), nullptr};
    const auto it = doc_.layers.find(Upper(raw));
    if (it != doc_.layers.end()) use.table = &it->second;
    if (layerUses_.size() < 32) layerUses_.emplace_back(std::string(raw), use);
    return use;
  }

  Look look(const Common& c, const Frame& f) {
    Look l;
    // Inside a block, entities on layer "0" take the layer of the insert that placed them.
    const std::string_view layer = f.depth > 0 && c.layer == "0" ? f.layer : c.layer;
    const LayerUse use = layerUse(layer);
    l.layer = use.slot;
    const dxf::LayerEntry* table = use.table;
    // A colour that is absent or equal to 256 means "by layer".
    bool byLayer = !c.hasColour || c.colour == 256;
    if (!byLayer) {
      if (c.colour == 0 && f.depth > 0) {
        l.colour = f.colour;  // by block
      } else {  // outside a block 0 is the palette's first colour, as our writer means it
        // Any other explicit colour is folded into 0 to 15 by its absolute value; for example, 17
        // gives 1 and -3 gives 3.
        l.colour = static_cast<int16_t>(std::abs(c.colour) % 16);
      }
    } else if (o_.dxfLayerColours && table && table->hasColour) {
      l.colour = static_cast<int16_t>(std::abs(table->colour) % 16);
    } else {
      // With no usable table colour, the per-slot colour from the options is used.
      l.colour = static_cast<int16_t>(o_.layerColours[static_cast<size_t>(l.layer)]);
    }
    std::string type = c.lineType;
    if (type == "BYBLOCK") {
      // BYBLOCK takes the style of the enclosing insert, or style 0 at the top level.
      l.style = f.depth > 0 ? f.style : 0;
      return l;
    }
    // An empty or BYLAYER line type falls back to the layer table. With no table entry,
    // StyleOfLineType then gives Continuous.
    if ((type.empty() || type == "BYLAYER") && table) type = table->lineType;
    l.style = StyleOfLineType(type);
    return l;
  }

  // --- output ------------------------------------------------------------------------

  bool full() {
    // Once stopped_ is set, the limit warning is never repeated. The same flag also ends the loops
    // in emitRecords, polylineSegments and insert.
    if (stopped_) return true;
    if (made_ >= o_.maxElements) {
      rep_.warn(0, BuiltinText(msg::MaxGeometryItems) + ": the rest of the file is left out");
      rep_.elementLimit = true;
      stopped_ = true;
    }
    return stopped_;
  }

  bool usable(const Point3& p, int line) {
    // Each coordinate must be finite and no larger than kCoordinateLimit in magnitude. Each point
    // that fails gives its own warning.
    auto ok = [](double v) { return std::isfinite(v) && std::fabs(v) <= kCoordinateLimit; };
    if (ok(p.x) && ok(p.y) && ok(p.z)) return true;
    rep_.warn(line, "coordinate out of range; the element is left out");
    return false;
  }

  Point3 flat(Point3 p) const {
    // Applied after placement, so flattening happens in output coordinates.
    if (o_.flat) p.z = 0;
    return p;
  }

  bool add(ImportedElement e) {
    if (full()) return false;
    switch (e.el.type) {
      case et::Point: ++rep_.elements.points; break;
      case et::Line: ++rep_.elements.lines; break;
      case et::Arc: ++rep_.elements.arcs; break;
      case et::Text: ++rep_.elements.texts; break;
      // Every type other than point, line, arc and text is counted as a spline marker.
      default: ++rep_.elements.splineMarkers; break;
    }
    if (take_) (*take_)(std::move(e));
    else r_.elements.push_back(std::move(e));
    ++made_;
    return true;
  }

  // el.value carries the line style; point(), text() and the spline markers reset it to 0.
  ImportedElement base(int type, const Look& l, int line) {
    ImportedElement e;
    e.el.type = static_cast<int16_t>(type);
    e.el.layer = l.layer;
    e.el.colour = l.colour;
    e.el.value = l.style;
    e.sourceLine = line;
    return e;
  }

  void point(Point3 p, const Look& l, int line) {
    p = flat(p);
    if (!usable(p, line)) return;
    ImportedElement e = base(et::Point, l, line);
    e.el.x = {0, p.x, p.y, p.z, 0, 0, 0};
    e.el.value = 0;
    add(std::move(e));
  }

  void lineTo(Point3 a, Point3 b, const Look& l, int line) {
    a = flat(a);
    b = flat(b);
    if (!usable(a, line) || !usable(b, line)) return;
    // A zero-length line only adds to zeroLengthLines. entity() checks that count so the record is
    // not also reported as having nothing to draw.
    if (a.x == b.x && a.y == b.y && a.z == b.z) {  // exact: only a line that truly starts where it ends
      ++rep_.zeroLengthLines;
      return;
    }
    ImportedElement e = base(et::Line, l, line);
    e.el.x = {0, a.x, a.y, a.z, b.x, b.y, b.z};
    add(std::move(e));
  }

  void pieces(const std::vector<CurvePiece>& ps, const Look& l, int line) {
    for (const CurvePiece& p : ps) {
      if (!p.arc) {
        lineTo(p.a, p.b, l, line);
        continue;
      }
      Point3 c = flat(p.centre);
      // Arcs with a centre out of range, or a radius that is zero, NaN or above the limit, are
      // dropped. Only a bad centre produces a warning (from usable).
      if (!usable(c, line) || !(p.radius > 0) || p.radius > kCoordinateLimit) continue;
      ImportedElement e = base(et::Arc, l, line);
      double s = p.start, en = p.end;
      NormaliseArc(s, en);
      e.el.x = {0, c.x, c.y, c.z, p.radius, s, en};
      // The store draws no centre-line arcs: they are shown dashed.
      if (e.el.value == ls::Centre) e.el.value = ls::Dashed;
      add(std::move(e));
    }
  }

  void conic(const EllipticArc& world, const Look& l, int line) {
    // fitted_ is shared scratch space, so it is cleared before each fit.
    fitted_.clear();
    FitEllipticArc(world, o_.chordalDeviation, fitted_);
    pieces(fitted_, l, line);
  }

  // The arc of radius r from s to en degrees (s < en) in the frame `place`.
  // A frame that only shifts leaves it a circle, so nothing needs fitting:
  // the common case, taken straight.
  void circular(Point3 centre, double r, double s, double en, const Placement& place, const Look& l, int line) {
    // Any frame other than a pure shift, including a uniform scale, is turned into a general
    // elliptic arc with axes (r,0,0) and (0,r,0), placed, and then fitted into pieces.
    if (!place.onlyShifts()) {
      conic(EllipticArc{centre, {r, 0, 0}, {0, r, 0}, s, en}.placed(place), l, line);
      return;
    }
    const double sweep = en - s;
    // A sweep that is NaN, infinite or not positive draws nothing.
    if (!(sweep > 0) || !std::isfinite(sweep)) return;
    fitted_.clear();
    fitted_.push_back(CircularPiece(place.apply(centre), r, s, sweep));
    pieces(fitted_, l, line);
  }

  void text(std::string value, Point3 at, double height40, double rotation, const Placement& place,
            const Look& l, int line) {
    const Point3 p = flat(place.apply(at));
    if (!usable(p, line)) return;
    ImportedElement e = base(et::Text, l, line);
    const Point3 ax = place.applyVector({1, 0, 0});
    // A scale factor read from the matrix entries m[0][1] and m[1][1]; it affects the height only
    // under dimension scaling.
    const double scale = std::hypot(place.m[0][1], place.m[1][1]);
    // Code 40 is used only when dimension scaling is on and dimModifier is nonzero. For example,
    // height 2.5, scale 1 and modifier 0.5 give 5. Otherwise every text gets textHeight_.
    const double height =
        o_.dimensionScaling && o_.dimModifier != 0 ? height40 * scale / o_.dimModifier : textHeight_;
    e.el.x = {0, p.x, p.y, p.z, static_cast<double>(l.colour), static_cast<double>(l.layer), height};
    e.el.value = 0;
    e.el.text = std::move(value);
    // The frame's x-axis angle is added, and the sum is negated. A rotation of 30 in a frame
    // turned by 90 degrees gives -120.
    e.textRotation = -(rotation + std::atan2(ax.y, ax.x) * kDeg);
    add(std::move(e));
  }

  // --- entities --------------------------------------------------------------------

  const Pair& pair(size_t k) const { return pairs_[k]; }
  double num(const Pair& p) { return Number(p, rep_); }
  int whole(const Pair& p) { return dxf::Whole(p, rep_); }

  Placement placeOf(const Record& e, const Common& c, const Frame& f) const {
    if (!InObjectFrame(e.type)) return f.place;
    const Point3& n = c.extrusion;
    // Any extrusion of the form (0,0,z) with z > 0 counts as +Z and adds no object frame.
    if (n.x == 0 && n.y == 0 && n.z > 0) return f.place;  // exact: the usual +Z, whose frame is the identity
    return f.place.after(Placement::objectFrame(n));
  }

  // The records, whose pairs are in `pairs` (a batch of the ENTITIES
  // section, or the blocks' own).
  void emitList(const std::vector<Record>& list, const std::vector<Pair>& pairs, const Frame& f) {
    // pairs_ is saved and restored because insert() recurses into block entities that index
    // doc_.pairs. When control returns, the caller's records must index their own list again.
    const Pair* const outer = pairs_;
    pairs_ = pairs.data();
    emitRecords(list, f);
    pairs_ = outer;
  }

  void emitRecords(const std::vector<Record>& list, const Frame& f) {
    for (size_t i = 0; i < list.size() && !stopped_; ++i) {
      // visits_ counts every record at every depth over the whole read, so each copy of an
      // inserted block counts again.
      if (++visits_ > o_.maxEntityVisits) {
        rep_.warn(list[i].line, "the blocks expand to more than " + std::to_string(o_.maxEntityVisits) +
                                    " entities; the rest is left out");
        stopped_ = true;
        return;
      }
      // Progress is asked every 4096 visits. A false answer marks the report aborted and stops all
      // conversion.
      if (goOn_ && visits_ % kVisitsPerProgress == 0 && !goOn_()) {
        rep_.aborted = true;
        stopped_ = true;
        return;
      }
      const Record& e = list[i];
      // A POLYLINE takes the VERTEX records that follow it and a closing SEQEND. For POLYLINE,
      // VERTEX, VERTEX, SEQEND, LINE starting at i = 0, j ends at 4, so i becomes 3 and the loop
      // moves on to the LINE.
      if (e.type == Kind::Polyline) {
        size_t j = i + 1;
        std::vector<const Record*> vertices;
        while (j < list.size() && list[j].type == Kind::Vertex) vertices.push_back(&list[j++]);
        if (j < list.size() && list[j].type == Kind::SeqEnd) ++j;
        else rep_.warn(e.line, "POLYLINE without SEQEND");
        entity(e, f, &vertices);
        i = j - 1;
        continue;
      }
      entity(e, f, nullptr);
    }
  }

  void entity(const Record& e, const Frame& f, const std::vector<const Record*>* vertices) {
    // Section and sequence markers are skipped without any report.
    if (e.type == Kind::SeqEnd || e.type == Kind::EndBlk || e.type == Kind::EndSec) return;
    const Common c = readCommon(e);
    if (c.paperSpace) {
      rep_.leftOut(e.kind + " (paper space)");
      return;
    }
    // Snapshots taken before the handler runs, so the code after the switch can tell whether the
    // record made elements, made only zero-length lines, or made nothing.
    const size_t before = made_;
    const int zeroBefore = rep_.zeroLengthLines;
    const std::string& k = e.kind;
    switch (e.type) {
      case Kind::Line:
      case Kind::Line3d: lineEntity(e, c, f); break;
      case Kind::Point: pointEntity(e, c, f); break;
      case Kind::Circle:
      case Kind::Arc: arcEntity(e, c, f); break;
      case Kind::Ellipse: ellipseEntity(e, c, f); break;
      case Kind::LwPolyline: lwpolyline(e, c, f); break;
      case Kind::Polyline:
        if (!polyline(e, c, f, vertices ? *vertices : std::vector<const Record*>{})) {
          rep_.leftOut("POLYLINE (mesh)");
          return;
        }
        break;
      case Kind::Spline:
        if (!spline(e, c, f)) return;
        break;
      case Kind::Text:
      case Kind::MText:
      case Kind::Attrib:
        if (!o_.text) {
          rep_.leftOut(k + " (text import off)");
          return;
        }
        textEntity(e, c, f);
        break;
      case Kind::Insert:
        insert(e, c, f);
        // INSERT reports its own outcome, so it returns before the common report below.
        return;
      case Kind::Solid3d:
        ++rep_.unsupportedSolids;
        rep_.leftOut(k);
        return;
      case Kind::Vertex:
        rep_.warn(e.line, "VERTEX outside a POLYLINE is left out");
        rep_.leftOut(k);
        return;
      default:
        rep_.leftOut(k);
        return;
    }
    if (made_ > before) {
      broughtIn(e);
    } else if (rep_.zeroLengthLines > zeroBefore) {
      // counted as a zero-length line
    } else if (!stopped_) {
      // When the element limit stopped the read, nothing is reported for the record.
      rep_.leftOut(k + " (nothing to draw)");
    }
  }

  // The report's count for the record's kind; the counters of the known
  // kinds are found once, not once per entity.
  void broughtIn(const Record& e) {
    // The array has a slot for every Kind value. The counter pointer for each kind is looked up on
    // its first use and then reused.
    const auto i = static_cast<size_t>(e.type);
    if (e.type == Kind::Other) {
      // Records of kind Other carry differing names, so they are counted by name each time.
      rep_.broughtIn(e.kind);
      return;
    }
    if (!importedCount_[i]) importedCount_[i] = &rep_.imported[e.kind];
    ++*importedCount_[i];
  }

  void lineEntity(const Record& e, const Common& c, const Frame& f) {
    Point3 a, b;
    for (size_t k = e.begin; k < e.end; ++k) {
      const Pair& p = pair(k);
      switch (p.code) {
        case 10: a.x = num(p); break;
        case 20: a.y = num(p); break;
        case 30: a.z = num(p); break;
        case 11: b.x = num(p); break;
        case 21: b.y = num(p); break;
        case 31: b.z = num(p); break;
        default: break;
      }
    }
    const Placement place = placeOf(e, c, f);
    // Both LINE kinds are outside InObjectFrame, so placeOf gives them the frame unchanged.
    lineTo(place.apply(a), place.apply(b), look(c, f), e.line);
  }

  void pointEntity(const Record& e, const Common& c, const Frame& f) {
    Point3 a;
    for (size_t k = e.begin; k < e.end; ++k) {
      const Pair& p = pair(k);
      if (p.code == 10) a.x = num(p);
      if (p.code == 20) a.y = num(p);
      if (p.code == 30) a.z = num(p);
    }
    point(placeOf(e, c, f).apply(a), look(c, f), e.line);
  }

  void arcEntity(const Record& e, const Common& c, const Frame& f) {
    Point3 centre;
    double r = 0, s = 0, en = 360;
    for (size_t k = e.begin; k < e.end; ++k) {
      const Pair& p = pair(k);
      switch (p.code) {
        case 10: centre.x = num(p); break;
        case 20: centre.y = num(p); break;
        case 30: centre.z = num(p); break;
        case 40: r = num(p); break;
        case 50: s = num(p); break;
        case 51: en = num(p); break;
        default: break;
      }
    }
    // The radius sign is ignored. A zero or NaN radius is left out with a warning.
    r = std::fabs(r);
    if (!(r > 0)) {
      rep_.warn(e.line, e.kind + " of zero radius is left out");
      return;
    }
    if (e.type == Kind::Circle) {
      // CIRCLE ignores codes 50 and 51 and always draws the full turn.
      s = 0;
      en = 360;
    } else {
      // Arc angles are in degrees and must be finite and at most 1e6 in magnitude.
      if (!std::isfinite(s) || !std::isfinite(en) || std::fabs(s) > 1e6 || std::fabs(en) > 1e6) {
        rep_.warn(e.line, "arc angle out of range; the arc is left out");
        return;
      }
      NormaliseArc(s, en);
      // Angles a hair beyond a full turn or below zero are the writer's rounding.
      auto snap = [](double& a) {
        if (a > 360 && std::round(a * 1e4) / 1e4 == 360) a = 360;
        if (a < 0 && std::round(a * 1e4) / 1e4 == 0) a = 0;
      };
      snap(s);
      snap(en);
    }
    circular(centre, r, s, en, placeOf(e, c, f), look(c, f), e.line);
  }

  void ellipseEntity(const Record& e, const Common& c, const Frame& f) {
    Point3 centre, major;
    double ratio = 1, t0 = 0, t1 = 2 * kPi;
    for (size_t k = e.begin; k < e.end; ++k) {
      const Pair& p = pair(k);
      switch (p.code) {
        case 10: centre.x = num(p); break;
        case 20: centre.y = num(p); break;
        case 30: centre.z = num(p); break;
        case 11: major.x = num(p); break;
        case 21: major.y = num(p); break;
        case 31: major.z = num(p); break;
        case 40: ratio = num(p); break;
        case 41: t0 = num(p); break;
        case 42: t1 = num(p); break;
        default: break;
      }
    }
    const Point3 n = c.extrusion;
    // The extrusion is the ellipse normal; a zero-length normal rejects the ellipse. The
    // parameters are radians limited to 1e4, which also bounds the while loop below.
    const double nl = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (!(nl > 0) || !(ratio > 0) || std::fabs(t0) > 1e4 || std::fabs(t1) > 1e4) {
      rep_.warn(e.line, "ELLIPSE with a bad axis ratio, normal or parameter is left out");
      return;
    }
    const Point3 u{n.x / nl, n.y / nl, n.z / nl};
    // minor axis = ratio * (normal x major)
    const Point3 minor{ratio * (u.y * major.z - u.z * major.y), ratio * (u.z * major.x - u.x * major.z),
                       ratio * (u.x * major.y - u.y * major.x)};
    double d0 = t0 * kDeg, d1 = t1 * kDeg;
    while (d1 <= d0) d1 += 360;
    if (d1 - d0 > 360) d1 = d0 + 360;
    EllipticArc arc{centre, major, minor, d0, d1};
    // ELLIPSE coordinates are world coordinates, so only the frame is applied, with no object
    // frame.
    conic(arc.placed(f.place), look(c, f), e.line);
  }

  void lwpolyline(const Record& e, const Common& c, const Frame& f) {
    // vertices_ is scratch space reused between calls, so it is cleared first.
    std::vector<Vertex>& vs = vertices_;
    vs.clear();
    int flags = 0;
    double elevation = 0;
    for (size_t k = e.begin; k < e.end; ++k) {
      const Pair& p = pair(k);
      switch (p.code) {
        case 70: flags = whole(p); break;
        case 38: elevation = num(p); break;
        // Code 10 starts a new vertex; codes 20 and 42 fill in the latest one. A 20 or 42 that
        // comes before any 10 is dropped.
        case 10: vs.push_back({{num(p), 0, 0}, 0, p.line}); break;
        case 20: if (!vs.empty()) vs.back().p.y = num(p); break;
        case 42: if (!vs.empty()) vs.back().bulge = num(p); break;
        default: break;
      }
    }
    // The single elevation from code 38 becomes the z of every vertex.
    for (Vertex& v : vs) v.p.z = elevation;
    polylineSegments(vs, (flags & 1) != 0, placeOf(e, c, f), look(c, f), e.line);
  }

  // False for the meshes, which are counted as unsupported polylines.
  bool polyline(const Record& e, const Common& c, const Frame& f, const std::vector<const Record*>& vertices) {
    int flags = 0;
    double elevation = 0;
    for (size_t k = e.begin; k < e.end; ++k) {
      const Pair& p = pair(k);
      if (p.code == 70) flags = whole(p);
      if (p.code == 30) elevation = num(p);
    }
    // Bits 16 and 64 mark polygon and polyface meshes. Bit 8 marks a 3D polyline, whose vertices
    // take z from their own code 30 and only the enclosing frame. Other polylines take the
    // POLYLINE's code 30 elevation and its object frame.
    if (flags & (16 | 64)) {  // polygon and polyface meshes: surfaces, not outlines
      ++rep_.unsupportedPolylines;
      return false;
    }
    const bool world = (flags & 8) != 0;  // 3D polylines carry world coordinates
    std::vector<Vertex> vs;
    for (const Record* v : vertices) {
      Vertex x;
      x.line = v->line;
      x.p.z = world ? 0 : elevation;
      int vflags = 0;
      for (size_t k = v->begin; k < v->end; ++k) {
        const Pair& p = pair(k);
        switch (p.code) {
          case 10: x.p.x = num(p); break;
          case 20: x.p.y = num(p); break;
          case 30: if (world) x.p.z = num(p); break;
          case 42: x.bulge = num(p); break;
          case 70: vflags = whole(p); break;
          default: break;
        }
      }
      // Vertices with flag 16 are skipped, so only the remaining vertices form segments.
      if (vflags & 16) continue;  // spline frame control point: not on the curve
      vs.push_back(x);
    }
    const Placement place = world ? f.place : f.place.after(Placement::objectFrame(c.extrusion));
    polylineSegments(vs, (flags & 1) != 0, place, look(c, f), e.line);
    return true;
  }

  void polylineSegments(const std::vector<Vertex>& vs, bool closed, const Placement& place, const Look& l,
                        int line) {
    if (vs.size() < 2) {
      rep_.warn(line, vs.empty() ? "polyline without vertices is left out" : "polyline with one vertex is left out");
      return;
    }
    // The closing segment from the last vertex back to the first is drawn only when the polyline
    // is closed and o_.polylines is set. For a closed square that gives 4 segments; otherwise it
    // gives 3.
    const size_t segments = (closed && o_.polylines) ? vs.size() : vs.size() - 1;
    for (size_t i = 0; i < segments && !stopped_; ++i) {
      const Vertex& a = vs[i];
      const Vertex& b = vs[(i + 1) % vs.size()];
      // The bulge is rounded to five decimals only to decide between an arc and a line: a bulge
      // below 5e-6 in magnitude draws a straight segment. bulgeArc still receives the unrounded
      // value.
      const double bulge = std::round(a.bulge * 1e5) / 1e5;
      if (o_.polylines && bulge != 0 && std::isfinite(bulge)) {
        bulgeArc(a, b, a.bulge, place, l);
      } else {
        // A straight segment is reported under the line of its end vertex.
        lineTo(place.apply(a.p), place.apply(b.p), l, b.line);
      }
    }
  }

  // The arc from a to b whose bulge is the tangent of a quarter of its
  // included angle; positive turns counter-clockwise.
  void bulgeArc(const Vertex& a, const Vertex& b, double bulge, const Placement& place, const Look& l) {
    const double dx = b.p.x - a.p.x, dy = b.p.y - a.p.y;
    // The chord is measured in x and y only; the arc lies at the z of vertex a.
    const double chord = std::hypot(dx, dy);
    if (chord == 0) {  // exact: coincident vertices
      ++rep_.zeroLengthLines;
      return;
    }
    const double theta = 4 * std::atan(bulge);  // signed included angle
    // For example, a bulge of 1 gives theta = pi, a semicircle: a chord of 2 gives r = 1 and h of
    // about 0, so the centre is the chord's midpoint. A NaN radius also fails the test below.
    const double r = chord / (2 * std::sin(std::fabs(theta) / 2));
    if (!(r <= o_.maximumRad)) {
      rep_.warn(a.line, BuiltinText(msg::RadiusAboveMaximum) + "; the segment is left out");
      ++rep_.radiusAboveMaximum;
      return;
    }
    // Centre: from the chord's midpoint along its left normal (for a
    // counter-clockwise arc) by r cos(theta/2).
    const double h = r * std::cos(std::fabs(theta) / 2) * (bulge > 0 ? 1 : -1);
    const double mx = (a.p.x + b.p.x) / 2, my = (a.p.y + b.p.y) / 2;
    const Point3 centre{mx - dy / chord * h, my + dx / chord * h, a.p.z};
    double s = std::atan2(a.p.y - centre.y, a.p.x - centre.x) * kDeg;
    double en = std::atan2(b.p.y - centre.y, b.p.x - centre.x) * kDeg;
    // A negative bulge runs clockwise from a to b, which is the same arc running counter-clockwise
    // from b to a, so the start and end are swapped.
    if (bulge < 0) std::swap(s, en);
    NormaliseArc(s, en);
    circular(centre, r, s, en, place, l, a.line);
  }

  // False when the entity was counted by the spline option itself.
  bool spline(const Record& e, const Common& c, const Frame& f) {
    // Returning false tells entity() the record has already been reported.
    if (o_.splines == DxfOptions::Splines::Ignore) {
      rep_.leftOut("SPLINE (spline import off)");
      return false;
    }
    Nurbs n;
    int flags = 0;
    std::vector<Point3> fit;
    Point3 startTangent, endTangent;
    bool hasStart = false, hasEnd = false;
    for (size_t k = e.begin; k < e.end; ++k) {
      const Pair& p = pair(k);
      switch (p.code) {
        case 70: flags = whole(p); break;
        case 71: n.degree = whole(p); break;
        case 40: n.knots.push_back(num(p)); break;
        case 41: n.weights.push_back(num(p)); break;
        case 10: n.ctrl.push_back({num(p), 0, 0}); break;
        case 20: if (!n.ctrl.empty()) n.ctrl.back().y = num(p); break;
        case 30: if (!n.ctrl.empty()) n.ctrl.back().z = num(p); break;
        case 11: fit.push_back({num(p), 0, 0}); break;
        case 21: if (!fit.empty()) fit.back().y = num(p); break;
        case 31: if (!fit.empty()) fit.back().z = num(p); break;
        case 12: startTangent.x = num(p); hasStart = true; break;
        case 22: startTangent.y = num(p); break;
        case 13: endTangent.x = num(p); hasEnd = true; break;
        case 23: endTangent.y = num(p); break;
        default: break;
      }
    }
    const Look l = look(c, f);
    // Spline points are world coordinates, so only the frame is applied.
    for (Point3& p : n.ctrl) p = f.place.apply(p);
    for (Point3& p : fit) p = f.place.apply(p);
    // In ControlPoints mode, each control point becomes a Point element and the spline is reported
    // as left out and unsupported. In Markers mode, each control point becomes a SplineMarker
    // holding the count, its 1-based index, and a last value of 3 when the flags are exactly 1, or
    // count times 5 otherwise.
    if (o_.splines == DxfOptions::Splines::ControlPoints || o_.splines == DxfOptions::Splines::Markers) {
      const bool markers = o_.splines == DxfOptions::Splines::Markers;
      const size_t count = n.ctrl.size();
      for (size_t i = 0; i < count; ++i) {
        if (!markers) {
          point(n.ctrl[i], l, e.line);
          continue;
        }
        const Point3 p = flat(n.ctrl[i]);
        if (!usable(p, e.line)) continue;
        ImportedElement m = base(et::SplineMarker, l, e.line);
        const bool closedFlag = flags == 1;
        m.el.x = {0, p.x, p.y, p.z, static_cast<double>(count), static_cast<double>(i + 1),
                  closedFlag ? 3.0 : static_cast<double>(count) * 5};
        m.el.text = closedFlag ? "CLOSED" : "BSPLIN";
        m.el.value = 0;
        add(std::move(m));
      }
      if (!markers) ++rep_.unsupportedSplines;
      if (!markers) {
        rep_.leftOut("SPLINE (control points only)");
        return false;
      }
      return true;
    }
    // Fit points are used only when there are no control points at all and at least two fit
    // points.
    if (n.ctrl.empty() && fit.size() >= 2) {
      throughFitPoints(fit, hasStart ? f.place.applyVector(startTangent) : Point3{},
                       hasEnd ? f.place.applyVector(endTangent) : Point3{}, (flags & 1) != 0, l, e.line);
      return true;
    }
    if (n.degree < 1 || n.degree > kMaxNurbsDegree) {
      rep_.warn(e.line, "SPLINE of degree " + std::to_string(n.degree) + " is left out");
      // Returning true here lets entity() report the spline as having nothing to draw.
      return true;
    }
    if (n.ctrl.size() < 2) {
      rep_.warn(e.line, "SPLINE with fewer than two control points is left out");
      return true;
    }
    // For example, three control points with degree 3 become degree 2. The knots are cleared, so
    // uniform knots are built below without a "knots unusable" warning.
    if (static_cast<size_t>(n.degree) >= n.ctrl.size()) {
      rep_.warn(e.line, "SPLINE degree above its control points; degree " +
                            std::to_string(n.ctrl.size() - 1) + " used");
      n.degree = static_cast<int>(n.ctrl.size()) - 1;
      n.knots.clear();
    }
    if (!n.weights.empty() && n.weights.size() != n.ctrl.size()) {
      rep_.warn(e.line, "SPLINE weight count does not match its control points; weights ignored");
      n.weights.clear();
    }
    std::string why = CheckNurbs(n);
    // A non-positive weight is not repaired by new knots, so it falls through and leaves the
    // spline out.
    if (!why.empty() && why != "weight not positive") {
      if (!n.knots.empty()) rep_.warn(e.line, "SPLINE knots unusable (" + why + "); uniform knots used");
      n.knots = ClampedUniformKnots(static_cast<int>(n.ctrl.size()), n.degree);
      why = CheckNurbs(n);
    }
    if (!why.empty()) {
      rep_.warn(e.line, "SPLINE left out: " + why);
      return true;
    }
    std::vector<CurvePiece> ps;
    FitNurbs(n, o_.chordalDeviation, ps);
    pieces(ps, l, e.line);
    return true;
  }

  // A spline given by fit points alone: a tangent-continuous cubic through
  // them (tangents from the neighbours), fitted like any other spline.
  void throughFitPoints(std::vector<Point3> pts, Point3 t0, Point3 t1, bool closed, const Look& l, int line) {
    // Closing compares only x and y; when they differ, the first point is appended. The tangent at
    // an inner point is half the difference of its neighbours.
    if (closed && (pts.front().x != pts.back().x || pts.front().y != pts.back().y)) pts.push_back(pts.front());
    const size_t m = pts.size();
    auto sub = [](Point3 a, Point3 b) { return Point3{a.x - b.x, a.y - b.y, a.z - b.z}; };
    auto len = [](Point3 a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); };
    std::vector<Point3> tan(m);
    for (size_t i = 0; i < m; ++i) {
      // At the ends of a closed curve, the neighbours wrap to pts[m-2] and pts[1], skipping the
      // duplicated closing point. At the ends of an open curve, a point stands in for its own
      // missing neighbour, and the full difference is used.
      const Point3 prev = i > 0 ? pts[i - 1] : (closed ? pts[m - 2] : pts[i]);
      const Point3 next = i + 1 < m ? pts[i + 1] : (closed ? pts[1] : pts[i]);
      const Point3 d = sub(next, prev);
      tan[i] = {d.x / 2, d.y / 2, d.z / 2};
      if (i == 0 || i + 1 == m) {
        if (!closed) tan[i] = sub(next, prev);
      }
    }
    // A given tangent keeps its direction but takes the length of the computed one. A zero or
    // absent tangent leaves the computed one.
    auto scaled = [&](Point3 given, Point3 fallback) {
      const double g = len(given);
      if (!(g > 0)) return fallback;
      const double s = len(fallback) / g;
      return Point3{given.x * s, given.y * s, given.z * s};
    };
    tan[0] = scaled(t0, tan[0]);
    tan[m - 1] = scaled(t1, tan[m - 1]);
    Nurbs n;
    n.degree = 3;
    // Each span becomes a cubic Bezier with inner control points at a + ta/3 and b - tb/3, giving
    // 3(m-1)+1 control points.
    for (size_t i = 0; i + 1 < m; ++i) {
      const Point3 a = pts[i], b = pts[i + 1];
      if (i == 0) n.ctrl.push_back(a);
      n.ctrl.push_back({a.x + tan[i].x / 3, a.y + tan[i].y / 3, a.z + tan[i].z / 3});
      n.ctrl.push_back({b.x - tan[i + 1].x / 3, b.y - tan[i + 1].y / 3, b.z - tan[i + 1].z / 3});
      n.ctrl.push_back(b);
    }
    // Piecewise Bezier: every inner knot three times.
    n.knots = {0, 0, 0, 0};
    for (size_t i = 1; i + 1 < m; ++i) n.knots.insert(n.knots.end(), 3, static_cast<double>(i));
    // For m = 3 the knots are {0,0,0,0,1,1,1,2,2,2,2}: 11 of them, which is 7 control points plus
    // degree 3 plus 1.
    n.knots.insert(n.knots.end(), 4, static_cast<double>(m - 1));
    std::vector<CurvePiece> ps;
    FitNurbs(n, o_.chordalDeviation, ps);
    pieces(ps, l, line);
  }

  void textEntity(const Record& e, const Common& c, const Frame& f) {
    std::string value;
    Point3 at, dir;
    double height = 0, rotation = 0;
    bool hasDir = false;
    for (size_t k = e.begin; k < e.end; ++k) {
      const Pair& p = pair(k);
      switch (p.code) {
        // For TEXT and ATTRIB, every code 1 value is joined in order. For MTEXT, this value is
        // replaced below.
        case 1: value += std::string(p.value); break;
        case 10: at.x = num(p); break;
        case 20: at.y = num(p); break;
        case 30: at.z = num(p); break;
        case 11: if (e.type == Kind::MText) { dir.x = num(p); hasDir = true; } break;
        case 21: if (e.type == Kind::MText) dir.y = num(p); break;
        case 40: height = num(p); break;
        case 50: rotation = num(p); break;
        default: break;
      }
    }
    if (e.type == Kind::MText) {
      // Group 3 chunks come before the final group 1 chunk.
      std::string chunks, last;
      for (size_t k = e.begin; k < e.end; ++k) {
        const Pair& p = pair(k);
        if (p.code == 3) chunks += std::string(p.value);
        if (p.code == 1) last = std::string(p.value);
      }
      value = PlainMText(chunks + last);
      // Code 50 is in radians for MTEXT and in degrees for TEXT. An MTEXT direction vector (11,
      // 21) overrides the rotation.
      rotation *= kDeg;  // MTEXT gives its rotation in radians
      if (hasDir) rotation = std::atan2(dir.y, dir.x) * kDeg;
    } else {
      value = CleanText(value);
    }
    // MTEXT is in world coordinates; TEXT and ATTRIB in their object frame.
    const Placement place = e.type == Kind::MText ? f.place : placeOf(e, c, f);
    text(std::move(value), at, height, rotation, place, look(c, f), e.line);
  }

  void insert(const Record& e, const Common& c, const Frame& f) {
    // A false o_.polylines turns block expansion off; in that case start() and finish() draw the
    // definitions as plain geometry instead.
    if (!o_.polylines) {
      rep_.leftOut("INSERT (blocks off)");
      return;
    }
    std::string name;
    Point3 at;
    double sx = 1, sy = 1, sz = 1, rot = 0, colSpacing = 0, rowSpacing = 0;
    long cols = 1, rows = 1;
    for (size_t k = e.begin; k < e.end; ++k) {
      const Pair& p = pair(k);
      switch (p.code) {
        case 2: name = Upper(Trim(p.value)); break;
        case 10: at.x = num(p); break;
        case 20: at.y = num(p); break;
        case 30: at.z = num(p); break;
        case 41: sx = num(p); break;
        case 42: sy = num(p); break;
        case 43: sz = num(p); break;
        case 50: rot = num(p); break;
        case 70: cols = whole(p); break;
        case 71: rows = whole(p); break;
        case 44: colSpacing = num(p); break;
        case 45: rowSpacing = num(p); break;
        default: break;
      }
    }
    const auto found = doc_.blockIndex.find(name);
    // An unknown name at the top level is kept for finish() while no BLOCKS section has been read,
    // because its definition may still come later in the file.
    if (found == doc_.blockIndex.end() && !doc_.blocksRead && !finishing_ && f.depth == 0) {
      defer(e);
      return;
    }
    if (found == doc_.blockIndex.end()) {
      rep_.warn(e.line, "INSERT of undefined block '" + name + "' is left out");
      rep_.leftOut("INSERT (block not defined)");
      return;
    }
    // Asked once per read, at the first nested insert; a refusal then applies to every nested
    // insert.
    if (f.depth > 0 && !nestedAllowed()) {
      ++rep_.refusedNestedInserts;
      rep_.leftOut("INSERT (nested, refused)");
      return;
    }
    // path_ holds the indexes of the blocks being expanded, so a block that reaches itself at any
    // depth is caught.
    if (std::find(path_.begin(), path_.end(), found->second) != path_.end()) {
      rep_.warn(e.line, "block '" + name + "' inserts itself; that insert is left out");
      rep_.leftOut("INSERT (recursive)");
      return;
    }
    if (f.depth >= kMaxBlockDepth) {
      rep_.warn(e.line, "blocks nested deeper than " + std::to_string(kMaxBlockDepth) + "; the insert is left out");
      rep_.leftOut("INSERT (nested too deep)");
      return;
    }
    // A zero Z scale only flattens the block (some writers put it on 2D
    // inserts); zero X or Y would collapse it to a line.
    if (sx == 0 || sy == 0) {  // exact
      rep_.warn(e.line, "INSERT with a zero scale factor is left out");
      rep_.leftOut("INSERT (zero scale)");
      return;
    }
    cols = std::max(cols, 1L);
    rows = std::max(rows, 1L);
    // Columns are kept and rows are cut. A 200 x 100 array becomes 200 x 50; a 20000 x 3 array
    // becomes 10000 x 1.
    if (cols * rows > kMaxArrayCopies) {
      rep_.warn(e.line, "INSERT array of " + std::to_string(cols) + " x " + std::to_string(rows) +
                            " copies is cut to " + std::to_string(kMaxArrayCopies) + " copies");
      cols = std::min(cols, kMaxArrayCopies);
      rows = std::max(1L, kMaxArrayCopies / cols);
    }
    const dxf::Block& block = doc_.blocks[found->second];
    // Flag bit 4 only adds a warning; the block is still expanded from what the file holds.
    if (block.flags & 4) {
      rep_.warn(e.line, "block '" + name + "' is an external reference; only what the file holds is read");
    }
    const Look l = look(c, f);
    const Placement frame = placeOf(e, c, f);
    const Placement base = Placement::scale(sx, sy, sz).after(
        Placement::translation(-block.base.x, -block.base.y, -block.base.z));
    path_.push_back(found->second);
    const size_t before = made_;
    for (long row = 0; row < rows && !stopped_; ++row) {
      for (long col = 0; col < cols && !stopped_; ++col) {
        Frame child;
        child.depth = f.depth + 1;
        child.colour = l.colour;
        child.style = l.style;
        child.layer = f.depth > 0 && c.layer == "0" ? f.layer : c.layer;
        // A block point has the block base subtracted, is scaled, is shifted by its column and row
        // spacing, is rotated, is moved to the insertion point, and is then put into the insert's
        // object frame. Because the array offset comes before the rotation, the array turns with
        // the insert.
        child.place = frame.after(Placement::translation(at.x, at.y, at.z))
                          .after(Placement::rotationZ(rot))
                          .after(Placement::translation(col * colSpacing, row * rowSpacing, 0))
                          .after(base);
        if (!child.place.finite()) {
          rep_.warn(e.line, "INSERT placement is not finite; left out");
          // This break leaves only the current row; the remaining rows are still tried.
          break;
        }
        emitList(block.entities, doc_.pairs, child);
      }
    }
    path_.pop_back();
    // The INSERT is counted once, however many copies and elements it made.
    if (made_ > before) rep_.broughtIn("INSERT");
    else rep_.leftOut("INSERT (nothing to draw)");
  }

  // Kept with its pairs until the end of the file.
  void defer(const Record& e) {
    // A batch's pairs do not outlive the entities() call, so the record's pairs are copied into
    // deferredPairs_ and its begin and end are rebased onto that copy.
    Record copy = e;
    copy.begin = deferredPairs_.size();
    deferredPairs_.insert(deferredPairs_.end(), pairs_ + e.begin, pairs_ + e.end);
    copy.end = deferredPairs_.size();
    deferred_.push_back(std::move(copy));
  }

  bool nestedAllowed() {
    if (!nestedDecided_) {
      nestedDecided_ = true;
      // A callback, when set, decides; otherwise the option does.
      nestedAllowed_ = o_.askNestedBlocks ? o_.askNestedBlocks() : o_.allowNestedBlocks;
    }
    return nestedAllowed_;
  }

  const dxf::Document& doc_;
  const DxfOptions& o_;
  ImportResult& r_;
  ImportReport& rep_;
  const ElementTaker* take_;
  double textHeight_;
  // Holds only named layers; numeric layer names are computed again each time.
  std::map<std::string, int16_t> layerSlots_;
  int nextSlot_ = 0;
  // Elements added over the whole read, compared against maxElements in full().
  size_t made_ = 0;
  long visits_ = 0;
  bool stopped_ = false;
  std::function<bool()> goOn_;
  bool nestedDecided_ = false;
  bool nestedAllowed_ = true;
  std::vector<size_t> path_;
  const Pair* pairs_ = nullptr;  // of the records being converted
  // The top-level frame; applyUnits puts the unit scale into it.
  Frame top_;
  bool started_ = false;
  size_t blocksEmitted_ = 0;
  std::vector<Record> deferred_;
  std::vector<Pair> deferredPairs_;
  bool finishing_ = false;
  std::vector<std::pair<std::string, LayerUse>> layerUses_;
  // Scratch lists, kept to spare an allocation per entity.
  std::vector<CurvePiece> fitted_;
  std::vector<Vertex> vertices_;
  // Counter pointers indexed by Kind, filled on first use by broughtIn.
  std::array<int*, 32> importedCount_{};
};

}  // namespace

namespace {

void Read(std::string_view text, const DxfOptions& options, ImportResult& result, const ElementTaker* take) {
  result.report.format = "DXF";
  // Binary files are refused with a title and text for the caller, and nothing is read.
  if (dxf::LooksBinary(text)) {
    result.report.refused = true;
    result.report.refusedTitle = msg::DxfBinaryTitle;
    result.report.refusedText = msg::DxfOnlyAscii;
    result.report.warn(0, BuiltinText(msg::DxfOnlyAscii));
    return;
  }
  if (text.empty()) {
    result.report.warn(0, "the file is empty");
    return;
  }
  dxf::Document doc;
  Converter converter(doc, options, result, take);
  converter.reserve(text.size());
  std::function<bool(size_t)> progress;
  // The progress callback records the byte position here, so checks made during block expansion,
  // where reading stands still, report the last position reached.
  size_t at = 0;  // block expansion reports the position the reading had reached
  const size_t total = text.size();
  if (options.progress) {
    progress = [&](size_t done) {
      at = done;
      return options.progress(done, total);
    };
    converter.onProgress([&] { return options.progress(at, total); });
  }
  dxf::ReadDocument(text, doc, converter, result.report, progress);
  // finish() is skipped once the read was aborted, whether by the reader's progress check or by
  // the converter's own.
  if (!result.report.aborted) converter.finish();
}

}  // namespace

// Collects every element into result.elements.
ImportResult ReadDxf(std::string_view text, const DxfOptions& options) {
  ImportResult result;
  Read(text, options, result, nullptr);
  return result;
}

// Hands each element to `take` instead; result.elements is then left empty and is not reserved.
ImportResult ReadDxf(std::string_view text, const DxfOptions& options, const ElementTaker& take) {
  ImportResult result;
  Read(text, options, result, &take);
  return result;
}

}  // namespace zk
