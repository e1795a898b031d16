// File > Export: the drawing as a DXF file, as a geometry file, or every
// chain as a chain file (.chn), chosen by the dialog's file type.

#include <string>

#include "base/msg_ids.h"
#include "base/paths.h"
#include "base/registry_store.h"
#include "chains/chain_load.h"
#include "exchange/dxf_writer.h"
#include "exchange/exchange_settings.h"
#include "files/file_system.h"
#include "program/application.h"

namespace zk {

namespace {

// The remembered export folder lives under this registry section and key; it is written only after
// the user accepts the dialog, and it becomes the dialog's starting folder the next time.
constexpr const char* kExportFolderSection = "ToolPathWireExport";
constexpr const char* kLastExportKey = "LastExport";
// These match the dialog's filter indexes. Any type other than 1 or 2, such as the chain filter's
// 3, reaches the chain export at the end of fileExport.
constexpr int kDxfType = 1;
constexpr int kGeometryType = 2;
constexpr int kChainType = 3;

}  // namespace

// With a preset path no dialog is shown and `type` is used as given; otherwise the filter index
// the user picked replaces `type`.
bool Application::fileExport(const std::string& preset, int type) {
  std::string path = preset;
  const bool chainsWaiting = chains.anyChainFile();
  if (path.empty()) {
    FileRequest req;
    req.save = true;
    req.title = texts(msg::ExportFileTitle);
    req.filter = texts(msg::ExportFilter);
    // When chain files are waiting, the chain filter is appended and preselected as index 3 with a
    // default of .chn; otherwise DXF is preselected.
    if (chainsWaiting) req.filter += texts(msg::ChainFilesFilter);
    req.filterIndex = chainsWaiting ? kChainType : kDxfType;
    req.defaultExt = chainsWaiting ? "chn" : "dxf";
    req.initialDir = registry ? registry->get(kExportFolderSection, kLastExportKey, location.programFolder)
                              : location.programFolder;
    const FileAnswer a = host.chooseFile(req);
    if (!a.accepted || a.path.empty()) return false;
    path = a.path;
    type = a.filterIndex;
    if (registry) registry->set(kExportFolderSection, kLastExportKey, WithoutTrailingSeparator(FolderOf(path)));
  }
  if (type == kDxfType) {
    // An extension is added only when the file name has no dot at all: "part" becomes "part.dxf",
    // while "part.v2" is written as is.
    if (FileNameOf(path).find('.') == std::string::npos) path += ".dxf";
    DxfWriteOptions o = DxfWriteOptionsFromSettings(settings);
    o.viewScale = view.view().now.scale;
    // Dimensions as the drawing shows them: its text height and decimals.
    if (o.dimensionStyle) {
      o.dimensionStyle->textPixels = reg.dimHeight;
      o.dimensionStyle->places = reg.dimPlaces;
    }
    // Copies the store's visibility for as many layers as the options hold.
    for (size_t i = 0; i < o.layerVisible.size(); ++i) o.layerVisible[i] = store.layerVisible[i];
    return WriteDxfFile(store, path, o).written;
  }
  if (type == kGeometryType) {
    if (FileNameOf(path).find('.') == std::string::npos) path += ".zkr";
    fileFlags.alreadyWritten = false;
    return writeDrawing(path, false).written;
  }
  if (FileNameOf(path).find('.') == std::string::npos) path += ".chn";
  // The chain being built is ended before `chains.files` is handed to the export.
  chains.endChainInProgress();
  return ExportChains(chains.files, host, texts, chains.settings.tempDirectory, path).written;
}

}  // namespace zk
