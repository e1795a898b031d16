// zelkora-cli render: the picture of a drawing, and its usage errors.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>

#include "test_env.h"

namespace zk {
namespace {

// Runs the command line through the shell with its output thrown away, so only the exit status is
// checked; a process that ends other than by exiting, such as by a signal, gives -1 and never
// matches any expected status.
int Cli(const std::string& args) {
  const std::string cmd = std::string(ZK_CLI_PATH) + " " + args + " >/dev/null 2>&1";
  const int st = std::system(cmd.c_str());
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// Single quotes keep a path that holds spaces as one shell word.
std::string Quote(const std::string& s) { return "'" + s + "'"; }
const std::string kPunch = Quote(std::string(ZK_SOURCE_DIR) + "/data/examples/punch.geo");

// Reads four bytes as a big-endian number; the uint8_t cast stops bytes above 0x7F from
// sign-extending, so bytes 00 00 01 40 give 320.
uint32_t Be32(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint8_t>(s[at + i]);
  return v;
}

TEST(RenderCommand, WritesPicturesOfTheRequestedSize) {
  test::TempDir dir;
  ASSERT_EQ(Cli("render " + kPunch + " " + Quote(dir.file("p.png")) + " --size 320x200"), 0);
  const std::string png = test::ReadFileBytes(dir.file("p.png"));
  // A PNG starts with an 8-byte signature and then the IHDR chunk, whose width sits at byte 16 and
  // height at byte 20; 33 bytes covers the signature and the whole IHDR.
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  EXPECT_EQ(Be32(png, 16), 320u);
  EXPECT_EQ(Be32(png, 20), 200u);

  // With no --size the picture is 1600x1000: a 54-byte BMP header plus 3 bytes a pixel, with no
  // row padding since 4800 is a multiple of 4. The upper-case extension is still taken as BMP.
  ASSERT_EQ(Cli("render --iso " + kPunch + " " + Quote(dir.file("p.BMP"))), 0);
  const std::string bmp = test::ReadFileBytes(dir.file("p.BMP"));
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  EXPECT_EQ(bmp.size(), 54u + 1600u * 3u * 1000u);
}

TEST(RenderCommand, ExitCodes) {
  test::TempDir dir;
  const std::string out = Quote(dir.file("o.png"));
  struct Case { std::string args; int status; };
  // Status 2 marks usage errors: a missing output, a bad or missing size, an option with no value
  // and an unknown extension. Status 1 marks failures while running: an input that is not there,
  // or a folder that cannot be written.
  const Case cases[] = {
      {"render --help", 0},
      {"render " + kPunch, 2},
      {"render " + kPunch + " " + out + " --size 0x10", 2},
      {"render " + kPunch + " " + out + " --size 10", 2},
      {"render " + kPunch + " " + out + " --size 10x10junk", 2},
      {"render " + kPunch + " " + out + " --size", 2},
      {"render " + kPunch + " " + out + " --zoom", 2},
      {"render " + kPunch + " " + Quote(dir.file("o.jpg")), 2},
      {"render " + Quote(dir.file("missing.geo")) + " " + out, 1},
      {"render " + kPunch + " " + Quote(dir.file("no/folder/o.png")), 1},
  };
  for (const Case& c : cases) EXPECT_EQ(Cli(c.args), c.status) << c.args;
}

}  // namespace
}  // namespace zk
