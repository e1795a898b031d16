// zelkora-cli run as a user calls it: transcript on stdout, faults on
// stderr with the script line, and the exit status.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "test_env.h"

namespace zk {
namespace {

// The outcome of one CLI run. The status stays -1 when the process did not exit normally, and out
// and err hold everything it wrote to stdout and stderr.
struct CliRun {
  int status = -1;
  std::string out, err;
};

// Each test gets its own temporary folder. ZELKORA_HOME points there, so every run reads and
// writes its program-folder settings inside it.
class CliRunTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  void SetUp() override { setenv("ZELKORA_HOME", dir.path().c_str(), 1); }

  CliRun run(const std::string& args) {
    const std::string out = dir.file("stdout.txt"), err = dir.file("stderr.txt");
    // Both streams are redirected into files in the temporary folder and read back afterwards. The
    // CLI path and every file path are quoted so that paths with spaces still work.
    const std::string cmd = std::string("\"") + ZK_CLI_PATH + "\" run " + args + " >\"" + out + "\" 2>\"" + err + "\"";
    const int raw = std::system(cmd.c_str());
    CliRun r;
    // std::system returns a raw wait status, so it is decoded here. A process killed by a signal
    // reports -1 rather than a made-up exit code.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = test::ReadFileBytes(out);
    r.err = test::ReadFileBytes(err);
    return r;
  }
  std::string script(const std::string& name, const std::string& text) {
    const std::string path = dir.file(name);
    test::WriteFileBytes(path, text);
    // Returns the path already quoted, so callers can splice it straight into the argument string.
    return "\"" + path + "\"";
  }
};

TEST_F(CliRunTest, RunsAndPrintsTheTranscript) {
  const std::string examples = std::string(ZK_SOURCE_DIR) + "/data/examples/";
  const CliRun r = run(script("ok.zks", "open \"" + examples + "punch.geo\"\nmenu mnuLOffset\nstate\nexpect-count 11\n"
                                        "save copy.geo\n") +
                       " --out \"" + dir.file("out") + "\"");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("state 5208 1 Pick Line to Offset\n"), std::string::npos) << r.out;
  EXPECT_FALSE(test::ReadFileBytes(dir.file("out/copy.geo")).empty()) << "saved into the --out folder";
}

TEST_F(CliRunTest, AScriptWithAMisspeltMenuEntryWritesNothing) {
  const CliRun r = run(script("typo.zks", "save before.geo\nmenu mnuLOfset\nsave after.geo\n") + " --out \"" +
                       dir.file("out") + "\"");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_TRUE(r.out.empty()) << r.out;
  // The save on the line before the typo did not run either. The whole script is rejected before
  // it starts.
  EXPECT_FALSE(std::filesystem::exists(dir.file("out/before.geo"))) << "checked before the first line ran";
}

// Every file under `root`, with its contents.
std::map<std::string, std::string> FilesUnder(const std::filesystem::path& root) {
  // Keyed by path, so comparing two snapshots catches files that were added, removed or changed.
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root))
    if (e.is_regular_file()) files[e.path().string()] = test::ReadFileBytes(e.path().string());
  return files;
}

TEST_F(CliRunTest, ARunLeavesNoFileOutsideItsOutFolder) {
  const std::string examples = std::string(ZK_SOURCE_DIR) + "/data/examples/";
  // home replaces the fixture's ZELKORA_HOME. started becomes the working directory, so any file
  // written relative to the current directory would land there.
  test::TempDir home, started, out;
  setenv("ZELKORA_HOME", home.path().c_str(), 1);
  // The settings file is seeded beforehand, so a run that rewrote it would show up in the home
  // comparison.
  test::WriteFileBytes(home.file("Zelkora V5.INI"), "[Options]\r\nRecentFiles=1\r\n");
  const std::string s = script("leaves.zks", "open \"" + examples + "punch.geo\"\nset Options GravityField 20\n"
                                             "save copy.geo\nnew\n");
  const auto homeBefore = FilesUnder(home.path());
  const auto scriptsBefore = FilesUnder(dir.path());
  const std::string cmd = "cd \"" + started.path().string() + "\" && \"" + ZK_CLI_PATH + "\" run " + s +
                          " --out \"" + out.path().string() + "\" >/dev/null 2>&1";
  const int raw = std::system(cmd.c_str());
  // Asserted first, so the exit code is only read from a normal exit.
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 0);
  EXPECT_TRUE(std::filesystem::exists(out.file("copy.geo")));
  EXPECT_TRUE(std::filesystem::is_empty(started.path())) << "nothing in the folder the run started from";
  EXPECT_EQ(FilesUnder(home.path()), homeBefore) << "the program folder's settings are untouched";
  EXPECT_EQ(FilesUnder(dir.path()), scriptsBefore);
}

// Usage mistakes exit with 2. A script that cannot be read, does not parse or fails exits with 1.
TEST_F(CliRunTest, ExitStatusAndMessages) {
  struct Case {
    const char* name;
    std::string args;
    int status;
    // Only needs to appear somewhere in stderr, not match it exactly.
    const char* err;  // part of stderr
  } cases[] = {
      {"no script", "", 2, "run needs a SCRIPT"},
      {"unknown option", script("a.zks", "new\n") + " --fast", 2, "unknown option --fast"},
      {"two scripts", script("b.zks", "new\n") + " other.zks", 2, "run takes one SCRIPT"},
      {"--out without folder", script("c.zks", "new\n") + " --out", 2, "--out needs a folder"},
      {"missing script", "\"" + dir.file("none.zks") + "\"", 1, "cannot read"},
      {"parse error", script("d.zks", "new\nfly 1 2\n"), 1, "d.zks:2: unknown verb 'fly'"},
      {"bad number", script("e.zks", "click 1 x\n"), 1, "e.zks:1: click: 'x' is not a number"},
      {"missing drawing", script("f.zks", "new\nopen nowhere.geo\n"), 1, "f.zks:2: open: cannot read"},
      {"unmet expectation", script("g.zks", "expect-count 4\n"), 1, "1 expectation not met"},
      {"misspelt menu entry", script("h.zks", "new\nmenu mnuLOfset\n"), 1,
       "h.zks:2: menu: 'mnuLOfset' is not a menu entry or tool bar control (did you mean mnuLOffset?)"},
  };
  // Every case starts a fresh process in the same folder. Each script has its own name, so no case
  // overwrites another's file.
  for (const Case& c : cases) {
    const CliRun r = run(c.args);
    EXPECT_EQ(r.status, c.status) << c.name << ": " << r.err;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << c.name << ": " << r.err;
  }
}

}  // namespace
}  // namespace zk
