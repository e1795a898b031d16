/*
 * Runs the login dialog. open reads the user list from the settings file and shows it. Choosing a
 * list entry rebuilds the dialog with that name typed and Delete enabled. OK goes through login,
 * which checks the trimmed name and makes it the current user: a known user's settings are applied
 * at once, while a new user is added and the Settings dialog opens with apply as its completion.
 * Delete removes the chosen user from users_ and from the settings file, passes the login to the
 * last remaining user and applies settings. Every reshow builds its layout through model.
 */
#include "program/login_dialog.h"

#include "base/ini_file.h"
#include "base/ini_text.h"
#include "base/msg_ids.h"
#include "base/user_profiles.h"
#include "commands/controller.h"
#include "program/application.h"
#include "program/settings_dialog.h"

namespace zk {

namespace {
constexpr const char* kList = "lstUsers";
constexpr const char* kName = "txtUser";
constexpr const char* kDelete = "cmdDelete";
}  // namespace

LoginDialog::LoginDialog(Application& app, SettingsDialog& settings)
    : Command(Info(0, "mnuUserCurrent", 0, PickKind::None)), app_(app), settings_(settings) {}

// selected indexes users_; -1 marks no row and leaves the list's text empty. The caption names the
// current user when there is one.
DialogModel LoginDialog::model(const std::string& typed, int selected, bool deleteEnabled) const {
  const MessageTable& t = app_.texts;
  DialogModel m;
  m.form = "frmLogin";
  const std::string& user = app_.settings.currentUser;
  m.caption = user.empty() ? t(msg::LoginCaption) : t(msg::UserCaptionPrefix) + user;
  DialogChoice list(kList, t(msg::UserListLabel), users_, selected, selected >= 0 ? users_[static_cast<size_t>(selected)] : "");
  list.listBox = true;
  m.choices.push_back(std::move(list));
  m.fields.push_back({kName, t(msg::UserNameLabel), typed});
  m.buttons.push_back({kDelete, t(msg::Delete), deleteEnabled});
  m.focus = kName;
  return m;
}

void LoginDialog::open(Controller& c) {
  users_ = app_.ini ? ReadUserList(*app_.ini) : std::vector<std::string>{};
  // The first name is marked but not taken: the box stays for typing.
  const int first = !app_.settings.currentUser.empty() && !users_.empty() ? 0 : -1;
  c.openDialog(model("", first, false), *this);
}

void LoginDialog::onDialogChoice(Controller& c, DialogModel& m, const std::string& name) {
  if (name != kList) return;
  const DialogChoice* list = m.choice(kList);
  if (!list || list->selected < 0) return;
  // The name and index are copied out first because list points into m, which the next line
  // replaces.
  const std::string typed = users_[static_cast<size_t>(list->selected)];
  const int at = list->selected;
  m = model(typed, at, true);
  // The rebuilt model is marked open so that reshowDialog keeps the dialog up.
  m.open = true;
  c.reshowDialog();
}

void LoginDialog::onDialogButton(Controller& c, DialogModel& m, const std::string& name) {
  if (name != kDelete) return;
  const DialogChoice* list = m.choice(kList);
  // A stale index past the end of users_ is ignored, the same as no selection.
  if (!list || list->selected < 0 || static_cast<size_t>(list->selected) >= users_.size()) return;
  const std::string gone = users_[static_cast<size_t>(list->selected)];
  users_.erase(users_.begin() + list->selected);
  c.hideDialog();
  if (app_.ini) {
    bool ok = DeleteUserSections(*app_.ini, gone);
    // The last user left takes over; with none left nobody is logged in.
    const std::string next = users_.empty() ? std::string() : users_.back();
    // WriteLogin runs even when deleting the sections failed; either failure gives the same single
    // message.
    ok = WriteLogin(*app_.ini, next, users_) && ok;
    if (!ok) app_.host.messageBox(app_.texts(msg::CannotRemoveUser), app_.texts(msg::Error), mb::Ok + mb::Exclamation);
    app_.settings.currentUser = next;
  }
  apply();
}

bool LoginDialog::onDialogCancel(Controller&) { return true; }

void LoginDialog::onDialog(Controller& c, const std::vector<double>&) {
  const DialogField* f = c.dialog().field(kName);
  const std::string typed = f ? f->text : std::string();
  // A refused name reopens the dialog with the typed text and the same row; Delete is enabled only
  // when a row is chosen.
  if (!login(c, typed)) {
    const DialogChoice* list = c.dialog().choice(kList);
    c.openDialog(model(typed, list ? list->selected : -1, list && list->selected >= 0), *this);
  }
}

bool LoginDialog::login(Controller& c, const std::string& typed) {
  const MessageTable& t = app_.texts;
  const std::string name(ini::Trim(typed));
  switch (CheckUserName(name)) {
    case UserNameProblem::Blank:
      app_.host.messageBox(t(msg::UserNameBlank), t(msg::LoginCaption), mb::Ok + mb::Exclamation);
      return false;
    case UserNameProblem::BadCharacter:
      app_.host.messageBox(t(msg::UserNameBadCharacter) + name, t(msg::LoginCaption), mb::Ok + mb::Exclamation);
      return false;
    case UserNameProblem::None: break;
  }
  app_.settings.currentUser = name;
  // For a known user only CurrentUser is written, because the list itself has not changed.
  if (FindUser(users_, name) >= 0) {
    if (app_.ini) app_.ini->write(kLoginSection, "CurrentUser", name);
    apply();
    return true;
  }
  // A new user: listed, then his own settings chosen before they apply.
  users_.push_back(name);
  if (app_.ini) WriteLogin(*app_.ini, name, users_);
  // For a new user the settings are applied only when the Settings dialog finishes, through this
  // callback.
  settings_.open(c, [this] { apply(); });
  return true;
}

void LoginDialog::apply() {
  app_.host.setWaitCursor(true);
  app_.applySettings();
  app_.host.setWaitCursor(false);
}

}  // namespace zk
