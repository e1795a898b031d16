#pragma once
// The one application object: it owns the drawing (store, layer table, view),
// the settings and the message table for the whole run, and carries out
// start-up, the File menu's flows and shutdown. The desktop program, the
// command-line tool and the tests each create one on their own Host.

#include <memory>
#include <string>
#include <vector>

#include "files/drawing_state.h"
#include "files/geometry_file.h"
#include "shell/app_name.h"
#include "shell/environment.h"
#include "shell/host.h"
#include "shell/message_table.h"
#include "shell/registry_values.h"
#include "shell/settings.h"
#include "shell/settings_location.h"
#include "store/element_store.h"
#include "view/display_settings.h"
#include "view/palette.h"
#include "view/redraw.h"
#include "view/view_state.h"
#include "view/zoom.h"

namespace zk {

class IniFile;
class RegistryStore;

inline constexpr const char* kTitlePrefix = "Zelkora Wire V5.165 - ";
inline constexpr const char* kNewFileName = "New File.Geo";
inline constexpr size_t kRecentMax = 8;

class Application : private StoreListener {
 public:
  Application(Host& host, Environment env);
  ~Application() override;
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Start-up without windows: settings file, message table and language file,
  // settings, store, colours and layers, leftover chain files, then the
  // drawing named on the command line (or New).
  void startUp(const std::string& commandLine = {});

  // --- the File menu --------------------------------------------------------------
  // Each returns false when the user cancelled or nothing changed.
  bool fileNew();
  // Asks for a file when `path` is empty.
  bool fileOpen(const std::string& path = {});
  bool fileSave();
  // Asks for a name when `path` is empty.
  bool fileSaveAs(const std::string& path = {});
  bool openRecent(size_t index);
  // Closing the program: false keeps it running (the user cancelled).
  bool shutdown();

  // Reads a drawing into the store (Open's reading step, also the command line).
  bool loadDrawing(const std::string& path, bool asOpened);
  // Writes the store as a geometry file (the writer with this program's hooks).
  GeometryWriteResult writeDrawing(const std::string& path, bool plainSave, bool quiet = false);

  // --- state the windows show -------------------------------------------------------
  const std::string& caption() const { return caption_; }
  const std::string& fileName() const { return fileName_; }
  const std::vector<std::string>& recentFiles() const { return recent_; }
  void redraw();
  // Recomputes the enabling that depends on the counters and tells the host.
  void refreshMenus() override;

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
  GeometryFileFlags fileFlags;
  CounterEnabling enabling;
  bool layerDefaultTicked = false;  // the Layers dialog's automatic-layer box

 private:
  // StoreListener
  void drawElement(int32_t slot, int colour) override;
  void eraseElement(int32_t slot) override;
  void firstElementStored() override;

  void readSettings();
  void applyDrawingState();
  void clearDrawing();
  void setCaption(const std::string& title);
  // The "Save Changes" loop: false when the user cancelled.
  bool offerToSave(int titleMsg);
  void addRecent(const std::string& path);
  void writeRecent();
  void removeLeftoverChainFiles();
  void removeTemporaryFiles();
  void writeThumbnail(const std::string& drawingPath);

  std::string caption_;
  std::string fileName_ = kNewFileName;
  std::vector<std::string> recent_;
};

}  // namespace zk
