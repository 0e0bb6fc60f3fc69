// Paints the web app's icons with the game's painter and writes them as PNG files: run under Node
// at build time (tav_web_icons OUT_DIR). The board on the menu's background; the maskable icon keeps
// the board inside the middle circle that every launcher's mask leaves whole.
#include <cstdio>
#include <string>

#include "app/art/Painter.h"

// icons.js: the PNG file made with Node's zlib.
extern "C" void tavw_write_png(const char* path, int w, int h, const uint8_t* rgba);

namespace {

art::Image Icon(int size, float boardShare) {
  art::Image bg = art::PaintPicture("menu_background", size, size);
  const int b = static_cast<int>(size * boardShare + 0.5f);
  const art::Image board = art::PaintPicture("board", b, b);
  const int off = (size - b) / 2;
  for (int y = 0; y < b; ++y) {
    for (int x = 0; x < b; ++x) {
      const uint8_t* s = &board.rgba[(static_cast<size_t>(y) * b + x) * 4];
      uint8_t* d = &bg.rgba[(static_cast<size_t>(y + off) * size + x + off) * 4];
      const float a = s[3] / 255.f;
      for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(s[c] * a + d[c] * (1 - a) + 0.5f);
      d[3] = 255;
    }
  }
  for (size_t i = 3; i < bg.rgba.size(); i += 4) bg.rgba[i] = 255;
  return bg;
}

void WritePng(const std::string& path, const art::Image& img) {
  tavw_write_png(path.c_str(), img.width, img.height, img.rgba.data());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: tav_web_icons OUT_DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  WritePng(dir + "/icon-192.png", Icon(192, 0.86f));
  WritePng(dir + "/icon-512.png", Icon(512, 0.86f));
  WritePng(dir + "/icon-maskable-512.png", Icon(512, 0.62f));
  WritePng(dir + "/apple-touch-icon.png", Icon(180, 0.86f));
  WritePng(dir + "/favicon-32.png", Icon(32, 0.94f));
  return 0;
}
