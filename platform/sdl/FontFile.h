// Finds the file of a font family through fontconfig, so that the game finds its font wherever the
// system keeps it, and falls back to a fixed folder where fontconfig has no such family.
#pragma once
#include <string>

namespace tav::sdl {

struct FontQuery {
  std::string family = "DejaVu Sans";
  bool bold = false;
  // Tried when fontconfig knows no font of the family (or is not set up): fallbackDir + fallbackFile.
  std::string fallbackDir = "/usr/share/fonts/truetype/dejavu/";
  std::string fallbackFile = "DejaVuSans.ttf";
  // A fontconfig configuration file to read instead of the system's (tests); empty: the system's.
  std::string configFile;
};

struct FontFile {
  std::string path;    // empty when nothing was found
  std::string source;  // "fontconfig", "fallback", or "fontconfig substitute" (another family)
};

// In order: the family's own file as fontconfig matches it; the fallback file when it exists; the
// closest font fontconfig offers in place of the family (text in another face beats no text).
FontFile FindFontFile(const FontQuery& query);

}  // namespace tav::sdl
