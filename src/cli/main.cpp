// zelkora-cli: the headless tool. Every command runs on the same core as the
// desktop program.

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "cli_command.h"

namespace zk::cli {

namespace {
std::vector<Command>& Registry() {
  // A function-local static exists by the first RegisterCommand call, whatever order static
  // initialisers run in.
  static std::vector<Command> commands;
  return commands;
}

void PrintUsage(std::FILE* to) {
  std::fprintf(to, "usage: zelkora-cli COMMAND [ARGS...]\n       zelkora-cli COMMAND --help\n\ncommands:\n");
  // Sorting a copy leaves the registry in registration order.
  auto cmds = Commands();
  std::sort(cmds.begin(), cmds.end(),
            [](const Command& a, const Command& b) { return std::string(a.name) < b.name; });
  // Names are left-aligned in ten columns so the summaries line up.
  for (const Command& c : cmds) std::fprintf(to, "  %-10s %s\n", c.name, c.summary);
}
}  // namespace

bool RegisterCommand(const Command& c) {
  // Always true; duplicate names are kept, and main runs the first one registered.
  Registry().push_back(c);
  return true;
}

const std::vector<Command>& Commands() { return Registry(); }

int Fail(int code, const std::string& message) {
  std::fprintf(stderr, "zelkora-cli: %s\n", message.c_str());
  return code;
}

}  // namespace zk::cli

int main(int argc, char** argv) {
  using namespace zk::cli;
  std::ios::sync_with_stdio(false);
  // With no command, usage goes to stderr with kUsage; an explicit help request below prints it to
  // stdout with kOk.
  if (argc < 2) {
    PrintUsage(stderr);
    return kUsage;
  }
  const std::string name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    PrintUsage(stdout);
    return kOk;
  }
  for (const Command& c : Commands()) {
    if (name != c.name) continue;
    std::vector<std::string> args(argv + 2, argv + argc);
    // A --help anywhere among the command's arguments shows its help instead of running it.
    if (std::find(args.begin(), args.end(), "--help") != args.end()) {
      std::fputs(c.help, stdout);
      return kOk;
    }
    // An exception from a command becomes a kBadInput exit with its message on stderr.
    try {
      return c.run(args);
    } catch (const std::exception& e) {
      return Fail(kBadInput, e.what());
    }
  }
  std::fprintf(stderr, "zelkora-cli: unknown command '%s'\n", name.c_str());
  PrintUsage(stderr);
  return kUsage;
}
