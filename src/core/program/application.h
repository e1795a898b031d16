#pragma once
// The one application object: it owns the drawing (store, layer table, view),
// the settings and the message table for the whole run, and carries out
// start-up, the File menu's flows and shutdown. The desktop program, the
// command-line tool and the tests each create one on their own Host.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/app_name.h"
#include "workspace/workspace.h"

namespace zk {

struct ImportResult;
enum class ImportKind;

inline constexpr const char* kTitlePrefix = "Zelkora Wire V5.165 - ";
inline constexpr size_t kRecentMax = 8;

class Application : public Workspace {
 public:
  Application(Host& host, Environment env);
  ~Application() override;

  // Start-up without windows: settings file, message table and language file,
  // settings, store, colours and layers, leftover chain files, then the
  // drawing named on the command line (or New).
  void startUp(const std::string& commandLine = {});

  // Reads the settings file again and puts the settings into effect: the
  // folders, the display, the pointers, the menus they show, the button
  // bar's side and the fixed XY and UV layers. The Settings dialog's OK and
  // a login come through here, and start-up through applyReadSettings, so a
  // setting takes effect the same way whichever of them changed it.
  void applySettings();

  // Called before startUp: the settings file and the per-user store are read
  // from copies in a temporary folder and every change goes to the copies, so
  // that a script run leaves the user's files as they were. The copies go
  // with the object.
  void useSettingsCopies() { settingsCopies_ = true; }
  bool usesSettingsCopies() const { return settingsCopies_; }

  // --- the File menu --------------------------------------------------------------
  bool fileNew() override;
  bool fileOpen(const std::string& path = {}) override;
  bool fileSave() override;
  bool fileSaveAs(const std::string& path = {}) override;
  bool openRecent(size_t index) override;
  bool fileImport(const std::string& path = {}) override;
  bool fileExport(const std::string& path = {}, int type = 1) override;
  bool saveDrawingCopy(const std::string& path) override;
  bool shutdown() override;

  // A text a companion program sent: "LoadShape|" merges the shape the
  // wizard saved; "End|" is for the window to close the program as the
  // user would. Texts without "|" are ignored.
  IncomingKind companionText(const std::string& text);

  // Reads a drawing into the store (Open's reading step, also the command line).
  bool loadDrawing(const std::string& path, bool asOpened);
  // Writes the store as a geometry file (the writer with this program's hooks).
  GeometryWriteResult writeDrawing(const std::string& path, bool plainSave, bool quiet = false);

  // The program's own file list, which Open and Save As show instead of the
  // platform's chooser when PictureDialog is off (true: to save). The
  // dialogs beside a controller set it; unset, the chooser stays.
  std::function<void(bool save)> showFileList;

  // --- state the windows show -------------------------------------------------------
  const std::string& caption() const { return caption_; }

 private:
  void readSettings();
  // What applySettings does once `settings` holds the file's values.
  void applyReadSettings();
  void applyDisplaySettings();
  void applyFixedLayers();
  void applyDrawingState();
  void clearDrawing();
  void setCaption(const std::string& title);
  // The "Save Changes" loop: false when the user cancelled.
  bool offerToSave(int titleMsg);
  // Save from inside a "Save Changes" loop, which needs its answer before
  // it goes on: a Save As there asks with the chooser, not the file list.
  void saveBeforeGoingOn();
  void addRecent(const std::string& path);
  void writeRecent();
  void removeTemporaryFiles();
  void writeThumbnail(const std::string& drawingPath);
  // Import's steps (import_flow.cpp).
  bool chooseImportFile(std::string& path, int& filterIndex);
  // Reads a DXF, IGES or toolpath file's bytes, with the status line, the
  // progress bar and Esc for the first two.
  ImportResult readExchangeFile(const std::string& path, ImportKind kind, const std::string& bytes);
  bool readExchangeInto(const std::string& path, const ImportResult& r);

  std::string caption_;
  bool settingsCopies_ = false;
  bool offeringSave_ = false;  // inside saveBeforeGoingOn
  std::string copiesFolder_;  // made by readSettings when copies are used
};

}  // namespace zk
