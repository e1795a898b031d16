#pragma once
// Running zelkora-cli as a script would: its stdout and exit status.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace zk::cli_test {

struct CliRun {
  int status = -1;
  std::string out;
};

// stderr is dropped unless `errFile` names a file to take it; `environment`
// ("NAME=value ") goes in front of the command.
inline CliRun Cli(const std::string& args, const std::string& errFile = "/dev/null",
                  const std::string& environment = {}) {
  CliRun r;
  const std::string cmd = environment + std::string(ZK_CLI_PATH) + " " + args + " 2>'" + errFile + "'";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  const int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

inline std::string Quote(const std::string& s) { return "'" + s + "'"; }

}  // namespace zk::cli_test
