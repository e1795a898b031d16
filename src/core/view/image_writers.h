#pragma once
// Window images as files: 24-bit bitmaps (the thumbnails) and PNG pictures.
// The PNG data is stored uncompressed, so no compression library is needed.

#include <cstdint>
#include <string>
#include <vector>

namespace zk {

class RasterCanvas;

// Pixels row by row from the top, 0x00RRGGBB.
struct ImageView {
  int width = 0;
  int height = 0;
  const uint32_t* pixels = nullptr;
};
ImageView ImageOf(const RasterCanvas& canvas);

std::string EncodeBmp(const ImageView& image);

// A picture read back from bitmap bytes: uncompressed 24- or 32-bit, rows
// either way up. Anything else, or bytes cut short, gives false and leaves
// `pixels` empty, so a damaged thumbnail only leaves its cell blank.
bool DecodeBmp(const std::string& bytes, int& width, int& height, std::vector<uint32_t>& pixels);
std::string EncodePng(const ImageView& image);

// Write the encoded image; false when the file cannot be written.
bool WriteBmp(const ImageView& image, const std::string& path);
bool WritePng(const ImageView& image, const std::string& path);

uint32_t Crc32(const uint8_t* data, size_t n, uint32_t crc = 0);
uint32_t Adler32(const uint8_t* data, size_t n, uint32_t adler = 1);

}  // namespace zk
