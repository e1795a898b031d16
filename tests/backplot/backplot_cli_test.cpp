// zelkora-cli backplot: the analysis on stdout, the picture, and the exit
// codes of damaged input and wrong usage.

#include <gtest/gtest.h>

#include "../cli/cli_run.h"
#include "backplot_fixture.h"
#include "test_env.h"

namespace zk {
namespace {

// Adds the text written to stderr to the status and stdout that CliRun already holds.
struct BackplotRun : cli_test::CliRun {
  std::string err;
};

// zelkora-cli backplot with its stderr kept.
BackplotRun Cli(const std::string& args, const test::TempDir& dir) {
  // stderr goes to a file in the test's temporary folder and is read back once the command has
  // finished.
  const std::string errFile = dir.file("stderr.txt");
  BackplotRun r;
  // Assigning through the base reference fills only the CliRun part; err is set on the next line.
  static_cast<cli_test::CliRun&>(r) = cli_test::Cli("backplot " + args, errFile);
  r.err = test::ReadFileBytes(errFile);
  return r;
}

using cli_test::Quote;

TEST(BackplotCli, PrintsTheAnalysisAndDrawsThePicture) {
  test::TempDir dir;
  const std::string job = dir.file("job.pst"), png = dir.file("job.png");
  test::WriteFileBytes(job, test::ToolpathText(test::SmallJob()));
  const BackplotRun plain = Cli(Quote(job), dir);
  EXPECT_EQ(plain.status, 0) << plain.err;
  // The analysis printed on stdout ends with a newline after the tool count.
  EXPECT_EQ(plain.out,
            "<X0.0:10.0  Y0.0:10.0>\n<Z0.0:0.0>\nRapid distance:22.0\nFeed distance:35.91\nFeed Time:37.71\n"
            "Number of Tools used:1\n");
  const std::string drawing = std::string(ZK_SOURCE_DIR) + "/data/examples/punch.geo";
  // Asking for a picture and a background drawing leaves the printed analysis exactly as it was
  // without them.
  const BackplotRun drawn = Cli(Quote(job) + " --png " + Quote(png) + " --drawing " + Quote(drawing) + " --size 200x100", dir);
  EXPECT_EQ(drawn.status, 0) << drawn.err;
  EXPECT_EQ(drawn.out, plain.out);
  const std::string bytes = test::ReadFileBytes(png);
  ASSERT_GT(bytes.size(), 24u);
  // Bytes 1 to 3 of the PNG signature spell "PNG"; width and height are four-byte values at bytes
  // 16 to 19 and 20 to 23, so for sizes under 256 the last byte of each (19 and 23) holds the
  // whole value.
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  // Width and height of the IHDR chunk, big-endian.
  EXPECT_EQ(static_cast<unsigned char>(bytes[19]), 200);
  EXPECT_EQ(static_cast<unsigned char>(bytes[23]), 100);

  // HomeMoveOff: the closing rapid goes to the start (10, 0, 0) instead of home.
  const std::string ini = dir.file("Zelkora V5.INI");
  // The settings file is named on the command line through --settings=, so the replay reads
  // HomeMoveOff from this file.
  test::WriteFileBytes(ini, "[ToolPathWire]\nHomeMoveOff=1\n");
  const BackplotRun off = Cli(Quote(job) + " --settings=" + Quote(ini), dir);
  EXPECT_EQ(off.status, 0) << off.err;
  EXPECT_NE(off.out.find("Rapid distance:28.18"), std::string::npos) << off.out;
}

// Failures of input or output end with status 1 and usage errors with status 2.
TEST(BackplotCli, DamagedInputAndWrongUsage) {
  test::TempDir dir;
  const std::string truncated = dir.file("cut.pst"), job = dir.file("job.pst");
  test::WriteFileBytes(truncated, test::ToolpathText(test::SmallJob()) + "1\r\n");
  test::WriteFileBytes(job, test::ToolpathText(test::SmallJob()));
  const BackplotRun cut = Cli(Quote(truncated), dir);
  EXPECT_EQ(cut.status, 1);
  // A read fault prints no analysis at all, even for the moves before it; the message goes to
  // stderr.
  EXPECT_TRUE(cut.out.empty());
  EXPECT_NE(cut.err.find("Line 17: the record has no data line"), std::string::npos) << cut.err;

  struct Case {
    std::string args;
    int status;
  };
  // Status 1 for a file that is missing, a folder given as the job, a picture folder that does not
  // exist, a missing drawing or settings file; status 2 for no job, two jobs, a zero size, an
  // option without its value, a drawing without --png or an unknown option; 0 for --help.
  const Case cases[] = {
      {Quote(dir.file("missing.pst")), 1},
      {Quote(dir.path().string()), 1},
      {Quote(job) + " --png " + Quote(dir.file("no/folder/out.png")), 1},
      {Quote(job) + " --png " + Quote(dir.file("out.png")) + " --drawing " + Quote(dir.file("none.geo")), 1},
      {"", 2},
      {Quote(job) + " " + Quote(job), 2},
      {Quote(job) + " --size 0x10 --png x.png", 2},
      {Quote(job) + " --png", 2},
      {Quote(job) + " --drawing x.geo", 2},
      {Quote(job) + " --bogus", 2},
      {Quote(job) + " --settings=" + Quote(dir.file("none.INI")), 1},
      {"--help", 0},
  };
  // Each row runs the command afresh, with the arguments shown on failure.
  for (const Case& c : cases) EXPECT_EQ(Cli(c.args, dir).status, c.status) << c.args;
}

}  // namespace
}  // namespace zk
