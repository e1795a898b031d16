#pragma once
// Each zelkora-cli command lives in its own file and registers itself here.

#include <string>
#include <vector>

namespace zk::cli {

// Exit codes shared by every command.
inline constexpr int kOk = 0;
inline constexpr int kBadInput = 1;  // unreadable or invalid input
inline constexpr int kUsage = 2;     // wrong usage

struct Command {
  const char* name;
  const char* summary;  // one line for the command list
  const char* help;     // full usage text, shown by --help
  int (*run)(const std::vector<std::string>& args);
};

bool RegisterCommand(const Command& c);
const std::vector<Command>& Commands();

// Prints "zelkora-cli: <message>" on stderr and returns the code.
int Fail(int code, const std::string& message);

}  // namespace zk::cli

#define ZK_CLI_CONCAT2(a, b) a##b
#define ZK_CLI_CONCAT(a, b) ZK_CLI_CONCAT2(a, b)
// Registers a command at start-up: ZK_CLI_COMMAND({"name", "summary", "help", &Run});
#define ZK_CLI_COMMAND(...) \
  static const bool ZK_CLI_CONCAT(zkCliRegistered_, __LINE__) = ::zk::cli::RegisterCommand(__VA_ARGS__)
