// Writing the store as a geometry file. The text is built in memory, written
// and flushed beside the target and only then renamed over it, so a failure or
// a crash never leaves a half-written drawing under the drawing's name, and the
// store is compacted only once the file is safely in place.

#include <cmath>
#include <cstdlib>

#include "files/file_system.h"
#include "files/geometry_file.h"
#include "base/number_text.h"
#include "base/support.h"
#include "base/tolerances.h"
#include "base/host.h"
#include "base/message_table.h"
#include "base/msg_ids.h"
#include "store/element_store.h"

namespace zk {

namespace {

constexpr const char* kAppName = "Zelkora V5";

void AppendNum(std::string& out, double v) {  // a number printed directly: str + blank
  AppendStr(out, v);
  out += ' ';
}

void AppendTrimmedInt(std::string& out, int v) { out += std::to_string(v); }

void AppendCoords(std::string& out, const WorkElem& e, int n) {
  for (int i = 1; i <= n; ++i) {
    AppendStr(out, e.x[i]);
    out += ", ";
  }
}

void AppendTailA(std::string& out, const WorkElem& e) {
  AppendTrimmedInt(out, e.colour);
  out += ',';
  AppendStr(out, e.layer);
  out += ", 1";
}

void AppendHeader(std::string& out, const ElementStore& store, const DrawingState& st) {
  const ViewHeader& v = st.view;
  out += "WINDOW## ";
  for (double f : {v.xMin, v.xMax, v.yMin, v.yMax, v.originX, v.originY}) {
    AppendStr(out, f);
    out += ',';
  }
  if (!(v.scale < 0)) out += ' ';
  AppendNumber(out, v.scale);
  out += ',';
  AppendNum(out, st.currentLayer);
  out += ',';
  AppendNum(out, v.rotation);
  out += ',';
  AppendNum(out, v.tilt);
  out += ',';
  AppendNum(out, st.axesVisible ? -1 : 0);
  out += ", ";
  AppendNumber(out, kGeometryFileVersion);
  out += ',';
  AppendStr(out, st.font.height);
  out += "\r\n";

  out += "ELEMENTS";
  AppendNum(out, store.lastSlotToWrite());
  out += ',';
  out += st.levelXY;
  out += ',';
  out += st.levelUV;
  out += "\r\n";

  out += "FONTS,";
  out += st.font.face;
  out += ',';
  AppendStr(out, st.font.height);
  out += ',';
  AppendStr(out, st.font.places);
  out += "\r\n";

  out += "LAYER    ";
  for (int i = 0; i < 10; ++i) out += store.layerVisible[i] ? '1' : '0';
  for (int i = 0; i < 10; ++i) {
    out += ", ";
    AppendTrimmedInt(out, st.layers.colours[i]);
  }
  for (int i = 0; i < 10; ++i) {
    out += ',';
    out += st.layers.names[i];
  }
  out += "\r\n";
}

// Appends the element line of the working element; false for types that are
// never written.
bool AppendElementLine(std::string& out, const WorkElem& e) {
  switch (e.type) {
    case et::Point:
      out += "POINT   ";
      AppendCoords(out, e, 3);
      AppendTailA(out, e);
      out += ", ";
      AppendStr(out, e.value);
      break;
    case et::Line:
      out += "LINE    ";
      AppendCoords(out, e, 6);
      AppendTailA(out, e);
      out += ", ";
      AppendStr(out, e.value);
      break;
    case et::Arc:
      out += "ARC     ";
      AppendCoords(out, e, 6);
      out += "1,";
      AppendStr(out, e.colour);
      out += ',';
      AppendStr(out, e.layer);
      out += ", 1, ";
      AppendStr(out, e.value);
      break;
    case et::ThickLine:
    case et::Hatch:
      out += e.type == et::ThickLine ? "HAND    " : "HATCH   ";
      AppendCoords(out, e, 6);
      AppendTrimmedInt(out, e.colour);
      out += ',';
      AppendStr(out, e.layer);
      out += ',';
      AppendStr(out, e.link);
      break;
    case et::Dimension:
    case et::Dimension2:
      out += "DIM     ";
      AppendCoords(out, e, 6);
      AppendTailA(out, e);
      out += ',';
      AppendNum(out, e.type);
      break;
    case et::Text:
      out += "TEXT    ";
      AppendCoords(out, e, 3);
      AppendNum(out, e.colour);
      out += ", ";
      AppendNum(out, e.layer);
      out += ", ";
      AppendStr(out, e.x[6]);
      out += ';';
      out += e.text;
      break;
    default:
      return false;
  }
  out += "\r\n";
  return true;
}

bool IsFullCircleOffZero(const WorkElem& e) {
  return e.type == et::Arc && e.x[5] != 0.0 && IsFullTurn(e.x[6] - e.x[5]);
}

// Appends the element lines of slots 11..last; returns how many were written.
// The store keeps its slots: it is compacted only once the file is in place.
// Elements of hidden layers are written too: the file keeps the visibility
// flags, and a save that dropped them would lose them for good at exit.
int WriteElements(std::string& out, ElementStore& store, int32_t last, bool zeroCircles, bool quiet) {
  int lines = 0;
  Host& host = store.host();
  const std::string& processing = store.texts()(msg::ProcessingData);
  const bool wasLoadDeleted = store.loadDeleted;
  for (int32_t j = kScratchSlots + 1; j <= last; ++j) {
    if (!quiet && (j - kScratchSlots) % 17 == 0) {
      host.progressValue(j - kScratchSlots);
      host.setStatus(processing + std::to_string(j - kScratchSlots));
    }
    if (store.typeAt(j) < 0) continue;
    store.LoadElem(j);
    WorkElem& e = store.el;
    if (zeroCircles && IsFullCircleOffZero(e)) {
      e.x[5] = 0;
      e.x[6] = 360;
      store.SaveElem(j);
    }
    if (AppendElementLine(out, e)) ++lines;
  }
  store.loadDeleted = wasLoadDeleted;
  return lines;
}

void ShowFailure(Host& host, const MessageTable& texts, const FsError& err) {
  host.messageBox(err.description, texts(msg::Error) + " " + std::to_string(err.number), mb::Critical);
}

}  // namespace

GeometryWriteResult WriteGeometryFile(ElementStore& store, const DrawingState& state,
                                      GeometryFileFlags& flags, const std::string& path,
                                      const GeometryWriteOptions& opts, const GeometryFileHooks& hooks) {
  GeometryWriteResult result;
  Host& host = store.host();
  const MessageTable& texts = store.texts();
  const std::string bracketed = texts(msg::FileOpenBracket) + path;

  // 1-2. An existing file is replaced only when the user says so, and kept as .BAK.
  FsError existErr;
  const bool exists = FileExists(path, &existErr);
  if (existErr) {
    ShowFailure(host, texts, existErr);
    return result;
  }
  const bool replacing = exists && !(opts.plainSave && flags.alreadyWritten);
  if (replacing) {
    if (host.messageBox(texts(msg::ReplaceFile), bracketed + texts(msg::Exists), mb::YesNo + mb::Critical) !=
        mb::AnsYes) {
      result.declined = true;
      return result;
    }
  }
  // 3. A read-only target needs the user's leave. A file being replaced goes
  // to its .BAK name, so only a repeated Save asks.
  if (exists && !replacing && IsReadOnly(path)) {
    const std::string question = std::string(kAppName) + texts(msg::DeniedWriteAccess) + path + "]! Allow Write Access?";
    if (host.messageBox(question, bracketed + texts(msg::MarkedReadOnly), mb::YesNo + mb::Critical) != mb::AnsYes) {
      store.abort = true;
      result.declined = true;
      return result;
    }
    MakeWritable(path);
  }

  // 4-8. Build the text.
  if (!opts.quiet) host.setStatus(texts(msg::ProcessingData));
  const int32_t last = store.lastSlotToWrite();
  std::string out;
  out.reserve(static_cast<size_t>(std::max<int32_t>(0, last - kScratchSlots)) * 96 + 512);
  if (store.count > kScratchSlots) AppendHeader(out, store, state);
  if (!opts.quiet) {
    host.progressValue(0);
    host.progressShow(std::max<int32_t>(0, last - kScratchSlots));
  }
  result.linesWritten = WriteElements(out, store, last, opts.zeroCircles, opts.quiet);

  // 9. The new file is complete on the disk before the old one becomes the
  // .BAK and the new one takes the name; a failure leaves file and store as they were.
  const std::string bak = replacing ? ReplaceExtension(path, ".BAK") : std::string();
  if (FsError e = ReplaceFileContents(path, out, bak)) {
    if (!opts.quiet) host.progressHide();
    ShowFailure(host, texts, e);
    store.modified = true;
    return result;
  }
  flags.alreadyWritten = true;
  result.written = true;
  if (replacing) {
    std::string title = FileNameOf(path);
    const size_t dot = title.find_last_of('.');
    if (dot != std::string::npos) title.resize(dot);
    result.caption = opts.titlePrefix + "[" + title + "]";
  }
  if (!opts.silent && store.parked < 11) store.compact();

  // 10. The drawing is saved: histories go, the slots changed.
  if (!opts.silent) {
    host.setStatus(texts(msg::SaveOf) + FileNameOf(path) + texts(msg::Completed));
    store.modified = false;
    store.lastChainOrGroup = 0;
    store.history.clear();
    store.lastDeleted = 0;
    store.trim = {};
    if (result.linesWritten == 0) {
      host.messageBox(texts(msg::NoLayersVisible), texts(msg::Information), mb::Ok);
      store.modified = true;
    }
    store.undeleteEnabled.fill(false);
  }
  // 11.
  if (!opts.quiet) host.progressHide();
  if (hooks.writeThumbnail) hooks.writeThumbnail(path);
  return result;
}

}  // namespace zk
