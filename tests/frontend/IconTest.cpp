// The game's icon as the build paints it, and the PNG files it is written to: read back with
// SDL_image, they hold exactly the painted pixels.
#ifdef TAV_HAVE_SDL
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "app/art/Painter.h"
#include "app/art/Png.h"

namespace {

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
  ramp.width = 7;
  ramp.height = 37;
  for (int i = 0; i < ramp.width * ramp.height; ++i)
    for (int k = 0; k < 4; ++k) ramp.rgba.push_back(static_cast<uint8_t>((i * (k + 3)) & 255));
  for (const art::Image* img : {&image, &ramp}) {
    ASSERT_TRUE(art::WritePng(*img, path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    ASSERT_EQ(rgba->w, img->width);
    ASSERT_EQ(rgba->h, img->height);
    size_t differ = 0;
    for (int y = 0; y < rgba->h; ++y) {
      const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
      for (int x = 0; x < rgba->w * 4; ++x)
        differ += row[x] != img->rgba[(static_cast<size_t>(y) * img->width * 4) + static_cast<size_t>(x)];
    }
    SDL_FreeSurface(rgba);
    EXPECT_EQ(differ, 0u);
  }
  std::filesystem::remove(path);
}

TEST(IconTest, NoFileForAnImageWhosePixelsDoNotMatchItsSize) {
  art::Image bad;
  bad.width = 4;
  bad.height = 4;
  bad.rgba.assign(4 * 4 * 4 - 1, 0);
  EXPECT_TRUE(art::EncodePng(bad).empty());
  EXPECT_TRUE(art::EncodePng(art::Image{}).empty());
  EXPECT_FALSE(art::WritePng(art::PaintAppIcon(16), "/nonexistent-folder/icon.png"));
}

}  // namespace
#endif
