/*
 * Turns the store's elements into ASCII DXF text and writes it to a file. Collect loads each live
 * slot into the store's working element and copies it into a list. DxfText writes the header and
 * line-type tables, then an ENTITIES section in which EntityWriter emits each element, and tallies
 * what was written or skipped in a DxfWriteCount. Dimensions are first broken into lines, arcs and
 * a text. WriteDxfFile asks the user about replacing and read-only files, shows progress while
 * collecting, and writes the whole text in one atomic step.
 */
#include "exchange/dxf_writer.h"

#include <cmath>

#include "base/app_name.h"
#include "base/host.h"
#include "base/message_table.h"
#include "base/msg_ids.h"
#include "base/number_format.h"
#include "base/number_text.h"
#include "base/tolerances.h"
#include "files/file_system.h"
#include "store/element_store.h"

namespace zk {

namespace {

// Every line ends with CR LF on every platform.
constexpr const char* kEol = "\r\n";
constexpr const char* kVersionStamp = "165";

// Builds the file line by line.
class DxfOut {
 public:
  explicit DxfOut(std::string& s) : s_(s) {}

  void line(std::string_view text) {
    s_ += text;
    s_ += kEol;
  }
  // A group code line and its value line.
  void pair(std::string_view code, std::string_view value) {
    line(code);
    line(value);
  }
  // Coordinates, radii and angles: at least one decimal, at most nine.
  void number(std::string_view code, double v) {
    // The format keeps at least one digit on each side of the point, so 2 becomes "2.0" and 0.25
    // stays "0.25"; any blanks the format pads with are then removed.
    std::string text = FormatValue("#####0.0########", v);
    std::erase(text, ' ');
    pair(code, text);
  }

 private:
  std::string& s_;
};

// A line-type length in millimetres, in drawing units: two blanks and the
// shortest form with a blank before a positive number.
std::string PatternLength(double mm, double unitFactor) {
  // A unit factor of zero or less leaves the millimetres as they are; 12.7 mm with a factor of
  // 25.4 gives 0.5.
  return "  " + Str(unitFactor > 0 ? mm / unitFactor : mm);
}

// The count is the number of dash entries, passed already as text. Each dash is positive for a
// stroke and negative for a gap, and the length is their absolute sum: HIDDEN gives 6.35 + 6.35 =
// 12.7.
void LineType(DxfOut& out, const char* name, const char* description, const char* count, double length,
              std::initializer_list<double> dashes, double unitFactor) {
  out.pair("  0", "LTYPE");
  out.pair("  2", name);
  out.pair("  70", "  0");
  out.pair("  3", description);
  out.pair("  72", "  65");
  out.pair("  73", count);
  out.pair("  40", PatternLength(length, unitFactor));
  for (double d : dashes) out.pair("  49", PatternLength(d, unitFactor));
}

// With suppressHeader set, only the ENTITIES section is written. The HEADER and BLOCKS sections
// stay empty. The table holds exactly the three line types that LineTypeName can return.
void Header(DxfOut& out, const DxfWriteOptions& o) {
  if (o.suppressHeader) return;
  out.pair("  999", std::string("DXF from ") + kAppName + " Wire 5." + kVersionStamp);
  out.pair("  0", "SECTION");
  out.pair("  2", "HEADER");
  out.pair("  0", "ENDSEC");
  out.pair("  0", "SECTION");
  out.pair("  2", "TABLES");
  out.pair("  0", "TABLE");
  out.pair("  2", "LTYPE");
  out.pair("  70", "  11");
  LineType(out, "HIDDEN", "_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _", "  2", 12.7, {6.35, -6.35}, o.unitFactor);
  LineType(out, "CENTER", "____ _ ____ _ ____ _ ____ _ ____ _ ____ _ __", "  4", 50.8,
           {31.75, -6.25, 6.25, -6.25}, o.unitFactor);
  LineType(out, "DOT", "............................................", "  2", 3.125, {1.5625, -1.5625},
           o.unitFactor);
  out.pair("  0", "ENDTAB");
  out.pair("  0", "ENDSEC");
  out.pair("  0", "SECTION");
  out.pair("  2", "BLOCKS");
  out.pair("  0", "ENDSEC");
}

// The line type of a line style; null for a solid line.
const char* LineTypeName(double style) {
  // Only these three styles get a line type; every other style is written without group 6 and so
  // reads as solid.
  if (style == ls::Heavy) return "DOT";  // the store's dotted style
  if (style == ls::Centre) return "CENTER";
  if (style == ls::Dashed) return "HIDDEN";
  return nullptr;
}

std::string ColourValue(int colour) {
  // Dimensions carry their variant flag on the colour code.
  if (colour >= cc::DimensionFlag) colour -= cc::DimensionFlag;
  return "   " + Str(colour);
}

// A text value stays on its one line: a line end inside it would end the
// value and shift every group code after it.
std::string OneLine(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (c == '\r' || c == '\n') c = ' ';
  return out;
}

// Checks x[1] to x[n]; x[0] is not a coordinate.
bool Finite(const WorkElem& e, int n) {
  for (int i = 1; i <= n; ++i)
    if (!std::isfinite(e.x[static_cast<size_t>(i)])) return false;
  return true;
}

class EntityWriter {
 public:
  EntityWriter(DxfOut& out, const DxfWriteOptions& o, DxfWriteCount& count) : out_(out), o_(o), count_(count) {}

  // The entity's own keyword, then layer, line type and colour.
  void start(const char* kind, const WorkElem& e, const char* lineType) {
    out_.line(kind);
    out_.pair("  8", std::to_string(e.layer));
    if (lineType) out_.pair("  6", lineType);
    out_.pair(" 62", ColourValue(e.colour));
  }
  void end() {
    out_.line("  0");
    ++count_.entities;
  }
  void xyz(const char* x, const char* y, const char* z, double a, double b, double c) {
    out_.number(x, a);
    out_.number(y, b);
    out_.number(z, c);
  }

  // Returns false, having written nothing, for non-finite coordinates or unsupported types; the
  // caller counts those as not writable. Hatch elements go out as plain LINE entities.
  bool element(const DxfElement& d) {
    const WorkElem& e = d.el;
    switch (e.type) {
      case et::Point:
        if (!Finite(e, 3)) return false;
        start("POINT", e, LineTypeName(e.value));
        xyz(" 10", " 20", " 30", e.x[1], e.x[2], e.x[3]);
        end();
        return true;
      case et::Line:
      case et::Hatch:
        if (!Finite(e, 6)) return false;
        start("LINE", e, LineTypeName(e.value));
        xyz(" 10", " 20", " 30", e.x[1], e.x[2], e.x[3]);
        xyz(" 11", " 21", " 31", e.x[4], e.x[5], e.x[6]);
        end();
        return true;
      case et::Arc:
        if (!Finite(e, 6)) return false;
        arc(e);
        return true;
      case et::Text:
        if (!Finite(e, 3) || !std::isfinite(e.x[6]) || !std::isfinite(d.textRotation)) return false;
        text(d);
        return true;
      default:
        return false;
    }
  }

 private:
  // Arcs are drawn solid, dashed or dotted only.
  static const char* ArcLineType(double style) {
    // The centre style therefore becomes solid on arcs and circles.
    return style == ls::Dashed || style == ls::Heavy ? LineTypeName(style) : nullptr;
  }

  void arcEntity(const WorkElem& e, double start, double endAngle) {
    this->start("ARC", e, ArcLineType(e.value));
    xyz(" 10", " 20", " 30", e.x[1], e.x[2], e.x[3]);
    out_.number(" 40", e.x[4]);
    out_.number(" 50", start);
    out_.number(" 51", endAngle);
    end();
  }

  void arc(const WorkElem& e) {
    const double s = e.x[5], en = e.x[6];
    // A full circle from 0 to 360 becomes, with autoBreakCircle, two arcs: 0 to 180 and 180 to
    // 360. Otherwise it becomes a CIRCLE, which has no angles.
    if (!IsFullCircleForExport(en - s)) {
      arcEntity(e, s, en);
      return;
    }
    if (o_.autoBreakCircle) {
      arcEntity(e, s, en - 180);
      arcEntity(e, en - 180, en);
      return;
    }
    start("CIRCLE", e, ArcLineType(e.value));
    xyz(" 10", " 20", " 30", e.x[1], e.x[2], e.x[3]);
    out_.number(" 40", e.x[4]);
    end();
  }

  // Texts keep the unpadded group codes of the older writers. The height is
  // in drawing units like the coordinates, so it is not scaled by the unit
  // factor: an inch drawing would otherwise come back with tiny texts.
  void text(const DxfElement& d) {
    const WorkElem& e = d.el;
    out_.line("TEXT");
    out_.pair("  8", std::to_string(e.layer));
    out_.pair(" 62", ColourValue(e.colour));
    // The text style group is written only when the header is.
    if (!o_.suppressHeader) out_.pair(" 7", "   " + o_.fontName);
    out_.number("10", e.x[1]);
    out_.number("20", e.x[2]);
    out_.pair("30", "0.0");
    // The height is x[6] times dimModifier. The rotation is held clockwise, so it is negated for
    // DXF: a held 30 is written as -30.
    out_.number("40", e.x[6] * o_.dimModifier);
    out_.pair("1", OneLine(e.text));
    if (d.textRotation != 0) out_.number("50", -d.textRotation);
    end();
  }

  DxfOut& out_;
  const DxfWriteOptions& o_;
  DxfWriteCount& count_;
};

// Layers outside 0 to kLayerCount-1 are always written.
bool OnVisibleLayer(const WorkElem& e, const DxfWriteOptions& o) {
  return e.layer < 0 || e.layer >= kLayerCount || o.layerVisible[static_cast<size_t>(e.layer)];
}

void Dimension(EntityWriter& w, const DxfElement& d, const DxfWriteOptions& o, DxfWriteCount& count) {
  // With neither an explode callback nor a style, the dimension is only counted. When both are
  // set, the callback is used.
  if (!o.explodeDimension && !o.dimensionStyle) {
    ++count.dimensions;
    return;
  }
  // Above the scale limit, the dimension is skipped without being counted anywhere.
  if (o.viewScale > kDimensionScaleLimit) return;
  const std::vector<DxfElement> pieces =
      o.explodeDimension ? o.explodeDimension(d.el) : ExplodedDimension(d.el, o.viewScale, *o.dimensionStyle);
  // Pieces take the dimension's layer and colour, and text pieces also carry them in x[4] and
  // x[5]. A piece that element() rejects is counted nowhere, and the whole dimension counts as one
  // element.
  for (DxfElement piece : pieces) {
    piece.el.layer = d.el.layer;
    piece.el.colour = d.el.colour;
    if (piece.el.type == et::Text) {
      piece.el.x[4] = d.el.colour;
      piece.el.x[5] = d.el.layer;
    }
    w.element(piece);
  }
  ++count.elements;
}

// The live elements of the slots the store writes, loaded one by one into
// the working element as every writer takes them; `tick` hears each slot's
// running number. The working element is the caller's again afterwards.
template <class Tick>
std::vector<DxfElement> Collect(ElementStore& store, Tick tick) {
  // LoadElem overwrites the working element and may change loadDeleted, so both are saved here and
  // restored afterwards. Slots up to kScratchSlots are never written. A negative type marks a slot
  // as empty, and that slot is skipped but still ticked.
  std::vector<DxfElement> list;
  const WorkElem kept = store.el;
  const bool wasLoadDeleted = store.loadDeleted;
  const int32_t last = store.lastSlotToWrite();
  for (int32_t j = kScratchSlots + 1; j <= last; ++j) {
    tick(j - kScratchSlots);
    if (store.typeAt(j) < 0) continue;
    store.LoadElem(j);
    list.push_back({store.el, 0});
  }
  store.loadDeleted = wasLoadDeleted;
  store.el = kept;
  return list;
}

}  // namespace

// The counts are reset even when the caller passes its own. The reserve assumes about 160 bytes
// per element. With an empty list, the output is the header followed by an empty ENTITIES section.
std::string DxfText(const std::vector<DxfElement>& elements, const DxfWriteOptions& o, DxfWriteCount* count) {
  DxfWriteCount local;
  DxfWriteCount& n = count ? *count : local;
  n = {};
  std::string s;
  s.reserve(elements.size() * 160 + 1024);
  DxfOut out(s);
  Header(out, o);
  out.pair("  0", "SECTION");
  out.pair("  2", "ENTITIES");
  out.line("  0");
  EntityWriter w(out, o, n);
  for (const DxfElement& d : elements) {
    if (d.el.type < 0) continue;
    if (!OnVisibleLayer(d.el, o)) {
      ++n.hiddenLayer;
      continue;
    }
    if (d.el.type == et::Dimension || d.el.type == et::Dimension2) {
      Dimension(w, d, o, n);
    } else if (w.element(d)) {
      ++n.elements;
    } else {
      ++n.notWritable;
    }
  }
  out.line("ENDSEC");
  out.line("  0");
  out.line("EOF");
  return s;
}

// Lines and arcs come out flat at Z 0, with x[0] set to 0. The text piece holds colour and layer
// in x[4] and x[5], and its height in x[6].
std::vector<DxfElement> ExplodedDimension(const WorkElem& dimension, double viewScale, const DimensionStyle& style) {
  const DimensionShape shape = ShapeOfDimension(dimension.type, dimension.x, viewScale, style);
  std::vector<DxfElement> out;
  auto piece = [&](int type, std::array<double, 7> x) {
    DxfElement d;
    d.el.type = static_cast<int16_t>(type);
    d.el.x = x;
    d.el.layer = dimension.layer;
    d.el.colour = dimension.colour;
    out.push_back(d);
  };
  for (const DimensionLine& l : shape.lines) piece(et::Line, {0, l.a.x, l.a.y, 0, l.b.x, l.b.y, 0});
  for (const DimensionArc& a : shape.arcs) piece(et::Arc, {0, a.centre.x, a.centre.y, 0, a.radius, a.startAngle, a.endAngle});
  if (!shape.text.empty()) {
    piece(et::Text, {0, shape.textAt.x, shape.textAt.y, 0, static_cast<double>(dimension.colour),
                     static_cast<double>(dimension.layer), shape.textHeight});
    out.back().el.text = shape.text;
    out.back().textRotation = -shape.textAngle;  // clockwise, as texts are held
  }
  return out;
}

std::vector<DxfElement> DxfElementsOfStore(ElementStore& store) { return Collect(store, [](int32_t) {}); }

// Each step returns early on failure or on a "no" answer. An error from the existence check is
// shown, and the file is left unwritten. Declining to replace the file, or to lift its read-only
// mark, sets declined. The full DXF text is built before the file is touched.
DxfWriteResult WriteDxfFile(ElementStore& store, const std::string& path, const DxfWriteOptions& o) {
  DxfWriteResult result;
  Host& host = store.host();
  const MessageTable& texts = store.texts();
  const std::string bracketed = texts(msg::FileOpenBracket) + path;
  auto failed = [&](const FsError& err) {
    host.messageBox(err.description, texts(msg::Error) + " " + std::to_string(err.number), mb::Critical);
  };

  FsError existErr;
  const bool exists = FileExists(path, &existErr);
  if (existErr) {
    failed(existErr);
    return result;
  }
  if (exists) {
    if (host.messageBox(texts(msg::ReplaceFile), bracketed + texts(msg::Exists), mb::YesNo + mb::Critical) !=
        mb::AnsYes) {
      result.declined = true;
      return result;
    }
    if (IsReadOnly(path)) {
      const std::string question = std::string(kAppName) + texts(msg::DeniedWriteAccess) + path + texts(msg::AllowWriteAccess);
      if (host.messageBox(question, bracketed + texts(msg::MarkedReadOnly), mb::YesNo + mb::Critical) !=
          mb::AnsYes) {
        result.declined = true;
        return result;
      }
      MakeWritable(path);
    }
  }

  // The progress walks the slots as the elements are taken from the store.
  const std::string& processing = texts(msg::ProcessingData);
  const int32_t last = store.lastSlotToWrite();
  host.progressValue(0);
  host.progressShow(std::max<int32_t>(0, last - kScratchSlots));
  const std::vector<DxfElement> list = Collect(store, [&](int32_t n) {
    // The progress bar and status line are updated only on every 17th slot.
    if (n % 17 != 0) return;
    host.progressValue(n);
    host.setStatus(processing + std::to_string(n));
  });

  const std::string bytes = DxfText(list, o, &result.count);
  // The progress display is hidden on both the failure path and the success path.
  if (FsError e = WriteFileAtomically(path, bytes)) {
    host.progressHide();
    failed(e);
    return result;
  }
  result.written = true;
  host.progressHide();
  host.setStatus(texts(msg::SaveOf) + path + texts(msg::Completed));
  // The notice about hidden layers comes only after a successful write.
  if (result.count.hiddenLayer > 0)
    host.messageBox(texts(msg::InvisibleLayersNotSaved), texts(msg::Information), mb::Ok);
  return result;
}

}  // namespace zk
