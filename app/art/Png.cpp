// A PNG encoder for straight-alpha RGBA images: one IDAT chunk, no filtering, zlib at level 9.
#include "app/art/Png.h"

#include <zlib.h>

#include <cstdio>
#include <limits>

namespace art {
namespace {

// Writes the most significant byte first, the order PNG uses for its integers: 640 (0x280) goes
// out as 00 00 02 80.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 24));
  out.push_back(static_cast<uint8_t>(v >> 16));
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

void Chunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
  Put32(out, static_cast<uint32_t>(data.size()));
  // Kept as an offset because the inserts below may reallocate the buffer and would leave a
  // pointer dangling.
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  // The CRC covers the type and the data, not the length.
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, out.data() + start, static_cast<uInt>(out.size() - start));
  Put32(out, static_cast<uint32_t>(crc));
}

}  // namespace

std::vector<uint8_t> EncodePng(const Image& image) {
  const size_t w = image.width > 0 ? static_cast<size_t>(image.width) : 0;
  const size_t h = image.height > 0 ? static_cast<size_t>(image.height) : 0;
  // Negative sizes were turned into 0 above, so the cast cannot make them huge. The exact match
  // with w * h * 4 keeps the row copies below inside the pixels.
  if (w == 0 || h == 0 || image.rgba.size() != w * h * 4) return {};
  // Each row starts with its filter type (0: none).
  std::vector<uint8_t> raw;
  // A 2 x 2 image takes 2 * (8 + 1) = 18 bytes.
  raw.reserve(h * (w * 4 + 1));
  for (size_t y = 0; y < h; ++y) {
    raw.push_back(0);
    const uint8_t* row = image.rgba.data() + y * w * 4;
    raw.insert(raw.end(), row, row + w * 4);
  }
  if (raw.size() > std::numeric_limits<uLong>::max() / 2) return {};
  // Goes in as the room available and comes back from compress2 as the length used; the resize
  // then cuts the unused tail, which would otherwise end up in IDAT.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) return {};
  packed.resize(packedSize);

  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  Put32(header, static_cast<uint32_t>(w));
  Put32(header, static_cast<uint32_t>(h));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter method, no interlace
  Chunk(out, "IHDR", header);
  Chunk(out, "IDAT", packed);
  Chunk(out, "IEND", {});
  return out;
}

bool WritePng(const Image& image, const std::string& path) {
  const std::vector<uint8_t> bytes = EncodePng(image);
  // Encoding comes before fopen, so an image that cannot be encoded leaves a file already at the
  // path untouched.
  if (bytes.empty()) return false;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool wrote = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose stands first so that the file is closed even after a short write, and an error while
  // flushing the last bytes also gives false.
  return std::fclose(f) == 0 && wrote;
}

}  // namespace art
