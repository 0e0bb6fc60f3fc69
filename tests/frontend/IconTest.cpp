// The game's icon as the build paints it, and the PNG files it is written to: read back with
// libpng, they hold exactly the painted pixels.
#ifdef TAV_HAVE_SDL
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/art/Painter.h"
#include "app/art/Png.h"

namespace {

// Checks the painted icon by sampling its pixels at seven sizes, and the PNG writer by reading its
// file back with libpng and comparing bytes; the last test covers images and paths that yield no
// file. Distance is the straight-line gap between two colours in red, green and blue; alpha is
// left out, so a soft-edged pixel can still match on its colour.
float Distance(tav::Color a, tav::Color b) {
  return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

TEST(IconTest, EverySizeShowsTheTokensOnAnOpaqueTileWithClearCorners) {
  for (int size : {16, 32, 48, 64, 128, 256, 512}) {
    SCOPED_TRACE(size);
    const art::Image icon = art::PaintAppIcon(size);
    ASSERT_EQ(icon.width, size);
    ASSERT_EQ(icon.height, size);
    EXPECT_LT(icon.At(0, 0).a, 0.1f);
    EXPECT_LT(icon.At(size - 1, size - 1).a, 0.1f);
    EXPECT_GT(icon.At(size / 2, size / 2).a, 0.99f);
    EXPECT_GT(icon.At(size / 2, size / 10).a, 0.99f);  // the tile, between two tokens
    // Each side's colour shows somewhere, nearly as painted.
    for (int k = 0; k < 4; ++k) {
      // Above the largest gap between two colours in 0..1, about 1.73, so the first pixel replaces
      // it.
      float best = 9;
      for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) best = std::min(best, Distance(icon.At(x, y), art::SideColour(k)));
      EXPECT_LT(best, 0.12f) << "colour " << k;
    }
  }
}

TEST(IconTest, PngFilesReadBackPixelForPixel) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("tav-icon-" + std::to_string(::getpid()) + ".png")).string();
  art::Image image = art::PaintAppIcon(48);
  // Odd sizes and every alpha value, beside the icon's own soft edges.
  art::Image ramp;
  // 259 pixels whose channel k steps by k + 3 and wraps at 256: pixel 50 has red 150 and alpha 300
  // & 255 = 44.
  ramp.width = 7;
  ramp.height = 37;
  for (int i = 0; i < ramp.width * ramp.height; ++i)
    for (int k = 0; k < 4; ++k) ramp.rgba.push_back(static_cast<uint8_t>((i * (k + 3)) & 255));
  for (const art::Image* img : {&image, &ramp}) {
    ASSERT_TRUE(art::WritePng(*img, path));
    png_image read{};
    read.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&read, path.c_str()), 0) << read.message;
    // Set after the header is read, which fills in the file's own format, and before
    // PNG_IMAGE_SIZE and the final read, which both go by it.
    read.format = PNG_FORMAT_RGBA;
    ASSERT_EQ(read.width, static_cast<png_uint_32>(img->width));
    ASSERT_EQ(read.height, static_cast<png_uint_32>(img->height));
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(read));
    ASSERT_NE(png_image_finish_read(&read, nullptr, pixels.data(), 0, nullptr), 0) << read.message;
    ASSERT_EQ(pixels.size(), img->rgba.size());
    size_t differ = 0;
    for (size_t i = 0; i < pixels.size(); ++i) differ += pixels[i] != img->rgba[i];
    EXPECT_EQ(differ, 0u);
  }
  std::filesystem::remove(path);
}

TEST(IconTest, NoFileForAnImageWhosePixelsDoNotMatchItsSize) {
  art::Image bad;
  bad.width = 4;
  bad.height = 4;
  // 63 bytes where 4 x 4 RGBA pixels need 64.
  bad.rgba.assign(4 * 4 * 4 - 1, 0);
  EXPECT_TRUE(art::EncodePng(bad).empty());
  EXPECT_TRUE(art::EncodePng(art::Image{}).empty());
  // The image itself is valid here, so the false result comes from the folder.
  EXPECT_FALSE(art::WritePng(art::PaintAppIcon(16), "/nonexistent-folder/icon.png"));
}

}  // namespace
#endif
