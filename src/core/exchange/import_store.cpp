/*
 * The second half of an import: AddImportedElements feeds the reader's elements through the
 * store's append operations, and the message functions turn the report into message boxes and
 * status text. While adding, the context's readingFile and level and the store's countZeroLength
 * are switched and then put back, so the caller sees them unchanged afterwards. The store's
 * cumulative zero-length counter is read before and after, so only this call's rejections are
 * reported. ShowImportMessages builds on ExplodeMessage and NotConvertedMessage, and
 * IgesEntityName names the types in the not-converted list.
 */
#include "exchange/import_store.h"

#include "base/geometry_error.h"
#include "base/host.h"
#include "base/message_table.h"
#include "base/msg_ids.h"
#include "store/element_store.h"

namespace zk {

AddImportedResult AddImportedElements(ElementStore& store, AppendContext& ctx, const ImportResult& result) {
  AddImportedResult out;
  // Saved here and restored after the loop; readingFile stays set for the whole batch.
  const bool reading = ctx.readingFile;
  const double level = ctx.level;
  ctx.readingFile = true;
  // The reader drops lines that start where they end; the store also those
  // whose ends round to the same point, and counts them while this runs.
  const bool countZeroLength = store.countZeroLength;
  // The counter is cumulative; the difference taken at the end is this call's share.
  const int32_t zeroBefore = store.zeroLengthRejected;
  store.countZeroLength = true;
  for (const ImportedElement& ie : result.elements) {
    // When the store is already full, the loop stops instead of trying each remaining element.
    if (store.abort) {
      out.storeFull = true;
      break;
    }
    const WorkElem& e = ie.el;
    PieceLook look;
    // kCurrentLayer and kCurrentColour (-1) resolve to the context's current layer and colour.
    look.layer = e.layer == kCurrentLayer ? ctx.layer : e.layer;
    look.colour = e.colour == kCurrentColour ? ctx.colour : e.colour;
    look.value = e.value;
    AppendResult r;
    switch (e.type) {
      case et::Point:
        // AddPoint takes no look, so layer and colour go through store.el and the z through
        // ctx.level, which is put back right after the call.
        store.el.layer = look.layer;
        store.el.colour = look.colour;
        ctx.level = e.x[3];
        r = AddPoint(store, ctx, e.x[1], e.x[2]);
        ctx.level = level;
        break;
      case et::Line:
        r = AddLinePiece(store, ctx, {e.x[1], e.x[2], e.x[3]}, {e.x[4], e.x[5], e.x[6]}, look);
        break;
      case et::Arc:
        r = AddArcPiece(store, ctx, {e.x[1], e.x[2], e.x[3]}, e.x[4], e.x[5], e.x[6], look);
        break;
      // Any other type skips the append operations and goes in as a copy with the resolved layer
      // and colour.
      default: {
        WorkElem copy = e;
        copy.layer = look.layer;
        copy.colour = look.colour;
        // A text also carries its colour and layer in x[4] and x[5], so both are overwritten with
        // the resolved values.
        if (copy.type == et::Text) {
          copy.x[4] = copy.colour;
          copy.x[5] = copy.layer;
        }
        const int32_t slot = AppendWorkElem(store, copy);
        r.slot = slot;
        if (slot > 0 && ctx.draw) ctx.draw(slot);
        break;
      }
    }
    // A failed append without store.abort set only skips that element; only abort ends the loop
    // and marks the store full.
    if (r) {
      ++out.added;
    } else if (store.abort) {
      out.storeFull = true;
      break;
    }
  }
  ctx.readingFile = reading;
  ctx.level = level;
  out.zeroLengthLines = store.zeroLengthRejected - zeroBefore;
  store.countZeroLength = countZeroLength;
  return out;
}

// Each non-zero count becomes "count text", with the lines joined by CR LF. For example, 2 solids
// and 1 spline give "2 Unsupported Solid(s) found", CR LF, "1 Unsupported Spline(s) found".
std::string ExplodeMessage(const MessageTable& texts, const ImportReport& r) {
  std::string m;
  auto line = [&](int count, const std::string& text) {
    if (count <= 0) return;
    if (!m.empty()) m += "\r\n";
    m += std::to_string(count) + text;
  };
  line(r.unsupportedPolylines, texts.get(msg::UnsupportedPolylines));
  line(r.unsupportedSolids, " Unsupported Solid(s) found");
  line(r.unsupportedSplines, " Unsupported Spline(s) found");
  // The nested-insert refusal follows after a blank line, even when no count came before it.
  if (r.refusedNestedInserts > 0) m += "\n\n" + texts.get(msg::BlockTooComplex);
  return m;
}

std::string NotConvertedMessage(const MessageTable& texts, const ImportReport& r) {
  std::string m;
  // The spline-points line starts with CR LF, while each entity line ends with one; entity types
  // come out in ascending order from the map.
  if (r.splinePointsCreated > 0) m += "\r\n" + std::to_string(r.splinePointsCreated) + texts.get(msg::PointsFrom126);
  for (const auto& [type, count] : r.notConverted)
    m += std::to_string(type) + " x " + std::to_string(count) + " - " + IgesEntityName(type) + "\r\n";
  return m;
}

void ShowImportMessages(Host& host, const MessageTable& texts, const ImportReport& r, const std::string& path) {
  // A refused file shows only the refusal, with title and text looked up by the numbers the reader
  // stored.
  if (r.refused) {
    host.messageBox(texts.get(r.refusedText), texts.get(r.refusedTitle), mb::Ok + mb::Exclamation);
    return;
  }
  if (r.radiusAboveMaximum > 0) ReportGeometryError(host, texts, GeoError::RadiusAboveMaximum);
  if (r.elementLimit) host.messageBox(texts.get(msg::MaxGeometryItems), texts.get(msg::CreateError), mb::Critical);
  // The status line shows either the unexpected end, with a beep, or the loaded path.
  if (r.unexpectedEnd) {
    host.setStatus(texts.get(msg::EndOfFileUnexpected));
    host.beep();
  } else {
    // The closing bracket completes the "Loaded File [" text from the table.
    host.setStatus(texts.get(msg::LoadedFile) + path + "]");
  }
  if (r.zeroLengthLines > 0) {
    host.messageBox(std::to_string(r.zeroLengthLines) + texts.get(msg::ZeroLengthLinesIgnored),
                    texts.get(msg::ImportInformation), mb::Ok + mb::Exclamation);
  }
  // What was left out of a file that did come in is information; only a
  // file that brought nothing in must be exploded first.
  const std::string explode = ExplodeMessage(texts, r);
  const int explodeTitle = r.elements.total() > 0 ? msg::ImportInformation : msg::DxfMustExplode;
  if (!explode.empty()) host.messageBox(explode, texts.get(explodeTitle), mb::Ok + mb::Exclamation);
  // Shown when anything went unconverted, or when only spline control points were turned into
  // points.
  if (!r.notConverted.empty() || r.splinePointsCreated > 0) {
    host.messageBox(NotConvertedMessage(texts, r), texts.get(msg::PrimitivesNotConverted), mb::Ok + mb::Information);
  }
}

// Any number not listed here gives "Unknown".
const char* IgesEntityName(int type) {
  switch (type) {
    case 102: return "Composite curve";
    case 104: return "Conic arc";
    case 106: return "Copious Data";
    case 108: return "Plane";
    case 112: return "Spline";
    case 114: return "Parametric Spline Surface";
    case 118: return "Ruled Surface";
    case 120: return "Surface of revolution";
    case 122: return "Tabulated Surface";
    case 124: return "Matrix transform";
    case 126: return "Rational BSpline Curve";
    case 128: return "Rational BSpline Surface";
    case 134: return "Node";
    case 136: return "Finite Element";
    case 138: return "Nodal Displacement and Rotation";
    case 140: return "Offset Surface";
    case 142: return "Curve on a Parametric Surface";
    case 144: return "Trimmed Parametric Surface";
    case 146: return "Nodal Results";
    case 148: return "Element Results";
    case 150: return "Block";
    case 152: return "Right Angular Wedge";
    case 154: return "Right Circular Cylinder";
    case 156: return "Right Circular Cone Frustum";
    case 158: return "Sphere";
    case 160: return "Torus";
    case 162: return "Solid of Revolution";
    case 164: return "Solid of Linear Extrusion";
    case 168: return "Ellipsoid";
    case 180: return "Boolean Tree";
    case 182: return "Selected Component";
    case 184: return "Solid Assembly";
    case 186: return "Manifold Solid";
    case 190: return "Plane Surface";
    case 192: return "Right Circular Cylindrical Surface";
    case 194: return "Right Circular Conical Surface";
    case 196: return "Spherical Surface";
    case 198: return "Torodial Surface";
    case 202: return "Angular Dimension";
    case 204: return "Curve Dimension";
    case 206: return "Diameter Dimension";
    case 208: return "Flag Note";
    case 210: return "General Label";
    case 212: return "General Note";
    case 214: return "Leader";
    case 216: return "Linear Dimension";
    case 218: return "Ordinate Dimension";
    case 220: return "Point Dimension";
    case 222: return "Radius Dimension";
    case 228: return "General Symbol";
    case 230: return "Sectioned Area";
    case 302: return "Associativity Definition";
    case 304: return "Line Font Definition";
    case 306: return "Macro Definition";
    case 308: return "Subfigure Definition";
    case 310: return "Text Font";
    case 312: return "Text Display Template";
    case 314: return "Color Definition";
    case 402: return "Instance";
    case 404: return "Drawing";
    case 406: return "Property";
    case 408: return "Singular Subfigure Instance";
    case 410: return "View";
    case 412: return "Rectangular Array Instance";
    case 414: return "Circular Array Instance";
    case 416: return "External Reference";
    case 502: return "Vertex List ";
    case 504: return "Edge List";
    case 508: return "Loop";
    case 510: return "Face";
    case 514: return "Shell";
    default: return "Unknown";
  }
}

}  // namespace zk
