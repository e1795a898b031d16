/*
 * Turns a top-down 0x00RRGGBB pixel view into the bytes of a 24-bit bottom-up bitmap or of a PNG,
 * and reads such bitmaps back. The PNG path packs filtered scanlines into a zlib stream of stored
 * deflate blocks, ends it with an Adler-32 sum, and wraps each part in a chunk whose CRC-32 comes
 * from a table built on first use. Encoding only fills a string; the write functions hand that
 * string to one truncating binary write.
 */
#include "view/image_writers.h"

#include <algorithm>
#include <array>
#include <fstream>

#include "view/raster_canvas.h"

namespace zk {

namespace {
// Little-endian, as every bitmap header field is; the lengths of stored deflate blocks use it too.
void Put16(std::string& s, uint32_t v) {
  s.push_back(static_cast<char>(v & 255));
  s.push_back(static_cast<char>((v >> 8) & 255));
}
void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}
// Big-endian, as PNG chunk lengths, image sizes, CRCs and the Adler-32 trailer are.
void Put32Be(std::string& s, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<char>((v >> shift) & 255));
}

// Built on first use and shared by every later call: for each byte value, eight rounds of the
// reflected CRC-32 step.
const std::array<uint32_t, 256>& CrcTable() {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

// The length field counts only the data, while the CRC covers the four type letters and the data,
// so the body is assembled before the CRC is taken. Empty data gives length 0 and the CRC of the
// type alone, as for IEND.
void PutChunk(std::string& out, const char* type, const std::string& data) {
  Put32Be(out, static_cast<uint32_t>(data.size()));
  std::string body(type, 4);
  body += data;
  out += body;
  Put32Be(out, Crc32(reinterpret_cast<const uint8_t*>(body.data()), body.size()));
}

// Truncates an existing file; the result is the stream's state after the write, so a failed write
// also gives false.
bool WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(f);
}
}  // namespace

ImageView ImageOf(const RasterCanvas& canvas) {
  return {canvas.width(), canvas.height(), canvas.pixels().data()};
}

// Passing a previous result continues the sum over another buffer; inverting before and after
// makes the default 0 start from all ones.
uint32_t Crc32(const uint8_t* data, size_t n, uint32_t crc) {
  const auto& t = CrcTable();
  crc = ~crc;
  for (size_t i = 0; i < n; ++i) crc = t[(crc ^ data[i]) & 255] ^ (crc >> 8);
  return ~crc;
}

// a and b start from the two halves of the running value, so the default 1 gives a = 1, b = 0.
uint32_t Adler32(const uint8_t* data, size_t n, uint32_t adler) {
  uint32_t a = adler & 0xFFFF, b = adler >> 16;
  constexpr uint32_t kMod = 65521;
  while (n > 0) {
    // 5552 bytes is the most that can be summed before the 32-bit b overflows.
    const size_t run = n < 5552 ? n : 5552;
    for (size_t i = 0; i < run; ++i) {
      a += data[i];
      b += a;
    }
    a %= kMod;
    b %= kMod;
    data += run;
    n -= run;
  }
  return (b << 16) | a;
}

std::string EncodeBmp(const ImageView& img) {
  // Rows are padded to a multiple of four bytes: a width of 5 gives 15 bytes, rounded up to 18.
  const uint32_t rowBytes = (static_cast<uint32_t>(img.width) * 3 + 3) & ~3u;
  const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(img.height);
  std::string s;
  s.reserve(54 + imageBytes);
  s += "BM";
  // File size is the 14-byte file header plus the 40-byte info header, 54, then the pixels; the
  // reserved word, the pixel offset 54 and the info header size 40 follow.
  Put32(s, 54 + imageBytes);
  Put32(s, 0);
  Put32(s, 54);
  Put32(s, 40);
  Put32(s, static_cast<uint32_t>(img.width));
  Put32(s, static_cast<uint32_t>(img.height));  // positive: rows bottom-up
  Put16(s, 1);
  Put16(s, 24);
  Put32(s, 0);  // no compression
  Put32(s, imageBytes);
  Put32(s, 2835);  // 72 dpi
  Put32(s, 2835);
  Put32(s, 0);
  Put32(s, 0);
  // The last view row goes first because the positive height declares bottom-up storage; each
  // pixel is written blue, green, red.
  for (int y = img.height - 1; y >= 0; --y) {
    const uint32_t* row = img.pixels + static_cast<size_t>(y) * img.width;
    for (int x = 0; x < img.width; ++x) {
      s.push_back(static_cast<char>(row[x] & 255));
      s.push_back(static_cast<char>((row[x] >> 8) & 255));
      s.push_back(static_cast<char>((row[x] >> 16) & 255));
    }
    for (uint32_t pad = static_cast<uint32_t>(img.width) * 3; pad < rowBytes; ++pad) s.push_back(0);
  }
  return s;
}

namespace {
uint32_t Get32(const std::string& s, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(s[at])) | static_cast<uint32_t>(static_cast<uint8_t>(s[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(s[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(s[at + 3])) << 24;
}
uint32_t Get16(const std::string& s, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(s[at])) | static_cast<uint32_t>(static_cast<uint8_t>(s[at + 1])) << 8;
}
// Larger than any thumbnail; a header claiming more is damage, not a picture.
constexpr int32_t kMaxDecodedSide = 8192;
}  // namespace

// Both outputs are reset first, so every false return leaves width and height at zero and pixels
// empty.
bool DecodeBmp(const std::string& s, int& width, int& height, std::vector<uint32_t>& pixels) {
  pixels.clear();
  width = height = 0;
  if (s.size() < 54 || s[0] != 'B' || s[1] != 'M') return false;
  const uint32_t offset = Get32(s, 10);
  const int32_t w = static_cast<int32_t>(Get32(s, 18));
  const int32_t h = static_cast<int32_t>(Get32(s, 22));
  const uint32_t bits = Get16(s, 28), compression = Get32(s, 30);
  if ((bits != 24 && bits != 32) || (compression != 0 && compression != 3)) return false;
  // Zero height and sides past the limit are refused before anything is allocated; a negative
  // height means rows stored top-down.
  if (w <= 0 || w > kMaxDecodedSide || h == 0 || h < -kMaxDecodedSide || h > kMaxDecodedSide) return false;
  const bool bottomUp = h > 0;
  const int rows = bottomUp ? h : -h;
  const uint32_t bytesPerPixel = bits / 8;
  const uint64_t rowBytes = (static_cast<uint64_t>(w) * bytesPerPixel + 3) & ~uint64_t{3};
  // The whole pixel area must lie inside the bytes; the 64-bit row size keeps the product from
  // wrapping.
  if (offset > s.size() || s.size() - offset < rowBytes * static_cast<uint64_t>(rows)) return false;
  pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(rows));
  for (int y = 0; y < rows; ++y) {
    // Output rows always run top-down: for a bottom-up file, output row 0 reads the last stored
    // row.
    const size_t from = offset + static_cast<size_t>(rowBytes) * static_cast<size_t>(bottomUp ? rows - 1 - y : y);
    uint32_t* out = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
    for (int x = 0; x < w; ++x) {
      const size_t at = from + static_cast<size_t>(x) * bytesPerPixel;
      // Stored bytes are blue, green, red; a 32-bit pixel's fourth byte is skipped, leaving zero
      // in the top byte.
      out[x] = static_cast<uint32_t>(static_cast<uint8_t>(s[at])) |
               static_cast<uint32_t>(static_cast<uint8_t>(s[at + 1])) << 8 |
               static_cast<uint32_t>(static_cast<uint8_t>(s[at + 2])) << 16;
    }
  }
  width = w;
  height = rows;
  return true;
}

std::string EncodePng(const ImageView& img) {
  std::string out("\x89PNG\r\n\x1a\n", 8);
  std::string ihdr;
  Put32Be(ihdr, static_cast<uint32_t>(img.width));
  Put32Be(ihdr, static_cast<uint32_t>(img.height));
  ihdr += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, filter 0, no interlace
  PutChunk(out, "IHDR", ihdr);

  // Scanlines, each behind filter byte 0.
  std::string raw;
  raw.reserve(static_cast<size_t>(img.height) * (1 + 3 * static_cast<size_t>(img.width)));
  // Each scanline is filter type 0 (none), then red, green and blue taken from the 0x00RRGGBB
  // word.
  for (int y = 0; y < img.height; ++y) {
    raw.push_back(0);
    const uint32_t* row = img.pixels + static_cast<size_t>(y) * img.width;
    for (int x = 0; x < img.width; ++x) {
      raw.push_back(static_cast<char>((row[x] >> 16) & 255));
      raw.push_back(static_cast<char>((row[x] >> 8) & 255));
      raw.push_back(static_cast<char>(row[x] & 255));
    }
  }
  // zlib stream of stored deflate blocks of at most 65535 bytes.
  std::string z;
  z.reserve(raw.size() + raw.size() / 65535 * 5 + 16);
  // The zlib header: deflate with a 32 K window, no preset dictionary.
  z.push_back(0x78);
  z.push_back(0x01);
  size_t pos = 0;
  // A do-while, so an empty scanline buffer still yields one final empty block; 65535 is the most
  // a stored block's 16-bit length holds.
  do {
    const size_t len = std::min<size_t>(65535, raw.size() - pos);
    const bool last = pos + len == raw.size();
    // Byte 1 marks the final block and byte 0 a non-final one, both of stored type; LEN and its
    // ones' complement NLEN follow.
    z.push_back(last ? 1 : 0);
    Put16(z, static_cast<uint32_t>(len));
    Put16(z, static_cast<uint32_t>(~len & 0xFFFF));
    z.append(raw, pos, len);
    pos += len;
  } while (pos < raw.size());
  // The trailer sums the uncompressed scanlines, not the block headers.
  Put32Be(z, Adler32(reinterpret_cast<const uint8_t*>(raw.data()), raw.size()));
  PutChunk(out, "IDAT", z);
  PutChunk(out, "IEND", "");
  return out;
}

bool WriteBmp(const ImageView& image, const std::string& path) { return WriteAll(path, EncodeBmp(image)); }
bool WritePng(const ImageView& image, const std::string& path) { return WriteAll(path, EncodePng(image)); }

}  // namespace zk
