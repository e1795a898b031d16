#pragma once
// The login dialog (frmLogin, User > Login): the known users, a name to type,
// OK, Delete and Cancel. OK makes the typed name the current user (a new one
// is added to the list and gets the Settings dialog first) and puts that
// user's settings into effect; Delete removes a user and all of his sections.

#include <string>
#include <vector>

#include "commands/command.h"

namespace zk {

class Application;
class Controller;
class SettingsDialog;

class LoginDialog final : public Command {
 public:
  LoginDialog(Application& app, SettingsDialog& settings);

  void open(Controller& c);

  void onDialog(Controller& c, const std::vector<double>& values) override;
  bool onDialogCancel(Controller& c) override;
  void onDialogButton(Controller& c, DialogModel& model, const std::string& name) override;
  void onDialogChoice(Controller& c, DialogModel& model, const std::string& name) override;

 private:
  DialogModel model(const std::string& typed, int selected, bool deleteEnabled) const;
  // OK's work for the name typed; false when the name cannot be taken.
  bool login(Controller& c, const std::string& typed);
  // The user's settings put into effect, with the wait pointer meanwhile.
  void apply();

  Application& app_;
  SettingsDialog& settings_;
  std::vector<std::string> users_;
};

}  // namespace zk
