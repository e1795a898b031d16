/*
 * Supplies the default behaviour every Command inherits and the registry that holds each command
 * once. Command reads its start prompt from the workspace message table and, by default, restarts
 * itself when its picks are in. CommandRegistry::add throws std::logic_error on a null command, on
 * a nonzero number already taken, or on a control name already taken with the same tool bar index.
 * find and findByControl search in registration order, and the first match wins.
 */
#include "commands/command.h"

#include <stdexcept>

#include "commands/controller.h"
#include "base/msg_ids.h"
#include "workspace/workspace.h"

namespace zk {

std::string Command::startPrompt(const Controller& c) const {
  return c.workspace().texts(info_.promptMsg);
}

void Command::onPicks(Controller& c) { c.restartCommand(); }

CommandInfo Command::Info(int number, const char* control, int promptMsg, PickKind firstPick) {
  CommandInfo i;
  i.number = number;
  i.control = control;
  i.promptMsg = promptMsg;
  i.firstPick = firstPick;
  return i;
}

std::string GroupPromptSuffix(const MessageTable& texts, const CommandInfo& info) {
  std::string s = texts(msg::GroupSuffix);
  // A groupSuffixMsg of 0 leaves only the common group suffix.
  if (info.groupSuffixMsg > 0) s += texts(info.groupSuffixMsg);
  return s;
}

namespace {

// For example, {control "tbX", index 2} clashes with {otherControl "tbX", index 2} but not with
// the same name at index 3; empty names never clash.
bool SameControl(const CommandInfo& a, const CommandInfo& b) {
  const std::string controlsA[] = {a.control, a.otherControl};
  const std::string controlsB[] = {b.control, b.otherControl};
  for (const std::string& x : controlsA) {
    for (const std::string& y : controlsB) {
      if (!x.empty() && x == y && a.controlIndex == b.controlIndex) return true;
    }
  }
  return false;
}

}  // namespace

void CommandRegistry::add(std::unique_ptr<Command> command) {
  if (!command) throw std::logic_error("command registry: no command given");
  const CommandInfo& info = command->info();
  for (const auto& c : commands_) {
    // Number 0 may repeat, so several dialog-only commands can coexist.
    if (info.number != 0 && c->number() == info.number)
      throw std::logic_error("command registry: command " + std::to_string(info.number) + " registered twice");
    if (SameControl(c->info(), info))
      throw std::logic_error(std::string("command registry: control ") + info.control + " starts two commands");
  }
  commands_.push_back(std::move(command));
}

Command* CommandRegistry::find(int number) const {
  if (number == 0) return nullptr;
  for (const auto& c : commands_)
    if (c->number() == number) return c.get();
  return nullptr;
}

Command* CommandRegistry::findByControl(const std::string& control, int index) const {
  if (control.empty()) return nullptr;
  for (const auto& c : commands_) {
    const CommandInfo& info = c->info();
    if (control != info.control && control != info.otherControl) continue;
    // An index of -1 matches any index.
    if (info.controlIndex >= 0 && info.controlIndex != index) continue;
    return c.get();
  }
  return nullptr;
}

}  // namespace zk
