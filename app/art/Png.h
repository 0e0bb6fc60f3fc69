// Writes the painter's pictures as PNG files (8-bit RGBA, zlib-compressed), for files the game makes
// without a display, such as its icons.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/art/Painter.h"

namespace art {

// The whole PNG file; empty when the image is empty or its pixels do not match its size.
std::vector<uint8_t> EncodePng(const Image& image);
// False when the image cannot be encoded or the file cannot be written completely.
bool WritePng(const Image& image, const std::string& path);

}  // namespace art
