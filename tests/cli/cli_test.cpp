// zelkora-cli as scripts use it: exit codes, the dump format, conversion.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sys/wait.h>

#include "test_env.h"

namespace zk {
namespace {

struct CliRun {
  int status = -1;
  std::string out;
};

CliRun Cli(const std::string& args) {
  CliRun r;
  const std::string cmd = std::string(ZK_CLI_PATH) + " " + args + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  const int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

std::string Quote(const std::string& s) { return "'" + s + "'"; }

const std::string kExamples = std::string(ZK_SOURCE_DIR) + "/data/examples/";

TEST(Cli, ExitCodes) {
  test::TempDir dir;
  test::WriteFileBytes(dir.file("junk.geo"), std::string("\0\x01\xff garbage\nLINE ,,,\n", 20));
  struct Case { std::string args; int status; };
  const Case cases[] = {
      {"", 2},
      {"--help", 0},
      {"nosuchcommand", 2},
      {"info", 2},
      {"info --help", 0},
      {"dump --help", 0},
      {"convert --help", 0},
      {"info " + Quote(kExamples + "punch.geo"), 0},
      {"info " + Quote(dir.file("missing.geo")), 1},
      {"info " + Quote(dir.path().string()), 1},
      {"dump " + Quote(dir.file("junk.geo")), 0},
      {"convert a.geo", 2},
      {"convert " + Quote(kExamples + "punch.geo") + " " + Quote(dir.file("out.txt")), 2},
      {"convert " + Quote(dir.file("missing.geo")) + " " + Quote(dir.file("out.geo")), 1},
      {"convert " + Quote(kExamples + "punch.geo") + " " + Quote(dir.file("no/folder/out.geo")), 1},
  };
  for (const Case& c : cases) EXPECT_EQ(Cli(c.args).status, c.status) << c.args;
}

TEST(Cli, DumpFormatIsStable) {
  const CliRun r = Cli("dump " + Quote(kExamples + "text-sample.geo"));
  ASSERT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("11 1 0 8 0 0 0 0 120 0 0 0\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("16 8 0 10 0 5 20 0 10 0 5 0 | Text sample; with a semicolon, and commas\n"),
            std::string::npos)
      << r.out;
}

TEST(Cli, ConvertKeepsEveryElement) {
  test::TempDir dir;
  for (const char* name : {"punch.geo", "rounded-rectangle.geo", "text-sample.geo"}) {
    const std::string out = dir.file(std::string(name) + ".zkr");
    ASSERT_EQ(Cli("convert " + Quote(kExamples + name) + " " + Quote(out)).status, 0) << name;
    EXPECT_EQ(Cli("dump " + Quote(out)).out, Cli("dump " + Quote(kExamples + name)).out) << name;
  }
}

}  // namespace
}  // namespace zk
