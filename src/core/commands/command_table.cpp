/*
 * Builds a table of every numbered command's info, once on first call, from a throwaway registry.
 * A command with a second control gets an extra row under that control.
 */
#include "commands/command_table.h"

#include "commands/command.h"

namespace zk {

const std::vector<CommandInfo>& CommandTable() {
  static const std::vector<CommandInfo> table = [] {
    CommandRegistry r;
    RegisterCommands(r);
    std::vector<CommandInfo> out;
    for (const auto& c : r.all()) {
      if (c->number() == 0) continue;
      out.push_back(c->info());
      if (*c->info().otherControl) {
        CommandInfo other = c->info();
        other.control = other.otherControl;
        other.otherControl = "";
        out.push_back(other);
      }
    }
    return out;
  }();
  return table;
}

}  // namespace zk
