// tav_icon: writes the game's icon at one size as a PNG file, at build time (no display needed).
//   tav_icon --size N --out F.png
#include <cstdlib>
#include <iostream>
#include <string>

#include "app/art/Painter.h"
#include "app/art/Png.h"

int main(int argc, char** argv) {
  int size = 0;
  std::string out;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--size" && i + 1 < argc) {
      char* end = nullptr;
      const long v = std::strtol(argv[++i], &end, 10);
      size = *end == '\0' && v >= 1 && v <= 4096 ? static_cast<int>(v) : -1;
    } else if (a == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else {
      size = -1;
      break;
    }
  }
  if (size <= 0 || out.empty()) {
    std::cerr << "usage: tav_icon --size N --out F.png   (N from 1 to 4096)\n";
    return 2;
  }
  if (!art::WritePng(art::PaintAppIcon(size), out)) {
    std::cerr << "tav_icon: cannot write " << out << "\n";
    return 1;
  }
  return 0;
}
