// zelkora-cli post: a toolpath file to an NC program in a chosen dialect,
// the list of dialects with a user's own beside the shipped ones, and the
// exit codes when something is wrong.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cli_run.h"
#include "post/nc_reader.h"
#include "post/post_dialect.h"
#include "test_env.h"

namespace zk {
namespace {

using cli_test::Cli;
using cli_test::CliRun;
using cli_test::Quote;

// Runs the CLI's post command on a shipped example toolpath and the dialect files under
// data/posts, with ZELKORA_HOME pointed at a temporary folder whose posts subfolder holds a test's
// own dialects. The PostCli fixture puts that variable before every command, and userDialect
// writes NAME.ini into that subfolder. The tests check the dialect listing, that each posted
// program reads back through its own dialect's reader options to six moves, and that bad input
// gives the expected status and message with no output file.
const std::string kJob = std::string(ZK_SOURCE_DIR) + "/data/examples/small-job.pst";
const std::string kShipped = std::string(ZK_SOURCE_DIR) + "/data/posts/";

struct PostCli : ::testing::Test {
  test::TempDir home;
  std::string env() const { return "ZELKORA_HOME=" + Quote(home.path().string()) + " "; }
  // Stderr goes to /dev/null unless a test names a file to read it from.
  CliRun run(const std::string& args, const std::string& err = "/dev/null") const { return Cli(args, err, env()); }
  void userDialect(const std::string& name, const std::string& text) const {
    std::filesystem::create_directories(home.path() / "posts");
    test::WriteFileBytes(home.file("posts/" + name + ".ini"), text);
  }
};

TEST_F(PostCli, ListsTheDefaultFirstThenTheRestWithAUsersCopyAmongThem) {
  // A copy of iso under another name lists with iso's description; a dialect missing ProgramStart
  // still lists, its error standing in as its description.
  userDialect("wire7", test::ReadFileBytes(kShipped + "iso.ini"));
  userDialect("broken", "[Post]\nDescription=half a file\n");
  const CliRun r = run("post --list-dialects");
  EXPECT_EQ(r.status, 0);
  // iso comes first, then broken, radius, tword and wire7 in alphabetical order, user files among
  // shipped ones.
  EXPECT_EQ(r.out,
            "iso  ISO style, absolute, I/J arcs, G41/G42 D, taper G51/G52 A\n"
            "broken  Post dialect [broken]: this key is missing: ProgramStart\n"
            "radius  Absolute, R arcs with full circles split, no block numbers\n"
            "tword  Incremental, I/J arcs, G41/G42 H, taper T words, cut at stops\n"
            "wire7  ISO style, absolute, I/J arcs, G41/G42 D, taper G51/G52 A\n");
}

TEST_F(PostCli, PostsInTheChosenDialectAndThePathReadsBack) {
  // No --dialect option posts in iso, and RADIUS in capitals still picks the radius dialect.
  const std::pair<const char*, const char*> cases[] = {{"", "iso"}, {"--dialect tword", "tword"}, {"--dialect RADIUS", "radius"}};
  for (const auto& [option, name] : cases) {
    const std::string out = home.file(std::string(name) + ".nc");
    const CliRun r = run("post " + Quote(kJob) + " -o " + Quote(out) + " " + option);
    ASSERT_EQ(r.status, 0) << option;
    EXPECT_EQ(r.out, out + ": 1 operations, 6 moves (" + name + ")\n");
    // The reader is configured from the same dialect, loaded straight from the shipped folder.
    const DialectRead d = LoadDialect({kShipped}, name);
    ASSERT_TRUE(d.dialect);
    const NcReadResult back = ReadNcProgram(test::ReadFileBytes(out), NcReadOptionsFor(*d.dialect));
    EXPECT_FALSE(back.error);
    EXPECT_EQ(back.program.moves.size(), 6u) << name;
  }
}

TEST_F(PostCli, WrongUsageBadDialectsAndBadToolpathsWriteNothing) {
  // Appending a lone record line leaves the file ending without its data line, which the expected
  // error reports by its line number.
  test::WriteFileBytes(home.file("cut.pst"), test::ReadFileBytes(kJob) + "1\r\n");  // a record without its data line
  userDialect("nokey", "[Post]\nDescription=x\n");
  const std::string out = home.file("out.nc");
  struct Case {
    std::string args;
    int status;
    const char* message;
  };
  // Status 2 for usage errors, 1 for a dialect or toolpath that cannot be loaded; --help has an
  // empty message, which find always matches.
  const Case cases[] = {
      {"post --help", 0, ""},
      {"post", 2, "post needs a toolpath file"},
      {"post " + Quote(kJob), 2, "post needs -o OUT.nc"},
      {"post " + Quote(kJob) + " -o", 2, "-o needs a value"},
      {"post " + Quote(kJob) + " -o " + Quote(out) + " --fast", 2, "unknown option '--fast'"},
      {"post " + Quote(kJob) + " -o " + Quote(out) + " --dialect lathe", 1, "No post dialect named lathe"},
      {"post " + Quote(kJob) + " -o " + Quote(out) + " --dialect nokey", 1, "Post dialect [nokey]: this key is missing: ProgramStart"},
      {"post " + Quote(home.file("missing.pst")) + " -o " + Quote(out), 1, "missing.pst"},
      {"post " + Quote(home.file("cut.pst")) + " -o " + Quote(out), 1, "Line 31: the record has no data line [1]"},
  };
  for (const Case& c : cases) {
    const std::string err = home.file("err.txt");
    const CliRun r = run(c.args, err);
    EXPECT_EQ(r.status, c.status) << c.args;
    EXPECT_NE(test::ReadFileBytes(err).find(c.message), std::string::npos) << c.args << ": " << test::ReadFileBytes(err);
    // No case, --help included, may create out.nc.
    EXPECT_FALSE(std::filesystem::exists(out)) << c.args;
  }
}

}  // namespace
}  // namespace zk
