/*
 * Tests the software raster and the image files written from it. RasterCanvas draws lines,
 * circles, polylines and rectangles into 32-bit pixels, either its own buffer or caller memory
 * with a row stride; ImageOf wraps a canvas for EncodeBmp, EncodePng, DecodeBmp, WriteBmp and
 * WritePng. Crc32 and Adler32 are checked first because the PNG test uses them to verify each
 * chunk and the zlib stream. Small helpers read little- and big-endian integers out of the encoded
 * bytes, and InflateStored unpacks zlib streams made only of stored blocks, so PNG pixels can be
 * compared without a full decoder.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/support.h"
#include "view/image_writers.h"
#include "view/raster_canvas.h"
#include "view_fixture.h"

namespace zk {
namespace {

// Three distinct channel values make byte order visible: this colour is stored in a bitmap as 1e
// 14 0a.
constexpr Rgb kBg{10, 20, 30};
constexpr Rgb kRed{255, 0, 0};

// Builds the value from the highest byte down, so s[at + 3] becomes the most significant byte; for
// example, bytes 36 00 00 00 read as 54.
uint32_t Le32(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(s[at + i]);
  return v;
}
uint16_t Le16(const std::string& s, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8);
}
// Reads the most significant byte first, as PNG chunk lengths, PNG CRCs and the zlib Adler trailer
// are stored.
uint32_t Be32(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint8_t>(s[at + i]);
  return v;
}

// Compares whole packed words against Pack(colour), so a pixel counts only when all 32 bits match
// the packed form.
int CountColour(const RasterCanvas& c, Rgb colour) {
  int n = 0;
  for (uint32_t p : c.pixels()) n += p == RasterCanvas::Pack(colour);
  return n;
}

TEST(Checksums, MatchTheKnownVectors) {
  const std::string digits = "123456789";
  // These are the usual check values for CRC-32 and Adler-32 on these two strings.
  EXPECT_EQ(Crc32(reinterpret_cast<const uint8_t*>(digits.data()), digits.size()), 0xCBF43926u);
  const std::string w = "Wikipedia";
  EXPECT_EQ(Adler32(reinterpret_cast<const uint8_t*>(w.data()), w.size()), 0x11E60398u);
  // Long runs exercise the deferred modulo.
  const std::string ff(100000, '\xff');
  uint32_t a = 1, b = 0;
  // This reference reduces modulo 65521 after every byte, so any overflow in Adler32's longer run
  // between reductions shows up as a mismatch.
  for (size_t i = 0; i < ff.size(); ++i) a = (a + 255) % 65521, b = (b + a) % 65521;
  EXPECT_EQ(Adler32(reinterpret_cast<const uint8_t*>(ff.data()), ff.size()), (b << 16) | a);
}

TEST(Raster, LinesLeaveTheirEndPixelAndNotXorUndoesItself) {
  RasterCanvas c(20, 10, kBg);
  c.setColour(kRed);
  // Only x = 2 to 8 are set, 7 pixels; the end pixel (9, 3) keeps the background.
  c.line(2, 3, 9, 3);
  EXPECT_EQ(CountColour(c, kRed), 7);
  EXPECT_EQ(c.pixel(2, 3), kRed);
  EXPECT_EQ(c.pixel(9, 3), kBg);

  RasterCanvas x(40, 40, kBg);
  x.setMode(DrawMode::NotXorPen);
  x.setColour({0, 0, 0});
  auto draw = [&] {
    x.polyline({{1, 1}, {30, 5}, {12, 33}, {1, 1}});
    x.circle(20, 20, 9);
    x.setWidth(4);
    x.line(3, 30, 35, 12);
    x.setWidth(1);
    x.fillRect(5, 5, 3, 3);
  };
  // Not-XOR must undo itself: the first pass has to change something, and a second identical pass
  // must return every pixel to the background, for wide pens and fills too.
  draw();
  EXPECT_NE(CountColour(x, kBg), 40 * 40);
  draw();
  EXPECT_EQ(CountColour(x, kBg), 40 * 40);
}

TEST(Raster, DottedPensLeaveGapsAndWidePensCoverTheirWidth) {
  RasterCanvas c(100, 20, kBg);
  c.setColour(kRed);
  c.setStyle(PenStyle::Dot);
  c.line(0, 2, 60, 2);
  // The line covers x = 0 to 59 with its end left off. In runs of three on and three off, that
  // gives ten runs of 3, which is 30 red pixels.
  EXPECT_EQ(CountColour(c, kRed), 30);  // three on, three off
  c.clear(kBg);
  c.setStyle(PenStyle::Solid);
  for (int width : {2, 3, 5}) {
    c.clear(kBg);
    c.setWidth(width);
    c.line(10, 10, 80, 10);
    int rows = 0;
    // Column 40 lies well inside the line, so the red rows counted there give the pen's
    // cross-width, which must equal the width set.
    for (int y = 0; y < 20; ++y) rows += c.pixel(40, y) == kRed;
    EXPECT_EQ(rows, width);
  }
}

TEST(Raster, HugeCoordinatesAreClippedNotWalked) {
  RasterCanvas c(50, 50, kBg);
  c.setColour(kRed);
  // If these were stepped pixel by pixel they would take billions of steps. Clipped, the two lines
  // cross the 50×50 buffer at full length: 50 + 50 pixels, less the shared (25, 25), is 99.
  c.line(-2000000000, 25, 2000000000, 25);
  c.line(25, -2000000000, 25, 2000000000);
  EXPECT_EQ(CountColour(c, kRed), 99);
  c.circle(1000000, 1000000, 5);  // off the buffer
  // This rectangle covers only rows -100 and -99, so the count must stay at 99.
  c.fillRect(-100, -100, 1000, 2);
  EXPECT_EQ(CountColour(c, kRed), 99);
}

// Drawing into a window's memory: rows a stride apart, padding never
// touched, every pixel written (not-XOR included) carrying the alpha byte,
// and the same picture as a canvas owning its pixels.
TEST(Raster, DrawsIntoCallerMemoryWithItsStrideAndAlpha) {
  // A stride of 41 against a width of 37 leaves 4 padding words per row, filled with kPad so that
  // any write past the width is seen.
  constexpr int kW = 37, kH = 23, kStride = 41;
  constexpr uint32_t kPad = 0x5A5A5A5Au;
  std::vector<uint32_t> memory(static_cast<size_t>(kStride) * kH, kPad);
  // Draws straight into memory with the given stride and puts 0xFF in the top byte of every pixel
  // it writes.
  RasterCanvas window(memory.data(), kW, kH, kStride, 0xFF);
  RasterCanvas own(kW, kH);
  // The same drawing goes to both canvases, so any difference can only come from stride or alpha
  // handling. It includes shapes that run off the buffer and huge coordinates that must be
  // clipped.
  for (RasterCanvas* c : {&window, &own}) {
    c->clear(kBg);
    c->setColour(kRed);
    c->polyline({{-5, -5}, {40, 10}, {3, 30}});
    c->setWidth(4);
    c->line(0, 22, 36, 0);
    c->setWidth(1);
    c->setStyle(PenStyle::DashDot);
    c->line(0, 11, 36, 11);
    c->setStyle(PenStyle::Solid);
    c->fillRect(30, 15, 20, 20);
    c->setMode(DrawMode::NotXorPen);
    c->setColour({0, 0, 0});
    c->circle(18, 11, 9);
    c->circle(18, 11, 2000000000);  // far bigger than the buffer: only its crossing is worked out
    c->line(-2000000000, 5, 2000000000, 5);
  }
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kStride; ++x) {
      const uint32_t v = memory[static_cast<size_t>(y) * kStride + x];
      if (x >= kW) {
        ASSERT_EQ(v, kPad) << x << "," << y;
      } else {
        // Within the width, every word must carry the alpha byte, even those written in not-XOR
        // mode. pixel() compares colour only, so the two canvases match despite their alpha.
        ASSERT_EQ(v >> 24, 0xFFu) << x << "," << y;
        ASSERT_EQ(window.pixel(x, y), own.pixel(x, y)) << x << "," << y;
      }
    }
  }
  EXPECT_GT(CountColour(own, {0, 255, 255}), 3);  // not-XOR of black over red
}

TEST(ImageWriters, BitmapHeaderAndBottomUpRows) {
  // A 3×2 picture at 24 bits: each row is 9 bytes padded to 12, after a 54-byte header. The header
  // checks are the file size, pixel offset 54, info header size 40, width 3, positive height 2
  // (bottom-up), 1 plane, 24 bits and image size 24.
  RasterCanvas c(3, 2, kBg);
  c.setColour(kRed);
  c.point(0, 1);  // bottom-left: the first pixel stored
  const std::string bmp = EncodeBmp(ImageOf(c));
  const uint32_t row = 12;  // 9 bytes padded to 4
  ASSERT_EQ(bmp.size(), 54u + row * 2);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  EXPECT_EQ(Le32(bmp, 2), bmp.size());
  EXPECT_EQ(Le32(bmp, 10), 54u);
  EXPECT_EQ(Le32(bmp, 14), 40u);
  EXPECT_EQ(Le32(bmp, 18), 3u);
  EXPECT_EQ(Le32(bmp, 22), 2u);
  EXPECT_EQ(Le16(bmp, 26), 1);
  EXPECT_EQ(Le16(bmp, 28), 24);
  EXPECT_EQ(Le32(bmp, 34), row * 2);
  EXPECT_EQ(bmp.substr(54, 3), std::string("\x00\x00\xff", 3));     // BGR
  // The second stored pixel is the background 10,20,30, written in the order blue, green, red.
  EXPECT_EQ(bmp.substr(57, 3), std::string("\x1e\x14\x0a", 3));
}

// The browser reads thumbnails back: every pixel in its place, and bytes that
// are no whole picture refused rather than read past.
TEST(ImageWriters, BitmapReadBackAndDamageRefused) {
  // The red points sit in opposite corners, so a swapped row or column order changes the decoded
  // result.
  RasterCanvas c(5, 3, kBg);
  c.setColour(kRed);
  c.point(0, 0);
  c.point(4, 2);
  const std::string bmp = EncodeBmp(ImageOf(c));
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  ASSERT_TRUE(DecodeBmp(bmp, w, h, px));
  ASSERT_EQ(w, 5);
  ASSERT_EQ(h, 3);
  const ImageView drawn = ImageOf(c);
  // Decoded pixels hold no alpha, so the canvas values are masked to their low 24 bits before
  // comparing index by index.
  for (size_t i = 0; i < 15; ++i) EXPECT_EQ(px[i], drawn.pixels[i] & 0xFFFFFFu) << i;
  EXPECT_NE(px[0], px[1]);  // the red point is where it was put

  std::string topDown = bmp;  // a negative height: rows from the top
  const int32_t minus3 = -3;
  // Writes the four bytes of -3 in host byte order over the height at offset 22. Read top-down,
  // the first stored row, which EncodeBmp took from the bottom, becomes row 0, so px[0] must equal
  // drawn.pixels[10], the first pixel of row 2 in a 5-wide picture.
  topDown.replace(22, 4, std::string(reinterpret_cast<const char*>(&minus3), 4));
  ASSERT_TRUE(DecodeBmp(topDown, w, h, px));
  EXPECT_EQ(px[0], drawn.pixels[10] & 0xFFFFFFu);

  // Copies the good file and overwrites bytes at an offset, so each damaged case breaks one header
  // field: the signature, 8 bits per pixel at 28, compression 1 at 30, width 0x7fffffff at 18, or
  // a pixel offset of 65535 at 10.
  const auto with = [&](size_t at, const std::string& bytes) { return std::string(bmp).replace(at, bytes.size(), bytes); };
  const struct {
    const char* what;
    std::string bytes;
  } damaged[] = {
      {"cut short", bmp.substr(0, bmp.size() - 1)},
      {"header only", bmp.substr(0, 40)},
      {"not a bitmap", with(0, "PN")},
      {"8 bits", with(28, std::string("\x08\x00", 2))},
      {"compressed", with(30, std::string("\x01\x00\x00\x00", 4))},
      {"huge width", with(18, std::string("\xff\xff\xff\x7f", 4))},
      {"data past the end", with(10, std::string("\xff\xff\x00\x00", 4))},
  };
  for (const auto& d : damaged) {
    EXPECT_FALSE(DecodeBmp(d.bytes, w, h, px)) << d.what;
    // px held 15 pixels from the last successful decode, so a refusal must also clear it rather
    // than leave stale data.
    EXPECT_TRUE(px.empty()) << d.what;
  }
}

// Inflates a zlib stream made of stored blocks only.
std::string InflateStored(const std::string& z, bool& ok) {
  // Accepts only a zlib header of 0x78 whose two bytes, read big-endian, divide by 31. Six bytes
  // is the least possible: 2 header bytes and the 4-byte Adler-32 trailer.
  ok = false;
  std::string out;
  if (z.size() < 6 || static_cast<uint8_t>(z[0]) != 0x78 || ((static_cast<uint8_t>(z[0]) << 8) | static_cast<uint8_t>(z[1])) % 31 != 0)
    return out;
  size_t p = 2;
  for (;;) {
    if (p + 5 > z.size()) return out;
    // Each stored block starts with a byte holding the final flag in bit 0 and the block type in
    // bits 1 to 2. Then come LEN and NLEN, little-endian, where NLEN must be the one's complement
    // of LEN.
    const uint8_t head = static_cast<uint8_t>(z[p]);
    if ((head & 6) != 0) return out;  // not stored
    const uint16_t len = Le16(z, p + 1), nlen = Le16(z, p + 3);
    if (static_cast<uint16_t>(~len) != nlen || p + 5 + len > z.size()) return out;
    out.append(z, p + 5, len);
    p += 5 + len;
    if (head & 1) break;
  }
  // After the final block exactly four bytes must remain: the big-endian Adler-32 of everything
  // inflated. ok is set only when that matches.
  if (p + 4 != z.size()) return out;
  ok = Be32(z, p) == Adler32(reinterpret_cast<const uint8_t*>(out.data()), out.size());
  return out;
}

TEST(ImageWriters, PngChunksChecksumAndDataReadBack) {
  // Wide enough for several stored blocks.
  RasterCanvas c(300, 100, kBg);
  c.setColour(kRed);
  c.line(0, 0, 299, 99);
  const std::string png = EncodePng(ImageOf(c));
  ASSERT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  size_t p = 8;
  std::vector<std::string> types;
  std::string idat;
  // Each chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC taken over the type
  // plus the data. That is why body starts at p + 4, and why each step moves on by 12 + len.
  while (p + 12 <= png.size()) {
    const uint32_t len = Be32(png, p);
    const std::string type = png.substr(p + 4, 4);
    const std::string body = png.substr(p + 4, 4 + len);
    EXPECT_EQ(Be32(png, p + 8 + len), Crc32(reinterpret_cast<const uint8_t*>(body.data()), body.size())) << type;
    if (type == "IHDR") {
      EXPECT_EQ(len, 13u);
      EXPECT_EQ(Be32(png, p + 8), 300u);
      EXPECT_EQ(Be32(png, p + 12), 100u);
      // These are bit depth 8, colour type 2 (RGB), and compression, filter and interlace all 0.
      EXPECT_EQ(png.substr(p + 16, 5), std::string("\x08\x02\x00\x00\x00", 5));
    }
    if (type == "IDAT") idat += png.substr(p + 8, len);
    types.push_back(type);
    p += 12 + len;
  }
  EXPECT_EQ(p, png.size());
  EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
  bool ok = false;
  const std::string raw = InflateStored(idat, ok);
  ASSERT_TRUE(ok);
  ASSERT_EQ(raw.size(), 100u * (1 + 900));
  // Row 50 starts with filter 0; the line's pixel there is red.
  const size_t row50 = 50 * 901;
  EXPECT_EQ(raw[row50], 0);
  const int x = 150;  // Bresenham on this slope passes (150, 50) or next to it
  int redInRow = 0;
  for (int i = 0; i < 300; ++i)
    redInRow += raw.substr(row50 + 1 + 3 * i, 3) == std::string("\xff\x00\x00", 3) && std::abs(i - x) <= 2;
  EXPECT_GE(redInRow, 1);
}

TEST(ImageWriters, ReportFilesThatCannotBeWritten) {
  RasterCanvas c(2, 2);
  // Both writers must return false when the folder does not exist.
  EXPECT_FALSE(WritePng(ImageOf(c), "/nonexistent-folder/x.png"));
  EXPECT_FALSE(WriteBmp(ImageOf(c), "/nonexistent-folder/x.bmp"));
  test::TempDir dir;
  EXPECT_TRUE(WriteBmp(ImageOf(c), dir.file("t.bmp")));
  // A 2×2 bitmap has 6-byte rows padded to 8, so the file is 54 + 16 bytes.
  EXPECT_EQ(test::ReadFileBytes(dir.file("t.bmp")).size(), 54u + 16u);
}

// A small drawing through the whole display, written where a person can look
// at it (ZK_VIEW_SAMPLE_PNG names the file).
TEST(ImageWriters, RendersASampleDrawing) {
  test::ViewFixture f;
  RasterCanvas raster(400, 300);
  // Binds the raster as the main window, so the display's drawing lands in it. The colour counts
  // are taken right after zoomFit, so the fit is what draws here.
  f.display.bind(kMainWindow, &raster);
  f.display.palette.special.background = {255, 255, 255};
  f.display.settings.lineStyle = true;
  f.addLine(0, 0, 100, 0, 0, 12);
  f.addLine(100, 0, 100, 60, 0, 12);
  f.addArc(50, 60, 50, 0, 180, 0, 9);
  f.addLine(0, 60, 0, 0, 0, 12);
  f.addArc(50, 40, 12, 0, 360, 0, 2);
  f.add(et::Line, {0, -10, 30, 0, 110, 30, 0}, 0, 0, 0, ls::Centre);
  f.addPoint(50, 40);
  f.add(et::Line, {0, 20, 5, 0, 80, 5, 0}, 4, 0, 1);  // chain member
  f.display.commands.zoomFit();
  // The elements drawn in code 12 give the red pixels, and the chain member added above gives the
  // chain-coloured ones.
  EXPECT_GT(CountColour(raster, {255, 0, 0}), 300);
  EXPECT_GT(CountColour(raster, f.display.palette.special.chain), 100);
  const char* path = std::getenv("ZK_VIEW_SAMPLE_PNG");
  test::TempDir dir;
  // When the environment variable is unset, the file goes to a temporary folder so the write is
  // still tested.
  EXPECT_TRUE(WritePng(ImageOf(raster), path ? path : dir.file("sample.png")));
}

}  // namespace
}  // namespace zk
