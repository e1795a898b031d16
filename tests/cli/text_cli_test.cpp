// zelkora-cli text: the shipped fonts written as drawings; SOLID characters
// cut as profiles, TEXT and ROMAN characters single strokes; bad requests
// refused with a reason.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <numeric>
#include <string>

#include "cli_run.h"
#include "files/geometry_file.h"
#include "test_env.h"
#include "text/machining_fonts.h"

namespace zk {
namespace {

using cli_test::Cli;
using cli_test::CliRun;
using cli_test::Quote;
namespace fs = std::filesystem;

// The fonts are read from the source tree, so these tests need the shipped data folder rather than
// an installed copy.
const std::string kFonts = std::string(ZK_SOURCE_DIR) + "/data/fonts/";

// Every character a shipped font has a file for, in file name order.
std::u32string CharactersOf(const std::string& font) {
  // Keyed by file name so that the result comes out sorted by file name, not by code point. Two
  // characters that resolve to the same file keep only the later code point.
  std::map<std::string, char32_t> byFile;
  // Codes 33 to 126 are the printable ASCII characters other than the blank. An empty
  // characterPath means the font has no file for that code.
  for (char32_t c = 33; c < 127; ++c) {
    const std::string path = MachiningFont(kFonts + font).characterPath(c);
    if (!path.empty()) byFile[fs::path(path).filename().string()] = c;
  }
  std::u32string out;
  for (const auto& [file, c] : byFile) out += c;
  return out;
}

// The end points of a character's lines and arcs, joined where they meet:
// how often each point is an end, and the number of separate pieces.
struct Ends {
  // Each end point is keyed by its coordinates rounded to millionths. The count says how many line
  // or arc ends land on that point.
  std::map<std::pair<long long, long long>, int> degree;
  int pieces = 0;
  bool arcs = false;
};

// Reads arcs as centre x[1],x[2], radius x[4] and start and end angles x[5],x[6] in degrees. Reads
// every other element as a segment from x[1],x[2] to x[4],x[5]. A union-find over the end keys
// then counts the connected pieces.
Ends EndsOf(const FontCharacter& ch) {
  Ends e;
  std::map<std::pair<long long, long long>, std::pair<long long, long long>> parent;
  // Rounding to millionths merges ends that differ only by trigonometric noise. For example, an
  // arc end computed as 1.9999999999 and a line start of 2 both become the key 2000000.
  const auto key = [](double x, double y) { return std::make_pair(std::llround(x * 1e6), std::llround(y * 1e6)); };
  // The first call for a key makes it its own parent. Every later call compresses the path to the
  // root, so long chains stay short.
  std::function<std::pair<long long, long long>(std::pair<long long, long long>)> find = [&](auto k) {
    if (!parent.count(k)) parent[k] = k;
    return parent[k] == k ? k : parent[k] = find(parent[k]);
  };
  for (const WorkElem& el : ch.elements) {
    std::pair<long long, long long> a, b;
    if (el.type == et::Arc) {
      e.arcs = true;
      const double s = el.x[5] * M_PI / 180, t = el.x[6] * M_PI / 180;
      a = key(el.x[1] + el.x[4] * std::cos(s), el.x[2] + el.x[4] * std::sin(s));
      b = key(el.x[1] + el.x[4] * std::cos(t), el.x[2] + el.x[4] * std::sin(t));
    } else {
      a = key(el.x[1], el.x[2]);
      b = key(el.x[4], el.x[5]);
    }
    ++e.degree[a];
    ++e.degree[b];
    // Joining the two roots merges the pieces that this element connects.
    parent[find(a)] = find(b);
  }
  for (const auto& [k, d] : e.degree)
    if (find(k) == k) ++e.pieces;
  return e;
}

// Quoted for the shell even when it holds a quote itself.
std::string ShellWord(const std::string& s) {
  std::string out = "'";
  // Each quote becomes '\'' (close the quote, write an escaped quote, reopen). For example, it's
  // becomes 'it'\''s'. This is needed because the SOLID set includes the quote character.
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string Utf8(const std::u32string& s) {
  std::string out;
  for (char32_t c : s) out += EncodeUtf8(c);
  return out;
}

TEST(TextCli, EverySolidCharacterIsClosedAndProfilesWithNoRefusal) {
  test::TempDir dir;
  const std::u32string chars = CharactersOf("SOLID");
  // This requires at least 77 characters, out of the 94 codes that CharactersOf can try.
  ASSERT_GE(chars.size(), 26u * 2 + 10 + 15);
  int contours = 0;
  MachiningFont font(kFonts + "SOLID");
  for (char32_t c : chars) {
    const Ends e = EndsOf(*font.character(c));
    // In a closed outline, every end point is shared by exactly two elements. A point of degree 1
    // or 3 names the character and fails.
    for (const auto& [point, degree] : e.degree) EXPECT_EQ(degree, 2) << Utf8({c}) << " is not closed there";
    contours += e.pieces;
  }
  // Blanks between the characters keep every contour apart.
  std::u32string spaced;
  for (char32_t c : chars) spaced += std::u32string{c, U' '};
  const std::string geo = dir.file("all.geo"), pst = dir.file("all.pst"), err = dir.file("err.txt");
  const CliRun text = Cli("text " + ShellWord(Utf8(spaced)) + " --font solid --height 10 -o " + Quote(geo), err);
  ASSERT_EQ(text.status, 0) << test::ReadFileBytes(err);
  EXPECT_EQ(test::ReadFileBytes(err), "");
  const CliRun profile = Cli("profile " + Quote(geo) + " -o " + Quote(pst), err);
  ASSERT_EQ(profile.status, 0) << test::ReadFileBytes(err);
  // The CLI must profile exactly as many chains as the contours counted straight from the font
  // files.
  EXPECT_NE(profile.out.find(std::to_string(contours) + " chains profiled"), std::string::npos) << profile.out;
  // Profiling must not report any chain as left out.
  EXPECT_EQ(profile.out.find("left out"), std::string::npos) << profile.out;
}

TEST(TextCli, TextAndRomanCharactersAreSingleStrokes) {
  // Drawn as one closed stroke, not as an outline's nested pair of contours.
  const std::map<char32_t, int> loops = {{U'0', 1}, {U'8', 1}, {U'D', 1}, {U'o', 1},
                                         {U'O', 1}, {U':', 2}, {U'.', 1}};
  for (const char* name : {"TEXT", "ROMAN"}) {
    MachiningFont font(kFonts + name);
    const std::u32string chars = CharactersOf(name);
    ASSERT_GE(chars.size(), 26u * 2 + 10 + 15) << name;
    for (char32_t c : chars) {
      const Ends e = EndsOf(*font.character(c));
      EXPECT_FALSE(e.arcs) << name << " " << Utf8({c});
      // A point used by only one element is a free end, which marks an open stroke.
      const bool freeEnd = std::any_of(e.degree.begin(), e.degree.end(), [](const auto& d) { return d.second == 1; });
      if (auto loop = loops.find(c); loop != loops.end()) {
        EXPECT_EQ(e.pieces, loop->second) << name << " " << Utf8({c});
      } else {
        EXPECT_TRUE(freeEnd) << name << " " << Utf8({c}) << " has no open stroke";
      }
    }
  }
}

TEST(TextCli, PlacesAlongALineAndAroundACircle) {
  test::TempDir dir;
  const std::string geo = dir.file("t.geo"), err = dir.file("err.txt");
  CliRun r = Cli("text 'AB 12' --height 10 --at 5,7 -o " + Quote(geo), err);
  ASSERT_EQ(r.status, 0) << test::ReadFileBytes(err);
  // The blank is not counted, so 'AB 12' yields 4 characters.
  EXPECT_NE(r.out.find("4 characters"), std::string::npos) << r.out;
  // A character the font lacks is reported and left as a gap.
  r = Cli("text 'A\xc3\xa9' --font Roman -o " + Quote(geo), err);
  EXPECT_EQ(r.status, 0);
  // The missing character is named in brackets on the error stream, yet the exit status stays 0.
  EXPECT_NE(test::ReadFileBytes(err).find("File [\xc3\xa9] not found"), std::string::npos) << test::ReadFileBytes(err);
  r = Cli("text ZELKORA --font SOLID --circle 0,0,40 --top -o " + Quote(geo), err);
  EXPECT_EQ(r.status, 0) << test::ReadFileBytes(err);
  // A .DOC names a file of lines.
  test::WriteFileBytes(dir.file("plate.doc"), "AB\nCD\n");
  // The cd prefix lets the relative name plate.doc resolve inside the temporary folder. The two
  // lines AB and CD give 4 characters, and the newline is not counted.
  r = Cli("text plate.doc -o " + Quote(geo), err, "cd " + Quote(dir.path().string()) + " && ");
  EXPECT_EQ(r.status, 0) << test::ReadFileBytes(err);
  EXPECT_NE(r.out.find("4 characters"), std::string::npos) << r.out;
}

TEST(TextCli, RefusesBadRequestsWithAReason) {
  test::TempDir dir;
  const std::string geo = Quote(dir.file("t.geo")), err = dir.file("err.txt");
  struct Case {
    std::string args;
    int status;
    const char* says;
  };
  // Status 2 is expected for malformed options and status 1 for a missing font folder or document.
  // Each case names the word the error text must contain.
  const Case cases[] = {
      {"AB -o " + geo + " --height 0", 2, "height"},
      {"AB -o " + geo + " --height -3", 2, "height"},
      {"AB -o " + geo + " --height ten", 2, "--height"},
      {"AB -o " + geo + " --font ../TEXT", 2, "no font name"},
      {"AB -o " + geo + " --font a/b", 2, "no font name"},
      {"AB -o " + geo + " --font Gothic", 1, "no font folder"},
      {"AB -o " + geo + " --top", 2, "--circle"},
      {"AB -o " + geo + " --circle 0,0,10", 2, "--top or --bottom"},
      {"AB -o " + geo + " --circle 0,0,0 --top", 2, "radius"},
      {"AB -o " + geo + " --circle 0,0 --top", 2, "CX,CY,R"},
      {"AB -o " + Quote(dir.file("t.txt")), 2, "OUT"},
      {"AB", 2, "-o"},
      {Quote(dir.file("missing.DOC")) + " -o " + geo, 1, "missing.DOC"},
  };
  for (const Case& c : cases) {
    const CliRun r = Cli("text " + c.args, err);
    EXPECT_EQ(r.status, c.status) << c.args;
    EXPECT_NE(test::ReadFileBytes(err).find(c.says), std::string::npos) << c.args << ": " << test::ReadFileBytes(err);
    // No refused request may leave an output file behind.
    EXPECT_FALSE(fs::exists(dir.file("t.geo"))) << c.args;
  }
}

}  // namespace
}  // namespace zk
