#include "program/import_flow.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "base/app_name.h"
#include "base/host.h"
#include "base/msg_ids.h"
#include "base/paths.h"
#include "base/registry_store.h"
#include "exchange/backplot_convert.h"
#include "exchange/exchange_settings.h"
#include "exchange/import_file.h"
#include "exchange/import_store.h"
#include "files/file_system.h"
#include "program/application.h"

namespace zk {

namespace {

std::string UpperTail(const std::string& path, size_t n) {
  std::string tail = path.size() >= n ? path.substr(path.size() - n) : path;
  for (char& c : tail) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return tail;
}

// The registry sections that remember the last import.
constexpr const char* kImportFolderSection = "ToolPathWireImport";
constexpr const char* kImportFilterSection = "ToolPathWireFilter";
constexpr const char* kLastImportKey = "LastImport";
constexpr long kImportFilters = 9;

// How often a running import looks at the window: the progress bar and Esc
// are felt at once, and the reading loses no time to repainting.
constexpr double kImportPumpMs = 100;

// The bar counts in ints; a file past their range is shown in coarser steps.
int ProgressUnits(size_t n, unsigned shift) { return static_cast<int>(n >> shift); }
unsigned ProgressShift(size_t total) {
  unsigned shift = 0;
  while ((total >> shift) > static_cast<size_t>(std::numeric_limits<int>::max())) ++shift;
  return shift;
}

}  // namespace

ImportKind ImportKindOf(const std::string& path, int filterIndex) {
  const std::string ext = UpperTail(path, 4);
  if (ext == ".DXF") return ImportKind::Dxf;
  if (ext == ".IGS" || UpperTail(path, 5) == ".IGES") return ImportKind::Iges;
  if (ext == ".ZKR" || ext == ".GEO" || ext == ".CHN") return ImportKind::Geometry;
  if (ext == ".BMP") return ImportKind::Picture;
  if (ext == ".PST" || ext == ".CNK" || ext == ".LNK") return ImportKind::Toolpath;
  // The dialog's filters: DXF, IGES, Zelk, Trace, Post, CNK, LNK, geometry, chain.
  switch (filterIndex) {
    case 2: return ImportKind::Iges;
    case 3:
    case 8:
    case 9: return ImportKind::Geometry;
    case 4: return ImportKind::Picture;
    case 5:
    case 6:
    case 7: return ImportKind::Toolpath;
    default: return ImportKind::Dxf;
  }
}

std::string ImportedFilePath(const std::string& path) {
  if (UpperTail(path, 4) != ".TMB") return path;
  const std::filesystem::path p(path);
  return (p.parent_path().parent_path() / p.stem()).string() + ".Geo";
}

bool Application::chooseImportFile(std::string& path, int& filterIndex) {
  FileRequest req;
  req.title = texts(msg::ImportTitle);
  req.filter = texts(msg::ImportFilter) + kAppName + texts(msg::GeometryFilesSuffix) + texts(msg::ChainFilesFilter);
  req.defaultExt = "DXF";
  req.initialDir = location.programFolder;
  if (registry) {
    req.initialDir = registry->get(kImportFolderSection, kLastImportKey, location.programFolder);
    // A damaged value falls back to the first filter.
    const long f = std::strtol(registry->get(kImportFilterSection, kLastImportKey).c_str(), nullptr, 10);
    req.filterIndex = f >= 1 && f <= kImportFilters ? static_cast<int>(f) : 1;
  }
  const FileAnswer a = host.chooseFile(req);
  if (!a.accepted || a.path.empty()) return false;
  path = a.path;
  filterIndex = a.filterIndex;
  if (registry) {
    registry->set(kImportFilterSection, kLastImportKey, std::to_string(a.filterIndex));
    registry->set(kImportFolderSection, kLastImportKey, WithoutTrailingSeparator(FolderOf(a.path)));
  }
  return true;
}

ImportResult Application::readExchangeFile(const std::string& path, ImportKind kind, const std::string& bytes) {
  if (kind == ImportKind::Toolpath) {
    // The path's moves come in as lines and arcs.
    ToolpathConvertOptions tp;
    tp.rapidsAsLines = settings.makeRapidsLine > 0;
    return ConvertToolpathToElements(bytes, tp);
  }
  // A big file takes a while: the status line names it, the bar follows the
  // reading and Esc (or closing the window) stops it. The drawing is not
  // touched until the reading is over, so a stopped import leaves nothing.
  host.setStatus(texts(msg::ProcessingFile) + path + "]");
  host.setWaitCursor(true);
  store.abort = false;
  bool barShown = false;
  unsigned shift = 0;
  double nextPump = 0;  // the first look comes at once
  const ReadProgress progress = [&](size_t done, size_t total) {
    if (!barShown) {
      shift = ProgressShift(total);
      host.progressValue(0);
      host.progressShow(ProgressUnits(total, shift));
      barShown = true;
    }
    if (host.nowMs() >= nextPump) {
      host.progressValue(ProgressUnits(done, shift));
      if (host.pumpEvents()) store.abort = true;
      nextPump = host.nowMs() + kImportPumpMs;
    }
    return !store.abort;
  };
  // Only what the drawing can still hold is read.
  const size_t room = static_cast<size_t>(std::max(0, ElementStore::kLastSlot - store.count));
  ImportResult read;
  if (kind == ImportKind::Iges) {
    IgesOptions iges = IgesOptionsFromSettings(settings);
    iges.maxElements = room;
    iges.progress = progress;
    read = ReadIges(bytes, iges);
  } else {
    // Polylines, bulges and blocks are read unless the user switched them off.
    DxfOptions dxf = DxfOptionsFromSettings(settings);
    dxf.currentLayer = drawing.currentLayer;
    for (size_t i = 0; i < 10; ++i) dxf.layerColours[i] = drawing.layers.colours[i];
    dxf.askNestedBlocks = [this] {
      return host.messageBox(texts(msg::AllowComplexBlocks), texts(msg::NestedBlock), mb::YesNo + mb::Question) ==
             mb::AnsYes;
    };
    dxf.maxElements = room;
    dxf.progress = progress;
    read = ReadDxf(bytes, dxf);
  }
  if (barShown) host.progressHide();
  host.setWaitCursor(false);
  store.abort = false;
  return read;
}

// Adds what a DXF or IGES reader made: each element with its own layer and
// colour, or the drawing's current ones where the file left them open.
bool Application::readExchangeInto(const std::string& path, const ImportResult& r) {
  AppendContext ctx;
  ctx.colour = static_cast<int16_t>(drawing.currentColour);
  ctx.layer = static_cast<int16_t>(drawing.currentLayer);
  ctx.maximumRad = settings.maximumRad;
  ctx.draw = [](int32_t) {};  // the fit after the import draws them all at once
  readingDrawing_ = true;
  store.abort = false;
  const AddImportedResult added = AddImportedElements(store, ctx, r);
  readingDrawing_ = false;
  store.abort = false;
  for (size_t i = 0; i < r.layerNames.size(); ++i)
    if (!r.layerNames[i].empty()) drawing.layers.names[i] = r.layerNames[i];
  // The user hears of every line left out, the reader's and the store's.
  ImportReport report = r.report;
  report.zeroLengthLines += added.zeroLengthLines;
  ShowImportMessages(host, texts, report, path);
  return added.added > 0;
}

bool Application::fileImport(const std::string& preset) {
  std::string path = preset;
  int filterIndex = 1;
  if (path.empty() && !chooseImportFile(path, filterIndex)) return false;
  path = ImportedFilePath(path);
  const ImportKind kind = ImportKindOf(path, filterIndex);

  // What cannot be read is refused before the drawing is touched.
  if (kind == ImportKind::Picture) {
    host.messageBox(texts(msg::TraceNotAvailable), texts(msg::ImportInformation), mb::Ok + mb::Exclamation);
    return false;
  }
  if (!FileExists(path)) {
    host.setStatus(texts(msg::FileOpenBracket) + path + texts(msg::NotFound));
    return false;
  }
  ImportResult read;
  if (kind != ImportKind::Geometry) {
    // The reader goes by the kind chosen here, not by the name's own extension.
    std::string bytes;
    const FsError err = ReadWholeFile(path, bytes);
    if (err) {
      host.messageBox(err.description, texts(msg::ImportInformation), mb::Ok + mb::Exclamation);
      return false;
    }
    read = readExchangeFile(path, kind, bytes);
    if (read.report.aborted) {
      host.setStatus(texts(msg::ImportStopped) + path + "]");
      return false;
    }
    if (read.report.refused) {
      ShowImportMessages(host, texts, read.report, path);
      return false;
    }
  }

  if (!offerToSave(msg::New)) return false;
  if (store.count > kScratchSlots &&
      host.messageBox(texts(msg::DeleteCurrentGeometry), texts(msg::Delete), mb::YesNo + mb::Question) ==
          mb::AnsYes) {
    // Every layer shows again; the drawing is a new one, so a later Save asks
    // for a name instead of writing over the file the old drawing came from.
    clearDrawing();
    redraw();
  }

  host.setWaitCursor(true);
  bool ok = true;
  if (kind == ImportKind::Geometry) {
    ok = loadDrawing(path, false);
  } else {
    readExchangeInto(path, read);
    viewCommands.zoomFit();
    refreshMenus();
  }
  host.setWaitCursor(false);
  if (!ok) return false;
  fileFlags.alreadyWritten = false;
  setCaption(path);
  if (std::find(recent_.begin(), recent_.end(), path) == recent_.end()) addRecent(path);
  host.stateChanged();
  return true;
}

}  // namespace zk
