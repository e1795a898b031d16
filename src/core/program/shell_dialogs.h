#pragma once
// The dialogs that belong to no command: the Settings dialog and the login
// dialog of the Help and User menus, the File menu's thumbnail browser, and the file list Open and Save As show when PictureDialog is off. Made once beside each controller
// (the window's, a script run's), they plug their menu entries into it.

#include <memory>

namespace zk {

class Application;
class BrowseDialog;
class Controller;
class FileListDialog;
class LoginDialog;
class SettingsDialog;

class ShellDialogs {
 public:
  ShellDialogs(Application& app, Controller& controller);
  ~ShellDialogs();
  ShellDialogs(const ShellDialogs&) = delete;
  ShellDialogs& operator=(const ShellDialogs&) = delete;

  SettingsDialog& settings() { return *settings_; }
  LoginDialog& login() { return *login_; }
  BrowseDialog& browse() { return *browse_; }
  FileListDialog& fileList() { return *fileList_; }

 private:
  std::unique_ptr<SettingsDialog> settings_;
  std::unique_ptr<LoginDialog> login_;
  std::unique_ptr<BrowseDialog> browse_;
  std::unique_ptr<FileListDialog> fileList_;
  Application& app_;
};

}  // namespace zk
