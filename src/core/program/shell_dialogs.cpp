/*
 * Builds the four shell dialogs for one controller and binds the Settings, current-user and Browse
 * menu actions, and the application's file-list hook, to them; each action opens its dialog and
 * returns true.
 */
#include "program/shell_dialogs.h"

#include "commands/controller.h"
#include "program/application.h"
#include "program/browse_dialog.h"
#include "program/file_list_dialog.h"
#include "program/login_dialog.h"
#include "program/settings_dialog.h"

namespace zk {

// settings_ is declared before login_, so it is already built when the login dialog receives a
// reference to it.
ShellDialogs::ShellDialogs(Application& app, Controller& controller)
    : settings_(std::make_unique<SettingsDialog>(app)),
      login_(std::make_unique<LoginDialog>(app, *settings_)),
      browse_(std::make_unique<BrowseDialog>(app)),
      fileList_(std::make_unique<FileListDialog>(app)),
      app_(app) {
  controller.setAction("mnuHSettings", [this, &controller](int) {
    settings_->open(controller);
    return true;
  });
  controller.setAction("mnuUserCurrent", [this, &controller](int) {
    login_->open(controller);
    return true;
  });
  controller.setAction("mnuFBrowse", [this, &controller](int) {
    browse_->open(controller);
    return true;
  });
  app.showFileList = [this, &controller](bool save) {
    fileList_->open(controller, save ? FileListMode::Save : FileListMode::Open);
  };
}

// Clears the hook set in the constructor, whose lambda holds this object, so later file-list
// requests cannot reach a destroyed dialog.
ShellDialogs::~ShellDialogs() { app_.showFileList = nullptr; }

}  // namespace zk
