#pragma once
// The Settings dialog (frmOptions, Help > Settings, and after a new user's
// first login): the interface options, the pointer, the draw delay, the
// layer-selection mode and the folders, on tabs. Every key it writes goes to
// the current user's own sections (the shared ones when nobody is logged
// in), where start-up and login read them, and OK puts them into effect
// through the one apply routine of the application.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/dialog_model.h"
#include "commands/command.h"

namespace zk {

class Application;
class Controller;

// One edition of the family sharing the settings file: its tab, section,
// program file and the controls of its own.
struct Edition {
  const char* tabKey;      // "Group5"
  int tabCaption;          // message of the tab's caption
  const char* section;     // "ToolPathWire"
  const char* programFile; // "" this edition: always there
  const char* delayBox;    // "txtWireDelay"
  int geometryIndex;       // txtPath(i) of its geometry folder
  int toolpathIndex;
  int geometryCaption;     // "Wire Geometry"
  int toolpathCaption;
};
// In the order OK writes their folders: turning, milling, wire, burn.
const std::vector<Edition>& Editions();

class SettingsDialog final : public Command {
 public:
  explicit SettingsDialog(Application& app);

  // Opens the dialog filled from the settings in effect; `closed` runs once
  // it has gone, by OK or Cancel.
  void open(Controller& c, std::function<void()> closed = {});
  bool isOpen() const { return open_; }

  // The tab captions shown, in order.
  std::vector<std::string> tabCaptions() const;

  void onDialog(Controller& c, const std::vector<double>& values) override;
  bool onDialogCancel(Controller& c) override;
  void onDialogButton(Controller& c, DialogModel& model, const std::string& name) override;
  void onDialogChoice(Controller& c, DialogModel& model, const std::string& name) override;

 private:
  enum class Tab { General, Folder, Edition };
  struct TabInfo {
    Tab kind = Tab::General;
    const Edition* edition = nullptr;
    std::string caption;
  };
  void load();
  DialogModel shown() const;   // the controls of the current tab
  void keep(const DialogModel& m);  // what the current tab's controls hold
  void reopen(Controller& c);
  void close();
  // OK's writes in order; false when the dialog stays up for a correction.
  bool accept(Controller& c);
  bool acceptFolders(const Edition& e, bool& stop);
  bool installed(const Edition& e) const;
  bool folderTab() const;
  std::string userSection(const char* section) const;
  bool checked(const std::string& name) const;
  std::string text(const std::string& name) const;
  bool write(const std::string& section, const char* key, const std::string& value);

  Application& app_;
  bool open_ = false;
  std::function<void()> closed_;
  std::vector<TabInfo> tabs_;
  int tab_ = 0;
  // Every control of every tab, and the tab each belongs to.
  DialogModel all_;
  std::map<std::string, int> tabOf_;
  std::map<std::string, std::string> loadedFolders_;  // the folder boxes as they opened
};

}  // namespace zk
