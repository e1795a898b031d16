// zelkora-cli as scripts use it: exit codes, the dump format, conversion.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <sys/wait.h>

#include "cli_run.h"
#include "corpus.h"
#include "test_env.h"

namespace zk {
namespace {

using cli_test::Cli;
using cli_test::CliRun;
using cli_test::Quote;

// Example drawings are found through a path built from ZK_SOURCE_DIR, not from the working
// directory, and each use goes through Quote so that a path with spaces stays one shell word.
const std::string kExamples = std::string(ZK_SOURCE_DIR) + "/data/examples/";

// Checks the exit-status rule scripts rely on. Help is 0. Usage errors are 2: no command, an
// unknown command or option, a missing or extra argument, or an output extension convert does not
// write. A file that cannot be read, a folder given as a drawing, or an output folder that does
// not exist is 1.
TEST(Cli, ExitCodes) {
  test::TempDir dir;
  // The length is given explicitly so that the leading NUL byte and the bytes after it stay in the
  // string; without it the constructor would stop at the NUL and write an empty file.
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
      {"chains --help", 0},
      {"profile --help", 0},
      {"chains", 2},
      {"chains " + Quote(kExamples + "punch.geo") + " " + Quote(kExamples + "punch.geo"), 2},
      {"chains " + Quote(dir.file("missing.geo")), 1},
      {"chains " + Quote(dir.file("junk.geo")), 1},
      {"profile " + Quote(kExamples + "punch.geo") + " --bogus -o " + Quote(dir.file("p.pst")), 2},
      {"info " + Quote(kExamples + "punch.geo"), 0},
      {"info " + Quote(dir.file("missing.geo")), 1},
      {"info " + Quote(dir.path().string()), 1},
      {"dump " + Quote(dir.file("junk.geo")), 1},
      {"convert a.geo", 2},
      {"convert " + Quote(kExamples + "punch.geo") + " " + Quote(dir.file("out.txt")), 2},
      {"convert " + Quote(dir.file("missing.geo")) + " " + Quote(dir.file("out.geo")), 1},
      {"convert " + Quote(kExamples + "punch.geo") + " " + Quote(dir.file("no/folder/out.geo")), 1},
  };
  // Only the status is compared, and stderr goes to /dev/null by default; the arguments are
  // streamed on failure so the failing case is named.
  for (const Case& c : cases) EXPECT_EQ(Cli(c.args).status, c.status) << c.args;
}

TEST(Cli, DumpFormatIsStable) {
  const CliRun r = Cli("dump " + Quote(kExamples + "text-sample.geo"));
  ASSERT_EQ(r.status, 0);
  // Exact lines of dump output, so any change to field order, spacing or separators in dump fails
  // here; the text after " | " must come out whole, semicolon and commas included.
  EXPECT_NE(r.out.find("11 1 0 8 0 0 0 0 120 0 0 0\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("16 8 0 10 0 5 20 0 10 0 5 0 | Text sample; with a semicolon, and commas\n"),
            std::string::npos)
      << r.out;
}

// A round trip: each example converted to .zkr must dump exactly as the original does, so an
// element lost or altered by conversion shows as a difference in the text.
TEST(Cli, ConvertKeepsEveryElement) {
  test::TempDir dir;
  for (const char* name : {"punch.geo", "rounded-rectangle.geo", "text-sample.geo"}) {
    // The output keeps the source name and adds .zkr, so the three conversions never overwrite one
    // another in the shared folder.
    const std::string out = dir.file(std::string(name) + ".zkr");
    ASSERT_EQ(Cli("convert " + Quote(kExamples + name) + " " + Quote(out)).status, 0) << name;
    EXPECT_EQ(Cli("dump " + Quote(out)).out, Cli("dump " + Quote(kExamples + name)).out) << name;
  }
}

// Every command that reads a drawing imports a DXF or IGES file as the
// Import command does: what dump prints of it is what a converted copy holds.
TEST(Cli, DrawingCommandsImportExchangeFiles) {
  ZK_SKIP_WITHOUT_CORPUS();
  test::TempDir dir;
  const std::string dxf = test::CorpusDir() + "/dxf/r2004_crlf_lwpolyline_bulge_closed_cam_layers_skymakerolof.dxf";
  const std::string geo = dir.file("part.geo");
  ASSERT_EQ(Cli("convert " + Quote(dxf) + " " + Quote(geo)).status, 0);
  const CliRun dumped = Cli("dump " + Quote(dxf));
  ASSERT_EQ(dumped.status, 0);
  // dump of the DXF equals dump of its converted copy, so reading the exchange file directly and
  // through convert gives the same elements.
  EXPECT_EQ(dumped.out, Cli("dump " + Quote(geo)).out);
  const CliRun info = Cli("info " + Quote(dxf));
  EXPECT_EQ(info.status, 0);
  EXPECT_NE(info.out.find("elements: 74"), std::string::npos) << info.out;
  // render also takes the DXF directly; the PNG must exist afterwards.
  EXPECT_EQ(Cli("render " + Quote(dxf) + " " + Quote(dir.file("part.png")) + " --size 200x100").status, 0);
  EXPECT_TRUE(std::filesystem::exists(dir.file("part.png")));
}

TEST(Cli, WhatIsNoDrawingFailsAndPartlyReadFilesSayWhichLines) {
  test::TempDir dir;
  std::string noise;
  // 3072 bytes of a fixed arithmetic pattern, the same on every run, so a failure can be repeated
  // exactly.
  for (int i = 0; i < 3072; ++i) noise += static_cast<char>((i * 7919 + 13) % 256);
  test::WriteFileBytes(dir.file("noise.geo"), noise);
  // A DXF-shaped file saved as .geo whose LINE carries only one coordinate and whose POINT carries
  // none; like the noise, it must load nothing at all.
  test::WriteFileBytes(dir.file("drawing.geo"),
                       "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nLINE\r\n 10\r\n0.0\r\n  0\r\nPOINT\r\n  0\r\nEOF\r\n");
  const std::string err = dir.file("stderr.txt");
  for (const char* name : {"noise.geo", "drawing.geo"}) {
    SCOPED_TRACE(name);
    // The err file is overwritten by each run, so the message read back belongs to this run.
    EXPECT_EQ(Cli("info " + Quote(dir.file(name)), err).status, 1);
    EXPECT_NE(test::ReadFileBytes(err).find("Nothing was loaded"), std::string::npos) << test::ReadFileBytes(err);
    const std::string out = dir.file(std::string("out-") + name);
    EXPECT_EQ(Cli("convert " + Quote(dir.file(name)) + " " + Quote(out)).status, 1);
    // A failed load must not leave an empty drawing behind.
    EXPECT_FALSE(std::filesystem::exists(out)) << "no empty drawing written";
  }
  // The same noise offered as an exchange file: nothing imported, nothing written.
  for (const char* name : {"noise.dxf", "noise.igs"}) {
    SCOPED_TRACE(name);
    test::WriteFileBytes(dir.file(name), noise);
    const std::string out = dir.file(std::string("out-") + name + ".geo");
    EXPECT_EQ(Cli("convert " + Quote(dir.file(name)) + " " + Quote(out), err).status, 1);
    EXPECT_FALSE(std::filesystem::exists(out)) << "no empty drawing written";
  }

  // One unreadable line between two good ones: loading goes past it, info succeeds with both
  // points, and stderr counts the skipped line and gives its line number, counting from 1.
  test::WriteFileBytes(dir.file("partly.geo"), "POINT 1, 2, 0, 7, 0, 1, 0\r\n#garbage\r\nPOINT 3, 4, 0, 7, 0, 1, 0\r\n");
  const CliRun r = Cli("info " + Quote(dir.file("partly.geo")), err);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("points: 2"), std::string::npos) << r.out;
  EXPECT_NE(test::ReadFileBytes(err).find("1 line could not be read and was skipped (line 2)"), std::string::npos)
      << test::ReadFileBytes(err);
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

// A home folder named but not made yet is made at start-up: the machining
// flow's chain files need it, and without it the run ended in "No Chain
// existing!" with nothing said about the folder.
TEST(Cli, AHomeFolderNotMadeYetIsMadeAndTheMachiningFlowRuns) {
  test::TempDir dir;
  // Three levels below the temporary folder, so start-up must make the missing parents too.
  const std::string home = dir.file("not/made/yet");
  const std::string script = std::string(ZK_SOURCE_DIR) + "/tests/scripts/cases/machining.zks";
  // ZELKORA_HOME reaches the program through the environment prefix, and --out sends the script's
  // output into the temporary folder.
  const cli_test::CliRun r = cli_test::Cli("run " + cli_test::Quote(script) + " --out " + cli_test::Quote(dir.path().string()),
                                           "/dev/null", "ZELKORA_HOME=" + cli_test::Quote(home) + " ");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(std::filesystem::is_directory(home));
  EXPECT_EQ(r.out.find("No Chain existing!"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Completed Output of ["), std::string::npos) << r.out;
}

}  // namespace
}  // namespace zk
