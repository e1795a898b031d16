#pragma once
// A running program without a window on a settings file of its own: the
// application, its controller with the Settings and login dialogs plugged
// in, and helpers that click through them as a user would.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/ini_file.h"
#include "commands/controller.h"
#include "program/application.h"
#include "program/shell_dialogs.h"
#include "test_env.h"

namespace zk::test {

class ProfileFixture : public ::testing::Test {
 protected:
  TempDir home;
  RecordingHost host;
  std::unique_ptr<Application> app;
  std::unique_ptr<Controller> controller;
  std::unique_ptr<ShellDialogs> dialogs;

  std::string iniPath() const { return home.file("Zelkora V5.INI"); }
  // The settings file before the program starts; the draw delay is set so
  // no start measures the machine.
  void writeIni(const std::string& text) { WriteFileBytes(iniPath(), "[ToolPathWire]\nDrawDelay=20\n" + text); }

  // A start of the program on the files as they are (a restart when running).
  void start() {
    dialogs.reset();
    controller.reset();
    app.reset();
    app = std::make_unique<Application>(host, IsolatedEnvironment(home));
    app->startUp();
    controller = std::make_unique<Controller>(*app);
    dialogs = std::make_unique<ShellDialogs>(*app, *controller);
  }

  std::string ini(const std::string& section, const std::string& key) const {
    return IniFile(iniPath()).find(section, key).value_or("<none>");
  }
  DialogModel& dialog() { return controller->dialog(); }
  bool dialogOpen(const std::string& form) { return dialog().open && dialog().form == form; }

  void openSettings() { ASSERT_TRUE(controller->activate("mnuHSettings")) << "Help > Settings refused"; }
  void openLogin() { ASSERT_TRUE(controller->activate("mnuUserCurrent")) << "User > Login refused"; }
  void tab(const std::string& caption) {
    ASSERT_TRUE(controller->dialogChoice("tbsOptions", -1, caption)) << "no tab " << caption;
  }
  void check(const std::string& name, bool on) {
    ASSERT_TRUE(controller->dialogOptionToggled(name, on)) << name << " is not there to change";
  }
  void type(const std::string& name, const std::string& text) {
    ASSERT_TRUE(controller->dialogFieldLeft(name, text)) << name << " is not there to type in";
  }
  void ok() { controller->dialogResult(true); }
  void cancel() { controller->dialogResult(false); }
  void login(const std::string& name) {
    openLogin();
    type("txtUser", name);
    ok();
  }
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    for (const auto& m : host.messages) out.push_back(m.title + ": " + m.text);
    return out;
  }
};

}  // namespace zk::test
