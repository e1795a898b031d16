#pragma once
// The open drawing and everything the commands work on: the host, the
// settings and message table, the element store, the view and its renderer.
// The File flows (New, Open, Save ...) are carried out by the application
// object above the commands; they reach them through this interface, so the
// commands never depend on how the program starts or which windows it has.

#include <memory>
#include <string>
#include <vector>

#include "base/environment.h"
#include "base/host.h"
#include "base/message_table.h"
#include "base/registry_values.h"
#include "base/settings.h"
#include "base/settings_location.h"
#include "files/drawing_state.h"
#include "files/geometry_file.h"
#include "store/element_store.h"
#include "view/display_settings.h"
#include "view/palette.h"
#include "view/redraw.h"
#include "view/view_state.h"
#include "view/zoom.h"
#include "workspace/chain_work.h"
#include "workspace/machining_work.h"

namespace zk {

class IniFile;
class RegistryStore;

inline constexpr const char* kNewFileName = "New File.Geo";

class Workspace : private StoreListener {
 public:
  Workspace(Host& host, Environment env);
  ~Workspace() override;
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  // --- the File menu, carried out above the commands ---------------------------------
  // Each returns false when the user cancelled or nothing changed.
  virtual bool fileNew() = 0;
  // Asks for a file when `path` is empty.
  virtual bool fileOpen(const std::string& path = {}) = 0;
  virtual bool fileSave() = 0;
  // Asks for a name when `path` is empty.
  virtual bool fileSaveAs(const std::string& path = {}) = 0;
  virtual bool openRecent(size_t index) = 0;
  // Reads a DXF, IGES or geometry file into the drawing, replacing it or
  // merged with it as the user answers; asks for the file when `path` is empty.
  virtual bool fileImport(const std::string& path = {}) = 0;
  // File > Export: asks for the file and its type when `path` is empty; type
  // 1 DXF, 2 geometry file, 3 every chain into a chain file.
  virtual bool fileExport(const std::string& path = {}, int type = 1) = 0;
  // A copy of the drawing written to `path` (beside a new toolpath file);
  // the drawing keeps its own name and saved state.
  virtual bool saveDrawingCopy(const std::string& path) = 0;
  // Closing the program: false keeps it running (the user cancelled).
  virtual bool shutdown() = 0;
  const std::string& fileName() const { return fileName_; }
  const std::vector<std::string>& recentFiles() const { return recent_; }

  void redraw();
  // Draws an accepted run's moves and keeps them drawn through redraws and
  // zooms; an empty list takes them away at the next redraw.
  void showToolpath(std::vector<BackplotMove> moves);
  // Recomputes the enabling that depends on the counters and tells the host.
  void refreshMenus() override;
  // The chain menus follow the chain table: enabled while a chain or group
  // exists, the offset, fillet, reverse and hatch entries while a chain file
  // does too; with none left every link is cleared.
  void refreshChainMenus();

  Host& host;
  Environment env;
  MessageTable texts;
  SettingsLocation location;
  Folders folders;
  Settings settings;
  RegistryValues reg;
  std::unique_ptr<IniFile> ini;
  std::unique_ptr<RegistryStore> registry;

  ElementStore store;
  DrawingState drawing;
  DisplaySettings display;
  ViewState view;
  Palette palette;
  Renderer renderer;
  ViewCommands viewCommands;
  ChainWork chains;
  struct ChainMenus {
    bool any = false;        // some chain or group number is in use
    bool withFiles = false;  // ... and a chain file exists or a chain is being made
    bool groups = false;     // Group to Chain has groups to work on
  } chainMenus;
  MachiningWork machining;
  GeometryFileFlags fileFlags;
  CounterEnabling enabling;
  bool layerDefaultTicked = false;  // the Layers dialog's automatic-layer box
  // With automatic layer selection layers 0 and 1 are the fixed XY and UV
  // layers: their names cannot be edited (the Layers dialog locks both name
  // boxes) and the XY / UV level boxes and options of the main window work.
  bool fixedLevelLayers() const { return settings.autoLayerSelection > 0; }

 protected:
  std::string fileName_ = kNewFileName;
  // Set while Open or Import reads a file: they fit the whole drawing once it
  // is in, so the AutoFit of its first element is skipped.
  bool readingDrawing_ = false;
  std::vector<std::string> recent_;

 private:
  // StoreListener
  void drawElement(int32_t slot, int colour) override;
  void eraseElement(int32_t slot) override;
  void firstElementStored() override;
  void undoChainOrGroup(int link) override;
};

}  // namespace zk
